// The main window's file commands as the window libraries may use them: the
// save question, the Save As of a ZEV test compile and the state an opened
// program leaves. The shell implements it and installs it from its
// registration routine; until then (and in the tests of the window
// libraries) none is installed and programCommands() is null.
#pragma once

#include <memory>

namespace core {

class IProgramCommands {
public:
    virtual ~IProgramCommands() = default;
    // The save question of the file commands (frmMDIMain::QuerySaveChanges):
    // 6 done, 7 No, 2 Cancel or a failed write, 0 no program open.
    virtual int QuerySaveChanges(bool bPrompt, bool& bSaveAs, bool bTemplate) = 0;
    // Save As of the expanded program of a ZEV test compile: the name dialog
    // offers only plain program files and refuses the ZEV file itself; the
    // program is written and read back under the new name. The answer of
    // Save As (6 saved; 2 cancelled, refused or failed: nothing was read back).
    virtual int SaveAsForPreCompile() = 0;
    // What opening a program leaves on screen: the tool states of an open
    // program, the netlist tabs shown and "MAIN" selected.
    virtual void ShowOpenedProgram() = 0;
};

void installProgramCommands(std::shared_ptr<IProgramCommands> commands);
IProgramCommands* programCommands();

}  // namespace core
