// A list opened in a dialog and left by Escape: a command that brings up a
// dialog (or a name no table holds, which brings up Add New Connector or Add
// New Wire), one of the dialog's lists opened by Alt+Down, F4 or a click on
// its arrow (a dialog without one: a box's context menu), after an entry of
// it was chosen by Down or not, then Escape, and now and then Escape again.
// The Escape on the open list closes the list alone: the dialog stays up
// with every choice made in it (the list-escape check).
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/frmFind.h"
#include "model/modGlobals.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace explorer::steps {

namespace {

// The commands whose dialogs hold a drop-down list, tried more often.
const QStringList& ListDialogTools()
{
    static const QStringList ids{"ID_TAVOSettings", "ID_ConfigureToolbars", "ID_DeleteNetlistTab", "ID_Find"};
    return ids;
}

// The commands whose dialogs are tried.
const QStringList& DialogTools()
{
    static const QStringList ids{"ID_TAVOSettings",    "ID_Settings",     "ID_Properties",    "ID_ConfigureToolbars",
                                 "ID_DeleteNetlistTab", "ID_Find",        "ID_FeatureCodes",  "ID_AssemblyOrder",
                                 "ID_Descriptions",    "ID_PrintZEVData", "ID_Print",         "ID_RenameNetlistTab",
                                 "ID_CopyTablefromOtherTab"};
    return ids;
}

// Where the window system gives a key: the list open over the dialog (it
// holds the keyboard), else the control with the focus.
QWidget* KeyTarget(QDialog& d)
{
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget() ? QApplication::focusWidget() : &d;
}

void Key(QDialog& d, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    PressKey(KeyTarget(d), key, mods);
    QApplication::processEvents();
}

// The page of the dialog's tabs that holds w brought forward by a click on
// its tab.
void ShowPageOf(QDialog& d, QWidget* w)
{
    for (QTabWidget* pages : d.findChildren<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->currentIndex() != i && pages->widget(i)->isAncestorOf(w))
                Click(pages->tabBar(), pages->tabBar()->tabRect(i).center());
    QApplication::processEvents();
}

// The controls of a kind the user may open a list on, top to bottom.
template <class W>
QList<W*> InOrder(QDialog& d, bool (*usable)(const W*))
{
    QList<W*> out;
    for (W* w : d.findChildren<W*>())
        if (w->isEnabled() && usable(w)) out << w;
    std::stable_sort(out.begin(), out.end(), [&d](W* a, W* b) {
        const QPoint pa = a->mapTo(&d, QPoint()), pb = b->mapTo(&d, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return out;
}

bool UsableList(const QComboBox* box) { return box->count() > 0 && !box->isHidden(); }
bool UsableBox(const QLineEdit* box)
{
    return !box->isHidden() && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget());
}

// Whether the list is open: the box's drop-down, or a menu over the dialog.
bool ListOpen(QWidget* list)
{
    if (auto* box = qobject_cast<QComboBox*>(list)) return box->view() && box->view()->isVisible();
    return QApplication::activePopupWidget() != nullptr;
}

QString NameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
}

// What the dialog's controls hold: the texts of its boxes and lists, and
// which of its buttons are ticked.
QStringList DialogChoices(const QDialog& d)
{
    QStringList out;
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        if (auto* list = qobject_cast<const QComboBox*>(w))
            out << NameOf(w) + "=" + list->currentText();
        else if (auto* box = qobject_cast<const QLineEdit*>(w); box && !qobject_cast<QComboBox*>(w->parentWidget()))
            out << NameOf(w) + "=" + box->text();
        else if (auto* notes = qobject_cast<const QPlainTextEdit*>(w))
            out << NameOf(w) + "=" + notes->toPlainText();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            out << NameOf(w) + (b->isChecked() ? "=on" : "=off");
    }
    return out;
}

}  // namespace

