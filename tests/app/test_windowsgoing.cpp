// Programs closed, opened or exited and netlists deleted while windows and
// dialogs still point at what goes: whatever goes takes down what points at
// it first, so the command ends normally and leaves no lock of ours behind;
// and a table window closed with its close box comes back whole.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CNetList.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "shell/LockFile.h"
#include "shell/frmDeleteNetlist.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

class WindowsGoing : public apptest::InMainWindowFrame<> {
protected:
    // A program with the netlists of names besides MAIN, on screen, the
    // first of them chosen; a second program beside it to open.
    void OpenProgram(std::initializer_list<const char*> names)
    {
        NewProgram("Going.tvf");
        for (const char* name : names) {
            QString n = QString::fromLatin1(name);
            modNetlists::AddNetlist(n);
            ASSERT_NE(modNetlists::GetNetlist(n), nullptr);
        }
        ASSERT_TRUE(QFile::copy(path("Templates/tavo_def.tvt"), path("Programs/Other.tvf")));
        showMainWindow();
        ClickTab(QString::fromLatin1(*names.begin()));
    }
    TableEditorTemplate* Window(const char* netlist, qint16 table) const
    {
        CNetList* n = modNetlists::GetNetlist(netlist);
        CTable* t = n ? n->GetTable(table) : nullptr;
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    QString Lock(const char* program) const { return modGlobals::LockFileName(path(QString("Programs/") + program)); }

    // Runs command (Close, Open, Exit or Delete Netlist Tab of netlist),
    // answering its questions: the changes are not saved, Other.tvf is opened,
    // netlist is the one deleted.
    void Run(const QString& command, const char* netlist)
    {
        if (command == "ID_DeleteNetlistTab") {
            WhenShown<frmDeleteNetlist>([netlist](frmDeleteNetlist& d) {
                d.cmbNetlists->setCurrentText(QString::fromLatin1(netlist));
                QTest::keyClick(d.cmbNetlists, Qt::Key_Return);
            });
        } else {
            prompts().answers.enqueue(ports::Answer::No);  // Save Changes to ...?
            if (command == "ID_Open") prompts().fileNames.enqueue(path("Programs/Other.tvf"));
        }
        trigger(QLatin1StringView(command.toLatin1()));
    }
    // What the command leaves: the program closed, Other.tvf open, the main
    // window gone, or the netlist gone with its tab; no lock of ours but the
    // one of the program open.
    void ExpectDone(const QString& command, const char* netlist)
    {
        auto& g = modGlobals::g();
        if (command == "ID_DeleteNetlistTab") {
            EXPECT_EQ(modNetlists::GetNetlist(netlist), nullptr);
            EXPECT_TRUE(g.ProgramOpen);
            EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
            EXPECT_TRUE(QFileInfo::exists(Lock("Going.tvf")));
            return;
        }
        EXPECT_FALSE(QFileInfo::exists(Lock("Going.tvf"))) << command.toStdString();
        if (command == "ID_Open") {
            EXPECT_TRUE(g.ProgramOpen);
            EXPECT_EQ(g.ProgramFilePath, path("Programs/Other.tvf"));
            EXPECT_TRUE(QFileInfo::exists(Lock("Other.tvf")));
        } else {
            EXPECT_FALSE(g.ProgramOpen);
            EXPECT_FALSE(QFileInfo::exists(Lock("Other.tvf")));
        }
        if (command == "ID_Exit") {
            EXPECT_FALSE(main->isVisible());
        }
    }
};

struct DialogCase {
    const char* dialog;   // "Find" or "FindReplace"
    const char* command;  // the tool run while it is open
};

class DialogOpenWhileItsWindowGoes : public WindowsGoing, public ::testing::WithParamInterface<DialogCase> {};

}  // namespace

