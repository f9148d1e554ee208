// Rows cut or copied in a table window and pasted again come back with every
// column the window shows.
#include "app_fixture.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "model/CColorTable.h"
#include "model/CComponentTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CPinTable.h"
#include "model/CWireTable.h"
#include "editors/tables/frmConnectorDetail.h"
#include "editors/tables/frmWireDetail.h"

#include <QApplication>
#include <QMdiArea>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

struct RowCase {
    const char* name;
    const char* tool;
    std::function<CTable&(CNetList&)> table;
    QVariantList row;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowClipboard : public apptest::AppTest, public ::testing::WithParamInterface<RowCase> {
protected:
    // The row of bookmark b as the window shows it, column by visible column.
    static QStringList ShownRow(TableEditorTemplate& w, int b)
    {
        QStringList out;
        const TableGridModel& m = w.gridModel();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.column(c).visible) out << m.index(b - 1, c).data(Qt::DisplayRole).toString();
        return out;
    }
};

}  // namespace

TEST_P(RowClipboard, CutThenPasteGivesBackEveryColumnShown)
{
    const RowCase& c = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Rows.tvf");
    showMainWindow();
    for (const char* colour : {"RED", "GREEN"}) g.MainNetlist->ColorTable->AddNewColor(colour);
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}, {"J2", 2, 0, "", "", ""}});
    CTable& table = c.table(*g.MainNetlist);
    if (&table != g.MainNetlist->ConnectorTable.get()) testsupport::SetRows(table, {c.row});
    trigger(c.tool);
    auto* w = dynamic_cast<TableEditorTemplate*>(table.TableForm.get());
    ASSERT_NE(w, nullptr);
    const QStringList before = ShownRow(*w, 1);

    for (const char* command : {"ID_Cut", "ID_Copy"}) {
        ClickRowSelector(w, 1);
        ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{1}) << command;
        trigger(command);
        if (QLatin1String(command) == QLatin1String("ID_Copy")) {
            // The copy goes in place of the row, which is removed first (OK
            // to the question).
            prompts().answers.enqueue(ports::Answer::OK);
            ClickRowSelector(w, 1);
            trigger("ID_DeleteLine");
        }
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow()) << command;
        prompts().shown.clear();
        trigger("ID_Paste");
        EXPECT_TRUE(prompts().shown.isEmpty()) << command << ": " << prompts().lastText().toStdString();
        ASSERT_GE(table.RowCount(), 1) << command;
        EXPECT_EQ(ShownRow(*w, table.RowCount()), before) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RowClipboard,
    ::testing::Values(
        RowCase{"Groups", "ID_Groups", [](CNetList& n) -> CTable& { return *n.GroupTable; },
                {"G1", "J1", "1", "RED", "GREEN"}}),
    [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

namespace {

struct UnknownConnectorCase {
    const char* name;
    const char* tool;
    std::function<CTable&(CNetList&)> table;
    QVariantList row;
    int connectorColumn;
    // What leaving such a row typed tells: Add New Connector, after the
    // window's message where it has one.
    QStringList told;
};

void PrintTo(const UnknownConnectorCase& c, std::ostream* os) { *os << c.name; }

class RowsToOther : public apptest::AppTest {
protected:
    // The dialogs that come up (named by their titles), closed by their
    // Cancel as they come.
    class Dialogs {
    public:
        Dialogs()
        {
            timer_.setInterval(5);
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!d) return;
                shown << d->windowTitle();
                auto* cancel = d->findChild<QPushButton*>("cmdCancel");
                if (cancel) cancel->click();
                else d->reject();
            });
            timer_.start();
        }
        QStringList shown;

    private:
        QTimer timer_;
    };

    // Copies (or with command, cuts) the row shown in MAIN's window of tool
    // (its table's row 1), then pastes it at the end of the same window of a
    // new netlist "OTHER" (no connectors, fixture rows of its own; what
    // prepare gives it): that window, or null.
    TableEditorTemplate* CopyToOther(const char* tool, const std::function<CTable&(CNetList&)>& table,
                                     const std::function<void(CNetList&)>& prepare = {},
                                     const char* command = "ID_Copy")
    {
        auto& g = modGlobals::g();
        trigger(tool);
        auto* w = dynamic_cast<TableEditorTemplate*>(table(*g.MainNetlist).TableForm.get());
        if (!w) return nullptr;
        ClickRowSelector(w, 1);
        trigger(command);
        QString name = "OTHER";
        CNetList* other = modNetlistTabs::AddNetlist(name);
        if (!other || g.CurrentNetlist != other) return nullptr;
        other->FixtureTable->gridMain = false;
        if (prepare) prepare(*other);
        trigger(tool);
        auto* t = dynamic_cast<TableEditorTemplate*>(table(*other).TableForm.get());
        if (!t || !t->IsVisible()) return nullptr;
        t->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        prompts().shown.clear();
        trigger("ID_Paste");
        return t;
    }
};

