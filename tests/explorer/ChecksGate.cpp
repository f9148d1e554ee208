// The compile's gate: a compile that ends with no error ("Errors: 0") leaves
// no row of any table that breaks a rule its window holds typed rows to,
// whatever road brought it (a program read from its file, an import, Copy
// Table from Other Tab). The rules are the explorer's own, never asked of the
// program's checks: the rules between rows of `row-rules` (RowRuleBreaks),
// each column's rule of `values` (ValueBreaks), and the one common: while
// switch programming is on with one common per connector or per switch
// (SwitchType 2 or 3), the fixture window refuses a row on connector "0",
// the name that stands for the one common of SwitchType 1.
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"

#include "compile/frmCompiler.h"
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

// The fixture rows on connector "0" while its window refuses them: switch
// programming on, one common per connector or per switch.
QStringList CommonRowsRefused()
{
    QStringList out;
    const long type = Setting("SwitchType");
    if (Setting("Switches") == 0 || (type != 2 && type != 3)) return out;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        const CTable* fixture = n ? n->GetTable(tblFixture) : nullptr;
        if (!fixture) continue;
        const RowStore& rows = fixture->gridarray;
        for (int r = 1; r <= rows.UpperBound(1); ++r)
            if (rows.Contains(r, 1) && legacy::Trim(legacy::ToText(rows.Value(r, 1))) == QLatin1String("0"))
                out << QStringLiteral("%1 fixture row %2 on connector \"0\" (SwitchType %3 refuses it: the one "
                                      "common's name)")
                           .arg(n->NetlistName())
                           .arg(r)
                           .arg(type);
    }
    return out;
}

QString Cell(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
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

// The code rows of "MANUAL NETLISTS" that its window would refuse, beyond
// each column's own rule (the `values` rules, judged with the others): a
// manual netlist's name as the window decides a name (never "MANUAL
// NETLISTS", no character a netlist name may not hold, ! " ' , ~ among
// them, no blank, none longer than a name may be, no netlist's name, and
// another manual netlist's only as that one is spelt), and a command of the
// window's list.
QStringList CodeRowsRefused()
{
    QStringList out;
    const auto& g = modGlobals::g();
    QStringList netlists;
    const CNetList* manual = nullptr;
    for (const CNetList* n : g.NetlistCollection.Items()) {
        if (!n) continue;
        netlists << n->NetlistName();
        if (n->netlistType == 1 && n->CodeTable) manual = n;
    }
    if (!manual) return out;
    const RowStore& rows = manual->CodeTable->gridarray;
    std::map<QString, QString> spelt;  // name key -> the first spelling
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        const QString name = Cell(rows, r, 0);
        const QString command = Cell(rows, r, 1);
        const auto refuse = [&](const QString& why) {
            out << QStringLiteral("MANUAL NETLISTS code row %1 \"%2 %3\": %4").arg(r).arg(name, command, why);
        };
        if (name.isEmpty()) refuse(QStringLiteral("no name"));
        else if (modNames::SameName(name, QStringLiteral("MANUAL NETLISTS"))) refuse(QStringLiteral("a reserved name"));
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
    return out;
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
QStringList SequenceLinesRefused()
{
    QStringList out;
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable) return out;
    const RowStore& rows = main->SequenceTable->gridarray;
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        const QString command = Cell(rows, r, 1), parameter = Cell(rows, r, 2);
        if (parameter.size() > 20)
            out << QStringLiteral("MAIN sequence line %1 \"%2 %3\": a parameter longer than 20").arg(r).arg(command, parameter);
        else if (!parameter.isEmpty() && CommandsWithoutParameter().contains(command.toUpper()))
            out << QStringLiteral("MAIN sequence line %1 \"%2 %3\": a parameter on a command that takes none")
                       .arg(r)
                       .arg(command, parameter);
    }
    return out;
}

