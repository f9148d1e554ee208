/*
 * Connects the three settings commands, and the model's hook for the program settings, to the
 * dialogs they open.
 */
#include "settings/RegisterSettingsWindows.h"

#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "settings/frmProperties.h"
#include "settings/frmSettings.h"
#include "settings/frmTavoSettings.h"

namespace settingswindows {

void RegisterSettingsWindows()
{
    // The main widget is asked for when the command runs, not at registration, so it need not
    // exist yet when the handlers are registered. The same holds for the hook.
    commands::registerHandler(toolid::ID_Settings, [](int) {
        frmSettings::ShowSettings(core::MainWidget());
        return true;
    });
    commands::registerHandler(toolid::ID_Properties, [](int) {
        frmProperties::ShowProperties(core::MainWidget());
        return true;
    });
    commands::registerHandler(toolid::ID_TAVOSettings, [](int) {
        frmTavoSettings::ShowSettings(core::MainWidget());
        return true;
    });
    modGlobals::hooks().ShowProgramSettings = [] { frmTavoSettings::ShowSettings(core::MainWidget()); };
}

}  // namespace settingswindows
