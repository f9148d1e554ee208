// The command explorer: drives the program's real main window (offscreen,
// the composition root with the scripted ports of the end-to-end tests, the
// frame its start sets up) through long seeded random sequences of what a
// user does, and checks after every step what must always hold (Checks.h).
//
// Every step is written as one line of text before it runs, with the answers
// every dialog of the step gets, so a failing run can be replayed and cut
// down. The runner (the default mode) runs the steps in a child process of
// this program, notices a failure or a death, then replays shorter lists in
// fresh child processes until no step can be left out, and prints that list.
//
//   tavo_explorer [--seed S] [--steps N | --minutes M]    explore and shrink
//   tavo_explorer --replay FILE                            replay (and shrink) a list
//   tavo_explorer --child --seed S --steps N --record FILE one run (used by the runner)
//   tavo_explorer --child --replay FILE                    one replay (used by the runner)
//   --marks FILE                                           (a child) what each step did, one letter a step
//   --skip-check NAME                                      leaves a check out (names in Checks.cpp)
//   --check NAME                                           runs a check a run leaves out unless asked
//   tavo_explorer --dump FILE                              a program file's tables, as read
//   tavo_explorer --make-program FILE ROWS                 a program file made from rows
#include "Options.h"
#include "Runner.h"

#include <QCoreApplication>

#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    using namespace explorer;
    Options& o = opts();
    bool child = false;
    QString dump, make, makeRows;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> QString { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (a == "--child") child = true;
        else if (a == "--seed") o.seed = next().toULongLong();
        else if (a == "--steps") o.steps = next().toLongLong();
        else if (a == "--minutes") o.minutes = next().toDouble();
        else if (a == "--record") o.record = next();
        else if (a == "--replay") o.replay = next();
        else if (a == "--marks") o.marks = next();
        else if (a == "--dump") dump = next();
        else if (a == "--make-program") make = next(), makeRows = next();
        else if (a == "--skip-check") o.skip << next();
        else if (a == "--check") o.asked << next();
        else rest.push_back(argv[i]);
    }
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    o.exe = len > 0 ? QString::fromLocal8Bit(self, len) : QString::fromLocal8Bit(argv[0]);
    int n = int(rest.size());
    if (!dump.isEmpty()) return RunDump(n, rest.data(), dump);
    if (!make.isEmpty()) return RunMakeProgram(n, rest.data(), make, makeRows);
    if (child) return RunChild(n, rest.data());
    QCoreApplication app(n, rest.data());
    return RunRunner();
}
