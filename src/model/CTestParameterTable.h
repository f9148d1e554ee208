#pragma once

#include "model/CTable.h"

class CTestParameterTable : public CTable {
public:
    CTestParameterTable();
};
