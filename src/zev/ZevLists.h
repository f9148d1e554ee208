// The ZEV globals of the open program and of one ZEV test compile. They live
// with the shared state (modGlobals::LayerState) and are made empty on first use, so
// any code may count, enumerate or add without testing for them.
#pragma once

#include "model/CNetlistCollection.h"
#include "zev/CAssemblyOrderList.h"
#include "zev/CNetlistInfoList.h"

#include <QStringList>

struct ZevLists {
    // One string per feature code: its name, then ",name" per netlist it selects.
    QStringList FeatureCodeList;
    CAssemblyOrderList AssemblyOrderList;
    CNetlistInfoList NetlistInfoList;
    // The working sets of a ZEV test compile.
    QStringList SelectedFeatureCodes;
    CNetlistInfoList CompileNetlistInfo;
    CNetlistCollection SavedNetlists;
    QStringList CompileNetlistNames;
};

namespace zev {

ZevLists& lists();
inline QStringList& FeatureCodeList() { return lists().FeatureCodeList; }
inline CAssemblyOrderList& AssemblyOrderList() { return lists().AssemblyOrderList; }
inline CNetlistInfoList& NetlistInfoList() { return lists().NetlistInfoList; }

// Empties a string list the way every list is emptied: the last item first.
void EmptyList(QStringList& list);

// The feature code of a feature-code string (the text before its first ",")
// and its netlists (the comma-separated text after it; none without ",").
QString FeatureCodeName(const QString& featureCode);
QStringList FeatureCodeNetlists(const QString& featureCode);

// The lists name a netlist as modNames compares names: a record of "X1" is
// the netlist x1's.
//
// Renames a netlist throughout the program's ZEV lists: every assembly-order
// and netlist-information record of oldName, and oldName wherever a feature
// code lists it among its netlists (a code's own name is never a netlist
// name and stays). The other names of a feature code keep their spelling.
// Gives the number of records and feature codes changed; nothing changes
// when either name is blank.
int RenameNetlist(const QString& oldName, const QString& newName);
// What taking a netlist out of the feature codes did to them, by code name
// in list order.
struct FeatureCodeChanges {
    // Codes that no longer select the netlist and still select others.
    QStringList kept;
    // Codes left without a netlist, and so removed.
    QStringList removed;
    bool isEmpty() const { return kept.isEmpty() && removed.isEmpty(); }
};

// Removes a netlist from the program's ZEV lists: the first assembly-order
// and the first netlist-information record of that name, and the name from
// every feature code that lists it among its netlists; a code left without a
// netlist is removed, the others keep their other netlists as written (a
// code that merely bears the name, without netlists of its own, stays).
// Gives the number of records and feature codes removed or changed, and
// adds the codes changed to changes when given; nothing changes for a blank
// name.
int RemoveNetlist(const QString& name, FeatureCodeChanges* changes = nullptr);

// What closing a program does with the ZEV globals: the program lists are
// emptied and the lists of a test compile released; CompileNetlistNames keeps
// its names.
void ReleaseZevGlobals();

}  // namespace zev
