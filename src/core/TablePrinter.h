// The printer of a table's report, as the main window's print-active-table
// command ("ID_PrintFromToolbar") calls it. The reports install it from
// their registration routine; until then there is none and the command says
// that the table was not printed.
#pragma once

#include <functional>

class CTable;

namespace core {

// Prints the table's report straight to the default printer. It throws a
// std::exception whose text says why when the print failed ("No printer is
// installed."); a null printer means none is installed.
using TablePrinter = std::function<void(CTable& table)>;

// Installs (or, with a null printer, removes) the table printer.
void installTablePrinter(TablePrinter printer);
const TablePrinter& tablePrinter();

}  // namespace core
