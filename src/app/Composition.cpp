#include "app/Composition.h"

#include "compile/RegisterCompileWindows.h"
#include "compile/modCompileRun.h"
#include "core/AccessKeys.h"
#include "core/ButtonKeys.h"
#include "core/SettingsServices.h"
#include "core/StorableKeys.h"
#include "core/TutorialServices.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/modFormSupport.h"
#include "editors/tables/RegisterConnectionWindows.h"
#include "editors/tables/frmConnectorTable.h"
#include "import/RegisterImport.h"
#include "reports/RegisterReports.h"
#include "settings/RegisterSettingsWindows.h"
#include "shell/RegisterShell.h"
#include "shell/SettingsServicesQt.h"
#include "zev/modPCompile.h"
#include "zevwindows/RegisterZevDialogs.h"
#include "zevwindows/RegisterZevTestCompile.h"

namespace app {

void InstallServices()
{
    // No text box takes a character the program file cannot hold.
    core::InstallStorableKeys();
    // Nor a character typed with Alt: that is an access key of its window.
    core::InstallAccessKeys();
    // Return on a dialog's focused button presses that button.
    core::InstallReturnOnButtons();
    shell::RegisterShell();
    editors::RegisterConnectionWindows();
    editors::installTableWindows();
    compilewindows::RegisterCompileWindows();
    // The settings dialogs reach the folder picker, the privilege login, the
    // tool states and the netlist tabs through the shell.
    core::installSettingsServices(std::make_shared<shell::SettingsServicesQt>());
    settingswindows::RegisterSettingsWindows();
    importwindows::RegisterImport();
    zevwindows::RegisterZevTestCompile();
    zevwindows::RegisterZevDialogs();
    // Every compile run puts back the netlists a ZEV test compile set aside.
    modCompileRun::hooks().RestoreNetlistCollection = modPCompile::RestoreNetlistCollection;
    reports::RegisterReports();
    // The tutorial (shell) lays the table windows out beside itself and lets
    // the connector window choose its columns.
    core::tutorialServices().LayOutTableWindow = [](ITableWindow& w) {
        if (auto* t = dynamic_cast<TableEditorTemplate*>(&w)) modFormSupport::LoadFormLayout(*t);
    };
    core::tutorialServices().SetVisibleColumns = [](ITableWindow& w) {
        if (auto* c = dynamic_cast<frmConnectorTable*>(&w)) c->SetVisibleColumns();
    };
}

}  // namespace app
