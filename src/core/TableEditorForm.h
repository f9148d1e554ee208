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
    // The main window is about to close: a row being typed is left with the
    // question leaving it asks. true: the user cancelled the close.
    virtual bool QueryUnload() { return false; }
};
