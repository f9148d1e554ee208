#include "model/CSequenceTable.h"

CSequenceTable::CSequenceTable() : CTable(11, 130, 7)
{
    CreateWindows(false);
}
