#include "reports/RegisterReports.h"

#include "core/TablePrinter.h"
#include "model/ITableWindow.h"
#include "reports/TableReports.h"
#include "reports/frmPrint.h"
#include "reports/modReports.h"

namespace reports {

void RegisterReports()
{
    tablewindows::installReportFactory(
        [](CTable& table) -> std::unique_ptr<IReportDesigner> { return MakeTableReport(table); });
    // Straight to the default printer; a failed print throws and the command
    // says the table was not printed.
    core::installTablePrinter([](CTable& table) { modReports::PrintTableReport(table, false); });
    frmPrint::RegisterCommand();
}

}  // namespace reports
