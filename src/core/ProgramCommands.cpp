/*
 * Shares one installed command object through a function-local static; callers get a borrowed
 * pointer, valid only while it stays installed.
 */
#include "core/ProgramCommands.h"

namespace core {

namespace {
std::shared_ptr<IProgramCommands>& installed()
{
    static std::shared_ptr<IProgramCommands> commands;
    return commands;
}
}  // namespace

void installProgramCommands(std::shared_ptr<IProgramCommands> commands) { installed() = std::move(commands); }
IProgramCommands* programCommands() { return installed().get(); }

}  // namespace core