QStringList TextsOf(const QList<ports::Message>& shown)
{
    QStringList out;
    for (const ports::Message& m : shown) out << m.text;
    return out;
}

class PasteWithoutTheConnector : public RowsToOther,
                                 public ::testing::WithParamInterface<UnknownConnectorCase> {};

}  // namespace

// A row copied in MAIN and pasted in the same window of another netlist that
// lacks its connector: the paste offers Add New Connector, as leaving such a
// row typed does; cancelled, the row is left for the user to correct on its
// connector (Abort Edit on, Compile off). (Before, the paste said only
// "Connector Name Does Not Exist!" and offered nothing.)
TEST_P(PasteWithoutTheConnector, ThePasteOffersToAddTheConnector)
{
    const UnknownConnectorCase& c = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Paste.tvf");
    showMainWindow();
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J7", 4, 0, "", "", ""}});
    testsupport::SetRows(c.table(*g.MainNetlist), {c.row});
    Dialogs dialogs;
    TableEditorTemplate* t = CopyToOther(c.tool, c.table);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TextsOf(prompts().shown) + dialogs.shown, c.told);
    EXPECT_TRUE(t->EditPending());
    EXPECT_EQ(t->grid().col(), c.connectorColumn);
    EXPECT_EQ(c.table(*g.CurrentNetlist).RowCount(), 1);
    EXPECT_EQ(g.CurrentNetlist->ConnectorTable->RowCount(), 0);
    EXPECT_TRUE(tools->Tool("ID_AbortEdit")->isEnabled());
    EXPECT_FALSE(tools->Tool("ID_Compile")->isEnabled());
}

