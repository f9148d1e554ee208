// The compiler: resolution into nets, every check (one small program per
// check, erring and clean), the counts, the written image and the sequential
// build.
#include "wpcomp_fixture.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace wpcomptest;

namespace {

TEST_F(Compile, CleanProgramWritesTheResolvedImage)
{
    ASSERT_EQ(run(Program()), 0);
    EXPECT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(comp.WarningCount(), 0) << lines.join('\n').toStdString();
    ai::Image image;
    QString why;
    ASSERT_TRUE(ai::ReadFile(binPath(), image, &why)) << why.toStdString();
    EXPECT_EQ(image, comp.LastImage());
    EXPECT_EQ(image.title, "PROG TITLE");
    EXPECT_EQ(image.options.optionMask, 236768u);
    EXPECT_FLOAT_EQ(image.options.dwellTime, 10.0f);

    ASSERT_EQ(image.netlists.size(), 2u);
    const ai::Netlist& n1 = image.netlists[0];
    EXPECT_EQ(n1.name, "N1");
    EXPECT_EQ(image.netlists[1].name, "MAIN");
    EXPECT_EQ(image.netlists[1].kind, ai::kindMain);
    // J1/1-J2/1 by W1; J1/2 and J2/2 apart (a resistor between them);
    // J1/3-J2/3 through splice 1. Each net names the wires (indices into
    // the wires), splices and groups that make it.
    ASSERT_EQ(n1.nets.size(), 4u);
    const std::vector<std::vector<quint16>> points = {{0, 3}, {1}, {2, 5}, {4}};
    const std::vector<std::vector<qint32>> wires = {{0}, {1}, {3, 4}, {2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(n1.nets[i].points, points[i]) << i;
        EXPECT_EQ(n1.nets[i].wires, wires[i]) << i;
        EXPECT_EQ(n1.nets[i].splices, (i == 2 ? std::vector<qint32>{1} : std::vector<qint32>{})) << i;
    }
    ASSERT_EQ(n1.wires.size(), 5u);
    const ai::Wire& w1 = n1.wires[0];
    EXPECT_EQ(w1.name, "W1");
    EXPECT_EQ(w1.baseColor, "RED");
    EXPECT_EQ(w1.stripeColor, "BLK");
    EXPECT_EQ(w1.ends[0], (ai::WireEnd{ai::endPin, "J1", "1", 0, -1}));
    EXPECT_EQ(w1.ends[1], (ai::WireEnd{ai::endPin, "J2", "1", 3, -1}));
    EXPECT_EQ(n1.wires[3].ends[1], (ai::WireEnd{ai::endSplice, "", "", -1, 1}));  // W4 at splice 1
    EXPECT_EQ(n1.wires[1].ends[1], (ai::WireEnd{ai::endComponent, "", "", -1, 0}));  // W2 at the resistor
    ASSERT_EQ(n1.components.size(), 1u);
    EXPECT_EQ(n1.components[0], (ai::Component{"RESM", 1, 1, 3, 1, 1, 2, "", "", ""}));
    ASSERT_EQ(n1.switches.size(), 1u);
    EXPECT_EQ(n1.switches[0], (ai::Switch{"J3", "DS1", "COM", 1, 6, 7}));
    ASSERT_EQ(n1.reversePairs.size(), 1u);
    EXPECT_EQ(n1.reversePairs[0], (ai::ReversePair{1, 0, 3}));

    // The sequence with its references resolved.
    ASSERT_EQ(image.sequence.size(), 7u);
    EXPECT_EQ(image.sequence[0].value, 0);  // SELECT N1: netlist 0
    EXPECT_EQ(image.sequence[0].type, 2);
    EXPECT_EQ(image.sequence[2].value, 1);  // MESSAGE 1
    EXPECT_EQ(image.sequence[3].value, 5);  // DELAY 5
    EXPECT_EQ(image.sequence[4].value, 2);  // GOTO 2
    EXPECT_EQ(image.sequence[5].value, 0);  // ALARMON: macro 0
    EXPECT_EQ(image.commands[image.sequence[5].command].name, "ALARMON");
    ASSERT_EQ(image.macros.size(), 1u);
    EXPECT_EQ(image.macros[0].lines.size(), 2u);
    EXPECT_EQ(image.testParameters.size(), 2u);
    EXPECT_EQ(image.messages, (std::vector<ai::Message>{{1, "HELLO"}}));
}

TEST_F(Compile, SameProgramGivesSameBytes)
{
    ASSERT_EQ(run(Program()), 0);
    QFile f1(binPath());
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    const QByteArray first = f1.readAll();
    f1.close();
    ASSERT_TRUE(QFile::remove(binPath()));
    ASSERT_EQ(run(Program()), 0);
    QFile f2(binPath());
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    EXPECT_EQ(f2.readAll(), first);
}

struct CheckCase {
    const char* name;
    std::function<void(Program&)> change;
    int errors;
    int warnings;
    const char* line;  // a status line holds this text
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class Checks : public Compile, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, FindsTheFault)
{
    const CheckCase& c = GetParam();
    Program p;
    c.change(p);
    run(p);
    EXPECT_EQ(comp.ErrorCount(), c.errors) << lines.join('\n').toStdString();
    EXPECT_EQ(comp.WarningCount(), c.warnings) << lines.join('\n').toStdString();
    if (*c.line) {
        EXPECT_TRUE(anyLineContains(c.line)) << c.line << "\n" << lines.join('\n').toStdString();
    }
    // With errors nothing is written; warnings alone do not stop the writing.
    EXPECT_EQ(QFile::exists(binPath()), c.errors == 0);
}

const CheckCase kChecks[] = {
    {"CommandNotInList", [](Program& p) { p.sequence.push_back({"FOO", ""}); }, 1, 0,
     "Netlist MAIN, Sequence row 8: command \"FOO\" is not in the command list"},
    {"NumberBelowLimit", [](Program& p) { p.sequence[3].parameter = "0"; }, 1, 0,
     "Sequence row 4: the parameter \"0\" of DELAY is not a whole number from 1 to 100"},
    {"NumberAboveLimit", [](Program& p) { p.sequence[3].parameter = "101"; }, 1, 0, "from 1 to 100"},
    {"NumberNotWhole", [](Program& p) { p.sequence[3].parameter = "2.5"; }, 1, 0, "from 1 to 100"},
    {"NetlistNotDefined", [](Program& p) { p.sequence[0].parameter = "N9"; }, 1, 0,
     "Sequence row 1: netlist \"N9\" is not defined"},
    {"NetlistNamedInAnotherCase", [](Program& p) { p.sequence.push_back({"AUTO", " n1 "}); }, 0, 0, ""},
    {"MessageNotDefined", [](Program& p) { p.sequence[2].parameter = "7"; }, 1, 1,
     "Sequence row 3: message \"7\" is not defined"},
    {"MacroNotDefined", [](Program& p) { p.macros.clear(); }, 1, 0,
     "Sequence row 6: macro \"ALARMON\" is not defined"},
    {"LabelCommandOtherThanPlabel", [](Program& p) { p.sequence.push_back({"PRINTLBL", "X"}); }, 1, 0,
     "Netlist MAIN, Sequence row 8: command \"PRINTLBL\" of type 7 prints no labels: only \"PLABEL\" and \"PLABEL2\" do"},
    {"BranchBeyondTheEnd", [](Program& p) { p.sequence[4].parameter = "8"; }, 1, 0,
     "Sequence row 5: the branch target \"8\" is outside the sequence (lines 1 to 7)"},
    {"BranchToLastLine", [](Program& p) { p.sequence[4].parameter = "7"; }, 0, 0, ""},
    // A branch target is checked against its own command's range: 0 is no
    // line where the range starts at 0.
    {"BranchZeroWhereTheRangeAllowsIt", [](Program& p) { p.sequence.insert(p.sequence.begin(), {"DBNZS", "0"}); },
     0, 0, ""},
    {"BranchZeroOutsideTheCommandsRange", [](Program& p) { p.sequence[4].parameter = "0"; }, 1, 0,
     "Sequence row 5: the branch target \"0\" of GOTO is not a whole number from 1 to 1024"},
    {"BranchAboveTheCommandsRange", [](Program& p) { p.sequence.push_back({"DBNZS", "1024"}); }, 1, 0,
     "Sequence row 8: the branch target \"1024\" of DBNZS is not a whole number from 0 to 1023"},
    {"TestPointEmpty", [](Program& p) { p.fixture.push_back({-1, -1, "J1", "9"}); }, 1, 0,
     "Netlist N1, Fixture row 9: the test point is empty or not of the form module-point"},
    {"TestPointBeyondModule", [](Program& p) { p.fixture.push_back({16, 0, "J1", "9"}); }, 1, 0,
     "Fixture row 9: test point 16-000 is beyond module 15"},
    {"TestPointBeyondPoint", [](Program& p) { p.fixture.push_back({1, 128, "J1", "9"}); }, 1, 0,
     "Fixture row 9: test point 1-128 is beyond point 127"},
    // J9: a connector of a netlist sharing the fixture.
    {"TestPointLastOfFixture",
     [](Program& p) {
         p.sharedConnectors = {"J9"};
         p.fixture.push_back({15, 127, "J9", "9"});
     },
     0, 0, ""},
    {"TestPointUsedTwice",
     [](Program& p) {
         p.sharedConnectors = {"J9"};
         p.fixture.push_back({0, 3, "J9", "1"});
     },
     1, 0,
     "Fixture row 9: test point 0-003 is used twice (also in row 4)"},
    {"PinUndefinedConnector", [](Program& p) { p.pins.push_back({"J9", "1", "*UNC*"}); }, 1, 0,
     "Pin row 7: connector \"J9\" is not defined"},
    {"GroupUndefinedConnector", [](Program& p) { p.groups.push_back({"G1", "J9", "1"}); }, 1, 0,
     "Groups row 1: connector \"J9\" is not defined"},
    {"ReversibleUndefinedConnector", [](Program& p) { p.reverse[0].c2 = "J9"; }, 1, 0,
     "Reversible row 1: connector 2 \"J9\" is not defined"},
    {"MorePinsThanQuantity", [](Program& p) { p.connectors[0].pins = 2; }, 1, 0,
     "Connector row 1: connector \"J1\" has 3 distinct pins, more than its pin quantity 2"},
    {"PinNamesIgnoreCase", [](Program& p) { p.pins.push_back({"j1", " 1 ", "*UNC*"}); }, 0, 0, ""},
    // A pin may be given two test points: both are in its net.
    {"PinWithTwoTestPoints", [](Program& p) { p.fixture.push_back({0, 10, "J1", "1"}); }, 0, 0, ""},
    {"PinWireMissing", [](Program& p) { p.pins[4].w = "W9"; }, 1, 0,
     "Pin row 5: wire \"W9\" is not in the Wire table"},
    {"SpliceWireMissing", [](Program& p) { p.splices[1].w = "W9"; }, 1, 0,
     "Splice row 2: wire \"W9\" is not in the Wire table"},
    {"ComponentWireMissing", [](Program& p) { p.components[0].b = "W9"; }, 1, 0,
     "Component row 1: wire \"W9\" is not in the Wire table"},
    {"WireListedTwice", [](Program& p) { p.wires.push_back("W2"); }, 1, 0,
     "Netlist N1, Wire row 6: wire \"W2\" is listed twice (also in row 2)"},
    // "w1" also has another colour than "W1" (no stripe).
    {"WireListedTwiceInAnotherCaseAndColour", [](Program& p) { p.wires.push_back(" w1"); }, 1, 0,
     "Netlist N1, Wire row 6: wire \"w1\" is listed twice (also in row 1)"},
    {"WireWithThreeEnds", [](Program& p) { p.splices.push_back({2, "W1"}); }, 1, 0,
     "Wire row 1: wire \"W1\" has 3 ends; a wire has at most two"},
    {"PinWithoutTestPoint", [](Program& p) { p.fixture.erase(p.fixture.begin() + 5); }, 1, 0,
     "Pin row 6: connector \"J2\" pin \"3\" has no fixture test point"},
    {"ComponentTypeEmpty", [](Program& p) { p.components[0].code = ""; }, 1, 0,
     "Component row 1: the component type is empty"},
    {"ComponentTypeUnknownIsNamed", [](Program& p) { p.components[0].code = "XYZ"; }, 1, 0,
     "Netlist N1, Component row 1: unknown component type or device \"XYZ\""},
    {"ComponentParameterSetMissing", [](Program& p) { p.components[0].param = 9; }, 1, 0,
     "Netlist N1, Component row 1: test-parameter set 9 does not exist (sets 0 to 1)"},
    {"ComponentParameterSetLast", [](Program& p) { p.components[0].param = 1; }, 0, 0, ""},
    {"ComponentParameterSetNegative", [](Program& p) { p.components[0].param = -1; }, 1, 0,
     "test-parameter set -1 does not exist"},
    {"ConnectorListedTwice", [](Program& p) { p.connectors.push_back({"j1 ", 3, 0}); }, 1, 0,
     "Netlist N1, Connector row 4: connector \"j1\" is listed twice (also in row 1)"},
    {"LampBoardOutsideTheAnalyzer", [](Program& p) { p.connectors[0].lampBoard = 16; p.connectors[0].lampPoint = 0; },
     1, 0, "Netlist N1, Connector row 1: the lamp board 16 of connector \"J1\" is outside 0 to 15"},
    {"LampPointOutsideTheAnalyzer", [](Program& p) { p.connectors[1].lampBoard = 15; p.connectors[1].lampPoint = 128; },
     1, 0, "Netlist N1, Connector row 2: the lamp point 128 of connector \"J2\" is outside 0 to 127"},
    {"LampAtTheLastPoint", [](Program& p) { p.connectors[1].lampBoard = 15; p.connectors[1].lampPoint = 127; }, 0, 0,
     ""},
    // A text the image cannot hold is refused, not cut.
    {"TextLongerThanTheImageHolds", [](Program& p) { p.messages[0].text = QString(65536, QLatin1Char('x')); }, 1, 0,
     "Netlist MAIN: a text is longer than the 65535 characters the analyzer program holds: message 1"},
    {"LongestTextTheImageHolds", [](Program& p) { p.messages[0].text = QString(65535, QLatin1Char('x')); }, 0, 0, ""},
    // Stored label messages are named by their label row, never as
    // message rows the Message table does not have.
    {"StoredLabelGivenTwice", [](Program& p) { p.storedLabels = {{"80", "PART"}, {"81", "A"}, {"81", "B"}}; }, 1, 0,
     "Netlist MAIN, PLABEL label row 2: label id 81 is given twice"},
    {"StoredLabelOfTheSecondKind", [](Program& p) { p.storedLabels = {{"101", "LOT"}, {"101", "LOT"}}; }, 1, 0,
     "Netlist MAIN, PLABEL2 label row 2: label id 101 is given twice"},
    {"StoredLabelOutsideBothKinds", [](Program& p) { p.storedLabels = {{"80", "PART"}, {"7", "X"}}; }, 1, 0,
     "Netlist MAIN, Stored label row 2: label id \"7\" is neither 80 to 99"},
    {"ComponentDeviceDefined", [](Program& p) { p.components[0].code = "ZENER"; }, 0, 0, ""},
    {"MoreSwitchesThanQuantity",
     [](Program& p) {
         p.fixture.push_back({0, 8, "J3", "DS2"});
         p.switches.push_back({"J3", "DS2", "COM"});
     },
     1, 0, "Switches row 2: connector \"J3\" has more switch rows than its switch quantity 1"},
    {"SwitchCommonWithoutTestPoint", [](Program& p) { p.switches[0].common = "COM2"; }, 1, 1,
     "Switches row 1: connector \"J3\" pin \"COM2\" has no fixture test point"},
    {"OneCommonForAllSwitches",
     [](Program& p) {
         p.switchType = 1;
         p.fixture.push_back({0, 9, "0", "COM"});
         p.fixture.erase(p.fixture.begin() + 7);
     },
     0, 0, ""},
    {"SwitchTypeInvalid", [](Program& p) { p.switchType = 4; }, 1, 0, "switch type \"4\" is not 1, 2 or 3"},
    {"DwellTimeNotANumber", [](Program& p) { p.dwell = "abc"; }, 1, 0,
     "the dwell time \"abc\" is not a number of milliseconds"},
    {"TestParameterNotANumber", [](Program& p) { p.testParameters[1][2] = std::nanf(""); }, 1, 0,
     "TestParameter row 1: a value of the test-parameter set is not a number"},
    {"WireWithoutEnds", [](Program& p) { p.wires.push_back("W6"); }, 0, 1, "Wire row 6: wire \"W6\" has no ends"},
    {"UnusedConnector", [](Program& p) { p.connectors.push_back({"J4", 2, 0}); }, 0, 1,
     "Connector row 4: connector \"J4\" is not used"},
    {"UnusedMessage", [](Program& p) { p.messages.push_back({"2", "BYE"}); }, 0, 1,
     "Message row 2: message 2 is not used"},
    {"UnusedTestPoint", [](Program& p) { p.fixture.push_back({0, 10, "J1", "4"}); }, 0, 1,
     "Fixture row 9: test point 0-010 (\"J1\" pin \"4\") is not used"},
    {"WarningsOff",
     [](Program& p) {
         p.optionMask = 236544;
         p.wires.push_back("W6");
         p.connectors.push_back({"J4", 2, 0});
         p.messages.push_back({"2", "BYE"});
         p.fixture.push_back({0, 10, "J1", "4"});
     },
     0, 0, ""},
    // A fixture row may name a connector of a netlist sharing the fixture;
    // one naming a connector no such netlist defines is named as a switch
    // row's is (the common "0" of one common for all switches is none).
    {"SharedFixturePointOfAnotherNetlist",
     [](Program& p) {
         p.sharedConnectors = {"j77"};
         p.fixture.push_back({0, 11, "J77", "1"});
     },
     0, 0, ""},
    {"FixtureUndefinedConnector", [](Program& p) { p.fixture.push_back({0, 11, "J77", "1"}); }, 1, 0,
     "Netlist N1, Fixture row 9: connector \"J77\" is not defined"},
};

INSTANTIATE_TEST_SUITE_P(EachCheck, Checks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compile, PinGivenTwoTestPointsHasBothInItsNet)
{
    for (qint32 mask : {236768, 236544}) {  // warnings on and off
        SCOPED_TRACE(mask);
        Program p;
        p.optionMask = mask;
        p.fixture.push_back({0, 10, "J1", "1"});
        p.fixture.push_back({0, 11, "J2", "2"});
        ASSERT_EQ(run(p), 0);
        EXPECT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
        EXPECT_EQ(comp.WarningCount(), 0) << lines.join('\n').toStdString();
        const ai::Netlist& n1 = comp.LastImage().netlists[0];
        ASSERT_EQ(n1.nets.size(), 4u);
        EXPECT_EQ(n1.nets[0].points, (std::vector<quint16>{0, 3, 10}));
        EXPECT_EQ(n1.nets[3].points, (std::vector<quint16>{4, 11}));
        // The pin end names the pin's first test point.
        EXPECT_EQ(n1.wires[0].ends[0].testPoint, 0);
        ASSERT_TRUE(QFile::remove(binPath()));
    }
}

TEST_F(Compile, SwitchTypeIsTheDefaultWithoutSwitchRows)
{
    const struct {
        bool switchRows;
        QVariant type;
        qint16 written;
    } cases[] = {{false, 4, 1}, {false, "x", 1}, {false, 2, 1}, {true, 2, 2}, {true, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toString().toStdString() + (c.switchRows ? " with switch rows" : ""));
        Program p;
        p.optionMask = 236544;
        p.switchType = c.type;
        if (!c.switchRows) p.switches.clear();
        ASSERT_EQ(run(p), 0);
        EXPECT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
        EXPECT_EQ(comp.LastImage().options.switchType, c.written);
        ai::Image image;
        QString why;
        ASSERT_TRUE(ai::ReadFile(binPath(), image, &why)) << why.toStdString();
        ASSERT_TRUE(QFile::remove(binPath()));
    }
}

TEST_F(Compile, MessagesKeepTheirTextAsTyped)
{
    Program p;
    p.messages = {{"1", "  HELLO  "}};
    ASSERT_EQ(run(p), 0);
    EXPECT_EQ(comp.LastImage().messages, (std::vector<ai::Message>{{1, "  HELLO  "}}));
}

TEST_F(Compile, SequentialBuildOrdersWiresByLowestTestPointThenName)
{
    Program p;
    p.seqBuild = 1;
    p.wires = {"W5", "W4", "W3", "W2", "W1", "ZB", "ZA"};
    p.splices.push_back({2, "ZB"});
    p.splices.push_back({2, "ZA"});
    ASSERT_EQ(run(p), 0) << lines.join('\n').toStdString();
    // MAIN ended last; its wire list is empty.
    EXPECT_EQ(comp.GetBuiltLine(1), QString());

    // Read the list right after the netlist ends, as the feeding does.
    WPComp c2;
    c2.setSequentialBuild(1);
    c2.Reset();
    c2.BeginNetlist();
    c2.AddFixturePoint(0, 9, "J", "1");
    c2.AddFixturePoint(0, 2, "J", "2");
    c2.AddFixturePoint(0, 5, "J", "3");
    qint32 lb = -1, lp = -1;
    c2.AddConnector("J", 3, 0, lb, lp, "");
    // " E " has no ends: last, by its name; listed as its row gives it.
    for (QString w : {"C", "B", "A", "D", " E "}) {
        QString base, stripe;
        c2.AddWire(w, base, stripe, 0);
    }
    QString w1 = "A", w2 = "B", w3 = "C";
    c2.AddPin("J", "1", w1);  // A at 0-009
    c2.AddPin("J", "2", w2);  // B at 0-002
    c2.AddPin("J", "3", w3);  // C at 0-005
    ASSERT_EQ(c2.SelectNetlist("X"), 0);
    QStringList order;
    for (QString line = c2.GetBuiltLine(1); !line.isEmpty(); line = c2.GetBuiltLine(1)) order << line;
    EXPECT_EQ(order, (QStringList{"B", "C", "A", "D", " E "}));
}

// With the sequential build on, the image holds the wires in the order
// built, the nets and components naming them at their new places: the image
// of a Wire table in any order is the one of the table in the order built
// (which the feeding writes back), so one program compiled twice gives one
// image.
TEST_F(Compile, SequentialBuildImageHoldsTheWiresInTheOrderBuilt)
{
    const std::vector<QString> built = {"W1", "W2", "W4", "W3", "W5"};
    Program inBuiltOrder;
    inBuiltOrder.seqBuild = 1;
    inBuiltOrder.wires = built;
    ASSERT_EQ(run(inBuiltOrder), 0) << lines.join('\n').toStdString();
    const ai::Image expected = comp.LastImage();
    const ai::Netlist& n1 = expected.netlists.front();
    std::vector<QString> names;
    for (const ai::Wire& w : n1.wires) names.push_back(w.name);
    ASSERT_EQ(names, built);

    for (const std::vector<QString>& order : {std::vector<QString>{"W1", "W2", "W3", "W4", "W5"},
                                              std::vector<QString>{"W5", "W4", "W3", "W2", "W1"},
                                              std::vector<QString>{"W3", "W5", "W1", "W4", "W2"}}) {
        SCOPED_TRACE(QStringList(order.begin(), order.end()).join(' ').toStdString());
        Program p;
        p.seqBuild = 1;
        p.wires = order;
        lines.clear();
        ASSERT_EQ(run(p), 0) << lines.join('\n').toStdString();
        const ai::Image& image = comp.LastImage();
        EXPECT_EQ(image, expected);
        const ai::Netlist& n = image.netlists.front();
        // The component lies between W2 and W3, wherever they went.
        ASSERT_EQ(n.components.size(), 1u);
        EXPECT_EQ(n.wires[size_t(n.components[0].wireA)].name, "W2");
        EXPECT_EQ(n.wires[size_t(n.components[0].wireB)].name, "W3");
        EXPECT_EQ(ai::Encode(image), ai::Encode(expected));
    }

    // Without it the wires keep the order they were fed in.
    Program plain;
    plain.wires = {"W5", "W4", "W3", "W2", "W1"};
    ASSERT_EQ(run(plain), 0) << lines.join('\n').toStdString();
    names.clear();
    for (const ai::Wire& w : comp.LastImage().netlists.front().wires) names.push_back(w.name);
    EXPECT_EQ(names, plain.wires);
}

// Without a Reset, a netlist closed after the end of the run belongs to the
// same run: MAIN again is a name used twice, and the netlists stay.
TEST_F(Compile, ClosingAfterTheEndContinuesTheRun)
{
    ASSERT_EQ(run(Program()), 0);
    ASSERT_TRUE(QFile::remove(binPath()));
    comp.BeginNetlist();
    EXPECT_EQ(comp.EndNetlist(), 0);
    EXPECT_EQ(comp.ErrorCount(), 1);
    EXPECT_TRUE(anyLineContains("the netlist name \"MAIN\" is used twice"));
    ASSERT_EQ(comp.LastImage().netlists.size(), 2u);
    EXPECT_EQ(comp.LastImage().netlists[0].name, "N1");
}

// A program compiled after another with the same compiler (whose netlists
// leave their room to the next run's) gives the image and the lines it gives
// compiled first.
struct AfterAnotherCase {
    const char* name;
    std::function<void(Program&)> before;  // the program compiled first
    std::function<void(Program&)> after;   // the program compiled then
};

void PrintTo(const AfterAnotherCase& c, std::ostream* os)
{
    *os << c.name;
}

class AfterAnother : public Compile, public ::testing::WithParamInterface<AfterAnotherCase> {};

TEST_P(AfterAnother, CompilesAsAlone)
{
    Program before, after;
    GetParam().before(before);
    GetParam().after(after);
    // Each run's program file, if it writes one, is its own.
    auto runAlone = [&](const Program& p) {
        QFile::remove(binPath());
        run(p);
    };
    runAlone(after);
    const ai::Image alone = comp.LastImage();
    const QStringList aloneLines = lines;
    ASSERT_FALSE(alone.netlists.empty());
    runAlone(before);
    lines.clear();
    runAlone(after);
    EXPECT_EQ(comp.LastImage(), alone);
    EXPECT_EQ(lines, aloneLines);
}

const AfterAnotherCase kAfterAnother[] = {
    {"FewerTables",
     [](Program& p) { p.groups = {{"G1", "J1", "2"}, {"G1", "J2", "2"}, {"G2", "J1", "3"}}; },
     [](Program& p) {
         p.switches.clear();
         p.splices.clear();
         p.components.clear();
         p.reverse.clear();
     }},
    {"FewerRowsOfEachTable",
     [](Program& p) { p.groups = {{"G1", "J1", "2"}, {"G1", "J2", "2"}}; },
     [](Program& p) {
         p.fixture.resize(6);
         p.connectors.resize(2);
         p.switches.clear();
         p.wires.resize(3);
         p.pins.resize(4);
         p.splices.clear();
         p.components.clear();
         p.groups = {{"G1", "J1", "3"}};
     }},
    {"MoreRows",
     [](Program& p) {
         p.switches.clear();
         p.reverse.clear();
     },
     [](Program& p) {
         p.wires.push_back("W6");
         p.pins.push_back({"J1", "3", "W6"});
         p.groups = {{"G1", "J1", "2"}, {"G1", "J2", "2"}, {"G2", "J1", "1"}, {"G2", "J2", "3"}};
         p.reverse.push_back({2, "J1", "2", "J2", "2"});
     }},
    {"SequentialBuild", [](Program&) {},
     [](Program& p) {
         p.seqBuild = 1;
         p.wires = {"W5", "W4", "W3", "W2", "W1"};
     }},
    // The netlists of a run that found errors and wrote nothing.
    {"AfterARunWithErrors",
     [](Program& p) {
         p.wires.push_back("W1");
         p.pins.push_back({"J1", "9", "W9"});
     },
     [](Program&) {}},
    {"WithErrors", [](Program&) {}, [](Program& p) { p.pins.push_back({"J1", "9", "W9"}); }},
    {"AManualNetlist", [](Program& p) { p.groups = {{"G1", "J1", "2"}, {"G1", "J2", "2"}}; },
     [](Program& p) {
         p.fixture.clear();
         p.connectors.clear();
         p.switches.clear();
         p.wires.clear();
         p.pins.clear();
         p.splices.clear();
         p.components.clear();
         p.reverse.clear();
         p.codeRows = {{"NET", "1"}, {"RESM", "2"}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Programs, AfterAnother, ::testing::ValuesIn(kAfterAnother),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compile, ResetKeepsOptionsAndClearsCounts)
{
    Program p;
    p.sequence.push_back({"FOO", ""});
    run(p);
    ASSERT_EQ(comp.ErrorCount(), 1);
    comp.Reset();
    EXPECT_EQ(comp.ErrorCount(), 0);
    EXPECT_EQ(comp.WarningCount(), 0);
    EXPECT_EQ(comp.ProgramName(), "PROG");
    EXPECT_EQ(comp.OutputDirectory(), dir.path());
    EXPECT_EQ(comp.OptionMask(), 236768);
    EXPECT_TRUE(comp.OptionFlag18());
}

TEST_F(Compile, ManualNetlistsOfOneNameAreOneNetlist)
{
    Program p;
    p.sequence = {{"SELECT", "A"}, {"SELECT", "B"}, {"END", ""}};
    p.macros.clear();
    comp.setProgramName("PROG");
    comp.setOutputDirectory(dir.path());
    comp.setLogMask(0);
    comp.setOptionMask(0);
    comp.Reset();
    for (const auto& s : p.sequence) comp.AddSequence(s.command, s.parameter);
    for (const auto& c : kCommands)
        comp.AddSystemSequence(c[0], QString(c[1]).toInt(), QString(c[2]).toInt(), QString(c[3]).toInt(), "");
    comp.BeginNetlist();
    comp.AddCodeRow("NET", "1");
    comp.AddCodeRow("RESM", "2");
    EXPECT_EQ(comp.SelectNetlist("A"), 0);
    comp.BeginNetlist();
    comp.AddCodeRow("CAP", "3");
    EXPECT_EQ(comp.SelectNetlist("B"), 0);
    comp.BeginNetlist();
    comp.AddCodeRow("DIO", "4");
    EXPECT_EQ(comp.SelectNetlist("A"), 0);
    comp.BeginNetlist();
    EXPECT_EQ(comp.EndNetlist(), 0);
    EXPECT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    const ai::Image& image = comp.LastImage();
    ASSERT_EQ(image.netlists.size(), 3u);
    EXPECT_EQ(image.netlists[0].kind, ai::kindManual);
    EXPECT_EQ(image.netlists[0].codeRows,
              (std::vector<ai::CodeRow>{{"NET", "1"}, {"RESM", "2"}, {"DIO", "4"}}));
    EXPECT_EQ(image.sequence[1].value, 1);
}

// A code row whose command is none of the manual netlist commands is named at
// its row (the rows counted as fed, across the manual netlists), as a
// sequence command outside the command list is; every listed command, in any
// letter case and with blanks around it, is taken.
TEST_F(Compile, AManualNetlistCommandNotKnownIsNamedAtItsRow)
{
    comp.setLogMask(0);
    comp.Reset();
    comp.BeginNetlist();
    comp.AddCodeRow("NET", "1 2");
    comp.AddCodeRow("nm", "1 2");
    comp.SelectNetlist("X9");
    comp.BeginNetlist();
    comp.AddCodeRow(" dio ", "3 4");
    comp.AddCodeRow("", "5");
    comp.SelectNetlist("X8");
    comp.BeginNetlist();
    for (const char* code : {"BCM", "BLK", "BRK", "CAP", "DIO", "DIOM", "GPB", "GPE", "KEL", "KELG", "LBL", "LOHM",
                             "NET", "PCAP", "PCM", "POL", "RESM", "RPR", "SPL", "ST1", "ST2", "UNC", "UNET", "WCM",
                             "WED"})
        comp.AddCodeRow(QString::fromLatin1(code), "1");
    comp.AddCodeRow("NETS", "1");
    comp.SelectNetlist("X7");
    EXPECT_EQ(comp.ErrorCount(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(
        "Error: Netlist X9, Manual Netlists row 2: command \"nm\" is not a manual netlist command"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Error: Netlist X8, Manual Netlists row 4: the row gives no command"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(
        "Error: Netlist X7, Manual Netlists row 30: command \"NETS\" is not a manual netlist command"))
        << lines.join('\n').toStdString();
}

TEST_F(Compile, NetlistNameUsedTwiceIsAnError)
{
    comp.setLogMask(0);
    comp.Reset();
    comp.BeginNetlist();
    comp.SelectNetlist("N1");
    comp.BeginNetlist();
    comp.AddCodeRow("NET", "");
    comp.SelectNetlist(" n1 ");
    EXPECT_EQ(comp.ErrorCount(), 1);
    EXPECT_TRUE(anyLineContains("the netlist name \"n1\" is used twice"));
}

TEST_F(Compile, ErrorLimitStopsTheRun)
{
    comp.setLogMask(0);
    comp.Reset();
    comp.setInitValue(3);
    comp.BeginNetlist();
    for (int i = 0; i < 5; ++i) {
        QString w = "*UNC*";
        comp.AddPin("J9", QString::number(i), w);
    }
    EXPECT_EQ(comp.SelectNetlist("N1"), 1);
    EXPECT_EQ(comp.ErrorCount(), 3);
    EXPECT_TRUE(anyLineContains("Error limit of 3 reached"));
}

TEST_F(Compile, UnwritableOutputIsAnError)
{
    // A folder below a plain file cannot exist.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    comp.setProgramName("PROG");
    comp.setLogMask(0);
    comp.setOptionMask(0);
    comp.Reset();
    comp.setOutputDirectory(dir.filePath("file/sub"));
    comp.BeginNetlist();
    EXPECT_EQ(comp.EndNetlist(), 2);
    EXPECT_EQ(comp.ErrorCount(), 1);
    EXPECT_TRUE(anyLineContains("cannot write"));
}

TEST_F(Compile, StatusTextCarriesSeverityAndRow)
{
    QSignalSpy spy(&comp, &WPComp::StatusText);
    Program p;
    p.wires.push_back("W6");
    p.pins[4].w = "W9";
    run(p);
    bool sawWarning = false, sawError = false;
    for (const auto& args : spy) {
        if (args[2].toString().startsWith("Warning: ")) {
            sawWarning = true;
            EXPECT_EQ(args[0].toInt(), 1);
            EXPECT_EQ(args[1].toInt(), 6);
        }
        if (args[2].toString().startsWith("Error: ")) {
            sawError = true;
            EXPECT_EQ(args[0].toInt(), 2);
            EXPECT_EQ(args[1].toInt(), 5);
        }
    }
    EXPECT_TRUE(sawWarning);
    EXPECT_TRUE(sawError);
}

TEST_F(Compile, LogMaskChoosesInformationLines)
{
    Program p;
    run(p);  // log mask 0
    EXPECT_FALSE(anyLineContains("Netlist N1: "));
    lines.clear();
    comp.setLogMask(-1);
    // run() sets 0 again, so drive a minimal run by hand.
    comp.Reset();
    comp.BeginNetlist();
    comp.SelectNetlist("N1");
    comp.BeginNetlist();
    comp.EndNetlist();
    EXPECT_TRUE(anyLineContains("Netlist N1: 0 test points"));
    EXPECT_TRUE(anyLineContains("Analyzer program written: "));
}

// A pin counts once however its rows name it, with a test point or without
// (J1 pin 4: two errors of its own). A test apart from the fault table,
// whose images are pinned.
TEST_F(Compile, DistinctPinsCountEachPinOnce)
{
    Program p;
    p.pins.insert(p.pins.end(), {{"j1", " 1 ", "*UNC*"}, {"J1", "4", "*UNC*"}});
    p.groups = {{"G1", "J1", "2"}, {"G1", " j1", "4"}, {"G1", "J1", "1"}};
    run(p);
    EXPECT_EQ(comp.ErrorCount(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(anyLineContains("Connector row 1: connector \"J1\" has 4 distinct pins, more than its pin quantity 3"));
}

}  // namespace

// ---- the bytes of the image ----------------------------------------------------

// A larger program with every kind of row in several netlists, names in
// other cases and with blanks around them, and texts beyond ASCII; codeText
// is the parameters of the last code row of its manual netlist, closed after
// the others. The result is EndNetlist's.
// closed: called with the number of netlists closed so far, before the
// first netlist and after each but MAIN.
qint32 feedLargerProgram(WPComp& comp, const QString& dir, const QString& codeText = QString::fromUtf8("3 ä"),
                         const std::function<void(int closed)>& closed = nullptr)
{
    comp.setProgramName("BIG");
    comp.setOutputDirectory(dir);
    comp.setProgramTitle(QString::fromUtf8("BIG ÄÖ € 中"));
    comp.setOptionMask(236768);
    comp.setLogMask(0);
    comp.Reset();
    comp.setDwellTime(0.5);
    comp.setSwitchType(2);
    comp.setFixturePoints(2048);
    comp.setOptionFlag18(true);
    comp.setSequentialBuild(1);
    comp.setInitValue(1000);
    for (int i = 1; i <= 30; ++i) comp.AddMessage(QString::number(i), QString::fromUtf8(" MESSAGE %1 ×€ ").arg(i));
    const char* const sequence[][2] = {{"SELECT", "N1"}, {"SELECT", " n2 "}, {"AUTO", "N3"}, {"SELECT", "m1"},
                                       {"DELAY", "5"},   {"GOTO", "2"},      {"ALARMON", ""}, {"DBNZS", "0"}};
    for (const auto& s : sequence) comp.AddSequence(s[0], s[1]);
    for (int i = 1; i <= 30; ++i) comp.AddSequence("MESSAGE", QString::number(i));
    comp.AddSequence("END", "");
    comp.AddMacro("ALARMON", "SET", " 1 ");
    comp.AddMacro("alarmon", "WAIT", "");
    comp.AddTestParameter(5, 1, 1, 10);
    comp.AddTestParameter(12, 2, 3, 20);
    comp.AddTestParameter(0, 0, 0, 0);
    comp.AddComponentDef("ZENER", "A", "K", QString::fromUtf8("Zener ±5%"));
    for (const auto& c : kCommands)
        comp.AddSystemSequence(c[0], QString(c[1]).toInt(), QString(c[2]).toInt(), QString(c[3]).toInt(), "");

    if (closed) closed(0);
    for (int k = 1; k <= 3; ++k) {
        comp.BeginNetlist();
        // C1..C150 pins 1 to 4 at 0..599, switch connectors S1..S10 at
        // 600..629, and a second test point for pin 1 of C1..C10.
        for (int i = 0; i < 600; ++i) comp.AddFixturePoint(i / 128, i % 128, QString("C%1").arg(i / 4 + 1), QString::number(i % 4 + 1));
        for (int s = 0; s < 30; ++s) {
            const int tp = 600 + s;
            const char* pins[] = {"DS1", "DS2", "COM"};
            comp.AddFixturePoint(tp / 128, tp % 128, QString("S%1").arg(s / 3 + 1), pins[s % 3]);
        }
        for (int c = 0; c < 10; ++c) comp.AddFixturePoint((630 + c) / 128, (630 + c) % 128, QString("C%1").arg(c + 1), "1");
        for (int c = 1; c <= 150; ++c) {
            qint32 board = c < 100 ? c % 16 : -1, point = c < 100 ? c % 128 : -1;
            comp.AddConnector(QString("C%1").arg(c), 5, 0, board, point, QString("G%1").arg(c));
        }
        for (int s = 1; s <= 10; ++s) {
            qint32 board = -1, point = -1;
            comp.AddConnector(QString("S%1").arg(s), 3, 2, board, point, "");
        }
        for (int s = 1; s <= 10; ++s) {
            qint16 first = 1, second = 2;
            comp.AddSwitch(QString("S%1").arg(s), "DS1", "COM", first);
            comp.AddSwitch(QString("S%1").arg(s), "ds2", "COM", second);
        }
        for (int r = 0; r < 50; ++r) {
            QString base = "YEL", stripe = r % 2 ? "GRN" : "";
            comp.AddGroup(QString("G%1").arg(r / 5 + 1), QString("C%1").arg(r * 3 % 150 + 1), "4", base, stripe);
        }
        for (int w = 1; w <= 600; ++w) {
            QString base = w % 3 == 0 ? "RED" : (w % 3 == 1 ? "GRN" : "BLU"), stripe = w % 2 ? "BLK" : "";
            comp.AddWire(w % 11 == 0 ? QString(" w%1 ").arg(w) : QString("W%1").arg(w), base, stripe, 0);
        }
        for (int i = 0; i < 600; ++i) {
            QString wire = i < 500 ? QString("W%1").arg(i + 1) : "*UNC*";
            const QString connector = i % 7 == 0 ? QString(" c%1 ").arg(i / 4 + 1) : QString("C%1").arg(i / 4 + 1);
            comp.AddPin(connector, QString::number(i % 4 + 1), wire);
        }
        for (int r = 0; r < 60; ++r) comp.AddSplice(r / 3 + 1, QString("W%1").arg(501 + r));
        for (int r = 0; r < 20; ++r)
            comp.AddComponent(r % 2 ? "RESM" : "ZENER", r + 1, QString("W%1").arg(561 + 2 * r), QString("W%1").arg(562 + 2 * r),
                              r % 3);
        for (int r = 0; r < 20; ++r)
            comp.AddReversePair(r + 1, QString("C%1").arg(r + 1), "1", QString("C%1").arg(r + 2), "2");
        comp.SelectNetlist(QString("N%1").arg(k));
        if (closed) closed(k);
    }
    comp.BeginNetlist();
    comp.AddCodeRow(" DIOM ", "1 2");
    comp.AddCodeRow("LOHM", codeText);
    comp.SelectNetlist("M1");
    if (closed) closed(4);
    comp.BeginNetlist();
    comp.AddFixturePoint(0, 0, "J1", "1");
    comp.AddFixturePoint(0, 1, "J1", "2");
    qint32 board = -1, point = -1;
    comp.AddConnector("J1", 2, 0, board, point, "");
    QString base = "RED", stripe;
    comp.AddWire("WM", base, stripe, 0);
    QString wm = "WM";
    comp.AddPin("J1", "1", wm);
    comp.AddPin("J1", "2", wm);
    return comp.EndNetlist();
}

// The checksum an image ends with: the CRC-32 of every byte before it. (The
// CRC-32 of a whole image, trailer included, is the same for every image.)
quint32 storedChecksum(const QByteArray& image)
{
    return ai::Crc32(image.constData(), image.size() - 4);
}

// The bytes every program gives stay as they are: those of the fault table
// (the image each run resolved, written or not) and of the larger program.
TEST_F(Compile, ImageBytesAreFixed)
{
    quint32 faults = 0;
    for (const CheckCase& c : kChecks) {
        Program p;
        c.change(p);
        run(p);
        if (!ai::FindOverlongText(comp.LastImage()).isEmpty()) continue;
        const QByteArray b = ai::Encode(comp.LastImage());
        faults = storedChecksum(b) ^ (faults * 31u);
    }
    // (The table's images before the case FixtureUndefinedConnector gave
    // 1997319737: that case alone adds its image.)
    EXPECT_EQ(faults, 3464567686u);
    QFile::remove(binPath());

    feedLargerProgram(comp, dir.path());
    EXPECT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    QFile f(dir.filePath("BIG.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray big = f.readAll();
    ai::Image image;
    QString why;
    EXPECT_TRUE(ai::Decode(big, image, &why)) << why.toStdString();
    EXPECT_EQ(ai::Encode(image), big);  // "中" of the title reads back as "?"
    EXPECT_EQ(big.size(), 157818);
    // Its sequential build puts the wires without a pin end named in small
    // letters (" w506 ", ...) after the others (the image held them in the
    // order fed before, which gave 1824796451).
    EXPECT_EQ(storedChecksum(big), 2487190771u);
}

// The netlists closed are encoded ahead of the end of the run once a core is
// free: the program written and the lines said are those of a run that
// encodes none ahead, whenever the encoding ahead starts, and when a manual
// netlist closed ahead is continued by a later block of its rows. Cases:
// the netlists closed when the encoding ahead starts (-1 never), and whether
// it ends at once, and whether the manual netlist is continued; each with
// the netlists encoded as they close (which shows the netlists that go
// ahead whatever the timing) and on a thread of their own.
TEST_F(Compile, NetlistsEncodedAheadWriteTheSameProgram)
{
    struct Case {
        const char* name;
        int startAt;
        bool endedAtOnce;
        bool continued;
    };
    const Case cases[] = {
        {"before the first netlist closes", 0, false, false},
        {"after the first", 1, false, false},
        {"after the last ordinary netlist", 3, false, false},
        {"after the manual netlist", 4, false, false},
        {"ended at once, asked again", 0, true, false},
        {"before the first, the manual netlist continued", 0, false, true},
        {"after the manual netlist, which is continued", 4, false, true},
    };
    const QString path = dir.filePath("BIG.bin");
    auto compile = [&](int startAt, bool endedAtOnce, bool continued) {
        QFile::remove(path);
        lines.clear();
        feedLargerProgram(comp, dir.path(), QString::fromUtf8("3 ä"), [&](int closed) {
            if (closed == startAt) {
                comp.EncodeAhead();
                if (endedAtOnce) comp.EndEncodingAhead();
            }
            if (endedAtOnce && closed == startAt + 2) comp.EncodeAhead();
            if (continued && closed == 4) {
                comp.BeginNetlist();
                comp.AddCodeRow("DIOM", "3 4");
                comp.SelectNetlist("m1");
            }
        });
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool whereClosed : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (whereClosed ? ", where closed" : ", on a thread"));
            const QByteArray alone = compile(-1, false, c.continued);
            const QStringList aloneLines = lines;
            ASSERT_FALSE(alone.isEmpty()) << lines.join('\n').toStdString();
            const ai::Image aloneImage = comp.LastImage();
            WPComp::EncodeAheadWhereClosed(whereClosed);
            const QByteArray ahead = compile(c.startAt, c.endedAtOnce, c.continued);
            WPComp::EncodeAheadWhereClosed(false);
            EXPECT_TRUE(ahead == alone);
            EXPECT_EQ(lines, aloneLines);
            EXPECT_EQ(comp.LastImage(), aloneImage);
        }
}

// The program goes to its file as it is encoded, in pieces. A compile that
// writes nothing, because a text met after the first pieces is too long or
// because any write or the commit fails, leaves the program written before as
// it was and no other file.
TEST_F(Compile, AProgramNotWrittenKeepsTheEarlierOne)
{
    const QString path = dir.filePath("BIG.bin");
    savefile::testing::FailOperation(0);
    ASSERT_EQ(feedLargerProgram(comp, dir.path()), 0);
    const int operations = savefile::testing::OperationCount();
    EXPECT_GT(operations, 2);  // more than one piece, and the commit
    auto earlier = [&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return f.readAll();
    };
    const QByteArray written = earlier();
    ASSERT_FALSE(written.isEmpty());

    struct Case {
        QString name;
        QString codeText;
        int failingOperation;
        qint32 result;
        QString line;
    };
    std::vector<Case> cases{{"a text too long after the first pieces", QString(ai::kMaxTextBytes + 1, QLatin1Char('x')),
                             0, 0,
                             "Error: Netlist MAIN: a text is longer than the 65535 characters the analyzer program "
                             "holds: netlist M1, code row 2"}};
    for (int failing = 1; failing <= operations; ++failing)
        cases.push_back({QString("operation %1 of %2 fails").arg(failing).arg(operations), QString::fromUtf8("3 ä"),
                         failing, 2, "Error: Netlist MAIN: cannot write"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        lines.clear();
        savefile::testing::FailOperation(c.failingOperation);
        EXPECT_EQ(feedLargerProgram(comp, dir.path(), c.codeText), c.result);
        savefile::testing::FailOperation(0);
        EXPECT_EQ(comp.ErrorCount(), 1);
        EXPECT_TRUE(anyLineContains(c.line)) << lines.join('\n').toStdString();
        EXPECT_TRUE(earlier() == written);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BIG.bin"});
    }
    // Written again when nothing fails.
    QFile::remove(path);
    EXPECT_EQ(feedLargerProgram(comp, dir.path()), 0);
    EXPECT_TRUE(earlier() == written);
}
