/*
 * Keeps the program's ZEV lists in step when a netlist is renamed or removed, empties them when
 * the program closes, and takes feature-code strings apart. The functions work on one shared
 * ZevLists reached through lists(), so a change made here is what the pre-compile reads next.
 * RenameNetlist and RemoveNetlist split a code with FeatureCodeName and FeatureCodeNetlists, edit
 * the netlists and join the parts again with FeatureCodeEntry, so the text before the first comma
 * is not compared with a netlist name.
 */
#include "zev/ZevLists.h"

#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "zev/modZEV.h"

#include <algorithm>

namespace zev {

ZevLists& lists() { return modGlobals::LayerState<ZevLists>(); }

void EmptyList(QStringList& list)
{
    while (!list.isEmpty()) list.removeLast();
}

QString FeatureCodeName(const QString& featureCode)
{
    const qsizetype comma = featureCode.indexOf(QLatin1Char(','));
    return comma < 0 ? featureCode : featureCode.left(comma);
}

QStringList FeatureCodeNetlists(const QString& featureCode)
{
    const qsizetype comma = featureCode.indexOf(QLatin1Char(','));
    if (comma < 0) return {};
    // Empty parts are kept: "FC1,A,,B" gives A, an empty name and B, and "FC1," gives one empty
    // name. A caller asking whether a code still selects something must therefore look for text,
    // not at the count.
    return featureCode.mid(comma + 1).split(QLatin1Char(','));
}

namespace {
// A feature-code entry: the code's name, then its netlists, comma-separated.
QString FeatureCodeEntry(const QString& code, const QStringList& netlists)
{
    return code + QLatin1Char(',') + netlists.join(QLatin1Char(','));
}
}  // namespace

int RenameNetlist(const QString& oldName, const QString& newName)
{
    if (legacy::Trim(oldName).isEmpty() || legacy::Trim(newName).isEmpty()) return 0;
    ZevLists& z = lists();
    int changed = 0;
    for (CAssemblyRec& r : z.AssemblyOrderList) {
        if (!modNames::SameName(r.m_sNetlist, oldName)) continue;
        r.m_sNetlist = newName;
        ++changed;
    }
    for (CNetlistInfo& r : z.NetlistInfoList) {
        if (!modNames::SameName(r.m_sNetlistName, oldName)) continue;
        r.m_sNetlistName = newName;
        ++changed;
    }
    for (QString& code : z.FeatureCodeList) {
        QStringList netlists = FeatureCodeNetlists(code);
        bool renamed = false;
        for (QString& n : netlists) {
            if (!modNames::SameName(n, oldName)) continue;
            n = newName;
            renamed = true;
        }
        // A code without a match keeps its string untouched; a matching one counts once even if it
        // lists the netlist twice.
        if (!renamed) continue;
        code = FeatureCodeEntry(FeatureCodeName(code), netlists);
        ++changed;
    }
    return changed;
}

int RemoveNetlist(const QString& name, FeatureCodeChanges* changes)
{
    if (legacy::Trim(name).isEmpty()) return 0;
    ZevLists& z = lists();
    int removed = 0;
    for (int i = 1; i <= z.AssemblyOrderList.Count(); ++i) {
        if (!modNames::SameName(z.AssemblyOrderList.Item(i).m_sNetlist, name)) continue;
        z.AssemblyOrderList.Remove(i);
        ++removed;
        // The index loop must end here, because i no longer stands for the removed record.
        break;
    }
    QStringList codes;
    for (const QString& code : std::as_const(z.FeatureCodeList)) {
        QStringList netlists = FeatureCodeNetlists(code);
        if (netlists.removeIf([&](const QString& n) { return modNames::SameName(n, name); }) == 0) {
            codes << code;
            continue;
        }
        ++removed;
        // Taking X1 out of "FC1,X1" leaves nothing, so the code goes; "FC1,X1,X2" becomes
        // "FC1,X2". Blank names alone do not keep a code.
        const bool selectsAny = std::any_of(netlists.begin(), netlists.end(),
                                            [](const QString& n) { return !legacy::Trim(n).isEmpty(); });
        if (selectsAny) {
            codes << FeatureCodeEntry(FeatureCodeName(code), netlists);
            if (changes) changes->kept << FeatureCodeName(code);
        } else if (changes) {
            changes->removed << FeatureCodeName(code);
        }
    }
    z.FeatureCodeList = codes;
    for (int i = 1; i <= z.NetlistInfoList.Count(); ++i) {
        if (!modNames::SameName(z.NetlistInfoList.Item(i).m_sNetlistName, name)) continue;
        z.NetlistInfoList.Remove(i);
        ++removed;
        break;
    }
    return removed;
}

void ReleaseZevGlobals()
{
    modZEV::ClearZEVLists();
    auto& z = lists();
    z.CompileNetlistInfo.Clear();
    z.SavedNetlists.Clear();
    EmptyList(z.SelectedFeatureCodes);
}

}  // namespace zev
