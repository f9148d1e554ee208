#include "core/StorableKeys.h"

#include "core/AppEventFilter.h"

#include "platform/ports.h"
#include "platform/textcodec.h"
#include "platform/textedits.h"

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
#include <QTextEdit>

#include <memory>

namespace core {

namespace {

const char* const kAnyText = "tavoTakesAnyText";
const char* const kOwnPastes = "tavoRulesItsPastes";

// A widget that takes typed text: a text box, an editable list box, or a
// grid (a key typed on a cell starts its editing with that key).
bool TakesText(QObject* o)
{
    if (!o->isWidgetType()) return false;
    for (QObject* w = o; w; w = w->parent())
        if (w->property(kAnyText).toBool() || qobject_cast<QFileDialog*>(w)) return false;
    return IsTextBox(o) || qobject_cast<QAbstractItemView*>(o);
}

bool RulesOwnPastes(QObject* o)
{
    for (QObject* w = o; w; w = w->parent())
        if (w->property(kOwnPastes).toBool()) return true;
    return false;
}

bool MultiLineBox(QObject* o) { return qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o); }

// Whether box takes text pasted or dropped into it: only what the file
// holds, and only characters a key types there (a multi-line box: line
// breaks and tabs too).
bool TakesPasted(QObject* box, const QString& text)
{
    if (!textcodec::CanStore(text)) return false;
    const bool lines = MultiLineBox(box);
    for (QChar c : text) {
        if (textcodec::KeyTypes(c)) continue;
        if (lines && (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))) continue;
        return false;
    }
    return true;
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
                          !RulesOwnPastes(watched) && !TakesPasted(watched, QApplication::clipboard()->text());
            else
                refused = !textcodec::CanStore(key->text());
        }
        if (!refused) return false;
        ports::beeper().Beep();
        return true;
    }

    // The ways text comes in by the mouse meet the rule of the paste key: the
    // context menu offers Paste only for text the box takes; a middle click
    // (the selection's paste) and a drop of other text are refused.
    static bool RefusedByMouse(QObject* watched, QEvent* event)
    {
        QWidget* box = BoxOf(watched);
        if (!box || !TakesText(box) || ReadOnlyBox(box) || qobject_cast<QAbstractItemView*>(box)) return false;
        switch (event->type()) {
        case QEvent::ContextMenu: {
            if (TakesPasted(box, QApplication::clipboard()->text())) return false;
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
            if (!c->supportsSelection() || TakesPasted(box, c->text(QClipboard::Selection))) return false;
            break;
        }
        case QEvent::Drop: {
            const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
            if (!data || TakesPasted(box, data->text())) return false;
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

bool IsTextBox(const QObject* o)
{
    if (auto* combo = qobject_cast<const QComboBox*>(o)) return combo->isEditable();
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
           qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

void TakesAnyText(QWidget* box) { box->setProperty(kAnyText, true); }

void RulesItsPastes(QWidget* owner) { owner->setProperty(kOwnPastes, true); }

void HoldToCharacterRule(QLineEdit* box, std::function<QChar(QChar)> rule)
{
    // The text before a user's edit: kept from every change made by code
    // (which leaves the box unmodified) and from every edit taken. (The box
    // is asked for its text: a change the rule undoes is still announced
    // after the undoing.)
    auto last = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, last] {
        if (!box->isModified()) *last = box->text();
    });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, last, rule](const QString& now) {
        // What the edit brought in.
        const QString& was = *last;
        const textedits::Span span = textedits::SpanOf(was, now);
        const qsizetype head = span.head;
        const QString in = span.In(now);
        QString ruled;
        ruled.reserve(in.size());
        for (QChar c : in) {
            const QChar r = rule(c);
            if (r.isNull()) {
                ports::beeper().Beep();
                const QString back = was;
                box->setText(back);
                box->setCursorPosition(int(head));
                return;
            }
            ruled += r;
        }
        if (ruled != in) {
            const QString changed = span.With(now, ruled);
            box->setText(changed);
            box->setModified(true);
            box->setCursorPosition(int(head + ruled.size()));
        }
        *last = box->text();
    });
}

void InstallStorableKeys() { InstallAppEventFilterOnce<StorableKeyFilter>(); }

}  // namespace core
