// The program as a user meets it: the real main window with every service of
// the composition root installed. Tools are clicked only through their
// enabled actions, as a user's click would.
#pragma once

#include "../shell/mainwindow_fixture.h"
#include "app/Composition.h"
#include "compile/frmCompiler.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFind.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmTabBar.h"
#include "shell/modNetlistTabs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace apptest {

class AppTest : public shelltest::MainWindowTest {
protected:
    void InstallServices() override { app::InstallServices(); }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The Find dialog remembers its text, pins and column for as long as
        // the program runs: each test starts as the program does, with none.
        frmFind::FindWhatText().clear();
        frmFind::FindPinsText().clear();
        frmFind::FindColumnChoice().clear();
    }
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCompiler*>(top)) f->close();
        QApplication::processEvents();
        MainWindowTest::TearDown();
        tablewindows::installWindowFactory(nullptr);
    }
    // A click on a tool as a user makes it: only an enabled action can be
    // triggered; the events it posts are delivered before the next step.
    void trigger(QLatin1StringView toolId)
    {
        QAction* a = tools->Tool(QString(toolId));
        ASSERT_NE(a, nullptr) << toolId.data();
        ASSERT_TRUE(a->isEnabled()) << toolId.data();
        a->trigger();
        QApplication::processEvents();
    }
    void trigger(const char* toolId) { trigger(QLatin1StringView(toolId)); }
    // The main window on screen and active, as a user has it: activation of
    // its child windows runs as it does for the user.
    void showMainWindow()
    {
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // A dialog closed, the main window is active again, as a desktop makes
    // it (the offscreen platform leaves the closed dialog active): the keys
    // go where the main window left them.
    void MainWindowActiveAgain()
    {
        QApplication::processEvents();
        if (QApplication::activeWindow() == main.get()) return;
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // Where the user's keys go: an open menu holds the keyboard, else the
    // widget with the focus, else the active window itself.
    static QWidget* KeysReceiver()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return menu;
        if (QWidget* focus = QApplication::focusWidget()) return focus;
        return QApplication::activeWindow();
    }
    // Keys as the user types them, to whatever has the focus.
    void Type(const QString& keys)
    {
        for (QChar k : keys) {
            QWidget* target = KeysReceiver();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, k.toLatin1());
            QApplication::processEvents();
        }
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = KeysReceiver();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, mods);
        QApplication::processEvents();
    }
    // A click on a row's selector (Ctrl adds it to the rows selected).
    static void ClickRowSelector(TableEditorTemplate* w, int bookmark, Qt::KeyboardModifiers mods = {})
    {
        QHeaderView* h = w->TDBGrid1->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(4, h->sectionViewportPosition(bookmark - 1) + h->sectionSize(bookmark - 1) / 2),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    // A click on the tab of netlist name, as the user chooses a netlist.
    void ClickTab(const QString& name)
    {
        TabStrip* tabs = MainWorkspace::Of(*main)->TabBar->Tabs;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) != name) continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QApplication::processEvents();
            return;
        }
        FAIL() << "no tab " << name.toStdString();
    }
    // What the user does in the modal dialog D once it is on screen; the
    // command that shows it is run next.
    template <class D>
    static void WhenShown(std::function<void(D&)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<D*>(w);
                if (!d || !d->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                act(*d);
                return;
            }
        });
        timer->start();
    }
    // A copy's dialog D (from another tab or file) once it is on screen: the
    // netlist named chosen and OK clicked, or Cancel where the list lacks it;
    // chosen, where given, tells which.
    template <class D>
    static void ChooseNetlistWhenShown(const QString& netlist, bool* chosen = nullptr)
    {
        WhenShown<D>([netlist, chosen](D& d) {
            const QList<QListWidgetItem*> items = d.lstTab->findItems(netlist, Qt::MatchExactly);
            if (items.size() != 1) {
                d.CancelButton->click();
                return;
            }
            d.lstTab->setCurrentItem(items[0]);
            if (chosen) *chosen = true;
            QTest::mouseClick(d.OKButton, Qt::LeftButton);
        });
    }
    // The compile's results window on screen, or null.
    static frmCompiler* CompilerResults()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCompiler*>(top); f && f->isVisible()) return f;
        return nullptr;
    }
    // Compile: the error lines of the results it leaves on screen (results:
    // all it says).
    QStringList CompileErrors(QString& results)
    {
        trigger("ID_Compile");
        const frmCompiler* shown = CompilerResults();
        results = shown ? shown->txtCompilerStatus->toPlainText() : QString();
        QStringList errors;
        for (const QString& l : results.split(QRegularExpression("[\r\n]+")))
            if (l.startsWith("Error: ")) errors << l;
        return errors;
    }
    // Text dragged onto target and dropped there, as the mouse drops it.
    static void Drop(QWidget* target, const QString& text)
    {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // A right click on target opens its context menu: the menu on screen, and
    // its Paste item (null where either is missing).
    static std::pair<QMenu*, QAction*> ContextMenuPaste(QWidget* target)
    {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* paste = nullptr;
        if (menu)
            for (QAction* a : menu->actions())
                if (a->text().startsWith("&Paste")) paste = a;
        return {menu, paste};
    }
    // Edit > Paste and Copy use the system clipboard, as the cell editor's
    // own paste key does (and as a copy in another instance of the program
    // reaches this one).
    static void UseTheRealClipboard()
    {
        class SystemClipboard : public ports::Clipboard {
        public:
            QString Text() override { return QGuiApplication::clipboard()->text(); }
            void SetText(const QString& t) override { QGuiApplication::clipboard()->setText(t); }
        };
        ports::installClipboard(std::make_shared<SystemClipboard>());
    }
    // Saves the program, closes it and opens it again from its file.
    void SaveCloseReopen()
    {
        trigger("ID_Save");
        ASSERT_FALSE(modGlobals::g().DataChanged) << prompts().lastText().toStdString();
        CloseReopen();
    }
    void CloseReopen()
    {
        auto& g = modGlobals::g();
        const QString file = g.ProgramFilePath;
        trigger("ID_Close");
        ASSERT_FALSE(g.ProgramOpen);
        main->CommandLine = file;
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
    }
    // The rows of MAIN's sequence table as "step command parameter".
    static QStringList SequenceLines()
    {
        QStringList out;
        const RowStore& rows = modGlobals::g().MainNetlist->SequenceTable->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows.Value(r, 0).toString(), rows.Value(r, 1).toString(), rows.Value(r, 2).toString())
                       .trimmed();
        return out;
    }
    // A column of a table as its open window shows it, row by row.
    static QStringList Shown(CTable& t, int col)
    {
        auto* w = dynamic_cast<TableEditorTemplate*>(t.TableForm.get());
        EXPECT_NE(w, nullptr);
        QStringList out;
        if (!w) return out;
        const TableGridModel& m = *w->grid().model();
        for (int r = 1; r <= m.storeRows(); ++r) out << m.cellText(r, col);
        return out;
    }
};

// Base's program in the main window's frame: its tab bar and workspace, with
// a tab strip of its own for each test.
template <class Base = AppTest>
class InMainWindowFrame : public Base {
protected:
    void SetUp() override
    {
        shell::installTabStrip(nullptr);
        Base::SetUp();
        shell::InstallMainWindowFrame(*this->main);
    }
    void TearDown() override
    {
        Base::TearDown();
        shell::installTabStrip(nullptr);
    }
};

}  // namespace apptest
