// What the shell lends the window libraries for long imports: the progress
// window (frmProgress, modal to the main window) and the lock-file moves.
#pragma once

namespace shell {

// Installs the core's progress-window maker and program-lock services.
void InstallImportServices();

}  // namespace shell
