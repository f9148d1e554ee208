#include "core/ButtonKeys.h"

#include "core/AppEventFilter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace core {

namespace {

// Sees every key before its widget: plain Return or Enter on the focused
// push button of a dialog clicks that button.
class ReturnOnButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->isVisible()) return false;
        QWidget* dialog = button->window();
        if (!qobject_cast<QDialog*>(dialog) || dialog->focusWidget() != button) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

}  // namespace

void InstallReturnOnButtons() { InstallAppEventFilterOnce<ReturnOnButton>(); }

}  // namespace core
