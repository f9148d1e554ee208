// The frame behaviour every table window shares: its place, size, state and
// column widths in the per-user settings (section = the window's caption),
// the program-wide default layout "TAVO.DEF", fitting the grid to the
// window, Enter as Tab, and unloading the table windows when a program closes.
#pragma once

#include <QString>
#include <functional>

class QMdiArea;
class QWidget;
class TableEditorTemplate;

namespace modFormSupport {

// The settings application name.
QString AppName();

// The main window (the workspace's frame) and its workspace; null when the
// program runs without one (tests).
QWidget* MainWindow();
QMdiArea* Workspace();
// Makes a top-level dialog stand over the main window (stacked above it and
// centred on it when shown) without the main window taking ownership of it:
// whoever made the dialog keeps it.
void StandOverMainWindow(QWidget& dialog);
// The main window's outer width and height in twips (the screen's when there
// is no main window).
double MainWidthTwips();
double MainHeightTwips();
double TwipsPerPixelX();
double TwipsPerPixelY();

// "TAVO.DEF": written to the per-user data folder; read from there, else the
// copy shipped in the program's share folder.
QString UserDefaultsPath();
QString ShippedDefaultsPath();
// Tests point the share folder elsewhere ("" = beside the executable).
void SetShareFolder(const QString& folder);

void LoadFormLayout(TableEditorTemplate& window);
// Moves a table window's frame into the workspace, shrinking it to the
// workspace where it is larger (only while the workspace is on screen).
void KeepInsideWorkspace(QWidget& frame);
void SaveFormLayout(TableEditorTemplate& window);
void FitGridToForm(TableEditorTemplate& window, bool fit);
void FormKeyDown(TableEditorTemplate& window, int& keyCode, int shift);
// Both return false after showing their message.
bool LoadTableDefaults();
bool SaveTableDefaults();
void UnloadTableForms();
void CloseProgramWindows();

// F3 while the Find and Replace dialog is shown: the dialog installs its
// Find Next here (returns false when the dialog is not shown).
std::function<bool()>& FindNextHook();
// The netlist tab bar's top in the workspace, in twips (0: no tab bar); the
// tab bar installs it.
std::function<double()>& TabBarTopHook();

}  // namespace modFormSupport
