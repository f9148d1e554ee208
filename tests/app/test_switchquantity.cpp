// Every road that brings connectors or switch rows leaves each connector of
// the netlist with as many switch rows as its Switches Qty while switch
// programming is on, as the Connectors window keeps them: a row brought
// beyond the quantity is refused and named among the rows the import
// refuses; a row the connector lacks is made as the window makes it ("DS"
// and the next number); a copy of the Connectors table keeps this netlist's
// switch rows of a connector its source brings none for where they fit the
// quantity, and names every switch row it takes away in the question it asks
// before it deletes rows. Rows are judged by the settings the import leaves:
// a file turning switch type 3 on brings its long switch names. The compile
// then says nothing of those connectors.
#include "app_fixture.h"
#include "compile/frmCompiler.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CParamList.h"
#include "model/CSwitchesTable.h"
#include "programfile/modNetlists.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <ostream>
#include <vector>

using namespace shelltest;

namespace {

enum class Road {
    Pid,                  // a PID file imported
    CopyFileSwitches,     // Copy Table from Other File into the Switches window
    CopyFileConnectors,   // Copy Table from Other File into the Connectors window
    CopyTabSwitches,      // Copy Table from Other Tab into the Switches window
    CopyTabConnectors,    // Copy Table from Other Tab into the Connectors window
};

const char* RoadName(Road r)
{
    switch (r) {
    case Road::Pid: return "Pid";
    case Road::CopyFileSwitches: return "CopyFileSwitches";
    case Road::CopyFileConnectors: return "CopyFileConnectors";
    case Road::CopyTabSwitches: return "CopyTabSwitches";
    case Road::CopyTabConnectors: return "CopyTabConnectors";
    }
    return "";
}

struct QuantityCase {
    const char* name;
    Road road;
    // MAIN before: the Switches Qty of X and Y, its switch rows, and the
    // switch settings (Switches, SwitchType).
    int xSwitches, ySwitches;
    std::vector<QVariantList> switches;
    int switchesOn, switchType;
    // The source: the PID file, or the Switches Qty of X and Y and the switch
    // rows of the netlist copied from (another file's MAIN, or the tab NET1).
    QByteArray pid;
    int fromX = 0, fromY = 0;
    std::vector<QVariantList> fromSwitches = {};
    // MAIN's switch rows afterwards, "X|S1|COM", and what is told of them
    // (every text in one message; none: nothing is refused or deleted).
    QStringList held = {};
    QStringList told = {};
};

void PrintTo(const QuantityCase& c, std::ostream* os) { *os << RoadName(c.road) << "_" << c.name; }

// MAIN's connectors, wires and pins, which compile clean (a Switches Qty
// below 0: the source holds no connector Y).
void Base(CNetList& m, int xSwitches, int ySwitches)
{
    testsupport::SetRows(*m.ColorTable, {{1, "RED"}, {2, "BLUE"}});
    if (ySwitches < 0) {
        testsupport::SetRows(*m.ConnectorTable, {{"X", 4, xSwitches, 0, 0, ""}});
        return;
    }
    testsupport::SetRows(*m.ConnectorTable, {{"X", 4, xSwitches, 0, 0, ""}, {"Y", 4, ySwitches, 0, 0, ""}});
    testsupport::SetRows(*m.WireTable, {{"W1", "RED", "(none)"}, {"W2", "BLUE", "(none)"}});
    testsupport::SetRows(*m.PinTable, {{"X", "1", "W1"}, {"Y", "1", "W1"}, {"X", "2", "W2"}, {"Y", "2", "W2"}});
}

// The fixture of MAIN: its pins, and a test point for each switch row the
// case leaves and for its common (one for all switches: "0 COM"; one a
// switch: the common the row names).
void Fixture(CNetList& m, const QStringList& held, int switchType)
{
    std::vector<QVariantList> rows{{"0-001", "X", "1"}, {"0-002", "X", "2"}, {"0-003", "Y", "1"}, {"0-004", "Y", "2"}};
    int point = 10;
    const auto add = [&](const QString& connector, const QString& pin) {
        rows.push_back({QString("0-%1").arg(point++, 3, 10, QChar('0')), connector, pin});
    };
    if (switchType != 3 && !held.isEmpty()) add("0", "COM");
    for (const QString& row : held) {
        const QStringList cells = row.split('|');
        add(cells[0], cells[1]);
        if (switchType == 3) add(cells[0], cells[2]);
    }
    testsupport::SetRowsOf(*m.FixtureTable, rows);
}

class SwitchQuantity : public apptest::AppTest, public ::testing::WithParamInterface<QuantityCase> {
protected:
    void SwitchSettings(int on, int type)
    {
        modGlobals::g().ParamList->SetVal("Switches", on);
        modGlobals::g().ParamList->SetVal("SwitchType", type);
    }
    // MAIN's switch rows, "X|S1|COM".
    static QStringList HeldSwitches()
    {
        return testsupport::JoinedRows(modGlobals::g().MainNetlist->SwitchesTable->gridarray, 3);
    }
    QString AllTold()
    {
        QString out;
        for (const ports::Message& m : prompts().shown) out += m.text + "\n" + m.detail + "\n----\n";
        return out;
    }
    bool Told(const QStringList& texts)
    {
        for (const ports::Message& m : prompts().shown) {
            const QString all = m.text + "\n" + m.detail;
            if (std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return all.contains(t); })) return true;
        }
        return false;
    }
    // The window of MAIN's table copied into, in front.
    void OpenWindow(const char* tool, CTable& table)
    {
        trigger(tool);
        auto* w = dynamic_cast<TableEditorTemplate*>(table.TableForm.get());
        ASSERT_NE(w, nullptr);
        w->TDBGrid1_GotFocus();
    }
    void Run();
};

