// The editor window of the program-wide test parameters (table id 10 of
// "MAIN"): fixed rows, each a numbered set of drive voltage, sink current and
// two thresholds, shown with two decimals. Values are edited; rows are never
// added, inserted, deleted or cleared.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class frmTestParameterTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmTestParameterTable(CTable& table);

    static TableWindowDescriptor Descriptor();
    // A value as the grid shows it ("##0.00"): 5 as "5.00".
    static QString FormatValue(const QVariant& value);

    bool cmdAdd_Click() override;
    bool cmdDelete_Click() override;
    bool cmdInsert_Click() override;

protected:
    void OnLoad() override;
    void OnActivate() override;
    void FilterKeyPress(int& keyAscii) override;
    void BeforeUpdate(bool& cancel) override;
    void RowColChange(int lastBookmark, int lastCol) override;
};
