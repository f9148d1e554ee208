// The fixture connections window through the real main window: opened from
// its tool, F8 asks the main window's question and generates the rows from
// the connectors and pins on OK, Cancel leaves them, and the status bar
// counts the new rows; a split's caption fits or is cut at its end; the Help
// commands reach their handlers.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/tables/frmFixtureTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CPinTable.h"
#include "platform/ToolIds.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/grid/TableGridView.h"

#include "programfile/modNetlists.h"
#include "shell/frmRenameNetlist.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace shelltest;

namespace {

class FixtureEndToEnd : public apptest::AppTest {
protected:
    static QStringList Column(const CTable& t, int col)
    {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << t.gridarray.Value(r, col).toString();
        return out;
    }
    // MAIN's connector J1 with its pins 1..pins.
    static void Connector(int pins)
    {
        CNetList* m = modGlobals::g().MainNetlist;
        m->ConnectorTable->ReDimGrid(1, m->ConnectorTable->gridColumns);
        m->ConnectorTable->gridarray.SetValue(1, 0, "J1");
        m->ConnectorTable->gridarray.SetValue(1, 1, pins);
        m->PinTable->ReDimGrid(qint16(pins), m->PinTable->gridColumns);
        for (int r = 1; r <= pins; ++r) {
            m->PinTable->gridarray.SetValue(r, 0, "J1");
            m->PinTable->gridarray.SetValue(r, 1, QString::number(r));
        }
    }