// "list:N:ROAD:CHOOSE:AGAIN": the dialog's list N (counted round its
// lists), opened by ROAD (Alt+Down, F4, click; menu: a box's context menu,
// also where the dialog has no list), an entry chosen by Down first when
// CHOOSE is 1, Escape, and Escape again when AGAIN is 1.
void EscapeOnList(Explorer& x, QDialog& d, const QString& answer)
{
    const QStringList a = answer.split(':');
    const int n = a.value(1).toInt();
    const QString road = a.value(2);
    QPointer<QDialog> dialog(&d);
    ActivateWindowOf(&d);
    QWidget* list = nullptr;
    const QList<QComboBox*> lists = InOrder<QComboBox>(d, UsableList);
    if (road != "menu" && !lists.isEmpty()) {
        list = lists[n % lists.size()];
    } else {
        const QList<QLineEdit*> boxes = InOrder<QLineEdit>(d, UsableBox);
        if (boxes.isEmpty()) return;
        list = boxes[n % boxes.size()];
    }
    ShowPageOf(d, list);
    if (!dialog || !dialog->isVisible() || !list->isVisible()) return;
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    auto* box = qobject_cast<QComboBox*>(list);
    if (box && a.value(3) == "1") Key(d, Qt::Key_Down);
    // A message the choice brought holds the user first.
    if (!dialog || !dialog->isVisible()) return;
    if (QWidget* top = QApplication::activeModalWidget(); top && top != dialog.data()) return;
    const QStringList before = DialogChoices(d);
    if (!box) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list, &menu);
    } else if (road == "click") {
        Click(list, QPoint(list->width() - 6, list->height() / 2));
    } else {
        Key(d, road == "F4" ? Qt::Key_F4 : Qt::Key_Down, road == "F4" ? Qt::NoModifier : Qt::AltModifier);
    }
    QApplication::processEvents();
    if (!dialog || !ListOpen(list)) return;
    const QString what = QStringLiteral("Escape on the open list %1 of \"%2\" (opened by %3)")
                             .arg(box ? NameOf(list) : "(the context menu of " + NameOf(list) + ")",
                                  d.windowTitle(), box ? road : "a right click");
    Key(d, Qt::Key_Escape);
    QString fault;
    if (!dialog || !dialog->isVisible()) {
        fault = what + " closed the dialog";
    } else {
        const QStringList after = DialogChoices(d);
        QStringList lost, now;
        for (const QString& c : before)
            if (!after.contains(c)) lost << c;
        for (const QString& c : after)
            if (!before.contains(c)) now << c;
        if (!lost.isEmpty()) fault = what + " took choices away: " + lost.join(", ") + " (now " + now.join(", ") + ")";
    }
    if (!fault.isEmpty() && x.effects && x.effects->listEscape.isEmpty()) x.effects->listEscape = fault;
    // The dialog's own Escape.
    if (dialog && dialog->isVisible() && a.value(4) == "1") Key(d, Qt::Key_Escape);
}

bool GenListEscape(Explorer& x, Rng& rng, Step& s)
{
    static const QStringList roads{"Alt+Down", "F4", "click"};
    const QString answer = QStringLiteral("list:%1:%2:%3:%4")
                               .arg(rng.Pick(4))
                               .arg(rng.Chance(20) ? QStringLiteral("menu") : rng.Of(roads))
                               .arg(rng.Chance(60) ? 1 : 0)
                               .arg(rng.Chance(50) ? 1 : 0);
    // Add New Connector or Add New Wire, from a name no table holds.
    if (rng.Chance(25) && GenNewName(x, rng, s)) {
        s.kind = "newname";
        s.modal = QStringList{answer, "reject"};
        return true;
    }
    QStringList ids;
    for (const QString& id : rng.Chance(60) ? ListDialogTools() : DialogTools())
        if (x.Tools().Enabled(id)) ids << id;
    if (ids.isEmpty()) return false;
    s.arg = rng.Of(ids);
    s.modal = QStringList{answer, "reject", "reject"};
    return true;
}

// The command as its tool gives it; Find, which stays on screen beside the
// windows, is tried once it is up.
void RunListEscape(Explorer& x, const Step& s, Effects& e)
{
    const QString answer = s.modal.value(0);
    if (!TriggerTool(x, s.arg, e)) return;
    Explorer::Settle();
    if (s.arg != "ID_Find" || QApplication::activeModalWidget()) return;
    if (frmFind* find = frmFind::instance(); find && find->isVisible()) EscapeOnList(x, *find, answer);
}

}  // namespace explorer::steps
