#include "platform/grid/TableGridView.h"

#include "platform/grid/GridDelegates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>

TableGridView::TableGridView(QWidget* parent)
    : QTableView(parent), lineDelegate_(new GridLineEditDelegate(this)), dropDelegate_(new GridDropDownDelegate(this))
{
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(lineDelegate_);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The row selectors are wide enough for the current-row mark on any row.
    verticalHeader()->setMinimumWidth(
        verticalHeader()->fontMetrics().horizontalAdvance(TableGridModel::currentRowMark())
        + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader()) + 4);
    verticalHeader()->setSectionsClickable(true);
    // Pressed, a row selector moved the grid to its row (the view's own answer
    // to the press): where that move was refused, the click selects nothing.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const int bm = section + 1;
        if (!controller_ || controller_->bookmark() != bm) return;
        const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
        if (mods & Qt::ShiftModifier) {
            // From the last row selector clicked (else the current row) to
            // this one; with Ctrl added to the rows already selected.
            const int anchor = std::min(selectorAnchor_ > 0 ? selectorAnchor_ : std::max(1, controller_->bookmark()),
                                        std::max(bm, controller_->model()->rowCount()));
            if (!(mods & Qt::ControlModifier)) controller_->clearSelection();
            for (int r = std::min(anchor, bm); r <= std::max(anchor, bm); ++r) controller_->selectBookmark(r);
        } else if (mods & Qt::ControlModifier) {
            controller_->toggleBookmark(bm);
            selectorAnchor_ = bm;
        } else {
            controller_->clearSelection();
            controller_->selectBookmark(bm);
            selectorAnchor_ = bm;
        }
        if (keyOrMouseUp) keyOrMouseUp();
    });
    views().append(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

TableGridView::~TableGridView()
{
    views().removeAll(this);
    // The children go after this (an open cell list losing the keys among
    // them): the focus changes they make must not reach a grid half gone.
    if (qApp) disconnect(qApp, nullptr, this, nullptr);
}

QList<TableGridView*>& TableGridView::views()
{
    static QList<TableGridView*> list;
    return list;
}

int& TableGridView::focusMovesHeld()
{
    static int depth = 0;
    return depth;
}

TableGridView::FocusMovesHeld::FocusMovesHeld() { ++focusMovesHeld(); }

TableGridView::FocusMovesHeld::~FocusMovesHeld()
{
    if (--focusMovesHeld() > 0) return;
    for (TableGridView* v : views()) {
        const QWidget* keys = v->window() ? v->window()->focusWidget() : nullptr;
        v->hadFocus_ = keys && (keys == v || v->isAncestorOf(keys));
    }
}

void TableGridView::focusMoved(QWidget* now)
{
    if (focusMovesHeld() > 0) return;
    // A message box, a dialog or another program taking the focus is no
    // move away from the grid: the focus comes back when it closes.
    if (!now || now->window() != window()) return;
    // Nor is the menu bar taking the keys for a menu opened by its access key
    // (Alt and a letter, or Alt alone): the menu opens as on a click, and the
    // keys come back to the grid when it closes without a command.
    if (qobject_cast<QMenuBar*>(now)) return;
    const bool inside = now == this || isAncestorOf(now);
    if (inside && !hadFocus_) {
        // The grid the focus came from hears of it first, whichever grid
        // was made first.
        QList<QPointer<TableGridView>> others;
        for (TableGridView* v : views())
            if (v != this && v->hadFocus_) others << v;
        for (const QPointer<TableGridView>& v : others)
            if (v) v->focusMoved(now);
        // (The grid left may have kept the focus, asked about its edit.)
        QWidget* focus = QApplication::focusWidget();
        if (hadFocus_ || !focus || !(focus == this || isAncestorOf(focus))) return;
        hadFocus_ = true;
        if (gotFocus) gotFocus();
        if (std::exchange(reopenOnFocus_, false) && hadFocus_ && controller_ && controller_->editActive() && !editor_
            && currentIndex().isValid())
            reopenCell();
    } else if (!inside && hadFocus_) {
        hadFocus_ = false;
        focusLeftGrid();
    }
}

void TableGridView::setController(GridController* controller)
{
    if (controller_) {
        disconnect(controller_, nullptr, this, nullptr);
        controller_->setEditorTextSource(nullptr);
    }
    controller_ = controller;
    if (!controller) {
        setModel(nullptr);
        return;
    }
    setModel(controller->model());
    controller->setEditorTextSource([view = QPointer<TableGridView>(this)]() -> std::optional<QString> {
        if (!view || !view->editor_ || !view->controller_) return std::nullopt;
        const QModelIndex at = view->currentIndex();
        if (at.row() != view->controller_->bookmark() - 1 || at.column() != view->controller_->col()) return std::nullopt;
        // Only a list's editor changes its text on its own (its inline completion).
        if (auto* cb = qobject_cast<QComboBox*>(view->editor_.data())) return cb->currentText();
        return std::nullopt;
    });
    connect(controller, &GridController::positionChanged, this, [this] { syncPosition(); });
    connect(controller, &GridController::editStarted, this, [this] {
        syncPosition();
        if (!openingEditor_ && !editor_ && currentIndex().isValid())
            QTableView::edit(currentIndex(), AllEditTriggers, nullptr);
    });
    connect(controller, &GridController::editEnded, this, [this] { closeEditorQuietly(); });
    connect(controller, &GridController::cellRefreshed, this, [this] {
        if (editor_ && controller_) {
            // The text and then the controller's selection (a completed
            // remainder stays selected, so the next key overtypes it).
            const int selStart = controller_->selStart();
            const int selLength = controller_->selLength();
            QLineEdit* le = qobject_cast<QLineEdit*>(editor_.data());
            if (le) {
                if (le->text() != controller_->text()) le->setText(controller_->text());
            } else if (auto* cb = qobject_cast<QComboBox*>(editor_.data())) {
                if (cb->currentText() != controller_->text()) cb->setEditText(controller_->text());
                le = cb->lineEdit();
            }
            if (le && selLength > 0 && selStart + selLength <= le->text().size()
                && (le->selectionStart() != selStart || le->selectedText().size() != selLength))
                le->setSelection(selStart, selLength);
        }
        viewport()->update();
    });
    connect(controller, &GridController::selectionChanged, this, [this] { syncSelection(); });
    connect(controller, &GridController::focusRequested, this, [this] {
        if (editor_) editor_->setFocus();
        else setFocus();
    });
    connect(controller, &GridController::firstRowChanged, this, [this](int bm) {
        if (syncing_ || !model()) return;
        syncing_ = true;
        verticalScrollBar()->setValue(std::max(0, bm - 1));
        syncing_ = false;
    });
    // The cell editor is closed before a reread of the rows, as the view
    // closes one: the keys it held go to the grid, and the cell being typed
    // opens again once the rows are read. Let go of in the reset, it would
    // pass the keys on as it hides, as a Tab: the cell stored, with its
    // checks and questions, and the next one entered.
    connect(controller->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { closeEditorQuietly(); });
    connect(controller->model(), &QAbstractItemModel::modelReset, this, [this] {
        syncColumns();
        syncPosition();
        // A cell being typed stays open across a reread of the rows (the
        // view let go of its editor): the text typed is still the cell's.
        // Opening takes the focus: a grid the focus is not in (reread from
        // another window) opens it when the focus comes back.
        if (controller_ && controller_->editActive() && !editor_ && currentIndex().isValid()) {
            if (hadFocus_)
                reopenCell();
            else
                reopenOnFocus_ = true;
        }
    });
    syncColumns();
    syncPosition();
}

double TableGridView::twipsPerPixelX() const { return 1440.0 / std::max(1, logicalDpiX()); }
double TableGridView::twipsPerPixelY() const { return 1440.0 / std::max(1, logicalDpiY()); }

void TableGridView::setSplitColumnHidden(int col, bool hidden)
{
    if (hidden) splitHidden_.insert(col);
    else splitHidden_.remove(col);
    syncColumns();
}

void TableGridView::syncColumns()
{
    if (!controller_) return;
    TableGridModel* m = controller_->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const GridColumn& col = m->column(c);
        const bool hidden = !col.visible || splitHidden_.contains(c) || col.width <= 0;
        setColumnHidden(c, hidden);
        // A column is never narrower than its caption, so no header is cut.
        if (!hidden)
            setColumnWidth(c, std::max({1, int(col.width / twipsPerPixelX() + 0.5), horizontalHeader()->sectionSizeHint(c)}));
        setItemDelegateForColumn(c, col.valueList.isEmpty() ? static_cast<QAbstractItemDelegate*>(lineDelegate_)
                                                            : static_cast<QAbstractItemDelegate*>(dropDelegate_));
    }
}

