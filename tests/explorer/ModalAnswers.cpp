// The dialogs of a step answered from the step: OK, the close box, names put
// into their boxes, the clipboard pasted into the first, texts typed or
// pasted into their boxes one after another, a text put into one box by
// name, or a button clicked; then OK.
// A detail dialog's texts are entered into the table it adds to: the
// as-entered check follows them.
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "compile/frmCompiler.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CTable.h"
#include "model/modDetailDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace explorer {

namespace {

// The boxes of a dialog a user types into, top to bottom, left to right.
QList<QLineEdit*> Boxes(QDialog& d)
{
    QList<QLineEdit*> out;
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) out << e;
    std::stable_sort(out.begin(), out.end(), [&d](QLineEdit* a, QLineEdit* b) {
        const QPoint pa = a->mapTo(&d, QPoint()), pb = b->mapTo(&d, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return out;
}

// The column of its table a detail dialog's box fills; -1 for none.
int DetailColumn(const QLineEdit* box)
{
    const QString name = box->objectName();
    if (name.startsWith(QLatin1String("txtData"))) return name.mid(7).toInt();
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget())) {
        if (combo->objectName() == QLatin1String("cboColor")) return 1;
        if (combo->objectName() == QLatin1String("cboColor2")) return 2;
    }
    return -1;
}

// "box:NAME:ROAD:TEXT": the text put into the dialog's box of that name,
// its page brought forward by a click on its tab first: typed or pasted
// into it with the keys there, or dropped onto it by the mouse while the
// keys stay where they were.
void EnterIntoNamedBox(Explorer& x, QDialog& d, const QString& answer)
{
    const QString name = answer.section(':', 1, 1), road = answer.section(':', 2, 2), text = answer.section(':', 3);
    QPointer<QLineEdit> box = d.findChild<QLineEdit*>(name);
    if (!box || !box->isEnabled() || box->isReadOnly()) return;
    ActivateWindowOf(&d);
    for (QTabWidget* pages : d.findChildren<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->currentIndex() != i && pages->widget(i)->isAncestorOf(box)) {
                QTabBar* tabs = pages->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center(),
                                  QApplication::doubleClickInterval() + 10);
            }
    QApplication::processEvents();
    if (!box || !box->isVisible()) return;
    if (road == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        if (!box || !enter.isAccepted()) return;
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &move);
        if (!box || !move.isAccepted()) return;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
        return;
    }
    box->setFocus();
    box->selectAll();
    if (road == QLatin1String("keys")) {
        TypeInto(box, text);
        return;
    }
    x.PutOnClipboard(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// "choose:TEXT": the entry of that text clicked in the dialog's list.
void ChooseListEntry(QDialog& d, const QString& text)
{
    for (QListWidget* list : d.findChildren<QListWidget*>()) {
        if (!list->isVisible() || !list->isEnabled()) continue;
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        if (items.isEmpty()) continue;
        list->scrollToItem(items.first());
        ActivateWindowOf(&d);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center(),
                          QApplication::doubleClickInterval() + 10);
        return;
    }
}

}  // namespace

bool Explorer::eventFilter(QObject* o, QEvent* e)
{
    NoteEvent(o, e);
    // Find and Replace: its Replace With text is given as Replace is clicked.
    if (e->type() == QEvent::Show)
        if (auto* find = qobject_cast<frmFindReplace*>(o); find && find->cmdReplace && find->txtReplace &&
                                                            !find->property("explorerHeard").toBool()) {
            find->setProperty("explorerHeard", true);
            QObject::connect(find->cmdReplace, &QAbstractButton::clicked, this, [this, p = QPointer<frmFindReplace>(find)] {
                if (p && p->txtReplace) replacedWith << p->txtReplace->text();
            });
            // As it is pressed (before it writes), the cell it writes takes
            // its text as entered, whatever step clicks it (the replace step
            // notes its own clicks).
            QObject::connect(find->cmdReplace, &QAbstractButton::pressed, this, [this, p = QPointer<frmFindReplace>(find)] {
                if (p && p->txtReplace && effects && current_.kind != QLatin1String("replace"))
                    NoteReplaceClicked(*this, *effects, p->txtReplace->text());
            });
        }
    // A modal dialog closing gives the activation back to the window it
    // stood over, as a desktop does, once its close is through: the keys
    // the step presses after it go there.
    if (e->type() == QEvent::Hide)
        if (auto* d = qobject_cast<QDialog*>(o); d && d->isWindow() && (d->isModal() || d->windowModality() != Qt::NonModal)) {
            QPointer<QWidget> over = d->parentWidget() ? d->parentWidget()->window() : nullptr;
            QPointer<frmMDIMain> m(main.get());
            QTimer::singleShot(0, this, [m, over] {
                if (m) GiveActivationBack(*m, over);
            });
        }
    if (e->type() == QEvent::Show) {
        auto* d = qobject_cast<QDialog*>(o);
        if (d && d->isWindow() &&
            (d->isModal() || d->windowModality() != Qt::NonModal ||
             QLatin1String(d->metaObject()->className()) == QLatin1String("dlgCustomizeToolbars"))) {
            QPointer<QDialog> dp(d);
            d->setProperty("explorerShown", d->property("explorerShown").toInt() + 1);
            // Once the step's answers are used up, every dialog is closed.
            const QString answer = current_.modal.value(modalAt_++, QStringLiteral("reject"));
            QTimer::singleShot(0, d, [this, dp, answer] { AnswerModal(dp, answer, 0, {}); });
        }
    }
    return false;
}

