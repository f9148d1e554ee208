// Rows that break a rule their window holds a typed row to, brought by
// every road that brings rows, as a user meets them. The imports that hold
// rows to the typed rules (a PID file, Copy Table from Other File) refuse the
// later of two rows that break a rule together, in the window's words; the
// roads that keep rows as they stand (a program file read, Copy Table from
// Other Tab) keep them, and the compile, the last step before the analyzer,
// names each such row at its row: no program is written and Download stays
// off.
#include "app_fixture.h"
#include "compile/frmCompiler.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CParamList.h"
#include "model/ValidationCodes.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>

#include <ostream>
#include <vector>

using namespace shelltest;

namespace {

const QString kUnique = "Value already Exists! Enter a unique value.";
const QString kConnectorPin = "No Duplicate Connector/Pin Designations!";
const QString kTooManyPins = "This Pin Exceeds the Maximum Number of Pins defined for this Connector !";
const QString kReserved = "Connector 0 is reserved for designating a common (with the Pin named \"COM\") when using "
                          "One Common for All Switches. Please enter a different Connector name.";

// The roads a case is tried by.
enum Road : unsigned {
    Pid = 1,       // a PID file imported
    CopyFile = 2,  // Copy Table from Other File
    FileRead = 4,  // a program file read, then Compile
    CopyTab = 8,   // Copy Table from Other Tab, then Compile
    Imports = Pid | CopyFile,
    AsTheyStand = FileRead | CopyTab,
    Every = Imports | AsTheyStand,
};

struct RuleCase {
    const char* name;
    qint16 table;
    const char* tool;  // the table's window
    std::vector<QVariantList> rows;
    int broken;  // the row that breaks a rule (from 1)
    QString value;
    QString why;
    QByteArray pid;  // the same rows as a PID file gives them
    unsigned roads = Every;
    // Switch programming on, with this switch type.
    int switchType = 0;
    // What the case needs of the program beside the base.
    void (*prepare)(CNetList&) = nullptr;
    // The rows an import makes once the broken row is refused (a switch row
    // its connector's Switches Qty lacks then, made as the Connectors window
    // makes it).
    QStringList madeByImports = {};
};

// A case by its name in a test's listing.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

// The program every case starts from: two connectors wired pin to pin on
// their test points, which compiles clean.
void Base(CNetList& m)
{
    testsupport::SetRows(*m.ColorTable, {{1, "RED"}, {2, "BLUE"}});
    testsupport::SetRows(*m.ConnectorTable, {{"X", 4, 0, 0, 0, ""}, {"Y", 4, 0, 0, 0, ""}});
    testsupport::SetRows(*m.FixtureTable,
                         {{"0-001", "X", "1"}, {"0-002", "X", "2"}, {"0-003", "Y", "1"}, {"0-004", "Y", "2"}});
    testsupport::SetRows(*m.WireTable, {{"W1", "RED", "(none)"}, {"W2", "BLUE", "(none)"}});
    testsupport::SetRows(*m.PinTable, {{"X", "1", "W1"}, {"Y", "1", "W1"}, {"X", "2", "W2"}, {"Y", "2", "W2"}});
}

// The connector X of one pin.
void OnePinOnX(CNetList& m)
{
    testsupport::SetRows(*m.ConnectorTable, {{"X", 1, 0, 0, 0, ""}, {"Y", 4, 0, 0, 0, ""}});
}

const std::vector<RuleCase>& Cases()
{
    static const std::vector<RuleCase> cases{
        {"APairOnOnePin", tblReversible, "ID_ReversiblePairs", {{1, "X", "1", "X", "1"}}, 1, "1", kConnectorPin,
         "[reverse]\n1 X 1 X 1\n"},
        {"APairNumberGivenTwice", tblReversible, "ID_ReversiblePairs",
         {{1, "X", "1", "Y", "1"}, {1, "X", "2", "Y", "2"}}, 2, "1", kUnique,
         "[reverse]\n1 X 1 Y 1\n1 X 2 Y 2\n"},
        {"APairEndThatIsAnotherPairsFirstEnd", tblReversible, "ID_ReversiblePairs",
         {{1, "X", "1", "Y", "1"}, {2, "X", "2", "X", "1"}}, 2, "1", kConnectorPin,
         "[reverse]\n1 X 1 Y 1\n2 X 2 X 1\n"},
        {"APinInTwoGroups", tblGroups, "ID_Groups",
         {{"G1", "X", "1", "(none)", "(none)"}, {"G2", "X", "1", "(none)", "(none)"}}, 2, "1", kConnectorPin,
         "[groups]\nG1 X 1 - (none) (none)\nG2 X 1 - (none) (none)\n"},
        {"ASwitchNameTwiceOnOneConnector", tblSwitches, "ID_Switches", {{"X", "S1", "COM"}, {"X", "S1", "COM"}}, 2,
         "S1", "No Duplicate Switch Names!", "[switches]\nX S1 COM\nX S1 COM\n", Every, 1,
         [](CNetList& m) {
             // X's switches, and test points for them and the common.
             testsupport::SetRows(*m.ConnectorTable, {{"X", 4, 2, 0, 0, ""}, {"Y", 4, 0, 0, 0, ""}});
             testsupport::SetRows(*m.FixtureTable, {{"0-001", "X", "1"}, {"0-002", "X", "2"}, {"0-003", "Y", "1"},
                                                    {"0-004", "Y", "2"}, {"0-005", "X", "S1"}, {"0-006", "0", "COM"}});
         },
         {"X|DS1|COM"}},
        {"AColourNameGivenTwice", tblColor, "ID_Colors", {{1, "RED"}, {2, "BLUE"}, {3, "RED"}}, 3, "RED", kUnique,
         "[color]\nRED 1\nBLUE 2\nRED 3\n", Imports | FileRead},
        {"AColourNumberGivenTwice", tblColor, "ID_Colors", {{1, "RED"}, {2, "BLUE"}, {2, "GREEN"}}, 3, "2", kUnique,
         "[color]\nRED 1\nBLUE 2\nGREEN 2\n", Imports | FileRead},
        {"AnUnconnectedPinWiredByALaterRow", tblPin, "ID_Pins",
         {{"X", "1", "(none)"}, {"X", "1", "W1"}, {"Y", "1", "W1"}}, 2, "1",
         "Connector/Pin is Unconnected Elsewhere!", "[pins]\nX 1 *UNC*\nX 1 W1\nY 1 W1\n"},
        {"AWiredPinMarkedUnconnectedByALaterRow", tblPin, "ID_Pins",
         {{"X", "1", "W1"}, {"X", "1", "(none)"}, {"Y", "1", "W1"}}, 2, "(none)",
         "Connector/Pin Already Contains Wire Definition!", "[pins]\nX 1 W1\nX 1 *UNC*\nY 1 W1\n"},
        {"AFixtureRowOnTheCommonsConnectorWithOneCommonASwitch", tblFixture, "ID_Fixture",
         {{"0-001", "X", "1"}, {"0-002", "X", "2"}, {"0-003", "Y", "1"}, {"0-004", "Y", "2"}, {"0-010", "0", "K5"}},
         5, "0", kReserved,
         "[properties]\nSwitches 1\nSwitchType 3\n[fixture]\n0-001 X 1\n0-002 X 2\n0-003 Y 1\n0-004 Y 2\n"
         "0-010 0 K5\n",
         Every, 3},
        // A connector's Pins Qty: the pins it has, and the group rows of
        // its pins. The import's own connector rows give it when it brings
        // them.
        {"APinBeyondItsConnectorsPinsQty", tblPin, "ID_Pins",
         {{"X", "1", "W1"}, {"Y", "1", "W1"}, {"X", "2", "W2"}, {"Y", "2", "W2"}}, 3, "2", kTooManyPins,
         "[pins]\nX 1 W1\nY 1 W1\nX 2 W2\nY 2 W2\n", Every, 0, OnePinOnX},
        {"AGroupRowBeyondItsConnectorsPinsQty", tblGroups, "ID_Groups",
         {{"G1", "X", "1", "(none)", "(none)"}, {"G1", "X", "2", "(none)", "(none)"}}, 2, "2", kTooManyPins,
         "[groups]\nG1 X 1 - (none) (none)\nG1 X 2 - (none) (none)\n", Every, 0, OnePinOnX},
        {"APinBeyondThePinsQtyTheFileGives", tblPin, "ID_Pins",
         {{"X", "1", "W1"}, {"Y", "1", "W1"}, {"X", "2", "W2"}, {"Y", "2", "W2"}}, 3, "2", kTooManyPins,
         "[connectors]\nX 1 0 0 0 - x -1\nY 4 0 0 0 - x -1\n[pins]\nX 1 W1\nY 1 W1\nX 2 W2\nY 2 W2\n", Pid},
        {"AGroupRowBeyondThePinsQtyTheFileGives", tblGroups, "ID_Groups",
         {{"G1", "X", "1", "(none)", "(none)"}, {"G1", "X", "2", "(none)", "(none)"}}, 2, "2", kTooManyPins,
         "[groups]\nG1 X 1 - (none) (none)\nG1 X 2 - (none) (none)\n[connectors]\nX 1 0 0 0 - x -1\n"
         "Y 4 0 0 0 - x -1\n",
         Pid},
        // Values beyond their column, which every road but these two
        // refuses already.
        {"AConnectorNameOfThirteenCharacters", tblConnector, "ID_Connectors",
         {{"X", 4, 0, 0, 0, ""}, {"Y", 4, 0, 0, 0, ""}, {"ABCDEFGHIJKLM", 4, 0, 0, 0, ""}}, 3, "ABCDEFGHIJKLM",
         "Entered data exceeds Maximum allowed Length", "", AsTheyStand},
        {"APinsQtyOf1000", tblConnector, "ID_Connectors",
         {{"X", 4, 0, 0, 0, ""}, {"Y", 4, 0, 0, 0, ""}, {"Z", 1000, 0, 0, 0, ""}}, 3, "1000",
         "Number must be Less Than or Equal To 999!", "", AsTheyStand},
        {"AWireNameWithABlank", tblWire, "ID_Wires",
         {{"W1", "RED", "(none)"}, {"W2", "BLUE", "(none)"}, {"W 3", "RED", "(none)"}}, 3, "W 3",
         "Entered data holds", "", AsTheyStand},
        {"APairNumberOf1000", tblReversible, "ID_ReversiblePairs", {{1000, "X", "1", "Y", "1"}}, 1, "1000",
         "Number must be Less Than or Equal To 999!", "", AsTheyStand},
    };
    return cases;
}

class LastGate : public apptest::AppTest, public ::testing::WithParamInterface<RuleCase> {
protected:
    // A new program holding the base, its switch settings as the case's.
    void NewBase(const QString& name)
    {
        NewProgram(name);
        Base(*modGlobals::g().MainNetlist);
        if (GetParam().prepare) GetParam().prepare(*modGlobals::g().MainNetlist);
        if (GetParam().switchType != 0) {
            modGlobals::g().ParamList->SetVal("Switches", 1);
            modGlobals::g().ParamList->SetVal("SwitchType", GetParam().switchType);
        }
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
    }

