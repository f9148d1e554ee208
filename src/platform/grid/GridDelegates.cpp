#include "platform/grid/GridDelegates.h"

#include "platform/comboboxes.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "platform/textedits.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Whether the editor is still the view's open cell editor: a closing editor
// (the cursor has moved on) no longer types into the current cell.
bool isOpenEditor(TableGridView* view, QWidget* editor) { return editor && view->cellEditor() == editor; }

// Set on a cell editor's line while a key pressed in it is handled: the edit
// it makes then is the key's. Any other event of the user's (the mouse, a
// drop, an input method's text, the focus moving) ends the key's turn.
const char* const kKeyEditing = "tavoGridKeyEditing";

QLineEdit* lineOf(QObject* editor)
{
    if (auto* cb = qobject_cast<QComboBox*>(editor)) return cb->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

bool endsKeysTurn(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return true;
    default:
        return false;
    }
}

void wireLineEdit(QLineEdit* le, TableGridView* view)
{
    QWidget* owner = qobject_cast<QComboBox*>(le->parentWidget()) ? le->parentWidget() : static_cast<QWidget*>(le);
    QObject::connect(le, &QLineEdit::textEdited, view, [view, owner, le](const QString& t) {
        if (!view->controller() || !isOpenEditor(view, owner)) return;
        if (view->pasteIntoCell && !le->property(kKeyEditing).toBool()) {
            // Text the editor took in without a key (a middle-click paste,
            // its context menu's Paste, a drop, an input method) goes in as
            // the paste key puts it: the editor shows the cell as it was
            // until the paste has put the text over the part it replaced.
            const QString was = view->controller()->text();
            const textedits::Span span = textedits::SpanOf(was, t);
            const QString in = span.In(t);
            if (!in.isEmpty()) {
                const int length = int(was.size() - span.head - span.tail);
                le->setText(was);
                if (length > 0) le->setSelection(int(span.head), length);
                else le->setCursorPosition(int(span.head));
                view->controller()->setCellSelection(int(span.head), length);
                view->pasteIntoCell(in);
                return;
            }
        }
        QString now = t;
        if (view->enteredCharacter) {
            const textedits::Span span = textedits::SpanOf(view->controller()->text(), now);
            const QString came = span.In(now);
            QString in = came;
            for (QChar& c : in) c = view->enteredCharacter(c);
            if (in != came) {
                now = span.With(now, in);
                le->setText(now);
                le->setCursorPosition(int(span.head + in.size()));
            }
        }
        view->controller()->setText(now);
    });
    auto reportSelection = [le, view] {
        if (!view->controller()) return;
        if (le->hasSelectedText()) view->controller()->setCellSelection(le->selectionStart(), int(le->selectedText().size()));
        else view->controller()->setCellSelection(le->cursorPosition(), 0);
    };
    QObject::connect(le, &QLineEdit::selectionChanged, view, reportSelection);
    QObject::connect(le, &QLineEdit::cursorPositionChanged, view, reportSelection);
}

// A list cell's box: however its list is opened (its arrow, F4, Alt+Down), the
// list opens at the cell's entry, or at the one it names in other letters,
// which only an Enter or a click then chooses.
class GridListBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        QComboBox::showPopup();
        int row = findText(currentText());
        if (row < 0) row = findText(currentText(), Qt::MatchFixedString);
        if (row < 0 || !view()) return;
        const QModelIndex entry = model()->index(row, modelColumn());
        view()->setCurrentIndex(entry);
        view()->scrollTo(entry);
    }
};

QString editorText(TableGridView* view, const QModelIndex& index)
{
    GridController* c = view->controller();
    if (c && c->editActive() && index.row() == c->bookmark() - 1 && index.column() == c->col()) return c->text();
    return index.data(Qt::EditRole).toString();
}

}  // namespace

GridLineEditDelegate::GridLineEditDelegate(TableGridView* view) : QStyledItemDelegate(view), view_(view) {}

QWidget* GridLineEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* le = new QLineEdit(parent);
    le->setFrame(false);
    wireLineEdit(le, view_);
    view_->editorCreated(le);
    return le;
}

void GridLineEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        const QString t = editorText(view_, index);
        if (le->text() != t) le->setText(t);
    }
}

void GridLineEditDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The controller stores the cell when the cursor leaves it.
}

bool GridLineEditDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (QLineEdit* line = lineOf(object)) {
        if (event->type() == QEvent::KeyPress) line->setProperty(kKeyEditing, true);
        else if (endsKeysTurn(event->type())) line->setProperty(kKeyEditing, false);
    }
    if (event->type() == QEvent::KeyPress) {
        if (view_->handleKey(static_cast<QKeyEvent*>(event), true)) return true;
        // Navigation and Escape are the view's; the line edit keeps the rest.
        return false;
    }
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) {
        // A key or mouse released in the cell editor is released in the grid
        // (the editor takes the event, so it never reaches the view).
        if (view_->keyOrMouseUp) view_->keyOrMouseUp();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // The menu bar taking the keys (Alt, a menu's access key) leaves the
        // editor its selected text, as a menu opened by the mouse does: Edit >
        // Cut and Copy act on it, and the keys come back to it as it was.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
            QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(object, &toMenu);
            return true;
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridLineEditDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!view_ || index != view_->currentIndex()) return;
    const QWidget* keys = view_->window()->focusWidget();
    if (keys == view_ || keys == view_->viewport()) option->state |= QStyle::State_HasFocus;
}

GridDropDownDelegate::GridDropDownDelegate(TableGridView* view) : GridLineEditDelegate(view) {}

QWidget* GridDropDownDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* cb = new GridListBox(parent);
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->addItems(index.data(TableGridModel::ValueListRole).toStringList());
    cb->lineEdit()->installEventFilter(const_cast<GridDropDownDelegate*>(this));
    // The box left (the keys going to its own list, another window, the
    // window closed) is no choice of an entry: the toolkit would put the
    // entry named like the text in other letters in its place ("test"
    // becoming "TEST") and report it as chosen. The cell keeps what it shows.
    QObject::disconnect(cb->lineEdit(), &QLineEdit::editingFinished, cb, nullptr);
    comboboxes::KeepTextOnCompletionKeys(cb);
    comboboxes::WheelFromShownEntry(cb);
    wireLineEdit(cb->lineEdit(), view_);
    // The list choosing the entry the cell holds changes nothing: the list
    // reports it again as the keys leave it, also when it is left open on a
    // row already stored.
    QObject::connect(cb, &QComboBox::activated, view_, [cb, view = view_](int) {
        GridController* c = view->controller();
        if (c && isOpenEditor(view, cb) && cb->currentText() != c->text()) c->setText(cb->currentText());
    });
    cb->setProperty("gridEditorOpening", true);
    view_->editorCreated(cb);
    return cb;
}

void GridDropDownDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        const QString t = editorText(view_, index);
        if (cb->currentText() != t) cb->setEditText(t);
        // As a line editor does when it opens: the first key typed replaces
        // the text (later refreshes keep the user's selection).
        if (cb->property("gridEditorOpening").toBool()) {
            cb->setProperty("gridEditorOpening", false);
            cb->lineEdit()->selectAll();
        }
    }
}
