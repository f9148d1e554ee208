/*
 * Forwards the calls of the core settings interface to the shell's dialogs, tool-state routines
 * and netlist commands. The class holds no state, and each method passes its arguments on
 * unchanged.
 */
#include "shell/SettingsServicesQt.h"

#include "shell/frmPrivilege.h"
#include "shell/frmSelDirectory.h"
#include "shell/modNetlistTabs.h"
#include "shell/modToolStates.h"

namespace shell {

bool SettingsServicesQt::ChooseFolder(QString& folder, QWidget* parent) { return frmSelDirectory::Choose(folder, parent); }

void SettingsServicesQt::PrivilegeLogin(QWidget* parent)
{
    // exec blocks until the dialog is closed. Its result is not passed on, so the caller learns
    // nothing of the outcome from this call.
    frmPrivilege login(parent);
    login.exec();
}

void SettingsServicesQt::EnableSwitchesTool() { modToolStates::EnableSwitchesTool(); }
void SettingsServicesQt::DisableSwitchesTool() { modToolStates::DisableSwitchesTool(); }
void SettingsServicesQt::SetGroupMethodTableTools() { modToolStates::SetGroupMethodTableTools(); }
void SettingsServicesQt::EnableAllTableTools() { modToolStates::EnableAllTableTools(); }
void SettingsServicesQt::EnableWindowTools() { modToolStates::EnableWindowTools(); }
void SettingsServicesQt::AddNetlist(QString& name) { modNetlistTabs::AddNetlist(name); }
void SettingsServicesQt::DeleteNetList(const QString& name) { modNetlistTabs::DeleteNetList(name); }

}  // namespace shell