    CTable& Table(CNetList* n = nullptr) { return *(n ? n : modGlobals::g().MainNetlist)->GetTable(GetParam().table); }

    void PutCaseRows(CNetList& n)
    {
        testsupport::SetRowsOf(*n.GetTable(GetParam().table), GetParam().rows);
        modGlobals::SetDataChanged(true);
    }

    // The case's rows as the table keeps them (its first columns), each
    // "a|b|c", the broken one left out or not.
    QStringList Expected(bool withBroken) const
    {
        const RuleCase& c = GetParam();
        const int columns = int(c.rows.front().size());
        QStringList out;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            if (!withBroken && int(r) + 1 == c.broken) continue;
            QStringList cells;
            for (int col = 0; col < columns; ++col) cells << legacy::ToText(c.rows[r][col]);
            out << cells.join('|');
        }
        return out;
    }
    QStringList Held(CNetList* n = nullptr)
    {
        return testsupport::JoinedRows(Table(n).gridarray, int(GetParam().rows.front().size()));
    }

    // Whether any message shown holds all the texts, in its text or details.
    bool Told(const QStringList& texts)
    {
        for (const ports::Message& m : prompts().shown) {
            const QString all = m.text + "\n" + m.detail;
            if (std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return all.contains(t); })) return true;
        }
        return false;
    }
    QString AllTold()
    {
        QString out;
        for (const ports::Message& m : prompts().shown) out += m.text + "\n" + m.detail + "\n----\n";
        return out;
    }

    // The table's window in front, as the copies want it.
    void OpenWindow()
    {
        trigger(GetParam().tool);
        auto* w = dynamic_cast<TableEditorTemplate*>(Table().TableForm.get());
        ASSERT_NE(w, nullptr);
        w->TDBGrid1_GotFocus();
    }

    // Compile: the results left on screen as its run ends.
    QString Compile()
    {
        trigger("ID_Compile");
        const frmCompiler* results = CompilerResults();
        return results ? results->txtCompilerStatus->toPlainText() : QString();
    }

    // The compile names the broken row of the netlist's table, and that row
    // only, with the window's words; it writes no program.
    void ExpectNamedByTheCompile(const QString& netlist)
    {
        const RuleCase& c = GetParam();
        const QString results = Compile();
        const QString at = QString("Error: Netlist %1, %2 row %3: ").arg(netlist, CNetList::GetTableName(c.table)).arg(c.broken);
        const QString named = at + "the value \"" + c.value + "\" is refused: " + c.why;
        EXPECT_TRUE(results.contains(named)) << named.toStdString() << "\n" << results.toStdString();
        for (size_t r = 1; r <= c.rows.size(); ++r) {
            if (int(r) == c.broken) continue;
            const QString other = QString("Error: Netlist %1, %2 row %3: ").arg(netlist, CNetList::GetTableName(c.table)).arg(r);
            EXPECT_FALSE(results.contains(other)) << other.toStdString() << "\n" << results.toStdString();
        }
        EXPECT_FALSE(results.endsWith("Errors: 0")) << results.toStdString();
        EXPECT_FALSE(tools->Enabled("ID_Download"));
        EXPECT_FALSE(QFileInfo::exists(path("Programs/" + QFileInfo(modGlobals::g().ProgramFilePath).completeBaseName() + ".bin")));
    }
};

}  // namespace

