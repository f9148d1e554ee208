// The editor window of the test sequence (table id 11, "MAIN" only): one
// row per line of the analyzer's program, with its line number, a command of
// the built-in command list and the command's parameter, and a description
// column the window fills (shown in the detail view). The window is docked
// at the left of the workspace at its full height; its width follows the
// view (">>" / "<<", also the tool "ID_Descriptions").
//
// Typing in the command cell completes to the first command of the list that
// begins with the typed text, and a key that no command continues is refused
// with a beep; a text not in the list that comes in by another road (Ctrl+V,
// a drop, Replace) is refused by name (CommandCell). Choosing a command fills the parameter by the command's type;
// leaving a parameter cell checks it (CSequenceTable::CheckParameter). Every
// insert and delete renumbers the lines and the branch targets. Rows are
// deleted one at a time; there is no copy, cut or paste of rows, no Find and
// no saved layout on unload.
#pragma once

#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/CommandCell.h"

class QPushButton;

class frmSequenceTable : public TableEditorTemplate {
    Q_OBJECT
public:
    // Columns 0, 3 and 4: the program fills them, the cursor never rests there.
    static bool IsProgramColumn(int col);
    explicit frmSequenceTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    // Posted grid messages: 10 the command completion after a key; 11 the
    // Tab that leaves the locked parameter of a command without one; 12 the
    // refused new row of a full table is left.
    enum : int { MsgCompletion = 10, MsgLeaveParameter = 11, MsgTableFull = 12 };

    // The widths of the two views in twips: columns 0 to 2 (and 3) plus 250.
    static constexpr int ShortViewTwips = 600 + 2000 + 2000 + 250;
    static constexpr int DetailViewTwips = 600 + 2000 + 2000 + 4000 + 250;

    // Shown, hidden and unloaded, the window keeps "Command Descriptions"
    // checked exactly while its detail view is on screen.
    void Show() override;
    void Hide() override;
    void Unload() override;

    bool cmdDelete_Click() override;
    bool cmdInsert_Click() override;
    // Rows leave one at a time through Del; there is no line to delete here.
    bool DeleteLine() { return true; }

    bool DetailView() const { return detailView_; }
    void setDetailView(bool on);
    // Toggles the detail view (the ">>" button and the tool "ID_Descriptions").
    void cmdViewSelect_Click();
    // Shows the message table window of "MAIN" and gives it the focus.
    void cmdEdit_Click();
    // Applies the stored layout again.
    void FormAdjust();
    // The window's width in twips for the current view.
    int ViewWidthTwips() const { return detailView_ ? DetailViewTwips : ShortViewTwips; }

    // The type code of the current row's command (-1: none, or not listed).
    int RowCommandType() const;
    // The parameter of a line whose command takes none is locked; the
    // parameter column's lock is the current line's.
    bool CellLocked(int b, int col) const override;
    // The command names the command cell offers, in list order.
    const QStringList& CommandEntries() const { return commandCell_.Entries(); }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdViewSelect = nullptr;

protected:
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    void OnLoad() override;
    void FilterKeyPress(int& keyAscii) override;
    void FilterPastedKey(int& keyAscii) override;
    // What the sequence adds to the column rule of a character, typed or
    // pasted: capitals when "UpperCase" is set, and digits only in the
    // parameter of a command that takes a number.
    void SequenceKey(int& keyAscii) const;
    void GridKeyDown(int& keyCode, int shift) override;
    void OnBeforeRowColChange(bool& cancel) override;
    void AfterRowInserted(int b) override;
    void BeforeInsertedRowRemoved(int b) override;

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    void AfterColUpdate(int col) override;
    void BeforeUpdate(bool& cancel) override;
    void RowColChange(int lastBookmark, int lastCol) override;
    void OnAddNew() override;
    void BeforeDelete(bool& cancel) override;
    void PostEvent(int msgId) override;
    void OnStayingInRow() override;

private:
    void ApplyWidth();
    // "ID_Descriptions" checked exactly while the detail view shows.
    void ShowDescriptionsState();
    void SetPending(int col, const QVariant& value);
    // Locks the parameter cell while the current row's command takes no
    // parameter, and unlocks it otherwise.
    void LockParameterOfRow();

    bool detailView_ = false;
    CommandCell commandCell_;
    // The line the Tab that leaves the parameter of a command without one
    // is on its way for, 0 when none is (a Cancel that keeps the user in the
    // line stops it): a cursor moved to another line meanwhile (Find Next
    // showing its match) stays where it was put.
    int leaveParameterRow_ = 0;
};
