#include "app/Composition.h"

#include "compile/RegisterCompileWindows.h"
#include "compile/modCompileRun.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/tables/RegisterConnectionWindows.h"
#include "import/RegisterImport.h"
#include "reports/RegisterReports.h"
#include "shell/RegisterShell.h"
#include "zev/dialogs/RegisterZevTestCompile.h"
#include "zev/modPCompile.h"

namespace app {

void InstallServices()
{
    shell::RegisterShell();
    editors::RegisterConnectionWindows();
    editors::installTableWindows();
    compilewindows::RegisterCompileWindows();
    importwindows::RegisterImport();
    zevwindows::RegisterZevTestCompile();
    // Every compile run puts back the netlists a ZEV test compile set aside.
    modCompileRun::hooks().RestoreNetlistCollection = modPCompile::RestoreNetlistCollection;
    reports::RegisterReports();
}

}  // namespace app
