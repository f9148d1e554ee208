// What the connection windows (connectors, wires, pins, groups, fixture)
// declare alike: a refused row leaves CheckFailed as it was, the grid's focus
// leaves the line tools alone, the plural delete question needs two selected
// rows and ends on the add-new row, and the window drives the Find tool.
#pragma once

#include "editors/frame/TableEditorTemplate.h"
#include "model/CTable.h"
#include "model/modDataValidation.h"

namespace editors {

inline TableWindowDescriptor ConnectionWindowDescriptor()
{
    TableWindowDescriptor d;
    d.setsCheckFailed = false;
    d.gridFocusSwitchesLineTools = false;
    d.pluralDeleteFromSelected = 2;
    d.deleteLinesEndsWithAdd = true;
    d.usesFindTool = true;
    return d;
}

// The code of a row check made where no Add New dialog follows (a pasted
// row): a connector the netlist lacks, of which the pin and fixture tables'
// checks keep quiet for their windows to offer "Add New Connector" when a
// typed row is left, is said at once.
inline qint32 SayUnknownConnector(qint32 code, const CTable& table, int errCol)
{
    if (code == modDataValidation::UnknownConnector)
        modDataValidation::ShowValidationError(code, table.FieldDef(errCol));
    return code;
}

}  // namespace editors
