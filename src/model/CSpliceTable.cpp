#include "model/CSpliceTable.h"

CSpliceTable::CSpliceTable() : CTable(7, 110, 4)
{
    CreateWindows(false);
}
