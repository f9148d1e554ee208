#include "core/AccessKeys.h"

#include "core/AppEventFilter.h"
#include "core/StorableKeys.h"

#include <QKeyEvent>

namespace core {

namespace {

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