// OK to Add New Connector adds it, and the row pasted is stored.
TEST_P(PasteWithoutTheConnector, TheConnectorAddedTheRowIsStored)
{
    const UnknownConnectorCase& c = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Added.tvf");
    showMainWindow();
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J7", 4, 0, "", "", ""}});
    testsupport::SetRows(c.table(*g.MainNetlist), {c.row});
    QString offered;
    WhenShown<frmConnectorDetail>([&offered](frmConnectorDetail& d) {
        offered = d.txtDataBox[CConnectorTable::colConnector]->text();
        d.txtDataBox[CConnectorTable::colNumPins]->setText("4");
        d.cmdOK->click();
    });
    TableEditorTemplate* t = CopyToOther(c.tool, c.table);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(offered, "J7");
    EXPECT_FALSE(t->EditPending());
    ASSERT_EQ(g.CurrentNetlist->ConnectorTable->RowCount(), 1);
    EXPECT_EQ(legacy::ToText(g.CurrentNetlist->ConnectorTable->gridarray.Value(1, 0)), "J7");
    ASSERT_EQ(c.table(*g.CurrentNetlist).RowCount(), 1);
    EXPECT_EQ(legacy::ToText(c.table(*g.CurrentNetlist).gridarray.Value(1, c.connectorColumn)), "J7");
    EXPECT_FALSE(tools->Tool("ID_Paste")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PasteWithoutTheConnector,
    ::testing::Values(
        UnknownConnectorCase{"Pins", "ID_Pins", [](CNetList& n) -> CTable& { return *n.PinTable; },
                             {"J7", "1", "(none)"}, CPinTable::colConnector, {"Add New Connector"}},
        UnknownConnectorCase{"Fixture", "ID_Fixture", [](CNetList& n) -> CTable& { return *n.FixtureTable; },
                             {"0-001", "J7", "1"}, CFixtureTable::colConnector, {"Add New Connector"}},
        UnknownConnectorCase{"Groups", "ID_Groups", [](CNetList& n) -> CTable& { return *n.GroupTable; },
                             {"G1", "J7", "1", "(none)", "(none)"}, 1,
                             {"Connector Name Does Not Exist!", "Add New Connector"}}),
    [](const ::testing::TestParamInfo<UnknownConnectorCase>& i) { return std::string(i.param.name); });

// The common's fixture row ("0", pin "COM") pasted where no switch has a
// common is taken as the typed row is: stored, nothing said.
TEST_F(PasteWithoutTheConnector, TheCommonsFixtureRowIsTakenAsTyped)
{
    auto& g = modGlobals::g();
    NewProgram("Common.tvf");
    showMainWindow();
    g.ParamList->SetVal("Switches", 0);
    testsupport::SetRows(*g.MainNetlist->FixtureTable, {{"0-001", "0", "COM"}});
    ASSERT_NE(CopyToOther("ID_Fixture", [](CNetList& n) -> CTable& { return *n.FixtureTable; }), nullptr);
    CNetList* other = g.CurrentNetlist;
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    ASSERT_EQ(other->FixtureTable->RowCount(), 1);
    EXPECT_EQ(other->FixtureTable->gridarray.Value(1, CFixtureTable::colConnector).toString(), "0");
    EXPECT_FALSE(tools->Tool("ID_AbortEdit")->isEnabled());
}


// A pasted row meets the questions a typed row meets. A Wires row whose
// colour the colour table lacks asks "Add '<colour>' as a New Color?" as
// typing it does: OK adds the colour, Cancel keeps the text; a colour in
// other letters is written as the colour table spells it.
TEST_F(PasteWithoutTheConnector, AWiresRowWithAColourTheTableLacksAsksToAddIt)
{
    auto& g = modGlobals::g();
    for (const ports::Answer answer : {ports::Answer::OK, ports::Answer::Cancel}) {
        const bool ok = answer == ports::Answer::OK;
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        NewProgram(ok ? "ColoursOK.tvf" : "ColoursCancel.tvf");
        showMainWindow();
        g.MainNetlist->ColorTable->AddNewColor("RED");
        testsupport::SetRows(*g.MainNetlist->WireTable, {{"W1", "PINK", "red"}});
        prompts().answers.enqueue(answer);
        TableEditorTemplate* t = CopyToOther("ID_Wires", [](CNetList& n) -> CTable& { return *n.WireTable; });
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(TextsOf(prompts().shown), QStringList{"Add 'PINK' as a New Color?"});
        QStringList colours;
        for (int r = 1; r <= g.MainNetlist->ColorTable->RowCount(); ++r)
            colours << legacy::ToText(g.MainNetlist->ColorTable->gridarray.Value(r, 1));
        EXPECT_EQ(colours, ok ? QStringList({"RED", "PINK"}) : QStringList({"RED"}));
        CNetList& other = *g.CurrentNetlist;
        ASSERT_EQ(other.WireTable->RowCount(), 1);
        EXPECT_EQ(legacy::ToText(other.WireTable->gridarray.Value(1, CWireTable::colBaseColor)), "PINK");
        EXPECT_EQ(legacy::ToText(other.WireTable->gridarray.Value(1, CWireTable::colStripeColor)), "RED");
        EXPECT_FALSE(tools->Tool("ID_AbortEdit")->isEnabled());
        modGlobals::ClearDataChanged();
    }
}

// A pasted Pins row whose wire the netlist lacks offers Add New Wire, as a
// missing connector offers Add New Connector and as typing the row does
// (before, the paste said "Wire Does Not Exist!" and offered it only when
// the row was left).
TEST_F(PasteWithoutTheConnector, APinsRowWithoutItsWireOffersAddNewWire)
{
    auto& g = modGlobals::g();
    NewProgram("Wires.tvf");
    showMainWindow();
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J7", 4, 0, "", "", ""}});
    testsupport::SetRows(*g.MainNetlist->WireTable, {{"W9", "(none)", "(none)"}});
    testsupport::SetRows(*g.MainNetlist->PinTable, {{"J7", "1", "W9"}});
    QString offered;
    WhenShown<frmWireDetail>([&offered](frmWireDetail& d) {
        offered = d.txtData0->text();
        d.cmdOK->click();
    });
    TableEditorTemplate* t =
        CopyToOther("ID_Pins", [](CNetList& n) -> CTable& { return *n.PinTable; }, [](CNetList& other) {
            testsupport::SetRows(*other.ConnectorTable, {{"J7", 4, 0, "", "", ""}});
        });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(offered, "W9");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    CNetList& other = *g.CurrentNetlist;
    ASSERT_EQ(other.WireTable->RowCount(), 1);
    EXPECT_EQ(legacy::ToText(other.WireTable->gridarray.Value(1, CWireTable::colWire)), "W9");
    ASSERT_EQ(other.PinTable->RowCount(), 1);
    EXPECT_EQ(legacy::ToText(other.PinTable->gridarray.Value(1, CPinTable::colWire)), "W9");
    EXPECT_FALSE(t->EditPending());
    EXPECT_FALSE(tools->Tool("ID_AbortEdit")->isEnabled());
}

namespace {

// A row cut from MAIN and pasted where its check refuses it (OTHER lacks
// its connector, or holds a row of its name), then left by one road.
struct CutRowCase {
    const char* name;
    const char* tool;
    std::function<CTable&(CNetList&)> table;
    QVariantList row;
    std::function<void(CNetList&)> prepareOther;
};

struct LeaveRoad {
    const char* name;
    // What the user does in OTHER's window w, the refused row in edit.
    std::function<void(apptest::AppTest&, TableEditorTemplate* w)> leave;
};

void PrintTo(const CutRowCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const LeaveRoad& r, std::ostream* os) { *os << r.name; }

class PastedRowRefused : public RowsToOther {
public:
    // The main window as the program's start sets it up: its tab strip.
    void SetUp() override
    {
        shell::installTabStrip(nullptr);
        RowsToOther::SetUp();
        shell::InstallMainWindowFrame(*main);
    }
    void TearDown() override
    {
        RowsToOther::TearDown();
        shell::installTabStrip(nullptr);
    }
    using RowsToOther::ClickTab;
    using RowsToOther::Press;
    using RowsToOther::trigger;
    // A click on the workspace beside the windows.
    void ClickTheWorkspace()
    {
        QWidget* vp = MainWorkspace::Of(*main)->mdiArea->viewport();
        const QPoint at(vp->width() - 3, vp->height() - 3);
        QWidget* target = vp->childAt(at) ? vp->childAt(at) : vp;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(vp, at));
        QApplication::processEvents();
    }
};

class ACutRowRefusedWherePasted : public PastedRowRefused,
                                  public ::testing::WithParamInterface<std::tuple<CutRowCase, LeaveRoad>> {};

QStringList RowTexts(const CTable& t, int r, int width)
{
    QStringList out;
    for (int c = 0; c < width; ++c) out << legacy::ToText(t.gridarray.Value(r, c)).trimmed();
    return out;
}

int Holding(const CTable& t, const QStringList& row)
{
    int n = 0;
    for (int r = 1; r <= t.RowCount(); ++r)
        if (RowTexts(t, r, int(row.size())) == row) ++n;
    return n;
}

bool Holds(const CTable& t, const QStringList& row) { return Holding(t, row) > 0; }

}  // namespace

