#pragma once

#include "model/CTable.h"

class CCodeTable : public CTable {
public:
    CCodeTable();
};
