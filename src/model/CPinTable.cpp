#include "model/CPinTable.h"

CPinTable::CPinTable() : CTable(6, 60, 5)
{
    CreateWindows(false);
}
