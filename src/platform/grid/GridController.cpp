/*
 * Keeps the current cell of a grid (row bookmark, column, text in edit) and turns typing, moves,
 * updates and deletions into events for the grid's handlers. Typed text travels in stages: setText
 * holds it in the controller, commitCell puts it into the model's pending row, and update, or a
 * moveTo another row, has the model commit that row. A handler can cancel a before event, and the
 * method at work then returns false without going on. While an event runs, the shared eventDepth_
 * makes setBookmark and setCol reposition directly. Bookmarks count from 1; 0 means there is no
 * row to stand on.
 */
#include "platform/grid/GridController.h"

#include "platform/ports.h"

#include <QMetaObject>

// Counts the grid events being raised, so that moves made by their handlers
// only reposition instead of starting another round of events.
class GridController::EventScope {
public:
    // A count rather than a flag: an event raised from within a handler brings it to 2, and
    // leaving the inner one must not end the outer one.
    explicit EventScope(GridController& c) : c_(c) { ++c_.eventDepth_; }
    ~EventScope() { --c_.eventDepth_; }

private:
    GridController& c_;
};

GridController::GridController(TableGridModel* model, QObject* parent) : QObject(parent), model_(model)
{
    // A reset can leave fewer rows than before, so the bookmark is clamped first; a started new
    // row is forgotten unless the cursor still stands on the add-new row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        bookmark_ = clampBookmark(bookmark_);
        if (!isAddNewRow()) newRowStarted_ = false;
        model_->setCurrentBookmark(bookmark_);
    });
    // The model marks the current row in the row selectors.
    connect(this, &GridController::positionChanged, model_, [this](int bookmark) { model_->setCurrentBookmark(bookmark); });
    // Gives 0 instead of 1 when the model has no rows and allows no new one.
    bookmark_ = clampBookmark(1);
    model_->setCurrentBookmark(bookmark_);
}

// 0 on a stored row, 1 on the add-new row while it is untouched, 2 once typing has started it.
int GridController::addNewState() const
{
    if (!isAddNewRow()) return 0;
    return newRowStarted_ ? 2 : 1;
}

// The cell in edit is asked as well as the pending row, because typed text reaches the pending row
// only when the cell is committed.
bool GridController::rowDirty() const
{
    return cellModified() || newRowStarted_ || (model_->hasPending() && model_->pendingDirty());
}

bool GridController::cellModified() const
{
    // Typed back to what it held, the cell is unchanged.
    return editActive_ && cellModified_ && cellText_ != model_->editText(bookmark_, col_);
}

QString GridController::text() const
{
    if (editActive_) return cellText_;
    return model_->cellText(bookmark_, col_);
}

// A start outside the text gives an empty string, while a length past the end is cut: start 1 and
// length 10 in "abc" give "bc".
QString GridController::selText() const
{
    const QString t = text();
    if (selLength_ <= 0 || selStart_ < 0 || selStart_ >= t.size()) return QString();
    return t.mid(selStart_, selLength_);
}

void GridController::setCellSelection(int start, int length)
{
    selStart_ = std::max(0, start);
    selLength_ = std::max(0, length);
}

int GridController::lastBookmark() const
{
    return model_->allowAddNew() ? model_->addNewBookmark() : model_->storeRows();
}

// With 5 as the last bookmark, 9 becomes 5 and 0 becomes 1. The early return also keeps std::clamp
// from getting an upper bound below its lower one, which is undefined.
int GridController::clampBookmark(int bookmark) const
{
    const int last = lastBookmark();
    if (last < 1) return 0;
    return std::clamp(bookmark, 1, last);
}

bool GridController::isVisibleColumn(int c) const
{
    return c >= 0 && c < model_->columnCount() && model_->column(c).visible;
}

int GridController::firstVisibleColumn() const
{
    for (int c = 0; c < model_->columnCount(); ++c)
        if (isVisibleColumn(c)) return c;
    return 0;
}

bool GridController::isEnterableColumn(int c) const
{
    if (!isVisibleColumn(c)) return false;
    if (!model_->column(c).locked) return true;
    // A list whose every column is locked is browsed cell by cell.
    for (int k = 0; k < model_->columnCount(); ++k)
        if (isVisibleColumn(k) && !model_->column(k).locked) return false;
    return true;
}

int GridController::firstEnterableColumn() const
{
    for (int c = 0; c < model_->columnCount(); ++c)
        if (isEnterableColumn(c)) return c;
    return firstVisibleColumn();
}

// True means go on, which is also the answer when no handlers are attached.
bool GridController::raiseCancellable(void (GridEvents::*ev)(bool&))
{
    bool cancel = false;
    if (events_) {
        EventScope scope(*this);
        (events_->*ev)(cancel);
    }
    return !cancel;
}

