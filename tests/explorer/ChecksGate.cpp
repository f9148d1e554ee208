// The compile's gate: after every compile, errors or not, each row of any
// table that breaks a rule its window holds typed rows to is named by the
// compile at its row ("Error: Netlist N, Table row R: ..."), whatever road
// brought it (a program read from its file, an import, Copy Table from Other
// Tab), every table of every netlist as the compile takes them (the
// MANUAL NETLISTS tab's fixture, connectors and other tables too). The rules
// are the explorer's own, never asked of the program's checks: the rules
// between rows of `row-rules` (RowRuleBreaks), each column's rule of
// `values` (ValueBreaks), and the one common: while switch programming is on
// with one common per connector or per switch (SwitchType 2 or 3), the
// fixture window refuses a row on connector "0", the name that stands for
// the one common of SwitchType 1. Code rows are manual netlists only on the
// MANUAL NETLISTS tab: a code row of any other netlist is named as no manual
// netlist ("Only the MANUAL NETLISTS tab holds manual netlists: the row is
// not compiled.").
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"

#include "compile/frmCompiler.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <tuple>

namespace explorer {

QString CompileResultsText()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* results = qobject_cast<frmCompiler*>(w);
        // A run still working has no results yet.
        if (!results || !results->isVisible() || !results->txtCompilerStatus || !results->cmdOK ||
            !results->cmdOK->isEnabled())
            continue;
        return results->txtCompilerStatus->toPlainText();
    }
    return QString();
}

namespace {

long Setting(const char* name)
{
    const CParamList* settings = modGlobals::g().ParamList.get();
    return settings ? legacy::TryCLng(settings->Val(QLatin1String(name))).value_or(0) : 0;
}

QString Cell(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
}

const QString kManualNetlists = QStringLiteral("MANUAL NETLISTS");
const QString kOutsideTheTab = QStringLiteral("Only the MANUAL NETLISTS tab holds manual netlists: the row is not compiled.");

// The MANUAL NETLISTS tab: the one netlist whose code rows are manual
// netlists.
bool IsTheTab(const CNetList& n)
{
    return modNames::SameName(n.NetlistName(), kManualNetlists);
}

// The stored rows of a table a judging takes, from 1.
std::vector<int> Stored(const CTable& t, const Judging& j)
{
    std::vector<int> out;
    for (int r = 1; r <= t.gridarray.UpperBound(1); ++r)
        if (!j.leftOut.count({&t, r})) out.push_back(r);
    return out;
}

// The fixture rows on connector "0" while its window refuses them: switch
// programming on, one common per connector or per switch.
void CommonRowsRefused(const Judging& j)
{
    const long type = Setting("SwitchType");
    if (Setting("Switches") == 0 || (type != 2 && type != 3)) return;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        const CTable* fixture = n ? n->GetTable(tblFixture) : nullptr;
        if (!fixture || !j.Takes(*n, tblFixture)) continue;
        for (int r : Stored(*fixture, j))
            if (Cell(fixture->gridarray, r, 1) == QLatin1String("0"))
                j.Place(QStringLiteral("%1 fixture row %2 on connector \"0\" (SwitchType %3 refuses it: the one "
                                       "common's name)")
                            .arg(n->NetlistName())
                            .arg(r)
                            .arg(type),
                        *fixture, {r});
    }
}

// The manual netlist commands the Command cell of the Manual Netlists window
// offers and holds to.
const QStringList& ManualNetlistCommands()
{
    static const QStringList codes{"BCM", "BLK",  "BRK", "CAP", "DIO", "DIOM", "GPB",  "GPE", "KEL",
                                   "KELG", "LBL", "LOHM", "NET", "PCAP", "PCM", "POL", "RESM", "RPR",
                                   "SPL", "ST1", "ST2", "UNC", "UNET", "WCM", "WED"};
    return codes;
}

