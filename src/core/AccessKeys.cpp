#include "core/AccessKeys.h"

#include "core/AppEventFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace core {

namespace {

// A widget that would insert a typed character: a text box of any kind,
// read-only or not (an editable list box and a spin box take keys for the
// line box inside them).
bool IsTextBox(QObject* o)
{
    if (auto* combo = qobject_cast<QComboBox*>(o)) return combo->isEditable();
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) ||
           qobject_cast<QAbstractSpinBox*>(o);
}

// Alt and a key that carries a character. Ctrl+Alt is left alone: some
// keyboards type characters with it (AltGr).
bool IsAltCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

class AccessKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !IsTextBox(watched)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsAltCharacter(*key)) return false;
        // The box passes the key on unread: its parents, up to its window,
        // see it as a key the box did not take.
        key->ignore();
        return true;
    }
};

}  // namespace

void InstallAccessKeys() { InstallAppEventFilterOnce<AccessKeyFilter>(); }

}  // namespace core