// What every case starts from compiles clean: the row a case breaks is what
// keeps its program from the analyzer.
TEST_F(LastGate, TheProgramTheCasesStartFromCompilesClean)
{
    NewProgram("Base.tvf");
    Base(*modGlobals::g().MainNetlist);
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    showMainWindow();
    trigger("ID_Compile");
    ASSERT_NE(CompilerResults(), nullptr);
    const QString results = CompilerResults()->txtCompilerStatus->toPlainText();
    EXPECT_TRUE(results.endsWith("Errors: 0")) << results.toStdString();
    EXPECT_TRUE(tools->Enabled("ID_Download"));
}

// The cases a road is tried by, each road a fixture of its own.
std::vector<RuleCase> CasesBy(Road road)
{
    std::vector<RuleCase> out;
    for (const RuleCase& c : Cases())
        if (c.roads & road) out.push_back(c);
    return out;
}
std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

class ByPid : public LastGate {};
class ByCopyFromFile : public LastGate {};
class ByFileRead : public LastGate {};
class ByCopyFromTab : public LastGate {};

// A PID file: the later row is refused by its line, in the window's words;
// the others are stored.
TEST_P(ByPid, TheLaterRowIsRefused)
{
    const RuleCase& c = GetParam();
    NewBase("Pid.tvf");
    showMainWindow();
    const QString p = path("Pid/harness.pid");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.pid);
    f.close();
    prompts().shown.clear();
    prompts().fileNames.enqueue(p);
    trigger("ID_ImportPID");
    EXPECT_EQ(Held(), Expected(false) + c.madeByImports);
    EXPECT_TRUE(Told({"of the PID file", "is not imported: the value " + c.value + " is refused: " + c.why}))
        << AllTold().toStdString();
}

