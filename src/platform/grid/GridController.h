// The behaviour of a table grid without any widget: the current bookmark and
// column, the cell being edited, the selection in the order it was made, and
// the one path every move takes. A move raises, in this order:
//   BeforeColUpdate (cancellable) and AfterColUpdate when the cell in edit was
//   changed; BeforeRowColChange (cancellable); BeforeUpdate (cancellable), the
//   store write and AfterUpdate when a changed row is left; RowColChange.
// A refused move leaves the position where it was. Storing the row where the
// cursor stands (update) raises the same checks without the move. Deletes raise
// BeforeDelete (cancellable) and AfterDelete; a cancelled update or delete
// raises Error, whose response 0 keeps the grid from reporting it.
// Posted messages come back through PostEvent after the current event.
#pragma once

#include "platform/grid/TableGridModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

// The events a grid raises; the window that owns the grid implements them.
class GridEvents {
public:
    virtual ~GridEvents() = default;
    virtual void Change() {}
    virtual void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) {}
    virtual void AfterColUpdate(int col) {}
    virtual void BeforeRowColChange(bool& cancel) {}
    virtual void BeforeUpdate(bool& cancel) {}
    virtual void AfterUpdate() {}
    virtual void RowColChange(int lastBookmark, int lastCol) {}
    virtual void OnAddNew() {}
    virtual void BeforeDelete(bool& cancel) {}
    virtual void AfterDelete() {}
    // response 1 (as raised): the grid reports the error; 0: it stays silent.
    virtual void Error(int dataError, int& response) {}
    virtual void PostEvent(int msgId) {}
};

class GridController : public QObject {
    Q_OBJECT
public:
    // The data errors handed to GridEvents::Error.
    enum DataError { ErrCellUpdateCancelled = 1, ErrRowUpdateCancelled = 2, ErrDeleteCancelled = 3 };

    explicit GridController(TableGridModel* model, QObject* parent = nullptr);

    void setEvents(GridEvents* events) { events_ = events; }
    TableGridModel* model() const { return model_; }

    // The current row: its bookmark (the add-new row has storeRows() + 1;
    // 0 when the grid has no row at all) and the current column.
    int bookmark() const { return bookmark_; }
    int col() const { return col_; }
    bool isAddNewRow() const { return model_->isAddNewBookmark(bookmark_); }
    // 0 on an ordinary row, 1 on the add-new row, 2 once a new row was
    // started there.
    int addNewState() const;
    // The current row is a row not yet in the store (a started add-new row).
    bool isNewRow() const { return addNewState() == 2; }
    // The current row has edits that are not in the store.
    bool rowDirty() const;
    // The cell in edit holds a text other than the one it held when its edit
    // began (typed back to that text, it is unchanged).
    bool cellModified() const;

    // The current cell: in edit, its editor text; otherwise its value.
    bool editActive() const { return editActive_; }
    QString text() const;
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    QString selText() const;
    void setCellSelection(int start, int length);

    // The one path of every move. Returns false when a check refused it.
    bool moveTo(int bookmark, int col);
    // Tab: the cell in edit is stored, then the cursor goes to the next
    // column it may enter, else to the next row.
    bool moveNextCell();
    bool movePreviousCell();
    bool moveDown();
    bool moveUp();
    // The arrows: the nearest column to the left or right that the cursor
    // may enter (visible and not locked); none: the cursor stays.
    bool moveLeft();
    bool moveRight();
    // Property-style moves: through moveTo, except from inside a grid event,
    // where they only reposition.
    void setBookmark(int bookmark);
    void setCol(int col);
    // The first visible column and its neighbours in Tab order.
    int firstVisibleColumn() const;
    // The first column the cursor may enter (visible and not locked); the
    // first visible one when every column is locked.
    int firstEnterableColumn() const;

    // Typing into the current cell (what the cell editor reports).
    void setText(const QString& text);
    // Switches the current cell's edit on (the editor opens with the cell's
    // value) or off (the cell is stored through BeforeColUpdate).
    bool setEditActive(bool on);
    // Stores the cell in edit into the row buffer. False: refused.
    bool commitCell();
    // The text the cell editor shows (unset or nullopt: no editor). When an
    // edit ends, a text the editor changed on its own (a list's inline
    // completion) becomes the cell's text before it is checked.
    void setEditorTextSource(std::function<std::optional<QString>()> source) { editorText_ = std::move(source); }
    // Ends the edit of the current cell and row where the cursor stands (the
    // grid's update operation; every command that stores a row being typed
    // goes through it): the cell is stored through BeforeColUpdate, a changed
    // row raises BeforeRowColChange, the check of the cell being left, and
    // then BeforeUpdate before the store write. A refusal keeps the cursor and
    // what was typed in the cell; false.
    bool update();
    // Discards the pending edits of the current row.
    void discardRow();
    // Marks the current row as changed, so that leaving it runs BeforeUpdate.
    void markRowChanged();
    // Deletes the current row through BeforeDelete/AfterDelete.
    bool deleteCurrentRow();
    // Reads the rows again, dropping pending edits, positioned on bookmark
    // (or where it was, kept inside the rows).
    void reopen(int bookmark = -1);
    // Makes bookmark the current row without a move: no event, no check,
    // and the views are not told. For a window that adds rows to the store
    // itself and checks each as the current row; it reopens the grid when
    // it is done.
    void placeAt(int bookmark) { bookmark_ = bookmark; }
    // Repaints the current cell (its editor text included).
    void refresh();
    // Delivers msgId to GridEvents::PostEvent after the current event.
    void postMessage(int msgId);
    // The grid asks its view for the focus.
    void setFocus();

    // Selected rows in the order they were selected.
    const QList<int>& selectedBookmarks() const { return selection_; }
    void selectBookmark(int bookmark);  // adds it (once)
    void toggleBookmark(int bookmark);
    void clearSelection();

    // The first row shown by the view and the number of rows it shows.
    int firstRow() const { return firstRow_; }
    void setFirstRow(int bookmark);
    int visibleRows() const { return visibleRows_; }
    void setVisibleRows(int rows) { visibleRows_ = rows; }

signals:
    void positionChanged(int bookmark, int col);
    void editStarted();       // the view opens its editor on the current cell
    void editEnded();         // the view closes its editor (nothing to store)
    void cellRefreshed();     // the editor text or the cell display changed from code
    void selectionChanged();
    void firstRowChanged(int bookmark);
    void focusRequested();

private:
    class EventScope;
    int lastBookmark() const;
    int clampBookmark(int bookmark) const;
    bool raiseCancellable(void (GridEvents::*ev)(bool&));
    void raiseError(int dataError);
    bool isVisibleColumn(int c) const;
    bool isEnterableColumn(int c) const;
    // The text the editor shows, when it changed it on its own, becomes the
    // text of the cell in edit.
    void takeEditorText();

    TableGridModel* model_;
    GridEvents* events_ = nullptr;
    int bookmark_ = 0;
    int col_ = 0;
    bool newRowStarted_ = false;
    bool editActive_ = false;
    bool cellModified_ = false;
    QString cellText_;
    std::function<std::optional<QString>()> editorText_;
    int selStart_ = 0;
    int selLength_ = 0;
    QList<int> selection_;
    int firstRow_ = 1;
    int visibleRows_ = 0;
    int eventDepth_ = 0;
};
