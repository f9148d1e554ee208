#include "shell/RegisterShell.h"

#include "core/MainWindowCore.h"
#include "core/ProgramCommands.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "shell/ImportServicesQt.h"
#include "shell/FileOps.h"
#include "shell/HelpCommands.h"
#include "shell/ShellUi.h"
#include "shell/frmMDIMain.h"
#include "shell/dlgCustomizeToolbars.h"
#include "shell/frmTutorial.h"
#include "core/CommandRegistry.h"
#include "core/TutorialServices.h"
#include "platform/ToolIds.h"
#include "shell/ProgramIcon.h"
#include "shell/modNetlistTabs.h"
#include "shell/modTableWindows.h"
#include "shell/modToolStates.h"

#include <QApplication>
#include <QWidget>

namespace shell {

namespace {

// The main window's file commands for the window libraries.
class ProgramCommands : public core::IProgramCommands {
public:
    int QuerySaveChanges(bool bPrompt, bool& bSaveAs, bool bTemplate) override
    {
        frmMDIMain* m = frmMDIMain::instance();
        return m ? m->QuerySaveChanges(bPrompt, bSaveAs, bTemplate) : 2;
    }
    int SaveAsForPreCompile() override
    {
        frmMDIMain* m = frmMDIMain::instance();
        if (!m) return 2;
        // Set only while Save As runs, and reset on every way out.
        struct Reset {
            ~Reset() { state().PreCompileActive = false; }
        } reset;
        state().PreCompileActive = true;
        return m->SaveAsCommand(false);
    }
    void ShowOpenedProgram() override
    {
        modToolStates::SetToolStatesForFile();
        tabBar().SetTabsVisible(true);
        fileOps().SelectNetlist(QStringLiteral("MAIN"));
    }
};

}  // namespace

void RegisterShell()
{
    // Every window shows the program's icon.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setWindowIcon(ProgramIcon());
    // What opening, reading and closing a program ask of the windows.
    programfile::installShell(std::make_shared<NetlistTabsPort>());
    // The file commands the window libraries use.
    core::installProgramCommands(std::make_shared<ProgramCommands>());
    // What the model asks of the shell.
    modToolStates::installHooks();
    // The main window's active child; none once the main window has gone
    // (core::ActiveChildWidget itself turns to this hook then).
    modGlobals::hooks().ActiveChild = []() -> ITableWindow* {
        core::IMainWindow* main = core::mainWindow();
        return main ? dynamic_cast<ITableWindow*>(main->ActiveChild()) : nullptr;
    };
    // The commands of the netlist tabs (and the model's AddNetlist) and of
    // the table windows.
    modNetlistTabs::RegisterCommands();
    modTableWindows::RegisterCommands();
    // The progress window and lock moves of the imports.
    InstallImportServices();
    // The label application, the Help menu and the fixture auto-generation.
    RegisterHelpCommands();
    // The toolbar customise dialog and the groups tutorial.
    RegisterToolbarAndTutorial();
}

void RegisterToolbarAndTutorial()
{
    commands::registerHandler(toolid::ID_ConfigureToolbars, [](int) {
        dlgCustomizeToolbars::ShowCustomize(frmMDIMain::instance());
        return true;
    });
    commands::registerHandler(toolid::ID_GroupsTutorial, [](int) {
        frmTutorial::RunTutorial(frmMDIMain::instance());
        return true;
    });
    modGlobals::hooks().TutorialCompileClosed = [](bool noErrors) {
        if (frmTutorial* t = frmTutorial::current()) t->CompileClosed(noErrors);
    };
    modGlobals::hooks().TutorialDownloadDone = [](bool succeeded) {
        if (frmTutorial* t = frmTutorial::current()) t->DownloadDone(succeeded);
    };
    core::tutorialServices().Placement = []() -> std::optional<core::TutorialPlacement> {
        if (frmTutorial* t = frmTutorial::current()) return t->Placement();
        return std::nullopt;
    };
}

}  // namespace shell