// The row stays where the user can have it back: in OTHER's table, or on the
// clipboard with Edit > Paste on, which puts it back into MAIN's window
// (before, the refused row stood as a row being typed, so every road that
// gives such a row up took it away, and Paste was already off: the row was
// lost).
TEST_P(ACutRowRefusedWherePasted, TheRowStaysInATableOrOnTheClipboard)
{
    const auto& [c, road] = GetParam();
    auto& g = modGlobals::g();
    NewProgram("CutRefused.tvf");
    showMainWindow();
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J7", 4, 0, "", "", ""}});
    testsupport::SetRows(*g.MainNetlist->WireTable, {{"W8", "(none)", "(none)"}, {"W9", "(none)", "(none)"}});
    CComponent device;
    device.ComponentName = "RES";
    g.DeviceList.append(device);
    if (&c.table(*g.MainNetlist) != g.MainNetlist->ConnectorTable.get())
        testsupport::SetRows(c.table(*g.MainNetlist), {c.row});
    QStringList row;
    for (const QVariant& v : c.row) row << v.toString();
    row = row.mid(0, std::min<qsizetype>(row.size(), 3));

    // The paste's Add New Connector, where it comes, is cancelled.
    auto dialogs = std::make_unique<Dialogs>();
    TableEditorTemplate* t = CopyToOther(c.tool, c.table, c.prepareOther, "ID_Cut");
    ASSERT_NE(t, nullptr);
    ASSERT_FALSE(Holds(c.table(*g.MainNetlist), row));
    ASSERT_FALSE(prompts().shown.isEmpty() && dialogs->shown.isEmpty());
    dialogs.reset();
    MainWindowActiveAgain();
    ASSERT_TRUE(t->EditPending());
    CNetList* other = g.CurrentNetlist;
    ASSERT_EQ(other->NetlistName(), "OTHER");

    // Any question on the way gives the row up; a dialog that comes (Add
    // New Connector, as the row is checked on leaving it) is closed as the
    // user closes it.
    prompts().defaultAnswer = ports::Answer::OK;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    watch.start();
    road.leave(*this, t);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    watch.stop();

    // (OTHER may hold a row of its name already.)
    if (Holding(c.table(*other), row) > (c.prepareOther ? 1 : 0)) return;
    ASSERT_TRUE(tools->Tool("ID_Paste")->isEnabled()) << "the cut row is in no table and Paste is off";
    if (g.CurrentNetlist != g.MainNetlist) ClickTab("MAIN");
    trigger(c.tool);
    auto* w = dynamic_cast<TableEditorTemplate*>(c.table(*g.MainNetlist).TableForm.get());
    ASSERT_NE(w, nullptr);
    w->TDBGrid1->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    prompts().shown.clear();
    trigger("ID_Paste");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_TRUE(Holds(c.table(*g.MainNetlist), row));
    EXPECT_FALSE(tools->Tool("ID_Paste")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    WindowsAndRoads, ACutRowRefusedWherePasted,
    ::testing::Combine(
        ::testing::Values(
            CutRowCase{"Pins", "ID_Pins", [](CNetList& n) -> CTable& { return *n.PinTable; },
                       {"J7", "1", "(none)"}, {}},
            CutRowCase{"Fixture", "ID_Fixture", [](CNetList& n) -> CTable& { return *n.FixtureTable; },
                       {"0-001", "J7", "1"}, {}},
            CutRowCase{"Groups", "ID_Groups", [](CNetList& n) -> CTable& { return *n.GroupTable; },
                       {"G1", "J7", "1", "(none)", "(none)"}, {}},
            CutRowCase{"Wires", "ID_Wires", [](CNetList& n) -> CTable& { return *n.WireTable; },
                       {"W9", "(none)", "(none)"},
                       [](CNetList& o) { testsupport::SetRows(*o.WireTable, {{"W9", "(none)", "(none)"}}); }},
            CutRowCase{"Connectors", "ID_Connectors", [](CNetList& n) -> CTable& { return *n.ConnectorTable; },
                       {"J7", 4, 0, "", "", ""},
                       [](CNetList& o) { testsupport::SetRows(*o.ConnectorTable, {{"J7", 4, 0, "", "", ""}}); }},
            // OTHER lacks the wire (Add New Wire, cancelled) or connector.
            CutRowCase{"Splices", "ID_Splices", [](CNetList& n) -> CTable& { return *n.SpliceTable; },
                       {1, "W9"}, {}},
            CutRowCase{"Components", "ID_Components", [](CNetList& n) -> CTable& { return *n.ComponentTable; },
                       {"RES", 1, "W9", "W8", "", "", "", 1}, {}},
            CutRowCase{"ReversiblePairs", "ID_ReversiblePairs",
                       [](CNetList& n) -> CTable& { return *n.ReverseTable; }, {1, "J7", "1", "J7", "2"}, {}}),
        ::testing::Values(
            LeaveRoad{"Escape",
                      [](apptest::AppTest& a, TableEditorTemplate* w) {
                          auto& f = static_cast<PastedRowRefused&>(a);
                          for (int i = 0; i < 3 && w->EditPending(); ++i) f.Press(Qt::Key_Escape);
                      }},
            LeaveRoad{"AbortEdit",
                      [](apptest::AppTest& a, TableEditorTemplate*) {
                          static_cast<PastedRowRefused&>(a).trigger("ID_AbortEdit");
                      }},
            LeaveRoad{"AnotherTab", [](apptest::AppTest& a,
                                       TableEditorTemplate*) { static_cast<PastedRowRefused&>(a).ClickTab("MAIN"); }},
            LeaveRoad{"ClosingTheWindow",
                      [](apptest::AppTest&, TableEditorTemplate* w) { w->parentWidget()->close(); }},
            LeaveRoad{"HideAllTables",
                      [](apptest::AppTest& a, TableEditorTemplate*) {
                          static_cast<PastedRowRefused&>(a).trigger("ID_HideAllTables");
                      }},
            LeaveRoad{"AddLine",
                      [](apptest::AppTest& a, TableEditorTemplate*) {
                          static_cast<PastedRowRefused&>(a).trigger("ID_AddLine");
                      }},
            LeaveRoad{"ClickAway",
                      [](apptest::AppTest& a, TableEditorTemplate*) {
                          static_cast<PastedRowRefused&>(a).ClickTheWorkspace();
                      }},
            LeaveRoad{"Save", [](apptest::AppTest& a, TableEditorTemplate*) {
                          static_cast<PastedRowRefused&>(a).trigger("ID_Save");
                      }})),
    [](const ::testing::TestParamInfo<std::tuple<CutRowCase, LeaveRoad>>& i) {
        return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
    });
