// The program's own icon, shown by the main window, the table windows and
// the dialogs (instead of the toolkit's logo).
#pragma once

#include <QIcon>

namespace shell {

// Drawn at 16, 24, 32 and 48 pixels: a "T" on the program's blue.
QIcon ProgramIcon();

}  // namespace shell