// Copy Table from Other File: the later row is refused by its place, in the
// window's words; the others are copied in.
TEST_P(ByCopyFromFile, TheLaterRowIsRefused)
{
    const RuleCase& c = GetParam();
    NewBase("Source.tvf");
    PutCaseRows(*modGlobals::g().MainNetlist);
    trigger("ID_Save");
    NewBase("Dest.tvf");
    showMainWindow();
    OpenWindow();
    prompts().shown.clear();
    prompts().fileNames.enqueue(path("Programs/Source.tvf"));
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) d->OKButton->click();
    });
    trigger("ID_CopyTablefromOtherFile");
    EXPECT_EQ(Held(), Expected(false) + c.madeByImports);
    EXPECT_TRUE(Told({QString("Row %1 is not copied: the value \"%2\" is refused: %3").arg(c.broken).arg(c.value, c.why)}))
        << AllTold().toStdString();
}

// A program file holding the rows opens with every row as the file has it;
// the compile names the row that breaks the rule.
TEST_P(ByFileRead, TheRowsAreKeptAndTheCompileNamesTheLaterOne)
{
    NewBase("Read.tvf");
    PutCaseRows(*modGlobals::g().MainNetlist);
    SaveCloseReopen();
    EXPECT_EQ(Held(), Expected(true));
    showMainWindow();
    ExpectNamedByTheCompile("MAIN");
}

