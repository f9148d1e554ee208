/*
 * Answers the program-file code's requests with the shell's windows and routines. Two methods
 * extend the base class's behaviour and call it first; the others are one call each into
 * modToolStates, modGlobals or the notice dialog.
 */
#include "shell/ShellPortQt.h"

#include "shell/LockFile.h"
#include "shell/ShellUi.h"
#include "shell/frmMDIMain.h"
#include "shell/modGlobalsShell.h"
#include "shell/dlgOldZEVMsg.h"
#include "shell/modToolStates.h"

namespace shell {

void ShellPortQt::SetCaption(const QString& c)
{
    ShellPort::SetCaption(c);
    // The pointer is null before a main window is set and again after that window is destroyed;
    // the base class has been given the caption either way.
    if (frmMDIMain* m = ui().main.data()) m->setWindowTitle(c);
}

void ShellPortQt::CloseProgramWindows()
{
    ShellPort::CloseProgramWindows();
    shell::state().SequenceShown = false;
}

void ShellPortQt::DisableDownloadTool() { modToolStates::DisableDownloadTool(); }
void ShellPortQt::EnableNetlistTabTools() { modToolStates::EnableNetlistTabTools(); }
void ShellPortQt::DisableNetlistTabTools() { modToolStates::DisableNetlistTabTools(); }
void ShellPortQt::EnableTableWindowTools() { modToolStates::EnableTableWindowTools(); }
void ShellPortQt::DisableTableWindowTools() { modToolStates::DisableTableWindowTools(); }
void ShellPortQt::DestroyGlobals() { modGlobals::DestroyGlobals(); }
void ShellPortQt::DeleteLockFile(const QString& path) { modGlobals::DeleteLockFile(path); }

bool ShellPortQt::ShowOldZEVNotice() { return dlgOldZEVMsg::Ask(frmMDIMain::instance()); }


}  // namespace shell
