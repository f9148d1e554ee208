// The keys of a table window: the grid's keys and those of the window's own
// buttons, the function keys and the line keys (Ctrl+End, Ctrl+Insert,
// Ctrl+Delete), and the keys sent by the tutorial.
#include "editors/frame/TableEditorTemplate.h"

#include "core/RowsInEdit.h"
#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

int vbKeyCode(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbkeys::Return;
    case Qt::Key_Escape: return vbkeys::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbkeys::Tab;
    case Qt::Key_End: return vbkeys::End;
    case Qt::Key_Home: return vbkeys::Home;
    case Qt::Key_Insert: return vbkeys::Insert;
    case Qt::Key_Delete: return vbkeys::Delete;
    case Qt::Key_Left: return vbkeys::Left;
    case Qt::Key_Right: return vbkeys::Right;
    case Qt::Key_Up: return vbkeys::Up;
    case Qt::Key_Down: return vbkeys::Down;
    case Qt::Key_PageUp: return vbkeys::PageUp;
    case Qt::Key_PageDown: return vbkeys::PageDown;
    case Qt::Key_Backspace: return vbkeys::Back;
    default: break;
    }
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return vbkeys::F1 + (e->key() - Qt::Key_F1);
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return 48 + (e->key() - Qt::Key_0);
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 65 + (e->key() - Qt::Key_A);
    if (e->key() == Qt::Key_Space) return vbkeys::Space;
    return 0;
}

int vbShift(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbkeys::ShiftMask;
    if (m & Qt::ControlModifier) s |= vbkeys::CtrlMask;
    if (m & Qt::AltModifier) s |= vbkeys::AltMask;
    return s;
}

// The table window of any netlist holding a row in edit, if one does.
TableEditorTemplate* WindowWithRowInEdit()
{
    for (TableEditorForm* form : core::FormsWithRowInEdit())
        if (auto* t = dynamic_cast<TableEditorTemplate*>(form)) return t;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- keys

bool TableEditorTemplate::handleViewKey(QKeyEvent* event)
{
    int key = vbKeyCode(event);
    if (key == 0) return false;
    const int shift = vbShift(event->modifiers());
    Form_KeyDown(key, shift);
    if (key == 0) return true;
    TDBGrid1_KeyDown(key, shift);
    if (key == 0 || key == vbkeys::Escape) return true;
    return false;
}

void TableEditorTemplate::watchControlKeys()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool inGrid = TDBGrid1 && (w == TDBGrid1 || TDBGrid1->isAncestorOf(w));
        if (!inGrid && w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    }
}

bool TableEditorTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != this
        && handleControlKey(qobject_cast<QAbstractButton*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TableEditorTemplate::handleControlKey(QAbstractButton* button, QKeyEvent* event)
{
    // Enter presses a focused button, as Space does.
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        button->click();
        return true;
    }
    int key = vbKeyCode(event);
    const int shift = vbShift(event->modifiers());
    const bool functionKey = key == vbkeys::F3 || (key >= vbkeys::F5 && key <= vbkeys::F8);
    const bool lineKey =
        (shift & vbkeys::CtrlMask) && (key == vbkeys::End || key == vbkeys::Insert || key == vbkeys::Delete);
    if (!functionKey && !lineKey) return false;
    Form_KeyDown(key, shift);
    if (key != 0 && lineKey) LineKey(key, shift);
    return true;
}

void TableEditorTemplate::Form_KeyDown(int& keyCode, int shift)
{
    modGlobals::ShowRecordCount(true);
    modFormSupport::FormKeyDown(*this, keyCode, shift);
    if (keyCode == 0 || modGlobals::g().EditInProgress) return;
    // A key the window acted on goes no further: passed on from a cell
    // editor to its grid, it would act again.
    if (keyCode >= vbkeys::F5 && keyCode <= vbkeys::F8 && !readOnly_ && FunctionKey(keyCode)) keyCode = 0;
}

void TableEditorTemplate::Form_KeyPress(int& keyAscii)
{
    try {
        FilterKeyPress(keyAscii);
    } catch (const std::exception&) {
        // A failing filter lets the key through.
    }
    if (keyAscii == vbkeys::Escape) controller_.discardRow();
}

void TableEditorTemplate::FilterKeyPress(int& keyAscii) { modGridSupport::GridCellKeyPress(*this, keyAscii); }

void TableEditorTemplate::FilterPastedKey(int& keyAscii) { modGridSupport::GridCellPastedKey(*this, keyAscii); }

void TableEditorTemplate::TDBGrid1_KeyDown(int& keyCode, int shift)
{
    GridKeyDown(keyCode, shift);
    // Whatever key comes (one the window took for itself, or none, as
    // Replace starts), an Escape before it no longer counts.
    escapePressed_ = false;
    if (keyCode == 0) return;
    if (keyCode == vbkeys::Escape && !EditPending() && modGlobals::g().EditInProgress) {
        // The row in edit is another window's (the docked sequence window
        // while this one is active): Escape drops it there.
        if (TableEditorTemplate* other = WindowWithRowInEdit(); other && other != this) {
            other->SendEscape();
            keyCode = 0;
            return;
        }
    }
    if (keyCode == vbkeys::Escape) {
        escapePressed_ = true;
        SetEditMode(false);
        if (InsertMode > 0) {
            const int b = controller_.bookmark();
            if (b >= 1 && b <= table_->gridarray.RowCount()) {
                BeforeInsertedRowRemoved(b);
                controller_.discardRow();
                controller_.deleteCurrentRow();
            }
            escapePressed_ = false;
            InsertMode = 0;
            insertPending_ = false;
        }
        controller_.discardRow();
        controller_.setCol(0);
        controller_.setFocus();
        return;
    }
    LineKey(keyCode, shift);
}

void TableEditorTemplate::LineKey(int& keyCode, int shift)
{
    if (!(shift & vbkeys::CtrlMask) || readOnly_) return;
    // Ctrl+Ins while a cell is typed does what Insert Line does: the row is
    // stored through its checks first, then the new row goes above it.
    if (modGlobals::g().EditInProgress && keyCode != vbkeys::Insert) return;
    switch (keyCode) {
    case vbkeys::End:
        cmdAdd_Click();
        keyCode = 0;
        break;
    case vbkeys::Insert:
        cmdInsert_Click();
        keyCode = 0;
        break;
    case vbkeys::Delete:
        cmdDelete_Click();
        keyCode = 0;
        break;
    default:
        break;
    }
}

void TableEditorTemplate::SendKeys(int keyCode, int shift)
{
    Form_KeyDown(keyCode, shift);
    if (keyCode == 0) return;
    TDBGrid1_KeyDown(keyCode, shift);
    switch (keyCode) {
    case vbkeys::Tab:
        (shift & vbkeys::ShiftMask) ? controller_.movePreviousCell() : controller_.moveNextCell();
        break;
    case vbkeys::Down: controller_.moveDown(); break;
    case vbkeys::Up: controller_.moveUp(); break;
    case vbkeys::Left: controller_.moveLeft(); break;
    case vbkeys::Right: controller_.moveRight(); break;
    default: break;
    }
}

void TableEditorTemplate::TDBGrid1_KeyUp() { controller_.postMessage(14); }
