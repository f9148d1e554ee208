// The feeding of a small program: the recorded calls against the order and
// the arguments the compiler expects, and the conversions on the way.
#include "feed_support.h"
#include "model/modFixturePoints.h"

#include <cmath>
#include <functional>

using namespace feedtest;

namespace {

class Feed : public ::testing::Test {
protected:
    testsupport::FakePorts ports;
    RecordingComp comp;
    CNetList* main = nullptr;
    CNetList* n1 = nullptr;
    CNetList* manual = nullptr;
    CNetList* n2 = nullptr;

    void SetUp() override
    {
        modGlobals::ResetState();
        main = AddNetlist("MAIN", 0);
        n1 = AddNetlist("N1", 1);
        manual = AddNetlist("MANUAL NETLISTS", 2);
        manual->netlistType = 1;
        n2 = AddNetlist("N2", 3);

        SetParam("TestVoltage", 5.0);
        SetParam("TestCurrent", 3.0);
        SetParam("Threshold", 2.0);
        SetParam("LampPin", 0);
        SetParam("Switches", 1);
        SetParam("SwitchType", 2);
        SetParam("SeqBuild", 0);

        auto& g = modGlobals::g();
        g.MacroList = {macro("ALARMON", "SET", "1"), macro("ALARMOFF", "CLR", "1"), macro("ALARMON", "WAIT", ""),
                       macro("alarmon", "NOT", "SENT")};
        g.DeviceList = {device("RESISTOR", "A", "B", "Resistor"), device("ZENER", "A", "K", "Zener")};

        SetCommandList(*main);
        SetRows(*main->MessageTable, {{"1", "HELLO"}});
        SetRows(*main->SequenceTable, {
                                          {1, "TEST", " n1 "},
                                          {2, "ALARMON", ""},
                                          {3, "MESSAGE", "1"},
                                          {4, "alarmon", ""},
                                          {5, "TEST", "A"},
                                          {6, "TEST", "B"},
                                          {7, "END", QVariant()},
                                      });
        SetRows(*main->TestParameterTable, {{1, 5.0, 0.25, 1.5, 2.75}, {2, 1, 1, "N/A", 1}});
        SetRows(*main->FixtureTable, {{"0-100", "M1", "1"}});

        SetRows(*n1->FixtureTable, {{"0-000", "J1", "1"},
                                    {"0-001", "J1", "2"},
                                    {"0-002", "J2", "1"},
                                    {"0-003", "J2", "COM"},
                                    {"15-127", "J2", "DS1"}});
        SetRows(*n1->ConnectorTable, {{"J1", 2, 0, 3, 4, "A1"}, {"J2", 4, 3, QVariant(), "", ""}});
        SetRows(*n1->SwitchesTable, {{"J2", "DS1", "COM"}, {"J2", "DS2", "COM"}, {"j2", "DS9", "COM"}, {"J2", "DS3", "COM"}});
        SetRows(*n1->GroupTable, {{"G1", "J1", "1", "(none)", "0"}, {"G1", "J1", "2", " GRN ", ""}});
        SetRows(*n1->WireTable, {{"W1", "RED", "(none)"}, {"W2", " BLU ", "0"}});
        SetRows(*n1->PinTable, {{"J1", "1", "W1"}, {"J2", "1", "W1"}, {"J1", "2", "(none)"}, {"J2", "DS1", ""}});
        SetRows(*n1->SpliceTable, {{"1", "W2"}});
        SetRows(*n1->ComponentTable, {{"RESISTOR", 1, "W2", "W1", 100, 5, 10, 0},
                                      {"ZENER", 2, "W2", "W1", "", "", "", 1},
                                      {" zener ", 3, "W2", "W1", "", "", "", 1},
                                      {"BOGUS", 4, "W2", "W1", "", "", "", 1},
                                      {"DIODE", 5, "W1", "W2", "", "", "", 2}});
        SetRows(*n1->ReverseTable, {{1, "J1", "1", "J2", "1"}});

        SetRows(*manual->CodeTable, {{"A", "C1", "1"},
                                     {"A", "C2", "2"},
                                     {"", "SKIP", ""},
                                     {QVariant::fromValue(nullptr), "SKIP", ""},
                                     {"B", "C3", "3"},
                                     {"A", "C4", "4"}});

        n2->FixtureTable->gridMain = true;
        SetRows(*n2->FixtureTable, {{"0-010", "OWN", "1"}});
    }

