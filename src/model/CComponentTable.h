#pragma once

#include "model/CTable.h"

class CComponentTable : public CTable {
public:
    CComponentTable();
};
