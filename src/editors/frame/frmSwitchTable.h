// The editor window of a netlist's switches (table id 12). Its rows are made
// when connectors get switches, so the window edits the connector and switch
// names of a fixed set of rows and refuses to add, insert, delete or clear
// lines. The common's name is derived from the parameter "SwitchType".
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class frmSwitchTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmSwitchTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    // The switch name without its trailing "-" characters.
    static QString StripTrailingHyphens(const QString& name);
    // The common's name of a stored row: "COM" for "SwitchType" 1 or 2,
    // otherwise the switch name followed by "-".
    static QString CommonName(int switchType, const QString& switchName);

    bool ClearTable() override;
    bool cmdAdd_Click() override;
    bool cmdDelete_Click() override;
    bool cmdInsert_Click() override;

    // Tab in the grid while an edit is in progress. Returns true when the
    // key was consumed (false: the grid applies its own Tab movement).
    bool TabKey();
    // The grid lost the focus (the end-of-table rule, else the template's).
    void GridLostFocus();
    // Whether the current row is the end of the table.
    bool AtEndOfTable() const;

protected:
    void OnLoad() override;
    void OnActivate() override;
    qint32 CheckRow(qint32& errCol, const QVariant& bookmark) override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    void AfterColUpdate(int col) override;
    void BeforeUpdate(bool& cancel) override;

private:
    // Commits the current row; the edit ends only when the row was stored.
    // Tab marks the row changed first, so it is stored (and its common
    // derived) even untouched; the loss of the focus stores only a row with
    // changes: a row the user did not edit keeps what it holds.
    bool CommitAtEnd(bool markChanged);
    void FocusAfterEnd();
};
