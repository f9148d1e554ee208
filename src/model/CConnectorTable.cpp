#include "model/CConnectorTable.h"

CConnectorTable::CConnectorTable() : CTable(3, 20, 8)
{
    CreateWindows(true);
}
