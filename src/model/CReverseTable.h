#pragma once

#include "model/CTable.h"

class CReverseTable : public CTable {
public:
    CReverseTable();
};
