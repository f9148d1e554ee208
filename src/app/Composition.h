// The composition root: the one place where the program's services are put
// together. main() calls it after installing the Qt ports; the end-to-end
// tests call it after installing their scripted ports, so both run the same
// program.
#pragma once

namespace app {

// Installs every hook, port and factory of the window libraries and
// registers their commands, each library through its one registration
// routine. A new window library adds its routine here.
void InstallServices();

}  // namespace app
