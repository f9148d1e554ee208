#include "app/Composition.h"

#include "compile/RegisterCompileWindows.h"
#include "editors/frame/RegisterTableWindows.h"
#include "shell/RegisterShell.h"

namespace app {

void InstallServices()
{
    shell::RegisterShell();
    editors::installTableWindows();
    compilewindows::RegisterCompileWindows();
}

}  // namespace app