    static CMacro macro(const QString& name, const QString& command, const QString& parameter)
    {
        CMacro m;
        m.MacroName = name;
        m.Command = command;
        m.Parameter = parameter;
        return m;
    }
    static CComponent device(const QString& name, const QString& s1, const QString& s2, const QString& d)
    {
        CComponent c;
        c.ComponentName = name;
        c.Side1 = s1;
        c.Side2 = s2;
        c.Description = d;
        return c;
    }

    // The run's feeding: messages, program-wide data, the netlists last to first.
    QStringList status;
    void runAll(CompileFeed& feed)
    {
        feed.Status = [this](qint32, qint32, const QString& t) { status << t; };
        feed.SendMessages();
        feed.LoadMainDataTables();
        for (int i = modGlobals::g().NetlistCollection.Count(); i >= 1; --i)
            if (feed.CompileNetlist(qint16(i)) != 0) break;
    }
};

TEST_F(Feed, CallLogFollowsTheOrderAndArguments)
{
    CompileFeed feed(comp);
    runAll(feed);

    const QStringList expected = {
        "AddMessage(1|HELLO)",
        // The sequence, trimmed parameters, Null as "".
        "AddSequence(TEST|n1)",
        "AddSequence(ALARMON|)",
        "AddSequence(MESSAGE|1)",
        "AddSequence(alarmon|)",
        "AddSequence(TEST|A)",
        "AddSequence(TEST|B)",
        "AddSequence(END|)",
        // "ALARMON" once though used twice (in two cases); macro names exact.
        "AddMacro(ALARMON|SET|1)",
        "AddMacro(ALARMON|WAIT|)",
        // Voltage, threshold twice, current; then the rows as voltage,
        // threshold 2, threshold 1, current; "N/A" as four zeros.
        "AddTestParameter(5|2|2|3)",
        "AddTestParameter(5|2.75|1.5|0.25)",
        "AddTestParameter(0|0|0|0)",
        "AddComponentDef(RESM|A|B|Resistor)",
        "AddComponentDef(ZENER|A|K|Zener)",
        "AddSystemSequence(TEST|2|0|0|Full Test)",
        "AddSystemSequence(ALARMON|6|0|0|Alarm)",
        "AddSystemSequence(MESSAGE|4|0|1023|Message)",
        "AddSystemSequence(DELAY|1|0|1023|Delay)",
        "AddSystemSequence(GOTO|3|1|1024|Go To)",
        "AddSystemSequence(END|0|0|0|End)",
        // N2 (last position) sends MAIN's fixture, not its own.
        "BeginNetlist()",
        "AddFixturePoint(0|100|M1|1)",
        "SelectNetlist(N2)",
        // MANUAL NETLISTS: A, A, B, A as three netlists; unnamed rows skipped.
        "BeginNetlist()",
        "AddCodeRow(C1|1)",
        "AddCodeRow(C2|2)",
        "SelectNetlist(A)",
        "BeginNetlist()",
        "AddCodeRow(C3|3)",
        "SelectNetlist(B)",
        "BeginNetlist()",
        "AddCodeRow(C4|4)",
        "SelectNetlist(A)",
        // N1.
        "BeginNetlist()",
        "AddFixturePoint(0|0|J1|1)",
        "AddFixturePoint(0|1|J1|2)",
        "AddFixturePoint(0|2|J2|1)",
        "AddFixturePoint(0|3|J2|COM)",
        "AddFixturePoint(15|127|J2|DS1)",
        // "LampPin" 0: -1 whatever the cells hold.
        "AddConnector(J1|2|0|-1|-1|A1)",
        "AddConnector(J2|4|3|-1|-1|)",
        // Occurrences counted exactly, case included.
        "AddSwitch(J2|DS1|COM|1)",
        "AddSwitch(J2|DS2|COM|2)",
        "AddSwitch(j2|DS9|COM|1)",
        "AddSwitch(J2|DS3|COM|3)",
        // "(none)", "0" and blank colours as "".
        "AddGroup(G1|J1|1||)",
        "AddGroup(G1|J1|2|GRN|)",
        "AddWire(W1|RED||0)",
        "AddWire(W2|BLU||0)",
        "AddPin(J1|1|W1)",
        "AddPin(J2|1|W1)",
        "AddPin(J1|2|*UNC*)",
        "AddPin(J2|DS1|*UNC*)",
        "AddSplice(1|W2)",
        "AddComponent(RESM|1|W2|W1|0)",
        "AddComponent(ZENER|2|W2|W1|1)",
        "AddComponent(ZENER|3|W2|W1|1)",
        // An unknown type goes as typed, for the compiler to name it.
        "AddComponent(BOGUS|4|W2|W1|1)",
        "AddComponent(DIOM|5|W1|W2|2)",
        "AddReversePair(1|J1|1|J2|1)",
        "SelectNetlist(N1)",
        // MAIN last, closed by EndNetlist.
        "BeginNetlist()",
        "AddFixturePoint(0|100|M1|1)",
        "EndNetlist()",
    };
    EXPECT_EQ(comp.log, expected) << comp.log.join('\n').toStdString();
    EXPECT_EQ(status, (QStringList{"Compiling: N2", "Compiling: MANUAL NETLISTS", "Compiling: N1", "Compiling: MAIN"}));
}

TEST_F(Feed, LampPinOnSendsTheLampCells)
{
    SetParam("LampPin", 1);
    CompileFeed feed(comp);
    feed.CompileNetlist(2);
    EXPECT_TRUE(comp.log.contains("AddConnector(J1|2|0|3|4|A1)"));
    EXPECT_TRUE(comp.log.contains("AddConnector(J2|4|3|-1|-1|)"));  // Null and "" as -1
}

TEST_F(Feed, SwitchesOffSendsNoSwitch)
{
    SetParam("Switches", 0);
    CompileFeed feed(comp);
    feed.CompileNetlist(2);
    for (const QString& l : comp.log) EXPECT_FALSE(l.startsWith("AddSwitch")) << l.toStdString();
}

TEST_F(Feed, StoredLabelMessagesOnlyWhileTheLabelFileIsMissing)
{
    main->MessageTable->plabelarray.ReDim(1, 20, 0, main->MessageTable->gridColumns - 1);
    main->MessageTable->AddPLabelRecord_V1(1, 80, "PART", 0, 0);
    main->MessageTable->AddPLabelRecord_V1(2, 81, "REV", 0, 0);
    main->MessageTable->plabel2array.ReDim(1, 20, 0, main->MessageTable->gridColumns - 1);
    main->MessageTable->AddPLabel2Record_V1(1, 100, "LOT", 0, 0);

    for (qint16 state : {0, 1, 2}) {
        comp.log.clear();
        CompileFeed feed(comp);
        feed.PLabelState = state;
        feed.PLabel2State = 1;
        feed.LoadMainDataTables();
        const QStringList messages = Slice(comp.log, "AddMessage", "AddSystemSequence");
        if (state == 2)
            EXPECT_EQ(messages, (QStringList{"AddMessage(80|PART)", "AddMessage(81|REV)"}));
        else
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
}

TEST_F(Feed, BadTestParameterIsAnErrorNamingTheRowAndTheRunGoesOn)
{
    QStringList lines;
    QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString& t) { lines << t; });
    SetRows(*main->TestParameterTable, {{1, "abc", 0.25, 1.5, 2.75}, {2, 7, 1, 1, 1}});
    comp.Reset();
    CompileFeed feed(comp);
    runAll(feed);
    // Every set is sent, so the later set numbers keep their place.
    const QStringList sets = Slice(comp.log, "AddTestParameter", "AddComponentDef");
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[2], "AddTestParameter(7|1|1|1)");
    EXPECT_TRUE(lines.filter("TestParameter row 1: the test voltage \"abc\" is refused: Numeric value must be "
                             "Entered!").size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(comp.log.contains("EndNetlist()"));
}

