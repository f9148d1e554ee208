/*
 * Decides whether a name is a manual netlist by finding the netlist that holds the manual code
 * table and asking that table. UseSavedNetlists picks the collection to search.
 */
#include "compilefeed/modCodeTable.h"

#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "zev/ZevLists.h"

namespace modCodeTable {

bool IsManualNetlistName(QString& name)
{
    const CNetlistCollection* netlists = nullptr;
    switch (modGlobals::g().UseSavedNetlists) {
    case 0:
        netlists = &modGlobals::g().NetlistCollection;
        break;
    case 1:
        netlists = &zev::lists().SavedNetlists;
        break;
    default:
        return false;
    }
    const CNetList* manual = nullptr;
    // Items count from 1, and the search ends at the first match. A later "MANUAL" netlist is not
    // consulted, even when the first has no code table.
    for (int i = 1; i <= netlists->Count() && !manual; ++i) {
        const CNetList* n = netlists->Item(i);
        if (n && legacy::UCase(n->NetlistName()).contains(QLatin1String("MANUAL"))) manual = n;
    }
    // A ZEV test compile keeps "MANUAL NETLISTS" in the open program's
    // collection while it sets the other netlists aside.
    if (!manual && modGlobals::g().UseSavedNetlists == 1) {
        const CNetlistCollection& open = modGlobals::g().NetlistCollection;
        for (int i = 1; i <= open.Count() && !manual; ++i) {
            const CNetList* n = open.Item(i);
            if (n && legacy::UCase(n->NetlistName()).contains(QLatin1String("MANUAL"))) manual = n;
        }
    }
    // No matching netlist, or one without a code table, gives false. The name is handed on as a
    // modifiable reference, so a caller that needs its text unchanged passes a copy.
    return manual && manual->CodeTable && manual->CodeTable->HoldsManualNetlist(name);
}

}  // namespace modCodeTable
