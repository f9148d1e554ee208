// The ZEV globals of the open program and of one ZEV test compile. They live
// in the shared state (GlobalState::Zev) and are made empty on first use, so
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

// What closing a program does with the ZEV globals: the program lists are
// emptied and the lists of a test compile released; CompileNetlistNames keeps
// its names.
void ReleaseZevGlobals();

}  // namespace zev