// The compile sends only what the program's rules take: a sequence
// parameter by its command's rule, a test parameter by its column's, a
// setting by its box's, a number cell by its column's. A value no key could
// type ("1,5" is not 15, "&H10" not 16) is an error at its line naming it.
TEST_F(Feed, AValueItsRuleRefusesIsAnErrorAtItsLineNamingIt)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        QString line;
    };
    const Case cases[] = {
        {"a decimal comma in a sequence number", [&] { SetRows(*main->SequenceTable, {{1, "DELAY", "1,5"}}); },
         "Error: Netlist MAIN, Sequence row 1: the parameter \"1,5\" of DELAY is refused: Enter a Numeric Value "
         "From 0 to 1023"},
        {"a hexadecimal sequence number", [&] { SetRows(*main->SequenceTable, {{1, "DELAY", "&H10"}}); },
         "Error: Netlist MAIN, Sequence row 1: the parameter \"&H10\" of DELAY is refused: Enter a Numeric Value "
         "From 0 to 1023"},
        {"a message number with a decimal comma",
         [&] { SetRows(*main->SequenceTable, {{1, "END", ""}, {2, "MESSAGE", "0,2"}}); },
         "Error: Netlist MAIN, Sequence row 2: the parameter \"0,2\" of MESSAGE is refused: Enter a Numeric Value "
         "From 0 to 1023"},
        {"a sequence number out of range", [&] { SetRows(*main->SequenceTable, {{1, "DELAY", "99999"}}); },
         "Error: Netlist MAIN, Sequence row 1: the parameter \"99999\" of DELAY is refused: Enter a Numeric Value "
         "From 0 to 1023"},
        {"a negative sequence number", [&] { SetRows(*main->SequenceTable, {{1, "DELAY", "-5"}}); },
         "Error: Netlist MAIN, Sequence row 1: the parameter \"-5\" of DELAY is refused: Enter a Numeric Value "
         "From 0 to 1023"},
        {"a test voltage above its column's range", [&] { SetRows(*main->TestParameterTable, {{1, 99.0, 1, 1, 1}}); },
         "Error: Netlist MAIN, TestParameter row 1: the test voltage \"99\" is refused: Number must be Less Than "
         "or Equal To 12!"},
        {"a test current below its column's range",
         [&] { SetRows(*main->TestParameterTable, {{1, 5.0, 0.03, 1, 1}}); },
         "Error: Netlist MAIN, TestParameter row 1: the test current \"0.03\" is refused: Number must be Greater "
         "Than or Equal To 0.04!"},
        {"a threshold of more places than the column takes",
         [&] { SetRows(*main->TestParameterTable, {{1, 5.0, 1, 2.12345, 1}}); },
         "Error: Netlist MAIN, TestParameter row 1: threshold 1 \"2.12345\" is refused: Number must have no more "
         "than 2 Decimal Places!"},
        {"a test parameter written with a comma", [&] { SetRows(*main->TestParameterTable, {{1, 5, 1, 1, "1,5"}}); },
         "Error: Netlist MAIN, TestParameter row 1: threshold 2 \"1,5\" is refused: Numeric value must be "
         "Entered!"},
        {"a threshold setting written with a comma", [&] { SetParam("Threshold", QStringLiteral("1,5")); },
         "Error: Netlist MAIN, Settings: the threshold \"1,5\" is refused: Enter Real Number"},
        {"a test current setting out of its box's range", [&] { SetParam("TestCurrent", 99.0); },
         "Error: Netlist MAIN, Settings: the test current \"99\" is refused: Current Value Must Be Between 0.04 "
         "and 6"},
        {"a test voltage setting in hexadecimal", [&] { SetParam("TestVoltage", QStringLiteral("&H7")); },
         "Error: Netlist MAIN, Settings: the test voltage \"&H7\" is refused: Enter Real Number"},
        {"a pin quantity written with a comma",
         [&] { SetRows(*n1->ConnectorTable, {{"J1", "1,5", 0, 3, 4, "A1"}, {"J2", 4, 3, QVariant(), "", ""}}); },
         "Error: Netlist N1, Connector row 1: the value \"1,5\" is refused: Numeric value must be Entered!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set();
        QStringList lines;
        const auto connection =
            QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString& t) { lines << t; });
        comp.Reset();
        CompileFeed feed(comp);
        runAll(feed);
        QObject::disconnect(connection);
        EXPECT_EQ(lines.filter(c.line).size(), 1) << lines.join('\n').toStdString();
        // Named once: the compiler does not judge the value again.
        const QString value = c.line.section(QLatin1Char('"'), 1, 1);
        EXPECT_EQ(lines.filter(QLatin1Char('"') + value + QLatin1Char('"')).size(), 1)
            << lines.join('\n').toStdString();
    }
}