void SwitchQuantity::Run()
{
    const QuantityCase& c = GetParam();
    const bool fromFile = c.road == Road::CopyFileSwitches || c.road == Road::CopyFileConnectors;
    const bool fromTab = c.road == Road::CopyTabSwitches || c.road == Road::CopyTabConnectors;
    const bool connectors = c.road == Road::CopyFileConnectors || c.road == Road::CopyTabConnectors;
    if (fromFile) {
        NewProgram("Source.tvf");
        SwitchSettings(1, c.switchType);
        Base(*modGlobals::g().MainNetlist, c.fromX, c.fromY);
        testsupport::SetRowsOf(*modGlobals::g().MainNetlist->SwitchesTable, c.fromSwitches);
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
    }
    NewProgram("Dest.tvf");
    CNetList& m = *modGlobals::g().MainNetlist;
    SwitchSettings(c.switchesOn, c.switchType);
    Base(m, c.xSwitches, c.ySwitches);
    testsupport::SetRowsOf(*m.SwitchesTable, c.switches);
    // The switch type the case leaves.
    const int typeAfter = c.pid.contains("SwitchType 3") ? 3 : c.pid.contains("SwitchType 1") ? 1 : c.switchType;
    Fixture(m, c.held, typeAfter);
    if (fromTab) {
        QString name = QStringLiteral("NET1");
        CNetList* other = modNetlistTabs::AddNetlist(name);
        ASSERT_NE(other, nullptr);
        Base(*other, c.fromX, c.fromY);
        testsupport::SetRowsOf(*other->SwitchesTable, c.fromSwitches);
        QString mainName = modNetlists::MainName;
        modNetlists::SelectNetlist(mainName);
    }
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    showMainWindow();
    prompts().shown.clear();
    // The user says the rows the copy would delete may go.
    prompts().answers.enqueue(ports::Answer::OK);
    if (c.road == Road::Pid) {
        const QString p = path("Pid/switches.pid");
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.pid);
        f.close();
        prompts().fileNames.enqueue(p);
        trigger("ID_ImportPID");
    } else {
        CTable& into = connectors ? static_cast<CTable&>(*m.ConnectorTable) : *m.SwitchesTable;
        ASSERT_NO_FATAL_FAILURE(OpenWindow(connectors ? "ID_Connectors" : "ID_Switches", into));
        bool chosen = false;
        if (fromFile) {
            prompts().fileNames.enqueue(path("Programs/Source.tvf"));
            ChooseNetlistWhenShown<frmImportDetail>("MAIN", &chosen);
            trigger("ID_CopyTablefromOtherFile");
        } else {
            ChooseNetlistWhenShown<frmCopyDetail>("NET1", &chosen);
            trigger("ID_CopyTablefromOtherTab");
        }
        ASSERT_TRUE(chosen);
    }
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    prompts().answers.clear();
    EXPECT_EQ(HeldSwitches(), c.held) << AllTold().toStdString();
    if (c.told.isEmpty()) {
        for (const char* never : {"not imported", "not copied", "deleted"})
            EXPECT_FALSE(AllTold().contains(never)) << AllTold().toStdString();
    } else {
        EXPECT_TRUE(Told(c.told)) << AllTold().toStdString();
    }
    // What is held is what the Switches window shows, and what the program
    // file keeps.
    trigger("ID_Switches");
    QStringList names;
    for (const QString& row : c.held) names << row.section('|', 1, 1);
    EXPECT_EQ(Shown(*m.SwitchesTable, CSwitchesTable::colSwitchName), names);
    SaveCloseReopen();
    EXPECT_EQ(HeldSwitches(), c.held);

    // The compile says nothing of MAIN's connectors and switches.
    QString results;
    QStringList mains;
    for (const QString& e : CompileErrors(results))
        if (e.startsWith("Error: Netlist MAIN") || !fromTab) mains << e;
    EXPECT_EQ(mains, QStringList{}) << results.toStdString();
    if (!fromTab) {
        EXPECT_TRUE(results.endsWith("Errors: 0")) << results.toStdString();
    }
}

