// Checks of the compile's results: every error a results window counts is a
// line of its list naming it ("Error: " with its place and value), so that
// "Errors: N" is the number of such lines (lines the list cut at its limit
// aside, which it says it cut); and no netlist is still being judged once
// every run has ended, however it ended (the tables may change from then
// on).
#include "Checks.h"
#include "Explorer.h"

#include "compile/frmCompiler.h"
#include "compile/modCompileRun.h"
#include "compilefeed/modCompileFeed.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace explorer::checks {

bool CompileErrorsNamed(CheckContext& c)
{
    static const QRegularExpression count(QStringLiteral("^Errors: (\\d+)$"));
    static const QRegularExpression cut(QStringLiteral("^The list is cut here: (\\d+) more lines? (?:is|are) not shown"));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* results = qobject_cast<frmCompiler*>(w);
        // A run still working has not counted yet.
        if (!results || !results->txtCompilerStatus || !results->cmdOK || !results->cmdOK->isEnabled()) continue;
        const QStringList lines = results->txtCompilerStatus->toPlainText().split(QLatin1Char('\n'));
        qint64 counted = -1;
        qint64 named = 0;
        qint64 notShown = 0;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("Error: "))) ++named;
            if (const auto m = count.match(l); m.hasMatch()) counted = m.captured(1).toLongLong();
            if (const auto m = cut.match(l); m.hasMatch()) notShown = m.captured(1).toLongLong();
        }
        // An aborted run (a netlist the sequence names is missing) counts nothing.
        if (counted < 0) continue;
        if (counted < named || counted > named + notShown)
            return c.x.Fail(QStringLiteral("the compile results count %1 errors and name %2%3 (the list begins: %4)")
                                .arg(counted)
                                .arg(named)
                                .arg(notShown ? QStringLiteral(", %1 more lines cut").arg(notShown) : QString())
                                .arg(lines.mid(0, 4).join(QLatin1String(" / ")).left(300)));
    }
    return true;
}

bool JudgingEndsWithTheRun(CheckContext& c)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* results = qobject_cast<frmCompiler*>(w); results && !results->run().finished()) return true;
    const int judging = CompileFeed::JudgingThreads();
    if (judging == 0) return true;
    return c.x.Fail(QStringLiteral("%1 threads still judge the netlists of a compile run that has ended").arg(judging));
}

}  // namespace explorer::checks
