#include "model/CSystemSequenceTable.h"

CSystemSequenceTable::CSystemSequenceTable() : CTable(13, 0, 7)
{
    CreateWindows(false);
}
