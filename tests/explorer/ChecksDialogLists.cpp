// Escape on a list open in a dialog closes the list alone: the dialog stays
// up with every choice made in it (StepsDialogLists.cpp opens the lists and
// notes what the Escape did).
#include "Checks.h"
#include "Explorer.h"

namespace explorer::checks {

bool ListEscapeKeepsTheDialog(CheckContext& c)
{
    if (c.effects.listEscape.isEmpty()) return true;
    return c.x.Fail(c.effects.listEscape);
}

}  // namespace explorer::checks
