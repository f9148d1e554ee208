// The kinds of step: what a user does, each drawn from what is on screen
// and run as the user does it. A kind's generator fills the step's argument
// (and the data it writes); its runner declares what it acts on.
#pragma once

#include "Effects.h"
#include "Step.h"

#include <vector>

class QDialog;

namespace explorer {

class Explorer;

struct StepKind {
    const char* name;
    // How often it is drawn, among the kinds, while a program is open.
    int weight;
    // Fills the step from what is on screen; false: nothing of its kind to do.
    bool (*generate)(Explorer&, Rng&, Step&);
    void (*run)(Explorer&, const Step&, Effects&);
};

const std::vector<StepKind>& StepKinds();
const StepKind* FindKind(const QString& name);
// A command that ends the rows being typed: drawn often while one is.
bool GenerateRowEnding(Explorer& x, Rng& rng, Step& s);

namespace steps {
// Commands (StepsCommands.cpp).
bool GenTool(Explorer&, Rng&, Step&);
void RunTool(Explorer&, const Step&, Effects&);
bool GenMethod(Explorer&, Rng&, Step&);
bool GenTable(Explorer&, Rng&, Step&);
void RunTable(Explorer&, const Step&, Effects&);
bool GenWindows(Explorer&, Rng&, Step&);
void RunWindows(Explorer&, const Step&, Effects&);
bool GenMenu(Explorer&, Rng&, Step&);
void RunMenu(Explorer&, const Step&, Effects&);
// Keys and the clipboard (StepsKeys.cpp).
bool GenType(Explorer&, Rng&, Step&);
void RunType(Explorer&, const Step&, Effects&);
bool GenKey(Explorer&, Rng&, Step&);
void RunKey(Explorer&, const Step&, Effects&);
bool GenClip(Explorer&, Rng&, Step&);
void RunClip(Explorer&, const Step&, Effects&);
bool GenMiddle(Explorer&, Rng&, Step&);
void RunMiddle(Explorer&, const Step&, Effects&);
// The mouse (StepsMouse.cpp).
bool GenTab(Explorer&, Rng&, Step&);
void RunTab(Explorer&, const Step&, Effects&);
bool GenClose(Explorer&, Rng&, Step&);
void RunClose(Explorer&, const Step&, Effects&);
bool GenButton(Explorer&, Rng&, Step&);
void RunButton(Explorer&, const Step&, Effects&);
bool GenCell(Explorer&, Rng&, Step&);
void RunCell(Explorer&, const Step&, Effects&);
bool GenRowSel(Explorer&, Rng&, Step&);
void RunRowSel(Explorer&, const Step&, Effects&);
bool GenAway(Explorer&, Rng&, Step&);
void RunAway(Explorer&, const Step&, Effects&);
// The wheel over an open list cell (StepsWheel.cpp).
bool GenWheel(Explorer&, Rng&, Step&);
void RunWheel(Explorer&, const Step&, Effects&);
// Find and Replace (StepsFindReplace.cpp), also Find Next with another
// netlist's tab chosen and no window open.
bool GenReplace(Explorer&, Rng&, Step&);
void RunReplace(Explorer&, const Step&, Effects&);
bool GenFindTab(Explorer&, Rng&, Step&);
void RunFindTab(Explorer&, const Step&, Effects&);
// A name no table holds typed where a connector or wire is named: its
// detail dialog comes (StepsDetail.cpp).
bool GenNewName(Explorer&, Rng&, Step&);
void RunNewName(Explorer&, const Step&, Effects&);
// Imports and copies of generated files (StepsImports.cpp).
bool GenPid(Explorer&, Rng&, Step&);
void RunPid(Explorer&, const Step&, Effects&);
// Counts how the PID import of a step of that kind ended (read, refused
// whole and where, stopped before its file was chosen), from the file
// dialogs and messages since the mark taken before it; true when it was
// read.
struct PidImportMark {
    qsizetype shown = 0;
    qsizetype dialogs = 0;
};
PidImportMark MarkPidImport(Explorer&);
bool NotePidImport(Explorer&, const char* kind, const PidImportMark& before);
bool GenArchive(Explorer&, Rng&, Step&);
void RunArchive(Explorer&, const Step&, Effects&);
bool GenCopyFile(Explorer&, Rng&, Step&);
// Copy Table from Other File of about as many rows as a limited table keeps
// (StepsLimits.cpp), run as RunCopyFile.
bool GenLimit(Explorer&, Rng&, Step&);
// Imports taking away connectors that rows name (StepsConnectorImports.cpp).
bool GenConnectorPid(Explorer&, Rng&, Step&);
void RunConnectorPid(Explorer&, const Step&, Effects&);
bool GenConnectorCopy(Explorer&, Rng&, Step&);
void RunConnectorCopy(Explorer&, const Step&, Effects&);
void RunCopyFile(Explorer&, const Step&, Effects&);
// A program file with values beyond their columns read by File > Open, then
// Compile (StepsImports.cpp).
bool GenBeyond(Explorer&, Rng&, Step&);
void RunBeyond(Explorer&, const Step&, Effects&);
bool GenCopyTab(Explorer&, Rng&, Step&);
void RunCopyTab(Explorer&, const Step&, Effects&);
// A PID file of these lines imported (Pid/explorer.pid), its outcome counted
// under kind; false when a dialog is left up.
bool ImportPidLines(Explorer&, const QStringList& lines, Effects&, const char* kind);
// Rows typed over stored rows (StepsRowEdits.cpp): a reversible pair typed
// into a line inserted above a pair, and a pin row's connector typed over;
// each on a netlist a PID file brings first, then Compile.
bool GenPairInsert(Explorer&, Rng&, Step&);
void RunPairInsert(Explorer&, const Step&, Effects&);
bool GenPinConnector(Explorer&, Rng&, Step&);
void RunPinConnector(Explorer&, const Step&, Effects&);
// A list of a dialog opened and left by Escape (StepsDialogLists.cpp); the
// dialogs' answer "list:..." runs it.
bool GenListEscape(Explorer&, Rng&, Step&);
void RunListEscape(Explorer&, const Step&, Effects&);
void EscapeOnList(Explorer&, QDialog&, const QString& answer);
// A text pasted as a sequence line's parameter, mostly one its command
// refuses, then the cell left (StepsSequencePaste.cpp); and the count of
// such pastes by any step.
bool GenSequencePaste(Explorer&, Rng&, Step&);
void RunSequencePaste(Explorer&, const Step&, Effects&);
void NoteSequenceParameterPaste(Explorer&, const QString& kind, const QString& pasted);
// A row cut or copied, pasted into the same window of a netlist, then left;
// rows copied where typing them is refused; rows cut, then Close and New or
// Open, then pasted; a row of a program read back from its file pasted
// into the empty table of another netlist (StepsCutRows.cpp).
bool GenCutRow(Explorer&, Rng&, Step&);
void RunCutRow(Explorer&, const Step&, Effects&);
bool GenTwinRow(Explorer&, Rng&, Step&);
bool GenCutClose(Explorer&, Rng&, Step&);
void RunCutClose(Explorer&, const Step&, Effects&);
bool GenReadBack(Explorer&, Rng&, Step&);
void RunReadBack(Explorer&, const Step&, Effects&);
}  // namespace steps

}  // namespace explorer
