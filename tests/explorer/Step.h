// One thing the user does, with the answers its dialogs get, as one line of
// text: a run is written line by line before each step runs, so that a
// failing run can be replayed and cut down.
#pragma once

#include "platform/ports.h"

#include <QString>
#include <QStringList>

#include <random>

namespace explorer {

struct Step {
    QString kind;         // see StepKinds.h
    QString arg;
    QStringList answers;  // message boxes: OK Cancel Yes No Abort Retry Ignore
    QStringList files;    // file pickers, in the fixture's folder ("" = Cancel)
    QStringList inputs;   // input boxes ("<cancel>" = Cancel)
    // Modal dialogs, in order: ok, reject, name:<text> (put into its boxes,
    // then OK), paste (the clipboard pasted into its first box, then OK),
    // keys:<t1>|<t2>... and clip:<t1>|<t2>... (typed, or pasted from the
    // clipboard, into its boxes one after another, then OK), click:<name>
    // (its button of that name clicked, then OK), choose:<text> (the entry
    // of that text clicked in its list, then OK), list:... (a list of it
    // opened and left by Escape, then it is closed: StepsDialogLists.cpp).
    QStringList modal;
    // What the step writes before it runs: the lines of a file it imports,
    // the rows of a program it copies from.
    QStringList data;

    // Fields percent-encoded, separated by " ; ".
    QString Line() const;
    static Step Parse(const QString& line);
};

ports::Answer AnswerOf(const QString& name);

// The seeded choices of a run.
class Rng {
public:
    explicit Rng(quint64 seed) : engine_(seed) {}
    int Pick(int n) { return int(std::uniform_int_distribution<int>(0, n > 1 ? n - 1 : 0)(engine_)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <class List>
    auto Of(const List& l) -> decltype(l[0])
    {
        return l[Pick(int(std::size(l)))];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace explorer
