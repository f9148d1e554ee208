/*
 * Shows seven visible, locked columns in a grid that offers no new row and drops typed characters.
 * The descriptor also switches off the line, copy and clear commands.
 */
#include "editors/frame/frmSequenceListTable.h"

namespace {

GridColumn column(int store, const char* caption, int width)
{
    return GridColumn::Of(store, QString::fromLatin1(caption), true, true, width);
}

}  // namespace

TableWindowDescriptor frmSequenceListTable::Descriptor()
{
    TableWindowDescriptor d;
    d.objectName = QStringLiteral("frmSequenceListTable");
    d.caption = QStringLiteral("Sequence Instruction List");
    d.columns = {column(0, "Command", 1500),    column(1, "Type1", 600),       column(2, "Type2", 600),
                 column(3, "Low Value", 1000),  column(4, "High Value", 1000), column(5, "Description", 5000),
                 column(6, "Version", 900)};
    d.checkedColumns = 0;
    d.copyWidth = 0;
    d.hasLineCopy = false;
    d.hasClearTable = false;
    d.hasLineCommands = false;
    d.countsOnNetlist = false;
    d.hasPlacementTimer = false;
    return d;
}

frmSequenceListTable::frmSequenceListTable(CTable& table) : TableEditorTemplate(table, Descriptor())
{
    // Adding is switched off before the reopen, so the grid does not open with a row for new
    // entries.
    gridModel().setAllowAddNew(false);
    controller_.reopen(1);
}

// Codes from 32, the space, upwards become 0, while lower ones such as 13 for Enter or 27 for
// Escape pass through unchanged.
void frmSequenceListTable::FilterKeyPress(int& keyAscii)
{
    // Nothing is typed into the list.
    if (keyAscii >= 32) keyAscii = 0;
}
