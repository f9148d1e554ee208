// What the program-file code asks of the windows, answered by the shell: the
// main window's caption, the tool states, releasing the program's objects and
// this instance's lock. The tab strip and the netlist dialogs keep the
// default behaviour until their windows exist.
#pragma once

#include "programfile/ProgramFileShell.h"

namespace shell {

class ShellPortQt : public programfile::ShellPort {
public:
    void SetCaption(const QString& caption) override;
    void CloseProgramWindows() override;
    void DisableDownloadTool() override;
    void EnableNetlistTabTools() override;
    void DisableNetlistTabTools() override;
    void EnableTableWindowTools() override;
    void DisableTableWindowTools() override;
    void DestroyGlobals() override;
    void DeleteLockFile(const QString& path) override;
    bool ShowOldZEVNotice() override;
};

}  // namespace shell
