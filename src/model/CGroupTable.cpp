#include "model/CGroupTable.h"

CGroupTable::CGroupTable() : CTable(1, 70, 7)
{
    CreateWindows(false);
}
