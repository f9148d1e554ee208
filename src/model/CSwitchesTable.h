#pragma once

#include "model/CTable.h"

class CSwitchesTable : public CTable {
public:
    CSwitchesTable();
};