// The code rows of the MANUAL NETLISTS tab that its window would refuse,
// beyond each column's own rule (the `values` rules, judged with the
// others): a manual netlist's name as the window decides a name (never
// "MANUAL NETLISTS", no character a netlist name may not hold, ! " ' , ~
// among them, no blank, none longer than a name may be, no netlist's name,
// and another manual netlist's only as that one is spelt), and a command of
// the window's list. The code rows of any other netlist are no manual
// netlists: each goes to `outside`, to be named so.
void CodeRowsRefused(const Judging& j, std::vector<std::pair<const CTable*, int>>& outside)
{
    const auto& g = modGlobals::g();
    QStringList netlists;
    const CNetList* tab = nullptr;
    for (const CNetList* n : g.NetlistCollection.Items()) {
        if (!n) continue;
        netlists << n->NetlistName();
        if (!n->CodeTable || !j.Takes(*n, tblCode)) continue;
        if (IsTheTab(*n)) tab = n;
        else
            for (int r : Stored(*n->CodeTable, j)) outside.emplace_back(n->CodeTable.get(), r);
    }
    if (!tab) return;
    const CTable& code = *tab->CodeTable;
    const RowStore& rows = code.gridarray;
    std::map<QString, QString> spelt;  // name key -> the first spelling
    for (int r : Stored(code, j)) {
        const QString name = Cell(rows, r, 0);
        const QString command = Cell(rows, r, 1);
        const auto refuse = [&](const QString& why) {
            j.Place(QStringLiteral("MANUAL NETLISTS code row %1 \"%2 %3\": %4").arg(r).arg(name, command, why), code,
                    {r});
        };
        if (name.isEmpty()) refuse(QStringLiteral("no name"));
        else if (modNames::SameName(name, kManualNetlists)) refuse(QStringLiteral("a reserved name"));
        else if (std::any_of(name.begin(), name.end(), [](QChar ch) {
                     return !ch.isPrint() || QStringLiteral("!\"',~").contains(ch) || ch.unicode() > 0xFF;
                 }))
            refuse(QStringLiteral("a character no netlist name holds"));
        else if (name.contains(QLatin1Char(' '))) refuse(QStringLiteral("a blank in the name"));
        else if (name.size() > 12) refuse(QStringLiteral("a name longer than 12"));
        else if (std::any_of(netlists.begin(), netlists.end(), [&](const QString& n) { return modNames::SameName(n, name); }))
            refuse(QStringLiteral("a netlist's name"));
        else if (const auto [at, first] = spelt.emplace(modNames::NameKey(name), name); !first && at->second != name)
            refuse(QStringLiteral("the manual netlist \"%1\" in other letters").arg(at->second));
        if (!command.isEmpty() && !ManualNetlistCommands().contains(command.toUpper()))
            refuse(QStringLiteral("no manual netlist command"));
    }
}

// The commands of the sequence that take no parameter: the window gives
// their line none.
const QStringList& CommandsWithoutParameter()
{
    static const QStringList commands = QStringLiteral(
        "ADV ADVOFF -ALARM BEEP BEEPOFF CLEAR CLEARVARS CIRCUITS COLORS DOWNLOAD DRIVE DRIVEOFF EBRK EBRKOFF END "
        "+FAST -FAST IDWELL= ISCOUNT KVALUE KWAIT LAMP LAMPOFF LITEOFF LOG LOGOFF LOOP LSTOP LSTOPOFF MISWIREON "
        "MISWIREOFF NOP OERP OESN ONESN ONSSN OSSRP OPERATOR PAGE PEND PRINT PRINTOFF PROBE PROGRAM RCOUNT= "
        "RCOUNT=0 RCOUNT++ RCOUNT-- RCOUNT> RCOUNT< RCOUNT== REPEAT RESET RETURN REPORT RSS SCANBRKOFF SCOUNT= "
        "SCOUNT=0 SCOUNT++ SCOUNT-- SCOUNT> SCOUNT< SCOUNT== SDWL SDWLOFF SELECT SERIAL1 SERIAL2 SET STOP STOPOFF "
        "STRING SWITCH TESTTIME TIMESTART TIMESTOP WIRES XBSET(H) XBCLR(H) XBSET(R) XBCLR(R) XBSET(S) XBCLR(S) "
        "XCLEAR").split(QLatin1Char(' '));
    return commands;
}

// MAIN's sequence lines whose parameter its window would not hold: one
// longer than the column's 20 characters (also a column rule of `values`),
// or one on a command that takes none.
void SequenceLinesRefused(const Judging& j)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable) return;
    const CTable& sequence = *main->SequenceTable;
    const RowStore& rows = sequence.gridarray;
    for (int r : Stored(sequence, j)) {
        const QString command = Cell(rows, r, 1), parameter = Cell(rows, r, 2);
        if (parameter.size() > 20)
            j.Place(QStringLiteral("MAIN sequence line %1 \"%2 %3\": a parameter longer than 20")
                        .arg(r)
                        .arg(command, parameter),
                    sequence, {r});
        else if (!parameter.isEmpty() && CommandsWithoutParameter().contains(command.toUpper()))
            j.Place(QStringLiteral("MAIN sequence line %1 \"%2 %3\": a parameter on a command that takes none")
                        .arg(r)
                        .arg(command, parameter),
                    sequence, {r});
    }
}

