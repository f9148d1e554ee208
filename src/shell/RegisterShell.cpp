#include "shell/RegisterShell.h"

#include "core/MainWindowCore.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "shell/modNetlistTabs.h"
#include "shell/modTableWindows.h"
#include "shell/modToolStates.h"

#include <QWidget>

namespace shell {

void RegisterShell()
{
    // What opening, reading and closing a program ask of the windows.
    programfile::installShell(std::make_shared<NetlistTabsPort>());
    // What the model asks of the shell.
    modToolStates::installHooks();
    modGlobals::hooks().ActiveChild = []() -> ITableWindow* {
        return dynamic_cast<ITableWindow*>(core::ActiveChildWidget());
    };
    // The commands of the netlist tabs (and the model's AddNetlist) and of
    // the table windows.
    modNetlistTabs::RegisterCommands();
    modTableWindows::RegisterCommands();
}

}  // namespace shell
