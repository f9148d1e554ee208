// The one base of every table window: a grid bound to the row store of its
// table, the edit state, the line operations (add, insert, delete, clear),
// the row clipboard, the keys, the tool states and the layout. A window
// derives from it, fills a TableWindowDescriptor (caption, columns, question
// texts, copy width, which members it has) and overrides the hooks where its
// rules differ.
//
// The window object lives as long as its table (it is the table's
// TableForm). The widgets of the grid are made when the window is first
// shown; everything else, the grid's controller included, works without them,
// so the behaviour can be driven headless.
#pragma once

#include "core/MainWindowCore.h"
#include "core/TableEditorForm.h"
#include "model/ITableWindow.h"
#include "platform/grid/GridController.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class CTable;
class QLabel;
class QMdiSubWindow;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;
class TableGridView;

// What a table window declares about itself.
struct TableWindowDescriptor {
    QString objectName;  // "frmMessageTable"
    QString caption;     // "Messages": also its settings section
    std::vector<GridColumn> columns;
    // Grid columns that CheckRecord walks (and the rule index of each).
    int checkedColumns = 0;
    // Values copied per row (columns 0 .. copyWidth-1 of the store).
    int copyWidth = 0;

    QString clearQuestion;       // "Clear Message Table?"
    QString deleteRowsQuestion;  // "Delete Message Records?"
    QString deleteRowQuestion;   // "Delete Message Record?"

    // Members the window has (callers find the others missing).
    bool hasLineCopy = true;  // CopyLines, CutLines, PasteLines, DeleteLines
    bool hasClearTable = true;
    bool hasLineCommands = true;  // cmdAdd_Click, cmdInsert_Click, cmdDelete_Click
    // Counted among the netlist's open table windows.
    bool countsOnNetlist = true;
    // Keeps its top above the tab bar (Timer1).
    bool hasPlacementTimer = true;
    int placementInterval = 500;
    // The windows of the connection tables ask the plural question only from
    // two selected rows on (one selected row deletes the current row with the
    // single-row question), and end DeleteLines on the add-new row.
    int pluralDeleteFromSelected = 1;
    bool deleteLinesEndsWithAdd = false;
    // The window drives the Find tool on activation.
    bool usesFindTool = false;
    // Stores its layout when it unloads.
    bool savesLayoutOnUnload = true;
    // Docked at the left of the workspace (core::DockWindow) instead of being
    // a window of the document area: it is entered when the focus comes into
    // it from elsewhere in the main window, and left when the focus goes to
    // another part of the main window.
    bool docked = false;
    // A refused row (typed or pasted) sets CheckFailed; windows whose row
    // check leaves the flag as it was say false.
    bool setsCheckFailed = true;
    // With exactly one row selected, Delete first makes that row current.
    bool deleteMakesSelectedRowCurrent = false;
    // The grid's focus switches the line tools on and off. Windows with
    // buttons of their own keep the tools on while those have the focus (the
    // tools then follow activation and unload only).
    bool gridFocusSwitchesLineTools = true;
};

// Keys and shift bits as the handlers see them.
namespace vbkeys {
enum : int {
    Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
    Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, Key4 = 52,
    F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119
};
enum : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
}  // namespace vbkeys

