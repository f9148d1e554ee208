// Programs built in memory for tests: netlists as the program-file reader
// makes them (all fifteen tables, each owned by its netlist).
#pragma once

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

#include <memory>

namespace testsupport {

// Adds a netlist under its upper-cased name. The netlist of index 0 becomes
// "MAIN" and the current netlist.
inline CNetList* AddNetlist(const QString& name, qint32 index)
{
    auto& g = modGlobals::g();
    auto n = std::make_unique<CNetList>();
    n->setNetlistName(name);
    n->setNetlistIndex(index);
    n->InitMainTables();
    CNetList* raw = g.NetlistCollection.Add(std::move(n), legacy::UCase(name));
    if (index == 0) {
        g.MainNetlist = raw;
        g.CurrentNetlist = raw;
    }
    return raw;
}

// A program of "MAIN" alone, current.
inline CNetList* MakeMainNetlist() { return AddNetlist(QStringLiteral("MAIN"), 0); }

}  // namespace testsupport
