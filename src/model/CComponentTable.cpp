#include "model/CComponentTable.h"

CComponentTable::CComponentTable() : CTable(8, 50, 10)
{
    CreateWindows(false);
}
