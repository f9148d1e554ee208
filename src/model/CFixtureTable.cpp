#include "model/CFixtureTable.h"

CFixtureTable::CFixtureTable() : CTable(2, 10, 7)
{
    CreateWindows(false);
}
