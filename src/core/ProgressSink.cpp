/*
 * Holds the replaceable progress-window factory and the program lock services, each in its own
 * function-local static, with headless behaviour wherever nothing is installed.
 */
#include "core/ProgressSink.h"
#include "core/ProgramLocks.h"

namespace core {

namespace {
ProgressSinkFactory& factory()
{
    static ProgressSinkFactory f;
    return f;
}
ProgramLockServices& locks()
{
    static ProgramLockServices s;
    return s;
}
}  // namespace

void installProgressSinkFactory(ProgressSinkFactory f) { factory() = std::move(f); }

std::unique_ptr<IProgressSink> MakeProgressSink()
{
    if (factory()) {
        // A factory may also return null; the headless sink then steps in, so callers need no null
        // check.
        if (auto sink = factory()()) return sink;
    }
    return std::make_unique<HeadlessProgressSink>();
}

void installProgramLockServices(ProgramLockServices services) { locks() = std::move(services); }

bool LockHeldByOther(const QString& path) { return locks().HeldByOther ? locks().HeldByOther(path) : false; }

void MoveProgramLock(const QString& path)
{
    if (locks().MoveTo) locks().MoveTo(path);
}

}  // namespace core
