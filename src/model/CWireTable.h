#pragma once

#include "model/CTable.h"

class CWireTable : public CTable {
public:
    CWireTable();
};
