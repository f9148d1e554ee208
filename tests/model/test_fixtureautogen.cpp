// The fixture auto-generation: whole tables generated from the connection
// tables, its refusals and stops, and what it does to the windows.
#include "test_fixture_support.h"

#include "platform/rowstore.h"

#include <vector>

using namespace fixturetest;

namespace {

// One generation run: the rows to enter, the three parameters, and the whole table expected
// afterwards, in order.
struct GoldenCase {
    const char* name;
    std::vector<Conn> connectors;
    std::vector<PinRow> pins;
    std::vector<PinRow> groups;
    std::vector<Switch> switches;
    int switchProgramming;  // "Switches"
    int switchType;         // "SwitchType"
    const char* start;      // "AutoStartTestPoint"
    QStringList expected;   // "point connector/pin"
};

// Takes its parameters from two suites: Tables covers order, numbering and switch types, OnePerPin
// covers rows that name the same pin or switch twice.
class AutoGenGolden : public FixtureTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(AutoGenGolden, WritesTheTable)
{
    const GoldenCase& c = GetParam();
    // The helpers take initializer lists, which a vector cannot be turned into, so the rows go in
    // one at a time. Their order is kept, which matters where the first spelling wins.
    for (const auto& r : c.connectors) connectors({r});
    for (const auto& r : c.pins) pins({r});
    for (const auto& r : c.groups) groups({r});
    for (const auto& r : c.switches) switches({r});
    setParam("Switches", qint16(c.switchProgramming));
    setParam("SwitchType", qint16(c.switchType));
    setParam("AutoStartTestPoint", QString::fromLatin1(c.start));
    // An old row that no case expects. It has to be gone afterwards, which shows that the table is
    // replaced and not added to.
    fixtureRows(net, {{"9-000", "OLD", "1"}});

    fixture().AutoGen();

