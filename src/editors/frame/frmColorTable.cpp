/*
 * Describes the wire color grid to the table-window template and keeps the table within
 * CColorTable::MaxColors. The constructor hands the descriptor to TableEditorTemplate, which does
 * the editing itself. The overrides for typing, storing and inserting test the limit first and
 * pass on to the template only when their test lets them. They share one count, which leaves out
 * an inserted row still waiting to be stored.
 */
#include "editors/frame/frmColorTable.h"

#include "editors/frame/modGridSupport.h"
#include "model/CColorTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "core/MainWindowCore.h"

namespace {

GridColumn column(int store, const char* caption, bool visible, int width = 1200)
{
    return GridColumn::Of(store, QString::fromLatin1(caption), visible, !visible, width);
}

}  // namespace

TableWindowDescriptor frmColorTable::Descriptor()
{
    TableWindowDescriptor d;
    // A refusal here leaves the program-wide CheckFailed alone, so it does not by itself stop
    // TDBGrid1_LostFocus from asking about the unfinished row.
    d.setsCheckFailed = false;
    d.objectName = QStringLiteral("frmColorTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Wire Colors");
    GridColumn number = column(0, "Number", true, 1000);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    d.columns = {number, column(1, "Color", true, 2400), column(2, "Sequence", false), column(3, "Netlist", false),
                 column(4, "ColorID", false)};
    d.checkedColumns = 2;
    d.copyWidth = 2;
    d.clearQuestion = QStringLiteral("Clear Colors Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Wire Color Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Color Record?");
    return d;
}

QString frmColorTable::LimitMessage()
{
    return QStringLiteral("Maximum number of colors is %1.").arg(CColorTable::MaxColors);
}

frmColorTable::frmColorTable(CTable& table) : TableEditorTemplate(table, Descriptor()) {}

// With 128 rows in the store, one of them a pending insert, 127 are kept, so that row can still be
// stored.
int frmColorTable::RowsKept() const { return table_->gridarray.RowCount() - (insertPending_ ? 1 : 0); }

bool frmColorTable::IsFull() const { return RowsKept() >= CColorTable::MaxColors; }

void frmColorTable::ShowLimit() { ports::MsgBox(LimitMessage(), ports::Buttons::OK); }

void frmColorTable::OnActivate()
{
    // Colours added meanwhile from other windows (wires, groups) show up.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
}

void frmColorTable::BeforeColUpdate(int col, const QVariant& value, bool& cancel)
{
    if (col == 0 && IsFull()) {
        ShowLimit();
        RefuseEdit(cancel);
        return;
    }
    TableEditorTemplate::BeforeColUpdate(col, value, cancel);
}

void frmColorTable::BeforeUpdate(bool& cancel)
{
    // A new row of a full table is refused however it was typed or pasted
    // (a row inserted stands in the store already).
    if ((controller_.isNewRow() || insertPending_) && IsFull()) {
        ShowLimit();
        RefuseEdit(cancel);
        return;
    }
    TableEditorTemplate::BeforeUpdate(cancel);
}

bool frmColorTable::cmdInsert_Click()
{
    // On the add-new row the template's command does nothing, so no limit message is shown there.
    if (IsFull() && !controller_.isAddNewRow()) {
        ShowLimit();
        return true;
    }
    return TableEditorTemplate::cmdInsert_Click();
}

// Unlike in IsFull, a count equal to the maximum passes: 128 returns false, 129 shows the message.
// The row itself is not removed here.
bool frmColorTable::PastedRowBeyondLimit()
{
    // The row stands last in the store, after the rows kept.
    if (RowsKept() <= CColorTable::MaxColors) return false;
    ShowLimit();
    return true;
}
