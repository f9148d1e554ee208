#include "model/CSwitchesTable.h"

CSwitchesTable::CSwitchesTable() : CTable(12, 120, 5)
{
    CreateWindows(false);
}
