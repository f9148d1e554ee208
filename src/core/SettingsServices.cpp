/*
 * Holds the one installed settings service and hands it out, falling back to a headless object so
 * that callers get a usable reference without testing for null.
 */
#include "core/SettingsServices.h"

#include "model/modGlobals.h"
#include "programfile/modNetlists.h"

namespace core {

namespace {

class HeadlessSettingsServices : public ISettingsServices {
public:
    bool ChooseFolder(QString&, QWidget*) override { return false; }
    void PrivilegeLogin(QWidget*) override {}
    void EnableSwitchesTool() override {}
    void DisableSwitchesTool() override {}
    void SetGroupMethodTableTools() override {}
    void EnableAllTableTools() override {}
    void EnableWindowTools() override { modGlobals::EnableWindowTools(); }
    void AddNetlist(QString& name) override { modNetlists::AddNetlist(name); }
    void DeleteNetList(const QString& name) override { modNetlists::RemoveNetlist(name); }
};

std::shared_ptr<ISettingsServices>& slot()
{
    static std::shared_ptr<ISettingsServices> services;
    return services;
}

}  // namespace

void installSettingsServices(std::shared_ptr<ISettingsServices> services) { slot() = std::move(services); }

ISettingsServices& settingsServices()
{
    // Static, so this fallback outlives its callers. An installed service is shared: the next
    // install drops the slot's hold on it, so fetch the reference anew instead of keeping it.
    static HeadlessSettingsServices headless;
    ISettingsServices* s = slot().get();
    return s ? *s : headless;
}

}  // namespace core