// The sets a program holds beyond those it was given (nothing, or zeros) and
// "N/A" compile as four zeros, without a word.
TEST_F(Feed, EmptyAndZeroTestParameterSetsCompileAsZeros)
{
    SetRows(*main->TestParameterTable,
            {{1, 5.0, 0.25, 1.5, 2.75}, {2, 0.0, 0.0, 0.0, 0.0}, {3, QVariant(), QVariant(), QVariant(), QVariant()},
             {4, 1, 1, "N/A", 1}, {5, "0", "", "0", QVariant()}});
    QStringList lines;
    QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString& t) { lines << t; });
    comp.Reset();
    CompileFeed feed(comp);
    runAll(feed);
    EXPECT_TRUE(lines.filter(QStringLiteral("TestParameter")).isEmpty()) << lines.join('\n').toStdString();
    const QStringList sets = Slice(comp.log, "AddTestParameter", "AddComponentDef");
    EXPECT_EQ(sets, (QStringList{"AddTestParameter(5|2|2|3)", "AddTestParameter(5|2.75|1.5|0.25)",
                                 "AddTestParameter(0|0|0|0)", "AddTestParameter(0|0|0|0)",
                                 "AddTestParameter(0|0|0|0)", "AddTestParameter(0|0|0|0)"}));
}

