// The check of names: no two netlists or manual netlists share a name,
// letter case aside (the rows of one manual netlist all carry its name in
// the same letters), and every netlist the sequence names and every ZEV
// record names a netlist of the program, unless it named none before the
// step too or the step showed a message naming it (an import that could not
// bring the netlist in keeps the lines naming it and says so), or the step
// read a program (another one, or the one open read again from its file, or a
// template under the name of the one open: one the run wrote may keep those
// lines) and a message named it so earlier.
#include "Checks.h"
#include "Explorer.h"

#include "model/CNetList.h"
#include "model/CSequenceTable.h"
#include "model/CSystemSequenceTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "programfile/modNetlists.h"
#include "zev/ZevLists.h"

#include <QFileInfo>

#include <map>
#include <set>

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
        // The rows that carry one name, in the same letters, together are
        // one manual netlist.
        std::set<QString> manual;
        const RowStore& rows = n->CodeTable->gridarray;
        for (int r = 1; r <= rows.UpperBound(1); ++r)
            if (rows.Contains(r, 0)) manual.insert(legacy::Trim(legacy::ToText(rows.Value(r, 0))));
        for (const QString& name : manual)
            if (!name.isEmpty()) out.emplace(Folded(name), "manual netlist " + name);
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

References AllReferences()
{
    References references = SequenceNetlists();
    const References zev = ZevNetlists();
    references.insert(references.end(), zev.begin(), zev.end());
    return references;
}

}  // namespace

// A message of the step names the netlist: its name as a whole word, letter
// case aside.
bool MessageNames(const CheckContext& c, const QString& name)
{
    const QString folded = Folded(name);
    const auto isWordChar = [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); };
    for (const auto& m : c.x.Prompts().shown) {
        const QString text = m.text.toUpper();
        for (qsizetype at = text.indexOf(folded); at >= 0; at = text.indexOf(folded, at + 1)) {
            const qsizetype end = at + folded.size();
            if ((at == 0 || !isWordChar(text[at - 1])) && (end == text.size() || !isWordChar(text[end])))
                return true;
        }
    }
    return false;
}

namespace {

// The step read the program open now from a file under the name it had: the
// Open picker chose the file it was open from, or the New picker chose a file
// (a template, or a program taken as one) and the new program was named as
// the one before. Either way the program holds what that file holds, whatever
// was done to it since it was written.
bool ReadAgain(const CheckContext& c)
{
    const auto& dialogs = c.x.Prompts().fileDialogs;
    const QString open = QFileInfo(modGlobals::g().ProgramFilePath).absoluteFilePath();
    for (qsizetype i = 0; i < dialogs.size() && i < c.step.files.size(); ++i) {
        if (c.step.files[i].isEmpty()) continue;
        const QString chosen = QFileInfo(c.x.Path(c.step.files[i])).absoluteFilePath();
        if (dialogs[i].title == QLatin1String("New") && QFileInfo::exists(chosen)) return true;
        if (dialogs[i].title == QLatin1String("Open") && chosen == open) return true;
    }
    return false;
}

}  // namespace

bool Names(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    const auto netlists = ProgramNetlists();
    // A program read from its file (another program's writing) holds its
    // names as they stand: the compile names a manual netlist's name that
    // its window refuses. What a step of the run added is judged, and a
    // clash the program held before is not the step's.
    const bool brought = c.ReadAProgram() || c.effects.readsProgramAgain || c.effects.copiedFromAnotherTab;
    for (const QString& clash : NameClashes())
        if (!brought && !c.before.nameClashes.count(clash))
            return c.x.Fail(QStringLiteral("two netlists share a name, letter case aside: %1").arg(clash));
    const bool read = c.before.open != modGlobals::g().ProgramOpen || c.before.file != modGlobals::g().ProgramFilePath ||
                      c.effects.tablesReplaced || ReadAgain(c);
    for (const auto& [where, name] : AllReferences()) {
        const QString folded = Folded(name);
        if (netlists.count(folded) || c.before.unheldNetlists.count(folded)) continue;
        if (MessageNames(c, name)) {
            c.x.netlistsToldUnheld.insert(folded);
            continue;
        }
        if (read && c.x.netlistsToldUnheld.count(folded)) continue;
        return c.x.Fail(QStringLiteral("the %1 names \"%2\", no netlist of the program").arg(where, name));
    }
    return true;
}

}  // namespace explorer::checks

namespace explorer {

std::set<QString> NameClashes()
{
    std::set<QString> out;
    const auto netlists = checks::ProgramNetlists();
    for (auto it = netlists.begin(); it != netlists.end(); ++it) {
        auto next = std::next(it);
        if (next != netlists.end() && next->first == it->first) out.insert(it->second + " and " + next->second);
    }
    return out;
}

std::set<QString> UnheldNetlists()
{
    std::set<QString> out;
    const auto netlists = checks::ProgramNetlists();
    for (const auto& [where, name] : checks::AllReferences())
        if (!netlists.count(checks::Folded(name))) out.insert(checks::Folded(name));
    return out;
}

}  // namespace explorer
