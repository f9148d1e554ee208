// What must hold after every step, one small function a check, each with a
// name by which a run can leave it out (--skip-check NAME) to hunt past a
// fault already known.
#pragma once

#include "Effects.h"
#include "Step.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class CNetList;
class CTable;

namespace explorer {

class Explorer;

struct CheckContext {
    Explorer& x;
    const Step& step;
    const Before& before;
    const Effects& effects;
    // Each message box of the step with its answer.
    bool Answered(const QString& text, bool okOrYes) const;
    // The step's last answer to that message went on (OK, or Yes where the
    // box offers Yes) or not; false when it was not asked.
    bool LastAnswered(const QString& text, bool okOrYes) const;
    bool Asked(const QString& text) const;
    // The step read a program: another one than before, or any through Open
    // or New, the one open before included (read again from its file with
    // its changes left unsaved).
    bool ReadAProgram() const;
    QString AskedList() const;
    // An unknown colour added to the colours by the user's OK.
    bool ColourAdded() const;
    // Where the keys and the active window are, for a report.
    QString Where() const;
};

struct Check {
    const char* name;
    bool (*holds)(CheckContext&);
    // Also run after a step that ended the program (before it starts again).
    bool afterExit = false;
    // Run unless left out; false: left out unless asked for (--check NAME),
    // a check of a rule the program is known not to hold yet, so that a run
    // hunts past it.
    bool byDefault = true;
};

const std::vector<Check>& Checks();
// Runs every check not left out; false at the first that fails (its
// failure is the explorer's).
bool RunChecks(CheckContext& c);

// The netlists (folded names) the sequence or a ZEV record names that the
// program does not hold.
std::set<QString> UnheldNetlists();
// The pairs of netlists or manual netlists that share a name, letter case
// aside ("netlist MAIN and manual netlist main").
std::set<QString> NameClashes();
// Every switch, fixture and pin row's connector, as "netlist|table|name"
// (folded).
std::set<QString> ConnectorsNamed();
// What a judging of the stored rows takes: the rows it leaves out (those in
// edit, which a window holds while they are typed, or those a compile
// named), the tables it judges (all, or those a compile takes), and the
// name each netlist is told by (the one it had before a step renamed it, so
// that a break held before keeps its words).
using RowsLeftOut = std::set<std::pair<const CTable*, int>>;
using NetlistNames = std::map<const CNetList*, QString>;
// The rows a break stands for (its table and row, from 1), and how many of
// them at the least break it whatever their order (of two twins one breaks
// the rule: either may be the one typed first); 0 for every one.
struct BreakRows {
    std::set<std::pair<const CTable*, int>> rows;
    int breaking = 0;
};
using BreakPlaces = std::map<QString, BreakRows>;
struct Judging {
    RowsLeftOut leftOut;
    std::function<bool(const CNetList&, int table)> takes;
    const NetlistNames* names = nullptr;
    // Where given, each break's rows are told there too.
    BreakPlaces* places = nullptr;
    bool Takes(const CNetList& n, int table) const { return !takes || takes(n, table); }
    QString NameOf(const CNetList& n) const;
    // The break stands for these rows of the table, of which at least
    // `breaking` break it (0: each).
    void Place(const QString& what, const CTable& t, const std::vector<int>& rows, int breaking = 0) const;
};
// The rows being typed: each window's row in edit.
RowsLeftOut RowsBeingTyped();
// The stored rows that break a rule their window's typing holds each row to
// against the others (a twin where typing refuses one, a wire on more than
// two ends...): what each break is, with the rows (or wire ends) it counts.
// Rows in edit are left out (a row a window holds while it is typed is not
// stored yet) but where asked for.
std::map<QString, int> RowRuleBreaks(bool withRowsInEdit = false, const NetlistNames* names = nullptr);
std::map<QString, int> RowRuleBreaks(const Judging& j);
// The stored values that break their column's rule (RefusedByColumn), each
// with how many cells hold it; rows in edit left out but where asked for,
// and the test-parameter sets the program makes.
std::map<QString, int> ValueBreaks(bool withRowsInEdit = false, const NetlistNames* names = nullptr);
std::map<QString, int> ValueBreaks(const Judging& j);
// While switch programming is on, each connector whose switch rows are not
// as many as its Switches Qty (a connector named twice aside), as
// "NETLIST connector "NAME" of Switches Qty N with M switch rows", each with
// the rows it stands for (its connector row and its switch rows).
std::map<QString, std::vector<std::pair<const CTable*, int>>> SwitchCountBreaks(const Judging& j = {});

// The checks, by where they look (Checks*.cpp).
namespace checks {
bool NoModalLeft(CheckContext&);
bool Settles(CheckContext&);
bool Locks(CheckContext&);
bool TypedRowsKept(CheckContext&);
bool CancelChangedNothing(CheckContext&);
bool RowsInEditOnScreen(CheckContext&);
bool StatusBar(CheckContext&);
bool LineButtons(CheckContext&);
bool ToolRules(CheckContext&);
bool CompileRule(CheckContext&);
bool TablesActedOn(CheckContext&);
bool NothingUnasked(CheckContext&);
bool ValuesMeetTheirRules(CheckContext&);
bool AsEntered(CheckContext&);
bool Names(CheckContext&);
bool ConnectorsHeld(CheckContext&);
bool SavedFileReadsBack(CheckContext&);
// A message of the step names the netlist (a whole word, letter case aside).
bool MessageNames(const CheckContext& c, const QString& name);
bool WindowsUnderTheirTab(CheckContext&);
bool WheelFromTheCellsEntry(CheckContext&);
bool FindNextEndsOnAMatchOrSays(CheckContext&);
bool SettingsHeldByTheirControls(CheckContext&);
bool ListEscapeKeepsTheDialog(CheckContext&);
bool CutRowsKept(CheckContext&);
bool RowsMeetTheirWindowsRules(CheckContext&);
bool ColoursTheUserGave(CheckContext&);
bool ImportColoursTold(CheckContext&);
bool PastedRowKeepsItsFields(CheckContext&);
bool CompileErrorsNamed(CheckContext&);
bool JudgingEndsWithTheRun(CheckContext&);
bool CompileGate(CheckContext&);
bool SwitchRowsOfACopy(CheckContext&);
bool SwitchRowsOfAnImport(CheckContext&);
bool SearchLeavesTheTypedRow(CheckContext&);
bool LimitsCountTheRowsKept(CheckContext&);
}  // namespace checks

// The text of a compile's results on screen once its run has ended; empty
// while there are none.
QString CompileResultsText();

// The compile date a program file's header holds; none for a file that is
// no program (".tvf", ".tvt", ".zev") or holds none.
QDateTime ProgramFileCompileDate(const QString& file);
// How many open dialogs (Open, New, an import's) were answered with a file
// since the run began.
quint64 FilesChosenToOpen();

}  // namespace explorer
