#pragma once

#include "model/CTable.h"

class CConnectorTable : public CTable {
public:
    CConnectorTable();
};