TEST_F(Feed, EmptyOrMalformedTestPointIsAnErrorNamingNetlistAndRow)
{
    QStringList lines;
    QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString& t) { lines << t; });
    SetRows(*n1->FixtureTable, {{"0-000", "J1", "1"}, {"", "J1", "2"}, {"5-7", "J2", "1"}, {"1x005", "J2", "COM"}});
    comp.Reset();
    CompileFeed feed(comp);
    feed.CompileNetlist(2);
    EXPECT_TRUE(comp.log.contains("AddFixturePoint(-1|-1|J1|2)"));
    for (int row : {2, 3, 4})
        EXPECT_EQ(lines.filter(QString("Netlist N1, Fixture row %1: the test point is empty").arg(row)).size(), 1)
            << lines.join('\n').toStdString();
}

TEST_F(Feed, UnknownComponentTypeIsAnErrorNamingTheRow)
{
    QStringList lines;
    QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString& t) { lines << t; });
    comp.Reset();
    CompileFeed feed(comp);
    feed.LoadMainDataTables();
    feed.CompileNetlist(2);
    EXPECT_EQ(lines.filter("Netlist N1, Component row 4: unknown component type or device \"BOGUS\"").size(), 1)
        << lines.join('\n').toStdString();
}

TEST(TestPointText, ParsesTheStoredForm)
{
    struct Case {
        const char* text;
        bool ok;
        int module, point;
    } cases[] = {
        {"0-000", true, 0, 0},    {"15-127", true, 15, 127}, {"16-000", true, 16, 0}, {"1-128", true, 1, 128},
        {" 3-007 ", true, 3, 7},  {"", false, 0, 0},         {"5-7", false, 0, 0},    {"1x005", false, 0, 0},
        {"a-001", false, 0, 0},   {"-1-001", false, 0, 0},   {"0005", false, 0, 0},
    };
    for (const Case& c : cases) {
        qint32 m = -9, p = -9;
        EXPECT_EQ(modFixturePoints::ParseTestPoint(c.text, m, p), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m, c.module) << c.text;
            EXPECT_EQ(p, c.point) << c.text;
        }
    }
}

