// The settings dialogs' services of the main window: the folder picker
// (frmSelDirectory), the privilege login (frmPrivilege), the tool-state
// routines and the netlist tab commands' AddNetlist and DeleteNetList.
#pragma once

#include "core/SettingsServices.h"

namespace shell {

class SettingsServicesQt : public core::ISettingsServices {
public:
    bool ChooseFolder(QString& folder, QWidget* parent) override;
    void PrivilegeLogin(QWidget* parent) override;
    void EnableSwitchesTool() override;
    void DisableSwitchesTool() override;
    void SetGroupMethodTableTools() override;
    void EnableAllTableTools() override;
    void EnableWindowTools() override;
    void AddNetlist(QString& name) override;
    void DeleteNetList(const QString& name) override;
};

}  // namespace shell
