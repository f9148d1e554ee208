// The report runner and the page header every report carries: the roads from
// the rest of the program to a table's report (preview and print), and the
// header step each report calls when it starts.
#pragma once

#include "platform/reportengine/ReportOutput.h"

#include <QDateTime>
#include <QString>
#include <functional>

class CTable;

namespace reports {
class Report;
}

namespace modReports {

// Runs the table's report (a new report object from the table's ReportForm)
// and opens its preview window; modal 1 returns when the user has closed it.
void PreviewReport(CTable& table, int modal);
// Prints the table's report: showDialog brings up the printer dialog
// (Cancel prints nothing). A failed print throws reportengine::PrintFailure.
reportengine::PrintResult PrintTableReport(CTable& table, bool showDialog);
// The half-inch margins and the page header of any report: program title,
// build, report title, program path and name (with the current netlist's
// name unless it is "MAIN"), compile and print dates. A step that cannot be
// done (no current netlist) throws reports::ReportFailure and leaves the
// labels after it with their placeholders.
void SetReportHeader(reports::Report& report, const QString& title);

// A date and time as the header prints it: "m/d/yy  h:Nn AMPM" with two
// blanks, in the C locale ("3/7/05  2:05 PM"); an invalid date is the zero
// date (12/30/99  12:00 AM).
QString FormatReportDate(const QDateTime& when);

// The clock of the "Printed: " date; null puts the system clock back.
void installClock(std::function<QDateTime()> clock);

}  // namespace modReports
