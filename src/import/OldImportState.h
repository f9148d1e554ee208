// The state of one import of an older program archive, shared by the driver
// and the member readers (one import runs at a time).
#pragma once

#include "model/ImportAdmission.h"
#include "model/modFieldSplit.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace core {
class IProgressSink;
}

namespace modOldTavo {

// A connector of the connector file with its WED and POL switch counts, and
// the line it was read from ("<member> line <n>").
struct OldConnector {
    QString name;
    qint32 wed = 0;
    qint32 pol = 0;
    QString line;
};

struct OldImportState {
    QString MemberPath;
    QString LineText;
    FieldArray Fields;
    qint32 FieldCount = 0;
    QString FieldText;
    qint32 RecordCount = 0;
    qint32 LineNumber = 0;  // of the member line being read
    qint32 NextSequence = 10;
    qint32 WorkCount = 0;
    qint32 OpenRetries = 0;

    // Pending file settings, stored in the parameters at the end (the
    // switch type as the admission will store it, which the switch rows
    // follow: the program's own until the control member gives one). The
    // connector lines that imply "Switches", "LampPin" and "GridLocation"
    // set them by the rows the admission keeps (RowSettings).
    qint16 SwitchType = 1;
    qint16 Switches = 0;
    qint16 LampPin = 0;
    qint16 GridLocation = 0;
    qint16 ManualNet = 0;
    bool Group = true;

    // The private folder the members are unpacked into (W).
    QString WorkFolder;
    // The progress window of the import (null outside the driver).
    core::IProgressSink* Progress = nullptr;

    // The connector list of the netlist being read.
    QList<OldConnector> Connectors;

    // What the members brought, for the admission at the import's end: the
    // line each row of a table was read from (by the table's row store), and
    // the test settings of the parameter member.
    QHash<const RowStore*, QStringList> Origins;
    // The rows (from 1) of a table a member left out while reading, held
    // among the others for the admission to take out with those it refuses.
    QHash<const RowStore*, std::vector<int>> LeftOut;
    std::vector<importadmission::Setting> Settings;
    // The settings a row sets when the admission keeps it (a connector
    // counting switches turns switch programming on), by the table's row
    // store (the row as brought; no table index yet), and those of the line
    // being read until its row is kept.
    QHash<const RowStore*, std::vector<importadmission::RowSetting>> RowSettings;
    std::vector<importadmission::RowSetting> LineSettings;

    // The end report: what could not be imported, collected while reading.
    QStringList UnreadMembers;     // members that could not be read ("<member>" or "<member> (<why>)")
    QStringList CaseTwins;         // "<left out> (<member unpacked in its place>)": names differing only in case
    QStringList RepeatedMembers;   // "<member>": a name the archive gives twice, its last copy unpacked
    QStringList CopiesUnread;      // "<member>: copy <n> of <m> imported; copy <k> could not be read"
    QStringList CaseTwinArchives;  // "<left out> (<netlist archive imported>)": files beside it differing only in case
    QStringList BadNumberLines;    // "<member> line <n>"
    QStringList DroppedLines;      // lines beyond a table's limit, per member
    QStringList OverlongLines;     // "<member> line <n>": a text longer than a program file holds
    QStringList UnstorableLines;   // "<member> line <n>": a character a program file cannot hold
    QStringList RefusedValueLines; // "<member> line <n> (<what>)": a value its column does not take
    QStringList RuleLines;         // "<member> line <n> (<what>)": a rule against the lines before it
    QStringList ConnectorRows;     // "<member> line <n> (<why>)": a row naming a connector the netlist does not hold
    QStringList RefusedSettings;   // "<member> line <n> (<setting> "<value>": <why>)": refused by the File Settings
    QStringList SettingsNotGiven;  // "<setting> (<member> line <n>)": a line the member does not have
    QStringList UnknownCommands;   // "<member> line <n>: <command>", sequence lines left out
    QStringList UnknownCodes;      // "<member> line <n>: <command>", manual netlist lines left out
    QStringList LostBranches;      // "<member> line <n>: <command> <target>", a branch to a line left out
    QStringList BranchesNowhere;   // "<member> line <n>: <command> <target>", a branch to a line the sequence lacks
    QStringList MissingNetlists;   // named by the sequence, with no archive and no ".NTO" file
    QStringList FilesBeside;       // manual-netlist files read from the archive's folder
    QStringList ColorsAdded;       // colours the wire and group rows name that the colour member lacks: added
    QStringList ColorsNotAdded;    // "<colour>: <why>", such colours the colour table refuses (the rows keep them)
    QStringList ManualNetlists;    // the netlists the manual-netlist files read brought (their file names)
    QStringList OtherProblems;     // definition files, nested archives, ...
};

// The state of the import under way.
OldImportState& state();
// Starts a fresh state (as before the first import).
void ResetState();

}  // namespace modOldTavo