// The tables as the compile takes them: the switch rows only while switch
// programming is on; the colours, messages, test parameters, sequence and
// command list MAIN's (every tab shows MAIN's); a fixture linked to MAIN's
// is MAIN's rows; every table of every other netlist, the MANUAL NETLISTS
// tab's among them.
bool CompileTakes(const CNetList& n, int table, bool switches)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    switch (table) {
    case tblSwitches: return switches;
    case tblColor:
    case tblMessage:
    case tblTestParameter:
    case tblSequence:
    case tblSequenceList: return &n == main;
    case tblFixture: return &n == main || !n.FixtureTable || !n.FixtureTable->gridMain;
    default: return true;
    }
}

// The rows a compile's results name: "Error: Netlist N, Table row R: ..."
// by netlist (as names compare), table and row, with the words of each.
struct NamedRows {
    std::map<std::tuple<QString, QString, int>, QStringList> rows;
    // "Errors: N" ends the run (an aborted run counts nothing).
    bool counted = false;
    // The run stopped at its error limit, or the list cut lines.
    bool partial = false;
};

NamedRows ReadNamedRows(const QString& results)
{
    static const QRegularExpression named(QStringLiteral("^Error: Netlist (.*?), ([A-Za-z ]+) row (\\d+): (.*)$"));
    static const QRegularExpression count(QStringLiteral("^Errors: \\d+$"));
    NamedRows out;
    for (const QString& l : results.split(QLatin1Char('\n'))) {
        const QString line = l.trimmed();
        if (const QRegularExpressionMatch m = named.match(line); m.hasMatch())
            out.rows[{modNames::NameKey(m.captured(1)), m.captured(2), m.captured(3).toInt()}] << m.captured(4);
        else if (count.match(line).hasMatch())
            out.counted = true;
        else if (line.startsWith(QLatin1String("Error limit of ")) || line.startsWith(QLatin1String("The list is cut here")))
            out.partial = true;
    }
    return out;
}

// The netlist and the table a compile names a table's rows by.
std::map<const CTable*, std::pair<QString, QString>> CompiledPlaces()
{
    std::map<const CTable*, std::pair<QString, QString>> out;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (int id = tblGroups; id <= tblCode; ++id)
            if (const CTable* t = n->GetTable(qint16(id)))
                out.emplace(t, std::make_pair(modNames::NameKey(n->NetlistName()),
                                              id == tblCode ? QStringLiteral("Manual Netlists")
                                                            : CNetList::GetTableName(qint16(id))));
    }
    return out;
}

}  // namespace

// While switch programming is on, every connector of a netlist holds as
// many switch rows as its Switches Qty (the Connectors window adds and takes
// them away as the count is typed): none short, none beyond. A connector
// named twice is the twins' rule's.
std::map<QString, std::vector<std::pair<const CTable*, int>>> SwitchCountBreaks(const Judging& j)
{
    std::map<QString, std::vector<std::pair<const CTable*, int>>> out;
    if (Setting("Switches") == 0) return out;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n || !n->ConnectorTable || !n->SwitchesTable || !j.Takes(*n, tblConnector) || !j.Takes(*n, tblSwitches))
            continue;
        const CTable& connectorTable = *n->ConnectorTable;
        const CTable& switchTable = *n->SwitchesTable;
        const RowStore& connectors = connectorTable.gridarray;
        const RowStore& switches = switchTable.gridarray;
        std::map<QString, int> named;
        std::map<QString, std::vector<int>> rows;
        for (int r : Stored(connectorTable, j)) ++named[modNames::NameKey(Cell(connectors, r, 0))];
        for (int r : Stored(switchTable, j)) rows[modNames::NameKey(Cell(switches, r, 0))].push_back(r);
        for (int r : Stored(connectorTable, j)) {
            const QString name = Cell(connectors, r, 0);
            const QString key = modNames::NameKey(name);
            bool number = false;
            const QString qtyText = Cell(connectors, r, 2);
            const int qty = qtyText.isEmpty() ? 0 : qtyText.toInt(&number);
            if (key.isEmpty() || named[key] > 1 || (!qtyText.isEmpty() && !number)) continue;
            const std::vector<int>& held = rows[key];
            if (int(held.size()) == qty) continue;
            auto& places = out[QStringLiteral("%1 connector \"%2\" of Switches Qty %3 with %4 switch rows")
                                   .arg(j.NameOf(*n), name)
                                   .arg(qty)
                                   .arg(held.size())];
            places.emplace_back(&connectorTable, r);
            for (int s : held) places.emplace_back(&switchTable, s);
        }
    }
    return out;
}

