// The members of a table window that the command dispatcher calls by name.
// A table window (a QWidget shown in the main window's MDI area) implements
// this next to ITableWindow; each member returns false where the window has no
// such member, and the command then ends without effect.
#pragma once

#include <QString>

class TableEditorForm {
public:
    virtual ~TableEditorForm() = default;
    virtual bool SendEscape() { return false; }
    virtual bool CopyLines() { return false; }
    virtual bool CutLines() { return false; }
    virtual bool DeleteLines() { return false; }
    // Stores the rows of CopyData, each through the checks of a row typed,
    // and takes those it stored out of CopyData: the rows left there (a row
    // a check refused, which stays in edit, and the rows after it) wait for
    // the next paste.
    virtual bool PasteLines() { return false; }
    virtual bool ClearTable() { return false; }
    virtual bool cmdAdd_Click() { return false; }
    virtual bool cmdDelete_Click() { return false; }
    virtual bool cmdInsert_Click() { return false; }

    // The grid's current cell and selection, for the clipboard commands: the
    // selected text of the cell, that text replaced (a text cut or paste; the
    // cell goes into edit as typing would), and the number of selected rows.
    virtual QString SelText() const { return QString(); }
    virtual bool ReplaceSelText(const QString&) { return false; }
    virtual int SelectedRowCount() const { return 0; }

    // For the commands that read, save or discard the tables (and the main
    // window closing): a row is being typed, or an inserted row waits to be
    // stored, in this window, shown or not.
    virtual bool EditPending() const { return false; }
    // Gives that row up after the question closing the window asks ("New data
    // will be lost."), also when a check of it failed: it still holds what was
    // typed. false: the user chose Cancel and the row stays as it is.
    virtual bool AbandonEdit() { return true; }
    // The two halves of AbandonEdit, for a command that asks questions of its
    // own after this one: the question alone (the row stays as it is; false:
    // Cancel), and giving the row up without asking, once the command goes on.
    virtual bool AskToAbandonEdit() { return true; }
    virtual void DropEdit() {}
    // Ends that row as leaving it does: its checks run and a row that passes
    // is stored. false: a check refused it (its message was shown) and the
    // cursor stays in the row.
    virtual bool StoreEdit() { return true; }
    // The cursor goes to the first cell of the add-new row, where a new row
    // is typed (nothing happens while a row is in edit, or where no row can
    // be added).
    virtual void GoToAddNewRow() {}
};