void TableGridView::storeColumnWidths()
{
    if (!controller_) return;
    TableGridModel* m = controller_->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!isColumnHidden(c)) m->column(c).width = int(columnWidth(c) * twipsPerPixelX() + 0.5);
}

void TableGridView::syncPosition()
{
    if (!controller_ || !model()) return;
    syncing_ = true;
    const int row = controller_->bookmark() - 1;
    const QModelIndex idx = model()->index(row, controller_->col());
    if (idx.isValid() && idx != currentIndex()) {
        closeEditorQuietly();
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        if (!follower_) scrollTo(idx);
    }
    syncing_ = false;
    reportViewport();
}

void TableGridView::syncSelection()
{
    if (!controller_ || !selectionModel()) return;
    QItemSelection sel;
    const int cols = model()->columnCount();
    for (int bm : controller_->selectedBookmarks())
        sel.select(model()->index(bm - 1, 0), model()->index(bm - 1, cols - 1));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void TableGridView::closeEditorQuietly()
{
    if (!editor_) return;
    QWidget* e = editor_;
    editor_ = nullptr;
    closingQuietly_ = true;
    closeEditorKeepingKeys(e, QAbstractItemDelegate::NoHint);
    closingQuietly_ = false;
}

void TableGridView::closeEditorKeepingKeys(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The keys the editor held stay with the grid, also while another window
    // (a dialog of the program) is in front: when its window is entered
    // again they come back to the row being typed, not to the window's first
    // control, which would leave the row.
    QWidget* held = window()->focusWidget();
    const bool keys = held && (held == editor || editor->isAncestorOf(held));
    QAbstractItemView::closeEditor(editor, hint);
    if (keys && focusPolicy() != Qt::NoFocus && window()->focusWidget() != this) setFocus();
}

QLineEdit* TableGridView::editorLine() const
{
    if (auto* cb = qobject_cast<QComboBox*>(editor_.data())) return cb->lineEdit();
    return qobject_cast<QLineEdit*>(editor_.data());
}

void TableGridView::reopenCell()
{
    // The cell opens as it was left: the cursor or the selection where they
    // were, so the next key goes on with the text typed.
    const int start = controller_->selStart();
    const int length = controller_->selLength();
    QTableView::edit(currentIndex(), AllEditTriggers, nullptr);
    QLineEdit* le = editorLine();
    if (!le || start > le->text().size()) return;
    if (length > 0 && start + length <= le->text().size()) le->setSelection(start, length);
    else le->setCursorPosition(start);
}

void TableGridView::reset()
{
    // The editor goes with the others; closing it again later would ask the
    // view for an editor it no longer holds.
    editor_ = nullptr;
    QTableView::reset();
}

void TableGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (closingQuietly_ || !controller_) {
        closeEditorKeepingKeys(editor, hint);
        return;
    }
    // The delegate's own endings (focus out, Enter, Tab) store the cell
    // through the controller; a refused cell keeps its editor.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        controller_->discardRow();
        return;
    }
    if (!controller_->commitCell()) return;
    if (editor == editor_) editor_ = nullptr;
    closingQuietly_ = true;
    closeEditorKeepingKeys(editor, QAbstractItemDelegate::NoHint);
    closingQuietly_ = false;
    if (hint == QAbstractItemDelegate::EditNextItem) navigateNext();
    else if (hint == QAbstractItemDelegate::EditPreviousItem) navigatePrevious();
}

