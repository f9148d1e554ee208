// How many steps of each kind ran, found what they act on, and changed
// something the user sees: printed at the end of a run.
#pragma once

#include <QString>

#include <map>

namespace explorer {

struct KindCount {
    long ran = 0;
    long acted = 0;
    long changed = 0;  // any of the below
    long tables = 0;
    long windows = 0;  // the windows on screen or their order, the docked pane
    long tab = 0;
    long focus = 0;    // the window or cell the keys are in
    long edit = 0;     // the rows being typed, a cell's editor opened or closed
    long program = 0;  // another program, or none
};

struct StepStats {
    std::map<QString, KindCount> kinds;
    // The commands that end the rows being typed, by how often each ran
    // while a row was in edit (their gate met).
    std::map<QString, long> rowEndingInEdit;
    // The steps that waited for a timer of the program to run out, and how
    // long all the steps waited to settle.
    long timerWaits = 0;
    qint64 settleMs = 0;
    // How often the steps met situations of their own (an imported file
    // refused whole, or read; a rare state reached), by name.
    std::map<QString, long> met;
    QString Text() const;
};

}  // namespace explorer
