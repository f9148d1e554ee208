#pragma once

#include "model/CTable.h"

class CPinTable : public CTable {
public:
    CPinTable();
};