bool TableGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!controller_ || !index.isValid()) return QTableView::edit(index, trigger, event);
    if (index.row() != controller_->bookmark() - 1 || index.column() != controller_->col()) {
        if (trigger == AllEditTriggers) return false;
        if (!controller_->moveTo(index.row() + 1, index.column())) return false;
    }
    // Only a trigger the view takes opens the cell: the cursor put on a cell
    // (by a move, a reread of the rows, a split that only shows) opens none.
    if (index.flags().testFlag(Qt::ItemIsEditable) && !controller_->editActive() && trigger != AllEditTriggers
        && (editTriggers() & trigger)) {
        openingEditor_ = true;
        controller_->setEditActive(true);
        openingEditor_ = false;
    }
    return QTableView::edit(index, trigger, event);
}

void TableGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!syncing_ && controller_ && current.isValid() && model() == controller_->model()
        && (current.row() != controller_->bookmark() - 1 || current.column() != controller_->col())) {
        // The grid's move comes first, through its checks, while the cell
        // being typed is still open: refused, the view's cursor goes back to
        // the cell, which keeps its editor and text (one message, not one for
        // the editor closing and another for the move).
        if (!controller_->moveTo(current.row() + 1, current.column())) {
            const QModelIndex at = model()->index(controller_->bookmark() - 1, controller_->col());
            syncing_ = true;
            if (at.isValid()) selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
            syncing_ = false;
            return;
        }
        // Moved: the move stored the cell left, whose editor goes. The grid's
        // own events may have placed the cursor elsewhere since.
        closeEditorQuietly();
        if (currentIndex() != current) return;
    }
    QTableView::currentChanged(current, previous);
}

