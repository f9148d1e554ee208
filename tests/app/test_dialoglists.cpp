// Escape on a list open in a dialog (a box's drop-down, a box's context menu)
// closes the list alone: the dialog stays with every choice made in it, and
// a second Escape then does what the dialog's Escape does (Cancel). Each
// dialog that has a list, its list opened by the keys or the mouse.
#include "app_fixture.h"

#include "editors/frame/frmFind.h"
#include "model/CConnectorTable.h"
#include "model/CParamList.h"
#include "settings/frmTavoSettings.h"
#include "shell/dlgCustomizeToolbars.h"
#include "shell/frmDeleteNetlist.h"
#include "shell/frmRenameNetlist.h"
#include "support/netlists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <variant>

namespace {

// Where the window system gives a key: the list open over the dialog (it
// holds the keyboard), else the control with the focus.
QWidget* KeyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* target = KeyTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

void Click(QWidget* w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at,
                      QApplication::doubleClickInterval() + 10);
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
}

// What the dialog's controls hold: the texts of its boxes and lists, and
// which of its buttons are ticked.
QStringList Choices(const QDialog& d)
{
    QStringList out;
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        const QString name = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
        if (auto* list = qobject_cast<const QComboBox*>(w))
            out << name + "=" + list->currentText();
        else if (auto* box = qobject_cast<const QLineEdit*>(w); box && !qobject_cast<QComboBox*>(w->parentWidget()))
            out << name + "=" + box->text();
        else if (auto* notes = qobject_cast<const QPlainTextEdit*>(w))
            out << name + "=" + notes->toPlainText();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            out << name + (b->isChecked() ? "=on" : "=off");
    }
    return out;
}

// Whether the list is open: the box's drop-down, or the menu over the
// dialog.
bool ListOpen(QWidget* list)
{
    if (auto* box = qobject_cast<QComboBox*>(list)) return box->view()->isVisible();
    return QApplication::activePopupWidget() != nullptr;
}

// What the user saw of the dialog.
struct Seen {
    bool shown = false;
    bool listOpened = false;
    bool listClosed = false;
    bool dialogUp = false;
    QStringList before;
    QStringList after;
    bool closedBySecond = false;
    int result = -1;
};

class ListsInDialogs : public apptest::InMainWindowFrame<> {
protected:
    void SetUp() override
    {
        InMainWindowFrame::SetUp();
        NewProgram("Lists.tvf");
        showMainWindow();
    }

    // Act on the first visible dialog of class cls once it is on screen.
    static void WhenDialog(const char* cls, std::function<void(QDialog&)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, cls, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || !d->isVisible() || QLatin1String(d->metaObject()->className()) != QLatin1String(cls))
                    continue;
                timer->stop();
                timer->deleteLater();
                act(*d);
                return;
            }
        });
        timer->start();
    }

    // The list opened the road's way: "Alt+Down" or "F4" on the box with
    // the keys, "click" on the box's arrow, "menu" (the box's context
    // menu).
    static void OpenList(QWidget* list, const QString& road)
    {
        if (road == "Alt+Down") {
            Key(Qt::Key_Down, Qt::AltModifier);
        } else if (road == "F4") {
            Key(Qt::Key_F4);
        } else if (road == "click") {
            Click(list, QPoint(list->width() - 6, list->height() / 2));
        } else {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(list, &menu);
            QApplication::processEvents();
        }
    }

    // The user in the dialog: the choice made, the list opened, Escape,
    // and Escape again.
    static void EscapeTwice(QDialog& d, const std::function<QWidget*(QDialog&)>& choose, const QString& road,
                            Seen& seen)
    {
        QPointer<QDialog> dialog(&d);
        UserInDialog(d, choose, road, seen);
        // A dialog left open (a failure on the way) is closed for the next case.
        if (dialog && dialog->isVisible()) dialog->reject();
    }
    static void UserInDialog(QDialog& d, const std::function<QWidget*(QDialog&)>& choose, const QString& road,
                             Seen& seen)
    {
        seen.shown = true;
        QPointer<QDialog> dialog(&d);
        QWidget* list = choose(d);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->hasFocus() || list->isAncestorOf(QApplication::focusWidget()));
        seen.before = Choices(d);
        OpenList(list, road);
        seen.listOpened = ListOpen(list);
        if (!seen.listOpened) return;
        Key(Qt::Key_Escape);
        seen.listClosed = !dialog || !ListOpen(list);
        seen.dialogUp = dialog && dialog->isVisible();
        if (!seen.dialogUp) return;
        seen.after = Choices(d);
        Key(Qt::Key_Escape);
        seen.closedBySecond = !dialog || !dialog->isVisible();
        if (dialog) seen.result = dialog->result();
    }

    // A netlist made by New Netlist Tab, its name typed.
    void NewNetlist(const char* name)
    {
        WhenDialog("frmRenameNetlist", [name](QDialog& d) {
            auto& rename = static_cast<frmRenameNetlist&>(d);
            rename.txtNetlist->setFocus();
            rename.txtNetlist->selectAll();
            QTest::keyClicks(rename.txtNetlist, name);
            QTest::keyClick(rename.txtNetlist, Qt::Key_Return);
        });
        trigger("ID_NewNetlistTab");
    }
};