TEST_P(SwitchQuantity, EachConnectorHasAsManySwitchRowsAsItsQuantity) { Run(); }

const QString kBeyond = "connector \"X\" has more switch rows than its Switches Qty 1";
const QString kTooLong = "Entered data exceeds Maximum allowed Length";

INSTANTIATE_TEST_SUITE_P(
    Roads, SwitchQuantity,
    ::testing::Values(
        // Rows beyond the quantity: the later are refused, in the file's order.
        QuantityCase{"RowsBeyondTheQuantity", Road::Pid, 1, 0, {}, 1, 1, "[switches]\nX S1 COM\nX S2 COM\nX S3 COM\n",
                     0, 0, {}, {"X|S1|COM"},
                     {"Line 3 of the PID file (section [switches]) is not imported: the value S2 is refused: " + kBeyond,
                      "Line 4 of the PID file (section [switches]) is not imported: the value S3 is refused: " +
                          kBeyond}},
        QuantityCase{"RowsBeyondTheQuantityTheFileGives", Road::Pid, 0, 0, {}, 0, 1,
                     "[connectors]\nX 4 1 0 0 - x -1\nY 4 0 0 0 - x -1\n[switches]\nX S1 COM\nX S2 COM\n", 0, 0, {},
                     {"X|S1|COM"},
                     {"Line 6 of the PID file (section [switches]) is not imported: the value S2 is refused: " +
                      kBeyond}},
        QuantityCase{"RowsBeyondTheQuantity", Road::CopyFileSwitches, 1, 0, {}, 1, 1, {}, 2, 0,
                     {{"X", "S1", "COM"}, {"X", "S2", "COM"}}, {"X|S1|COM"},
                     {"Row 2 is not copied: the value \"S2\" is refused: " + kBeyond}},
        QuantityCase{"RowsBeyondTheQuantity", Road::CopyFileConnectors, 0, 0, {}, 1, 1, {}, 1, 0,
                     {{"X", "S1", "COM"}, {"X", "S2", "COM"}}, {"X|S1|COM"},
                     {"Switches row 2 is not copied: the value \"S2\" is refused: " + kBeyond}},
        // The program's rows beyond the quantity the file gives leave, and
        // are named.
        QuantityCase{"ProgramsRowsBeyondTheQuantityTheFileGives", Road::Pid, 2, 0,
                     {{"X", "S1", "COM"}, {"X", "S2", "COM"}}, 1, 1, "[connectors]\nX 4 1 0 0 - x -1\nY 4 0 0 0 - x -1\n",
                     0, 0, {}, {"X|S1|COM"},
                     {"The import gave connectors a Switches Qty below the switch rows they held",
                      "Switches row 2 (X S2 COM), beyond the Switches Qty 1 of X"}},
        // Rows lacking: made as the Connectors window makes them.
        QuantityCase{"AConnectorCountingSwitchesWithoutRows", Road::Pid, 0, 0, {}, 0, 1,
                     "[connectors]\nX 4 2 0 0 - x -1\nY 4 0 0 0 - x -1\n", 0, 0, {}, {"X|DS1|COM", "X|DS2|COM"}},
        QuantityCase{"FewerRowsThanTheQuantity", Road::Pid, 2, 0, {}, 1, 1, "[switches]\nX S1 COM\n", 0, 0, {},
                     {"X|S1|COM", "X|DS1|COM"}},
        QuantityCase{"FewerRowsThanTheQuantity", Road::CopyFileSwitches, 2, 0, {}, 1, 1, {}, 1, 0,
                     {{"X", "S1", "COM"}}, {"X|S1|COM", "X|DS1|COM"}},
        QuantityCase{"AConnectorCountingSwitchesWithoutRows", Road::CopyFileConnectors, 0, 0, {}, 1, 1, {}, 2, 0, {},
                     {"X|DS1|COM", "X|DS2|COM"}},
        QuantityCase{"FewerRowsThanTheQuantity", Road::CopyTabSwitches, 2, 0, {}, 1, 1, {}, 1, 0,
                     {{"X", "S1", "COM"}}, {"X|S1|COM", "X|DS1|COM"}},
        QuantityCase{"AConnectorCountingSwitchesWithoutRows", Road::CopyTabConnectors, 0, 0, {}, 1, 1, {}, 2, 0, {},
                     {"X|DS1|COM", "X|DS2|COM"}},
        // A copy of the Connectors whose source brings no switch rows keeps
        // this netlist's rows where they fit the quantity...
        QuantityCase{"NoSwitchRowsBroughtKeepsTheRowsHeld", Road::CopyFileConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 1, 1, {}, {"X|S1|C1", "Y|S2|C2"}},
        QuantityCase{"NoSwitchRowsBroughtKeepsTheRowsHeld", Road::CopyTabConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 1, 1, {}, {"X|S1|C1", "Y|S2|C2"}},
        // ... and asks before it takes away those beyond it, or those the
        // rows it brings do not hold.
        QuantityCase{"AQuantityLoweredAsksFirst", Road::CopyFileConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 0, 1, {}, {"Y|S2|C2"},
                     {"These switch rows would be deleted", "Switches row 1 (X S1 C1), beyond the Switches Qty 0 of X"}},
        QuantityCase{"AQuantityLoweredAsksFirst", Road::CopyTabConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 0, 1, {}, {"Y|S2|C2"},
                     {"These switch rows would be deleted", "Switches row 1 (X S1 C1), beyond the Switches Qty 0 of X"}},
        QuantityCase{"OtherSwitchRowsBroughtAsksFirst", Road::CopyFileConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 1, 1, {{"X", "K1", "COM"}},
                     {"Y|S2|C2", "X|K1|COM"},
                     {"These switch rows would be deleted",
                      "Switches row 1 (X S1 C1), not among the switch rows brought for X"}},
        QuantityCase{"OtherSwitchRowsBroughtAsksFirst", Road::CopyTabConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 1, 1, {{"X", "K1", "COM"}},
                     {"Y|S2|C2", "X|K1|COM"},
                     {"These switch rows would be deleted",
                      "Switches row 1 (X S1 C1), not among the switch rows brought for X"}},
        // A connector the copy takes away whose only rows are switch rows
        // (its pins and test points deleted before): the question names them.
        QuantityCase{"AConnectorTakenAwayAsksFirst", Road::CopyFileConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 1, -1, {}, {"X|S1|C1"},
                     {"These rows would be deleted", "Switches row 2 (Y S2 C2)"}},
        QuantityCase{"AConnectorTakenAwayAsksFirst", Road::CopyTabConnectors, 1, 1,
                     {{"X", "S1", "C1"}, {"Y", "S2", "C2"}}, 1, 1, {}, 1, -1, {}, {"X|S1|C1"},
                     {"These rows would be deleted", "Switches row 2 (Y S2 C2)"}},
        // Rows are judged by the switch type the file leaves.
        QuantityCase{"LongNamesUnderTheSwitchTypeTheFileSets", Road::Pid, 1, 0, {}, 1, 1,
                     "[properties]\nSwitchType 3\n[switches]\nX SWITCH1 SWITCH1-\n", 0, 0, {},
                     {"X|SWITCH1|SWITCH1-"}},
        QuantityCase{"LongNamesUnderTheSwitchTypeTheFileTakesBack", Road::Pid, 1, 0, {}, 1, 3,
                     "[properties]\nSwitchType 1\n[switches]\nX SWITCH1 COM\n", 0, 0, {}, {"X|DS1|COM"},
                     {"Line 4 of the PID file (section [switches]) is not imported: the value SWITCH1 is refused: " +
                      kTooLong}}),
    [](const ::testing::TestParamInfo<QuantityCase>& info) {
        return std::string(RoadName(info.param.road)) + "_" + info.param.name;
    });

}  // namespace
