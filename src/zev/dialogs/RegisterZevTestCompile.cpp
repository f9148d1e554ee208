/*
 * Ties one tool id to ZEVTestCompile in the command registry; the handler returns true whatever
 * the compile's outcome.
 */
#include "zev/dialogs/RegisterZevTestCompile.h"

#include "core/CommandRegistry.h"
#include "platform/ToolIds.h"
#include "zev/dialogs/ZevTestCompile.h"

namespace zevwindows {

void RegisterZevTestCompile()
{
    commands::registerHandler(toolid::ID_ZEVTestCompile, [](int) {
        ZEVTestCompile();
        return true;
    });
}

}  // namespace zevwindows
