/*
 * Binds three command ids to handlers that each open one ZEV dialog.
 */
#include "zevwindows/RegisterZevDialogs.h"

#include "core/CommandRegistry.h"
#include "platform/ToolIds.h"
#include "zevwindows/dlgEditFeatureCodes.h"
#include "zevwindows/dlgTestOrdering.h"
#include "zevwindows/frmZEVPrint.h"

namespace zevwindows {

void RegisterZevDialogs()
{
    // The handlers ignore their int argument and return true however the dialog was closed, since
    // ShowDialog's outcome is not looked at.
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
