// What the settings dialogs need of the main window: the folder picker, the
// privilege login, the tool-state routines they drive and the adding and
// removing of a netlist with its tab. The shell implements it and the
// composition root installs it; until then (and in the tests of the window
// libraries) a headless one is in place: no picker (nothing chosen), no
// login, no tools, and the netlists added and removed by the program-file
// code alone.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace core {

class ISettingsServices {
public:
    virtual ~ISettingsServices() = default;
    // The folder picker, modal, starting at folder; true with folder set to
    // the chosen one on OK, false with folder unchanged otherwise.
    virtual bool ChooseFolder(QString& folder, QWidget* parent) = 0;
    // The privilege login, modal; it sets PrivilegeMode when the entries match.
    virtual void PrivilegeLogin(QWidget* parent) = 0;
    // The tool-state routines.
    virtual void EnableSwitchesTool() = 0;
    virtual void DisableSwitchesTool() = 0;
    virtual void SetGroupMethodTableTools() = 0;
    virtual void EnableAllTableTools() = 0;
    virtual void EnableWindowTools() = 0;
    // Creates the netlist (name trimmed in place) with its tab and makes it current.
    virtual void AddNetlist(QString& name) = 0;
    // Removes the netlist with its tables, windows and tab; "MAIN" becomes
    // current when it was the current one.
    virtual void DeleteNetList(const QString& name) = 0;
};

// Installs the services (null puts the headless ones back).
void installSettingsServices(std::shared_ptr<ISettingsServices> services);
ISettingsServices& settingsServices();

}  // namespace core
