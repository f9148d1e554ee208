// A search leaves the row being typed as typed. Find Next starts by leaving
// the current cell as the keys leave it; where it finds nothing ("Search
// text not found") the cursor goes back to the cell it left, in the row it
// never left: the row is still being typed, showing what was typed, and its
// table holds what it held (the search stored nothing). Each Find Next of a
// step is judged as it is clicked (StepsFindReplace.cpp), whatever Replace
// does after it.
#include "Checks.h"
#include "Explorer.h"

namespace explorer::checks {

bool SearchLeavesTheTypedRow(CheckContext& c)
{
    if (c.effects.searchTookTypedRow.isEmpty()) return true;
    return c.x.Fail(c.effects.searchTookTypedRow);
}

}  // namespace explorer::checks
