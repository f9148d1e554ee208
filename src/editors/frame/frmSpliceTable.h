// The editor window of a netlist's splices (table id 7): one row joins a
// splice number to one wire. Next (F5) starts a row with the number after
// the last one, Same (F6) a row with the number of the row above; Find
// searches the table. A wire the wire table lacks can be added on the spot.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class QPushButton;

class frmSpliceTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmSpliceTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    void cmdNext_Click();
    void cmdSame_Click();
    void cmdFind_Click();

    // The row the last Next or Same filled.
    int NewRowNumber() const { return newRow_; }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdSame = nullptr;
    QPushButton* cmdFind = nullptr;

protected:
    void OnActivate() override;
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    bool FunctionKey(int keyCode) override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    // The row's checks, Add New Wire for a wire the netlist lacks.
    qint32 RowRefusal(qint32& errCol, bool& declined) override;

private:
    QString StoredNumber(int row) const;
    int newRow_ = 0;
};
