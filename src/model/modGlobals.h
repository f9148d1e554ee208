// The program's shared state, one object reached through modGlobals::g().
// Each test starts from a fresh one (modGlobals::ResetState()).
#pragma once

#include "model/CNetlistCollection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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
};

// What the model asks of the shell; the shell installs the real handlers.
struct ShellHooks {
    std::function<void()> DisableLineTools;
    std::function<void()> DisableWindowTools;
    std::function<void()> EnableWindowTools;
    std::function<void()> DataChangedChanged;     // after SetDataChanged / ClearDataChanged
    std::function<void(const QString&)> TraceLine;  // a line for the debug trace window
    std::function<class ITableWindow*()> ActiveChild;  // the main window's active table window
};

namespace modGlobals {

GlobalState& g();
// Drops the current state (destroying every netlist) and starts a fresh one.
void ResetState();

ShellHooks& hooks();

// Sets DataChanged and ChangedSinceCompile.
void SetDataChanged();
void ClearDataChanged();

// Adds a line to the debug trace window while tracing is on.
void Trace(const QString& line);

void DisableLineTools();
void DisableWindowTools();
void EnableWindowTools();

}  // namespace modGlobals
