// The members of a table window that the command dispatcher calls by name.
// A table window (a QWidget shown in the main window's MDI area) implements
// this next to ITableWindow; each member returns false where the window has no
// such member, and the command then ends without effect.
#pragma once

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
};
