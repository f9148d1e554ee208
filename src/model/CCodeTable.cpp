#include "model/CCodeTable.h"

CCodeTable::CCodeTable() : CTable(15, 160, 6)
{
    CreateWindows(false);
}