namespace checks {

// Judged once, at the step whose compile ended: the results it left on screen
// differ from those before it.
bool CompileGate(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    const QString results = CompileResultsText();
    if (results.isEmpty() || results == c.before.compileResults) return true;
    const NamedRows named = ReadNamedRows(results);
    // A run aborted, stopped at its limit or cut short names what it got to.
    if (!named.counted || named.partial) return true;
    const bool switches = Setting("Switches") != 0;
    BreakPlaces places;
    Judging j;
    j.leftOut = RowsBeingTyped();
    j.takes = [switches](const CNetList& n, int table) { return CompileTakes(n, table, switches); };
    j.places = &places;
    RowRuleBreaks(j);
    ValueBreaks(j);
    CommonRowsRefused(j);
    std::vector<std::pair<const CTable*, int>> outside;
    CodeRowsRefused(j, outside);
    SequenceLinesRefused(j);
    // Short of its count the compile names the connector row, beyond it a
    // switch row: one of them.
    for (auto& [what, rows] : SwitchCountBreaks(j)) {
        BreakRows& b = places[what];
        b.rows.insert(rows.begin(), rows.end());
        b.breaking = 1;
    }
    const std::map<const CTable*, std::pair<QString, QString>> where = CompiledPlaces();
    const auto wordsAt = [&](const CTable* t, int r) -> const QStringList* {
        const auto p = where.find(t);
        if (p == where.end()) return nullptr;
        auto w = named.rows.find({p->second.first, p->second.second, r});
        // A code row of the tab the compiler itself refuses (a command that
        // is no manual netlist command) is named under the manual netlist
        // it builds, at the same row of the Manual Netlists.
        if (w == named.rows.end() && t->TableIndex == tblCode && p->second.first == modNames::NameKey(kManualNetlists))
            w = named.rows.find({modNames::NameKey(Cell(t->gridarray, r, 0)), p->second.second, r});
        return w == named.rows.end() ? nullptr : &w->second;
    };
    const auto placeText = [&](const CTable* t, int r) {
        const auto p = where.find(t);
        return p == where.end() ? QStringLiteral("row %1").arg(r)
                                : QStringLiteral("%1 %2 row %3").arg(p->second.first, p->second.second).arg(r);
    };
    QStringList unnamed;
    for (const auto& [what, b] : places) {
        QStringList silent;
        int said = 0;
        for (const auto& [t, r] : b.rows) {
            if (wordsAt(t, r)) ++said;
            else silent << placeText(t, r);
        }
        const int need = b.breaking <= 0 ? int(b.rows.size()) : std::min(b.breaking, int(b.rows.size()));
        if (said < need)
            unnamed << QStringLiteral("%1 (%2 of its rows named, %3 break it; not named: %4)")
                           .arg(what)
                           .arg(said)
                           .arg(need)
                           .arg(silent.mid(0, 4).join(QLatin1String(", ")));
    }
    for (const auto& [t, r] : outside) {
        const QStringList* words = wordsAt(t, r);
        if (!words || !words->join(QLatin1Char('\n')).contains(kOutsideTheTab))
            unnamed << QStringLiteral("%1: a code row outside the MANUAL NETLISTS tab, not named \"%2\"")
                           .arg(placeText(t, r), kOutsideTheTab);
    }
    if (unnamed.isEmpty()) return true;
    QString count;
    for (const QString& l : results.split(QLatin1Char('\n')))
        if (l.trimmed().startsWith(QLatin1String("Errors: "))) count = l.trimmed();
    return c.x.Fail(QStringLiteral("a compile ended (\"%1\") without naming at its row %2 row rule break%3 its "
                                   "window holds typed rows to: %4")
                        .arg(count)
                        .arg(unnamed.size())
                        .arg(unnamed.size() == 1 ? QString() : QStringLiteral("s"))
                        .arg(unnamed.mid(0, 6).join(QLatin1String("; "))));
}

}  // namespace checks

}  // namespace explorer