bool TableGridView::navigateNext() { return navigate(Qt::Key_Tab, Qt::NoModifier); }
bool TableGridView::navigatePrevious() { return navigate(Qt::Key_Backtab, Qt::ShiftModifier); }

bool TableGridView::navigate(int key, Qt::KeyboardModifiers mods)
{
    if (!controller_) return false;
    const bool hadEditor = editor_ != nullptr;
    bool ok = true;
    switch (key) {
    case Qt::Key_Tab:
        ok = (mods & Qt::ShiftModifier) ? controller_->movePreviousCell() : controller_->moveNextCell();
        break;
    case Qt::Key_Backtab:
        ok = controller_->movePreviousCell();
        break;
    case Qt::Key_Down:
        ok = controller_->moveDown();
        break;
    case Qt::Key_Up:
        ok = controller_->moveUp();
        break;
    case Qt::Key_Left:
        ok = controller_->moveLeft();
        break;
    case Qt::Key_Right:
        ok = controller_->moveRight();
        break;
    case Qt::Key_PageDown:
        ok = controller_->moveTo(controller_->bookmark() + std::max(1, controller_->visibleRows() - 1), controller_->col());
        break;
    case Qt::Key_PageUp:
        ok = controller_->moveTo(controller_->bookmark() - std::max(1, controller_->visibleRows() - 1), controller_->col());
        break;
    default:
        return false;
    }
    if (ok) {
        if (!controller_->editActive()) closeEditorQuietly();
        syncPosition();
        if (hadEditor) setFocus();
    }
    return true;
}

