/*
 * Describes the message grid in one descriptor, passes it to the template's constructor and adds a
 * single rule of its own to cell movement. The template supplies the rest of the window's
 * behaviour.
 */
#include "editors/frame/frmMessageTable.h"

#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/ports.h"

TableWindowDescriptor frmMessageTable::Descriptor()
{
    TableWindowDescriptor d;
    d.objectName = QStringLiteral("frmMessageTable");
    d.caption = QStringLiteral("Messages");
    GridColumn number;
    number.storeColumn = 0;
    number.caption = QStringLiteral("Number");
    number.width = 1000;
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn message;
    message.storeColumn = 1;
    message.caption = QStringLiteral("Message");
    message.width = 6000;
    GridColumn sequence;
    sequence.storeColumn = 2;
    sequence.caption = QStringLiteral("Sequence");
    sequence.visible = false;
    sequence.locked = true;
    GridColumn netlist;
    netlist.storeColumn = 3;
    netlist.caption = QStringLiteral("Netlist");
    netlist.visible = false;
    netlist.locked = true;
    d.columns = {number, message, sequence, netlist};
    // Both counts stop after Number and Message, so the hidden, locked Sequence and Netlist
    // columns at positions 2 and 3 fall outside them.
    d.checkedColumns = 2;
    d.copyWidth = 2;
    d.clearQuestion = QStringLiteral("Clear Message Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Message Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Message Record?");
    d.countsOnNetlist = false;
    return d;
}

frmMessageTable::frmMessageTable(CTable& table) : TableEditorTemplate(table, Descriptor()) {}

void frmMessageTable::OnBeforeRowColChange(bool& cancel)
{
    GridController& g = grid();
    // Only a started row (state 2) is held back, and only from column 1; an empty Number cell does
    // not block the move.
    if (g.addNewState() == 2 && g.col() == 1 && gridModel().cellText(g.bookmark(), 1).isEmpty()) {
        modGlobals::g().CheckFailed = true;
        ports::MsgBox(QStringLiteral("Value must be Entered!"));
        cancel = true;
        g.setFocus();
    }
}
