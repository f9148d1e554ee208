// The rows being typed, and what a command does with them before it runs.
// A row is being typed (or an inserted row waits to be stored) in a table
// window of any netlist, shown or not: MAIN's shared windows while another
// tab is current, the docked sequence window, windows of other tabs. Every
// command, tab click and window change passes these rows through one rule
// before it changes anything; the dispatcher keeps the table of which rule
// each command follows.
#pragma once

#include <vector>

class TableEditorForm;

namespace core {

enum class RowsInEdit {
    // Leaves them as they are (Abort Edit, the window's own tools, dialogs
    // that read nothing of the tables).
    Keep,
    // Stores each through its checks, as leaving its cell does (Save, and
    // every command that reads the tables): a refusal keeps the user in the
    // row with the check's message, and the command stops.
    Store,
    // Ends each as the keys leaving its grid end it, the row's window staying
    // on screen (another window brought forward): "New data will be lost.",
    // OK gives the row up, Cancel keeps the user in the row and the command
    // stops before anything has changed; a row a check has just refused asks
    // nothing and stays in edit, as it does when its grid is left.
    LeaveGrid,
    // Ends each with that question, a refused row too: the command hides or
    // discards the row's window.
    End,
    // Asks as End does, but the rows are given up only when the command goes
    // on past questions of its own (the save question, a name, a file to
    // choose), where it calls DropRowsGivenUp: a Cancel in its own dialog, or
    // at any row's question, leaves every row as it was.
    EndPastItsQuestions,
};

// Every table window holding a row being typed, netlist by netlist.
std::vector<TableEditorForm*> FormsWithRowInEdit();

// Applies rule to every row being typed except the one in keep (the window
// the command works in or brings forward). false: the command stops.
bool PassRowsInEdit(RowsInEdit rule, const TableEditorForm* keep = nullptr);
// The same for the row being typed in one window only (the window a command
// hides while the others stay as they are).
bool PassRowInEdit(RowsInEdit rule, TableEditorForm& form);

// The rows given up under EndPastItsQuestions, until the command that asked
// ends: each is asked about once, however often the rule is passed meanwhile.
// DropRowsGivenUp gives them up (the command goes on to change things);
// ForgetRowsGivenUp, when the command ends, leaves those not dropped in edit.
void DropRowsGivenUp();
void ForgetRowsGivenUp();

// The span of a command that asks under EndPastItsQuestions (on): the rows
// it did not drop are forgotten, in edit, when it ends, however it ends.
class RowsGivenUpScope {
public:
    explicit RowsGivenUpScope(bool on = true) : on_(on) {}
    ~RowsGivenUpScope()
    {
        if (on_) ForgetRowsGivenUp();
    }
    RowsGivenUpScope(const RowsGivenUpScope&) = delete;
    RowsGivenUpScope& operator=(const RowsGivenUpScope&) = delete;

private:
    bool on_;
};

}  // namespace core
