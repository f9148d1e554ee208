// The main window's commands that start other programs or open documents:
// the label application ("ID_Labels"), the Help menu ("ID_Help", the guides,
// "Application Notes", the maker's web site), and the fixture
// auto-generation that the fixture window's AutoGen button reaches through
// the core.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// The settings store's place of the label application's folder: nothing in
// the program writes it; the installation (or a tester) sets it.
inline constexpr const char* LabelAppSettingsApp = "TAVO 6.0";
inline constexpr const char* LabelAppSettingsSection = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TW.exe";
inline constexpr const char* LabelAppSettingsKey = "PATH";
// The label application's file in that folder (matched without regard to case).
inline constexpr const char* LabelAppFileName = "tw.exe";
// The lines of the "Create Labels" information that tell where to ask.
inline constexpr const char* MakerTelephone = "+1 555 0142";
inline constexpr const char* MakerEmail = "labels@velkora.example";
// The maker's web address ("ID_WebSite").
inline constexpr const char* MakerWebAddress = "https://www.velkora.example/";

// Starts a program by its absolute path with an argument list, without a
// shell, and does not watch it. False when it could not be started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
// The starter used (QProcess::startDetached by default; tests put their
// own; null puts the default back).
void installProgramStarter(ProgramStarter starter);

// "ID_Labels": the "Create Labels" information, then the label application
// started with "/LBL"; a message instead when it cannot be found.
void LaunchLabelApplication();
// Asks before the fixture table of the current netlist is generated again
// (no question while the tutorial runs) and generates it on OK.
void mnuAutoGen_Click();
// The Help menu commands by tool id; false for another id.
bool RunHelpCommand(const QString& toolId);

// Registers the handlers of "ID_Labels" and the Help commands and installs
// the auto-generation command of the core (from RegisterShell).
void RegisterHelpCommands();

}  // namespace shell
