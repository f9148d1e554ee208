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
    if (!manual || !manual->CodeTable) return false;
    const RowStore& rows = manual->CodeTable->gridarray;
    const QString wanted = legacy::UCase(name);
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        if (!rows.Contains(r, 0)) break;
        if (legacy::UCase(modDataValidation::NzString(rows.Value(r, 0))) == wanted) return true;
    }
    return false;
}

}  // namespace modCodeTable
