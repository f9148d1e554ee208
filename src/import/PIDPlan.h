// The PID import in two halves: reading a file into an import plan (nothing
// of the program changes) and applying the plan to the program.
#pragma once

#include "programfile/modNetlistNames.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <utility>
#include <vector>

namespace modPIDFile {

// The caption of the import's failure messages.
extern const QString kAbortTitle;

// The sections, by their header names (compared lower-cased, whole line).
enum class Section {
    Netlist,
    Header,
    Properties,
    Color,
    Wire,
    Pin,
    Splice,
    Component,
    Reversible,
    Group,
    Connector,
    Fixture,
    Sequence,
    Message,
    TestParameter,
    Switch,
    Nets,
    End,
};

// The rows a table of the section is pre-sized to while it is filled.
int PreSize(Section s);

// The message number of a header section's first data line; each line after
// it takes the next.
constexpr int kFirstHeaderMessage = 101;

// A parameter a section sets.
using Param = std::pair<QString, QVariant>;

// One section of the file, read: what applying it does to the program.
struct PlanStep {
    Section kind = Section::End;
    // The header line as the file writes it, and its line number.
    QString header;
    qsizetype headerLine = 0;
    // The netlist whose table the section fills ("MAIN" for the tables only
    // MAIN has).
    QString netlist;
    // Netlist section: the trimmed, upper-cased name; empty when no data
    // line followed the header (nothing happens then).
    QString netlistName;
    // Table sections: the rows in file order, laid out as the columns of the
    // table they fill, each value as the file writes it (a number as its
    // text); a column the file does not give holds an invalid QVariant.
    // The admission (importadmission::Admit) holds them to their rules
    // before they are applied.
    std::vector<QVariantList> rows;
    // Sequence section: each row's parameter as the file writes it, before
    // the lines are numbered by their places (a branch target "40" of a
    // file numbering its lines by tens is "4" in the rows).
    std::vector<QString> parametersWritten;
    // Sequence section: the rows (from 0) whose branch target is a line
    // number no line of the section carries, or one more than one line
    // carries (repeated): the target stays as written, and the line is kept
    // and named so.
    struct UnplacedBranch {
        size_t row = 0;
        bool repeated = false;
    };
    std::vector<UnplacedBranch> unplacedBranches;
    // The line of the file of each row, and the parameters each row sets
    // (they are set when the row is imported).
    std::vector<qsizetype> rowLines;
    std::vector<std::vector<Param>> rowParams;
    // Fixture section: the netlist uses the fixture of "MAIN" (a "MAIN" line
    // in a section of another netlist that holds no rows of its own).
    bool fixtureMain = false;
    // Parameters the section sets, in order, with the line of each (the
    // properties section's values as the file writes them).
    std::vector<Param> params;
    std::vector<qsizetype> paramLines;
};

// A line of the file refused (or, kept, named for what it lost): named
// once the file is read.
struct LineRefusal {
    qsizetype line = 0;
    QString section;  // the header line of its section
    QString why;
    bool kept = false;
    // Kept: the line refused that it is named for (its branch named it),
    // whose refusal it follows.
    qsizetype after = 0;
};

// The whole file as sections to apply.
struct Plan {
    std::vector<PlanStep> steps;
    // The lines of the file left out on purpose, one text a section in file
    // order ("Section [wires] (line 3): 2 data lines after a comment line."):
    // the import's closing message names them.
    QStringList leftOut;
    // The netlist on screen when the import began, when it is not "MAIN" and
    // table sections before any netlist section filled it: the closing
    // message names it.
    QString netlistOnScreen;
    // The lines refused while reading, in file order.
    std::vector<LineRefusal> refused;
    // The netlists and manual netlists as applying the plan leaves them.
    modNetlistNames::HeldNames held;
};

// Reading failed: the text of the position where it did.
struct ReadFailure {
    QString position;
};

// Cancel at the unrecognised-header question.
struct ReadCancelled {};

// Reads the PID file at path to its end: the plan, or ReadFailure (at the
// position where reading failed) or ReadCancelled (the user's Cancel at an
// unrecognised header).
Plan ReadPlan(const QString& path);

}  // namespace modPIDFile