// Texts typed ("keys:") or pasted ("clip:") into the boxes one after
// another; "paste" pastes the clipboard into the first box.
void Explorer::EnterIntoBoxes(QDialog& d, const QString& answer)
{
    const QString how = answer.section(':', 0, 0);
    const QStringList texts = how == "paste" ? QStringList{QString()} : answer.mid(how.size() + 1).split('|');
    const QList<QLineEdit*> boxes = Boxes(d);
    auto* detail = dynamic_cast<IRecordDetailDialog*>(&d);
    ActivateWindowOf(&d);
    for (qsizetype i = 0; i < texts.size() && i < boxes.size(); ++i) {
        if (how != "paste" && texts[i].isEmpty()) continue;
        QPointer<QLineEdit> box = boxes[i];
        box->setFocus();
        box->selectAll();
        const QString text = how == "paste" ? QApplication::clipboard()->text() : texts[i];
        const QString held = box->text();
        std::optional<size_t> entry;
        if (detail && effects && detail->ParentTable() && DetailColumn(box) >= 0) {
            entry = effects->entries.size();
            Entry en;
            en.table = detail->ParentTable();
            en.key = KeyOf(en.table);
            en.row = en.table->gridarray.UpperBound(1) + 1;
            en.column = DetailColumn(box);
            en.text = text;
            en.road = (how == "keys" ? "keys in " : "a paste in ") + d.windowTitle();
            en.shownAt = prompts().shown.size();
            en.beepsAt = ports_->beeper->beeps;
            en.beforeTablesReplaced = effects->tablesReplaced;
            effects->entries.push_back(en);
        }
        if (how == "keys") {
            TypeInto(box, text);
            // A list box proposes the entry the keys begin (the rest of it
            // selected): the box shows that entry whole, and takes it.
            if (entry && box && box->text() != text && box->hasSelectedText() &&
                box->text().startsWith(text, Qt::CaseInsensitive) &&
                box->selectionStart() + box->selectedText().size() == box->text().size() &&
                qobject_cast<QComboBox*>(box->parentWidget())) {
                Entry& en = effects->entries[*entry];
                en.text = box->text();
                en.road += QStringLiteral(" (the list's entry it proposed, shown whole)");
            }
        } else {
            if (how == "clip") PutOnClipboard(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        // A text the box refused whole (a beep or a message, the box keeping
        // what it showed) leaves the box's own text to be stored.
        if (entry && box && box->text() == held && held != text) {
            Entry& en = effects->entries[*entry];
            if (ports_->beeper->beeps > en.beepsAt || prompts().shown.size() > en.shownAt) {
                en.text = held;
                en.road += QStringLiteral(" (refused there, the box keeping its text)");
            }
        }
        if (!box || !d.isVisible()) return;
    }
}

// The dialog's button of that name clicked by the mouse, where it is on
// screen and enabled.
void Explorer::ClickButton(QDialog& d, const QString& name)
{
    auto* b = d.findChild<QAbstractButton*>(name);
    if (!b || !b->isVisible() || !b->isEnabled()) return;
    ActivateWindowOf(&d);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center(), QApplication::doubleClickInterval() + 10);
}

// The user closes a dialog by its Cancel button, or where it has none (or
// the Cancel was clicked before) by its close box; how, empty where the
// user has no way to close it.
QString Explorer::CloseAsUser(QDialog& d, bool byBox)
{
    // A list open in the dialog takes the first click away: Escape closes it.
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    if (!byBox)
        for (QPointer<QAbstractButton> b : d.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled()) continue;
            if (b->objectName() != "cmdCancel" && b->text().remove('&') != "Cancel") continue;
            // The pointer comes over the dialog, which the desktop activates
            // first: what runs meanwhile (the dialog's own timer) may take
            // Cancel away. The click is judged by the button as it lands: on
            // a Cancel turned off it does nothing, and the user goes on to
            // the close box.
            QPointer<QDialog> dialog(&d);
            ActivateWindowOf(&d);
            if (!dialog || !dialog->isVisible()) return QString();
            if (!b || !b->isVisible() || !b->isEnabled()) break;
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center(), QApplication::doubleClickInterval() + 10);
            return QStringLiteral("its Cancel clicked");
        }
    // A window without a close box (a progress window) is not the user's
    // to close.
    const Qt::WindowFlags f = d.windowFlags();
    const bool closeBox = !(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint);
    d.close();
    return closeBox ? QStringLiteral("its close box clicked") : QString();
}

