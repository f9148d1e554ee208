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
#include "platform/legacy.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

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
