// The shell's registration routine, called once by the composition root
// (app/Composition.cpp): the program-file port, the tool-state and netlist
// hooks of the model, and the commands the shell carries out itself.
#pragma once

namespace shell {

void RegisterShell();
// The commands "ID_ConfigureToolbars" and "ID_GroupsTutorial", the
// tutorial's hooks of the compile and download dialogs and its place for the
// table-window layout (part of RegisterShell).
void RegisterToolbarAndTutorial();

}  // namespace shell