struct ListCase {
    const char* name;
    const char* road;    // how the list opens
    // The user's way to the dialog (and, for a dialog of its own loop,
    // through it); runs act once the dialog is on screen.
    std::function<void(std::function<void(QDialog&)>)> open;
    // A choice made in the dialog; the keys then stand in the list's box.
    std::function<QWidget*(QDialog&)> choose;
};

TEST_F(ListsInDialogs, EscapeOnAnOpenListClosesTheListAloneAndTheNextEscapeCancels)
{
    // A box of the dialog (by name), its page in front and the keys in it.
    auto focusBox = [](QDialog& d, std::variant<const char*, QWidget*> which) -> QWidget* {
        QWidget* w = std::holds_alternative<QWidget*>(which)
                         ? std::get<QWidget*>(which)
                         : d.findChild<QWidget*>(QLatin1String(std::get<const char*>(which)));
        if (!w) return nullptr;
        ShowPageOf(d, w);
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return w;
    };
    auto modal = [this](const char* cls, const char* tool) {
        return [this, cls, tool](std::function<void(QDialog&)> act) {
            WhenDialog(cls, act);
            trigger(tool);
        };
    };
    // TAVO Settings: 38400 baud chosen, the keys then in the COM Port box.
    // (A computer without serial ports lists none: the list is given two.)
    auto baudThenPort = [focusBox](QDialog& d) -> QWidget* {
        auto& s = static_cast<frmTavoSettings&>(d);
        if (s.cmbCOMPort->count() == 0) s.cmbCOMPort->addItems({"ttyS0", "ttyUSB0"});
        ShowPageOf(d, s.rad38400Baud);
        Click(s.rad38400Baud, QPoint(6, s.rad38400Baud->height() / 2));
        EXPECT_TRUE(s.rad38400Baud->isChecked());
        return focusBox(d, "cmbCOMPort");
    };
    // A closed list's next entry chosen by Down: the choice.
    auto nextEntryOf = [focusBox](std::function<QComboBox*(QDialog&)> listOf) {
        return [focusBox, listOf](QDialog& d) -> QWidget* {
            QWidget* box = focusBox(d, listOf(d));
            const QString was = box ? static_cast<QComboBox*>(box)->currentText() : QString();
            Key(Qt::Key_Down);
            // The last entry chosen: the one before it.
            if (box && static_cast<QComboBox*>(box)->currentText() == was) Key(Qt::Key_Up);
            EXPECT_NE(box ? static_cast<QComboBox*>(box)->currentText() : QString(), was);
            return box;
        };
    };
    const ListCase cases[] = {
        {"TAVO Settings, COM Port by Alt+Down", "Alt+Down", modal("frmTavoSettings", "ID_TAVOSettings"),
         baudThenPort},
        {"TAVO Settings, COM Port by F4", "F4", modal("frmTavoSettings", "ID_TAVOSettings"),
         baudThenPort},
        {"TAVO Settings, COM Port by its arrow", "click",
         modal("frmTavoSettings", "ID_TAVOSettings"), baudThenPort},
        {"TAVO Settings, a folder box's menu", "menu", modal("frmTavoSettings", "ID_TAVOSettings"),
         [focusBox, baudThenPort](QDialog& d) -> QWidget* {
             baudThenPort(d);
             return focusBox(d, "txtDirectory2");
         }},
        {"File Settings, a value box's menu", "menu", modal("frmSettings", "ID_Settings"),
         [focusBox](QDialog& d) -> QWidget* {
             auto* lamp = d.findChild<QAbstractButton*>("chkLamp");
             if (lamp) {
                 ShowPageOf(d, lamp);
                 Click(lamp, QPoint(6, lamp->height() / 2));
             }
             return focusBox(d, "txtDwellTime");
         }},
        {"Properties, the Author box's menu", "menu", modal("frmProperties", "ID_Properties"),
         [focusBox](QDialog& d) -> QWidget* {
             QWidget* title = focusBox(d, "txtAuthor");
             if (title) QTest::keyClicks(title, "Lee");
             return title;
         }},
        {"Customize Toolbars, Menu Animations by Alt+Down", "Alt+Down",
         modal("dlgCustomizeToolbars", "ID_ConfigureToolbars"), nextEntryOf([](QDialog& d) { return static_cast<dlgCustomizeToolbars&>(d).cmbMenuAnimations; })},
        {"Customize Toolbars, Icon Sizes by its arrow", "click",
         modal("dlgCustomizeToolbars", "ID_ConfigureToolbars"), nextEntryOf([](QDialog& d) { return static_cast<dlgCustomizeToolbars&>(d).cmbIconSizes; })},
        {"Find, Search column by F4", "F4",
         [this](std::function<void(QDialog&)> act) {
             trigger("ID_Connectors");
             trigger("ID_Find");
             ASSERT_NE(frmFind::instance(), nullptr);
             act(*frmFind::instance());
         },
         [focusBox](QDialog& d) -> QWidget* {
             QTest::keyClicks(static_cast<frmFind&>(d).txtFindWhat, "J1");
             QWidget* box = focusBox(d, "cmbColumn");
             Key(Qt::Key_Down);
             return box;
         }},
        {"Delete Netlist by Alt+Down", "Alt+Down",
         [this, modal](std::function<void(QDialog&)> act) {
             NewNetlist("N1");
             NewNetlist("N2");
             modal("frmDeleteNetlist", "ID_DeleteNetlistTab")(act);
         },
         nextEntryOf([](QDialog& d) { return static_cast<frmDeleteNetlist&>(d).cmbNetlists; })},
        {"Add New Wire, second colour by Alt+Down", "Alt+Down",
         [this](std::function<void(QDialog&)> act) {
             CNetList* netlist = modGlobals::g().CurrentNetlist;
             testsupport::SetRows(*netlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}});
             trigger("ID_Pins");
             auto* pins = dynamic_cast<TableEditorTemplate*>(netlist->PinTable->TableForm.get());
             ASSERT_NE(pins, nullptr);
             // The dialogs before gave the activation back to the main window.
             QApplication::setActiveWindow(main.get());
             pins->TDBGrid1->setFocus();
             QApplication::processEvents();
             Key(Qt::Key_End, Qt::ControlModifier);
             // The dialog comes up as the last cell is left.
             WhenDialog("frmWireDetail", act);
             for (const char* cell : {"J1", "1", "W9"}) {
                 QTest::keyClicks(KeyTarget(), cell);
                 Key(Qt::Key_Tab);
             }
         },
         [focusBox](QDialog& d) -> QWidget* {
             // A first colour chosen by Down, the keys then in the second.
             focusBox(d, "cboColor");
             Key(Qt::Key_Down);
             return focusBox(d, "cboColor2");
         }},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        c.open([&seen, &c](QDialog& d) { EscapeTwice(d, c.choose, QString::fromLatin1(c.road), seen); });
        QApplication::processEvents();
        ASSERT_TRUE(seen.shown);
        ASSERT_TRUE(seen.listOpened);
        EXPECT_TRUE(seen.listClosed);
        EXPECT_TRUE(seen.dialogUp) << "the list's Escape closed the dialog";
        if (!seen.dialogUp) continue;
        EXPECT_EQ(seen.after, seen.before);
        EXPECT_TRUE(seen.closedBySecond) << "the second Escape left the dialog up";
        if (seen.result >= 0) {
            EXPECT_EQ(seen.result, QDialog::Rejected);
        }
    }
}

