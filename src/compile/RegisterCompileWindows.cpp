/*
 * Hooks the compile and download dialogs up to their commands in the registry.
 */
#include "compile/RegisterCompileWindows.h"

#include "compile/frmCompiler.h"
#include "compile/frmDownload.h"

namespace compilewindows {

void RegisterCompileWindows()
{
    frmCompiler::RegisterCommand();
    frmDownload::RegisterCommand();
}

}  // namespace compilewindows