// The message box appears unless the handler sets the response to 0.
void GridController::raiseError(int dataError)
{
    int response = 1;
    if (events_) {
        EventScope scope(*this);
        events_->Error(dataError, response);
    }
    if (response != 0)
        ports::MsgBox(QStringLiteral("The change was not accepted."), ports::Buttons::OK, ports::Icon::Exclamation);
}

// Text for a locked column, a read-only model or no row is dropped silently. Typing may start the
// edit by itself, without setEditActive and its editStarted signal.
void GridController::setText(const QString& text)
{
    if (bookmark_ < 1 || model_->readOnly()) return;
    if (col_ >= 0 && col_ < model_->columnCount() && model_->column(col_).locked) return;
    if (!editActive_) {
        editActive_ = true;
        cellText_ = model_->editText(bookmark_, col_);
    } else if (text == cellText_) {
        // The editor reporting the text it holds (a list choosing the entry
        // shown) changes nothing.
        return;
    }
    // The cell holds the new text before a new row's start is reported: a
    // refresh then shows it, not the text it replaces.
    cellText_ = text;
    cellModified_ = true;
    // Raised once per new row, and before Change; the flag is set first, so that a handler asking
    // addNewState already gets 2.
    if (isAddNewRow() && !newRowStarted_) {
        newRowStarted_ = true;
        model_->beginPending(bookmark_);
        if (events_) {
            EventScope scope(*this);
            events_->OnAddNew();
        }
    }
    // The bookmark is read again here, since an OnAddNew handler may have moved it.
    model_->beginPending(bookmark_);
    if (events_) {
        EventScope scope(*this);
        events_->Change();
    }
}

// Switching on resets the selection only when the cell was not yet in edit. Switching off commits
// the cell and returns false, still in edit, when a handler refuses the text.
bool GridController::setEditActive(bool on)
{
    if (on) {
        if (bookmark_ < 1 || model_->readOnly()) return false;
        if (!editActive_) {
            editActive_ = true;
            cellModified_ = false;
            cellText_ = model_->editText(bookmark_, col_);
            selStart_ = 0;
            selLength_ = 0;
        }
        emit editStarted();
        return true;
    }
    if (!commitCell()) return false;
    emit editEnded();
    return true;
}

// Fetches text the editor shows but has not reported yet. It goes through setText, so it raises
// Change like typed text; an editor with nothing to give leaves the cell as it is.
void GridController::takeEditorText()
{
    if (!editActive_ || !editorText_) return;
    const std::optional<QString> shown = editorText_();
    if (shown && *shown != cellText_) setText(*shown);
}

// Ends the edit of the current cell and moves its text into the pending row; the store is not
// written here. On a refusal the edit and its text stay, so callers must stop at false.
bool GridController::commitCell()
{
    if (!editActive_) return true;
    takeEditorText();
    // A cell left as it was stores nothing and raises no event.
    if (!cellModified()) {
        editActive_ = false;
        cellModified_ = false;
        return true;
    }
    bool cancel = false;
    if (events_) {
        EventScope scope(*this);
        // The handler is given the value from before the edit, as the typed text enters the
        // pending row only afterwards.
        events_->BeforeColUpdate(col_, model_->cellValue(bookmark_, col_), cancel);
    }
    if (cancel) {
        raiseError(ErrCellUpdateCancelled);
        return false;
    }
    model_->beginPending(bookmark_);
    model_->setPendingValue(col_, cellText_);
    // Cleared before AfterColUpdate, so that a handler reading text() gets the model's text and
    // not the edit buffer.
    cellModified_ = false;
    editActive_ = false;
    if (events_) {
        EventScope scope(*this);
        events_->AfterColUpdate(col_);
    }
    return true;
}

// Stores the current row without leaving it. A clean row returns true with no row events; either
// cancelled check keeps the pending row, though the cell's text has already gone into it.
bool GridController::update()
{
    if (!commitCell()) return false;
    if (!rowDirty()) return true;
    // The cell is left as a move leaves it: its own check comes before the
    // row's.
    if (!raiseCancellable(&GridEvents::BeforeRowColChange)) return false;
    if (!raiseCancellable(&GridEvents::BeforeUpdate)) {
        raiseError(ErrRowUpdateCancelled);
        return false;
    }
    const int stored = model_->commitPending();
    newRowStarted_ = false;
    if (stored > 0) bookmark_ = stored;
    editActive_ = false;
    cellModified_ = false;
    if (events_) {
        EventScope scope(*this);
        events_->AfterUpdate();
    }
    // The stored cell is shown as the store holds it, as after a move.
    emit editEnded();
    emit positionChanged(bookmark_, col_);
    return true;
}