    // A new program with connector J1 of two pins and one fixture row,
    // 0-000 on J1 pin 1, its Fixture Connections window shown.
    frmFixtureTable* FixtureWithOneRow(const QString& file)
    {
        NewProgram(file);
        showMainWindow();
        Connector(2);
        CFixtureTable* fixture = modGlobals::g().MainNetlist->FixtureTable.get();
        fixture->ReDimGrid(1, fixture->gridColumns);
        for (int c = 0; c < 3; ++c) fixture->gridarray.SetValue(1, c, QStringList{"0-000", "J1", "1"}[c]);
        trigger(toolid::ID_Fixture);
        return dynamic_cast<frmFixtureTable*>(fixture->TableForm.get());
    }
};

TEST_F(FixtureEndToEnd, AutoGenKeyAsksAndGeneratesTheRowsOnOK)
{
    auto& g = modGlobals::g();
    NewProgram("Fixture.tvf");
    CNetList* m = g.MainNetlist;
    // A connector of three pins, and one old fixture row.
    m->ConnectorTable->ReDimGrid(1, m->ConnectorTable->gridColumns);
    m->ConnectorTable->gridarray.SetValue(1, 0, "J1");
    m->ConnectorTable->gridarray.SetValue(1, 1, 3);
    m->PinTable->ReDimGrid(3, m->PinTable->gridColumns);
    for (int r = 1; r <= 3; ++r) {
        m->PinTable->gridarray.SetValue(r, 0, "J1");
        m->PinTable->gridarray.SetValue(r, 1, QString::number(r));
    }
    m->FixtureTable->ReDimGrid(1, m->FixtureTable->gridColumns);
    for (int c = 0; c < 3; ++c) m->FixtureTable->gridarray.SetValue(1, c, QStringList{"9-009", "OLD", "1"}[c]);
    g.ParamList->SetVal("AutoStartTestPoint", "1-000");

    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(m->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    EXPECT_EQ(w->CurrentLayout(), frmFixtureTable::Layout::Main);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    w->SendKeys(vbkeys::F8);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "***WARNING*** - The contents of the Fixture Table Will Be Lost!\r\n"
                                    "Auto Generate the Fixture Table?");
    EXPECT_EQ(prompts().lastTitle(), ports::applicationTitle());
    EXPECT_EQ(Column(*m->FixtureTable, 1), QStringList{"OLD"});

    prompts().answers.enqueue(ports::Answer::OK);
    w->SendKeys(vbkeys::F8);
    EXPECT_EQ(Column(*m->FixtureTable, 0), (QStringList{"1-000", "1-001", "1-002"}));
    EXPECT_EQ(Column(*m->FixtureTable, 1), (QStringList{"J1", "J1", "J1"}));
    EXPECT_EQ(Column(*m->FixtureTable, 2), (QStringList{"1", "2", "3"}));
    // The window shows the new rows.
    EXPECT_EQ(w->gridModel().storeRows(), 3);
    EXPECT_EQ(w->gridModel().cellText(3, 0), "1-002");
    EXPECT_TRUE(g.DataChanged);
}

TEST_F(FixtureEndToEnd, TheStatusBarCountsTheRowsAutoGenMakes)
{
    NewProgram("Count.tvf");
    showMainWindow();
    Connector(3);
    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(modGlobals::g().MainNetlist->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Fixture Connections: 0 Records");
    prompts().answers.enqueue(ports::Answer::OK);
    QTest::keyClick(w->TDBGrid1, Qt::Key_F8);
    QApplication::processEvents();
    ASSERT_EQ(w->gridModel().storeRows(), 3);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Fixture Connections: 3 Records");
}

// F8 asks once: OK, then the refusal of a connector too large for the
// fixture, and the window is back as it was, with no second question,
// whether F8 was pressed in the grid, in a cell editor a double-click opened
// or on one of the window's buttons.
TEST_F(FixtureEndToEnd, AutoGenByKeyAsksOnceWhenItIsRefused)
{
    NewProgram("TooLarge.tvf");
    showMainWindow();
    Connector(2047);
    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(modGlobals::g().MainNetlist->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    // A question asked again is cancelled, so that a loop ends.
    prompts().defaultAnswer = ports::Answer::Cancel;
    enum Where { Grid, CellEditor, Button };
    for (Where where : {Button, Grid, CellEditor}) {
        SCOPED_TRACE(where == Grid ? "grid" : where == CellEditor ? "cell editor" : "button");
        if (where == Button) {
            w->cmdNextPin->setFocus();
        } else {
            const QPoint cell = w->TDBGrid1->visualRect(w->TDBGrid1->model()->index(0, 0)).center();
            QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {}, cell);
            if (where == CellEditor) QTest::mouseDClick(w->TDBGrid1->viewport(), Qt::LeftButton, {}, cell);
        }
        QApplication::processEvents();
        ASSERT_EQ(w->TDBGrid1->cellEditor() != nullptr, where == CellEditor);
        prompts().shown.clear();
        prompts().answers.enqueue(ports::Answer::OK);
        prompts().answers.enqueue(ports::Answer::OK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QApplication::processEvents();
        QStringList shown;
        for (const ports::Message& m : prompts().shown) shown << m.text.section("\r\n", -1);
        EXPECT_EQ(shown, (QStringList{"Auto Generate the Fixture Table?",
                                      "AutoGen cannot be completed. The maximum number of 2046 Test Points will be "
                                      "exceeded."}));
        EXPECT_EQ(modGlobals::g().MainNetlist->FixtureTable->gridarray.RowCount(), 0);
        EXPECT_FALSE(modGlobals::g().EditInProgress);
    }
}

TEST_F(FixtureEndToEnd, ASplitCaptionFitsOrIsCutAtItsEnd)
{
    NewProgram("Caption.tvf");
    showMainWindow();
    // A netlist of fixture rows of its own, with a name as long as one can be.
    const QString name = "HARNESS_SECTION_0042";
    WhenShown<frmRenameNetlist>([name](frmRenameNetlist& d) {
        QTest::mouseClick(d.optUnique, Qt::LeftButton, {}, QPoint(6, d.optUnique->height() / 2));
        d.txtNetlist->setFocus();
        d.txtNetlist->selectAll();
        QTest::keyClicks(d.txtNetlist, name);
        QTest::keyClick(d.txtNetlist, Qt::Key_Return);
    });
    trigger("ID_NewNetlistTab");
    CNetList* n = modNetlists::GetNetlist(name);
    ASSERT_NE(n, nullptr);
    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(n->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CurrentLayout(), frmFixtureTable::Layout::Own);

    // However wide the window, each caption shows whole within its pane, or
    // its beginning followed by an ellipsis.
    for (int width : {1400, 420, 260, 160}) {
        SCOPED_TRACE(width);
        w->frameWidget()->resize(width, 400);
        QApplication::processEvents();
        for (QLabel* caption : {w->Split0Caption(), w->Split1Caption()}) {
            const QString whole = caption == w->Split0Caption() ? name : QString("MAIN");
            const QString shown = caption->text();
            EXPECT_LE(caption->fontMetrics().horizontalAdvance(shown), caption->contentsRect().width())
                << shown.toStdString();
            if (shown != whole) {
                ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
            }
        }
    }
    // Wide enough, the whole name.
    w->frameWidget()->resize(1400, 400);
    QApplication::processEvents();
    EXPECT_EQ(w->Split0Caption()->text(), name);
}

namespace {

class FixtureInMainWindow : public apptest::InMainWindowFrame<FixtureEndToEnd> {
protected:
    // Answers the rename dialog with name, typed over the old one.
    static void RenameTo(const QString& name)
    {
        WhenShown<frmRenameNetlist>([name](frmRenameNetlist& d) {
            if (d.optUnique->isVisible())
                QTest::mouseClick(d.optUnique, Qt::LeftButton, {}, QPoint(6, d.optUnique->height() / 2));
            d.txtNetlist->setFocus();
            d.txtNetlist->selectAll();
            QTest::keyClicks(d.txtNetlist, name);
            QTest::keyClick(d.txtNetlist, Qt::Key_Return);
        });
    }
};

}  // namespace

// Rename Netlist Tab: the open fixture window of the netlist names it by its
// new name in its left caption at once, and still after a change of tab and
// back; the tab reads the new name.
TEST_F(FixtureInMainWindow, TheLeftCaptionFollowsARenameOfItsNetlist)
{
    NewProgram("Renamed.tvf");
    showMainWindow();
    RenameTo("FIRST");
    trigger("ID_NewNetlistTab");
    CNetList* n = modNetlists::GetNetlist("FIRST");
    ASSERT_NE(n, nullptr);
    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(n->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CurrentLayout(), frmFixtureTable::Layout::Own);
    w->frameWidget()->resize(1000, 400);
    QApplication::processEvents();
    ASSERT_EQ(w->Split0Caption()->text(), "FIRST");

    RenameTo("SECOND");
    trigger("ID_RenameNetlistTab");
    ASSERT_EQ(n->NetlistName(), "SECOND");
    EXPECT_EQ(w->Split0Caption()->text(), "SECOND");
    EXPECT_EQ(w->Split1Caption()->text(), "MAIN");
    TabStrip* tabs = MainWorkspace::Of(*main)->TabBar->Tabs;
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "SECOND");
    ClickTab("MAIN");
    ClickTab("SECOND");
    ASSERT_EQ(modGlobals::g().CurrentNetlist, n);
    ASSERT_TRUE(w->IsVisible());
    EXPECT_EQ(w->Split0Caption()->text(), "SECOND");
}

TEST_F(FixtureEndToEnd, HelpWithoutTheHelpFileSaysSo)
{
    NewProgram("Help.tvf");
    prompts().shown.clear();
    trigger(toolid::ID_Help);
    EXPECT_EQ(prompts().lastText(), "TAVO Help File Not Found");
}

}  // namespace

// The generated rows are those the saved program gives back: the table's
// own columns, every cell as it was generated.
TEST_F(FixtureEndToEnd, GeneratedRowsComeBackFromTheFileAsGenerated)
{
    auto& g = modGlobals::g();
    NewProgram("Generated.tvf");
    Connector(3);
    g.ParamList->SetVal("AutoStartTestPoint", "1-000");
    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(g.MainNetlist->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    prompts().answers.enqueue(ports::Answer::OK);
    w->SendKeys(vbkeys::F8);
    auto cells = [] {
        const RowStore& rows = modGlobals::g().MainNetlist->FixtureTable->gridarray;
        QStringList out;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r)
            for (int c = rows.LowerBound(2); c <= rows.UpperBound(2); ++c)
                out << QStringLiteral("%1:%2 %3").arg(r).arg(c).arg(rows.Value(r, c).toString());
        return out;
    };
    const QStringList generated = cells();
    ASSERT_FALSE(generated.isEmpty());
    SaveCloseReopen();
    EXPECT_EQ(cells(), generated);
}

// A test point is stored only where it has a normal form, the form the saved
// program gives back: "50002" has the shape of one (a module, a separator,
// three digits) but is none. Typed and left by Tab, or still in its cell when
// Save stores the row, it is refused with the test point's message and the
// user stays in the row; nothing is stored or saved.
TEST_F(FixtureEndToEnd, ATestPointWithoutANormalFormIsRefused)
{
    auto& g = modGlobals::g();
    NewProgram("Points.tvf");
    showMainWindow();
    Connector(2);
    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(g.MainNetlist->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    w->TDBGrid1->setFocus();
    QApplication::processEvents();
    const auto type = [w](const QString& text) {
        for (QChar ch : text) {
            QWidget* editor = w->TDBGrid1->cellEditor();
            QTest::keyClick(editor ? editor : static_cast<QWidget*>(w->TDBGrid1), ch.toLatin1());
            QApplication::processEvents();
        }
    };
    const auto key = [w](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* editor = w->TDBGrid1->cellEditor();
        QTest::keyClick(editor ? editor : static_cast<QWidget*>(w->TDBGrid1), k, mods);
        QApplication::processEvents();
    };
    const QString invalid = QStringLiteral("Invalid Test Pin Format or Value!");
    ASSERT_EQ(w->grid().col(), 0);

    // Left by Tab: refused, the text kept in its cell for the user to mend.
    prompts().shown.clear();
    type("50002");
    key(Qt::Key_Tab);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), invalid);
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(g.MainNetlist->FixtureTable->RowCount(), 0);

