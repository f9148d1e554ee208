// The main window's fixture auto-generation command as the window libraries
// reach it: the fixture window's AutoGen button and F8 call it. The shell
// implements it and installs it from its registration routine; until then
// (and in the tests of the window libraries) none is installed and
// autoGenCommand() is null.
#pragma once

#include <memory>

namespace core {

class IAutoGenCommand {
public:
    virtual ~IAutoGenCommand() = default;
    // Asks whether the fixture table of the current netlist is to be
    // generated again (no question while the tutorial runs) and, on OK,
    // generates it.
    virtual void mnuAutoGen_Click() = 0;
};

void installAutoGenCommand(std::shared_ptr<IAutoGenCommand> command);
IAutoGenCommand* autoGenCommand();

}  // namespace core
