/*
 * Binds the test compile command to a handler that returns true whatever the compile finds.
 */
#include "zevwindows/RegisterZevTestCompile.h"

#include "core/CommandRegistry.h"
#include "platform/ToolIds.h"
#include "zevwindows/ZevTestCompile.h"

namespace zevwindows {

void RegisterZevTestCompile()
{
    commands::registerHandler(toolid::ID_ZEVTestCompile, [](int) {
        ZEVTestCompile();
        return true;
    });
}

}  // namespace zevwindows