// Commits the cell, asks to leave it, and stores the row if a different bookmark is asked for.
// That test uses the unclamped bookmark: with 3 stored rows and no add-new row, a move from a
// changed row 3 to 4 stores row 3, and clamping then keeps the cursor on it.
bool GridController::moveTo(int bookmark, int col)
{
    if (bookmark == bookmark_ && col == col_) return true;
    if (!commitCell()) return false;
    if (!raiseCancellable(&GridEvents::BeforeRowColChange)) return false;
    if (bookmark != bookmark_ && rowDirty()) {
        const bool wasAddNew = isAddNewRow();
        if (!raiseCancellable(&GridEvents::BeforeUpdate)) {
            raiseError(ErrRowUpdateCancelled);
            return false;
        }
        const int stored = model_->commitPending();
        newRowStarted_ = false;
        // A new row takes the bookmark it was stored under before lastRow is read, so RowColChange
        // names the stored row.
        if (stored > 0 && wasAddNew) bookmark_ = stored;
        if (events_) {
            EventScope scope(*this);
            events_->AfterUpdate();
        }
    }
    const int lastRow = bookmark_;
    const int lastCol = col_;
    // Clamped after the commit, which may have changed the number of rows.
    const int target = clampBookmark(bookmark);
    if (target != bookmark_) {
        // A row that was only looked at leaves nothing behind.
        if (model_->hasPending() && model_->pendingBookmark() != target) model_->discardPending();
        newRowStarted_ = false;
        selStart_ = selLength_ = 0;
    }
    bookmark_ = target;
    col_ = model_->columnCount() > 0 ? std::clamp(col, 0, model_->columnCount() - 1) : 0;
    editActive_ = false;
    cellModified_ = false;
    if (events_) {
        EventScope scope(*this);
        events_->RowColChange(lastRow, lastCol);
    }
    emit positionChanged(bookmark_, col_);
    return true;
}

// With no current row this tries row 1, which clamps back to 0 if the grid is still empty.
bool GridController::moveNextCell()
{
    if (bookmark_ < 1) return moveTo(1, firstEnterableColumn());
    // A changed cell is stored before the next cell is chosen: what it holds
    // may decide which cells of its row the cursor may enter.
    takeEditorText();
    if (cellModified() && !commitCell()) return false;
    for (int c = col_ + 1; c < model_->columnCount(); ++c)
        if (isEnterableColumn(c)) return moveTo(bookmark_, c);
    // Past the last column: the first column of the next row (the add-new
    // row after the last one; the last cell of the add-new row stays put
    // unless its row was started).
    if (bookmark_ >= lastBookmark() && !rowDirty()) return true;
    return moveTo(bookmark_ + 1, firstEnterableColumn());
}

bool GridController::movePreviousCell()
{
    for (int c = col_ - 1; c >= 0; --c)
        if (isEnterableColumn(c)) return moveTo(bookmark_, c);
    if (bookmark_ <= 1) return true;
    int last = -1;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (isEnterableColumn(c)) last = c;
    return moveTo(bookmark_ - 1, last >= 0 ? last : firstVisibleColumn());
}

bool GridController::moveLeft()
{
    for (int c = col_ - 1; c >= 0; --c)
        if (isEnterableColumn(c)) return moveTo(bookmark_, c);
    return true;
}

bool GridController::moveRight()
{
    for (int c = col_ + 1; c < model_->columnCount(); ++c)
        if (isEnterableColumn(c)) return moveTo(bookmark_, c);
    return true;
}

// On the last row a changed row still goes on to moveTo, which stores it even where no further row
// exists.
bool GridController::moveDown()
{
    if (bookmark_ >= lastBookmark() && !rowDirty()) return true;
    return moveTo(bookmark_ + 1, col_);
}

bool GridController::moveUp()
{
    if (bookmark_ <= 1) return true;
    return moveTo(bookmark_ - 1, col_);
}

// Inside an event the move neither asks nor stores: changing row ends the edit and drops another
// row's pending data. Outside, it is an ordinary moveTo that handlers may cancel, so the position
// may be unchanged afterwards.
void GridController::setBookmark(int bookmark)
{
    if (eventDepth_ > 0) {
        const int target = clampBookmark(bookmark);
        if (target != bookmark_) {
            if (model_->hasPending() && model_->pendingBookmark() != target) model_->discardPending();
            newRowStarted_ = false;
            editActive_ = false;
            cellModified_ = false;
        }
        bookmark_ = target;
        emit positionChanged(bookmark_, col_);
        return;
    }
    moveTo(bookmark, col_);
}

