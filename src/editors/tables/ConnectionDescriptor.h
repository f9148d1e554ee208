// What the connection windows (connectors, wires, pins, groups, fixture)
// declare alike: a refused row leaves CheckFailed as it was, the grid's focus
// leaves the line tools alone, the plural delete question needs two selected
// rows and ends on the add-new row, and the window drives the Find tool.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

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

}  // namespace editors