// The Find dialog (of the pins window) or the Find/Replace dialog is open
// over the window of a netlist while the program is closed, another opened,
// the program exited or the netlist deleted: the command ends as it does
// without it; Find goes with its window, Find/Replace searches on.
TEST_P(DialogOpenWhileItsWindowGoes, EndsTheCommandNormally)
{
    const QString command = GetParam().command;
    const bool find = QLatin1String(GetParam().dialog) == QLatin1String("Find");
    OpenProgram({"NX"});
    trigger("ID_Pins");
    TableEditorTemplate* pins = Window("NX", tblPin);
    ASSERT_NE(pins, nullptr);
    pins->TDBGrid1->setFocus();
    QApplication::processEvents();
    QPointer<QDialog> dialog;
    if (find) {
        trigger("ID_Find");
        dialog = frmFind::instance();
    } else {
        Press(Qt::Key_H, Qt::ControlModifier);
        dialog = frmFindReplace::instance();
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());

    Run(command, "NX");
    QApplication::processEvents();
    ExpectDone(command, "NX");
    if (find) {
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    } else if (dialog && dialog->isVisible()) {
        // Find/Replace serves whichever window is active: it searches on.
        auto* d = static_cast<frmFindReplace*>(dialog.data());
        QTest::keyClicks(d->txtFind, "W1");
        d->cmdFindNext_Click();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsGoing, DialogOpenWhileItsWindowGoes,
                         ::testing::Values(DialogCase{"Find", "ID_Close"}, DialogCase{"Find", "ID_Open"},
                                           DialogCase{"Find", "ID_Exit"}, DialogCase{"Find", "ID_DeleteNetlistTab"},
                                           DialogCase{"FindReplace", "ID_Close"},
                                           DialogCase{"FindReplace", "ID_Open"},
                                           DialogCase{"FindReplace", "ID_Exit"},
                                           DialogCase{"FindReplace", "ID_DeleteNetlistTab"}),
                         [](const auto& info) {
                             return std::string(info.param.dialog) + "_" + std::string(info.param.command).substr(3);
                         });

namespace {

class WindowOfAnotherTab : public WindowsGoing, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// A table window opened on one netlist's tab, a later tab chosen, then the
// program closed, another opened or the program exited: the windows go
// before their netlists, and no netlist is reached after it is freed.
TEST_P(WindowOfAnotherTab, GoesBeforeItsNetlist)
{
    const QString command = GetParam();
    OpenProgram({"N1", "N2"});
    trigger("ID_Connectors");
    ASSERT_NE(Window("N1", tblConnector), nullptr);
    ASSERT_TRUE(Window("N1", tblConnector)->IsVisible());
    ClickTab("N2");
    ASSERT_EQ(modGlobals::g().CurrentNetlist, modNetlists::GetNetlist("N2"));

    Run(command, "N2");
    ExpectDone(command, "N2");
    // The current netlist is one of the program open, or none.
    auto& g = modGlobals::g();
    if (g.CurrentNetlist) {
        const auto items = g.NetlistCollection.Items();
        EXPECT_NE(std::find(items.begin(), items.end(), g.CurrentNetlist), items.end());
    }
    else
        EXPECT_EQ(g.NetlistCollection.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowsGoing, WindowOfAnotherTab,
                         ::testing::Values("ID_Close", "ID_Open", "ID_Exit", "ID_DeleteNetlistTab"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

namespace {

struct OpenCellCase {
    const char* tool;
    qint16 table;
    const char* command;
};

class CellOpenWhileItsWindowGoes : public WindowsGoing, public ::testing::WithParamInterface<OpenCellCase> {};

}  // namespace

// A cell open in the fixture window of a netlist with fixture rows of its
// own (its cells coloured against MAIN's), or in its pins, while the program
// is closed, another opened, the program exited or the netlist deleted: the
// window goes without reaching into the part of it already gone (taking it
// out of its frame drew its rows once more, through the fixture window's
// colours). The sanitizer build sees such a call.
TEST_P(CellOpenWhileItsWindowGoes, GoesWhole)
{
    const OpenCellCase& c = GetParam();
    OpenProgram({"NX"});
    CNetList* n = modNetlists::GetNetlist("NX");
    n->FixtureTable->gridMain = false;
    testsupport::SetRows(*n->FixtureTable, {{"0-001", "J1", "1"}});
    testsupport::SetRows(*n->PinTable, {{"J1", "1", "(none)"}});
    trigger(c.tool);
    TableEditorTemplate* w = Window("NX", c.table);
    ASSERT_NE(w, nullptr);
    TableGridView* v = w->TDBGrid1;
    const QRect r = v->visualRect(v->model()->index(0, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center(), QApplication::doubleClickInterval() + 10);
    QApplication::processEvents();
    Press(Qt::Key_F2);
    ASSERT_NE(v->cellEditor(), nullptr);

    Run(c.command, "NX");
    QApplication::processEvents();
    ExpectDone(c.command, "NX");
}

INSTANTIATE_TEST_SUITE_P(
    WindowsGoing, CellOpenWhileItsWindowGoes,
    ::testing::Values(OpenCellCase{"ID_Fixture", tblFixture, "ID_Close"}, OpenCellCase{"ID_Fixture", tblFixture, "ID_Open"},
                      OpenCellCase{"ID_Fixture", tblFixture, "ID_Exit"},
                      OpenCellCase{"ID_Fixture", tblFixture, "ID_DeleteNetlistTab"},
                      OpenCellCase{"ID_Pins", tblPin, "ID_Close"}, OpenCellCase{"ID_Pins", tblPin, "ID_Exit"}),
    [](const auto& info) {
        return std::string(info.param.tool).substr(3) + "_" + std::string(info.param.command).substr(3);
    });

// A table window closed with its close box comes back whole through its
// tool: its grid and buttons on screen, its rows in the grid.
TEST_F(WindowsGoing, AWindowClosedWithItsCloseBoxComesBackWhole)
{
    OpenProgram({"N1"});
    trigger("ID_Wires");
    TableEditorTemplate* wires = Window("N1", tblWire);
    ASSERT_NE(wires, nullptr);
    wires->TDBGrid1->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_End, Qt::ControlModifier);
    Type("W9");
    Press(Qt::Key_Down);
    ASSERT_EQ(modNetlists::GetNetlist("N1")->WireTable->gridarray.RowCount(), 1);

    auto* frame = qobject_cast<QMdiSubWindow*>(wires->frameWidget());
    ASSERT_NE(frame, nullptr);
    frame->close();
    QApplication::processEvents();
    ASSERT_FALSE(wires->IsVisible());

    trigger("ID_Wires");
    EXPECT_TRUE(wires->IsVisible());
    EXPECT_TRUE(wires->frameWidget()->isVisible());
    EXPECT_TRUE(wires->isVisible());
    EXPECT_TRUE(wires->TDBGrid1->isVisible());
    for (QPushButton* b : wires->findChildren<QPushButton*>()) EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
    EXPECT_EQ(wires->gridModel().storeRows(), 1);
    EXPECT_EQ(wires->gridModel().cellText(1, 0), "W9");
}