// A component type is found among the devices as the Components window finds
// it, whatever its letters, and goes by that device's code: "resistor" is the
// device RESISTOR, whose definition goes as RESM (before, it went as
// "RESISTOR", a code the compiler was never given, and the compile failed).
TEST_F(Feed, AComponentTypeInOtherLettersGoesAsItsDevice)
{
    SetRows(*n1->ComponentTable, {{"resistor", 1, "W2", "W1", 100, 5, 10, 0},
                                  {" Resistor ", 2, "W2", "W1", 100, 5, 10, 0},
                                  {"zener", 3, "W2", "W1", "", "", "", 1},
                                  {"diode", 4, "W1", "W2", "", "", "", 2}});
    CompileFeed feed(comp);
    runAll(feed);
    QStringList components;
    for (const QString& call : comp.log)
        if (call.startsWith("AddComponent(")) components << call;
    EXPECT_EQ(components, (QStringList{"AddComponent(RESM|1|W2|W1|0)", "AddComponent(RESM|2|W2|W1|0)",
                                       "AddComponent(ZENER|3|W2|W1|1)", "AddComponent(DIOM|4|W1|W2|2)"}));
}

// The built-in names are names: found whatever their letters, as the
// Components window finds a type among the devices.
TEST(ComponentCodes, BuiltInNamesByTheirTableElseUnchanged)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DIODE", "DIOM"}, {"RESISTOR", "RESM"}, {"P_CAPACITOR", "PCAP"}, {"K_RESISTOR", "KEL"},
        {"KG_RESISTOR", "KELG"}, {"CAPACITOR", "CAP"}, {"UNET", "UNET"}, {"resistor", "RESM"},
        {"Diode", "DIOM"}, {"ZENER", "ZENER"}, {"zener", "zener"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(CompileFeed::ComponentCode(name), code) << name;
}

}  // namespace

// While the feed waits for a netlist judged on another core, it judges one
// it takes later itself only while the run ends sooner so: the netlists it
// judged itself are fed after the other cores' last, so a feed that took
// too many would leave the cores idle at the end, and one that took too few
// would wait for them.
struct ShareCase {
    const char* name;
    CompileFeed::JudgingShare share;
    bool judges;
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class FeedJudgesOneMore : public ::testing::TestWithParam<ShareCase> {};

TEST_P(FeedJudgesOneMore, WhileTheRunEndsSoonerSo)
{
    EXPECT_EQ(CompileFeed::FeedJudgesOneMore(GetParam().share), GetParam().judges);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, FeedJudgesOneMore,
    ::testing::Values(
        // {free, left, ownLeft, helpers, judging, feeding}
        ShareCase{"NothingFree", {0, 10, 0, 1, 3.0, 1.0}, false},
        ShareCase{"NoOtherCore", {5, 10, 0, 0, 3.0, 1.0}, true},
        ShareCase{"TheCoresFarBehind", {100, 110, 0, 1, 3.0, 1.0}, true},
        // The cores would be through long before the feed: it feeds.
        ShareCase{"TheCoresAhead", {3, 40, 0, 7, 3.0, 1.0}, false},
        // One more would make the feed's own work the longer.
        ShareCase{"TheFeedWouldEndLater", {10, 60, 40, 1, 3.0, 1.5}, false},
        // The feed has as much left to feed as the cores to judge, but its
        // own netlists wait for the cores' last: one more ends sooner.
        ShareCase{"ItsOwnNetlistsAreFedAfterTheCoresLast", {30, 60, 25, 1, 3.0, 1.5}, true}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });
