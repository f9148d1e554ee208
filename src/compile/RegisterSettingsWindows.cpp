/*
 * Binds three settings dialogs to their commands, and one of them also to the ShowProgramSettings
 * hook, so that code knowing only modGlobals can open it. The parent widget is asked for at each
 * call, so registration does not need the main window yet.
 */
#include "compile/RegisterSettingsWindows.h"

#include "compile/frmProperties.h"
#include "compile/frmSettings.h"
#include "compile/frmTavoSettings.h"
#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"

namespace compilewindows {

void RegisterSettingsWindows()
{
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

}  // namespace compilewindows
