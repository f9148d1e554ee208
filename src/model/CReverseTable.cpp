#include "model/CReverseTable.h"

CReverseTable::CReverseTable() : CTable(14, 100, 7)
{
    CreateWindows(false);
}
