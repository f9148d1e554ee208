#pragma once

#include "model/CTable.h"

class CSystemSequenceTable : public CTable {
public:
    CSystemSequenceTable();
};
