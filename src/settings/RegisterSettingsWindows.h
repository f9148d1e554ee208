// The settings windows' registration routine, called once by the composition
// root: "ID_Settings" (File Settings), "ID_Properties" (File Properties) and
// "ID_TAVOSettings" (TAVO Settings), and the model's hook that opens the
// program settings when default folders are missing at start-up.
#pragma once

namespace settingswindows {

void RegisterSettingsWindows();

}  // namespace settingswindows
