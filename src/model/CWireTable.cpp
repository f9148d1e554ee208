#include "model/CWireTable.h"

CWireTable::CWireTable() : CTable(5, 30, 5)
{
    CreateWindows(true);
}