bool TableGridView::handleKey(QKeyEvent* event, bool fromEditor)
{
    if (keyDownHandler && keyDownHandler(event)) return true;
    if (fromEditor && pasteIntoCell && event->matches(QKeySequence::Paste)) {
        pasteIntoCell(QApplication::clipboard()->text());
        return true;
    }
    const int key = event->key();
    // Alt+Down and F4 open a list cell's list.
    const bool listKey = (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))
                         || (key == Qt::Key_F4 && !(event->modifiers() & ~Qt::KeypadModifier));
    if (listKey && openCellList()) return true;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return navigate(key, event->modifiers());
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Inside an editor the arrows move the text cursor.
        if (fromEditor) return false;
        return navigate(key, event->modifiers());
    case Qt::Key_Escape:
        if (controller_) controller_->discardRow();
        return true;
    default:
        break;
    }
    // A typed character goes through the column's key filter. A key held
    // with Ctrl (Ctrl+X, Ctrl+C...) types nothing: the editor acts on it.
    const QString t = event->text();
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (fromEditor && controller_ && keyPressFilter && t.size() == 1 && t.at(0).isPrint() &&
        held != Qt::ControlModifier) {
        QChar ch = t.at(0);
        QString current = controller_->text();
        const int s = std::clamp(controller_->selStart(), 0, int(current.size()));
        const int e = std::clamp(s + controller_->selLength(), 0, int(current.size()));
        const QString remaining = current.left(s) + current.mid(e);
        if (!keyPressFilter(controller_->col(), ch, remaining)) return true;
        if (ch != t.at(0)) {
            if (QLineEdit* le = editorLine()) le->insert(QString(ch));
            return true;
        }
    }
    return false;
}

bool TableGridView::openCellList()
{
    if (!controller_ || !model()) return false;
    const QModelIndex at = model()->index(controller_->bookmark() - 1, controller_->col());
    if (!at.isValid() || itemDelegateForColumn(at.column()) != dropDelegate_) return false;
    if (!editor_) {
        if (!at.flags().testFlag(Qt::ItemIsEditable)) return false;
        if (currentIndex() != at) syncPosition();
        edit(at, EditKeyPressed, nullptr);
    }
    auto* list = qobject_cast<QComboBox*>(editor_.data());
    if (!list) return false;
    // The list opens at the cell's entry (Enter keeps it).
    list->showPopup();
    return true;
}

void TableGridView::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the grid while its cell editor is open belong to the
    // editor.
    if (forwardingToEditor_) {
        // The editor passed the key on (a lone modifier such as Shift, say):
        // it goes on to the grid's parents, never back to the editor.
        event->ignore();
        return;
    }
    if (editor_) {
        QWidget* target = editorLine() ? editorLine() : editor_.data();
        forwardingToEditor_ = true;
        QCoreApplication::sendEvent(target, event);
        forwardingToEditor_ = false;
        return;
    }
    if (handleKey(event, false)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableGridView::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    if (keyOrMouseUp) keyOrMouseUp();
}

void TableGridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (controller_ && idx.isValid()) {
        if (idx.row() != controller_->bookmark() - 1 || idx.column() != controller_->col()) {
            if (!controller_->moveTo(idx.row() + 1, idx.column())) {
                event->accept();
                return;
            }
        }
        controller_->clearSelection();
    }
    QTableView::mousePressEvent(event);
    syncPosition();
}

void TableGridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (keyOrMouseUp) keyOrMouseUp();
}

void TableGridView::focusInEvent(QFocusEvent* event) { QTableView::focusInEvent(event); }
void TableGridView::focusOutEvent(QFocusEvent* event) { QTableView::focusOutEvent(event); }

void TableGridView::focusLeftGrid()
{
    if (lostFocus) lostFocus();
}

void TableGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    reportViewport();
}

void TableGridView::paintEvent(QPaintEvent* event)
{
    // Not within the paint: a reload changes what is being painted.
    if (auto* m = controller_ ? controller_->model() : nullptr; m && m->behindStore())
        QMetaObject::invokeMethod(m, &TableGridModel::catchUp, Qt::QueuedConnection);
    QTableView::paintEvent(event);
}

void TableGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    reportViewport();
}

void TableGridView::reportViewport()
{
    if (!controller_ || syncing_ || follower_) return;
    syncing_ = true;
    const int first = rowAt(0);
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    controller_->setVisibleRows(std::max(1, viewport()->height() / rowHeight));
    if (first >= 0 && first + 1 != controller_->firstRow()) controller_->setFirstRow(first + 1);
    syncing_ = false;
}
