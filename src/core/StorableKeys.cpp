#include "core/StorableKeys.h"

#include "platform/ports.h"
#include "platform/textcodec.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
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

class StorableKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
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
