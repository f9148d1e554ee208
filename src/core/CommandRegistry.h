// Commands that the window libraries carry out, registered by tool id.
// The dispatcher (frmMDIMain::MainToolbars_ToolClick) runs the shell's own
// part of a command (its checks and questions) and then the handler
// registered for the id; while none is registered the command does nothing
// visible. Each window library registers its handlers from its registration
// routine, which the composition root (app/Composition.cpp) calls once:
//   commands::registerHandler(toolid::ID_Compile, [](int) { ...; return true; });
// (The table tools need no handler: they show the table's own window.)
#pragma once

#include <QString>
#include <functional>

namespace commands {

// state: the tool's state after the click (state tools), else 0. The result
// is the command's answer where the shell needs one ("ID_ImportPID": false =
// nothing imported); other commands return true.
using Handler = std::function<bool(int state)>;

// Registers (or replaces; a null handler removes) the handler of a tool ID.
// IDs are compared exactly.
void registerHandler(const QString& toolId, Handler handler);
bool hasHandler(const QString& toolId);
// Runs the handler; false when none is registered.
bool run(const QString& toolId, int state = 0);
// Removes every handler (tests).
void clearHandlers();

}  // namespace commands