    // Compares order and spelling exactly. Of two spellings the first one stays: pin rows "a" and
    // "A" give J1/a, and a pin S1 met again as switch s1 stays J1/S1. A pin "com" also takes the
    // place of the connector's common under switch type 2, so no J1/COM row follows.
    EXPECT_EQ(rowsOf(fixture()), c.expected);
    EXPECT_EQ(fixture().gridColumns, 7);
    // Holds for the case that ends with no rows too: emptying the table counts as a change.
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

// Builds a run of expected rows: pin 12 with from 1 and firstPoint 0 becomes "0-011 J1/12". The
// module is fixed at 0, so the points must stay within 0-127.
QStringList numbered(const QString& connector, int from, int to, int firstPoint)
{
    QStringList out;
    for (int p = from; p <= to; ++p)
        out << QStringLiteral("0-%1 %2/%3").arg(firstPoint + p - from, 3, 10, QChar('0')).arg(connector).arg(p);
    return out;
}

// Named pins use up the highest slots of the declared count: J1 with 4 pins and a pin A gives 1,
// 2, 3, A. Twelve pins show that 10 sorts after 9 and not after 1. Switch type 1 puts a single
// 0/COM at the very front, type 2 adds a COM after the pins of a connector that declares switches
// (J2 declares 0 and gets none, although it has a switch row), and type 3 puts a common such as
// DS1- before each switch. A module holds 128 points, so 0-127 is followed by 1-000.
INSTANTIATE_TEST_SUITE_P(
    Tables, AutoGenGolden,
    ::testing::Values(
        GoldenCase{"NamedPinTakesTheHighestSlot", {{"J1", 4}}, {{"J1", "1"}, {"J1", "2"}, {"J1", "A"}}, {}, {}, 0, 1,
                   "0-000", {"0-000 J1/1", "0-001 J1/2", "0-002 J1/3", "0-003 J1/A"}},
        GoldenCase{"NumberedConnectorsFirstByValue", {{"10", 1}, {"9", 1}, {"J2", 1}}, {}, {}, {}, 0, 1, "0-000",
                   {"0-000 9/1", "0-001 10/1", "0-002 J2/1"}},
        GoldenCase{"PinsInNumberOrder", {{"J1", 12}}, {}, {}, {}, 0, 1, "0-000", numbered("J1", 1, 12, 0)},
        GoldenCase{"NamedPinsOfTwoConnectors", {{"J1", 3}, {"J2", 3}},
                   {{"J2", "X"}, {"J1", "A"}, {"J2", "1"}, {"J1", "B"}}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/A", "0-002 J1/B", "0-003 J2/1", "0-004 J2/2", "0-005 J2/X"}},
        // A pin row's j1 names the connector J1: its pins take J1's slots.
        GoldenCase{"NamedPinsOfAConnectorSpeltInOtherLetters", {{"J1", 3}}, {{"j1", "A"}, {"J1", "B"}}, {{" j1", "C"}},
                   {}, 0, 1, "0-000", {"0-000 J1/A", "0-001 J1/B", "0-002 J1/C"}},
        GoldenCase{"NameFromPinAndGroupPlacedOnce", {{"J1", 3}}, {{"J1", "A"}}, {{"J1", "A"}}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/A"}},
        // The pins come regrouped in reverse order (C, B, A): C takes point 2, B
        // point 1, and A has no point left.
        GoldenCase{"MoreNamesThanPoints", {{"J1", 2}}, {{"J1", "A"}, {"J1", "B"}, {"J1", "C"}}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/B", "0-001 J1/C"}},
        GoldenCase{"PlaceholdersWithoutSwitchProgramming", {{"SW", 0, 3}}, {}, {}, {{"SW", "DS1"}}, 0, 1, "0-000",
                   {"0-000 SW/1", "0-001 SW/2", "0-002 SW/3"}},
        GoldenCase{"SwitchType1OneCommonFirst", {{"SW", 0, 3}, {"J1", 2}}, {}, {},
                   {{"SW", "DS1"}, {"SW", "DS2"}, {"SW", "DS3"}}, 1, 1, "0-000",
                   {"0-000 0/COM", "0-001 J1/1", "0-002 J1/2", "0-003 SW/DS1", "0-004 SW/DS2", "0-005 SW/DS3"}},
        GoldenCase{"SwitchType2CommonPerConnectorWithSwitches", {{"J1", 2, 2}, {"J2", 1, 0}}, {}, {},
                   {{"J1", "DS1"}, {"J1", "DS2"}, {"J2", "DS1"}}, 1, 2, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/COM", "0-003 J1/DS1", "0-004 J1/DS2", "0-005 J2/1",
                    "0-006 J2/DS1"}},
        GoldenCase{"SwitchRowsOfAConnectorSpeltInOtherLetters", {{"J1", 1, 2}}, {}, {}, {{"j1", "DS1"}, {"J1", "DS2"}},
                   1, 2, "0-000", {"0-000 J1/1", "0-001 J1/COM", "0-002 J1/DS1", "0-003 J1/DS2"}},
        GoldenCase{"SwitchType3CommonBeforeEachSwitch", {{"J1", 2, 2}}, {}, {}, {{"J1", "DS1"}, {"J1", "DS2"}}, 1, 3,
                   "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/DS1-", "0-003 J1/DS1", "0-004 J1/DS2-", "0-005 J1/DS2"}},
        GoldenCase{"SwitchTypeOutsideRangeWithoutSwitchRows", {{"J1", 2}}, {}, {}, {}, 1, 7, "0-000",
                   {"0-000 J1/1", "0-001 J1/2"}},
        // No point at all leaves no row (a row naming no connector and no pin
        // is one the table refuses).
        GoldenCase{"NoPinsNoSwitchesLeavesNoRow", {{"X", 0, 0}}, {}, {}, {}, 0, 1, "0-000", {}},
        GoldenCase{"BareNumberStartIsNormalised", {{"J1", 3}}, {}, {}, {}, 0, 1, "5",
                   {"0-005 J1/1", "0-006 J1/2", "0-007 J1/3"}},
        GoldenCase{"NumberingGoesOnInTheNextModule", {{"J1", 3}}, {}, {}, {}, 0, 1, "0-126",
                   {"0-126 J1/1", "0-127 J1/2", "1-000 J1/3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row per connector pin, the pin matched as the compile matches it
// (trimmed, whatever its letters) and a switch as a name: rows the tables
// bring twice, in other letters or with blanks give one fixture row, as the
// Fixture window takes no twin typed.
INSTANTIATE_TEST_SUITE_P(
    OnePerPin, AutoGenGolden,
    ::testing::Values(
        GoldenCase{"APinInTwoRows", {{"J1", 3}}, {{"J1", "1"}, {"J1", "1"}}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/3"}},
        GoldenCase{"ANamedPinInTwoRows", {{"J1", 3}}, {{"J1", "A"}, {"J1", "A"}}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/A"}},
        GoldenCase{"ANamedPinInOtherLetters", {{"J1", 3}}, {{"J1", "a"}, {"J1", "A"}}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/a"}},
        GoldenCase{"ANamedPinWithBlanks", {{"J1", 3}}, {{"J1", " A"}, {"J1", "A "}}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/A"}},
        GoldenCase{"APinAndAGroupInOtherLetters", {{"J1", 3}}, {{"J1", "A"}}, {{"J1", "a"}}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2", "0-002 J1/A"}},
        GoldenCase{"AConnectorInTwoRows", {{"J1", 2}, {"j1", 2}}, {}, {}, {}, 0, 1, "0-000",
                   {"0-000 J1/1", "0-001 J1/2"}},
        GoldenCase{"ASwitchWithBlanksTwice", {{"J1", 1, 1}}, {}, {}, {{"J1", "S1"}, {"J1", " S1"}}, 1, 2, "0-000",
                   {"0-000 J1/1", "0-001 J1/COM", "0-002 J1/S1"}},
        GoldenCase{"ASwitchInOtherLettersOneCommonEach", {{"J1", 1, 1}}, {}, {}, {{"J1", "S1"}, {"J1", "s1"}}, 1, 3,
                   "0-000", {"0-000 J1/1", "0-001 J1/S1-", "0-002 J1/S1"}},
        GoldenCase{"ASwitchInOtherLettersOneCommon", {{"J1", 1, 1}}, {}, {}, {{"J1", "S1"}, {"j1", "s1"}}, 1, 1,
                   "0-000", {"0-000 0/COM", "0-001 J1/1", "0-002 J1/S1"}},
        GoldenCase{"ASwitchNamedAsAPin", {{"J1", 2, 1}}, {{"J1", "S1"}}, {}, {{"J1", "s1"}}, 1, 1, "0-000",
                   {"0-000 0/COM", "0-001 J1/1", "0-002 J1/S1"}},
        GoldenCase{"TheCommonOfAConnectorWithAPinCom", {{"J1", 2, 1}}, {{"J1", "com"}}, {}, {{"J1", "S1"}}, 1, 2,
                   "0-000", {"0-000 J1/1", "0-001 J1/com", "0-002 J1/S1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Base of the single tests: valid parameters, switch programming off and one old fixture row, but
// no connectors. Each test adds the connectors it needs and spoils one setting at a time.
class AutoGenTest : public FixtureTest {
protected:
    void SetUp() override
    {
        FixtureTest::SetUp();
        // The prompts are expected to carry this title, so it is fixed here instead of depending
        // on the test program.
        ports::setApplicationTitle(QStringLiteral("TAVO 6.0"));
        setParam("AutoStartTestPoint", QStringLiteral("0-000"));
        setParam("Switches", qint16(0));
        setParam("SwitchType", qint16(1));
        fixtureRows(net, {{"9-000", "OLD", "1"}});
    }
    // The size is asserted first because shown[0] is read next. A failed ASSERT leaves only this
    // helper; the calling test goes on with its remaining checks.
    void expectOneMessage(const QString& text, ports::Icon icon, const QString& title = QStringLiteral("TAVO 6.0"))
    {
        ASSERT_EQ(ports_.prompts->shown.size(), 1);
        EXPECT_EQ(ports_.prompts->shown[0].text, text);
        EXPECT_EQ(ports_.prompts->shown[0].icon, icon);
        EXPECT_EQ(ports_.prompts->shown[0].buttons, ports::Buttons::OK);
        EXPECT_EQ(ports_.prompts->shown[0].title, title);
    }
    // The state after a refused run: the old row still there, no call to the grid at all, no
    // change marked. A depth of 0 means that a wait cursor, if one was pushed, was popped again.
    void expectUntouched()
    {
        EXPECT_EQ(rowsOf(fixture()), QStringList{QStringLiteral("9-000 OLD/1")});
        EXPECT_TRUE(window().calls.isEmpty());
        EXPECT_FALSE(modGlobals::g().DataChanged);
        EXPECT_EQ(ports_.cursor->depth, 0);
    }
    // Shared by both stops at the limit, the one while gathering and the one while writing, so the
    // text alone does not tell them apart; the state of the table does.
    const QString limitText =
        QStringLiteral("AutoGen cannot be completed. The maximum number of 2046 Test Points will be exceeded.");
};

TEST_F(AutoGenTest, RebuildsTheGridsAndMarksTheChange)
{
    // Neither current nor the one generated for, yet its pin grid must be rebound too.
    CNetList* other = addNetlist(QStringLiteral("N1"), 1);
    connectors({{"J1", 2}});
    fixture().AutoGen();
    // The grid is disabled and hidden before the rows are rebound and comes back only after the
    // refresh, so the order is part of the check.
    EXPECT_EQ(window().calls, (QStringList{"Disable", "Hide", "ReBind", "Refresh", "Enable", "Show"}));
    EXPECT_EQ(pinWindow(main).rebinds, 1);
    EXPECT_EQ(pinWindow(main).refreshes, 1);
    EXPECT_EQ(pinWindow(other).rebinds, 1);
    EXPECT_EQ(pinWindow(other).refreshes, 1);
    EXPECT_FALSE(window().IsVisible());  // the grid's state is 0
    EXPECT_TRUE(modGlobals::g().DataChanged);
    // One push with depth back at 0: the wait cursor was really shown and was taken away again.
    EXPECT_EQ(ports_.cursor->pushes, 1);
    EXPECT_EQ(ports_.cursor->depth, 0);
    EXPECT_TRUE(ports_.prompts->shown.isEmpty());
}

TEST_F(AutoGenTest, ShowsTheWindowOnlyForMain)
{
    connectors({{"J1", 2}});
    window().autoShowState = 1;
    fixture().AutoGen();
    EXPECT_TRUE(window().IsVisible());

    CNetList* other = addNetlist(QStringLiteral("N1"), 1);
    // Both have to move: CurrentNetlist is what the model sees, net is what the helpers below fill
    // and read.
    modGlobals::g().CurrentNetlist = other;
    net = other;
    connectors({{"J1", 2}});
    // Set on the second window as well, so that it stays hidden because its netlist is not MAIN
    // and not because of its state.
    window().autoShowState = 1;
    fixture().AutoGen();
    EXPECT_EQ(rowsOf(fixture()), (QStringList{"0-000 J1/1", "0-001 J1/2"}));
    EXPECT_FALSE(window().IsVisible());
}

TEST_F(AutoGenTest, WithoutConnectorRowsNothingHappens)
{
    // A pin row alone is not enough: without connector rows the run ends before it even pushes the
    // cursor.
    pins({{"J1", "1"}});
    fixture().AutoGen();
    expectUntouched();
    EXPECT_EQ(ports_.cursor->pushes, 0);
    EXPECT_TRUE(ports_.prompts->shown.isEmpty());
}

TEST_F(AutoGenTest, TooManyGatheredPointsStopBeforeAnythingIsWritten)
{
    // 1000 declared pins, 1000 pin rows and 100 group rows: 2100 points
    // gathered, although only 1000 rows would result.
    connectors({{"J1", 1000}});
    // These name pins that the connector already declares, so pins 1 to 100 are gathered three
    // times. The limit applies to the gathered count, before twins are dropped.
    for (int i = 1; i <= 1000; ++i) pins({{"J1", QString::number(i)}});
    for (int i = 1; i <= 100; ++i) groups({{"J1", QString::number(i)}});
    fixture().AutoGen();
    expectOneMessage(limitText, ports::Icon::Exclamation);
    expectUntouched();
}

TEST_F(AutoGenTest, TooManyPointsToWriteKeepTheFirst2046Rows)
{
    // Wanted are 0/COM, 2046 pins and DS1, 2048 rows in all. The gathered points pass the first
    // check, so the limit is only met while writing.
    connectors({{"J1", 2046, 1}});
    switches({{"J1", "DS1"}});
    setParam("Switches", qint16(1));
    setParam("SwitchType", qint16(1));
    fixture().AutoGen();
    expectOneMessage(limitText, ports::Icon::Exclamation);
    const QStringList rows = rowsOf(fixture());
    // Unlike the stop while gathering, this one keeps what has been written, and the old row is
    // gone.
    ASSERT_EQ(rows.size(), 2046);
    EXPECT_EQ(rows.first(), QStringLiteral("0-000 0/COM"));
    // The common takes the first row, so row 2046 holds pin 2045. Its point, counted from 0, is
    // 2045 = 15 * 128 + 125, hence 15-125.
    EXPECT_EQ(rows.last(), QStringLiteral("15-125 J1/2045"));
    // The grid is switched on again and the change is marked.
    EXPECT_EQ(window().calls, (QStringList{"Disable", "Hide", "ReBind", "Refresh", "Enable", "Show"}));
    EXPECT_EQ(pinWindow(main).rebinds, 1);
    EXPECT_TRUE(modGlobals::g().DataChanged);
    EXPECT_EQ(ports_.cursor->depth, 0);
}

TEST_F(AutoGenTest, PointsPastTheLastModuleGetAnEmptyTestPoint)
{
    connectors({{"J1", 3}});
    setParam("AutoStartTestPoint", QStringLiteral("15-126"));
    fixture().AutoGen();
    // 15-127 is the last point of the last module. The third pin still gets its row, with an empty
    // test point, so no pin is lost from the table.
    EXPECT_EQ(rowsOf(fixture()), (QStringList{"15-126 J1/1", "15-127 J1/2", " J1/3"}));
    // Two prompts come although only one row lacks a point, so the count is not one message per
    // such row.
    ASSERT_EQ(ports_.prompts->shown.size(), 2);
    for (const auto& m : ports_.prompts->shown) {
        EXPECT_EQ(m.text, QStringLiteral("Maximum Test Pin value exceeded"));
        EXPECT_EQ(m.icon, ports::Icon::Critical);
    }
}

TEST_F(AutoGenTest, AStartPointThatIsNotOneIsRefused)
{
    connectors({{"J1", 3}});
    // Modules run from 0 to 15, so this is the first value past the end. The refusal comes with
    // its own title and no icon, unlike the limit message.
    setParam("AutoStartTestPoint", QStringLiteral("16-000"));
    fixture().AutoGen();
    expectOneMessage(QStringLiteral("Invalid Test Pin Format or Value!"), ports::Icon::None,
                     QStringLiteral("TAVO Error - 22"));
    expectUntouched();
}

TEST_F(AutoGenTest, ASwitchTypeOutsideOneToThreeIsRefused)
{
    connectors({{"J1", 2, 1}});
    // The switch row is needed: with no switch rows a type out of range goes through, as the
    // golden case with type 7 shows.
    switches({{"J1", "DS1"}});
    setParam("Switches", qint16(1));
    setParam("SwitchType", qint16(4));
    fixture().AutoGen();
    expectOneMessage(QStringLiteral("AutoGen cannot be completed. Switch Type must be 1, 2 or 3."),
                     ports::Icon::Exclamation);
    expectUntouched();
}

TEST_F(AutoGenTest, AFailureEndsTheRunSilentlyAndPutsEverythingBack)
{
    connectors({{"J1", 2}});
    // A pin count past 16 bits cannot be read.
    net->ConnectorTable->gridarray.SetValue(1, 1, QStringLiteral("40000"));
    // 40000 is above 32767, the largest qint16. The run must fail before it clears the table or
    // touches the grid, as the old row has to survive.
    fixture().AutoGen();
    EXPECT_TRUE(ports_.prompts->shown.isEmpty());
    // The depth check matters most here: the cursor has to be restored on the failure path too.
    expectUntouched();

    // The next run works from fresh lists.
    net->ConnectorTable->gridarray.SetValue(1, 1, qint16(2));
    // With a readable count in the same cell the second run must give exactly the two pins,
    // numbered from the start point, with nothing left over from the failed run.
    fixture().AutoGen();
    EXPECT_EQ(rowsOf(fixture()), (QStringList{"0-000 J1/1", "0-001 J1/2"}));
}

}  // namespace
