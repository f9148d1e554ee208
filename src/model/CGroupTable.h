#pragma once

#include "model/CTable.h"

class CGroupTable : public CTable {
public:
    CGroupTable();
};
