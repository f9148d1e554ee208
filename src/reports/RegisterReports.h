// The reports' registration routine, called once by the composition root
// (app/Composition.cpp): the tables' report designers, the printer of the
// print-active-table command and the print dialog's command.
#pragma once

namespace reports {

void RegisterReports();

}  // namespace reports
