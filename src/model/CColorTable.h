#pragma once

#include "model/CTable.h"

class CColorTable : public CTable {
public:
    CColorTable();
};
