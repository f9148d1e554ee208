// The editor window of a netlist's reversible pairs (table id 14): a pair
// number and two connector/pin ends. Each end is checked with its partner
// columns; an end the pin table lacks is accepted with a status-bar notice.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class QPushButton;

class frmReverseTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmReverseTable(CTable& table);

    static TableWindowDescriptor Descriptor();
    // The validation code of a connector/pin missing from the pin table.
    static constexpr qint32 NotInPinTable = 120;


    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;

protected:
    void OnActivate() override;
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    void OnBeforeRowColChange(bool& cancel) override;
    qint32 CheckRow(qint32& errCol, const QVariant& bookmark) override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
};
