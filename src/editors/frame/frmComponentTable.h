// The editor window of a netlist's components (table id 8): device type
// (from the device definitions), number, the wires on its two sides and a
// test parameter. A wire the wire table lacks can be added on the spot
// ("Add New Wire"); the buttons Add, Ins, Del and "Edit Test Parameters".
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class QPushButton;

class frmComponentTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmComponentTable(CTable& table);

    static TableWindowDescriptor Descriptor();
    // The store columns a copied row holds, in order.
    static const QList<int>& CopiedColumns();

    bool CopyLines() override;
    bool PasteLines() override;
    // Shows the test-parameter window of "MAIN".
    void cmdEdit_Click();

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdEdit = nullptr;

protected:
    void OnLoad() override;
    void OnActivate() override;
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    void OnBeforeRowColChange(bool& cancel) override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    // The row's checks, Add New Wire for a wire the netlist lacks.
    qint32 RowRefusal(qint32& errCol, bool& declined) override;
    void RowColChange(int lastBookmark, int lastCol) override;
};