    // Mended, the row typed whole, then the test point typed over again and
    // Save pressed with it still in its cell: Save stores the row through
    // its checks, which refuse it, and saves nothing.
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    ASSERT_FALSE(w->EditPending());
    ASSERT_EQ(w->grid().col(), 0);
    type("0-001");
    key(Qt::Key_Tab);
    type("J1");
    key(Qt::Key_Tab);
    type("1");
    ASSERT_EQ(w->grid().col(), 2);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w->grid().col(), 0);
    prompts().shown.clear();
    g.DataChanged = true;
    type("50002");
    trigger("ID_Save");
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().lastText(), invalid);
    EXPECT_TRUE(w->EditPending());
    EXPECT_EQ(g.MainNetlist->FixtureTable->RowCount(), 0);
    EXPECT_TRUE(g.DataChanged);
}

// The common's connector "0" is no connector of the table, and the row that
// names it is taken without one; its pin is still required. A row typed with
// the connector "0" and no pin, stored by a command (Save) or by leaving the
// row from its Connector cell (Up), is refused with the pin's message, the
// user stays in the row at its Pin cell, and nothing is stored; typed with
// its pin, it is stored.
TEST_F(FixtureEndToEnd, TheCommonsRowIsStoredOnlyWithItsPin)
{
    auto& g = modGlobals::g();
    // The window's own word for an empty cell it leaves, or the cell rule's.
    const QStringList required{QStringLiteral("Value must be Entered!"), QStringLiteral("Valid value must be entered!")};
    struct Road {
        const char* name;
        bool tabToPin;
        std::function<void()> store;
    };
    const Road roads[] = {
        {"Save from the Pin cell", true, [this] { trigger("ID_Save"); }},
        {"Save from the Connector cell", false, [this] { trigger("ID_Save"); }},
        {"Up from the Connector cell", false, [this] { Press(Qt::Key_Up); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // A stored row above, for Up to move to.
        auto* w = FixtureWithOneRow("Common.tvf");
        CFixtureTable* fixture = g.MainNetlist->FixtureTable.get();
        ASSERT_NE(w, nullptr);
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        w->GoToAddNewRow();
        QApplication::processEvents();
        ASSERT_EQ(w->grid().col(), 0);
        Type("0-001");
        Press(Qt::Key_Tab);
        Type("0");
        if (road.tabToPin) Press(Qt::Key_Tab);
        ASSERT_TRUE(w->EditPending());

        prompts().shown.clear();
        g.DataChanged = true;
        road.store();
        ASSERT_FALSE(prompts().shown.isEmpty());
        EXPECT_TRUE(required.contains(prompts().lastText())) << prompts().lastText().toStdString();
        EXPECT_TRUE(w->EditPending());
        EXPECT_EQ(w->grid().col(), 2);
        EXPECT_EQ(fixture->RowCount(), 1);
        EXPECT_TRUE(g.DataChanged);

        // The pin typed, the row is stored.
        QWidget* cell = w->TDBGrid1->cellEditor();
        if (!cell) Press(Qt::Key_F2);
        Type("5");
        prompts().shown.clear();
        trigger("ID_Save");
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        EXPECT_FALSE(w->EditPending());
        ASSERT_EQ(fixture->RowCount(), 2);
        EXPECT_EQ(Column(*fixture, 1), (QStringList{"J1", "0"}));
        EXPECT_EQ(Column(*fixture, 2), (QStringList{"1", "5"}));
        EXPECT_FALSE(g.DataChanged);
        trigger("ID_Close");
    }
}

// The same row put on the clipboard by another program and pasted by
// Edit > Paste: refused with the pin's message, it stays as the row in edit
// for the user to mend; nothing is stored.
TEST_F(FixtureEndToEnd, APastedCommonsRowWithoutItsPinIsRefused)
{
    auto& g = modGlobals::g();
    UseTheRealClipboard();
    auto* w = FixtureWithOneRow("Common.tvf");
    CFixtureTable* fixture = g.MainNetlist->FixtureTable.get();
    ASSERT_NE(w, nullptr);
    // Paste is on after a copy: row 1's selector and Copy, then the add-new row.
    ClickRowSelector(w, 1);
    trigger("ID_Copy");
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    const QStringList row{rowclipboard::Marker, QString::number(tblFixture), "3", "0-001", "0", "", "", ""};
    QApplication::clipboard()->setText(rowclipboard::ToClipboardText(row));
    prompts().shown.clear();
    trigger("ID_Paste");
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().lastText(), "Valid value must be entered!");
    EXPECT_TRUE(w->EditPending());
    EXPECT_EQ(w->grid().col(), 2);

    // Escape gives the row up: the table is as it was.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(w->EditPending());
    EXPECT_EQ(Column(*fixture, 2), QStringList{"1"});
}
