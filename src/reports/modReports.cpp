#include "reports/modReports.h"

#include "core/ProgramVersion.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "programfile/modFileManagement.h"
#include "reports/Report.h"
#include "platform/reportengine/ReportOutput.h"
#include "reports/TableReports.h"

#include <QFontMetricsF>
#include <QLocale>

namespace modReports {

namespace {

std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime Now() { return clock() ? clock()() : QDateTime::currentDateTime(); }

// The program's name and, for a netlist other than MAIN, the netlist's in
// brackets, in the lines the label's box holds (a point smaller when its own
// size holds too few). A name too long for the box gives way in its middle,
// keeping its start and its end; the netlist's name stays whole on its line.
void FitProgramName(reportengine::TextItem& label, const QString& program, const QString& netlist)
{
    constexpr double smallest = reports::HeaderNamePointSize - 1;
    const QString suffix = netlist.isEmpty() ? QString() : QStringLiteral("(") + netlist + ')';
    // Its blanks no place to break a line at while the lines are found.
    const QString unbroken = QString(suffix).replace(QLatin1Char(' '), QChar(0x00A0));
    auto fit = [&](reportengine::TextItem& item, const QString& name) {
        const QString text = suffix.isEmpty() ? name : name.isEmpty() ? unbroken : name + ' ' + unbroken;
        const bool fits = reportengine::FitInBox(item, text, smallest, [&](const QStringList& lines) {
            return lines.last().endsWith(unbroken);
        });
        if (!fits) item.text = text;
        return fits;
    };
    if (!fit(label, program)) {
        // The most of the name that fits: its start and its end around "...".
        auto shortened = [&](qsizetype keep) {
            return program.left(keep - keep / 2).trimmed() + QChar(0x2026) + program.right(keep / 2).trimmed();
        };
        qsizetype fits = 0;
        for (qsizetype low = 1, high = program.size() - 1; low <= high;) {
            const qsizetype keep = (low + high) / 2;
            reportengine::TextItem trial = label;
            if (fit(trial, shortened(keep))) {
                fits = keep;
                low = keep + 1;
            } else {
                high = keep - 1;
            }
        }
        fit(label, shortened(fits));
    }
    if (unbroken != suffix) {
        label.text = label.text.chopped(unbroken.size()) + suffix;
        if (!label.lines.isEmpty()) label.lines.last() = label.lines.last().chopped(unbroken.size()) + suffix;
    }
}

// A new report object of the table's designer, with its table set.
reports::TableReport& NewTableReport(CTable& table)
{
    auto* report = dynamic_cast<reports::TableReport*>(table.ReportForm());
    if (!report) throw reports::ReportFailure(91, QStringLiteral("The table has no report."));
    report->Table = &table;
    return *report;
}

}  // namespace

void installClock(std::function<QDateTime()> c) { clock() = std::move(c); }

QString FormatReportDate(const QDateTime& when)
{
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return QLocale::c().toString(when.isValid() ? when : zero, QStringLiteral("M/d/yy  h:mm AP"));
}

void PreviewReport(CTable& table, int modal)
{
    reports::TableReport& report = NewTableReport(table);
    report.Run();
    report.Show(modal);
}

reportengine::PrintResult PrintTableReport(CTable& table, bool showDialog)
{
    return NewTableReport(table).PrintReport(showDialog);
}

void SetReportHeader(reports::Report& report, const QString& title)
{
    const GlobalState& g = modGlobals::g();
    report.TopMargin = 720;
    report.BottomMargin = 720;
    report.LeftMargin = 720;
    report.RightMargin = 720;
    report.Label(QStringLiteral("lblHeader1")).text = QStringLiteral("Velkora TAVO-ZEV");
    report.Label(QStringLiteral("lblHeader2")).text = QStringLiteral("(Build %1)").arg(core::VersionText());
    report.Label(QStringLiteral("lblHeader3")).text = title;
    report.Title = title;
    const QString path = modFileManagement::StripExtension(g.ProgramFilePath);
    // A path longer than its box gives way in its middle: the page keeps its
    // start and the folder the program is in, where it was cut at the box's
    // end.
    reportengine::TextItem& location = report.Label(QStringLiteral("lblHeader4"));
    location.text = QFontMetricsF(reportengine::DrawingFont(location))
                        .elidedText(path, Qt::ElideMiddle, location.width * 0.98);
    if (!g.CurrentNetlist) throw reports::ReportFailure(91, QStringLiteral("No netlist is selected."));
    reportengine::TextItem& name = report.Label(QStringLiteral("lblheader5"));
    name.pointSize = reports::HeaderNamePointSize;
    name.lines.clear();
    FitProgramName(name, modFileManagement::GetFileName(path),
                   g.CurrentNetlist->netlistIndex() != 0 ? g.CurrentNetlist->NetlistName() : QString());
    report.Label(QStringLiteral("lblHeader6")).text = QStringLiteral("Compiled: ") + FormatReportDate(g.LastCompileDate);
    report.Label(QStringLiteral("lblHeader7")).text = QStringLiteral("Printed: ") + FormatReportDate(Now());
}

}  // namespace modReports
