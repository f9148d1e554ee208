// The PID import in two halves: reading a file into an import plan (nothing
// of the program changes) and applying the plan to the program.
#pragma once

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

// One section of the file, converted: what applying it does to the program.
struct PlanStep {
    Section kind = Section::End;
    // Netlist section: the trimmed, upper-cased name; empty when no data
    // line followed the header (nothing happens then).
    QString netlistName;
    // Table sections: the converted rows in file order.
    std::vector<QVariantList> rows;
    // Fixture section: the netlist uses the fixture of "MAIN" (a "MAIN" line
    // in a section of another netlist that holds no rows of its own).
    bool fixtureMain = false;
    // Parameters the section sets, in order.
    std::vector<std::pair<QString, QVariant>> params;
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
