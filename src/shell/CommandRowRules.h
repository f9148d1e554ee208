// The one table of what each command does with the rows being typed
// (core::RowsInEdit), which the dispatcher applies before the command's own
// code runs, and the table windows the window tools show.
#pragma once

#include "core/RowsInEdit.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace shell {

// The window a command works in or brings forward: its own row being typed
// is left as it is (a line tool of the window in edit, the tool of the
// window in edit).
enum class RowKept { None, ActiveWindow, ShownWindow };

struct CommandRowRule {
    core::RowsInEdit rule = core::RowsInEdit::Keep;
    RowKept kept = RowKept::None;
};

// The rule of a tool of the tool table; nullopt for a menu (which runs no
// command) and for an id the table does not define.
std::optional<CommandRowRule> RowRuleOf(const QString& toolId);

// The table window a window tool shows: the table, of MAIN or of the current
// netlist, and whether showing it switches the window tools on.
struct ShownTable {
    qint16 table = 0;
    bool ofMain = false;
    bool windowTools = true;
};
std::optional<ShownTable> TableShownBy(const QString& toolId);

}  // namespace shell
