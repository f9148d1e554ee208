#include "settings/DialogKeys.h"

#include "core/MainWindowCore.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace {

// The next control of the dialog's tab order that takes the focus.
void FocusNext(QWidget* from)
{
    QWidget* w = from->nextInFocusChain();
    while (w && w != from) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()
            && w->window() == from->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

// A key on its way to a list open over the dialog: one of the dialog's
// controls standing in a window of its own (a box's drop-down is a child of
// the box), or any list open while the dialog's own keys wait.
bool InOpenList(QObject* watched)
{
    if (QApplication::activePopupWidget()) return true;
    auto* w = qobject_cast<QWidget*>(watched);
    return w && (w->window()->windowType() == Qt::Popup);
}

}  // namespace

DialogKeys::DialogKeys(QDialog* dialog) : QObject(dialog), dialog_(dialog)
{
    dialog->installEventFilter(this);
    for (QWidget* w : dialog->findChildren<QWidget*>()) w->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // An open list (a box's drop-down, a menu) takes its own Escape:
            // it closes, and the dialog stays with what was chosen in it.
            if (InOpenList(watched)) return false;
            dialog_->reject();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QTextEdit*>(watched)) return false;
            // Enter is Tab here: no button is pressed by it.
            FocusNext(QApplication::focusWidget() ? QApplication::focusWidget() : dialog_);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QWidget> box(w);
            QTimer::singleShot(0, this, [box] {
                if (box && box->hasFocus()) modGlobals::SelectAllText(box);
            });
        }
    }
    return false;
}

void LayOutPagesAndButtons(QDialog* dialog, QTabWidget* pages, QPushButton*& cmdOK, QPushButton*& cmdCancel,
                           QWidget* leftButton)
{
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    if (leftButton) buttons->addWidget(leftButton);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(pages);
    layout->addLayout(buttons);
}
