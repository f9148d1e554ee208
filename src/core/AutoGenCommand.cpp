/*
 * Holds the one installed command in a function-local static; installing another replaces it, and
 * the getter lends a non-owning pointer.
 */
#include "core/AutoGenCommand.h"

namespace core {

namespace {
std::shared_ptr<IAutoGenCommand>& installed()
{
    static std::shared_ptr<IAutoGenCommand> command;
    return command;
}
}  // namespace

void installAutoGenCommand(std::shared_ptr<IAutoGenCommand> command) { installed() = std::move(command); }
IAutoGenCommand* autoGenCommand() { return installed().get(); }

}  // namespace core