class TableEditorTemplate : public QWidget,
                            public ITableWindow,
                            public TableEditorForm,
                            public core::IActivatable,
                            protected GridEvents {
    Q_OBJECT
public:
    TableEditorTemplate(CTable& table, TableWindowDescriptor descriptor);
    ~TableEditorTemplate() override;

    // After a Cancel (or a refusal) keeps the user in this window's row: the
    // keys come back here, and the window they leave asks nothing about a
    // row of its own, which stays in edit.
    void TakeKeysBack();
    // A detail dialog a check of this window's row opens (Add New Connector,
    // Add New Wire): show gives its result, 1 for a row added. The keys come
    // back to this grid after an add only where they were in it: a row a
    // command stores (Save, an import) while the keys are in another
    // window's row being typed leaves them there, and that row is stored in
    // its turn, not asked about as left.
    qint16 AskDetail(const std::function<qint16()>& show);

    const TableWindowDescriptor& descriptor() const { return d_; }
    // The window of a widget shown in the workspace, if it is a table window.
    static TableEditorTemplate* fromWidget(QWidget* w);

    // --- ITableWindow
    CTable* ParentTable() const override { return table_; }
    int TableIndex() const override;
    bool IsLoaded() const override { return loaded_; }
    bool IsVisible() const override { return shown_; }
    // The window comes on screen under its own netlist's tab (a window of
    // MAIN's program-wide tables under any tab): shown while another
    // netlist's tab is chosen, its tab is chosen first, as a click on it
    // would; a Cancel to that click's question leaves the window hidden.
    void Show() override;
    void Hide() override;
    void Unload() override;
    void SetFocus() override;
    // Reads the rows of the store again; an edit in progress keeps its row
    // buffer (and the grid its position).
    void Refresh() override;
    bool CountsOnNetlist() const override { return d_.countsOnNetlist; }
    int GridColumnCount() const override { return d_.checkedColumns; }
    QVariant GridColumnValue(int col) const override;

    // --- TableEditorForm (called by name by the command dispatcher)
    bool SendEscape() override;
    bool CopyLines() override;
    bool CutLines() override;
    bool DeleteLines() override;
    bool PasteLines() override;
    bool ClearTable() override;
    bool cmdAdd_Click() override;
    bool cmdDelete_Click() override;
    bool cmdInsert_Click() override;
    QString SelText() const override { return controller_.selText(); }
    bool ReplaceSelText(const QString& text) override;
    // Puts text into the current cell (its selection, or its whole text) as
    // pasting does: each character as the column's keys put it in, no more
    // than they let in; a text the keys would refuse is named and not put in
    // (false), the user left in the cell.
    bool EnterCellText(const QString& text, bool wholeCell);
    int SelectedRowCount() const override { return int(controller_.selectedBookmarks().size()); }
    bool EditPending() const override;
    bool AbandonEdit() override;
    bool AskToAbandonEdit() override;
    void DropEdit() override;
    bool StoreEdit() override;
    void GoToAddNewRow() override;

    // modGridSupport::InsertGridRow put an empty row at b into the store (the
    // sequence window renumbers its lines here).
    virtual void AfterRowInserted(int b) {}
    // The cell of row b and grid column col is locked: the cursor may not
    // enter it. A locked column locks it in every row; a window whose rows
    // lock cells of their own answers for each row.
    virtual bool CellLocked(int b, int col) const { return model_.column(col).locked; }

    // Above 0 while a row inserted by InsertGridRow is being filled.
    int InsertMode = 0;
    // The grid's first row and current row right after a row was inserted.
    int LastFirstRow = 0;
    int LastRow = 0;
    // The window state the last layout load asked for (0 normal, 1 minimised,
    // 2 maximised); applied when the window is shown.
    int LayoutState = 0;

    // The grid (TDBGrid1 is its view, null until the window is loaded).
    GridController& grid() { return controller_; }
    const GridController& grid() const { return controller_; }
    TableGridModel& gridModel() { return model_; }
    const TableGridModel& gridModel() const { return model_; }
    TableGridView* TDBGrid1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The edit state (read by tests and the windows).
    bool InsertPending() const { return insertPending_; }
    void setInsertPending(bool on) { insertPending_ = on; }
    bool GridFocused() const { return gridFocused_; }
    bool EscapePressed() const { return escapePressed_; }
    qint32 CheckResult() const { return checkResult_; }
    // The current row is a started add-new row: taken from the grid.
    bool NewRowPending() const { return controller_.isNewRow(); }

    // --- Window and grid events (public so that the view, the shell and the
    // tests can raise them).
    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& keyCode, int shift);
    void Form_KeyPress(int& keyAscii);
    // true: the close is cancelled.
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Resize();
    void Timer1_Timer();
    void TDBGrid1_GotFocus();
    void TDBGrid1_LostFocus();
    void TDBGrid1_KeyDown(int& keyCode, int shift);
    void TDBGrid1_KeyUp();
    // A key or keystroke as the user gives it (runs the form and grid key
    // handlers, then the grid's own moves). Used by the key filters and tests.
    void SendKeys(int keyCode, int shift = 0);

    void SetEditMode(bool mode);
    // A read-only window shows its rows only: no cell editor opens, there is
    // no add-new row, the line members and function keys do nothing and the
    // line tools stay off; the cursor still moves over every cell.
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    // The Cut/Copy tool state after a key or mouse release (message 14).
    void UpdateCutCopyTools();

    // The window's frame in the workspace (its sub-window), or itself.
    QWidget* frameWidget();
    // Takes the columns the settings ask for (a window never shown, or not
    // yet made on screen, too), lays the window out at the size its frame
    // has, on screen or not (a window not on screen shows, once shown, what
    // this lays out), and
    // widens a frame too narrow to show the row selectors and its first
    // column whole (a place saved or tiled that small), as far as the workspace
    // goes. A maximised, minimised or docked window is left as it is.
    void LayOutAsShown();

