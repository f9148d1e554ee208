// The program's shared state, one object reached through modGlobals::g().
// Each test starts from a fresh one (modGlobals::ResetState()).
#pragma once

#include "model/CNetlistCollection.h"
#include "model/modDeviceFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

class CNetList;
class CParamList;

struct GlobalState {
    GlobalState();
    ~GlobalState();
    GlobalState(const GlobalState&) = delete;
    GlobalState& operator=(const GlobalState&) = delete;

    QString ProgramFilePath;
    CNetList* MainNetlist = nullptr;
    CNetList* CurrentNetlist = nullptr;
    CNetlistCollection NetlistCollection;
    std::unique_ptr<CParamList> ParamList;

    bool ProgramOpen = false;
    bool DataChanged = false;
    bool ChangedSinceCompile = false;
    QDateTime LastCompileDate;
    bool EditInProgress = false;
    bool CheckFailed = false;
    bool PrivilegeMode = false;
    QStringList CopyData;
    QString LockedFilePath;
    bool DebugTraceOn = false;
    // Table windows fit their grid to the window on resize.
    bool FitGridsOnResize = true;
    // The device and macro definitions (TAVO.DEV, TAVO.MAC), in file order.
    QList<CComponent> DeviceList;
    QList<CMacro> MacroList;
    // The answer of the older-ZEV-file notice (True = convert).
    bool ConvertOldZEVFile = false;
    // The open program's compiled image (programfile/CompiledImage.h): its
    // bytes (none: the program has none), the ".bin" beside the program they
    // belong in, whether this instance wrote that file with them, and whether
    // the program in memory is another one made of the compiled one.
    std::optional<QByteArray> CompiledImage;
    QString CompiledImagePath;
    bool CompiledImageWritten = false;
    bool CompiledImageWithheld = false;
    // The "Link to MAIN" choice of the new-netlist dialog.
    bool LinkFixtureToMain = true;
    // The state of the layers above the model (the ZEV lists, the windows'
    // and the shell's state), each made on first use by modGlobals::LayerState
    // and released with this state.
    std::map<std::type_index, std::shared_ptr<void>> LayerStates;
    // The compile dialog's UseSavedNetlists: 1 makes the manual-netlist look-up search
    // the saved netlists of a ZEV test compile, 0 the open program's; set to 0 by Compile.
    qint32 UseSavedNetlists = 0;
};

// What the model asks of the shell. The shell's registration routine
// (shell::RegisterShell, called by the composition root) installs them; every
// call site tests a hook before calling it, so a hook is optional.
// ShowProgramSettings is installed by the settings windows' registration.
struct ShellHooks {
    std::function<void()> DisableLineTools;
    std::function<void()> DisableWindowTools;
    std::function<void()> EnableWindowTools;
    std::function<void()> DataChangedChanged;     // after SetDataChanged / ClearDataChanged
    std::function<void(const QString&)> TraceLine;  // a line for the debug trace window
    std::function<class ITableWindow*()> ActiveChild;  // the main window's active table window
    // Tool states and the status bar as the table windows drive them.
    std::function<void()> EnableLineTools;
    std::function<void()> EnableEditStateTools;   // "ID_AbortEdit" on, "ID_Compile" off
    std::function<void()> DisableEditStateTools;  // "ID_AbortEdit" off, "ID_Compile" on
    std::function<void()> EnableFindTool;
    std::function<void()> DisableFindTool;
    std::function<void()> DisableTableWindowTools;
    // A table window the user closed (its close box, the close key): the
    // window left on top is entered, as a click into it enters it. The frame
    // going is still on screen when it is called.
    std::function<void(const class QWidget* going)> TableWindowClosed;
    std::function<void(int, const QString&)> SetStatusPanelText;  // panel (1-based), text
    std::function<void(const QString&, bool)> SetToolEnabled;     // tool ID, enabled
    std::function<void()> ShowProgramSettings;  // the program settings window, shown modally (optional)
    // The main window's AddNetlist (name trimmed in place); unset: the headless default in modNetlists.
    std::function<void(QString&)> AddNetlist;
    // A window of the netlist is to come on screen while another netlist's
    // tab is chosen: its tab is chosen as a click on it chooses it, the rows
    // being typed ended first. False: the user cancelled, the tab stays.
    std::function<bool(CNetList&)> ChooseNetlistTab;
    // The program goes: the window of its compile's results closes.
    std::function<void()> CloseCompileResults;
    // The tutorial window's notices while it runs (TutorialActive): the download
    // ended (DownloadSucceeded when succeeded, then DownloadFinished; focus back),
    // and the compile dialog closed (focus back; with no errors CompileDone and Next).
    std::function<void(bool succeeded)> TutorialDownloadDone;
    std::function<void(bool noErrors)> TutorialCompileClosed;
};

namespace modGlobals {

GlobalState& g();
// Drops the current state (destroying every netlist) and starts a fresh one.
void ResetState();

// The state of type T that a layer above the model keeps with the program's
// state: made on first use, dropped by ResetState().
template <class T>
T& LayerState()
{
    std::shared_ptr<void>& slot = g().LayerStates[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

ShellHooks& hooks();

// A program goes (closed, or another read or made in its place): what was
// its own is forgotten, so that the next program starts with nothing of it:
// the date of its last compile and its changes since (a program read takes
// them from its file; any other starts with none), the compile's look-up of
// saved netlists, and the window of its compile's results. Closing a program
// (modFileManagement::CloseProgram), which every road to another program
// passes, calls it.
void ForgetProgram();

// Sets DataChanged and ChangedSinceCompile; the sequence's message lines
// follow the messages.
void SetDataChanged();
// The message lines of MAIN's sequence take the texts of the messages they
// name (nothing to do when neither changed since the last time).
void FollowMessages();
void ClearDataChanged();
// DataChanged := flag (true as SetDataChanged, false as ClearDataChanged);
// the DataChangedChanged hook then enables or disables the save tool.
void SetDataChanged(bool flag);
bool IsDataChanged();

// Adds a line to the debug trace window while tracing is on.
void Trace(const QString& line);

void DisableLineTools();
void DisableWindowTools();
void EnableWindowTools();

// The Side1 (side 1) or Side2 (any other side) text of the first device of
// DeviceList whose name, trimmed and in capitals, equals name likewise; "".
QString GetDeviceSideName(const QString& name, int side);
// The text is a number as keys type one (digits, one ".", a leading "-",
// outer blanks aside; never "1,5", "&H10" or "1e2") of fewer than five
// characters, blanks counted.
bool IsShortNumber(const QString& text);

// Adds 1 in place; 32767 raises std::overflow_error.
void IncrementInteger(qint16& value);
inline qint16 MinInteger(qint16 a, qint16 b) { return b < a ? b : a; }
inline qint16 MaxInteger(qint16 a, qint16 b) { return b > a ? b : a; }

}  // namespace modGlobals
