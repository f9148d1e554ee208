// The pre-compile of the ZEV test compile. It keeps the netlists of the
// selected feature codes (CompileNetlistInfo, in assembly order), appends the
// part-of-MAIN netlists' tables to MAIN's (modPCombine), and writes MAIN's
// sequence anew with every "PBEGIN".."PEND" block written out once per
// netlist of its pattern, with station messages where a block's message is
// marked. Also here: the reduced netlist collection of a compile run and its
// restoring, and the copy of what the pre-compile writes that puts the
// program back after a failed or abandoned run.
//
// Every check runs before anything is written: a run that refuses (unknown
// netlists, a bad pattern number or parameter, unmatched blocks, a sequence
// or message table that would overflow) has said why and changed nothing
// but what the combination appended (the caller's Snapshot takes that back).
#pragma once

#include "platform/rowstore.h"
#include "zev/CAssemblyRec.h"
#include "zev/CNetlistInfo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zev {

// Where the pre-compile shows its stage texts and the progress of the
// sequence rewrite. A window implementation lets pending window events run
// after each call; the default shows nothing.
class IPreCompileProgress {
public:
    virtual ~IPreCompileProgress() = default;
    virtual void Status(const QString& text) {}
    // Shows the progress bar from 0 to maximum.
    virtual void ProgressRange(int maximum) {}
    virtual void Progress(int value) {}
};

// A progress that shows nothing.
IPreCompileProgress& NullProgress();

}  // namespace zev

namespace modPCompile {

// The pre-compile's steps with their stage texts: "Getting Netlists",
// "Creating Combined Netlists", "Looking for Patterns", "Creating New
// Sequence Table ...". True when the program was expanded (or held no
// pattern commands).
bool RunPatternPreCompile(zev::IPreCompileProgress& progress);

// Fills CompileNetlistInfo with the netlist information of the netlists the
// selected feature codes name, in assembly order (names compared exactly; a
// netlist without information is left out). A manual netlist (a name of the
// code table of "MANUAL NETLISTS") counts as held by the program. False with
// a message when no netlist is named, or only manual netlists; False after
// naming them when a named netlist is not in the assembly order or a netlist
// to compile is not in the program.
bool GetNetlists();
// The distinct netlist names of the selected feature codes, first seen first.
QStringList FeatureNetlistNames();

// The whole-number value of a cell: a whole number the program stored, or a
// text written as keys type one ("12", " 3 ", "-1"); nullopt for an empty
// text, a fraction, a text such as "4.0", "1,5" or "&H10", or a value outside
// the 16-bit range.
std::optional<qint16> WholeNumber(const QVariant& value);

// Leaves in NetlistCollection only "MAIN", "MANUAL NETLISTS" and the netlists
// that CompileNetlistNames names (modNames), in tab order; the others move
// into SavedNetlists, their tab positions kept. Every netlist object stays
// the same, so MainNetlist, CurrentNetlist and the windows stay valid.
void BuildCompileNetlistList();
// Puts every netlist back into NetlistCollection in its tab order and empties
// SavedNetlists; nothing while no reduced collection is in force.
void RestoreNetlistCollection();

// MAIN's sequence holds a "PBEGIN" or "PEND" command ("Looking for Patterns").
bool HasPatternCommands(zev::IPreCompileProgress& progress);

struct PatternBlock {
    int BeginLine = 0;  // row of the "PBEGIN"
    int EndLine = 0;    // row of its "PEND"
    int BodyRows = 0;   // EndLine - BeginLine - 1
    int PatternNumber = 0;
};
// The blocks of a sequence, in order. False (and no blocks) for a "PEND"
// outside a block, a "PBEGIN" inside an open block, or a block left open.
// Commands are compared trimmed and in capitals.
bool CheckPatternBlocks(const RowStore& sequence, std::vector<PatternBlock>& blocks);

// One line of a rewritten sequence, and one generated station message.
struct SequenceLine {
    QString Command;
    QString Parameter;
};
struct NewMessage {
    qint32 Number = 0;
    QString Text;
};
// What writing the blocks out needs to know of the program.
struct ExpansionInput {
    const RowStore* Sequence = nullptr;  // columns 1 command, 2 parameter
    std::vector<PatternBlock> Blocks;
    std::vector<CNetlistInfo> Netlists;  // CompileNetlistInfo, in order
    std::function<qint16(const QString& command)> CommandType;
    std::function<QString(qint16 number)> MessageText;
    // The highest message number already used (0 for none).
    qint32 HighestMessageNumber = 0;
};
struct Expansion {
    std::vector<SequenceLine> Lines;
    std::vector<NewMessage> Messages;
    // When refused: the row and the text of the refusal.
    QString Error;
};
// Writes the sequence out: rows outside the blocks copied, each block's body
// once per netlist of its pattern, netlist parameters naming the copy's
// netlist, marked messages replaced by station messages, branch targets
// renumbered. Refuses (Error set) a branch or message parameter that is not a
// whole number. Pure: reads its input only.
Expansion ExpandSequence(const ExpansionInput& input);
// The new line of a branch target p. For a row of copy `copy` (from 1) of
// block `block` (an index into blocks; -1 for a row outside the blocks).
int RenumberTarget(int p, const std::vector<PatternBlock>& blocks, const std::vector<int>& netlistCounts, int block,
                   int copy);

// Checks the blocks ("All 'PBEGIN' sequence commands do not have a matching
// 'PEND' command."), writes the new sequence and its station messages into
// MAIN's tables after checking that they fit, refreshes their windows and
// gathers CompileNetlistNames. False after a message; then nothing changed.
bool CreateNewSequenceTable(zev::IPreCompileProgress& progress);

// CompileNetlistNames holds the name (compared as modNames compares names).
bool IsCompileNetlistName(const QString& name);

// Station messages.
struct StationMessage {
    QString MessageNumber;
    QString Station;
    QString Part;
    QString RemainingParts;  // the following parts, each followed by one blank
};
// The part texts of the station's netlists in CompileNetlistInfo order.
QStringList GetStationParts(const std::vector<CNetlistInfo>& netlists, const QString& station);
// One message per netlist of the station, numbered from the base: the next
// free number, raised to 800 when it is not above 800.
std::vector<StationMessage> BuildStationMessages(const QString& station, const QStringList& parts,
                                                 qint32 highestMessageNumber);
// The highest whole-number message number of a message store (non-numbers
// skipped), 0 for none.
qint32 HighestMessageNumber(const RowStore& messages);
// Trims the text in place; True when it holds "|R", "|P" or "|S" (case counts).
bool IsStationMessage(QString& text);
// "<station>: <part> <remaining parts>", trimmed.
QString StationMessageText(const StationMessage& m);

// What the pre-compile writes, copied before a run and put back when the run
// fails or its result is not saved: MAIN's group, wire, reversible-pair, pin,
// component, splice, sequence and message rows, the three ZEV lists and the
// full netlist collection. Restore refreshes the windows of the eight tables.
class Snapshot {
public:
    // Copies the open program's state (nothing without MAIN).
    void Take();
    bool Taken() const { return taken_; }
    void Restore();

private:
    bool taken_ = false;
    std::vector<RowStore> stores_;
    std::vector<qint16> columns_;
    QStringList featureCodes_;
    std::vector<CAssemblyRec> assembly_;
    std::vector<CNetlistInfo> info_;
};

// The tables of MAIN the pre-compile writes (group, wire, reversible pair,
// pin, component, splice, sequence, message), for refreshing their windows.
void RefreshMainWindows();

}  // namespace modPCompile