protected:
    // Empties the current row's cell of column col, keeps the cursor there
    // with the grid focused, and ends the edit (a refused cell the user must
    // type again).
    void EmptyCellAndEndEdit(int col);

    // --- Hooks of the windows.
    // Cell and row checks (default: the table's CheckField / CheckRecord with
    // options 0). bookmark is Null for a new row.
    virtual qint32 CheckCell(int col, const QString& text, const QVariant& bookmark);
    virtual qint32 CheckRow(qint32& errCol, const QVariant& bookmark);
    // The checks the row at the cursor meets as it is stored, whatever
    // brought it there: a row typed, as it is left (BeforeUpdate), and each
    // row pasted, standing in the store as the current row (the paste). What
    // the window asks about such a row is asked here (Add New Connector, Add
    // New Wire...), and a name the answer gives is put into the row. 0: the
    // row may be stored. Otherwise its code, with errCol the grid column at
    // fault: its message was shown, or (declined) the user cancelled the
    // question and nothing more is said. Default: CheckRow.
    virtual qint32 RowRefusal(qint32& errCol, bool& declined);
    // RowRefusal of a window whose wire cells offer a wire the netlist lacks
    // to Add New Wire: the row check, with such a wire offered as its cell
    // offers it (once for each wire column) before the row is refused.
    qint32 RowRefusalOfferingNewWires(qint32& errCol, bool& declined);
    // The name an answer gave the current row in grid column col (the one
    // Add New Connector or Add New Wire stored when the user changed it) is
    // put into the row. A row pasted so is no longer the row copied, which
    // stays on the clipboard.
    void TakeAnsweredName(int col, const QString& name);
    // Filters a typed character (default: the column rule). Sets it to 0 to
    // refuse it.
    virtual void FilterKeyPress(int& keyAscii);
    // Filters a character of text pasted into the cell being edited by the
    // rule that filters it typed, without what a typed key sets going (a
    // completion, a beep). Default: the column rule (modGridSupport::
    // GridCellPastedKey).
    virtual void FilterPastedKey(int& keyAscii);
    // The grid's BeforeRowColChange; cancel keeps the cursor.
    virtual void OnBeforeRowColChange(bool& cancel) {}
    // A row was stored (after update), or an edit ended without storing.
    virtual void OnRowStored() {}
    virtual void OnEditEnded() {}
    // The user chose to stay in the row being typed (Cancel to "New data will
    // be lost."): a key the window sent itself as the cursor left a cell, not
    // yet come back, is not delivered (it would move on from the row).
    virtual void OnStayingInRow() {}
    // Enables or disables the window's own buttons (SetEditMode).
    virtual void SetButtonsEnabled(bool enabled) {}
    // F5..F8 while no edit is in progress: true when the window has a button
    // for the key.
    virtual bool FunctionKey(int keyCode) { return false; }
    // When a row inserted at b is abandoned again, before it leaves the
    // store (Escape, "New data will be lost.", closing).
    virtual void BeforeInsertedRowRemoved(int b) {}
    // The window's own load step (column settings), after the layout.
    virtual void OnLoad() {}
    virtual void OnActivate() {}
    // The columns the window shows once it comes up (the settings may have
    // changed since it was last on screen), taken now.
    virtual void TakeColumnsShown() {}
    // Rows about to be deleted by DeleteLines, highest first.
    virtual void BeforeDeleteLines(const QList<int>& rows) {}
    // A pasted row b passed its row check and stays in the store.
    virtual void OnRowPasted(int b) {}
    // A row pasted, standing last in the store once its checks passed, is
    // one more than the table holds: the limit's message was shown and the
    // paste ends before the row (it stays on the clipboard). A limit counts
    // the rows kept: a row its checks refuse is refused for that first.
    // Default: no limit.
    virtual bool PastedRowBeyondLimit() { return false; }
    // ClearTable was confirmed; the rows are still in the store.
    virtual void BeforeClearTable() {}
    // Every key-down of the grid (Backspace included) before the frame's own
    // keys; setting keyCode to 0 consumes the key.
    virtual void GridKeyDown(int& keyCode, int shift) {}
    // Adds the window's buttons to the row above the grid.
    virtual void CreateButtons(QHBoxLayout* row) {}
    // A second view (split) over the same grid controller, beside TDBGrid1
    // and scrolled with it; made once, after the widgets (null before). The
    // window chooses the columns each split shows.
    TableGridView* AddSplitView();
    // After AddSplitView: the caption above split 0 or 1, and the pane that
    // holds the split with its caption (null before).
    QLabel* SplitCaption(int split) const;
    QWidget* SplitPane(int split) const;
    // Sets a split's caption: centred when it fits its pane, else cut at its
    // end with an ellipsis.
    void SetSplitCaption(int split, const QString& caption);

    // GridEvents
    void Change() override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    void AfterColUpdate(int col) override;
    void BeforeRowColChange(bool& cancel) override;
    void BeforeUpdate(bool& cancel) override;
    bool pasteLinesChecked();
    void AfterUpdate() override;
    void RowColChange(int lastBookmark, int lastCol) override;
    void OnAddNew() override;
    void BeforeDelete(bool& cancel) override;
    void AfterDelete() override;
    void Error(int dataError, int& response) override;
    void PostEvent(int msgId) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Removes the row an insert put in the store, when one is pending, and
    // clears InsertPending and InsertMode.
    void RemovePendingInsertedRow();
    // Leaving an unfinished edit: the question and its OK steps. Returns false
    // when the user chose Cancel.
    bool LeaveUnfinishedEdit();
    // "New data will be lost.": true when the user gives the row up; any
    // other answer keeps him in the row as it is (OnStayingInRow).
    bool RowGivenUp();

    // What the program file can hold. A value of store column storeCol that
    // its field could not take: the check's message is shown and its code
    // answered (0: the value fits).
    qint32 RefuseUnstorable(int storeCol, const QVariant& value);
    // The rules of the columns over the first width values of a pasted row
    // of the store (a blank value is the row check's to judge): the code of
    // the first value refused, named in its message (errCol its grid
    // column), or 0.
    qint32 RefusePastedValue(int row, int width, qint32& errCol);
    // Rows added to the table beyond the most a record holds: the check's
    // message is shown and its code answered (0: they fit).
    qint32 RefuseRowsBeyondRecord(int added);

    CTable* table_;
    TableWindowDescriptor d_;
    TableGridModel model_;
    GridController controller_;
    bool insertPending_ = false;
    bool suppressGridError_ = false;
    // Refuses the edit under way: the move is cancelled, the check has shown
    // its message (the grid adds none) and the cell shows its text again.
    void RefuseEdit(bool& cancel);
    // Set while a row is stored as the keys leave the grid: a refusal then
    // takes the keys back once the move under way has ended, never inside it.
    bool storingAsKeysLeave_ = false;
    void TakeKeysBackAfterTheMove();
    bool escapePressed_ = false;
    qint32 checkResult_ = 0;
    bool gridFocused_ = false;
    // A paste is checking its rows (each in the store, as the current row).
    bool pastingRows_ = false;
    // The row pasted took a name an answer gave it (TakeAnsweredName).
    bool pastedRowRenamed_ = false;

