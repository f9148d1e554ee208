// The lock files of programs as the window libraries see them (the shell owns
// the lock files and installs these services; headless, no program is locked
// by another instance and moving a lock does nothing).
#pragma once

#include <QString>
#include <functional>

namespace core {

struct ProgramLockServices {
    // Whether another instance holds the lock of the program at path.
    std::function<bool(const QString& path)> HeldByOther;
    // Moves this instance's lock to the program at path (the lock of the
    // file opened before is released).
    std::function<void(const QString& path)> MoveTo;
};

void installProgramLockServices(ProgramLockServices services);
bool LockHeldByOther(const QString& path);
void MoveProgramLock(const QString& path);

}  // namespace core