// Copy Table from Other Tab brings the other netlist's rows as they stand;
// the compile names the row that breaks the rule in the netlist copied into.
TEST_P(ByCopyFromTab, TheRowsAreKeptAndTheCompileNamesTheLaterOne)
{
    const RuleCase& c = GetParam();
    NewBase("Tabs.tvf");
    QString name = QStringLiteral("NETLIST1");
    modNetlistTabs::AddNetlist(name);
    CNetList* other = modNetlists::GetNetlist(name);
    ASSERT_NE(other, nullptr);
    Base(*other);
    if (c.prepare) c.prepare(*other);
    PutCaseRows(*other);
    QString mainName = modNetlists::MainName;
    modNetlists::SelectNetlist(mainName);
    trigger("ID_Save");
    showMainWindow();
    OpenWindow();
    bool chosen = false;
    ChooseNetlistWhenShown<frmCopyDetail>("NETLIST1", &chosen);
    trigger("ID_CopyTablefromOtherTab");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(Held(), Expected(true));
    ExpectNamedByTheCompile("MAIN");
}

INSTANTIATE_TEST_SUITE_P(Rules, ByPid, ::testing::ValuesIn(CasesBy(Pid)), CaseName);
INSTANTIATE_TEST_SUITE_P(Rules, ByCopyFromFile, ::testing::ValuesIn(CasesBy(CopyFile)), CaseName);
INSTANTIATE_TEST_SUITE_P(Rules, ByFileRead, ::testing::ValuesIn(CasesBy(FileRead)), CaseName);
// The colours and messages are MAIN's own, under every tab: no other tab
// holds them to copy from.
INSTANTIATE_TEST_SUITE_P(Rules, ByCopyFromTab, ::testing::ValuesIn(CasesBy(CopyTab)), CaseName);

