// What one run of the explorer is told on its command line.
#pragma once

#include <QString>
#include <QStringList>

namespace explorer {

struct Options {
    quint64 seed = 1;
    qint64 steps = 200;
    double minutes = 0;
    QString record;  // the steps written as they run
    QString replay;  // steps read from this file
    QString marks;   // what each step did written here (Explorer::mark)
    QString exe;     // this program, for the child processes
    // Checks left out (by their names, see Checks.h): to hunt past a fault
    // already known.
    QStringList skip;
    bool Skips(const char* check) const { return skip.contains(QLatin1String(check)); }
    // Checks a run leaves out unless asked for (see Checks.cpp), asked for.
    QStringList asked;
    bool Asks(const char* check) const { return asked.contains(QLatin1String(check)); }
};

Options& opts();

}  // namespace explorer
