/*
 * Keeps the one table printer in a function-local static, empty until one is installed.
 */
#include "core/TablePrinter.h"

namespace core {

namespace {

TablePrinter& slot()
{
    static TablePrinter printer;
    return printer;
}

}  // namespace

void installTablePrinter(TablePrinter printer) { slot() = std::move(printer); }

const TablePrinter& tablePrinter() { return slot(); }

}  // namespace core