private:
    // The status bar counts this window's rows while it is the window on
    // screen (the main window's active child).
    void CountRowsIfActive();
    // Chooses the tab the window stands under when another one is chosen;
    // false: the user stayed on the tab chosen.
    bool UnderItsOwnTab() const;
    // A row is being typed here, or an inserted row waits (loaded or not).
    bool RowPendingHere() const;
    friend class FrameTestAccess;
    // Hands every grid event to the window; a cell or row the window's own
    // checks accepted is then refused when the program file could not hold it.
    class StorableGate;
    std::unique_ptr<StorableGate> gate_;
    // The rule of the cell's column (CFieldDef::Check) over the text being
    // stored, before the window's own check: a value it refuses is named and
    // the user stays in the cell.
    void RefuseByColumnRule(int col, bool& cancel);
    void RefuseUnstorableCell(int col, bool& cancel);
    void RefuseUnstorableRow(bool& cancel);
    // After a move: what was typed was typed back to what the row held, so
    // nothing is left to store and the edit ends.
    void EndEditLeftUnchanged();
    void createWidgets();
    void showInWorkspace();
    void dockInWorkspace();
    bool handleViewKey(class QKeyEvent* event);
    // The window previews the keys of its own controls (its buttons): F3,
    // F5..F8 and the Ctrl line keys act as they do in the grid, Enter presses
    // a focused button (as Space does); the other keys go to the control.
    void watchControlKeys();
    bool handleControlKey(class QAbstractButton* button, class QKeyEvent* event);
    // Ctrl+End, Ctrl+Insert, Ctrl+Delete while no edit is in progress: the
    // line buttons; the key code becomes 0.
    void LineKey(int& keyCode, int shift);

    bool readOnly_ = false;
    // This window's SetEditMode last switched the edit on.
    bool editing_ = false;
    TableGridView* splitView_ = nullptr;
    QLabel* splitCaptions_[2] = {nullptr, nullptr};
    bool loaded_ = false;
    bool shown_ = false;
    bool unloading_ = false;
    bool leaving_ = false;
    QPointer<QMdiSubWindow> sub_;
    // Docked: placed by the main window, and entered (focus inside) or not.
    bool docked_ = false;
    bool dockEntered_ = false;
    QVBoxLayout* layout_ = nullptr;
};
