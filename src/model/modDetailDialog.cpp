/*
 * Finds the record dialog behind a table's detail form and copies what its text boxes hold into a
 * new last row of the table's store.
 */
#include "model/modDetailDialog.h"

#include "model/CNetList.h"
#include "model/CTable.h"

namespace modDetailDialog {

IRecordDetailDialog* RecordDialog(CTable& table)
{
    return dynamic_cast<IRecordDetailDialog*>(table.DetailForm.get());
}

void AddDetailRecord(IRecordDetailDialog& dialog)
{
    CTable* table = dialog.ParentTable();
    if (!table) return;
    RowStore& store = table->gridarray;
    // A store without columns takes its width from gridColumns: with 5 of them lastCol is 4, and
    // lastFilled below starts at 1.
    const int lastCol = store.ColumnCount() > 0 ? store.UpperBound(2) : table->gridColumns - 1;
    const int row = store.UpperBound(1) + 1;
    store.ReDim(store.LowerBound(1), row, store.ColumnCount() > 0 ? store.LowerBound(2) : 0, lastCol);

    int lastFilled = lastCol - 3;
    if (table->TableIndex == tblWire) lastFilled = lastCol - 2;
    else if (table->TableIndex == tblConnector) lastFilled = lastCol;
    for (int c = 0; c <= lastFilled; ++c) {
        if (!dialog.HasTxtData(c)) continue;
        // Kept as the column keeps a value typed into its cell.
        const CFieldDef* rule = table->FieldDef(c);
        store.SetValue(row, c, rule ? rule->StoredValue(dialog.txtData(c)) : QVariant(dialog.txtData(c)));
    }
    // Written after the boxes, so in a connector table the netlist index replaces whatever the box
    // of the last column gave.
    if (lastCol >= 0) {
        const CNetList* owner = table->netlist();
        store.SetValue(row, lastCol, owner ? QVariant(qint32(owner->netlistIndex())) : QVariant());
    }
}

}  // namespace modDetailDialog
