#pragma once

#include "model/CTable.h"

class CFixtureTable : public CTable {
public:
    CFixtureTable();
};