namespace {

const QString kOnlyTheTab = "Only the MANUAL NETLISTS tab holds manual netlists: the row is not compiled.";
const QString kNoConnector = "Connector Name Does Not Exist!";
const QString kTwinTestPoint = "No Duplicate Test Pin Locations!";

// The rows of the MANUAL NETLISTS tab's own fixture (not linked to MAIN's)
// and code rows on any other netlist, brought by the roads that keep rows
// as they stand. The program beside them: MAIN's base, a netlist NETB of its
// own (connector Q, wire V1, its own fixture), the sequence testing NETB
// and the manual netlist M1, which the tab holds with a fixture of its own.
struct TabCase {
    const char* name;
    Road road;  // FileRead or CopyTab
    // The rows the case brings (by a file read; none for a copy).
    void (*put)(CNetList& main, CNetList& netb, CNetList& manual);
    QStringList named;  // the error lines the compile gives, from the netlist on
};
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabGate : public apptest::InMainWindowFrame<>, public ::testing::WithParamInterface<TabCase> {
protected:
    // The program every case starts from, saved.
    void NewTabs(const QString& name)
    {
        NewProgram(name);
        CNetList& m = *modGlobals::g().MainNetlist;
        Base(m);
        testsupport::SetRows(*m.SequenceTable, {{1, "TEST", "NETB"}, {2, "TEST", "M1"}, {3, "END", ""}});
        QString tab = QStringLiteral("NETB");
        modNetlistTabs::AddNetlist(tab);
        CNetList* netb = modNetlists::GetNetlist(tab);
        ASSERT_NE(netb, nullptr);
        netb->FixtureTable->gridMain = false;
        testsupport::SetRows(*netb->ConnectorTable, {{"Q", 2, 0, 0, 0, ""}});
        testsupport::SetRows(*netb->FixtureTable, {{"0-010", "Q", "1"}, {"0-011", "Q", "2"}});
        testsupport::SetRows(*netb->WireTable, {{"V1", "RED", "(none)"}});
        testsupport::SetRows(*netb->PinTable, {{"Q", "1", "V1"}, {"Q", "2", "V1"}});
        // File > Settings, "Allow Manual Netlist Tab": the tab, its fixture
        // then one of its own, as a program file may hold it.
        WhenShown<frmSettings>([](frmSettings& d) {
            d.chkManualNet->setChecked(true);
            d.cmdOK->click();
        });
        trigger("ID_Settings");
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        ASSERT_NE(manual, nullptr);
        manual->FixtureTable->gridMain = false;
        testsupport::SetRows(*manual->CodeTable, {{"M1", "NET", "1 2"}});
        QString mainName = modNetlists::MainName;
        modNetlists::SelectNetlist(mainName);
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
    }
    static CNetList& Netlist(const QString& name)
    {
        CNetList* n = modNetlists::GetNetlist(name);
        EXPECT_NE(n, nullptr) << name.toStdString();
        return *n;
    }
};

}  // namespace

// What every case starts from compiles clean, NETB and M1 found.
TEST_F(TabGate, TheProgramTheCasesStartFromCompilesClean)
{
    NewTabs("Tabs.tvf");
    showMainWindow();
    QString results;
    EXPECT_EQ(CompileErrors(results), QStringList{}) << results.toStdString();
    EXPECT_TRUE(results.endsWith("Errors: 0")) << results.toStdString();
    EXPECT_TRUE(tools->Enabled("ID_Download"));
}

