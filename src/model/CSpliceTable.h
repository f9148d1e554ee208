#pragma once

#include "model/CTable.h"

class CSpliceTable : public CTable {
public:
    CSpliceTable();
};
