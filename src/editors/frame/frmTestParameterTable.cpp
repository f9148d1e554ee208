/*
 * Sets up the shared table editor for a table whose rows are fixed: the constructor hands the
 * column list to the base class, and the overrides adapt its behaviour. Adding, inserting and
 * deleting are answered with a message and leave the rows as they are. Typed keys pass a character
 * filter first, and a changed row has to pass the table's record check before its update goes
 * through. Landing on an empty cell can mark the row as changed, so that this check also runs when
 * nothing was typed.
 */
#include "editors/frame/frmTestParameterTable.h"

#include "editors/frame/modGridSupport.h"
#include "model/CTable.h"
#include "model/CTestParameterTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"

namespace {

void refuse(const char* text) { ports::MsgBox(QString::fromLatin1(text), ports::Buttons::OK, ports::Icon::Critical); }

}  // namespace

QString frmTestParameterTable::FormatValue(const QVariant& value) { return CTestParameterTable::ValueText(value); }

TableWindowDescriptor frmTestParameterTable::Descriptor()
{
    TableWindowDescriptor d;
    // Its checks leave CheckFailed as it was.
    d.setsCheckFailed = false;
    d.objectName = QStringLiteral("frmTestParameterTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Test Parameters");
    GridColumn index;
    index.storeColumn = 0;
    index.locked = true;
    index.width = 500;
    index.alignment = Qt::AlignCenter;
    d.columns = {index};
    const char* captions[] = {"Test Voltage", "Test Current", "Threshold 1", "Threshold 2"};
    for (int i = 0; i < 4; ++i) {
        GridColumn c;
        c.storeColumn = i + 1;
        c.caption = QString::fromLatin1(captions[i]);
        c.width = 1200;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.format = &FormatValue;
        d.columns.push_back(c);
    }
    // Store columns 5 and 6 stay in the list, hidden and locked, so grid column and store column
    // numbers agree for all seven columns.
    for (int store : {5, 6}) {
        GridColumn c;
        c.storeColumn = store;
        c.caption = store == 5 ? QStringLiteral("Sequence") : QStringLiteral("Netlist");
        c.visible = false;
        c.locked = true;
        d.columns.push_back(c);
    }
    // Five is the locked first column plus the four value columns; the two hidden ones come after
    // them.
    d.checkedColumns = 5;
    d.copyWidth = 0;
    d.hasLineCopy = false;
    d.hasClearTable = false;
    return d;
}

frmTestParameterTable::frmTestParameterTable(CTable& table) : TableEditorTemplate(table, Descriptor())
{
    gridModel().setAllowAddNew(false);
    controller_.reopen(1);
}

bool frmTestParameterTable::cmdAdd_Click()
{
    refuse("Add line not permitted in Test Parameter table");
    controller_.setFocus();
    return true;
}

bool frmTestParameterTable::cmdDelete_Click()
{
    refuse("Delete line not permitted in Test Parameter table");
    controller_.setFocus();
    return true;
}

bool frmTestParameterTable::cmdInsert_Click()
{
    refuse("Insert line not permitted in Test parameter table");
    controller_.setFocus();
    return true;
}

void frmTestParameterTable::OnLoad() { controller_.setCol(1); }

void frmTestParameterTable::OnActivate()
{
    // The grid is reopened only when no edit is under way and the current row has no unsaved
    // change, so returning to the window does not disturb typing.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
}

void frmTestParameterTable::FilterKeyPress(int& keyAscii)
{
    // A blank, "!", a double quote and an apostrophe are never typed here.
    if (keyAscii == ' ' || keyAscii == '!' || keyAscii == '"' || keyAscii == '\'') {
        ports::beeper().Beep();
        // Zero drops the key, and the return keeps the base filter from handling it.
        keyAscii = 0;
        return;
    }
    TableEditorTemplate::FilterKeyPress(keyAscii);
}

void frmTestParameterTable::BeforeUpdate(bool& cancel)
{
    qint32 errCol = 0;
    checkResult_ = table_->CheckRecord(errCol, 0, 0);
    // A non-zero result refuses the update, after moving to the column the check reported so that
    // the user lands on the cell concerned.
    if (checkResult_ != 0) {
        controller_.setCol(errCol);
        RefuseEdit(cancel);
    }
}

void frmTestParameterTable::RowColChange(int, int)
{
    // An empty cell makes the row count as changed, so that leaving it
    // checks it; a row that holds no set (an import's empty set) is only
    // checked once something is typed into it.
    const int b = controller_.bookmark();
    if (b >= 1 && controller_.text().isEmpty() && !CTestParameterTable::IsUnusedSet(table_->gridarray, b))
        controller_.markRowChanged();
}
