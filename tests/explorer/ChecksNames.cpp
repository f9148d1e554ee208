// The check of names: no two netlists or manual netlists share a name,
// letter case aside, and every netlist the sequence names and every ZEV
// record names a netlist of the program.
#include "Checks.h"
#include "Explorer.h"

#include "model/CNetList.h"
#include "model/CSequenceTable.h"
#include "model/CSystemSequenceTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "programfile/modNetlists.h"
#include "zev/ZevLists.h"

#include <map>

namespace explorer::checks {

namespace {

QString Folded(const QString& name) { return legacy::Trim(name).toUpper(); }

// Every netlist and manual netlist of the program, by its name folded, with
// where it is.
std::multimap<QString, QString> ProgramNetlists()
{
    std::multimap<QString, QString> out;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        out.emplace(Folded(n->NetlistName()), "netlist " + n->NetlistName());
        if (n->NetlistName() != modNetlists::ManualName || !n->CodeTable) continue;
        const RowStore& rows = n->CodeTable->gridarray;
        for (int r = 1; r <= rows.UpperBound(1); ++r)
            if (rows.Contains(r, 0) && !legacy::Trim(legacy::ToText(rows.Value(r, 0))).isEmpty())
                out.emplace(Folded(legacy::ToText(rows.Value(r, 0))),
                            "manual netlist " + legacy::ToText(rows.Value(r, 0)));
    }
    return out;
}

// A name of a netlist somewhere: where, and the name.
using References = std::vector<std::pair<QString, QString>>;

// The netlists the sequence names: each line whose command takes a netlist
// and whose parameter is no placeholder of a pattern.
References SequenceNetlists()
{
    References out;
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable || !main->SequenceListTable) return out;
    const RowStore& rows = main->SequenceTable->gridarray;
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        const QString command = legacy::Trim(legacy::ToText(rows.Value(r, 1)));
        const qint16 type = main->SequenceListTable->GetCommandType(command);
        if (type != CSystemSequenceTable::NetlistParameter && type != CSystemSequenceTable::AutoNetlistParameter)
            continue;
        const QString parameter = legacy::Trim(legacy::ToText(rows.Value(r, 2)));
        if (parameter.isEmpty() || CSequenceTable::IsPatternPlaceholder(parameter)) continue;
        out.emplace_back(QStringLiteral("sequence line %1 %2").arg(r).arg(command), parameter);
    }
    return out;
}

References ZevNetlists()
{
    References out;
    for (const CAssemblyRec& a : zev::AssemblyOrderList()) out.emplace_back("assembly order record", a.m_sNetlist);
    for (const CNetlistInfo& i : zev::NetlistInfoList()) out.emplace_back("netlist information record", i.m_sNetlistName);
    for (const QString& code : zev::FeatureCodeList())
        for (const QString& n : zev::FeatureCodeNetlists(code))
            out.emplace_back("feature code " + zev::FeatureCodeName(code), n);
    return out;
}

}  // namespace

bool Names(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    const auto netlists = ProgramNetlists();
    for (auto it = netlists.begin(); it != netlists.end(); ++it) {
        auto next = std::next(it);
        if (next != netlists.end() && next->first == it->first)
            return c.x.Fail(QStringLiteral("two netlists share a name, letter case aside: %1 and %2")
                                .arg(it->second, next->second));
    }
    References references = SequenceNetlists();
    const References zev = ZevNetlists();
    references.insert(references.end(), zev.begin(), zev.end());
    for (const auto& [where, name] : references)
        if (!netlists.count(Folded(name)))
            return c.x.Fail(QStringLiteral("the %1 names \"%2\", no netlist of the program").arg(where, name));
    return true;
}

}  // namespace explorer::checks
