#include "model/CTestParameterTable.h"

CTestParameterTable::CTestParameterTable() : CTable(10, 90, 7)
{
    CreateWindows(false);
}
