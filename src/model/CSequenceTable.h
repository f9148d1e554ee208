#pragma once

#include "model/CTable.h"

class CSequenceTable : public CTable {
public:
    CSequenceTable();
};
