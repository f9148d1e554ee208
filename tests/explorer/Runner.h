// The runner: each run of steps in a child process of this program (a
// sanitizer's report or a hang kills only the child), a failing run
// replayed and cut down to the fewest steps that still fail the same way;
// and the child's own modes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace explorer {

// The default mode: explore (or replay) in a child, shrink a failure.
int RunRunner();
// The child: runs the steps (generated or replayed) and checks each.
int RunChild(int argc, char** argv);
// A program file's tables as read into a fresh model (the save check runs
// it in a process of its own).
int RunDump(int argc, char** argv, const QString& file);
// Writes a program file of the default program with rows added (one
// "table|cell|cell..." line each, in MAIN): the source of a Copy
// Table from Other File.
int RunMakeProgram(int argc, char** argv, const QString& file, const QString& rowsFile);

QString ReadInFreshProcess(const QString& file);
bool MakeProgramInFreshProcess(const QString& file, const QStringList& rows);
QByteArray FileHash(const QString& file);

}  // namespace explorer