// The user's own case: 38400 chosen, the COM Port list opened and left by
// Escape, then OK: 38400 is what the dialog shows when it opens again.
TEST_F(ListsInDialogs, TheBaudRateChosenBeforeTheListsEscapeIsStoredByOK)
{
    bool acted = false;
    WhenDialog("frmTavoSettings", [&acted](QDialog& d) {
        acted = true;
        auto& s = static_cast<frmTavoSettings&>(d);
        if (s.cmbCOMPort->count() == 0) s.cmbCOMPort->addItems({"ttyS0", "ttyUSB0"});
        ShowPageOf(d, s.rad38400Baud);
        Click(s.rad38400Baud, QPoint(6, s.rad38400Baud->height() / 2));
        s.cmbCOMPort->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        Key(Qt::Key_F4);
        ASSERT_TRUE(s.cmbCOMPort->view()->isVisible());
        Key(Qt::Key_Escape);
        ASSERT_TRUE(s.isVisible()) << "the list's Escape closed the dialog";
        Click(s.cmdOK);
    });
    trigger("ID_TAVOSettings");
    ASSERT_TRUE(acted);
    EXPECT_EQ(modGlobals::g().ParamList->Val("Baud").toInt(), 38400);

    bool shows38400 = false;
    WhenDialog("frmTavoSettings", [&shows38400](QDialog& d) {
        shows38400 = static_cast<frmTavoSettings&>(d).rad38400Baud->isChecked();
        static_cast<frmTavoSettings&>(d).cmdCancel->click();
    });
    trigger("ID_TAVOSettings");
    EXPECT_TRUE(shows38400);
}

}  // namespace