// While switch programming is on, every connector of a netlist holds as
// many switch rows as its Switches Qty (the Connectors window adds and takes
// them away as the count is typed): none short, none beyond. A connector
// named twice is the twins' rule's.
QStringList SwitchCountsBroken()
{
    QStringList out;
    if (Setting("Switches") == 0) return out;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n || n->netlistType != 0 || !n->ConnectorTable || !n->SwitchesTable) continue;
        const RowStore& connectors = n->ConnectorTable->gridarray;
        const RowStore& switches = n->SwitchesTable->gridarray;
        std::map<QString, int> named, rows;
        for (int r = 1; r <= connectors.UpperBound(1); ++r) ++named[modNames::NameKey(Cell(connectors, r, 0))];
        for (int r = 1; r <= switches.UpperBound(1); ++r) ++rows[modNames::NameKey(Cell(switches, r, 0))];
        for (int r = 1; r <= connectors.UpperBound(1); ++r) {
            const QString name = Cell(connectors, r, 0);
            const QString key = modNames::NameKey(name);
            bool number = false;
            const QString qtyText = Cell(connectors, r, 2);
            const int qty = qtyText.isEmpty() ? 0 : qtyText.toInt(&number);
            if (key.isEmpty() || named[key] > 1 || (!qtyText.isEmpty() && !number)) continue;
            if (rows[key] != qty)
                out << QStringLiteral("%1 connector \"%2\" of Switches Qty %3 with %4 switch rows")
                           .arg(n->NetlistName(), name)
                           .arg(qty)
                           .arg(rows[key]);
        }
    }
    return out;
}

// Whether the compile's results end its run with no error.
bool NoError(const QString& results)
{
    for (const QString& l : results.split(QLatin1Char('\n')))
        if (l.trimmed() == QLatin1String("Errors: 0")) return true;
    return false;
}

}  // namespace

namespace checks {

// Judged once, at the step whose compile ended: the results it left on screen
// differ from those before it.
bool CompileGate(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    const QString results = CompileResultsText();
    if (results.isEmpty() || results == c.before.compileResults || !NoError(results)) return true;
    QStringList breaks;
    // The tables as the compile takes them: the switch rows only while switch
    // programming is on, and of "MANUAL NETLISTS" only its manual netlists
    // (its code table).
    const bool switches = Setting("Switches") != 0;
    QStringList manual;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n && n->netlistType == 1) manual << n->NetlistName();
    const auto ofManual = [&manual](const QString& what, const QString& before) {
        return std::any_of(manual.begin(), manual.end(), [&](const QString& m) {
            return what.startsWith(before + m + (before.isEmpty() ? QStringLiteral(" ") : QStringLiteral("/")));
        });
    };
    for (const auto& [what, count] : RowRuleBreaks())
        if ((switches || !what.contains(QLatin1String(" Switches rows holding "))) && !ofManual(what, QString()))
            breaks << QStringLiteral("%1 (%2)").arg(what).arg(count);
    static const QRegularExpression valueOf(QStringLiteral("^table (.*)/(\\d+) column "));
    for (const auto& [what, count] : ValueBreaks(true)) {
        const QRegularExpressionMatch m = valueOf.match(what);
        const int table = m.hasMatch() ? m.captured(2).toInt() : 0;
        if ((!switches && table == tblSwitches) || (ofManual(what, QStringLiteral("table ")) && table != tblCode))
            continue;
        breaks << what;
    }
    breaks += CommonRowsRefused();
    breaks += CodeRowsRefused();
    breaks += SequenceLinesRefused();
    breaks += SwitchCountsBroken();
    if (breaks.isEmpty()) return true;
    return c.x.Fail(QStringLiteral("a compile ended with \"Errors: 0\" while %1 row rule%2 its window holds typed "
                                   "rows to %3 broken: %4")
                        .arg(breaks.size())
                        .arg(breaks.size() == 1 ? QString() : QStringLiteral("s"))
                        .arg(breaks.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                        .arg(breaks.mid(0, 6).join(QLatin1String("; "))));
}

}  // namespace checks

}  // namespace explorer