// Each round answers the dialog again once the events of the one before
// were delivered; a dialog still open after the user closed it, with no
// message or beep to say why, stays where the user cannot get rid of it.
void Explorer::AnswerModal(QPointer<QDialog> d, const QString& answer, int round, const Closing& closing)
{
    if (!d || !d->isVisible()) return;
    // The compiler's window holds the user while its run works: the answers
    // wait for the run's end (a run that never ends is closed as any other
    // dialog, after a minute). Its results then stay as a modeless window
    // for the checks and the steps after it; they are no dialog to answer.
    const auto* results = qobject_cast<const frmCompiler*>(d.data());
    if (results && !results->isModal()) return;
    if (results && results->cmdOK && !results->cmdOK->isEnabled()) {
        const int waits = d->property("explorerWaits").toInt();
        if (waits < 6000) {
            d->setProperty("explorerWaits", waits + 1);
            QTimer::singleShot(10, qApp, [this, d, answer, round, closing] { AnswerModal(d, answer, round, closing); });
            return;
        }
    }
    const bool holdsWhileWorking = results != nullptr;
    // Shown again since (the command asks once more): a new answer runs.
    const int shows = d->property("explorerShown").toInt();
    if (!closing.how.isEmpty() && !holdsWhileWorking && prompts().shown.size() == closing.shown &&
        ports_->beeper->beeps == closing.beeps && shows == closing.shows)
        dialogsLeftOpen << QStringLiteral("%1 (%2) after %3")
                               .arg(QLatin1String(d->metaObject()->className()), d->windowTitle(), closing.how);
    if (round >= 3) {
        d->done(QDialog::Rejected);
        if (d && d->isVisible()) d->hide();
        return;
    }
    const QString cls = QLatin1String(d->metaObject()->className());
    // The download and print dialogs reach devices: only closed.
    const bool closeOnly = cls == "frmDownload" || cls == "frmPrint" || cls == "frmZEVPrint" ||
                           cls == "dlgCustomizeToolbars" || round > 0;
    Closing next;
    // A list of the dialog opened and left by Escape first; then it is closed.
    const bool list = answer.startsWith("list:");
    if (list && round == 0) steps::EscapeOnList(*this, *d, answer);
    if (!d || !d->isVisible()) return;
    if (answer == "reject" || closeOnly || list) {
        // A dialog under another modal one is out of the user's reach.
        const bool reachable = QApplication::activeModalWidget() == d.data();
        next = {prompts().shown.size(), ports_->beeper->beeps, shows, {}};
        const QString how = CloseAsUser(*d, closing.how == QLatin1String("its Cancel clicked"));
        if (reachable) next.how = how;
    } else {
        modalAccepted = true;
        if (auto* detail = dynamic_cast<IRecordDetailDialog*>(d.data()); detail && detail->ParentTable())
            tablesAddedToByDialog.insert(KeyOf(detail->ParentTable()));
        const bool clicks = answer.startsWith("click:");
        const bool box = answer.startsWith("box:");
        const bool choose = answer.startsWith("choose:");
        const bool names = answer != "ok" && !clicks && !box && !choose;
        if (names) {
            if (TableEditorTemplate* w = WindowOf(d->parentWidget())) namedThroughDialog.insert(w);
            if (auto* w = dynamic_cast<TableEditorTemplate*>(main->ActiveChild())) namedThroughDialog.insert(w);
            // Add New Connector or Add New Wire comes up for the cell of a row
            // being typed, wherever the keys are (a command storing the rows
            // before it runs): that row may take the name given.
            if (dynamic_cast<IRecordDetailDialog*>(d.data()))
                for (TableEditorTemplate* w : TableWindows())
                    if (w->EditPending()) namedThroughDialog.insert(w);
        }
        if (answer.startsWith("name:")) {
            for (QLineEdit* e : Boxes(*d)) e->setText(answer.mid(5));
        } else if (clicks) {
            ClickButton(*d, answer.mid(6));
        } else if (box) {
            EnterIntoNamedBox(*this, *d, answer);
        } else if (choose) {
            ChooseListEntry(*d, answer.mid(7));
        } else if (names) {
            EnterIntoBoxes(*d, answer);
        }
        if (!d || !d->isVisible()) return;
        QAbstractButton* ok = nullptr;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled()) continue;
            const QString t = b->text().remove('&');
            if (b->objectName() == "cmdOK" || t == "OK" || t == "Ok") {
                ok = b;
                break;
            }
        }
        if (ok)
            ok->click();
        else
            d->accept();
    }
    QTimer::singleShot(0, qApp, [this, d, answer, round, next] { AnswerModal(d, answer, round + 1, next); });
}

}  // namespace explorer
