#include "model/CColorTable.h"

CColorTable::CColorTable() : CTable(4, 40, 5)
{
    CreateWindows(false);
}
