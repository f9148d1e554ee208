#include "core/StorableKeys.h"

#include "platform/ports.h"
#include "platform/textcodec.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace core {

namespace {

const char* const kAnyText = "tavoTakesAnyText";

// A widget that takes typed text: a text box, an editable list box, or a
// grid (a key typed on a cell starts its editing with that key).
bool TakesText(QObject* o)
{
    if (!o->isWidgetType()) return false;
    for (QObject* w = o; w; w = w->parent())
        if (w->property(kAnyText).toBool() || qobject_cast<QFileDialog*>(w)) return false;
    if (auto* combo = qobject_cast<QComboBox*>(o)) return combo->isEditable();
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) ||
           qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QAbstractItemView*>(o);
}

bool ReadOnlyBox(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(o)) return e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->isReadOnly();
    return false;
}

// The text box a mouse event on o reaches: o itself, or the box whose
// viewport o is (a multi-line box takes its mouse events there).
QWidget* BoxOf(QObject* o)
{
    if (!o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        if (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)) return area;
    return w;
}

// The box's own context menu (null for a box that has none of its own).
QMenu* StandardMenu(QWidget* box, const QPoint& pos)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->createStandardContextMenu();
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->createStandardContextMenu(pos);
    if (auto* e = qobject_cast<QTextEdit*>(box)) return e->createStandardContextMenu(pos);
    return nullptr;
}

// A box's own Paste item: named so, or (a line box's, which is not named)
// the item that shows the paste key.
bool IsPasteAction(const QAction& a)
{
    static const QString key = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return a.objectName() == QLatin1String("edit-paste") || (!key.isEmpty() && a.text().endsWith(key));
}

class StorableKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ContextMenu || type == QEvent::MouseButtonRelease || type == QEvent::Drop)
            return RefusedByMouse(watched, event);
        if (type != QEvent::KeyPress && type != QEvent::InputMethod) return false;
        if (!TakesText(watched)) return false;
        bool refused = false;
        if (type == QEvent::InputMethod) {
            refused = !textcodec::CanStore(static_cast<QInputMethodEvent*>(event)->commitString());
        } else {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                refused = !ReadOnlyBox(watched) && !qobject_cast<QAbstractItemView*>(watched) &&
                          !textcodec::CanStore(QApplication::clipboard()->text());
            else
                refused = !textcodec::CanStore(key->text());
        }
        if (!refused) return false;
        ports::beeper().Beep();
        return true;
    }

    // The ways text comes in by the mouse meet the rule of the paste key: the
    // context menu offers Paste only for text the file can hold; a middle
    // click (the selection's paste) and a drop of other text are refused.
    static bool RefusedByMouse(QObject* watched, QEvent* event)
    {
        QWidget* box = BoxOf(watched);
        if (!box || !TakesText(box) || ReadOnlyBox(box) || qobject_cast<QAbstractItemView*>(box)) return false;
        switch (event->type()) {
        case QEvent::ContextMenu: {
            if (textcodec::CanStore(QApplication::clipboard()->text())) return false;
            auto* e = static_cast<QContextMenuEvent*>(event);
            QMenu* menu = StandardMenu(box, e->pos());
            if (!menu) return false;
            for (QAction* a : menu->actions())
                if (IsPasteAction(*a)) a->setEnabled(false);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(e->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
            const QClipboard* c = QApplication::clipboard();
            if (!c->supportsSelection() || textcodec::CanStore(c->text(QClipboard::Selection))) return false;
            break;
        }
        case QEvent::Drop: {
            const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
            if (!data || textcodec::CanStore(data->text())) return false;
            static_cast<QDropEvent*>(event)->ignore();
            break;
        }
        default:
            return false;
        }
        ports::beeper().Beep();
        return true;
    }
};

}  // namespace

void TakesAnyText(QWidget* box) { box->setProperty(kAnyText, true); }

void InstallStorableKeys()
{
    static QPointer<StorableKeyFilter> installed;
    if (installed || !qApp) return;
    installed = new StorableKeyFilter(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace core
