/*
 * Ties three ZEV tool ids to their dialogs in the command registry: each handler opens its dialog
 * through ShowDialog, ignores the integer argument and returns true whatever the user did in the
 * dialog.
 */
#include "zev/dialogs/RegisterZevDialogs.h"

#include "core/CommandRegistry.h"
#include "platform/ToolIds.h"
#include "zev/dialogs/dlgEditFeatureCodes.h"
#include "zev/dialogs/dlgTestOrdering.h"
#include "zev/dialogs/frmZEVPrint.h"

namespace zevwindows {

void RegisterZevDialogs()
{
    commands::registerHandler(toolid::ID_AssemblyOrder, [](int) {
        dlgTestOrdering::ShowDialog();
        return true;
    });
    commands::registerHandler(toolid::ID_FeatureCodes, [](int) {
        dlgEditFeatureCodes::ShowDialog();
        return true;
    });
    commands::registerHandler(toolid::ID_PrintZEVData, [](int) {
        frmZEVPrint::ShowDialog();
        return true;
    });
}

}  // namespace zevwindows
