#include "core/ButtonKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace core {

namespace {

// Watches the dialog: a button that does not take Return itself (not an
// automatic default button) passes the key up to it.
class ReturnOnButton : public QObject {
public:
    explicit ReturnOnButton(QDialog* dialog) : QObject(dialog), dialog_(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != dialog_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button || button->window() != dialog_ || !button->isEnabled() || !button->isVisible()) return false;
        button->click();
        return true;
    }

private:
    QDialog* dialog_;
};

}  // namespace

void ReturnPressesFocusedButton(QDialog* dialog)
{
    if (dialog) new ReturnOnButton(dialog);
}

}  // namespace core