// Out-of-range columns are clamped: 9 of 5 columns gives 4. Hidden and locked columns are not
// skipped here, unlike in the cell moves.
void GridController::setCol(int col)
{
    const int c = model_->columnCount() > 0 ? std::clamp(col, 0, model_->columnCount() - 1) : 0;
    if (eventDepth_ > 0) {
        if (c != col_) {
            // The cell in edit keeps its typed text in the row buffer.
            if (cellModified()) {
                model_->beginPending(bookmark_);
                model_->setPendingValue(col_, cellText_);
            }
            editActive_ = false;
            cellModified_ = false;
        }
        col_ = c;
        emit positionChanged(bookmark_, col_);
        return;
    }
    moveTo(bookmark_, c);
}

// The edit state is cleared before the signals go out, so that listeners reading text() no longer
// get the typed text. The position stays.
void GridController::discardRow()
{
    editActive_ = false;
    cellModified_ = false;
    cellText_.clear();
    selStart_ = selLength_ = 0;
    newRowStarted_ = false;
    model_->discardPending();
    emit editEnded();
    emit cellRefreshed();
}

// Writes the cell's own value into the pending row, which gives the row a pending entry without
// new contents.
void GridController::markRowChanged()
{
    if (bookmark_ < 1) return;
    model_->beginPending(bookmark_);
    model_->setPendingValue(col_, model_->cellValue(bookmark_, col_));
}

// The add-new row lies beyond the stored rows and is refused without an event.
bool GridController::deleteCurrentRow()
{
    if (bookmark_ < 1 || bookmark_ > model_->storeRows()) return false;
    if (!raiseCancellable(&GridEvents::BeforeDelete)) {
        raiseError(ErrDeleteCancelled);
        return false;
    }
    editActive_ = false;
    cellModified_ = false;
    newRowStarted_ = false;
    model_->discardPending();
    RowStore* store = model_->store();
    // Bookmarks start at 1 but the store's rows at its lower bound: bookmark 3 is row 2 with a
    // lower bound of 0, and row 3 with 1.
    store->DeleteRow(store->LowerBound(1) + bookmark_ - 1);
    // Selected bookmarks are positions, so after the deletion they would point at other rows.
    selection_.clear();
    model_->reload();
    bookmark_ = clampBookmark(bookmark_);
    emit editEnded();
    emit selectionChanged();
    if (events_) {
        EventScope scope(*this);
        events_->AfterDelete();
    }
    emit positionChanged(bookmark_, col_);
    return true;
}

// Drops unsaved edits and reads the rows anew without raising grid events. A negative bookmark
// keeps the current position, as far as the new row count allows.
void GridController::reopen(int bookmark)
{
    editActive_ = false;
    cellModified_ = false;
    cellText_.clear();
    newRowStarted_ = false;
    model_->discardPending();
    model_->reload();
    bookmark_ = clampBookmark(bookmark >= 0 ? bookmark : bookmark_);
    selection_.removeIf([this](int b) { return b > model_->storeRows(); });
    emit editEnded();
    emit selectionChanged();
    emit positionChanged(bookmark_, col_);
}

void GridController::refresh()
{
    model_->rowChanged(bookmark_);
    emit cellRefreshed();
}

// Delivered later from the event loop, not within this call. The guarded pointer covers a
// controller destroyed meanwhile, and the handlers are looked up at delivery. Moves made by the
// PostEvent handler only reposition.
void GridController::postMessage(int msgId)
{
    QPointer<GridController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, msgId] {
            if (self && self->events_) {
                EventScope scope(*self);
                self->events_->PostEvent(msgId);
            }
        },
        Qt::QueuedConnection);
}

void GridController::setFocus() { emit focusRequested(); }

// Takes stored rows only, each once, and keeps them in the order they were selected.
void GridController::selectBookmark(int bookmark)
{
    if (bookmark < 1 || bookmark > model_->storeRows() || selection_.contains(bookmark)) return;
    selection_.append(bookmark);
    emit selectionChanged();
}

void GridController::toggleBookmark(int bookmark)
{
    if (selection_.removeOne(bookmark)) {
        emit selectionChanged();
        return;
    }
    selectBookmark(bookmark);
}

void GridController::clearSelection()
{
    if (selection_.isEmpty()) return;
    selection_.clear();
    emit selectionChanged();
}

// Only the lower end is limited; the signal goes out even when the value is unchanged.
void GridController::setFirstRow(int bookmark)
{
    firstRow_ = std::max(1, bookmark);
    emit firstRowChanged(firstRow_);
}