// The compile names every row of the case at its row, each once, and
// writes no program; NETB, M1 and the rest compile as they did.
TEST_P(TabGate, EveryRowIsNamedByTheCompile)
{
    const TabCase& c = GetParam();
    NewTabs("Tabs.tvf");
    if (c.road == FileRead) {
        c.put(*modGlobals::g().MainNetlist, Netlist("NETB"), Netlist(modNetlists::ManualName));
        modGlobals::SetDataChanged(true);
        SaveCloseReopen();
        showMainWindow();
    } else {
        // MAIN's fixture copied into the tab's own Fixture window.
        showMainWindow();
        ClickTab(modNetlists::ManualName);
        auto* w = dynamic_cast<TableEditorTemplate*>(Netlist(modNetlists::ManualName).FixtureTable->TableForm.get());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsVisible());
        // A click on its grid brings it to the front.
        QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        ASSERT_EQ(editors::ActiveTableWindow(), w);
        bool chosen = false;
        ChooseNetlistWhenShown<frmCopyDetail>("MAIN", &chosen);
        trigger("ID_CopyTablefromOtherTab");
        ASSERT_TRUE(chosen) << prompts().lastText().toStdString();
        EXPECT_EQ(testsupport::JoinedRows(Netlist(modNetlists::ManualName).FixtureTable->gridarray, 3),
                  testsupport::JoinedRows(modGlobals::g().MainNetlist->FixtureTable->gridarray, 3));
    }
    QString results;
    QStringList expected;
    for (const QString& n : c.named) expected << "Error: Netlist " + n;
    EXPECT_EQ(CompileErrors(results), expected) << results.toStdString();
    EXPECT_FALSE(results.contains("is not defined")) << results.toStdString();
    EXPECT_FALSE(tools->Enabled("ID_Download"));
    EXPECT_FALSE(QFileInfo::exists(path("Programs/Tabs.bin")));
}

INSTANTIATE_TEST_SUITE_P(
    ManualNetlistsTab, TabGate,
    ::testing::Values(
        TabCase{"ACodeRowOnAnOrdinaryNetlist", FileRead,
                [](CNetList&, CNetList& netb, CNetList&) {
                    testsupport::SetRows(*netb.CodeTable, {{"NET9", "RESM", "1 2 100"}});
                },
                {"NETB, Manual Netlists row 1: the value \"NET9\" is refused: " + kOnlyTheTab}},
        TabCase{"ACodeRowOnMain", FileRead,
                [](CNetList& m, CNetList&, CNetList&) {
                    testsupport::SetRows(*m.CodeTable, {{"NET9", "RESM", "1 2 100"}});
                },
                {"MAIN, Manual Netlists row 1: the value \"NET9\" is refused: " + kOnlyTheTab}},
        TabCase{"TwoRowsOfAConnectorTheTabLacks", FileRead,
                [](CNetList&, CNetList&, CNetList& manual) {
                    testsupport::SetRows(*manual.FixtureTable, {{"0-050", "J1", "1"}, {"0-050", "J1", "2"}});
                },
                {"MANUAL NETLISTS, Fixture row 1: the value \"J1\" is refused: " + kNoConnector,
                 "MANUAL NETLISTS, Fixture row 2: the value \"J1\" is refused: " + kNoConnector}},
        TabCase{"TwinTestPointsOnTheTabsFixture", FileRead,
                [](CNetList&, CNetList&, CNetList& manual) {
                    testsupport::SetRows(*manual.ConnectorTable, {{"J1", 2, 0, 0, 0, ""}});
                    testsupport::SetRows(*manual.FixtureTable, {{"0-050", "J1", "1"}, {"0-050", "J1", "2"}});
                },
                {"MANUAL NETLISTS, Fixture row 2: the value \"0-050\" is refused: " + kTwinTestPoint}},
        TabCase{"MainsFixtureCopiedIntoTheTab", CopyTab, nullptr,
                {"MANUAL NETLISTS, Fixture row 1: the value \"X\" is refused: " + kNoConnector,
                 "MANUAL NETLISTS, Fixture row 2: the value \"X\" is refused: " + kNoConnector,
                 "MANUAL NETLISTS, Fixture row 3: the value \"Y\" is refused: " + kNoConnector,
                 "MANUAL NETLISTS, Fixture row 4: the value \"Y\" is refused: " + kNoConnector}}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });
