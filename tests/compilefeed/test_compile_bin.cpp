// A program typed in the tables, compiled through the feeding: the analyzer
// program read back section by section, the same bytes on a second compile,
// and the sequential-build read-back after a run without errors only.
#include "compilefeed/modCompile.h"
#include "feed_support.h"
#include "model/modDeviceFiles.h"
#include "model/modFixturePoints.h"
#include "model/modSequenceList.h"

#include <QFile>
#include <functional>
#include <ostream>
#include <QTemporaryDir>

using namespace feedtest;
namespace ai = analyzerimage;

namespace {

// SetUp() types one small program into the global model, and compile() turns whatever the tables
// hold at that moment into a file, so a test changes the tables first and compiles afterwards.
// googletest builds a new object for each test, so comp, dir and lines start fresh, while the
// model is global and has to be reset by hand.
class CompileToBin : public ::testing::Test {
protected:
    testsupport::FakePorts ports;
    // The program is written in here, and the directory goes away with the fixture object, which
    // is after TearDown() has read the file back.
    QTemporaryDir dir;
    WPComp comp;
    // Status texts pile up over several compiles. A test that compiles twice and looks at the
    // messages of the second run has to clear the list in between.
    QStringList lines;
    // These point at netlists made by AddNetlist() in SetUp(); the fixture does not delete them.
    CNetList* main = nullptr;
    CNetList* n1 = nullptr;

    void SetUp() override
    {
        // Has to come first: the netlists, path and parameters below go into the state that this
        // call resets.
        modGlobals::ResetState();
        // The slot captures this, which is sound because comp, the sender, is a member of the same
        // object and the connection ends with it.
        QObject::connect(&comp, &WPComp::StatusText, [this](qint32, qint32, const QString& t) { lines << t; });
        auto& g = modGlobals::g();
        // The base name comes back twice: binBytes() looks for "HARNESS 7.bin" in the same
        // directory, and the image is expected to carry the program name "HARNESS 7".
        g.ProgramFilePath = dir.filePath("HARNESS 7.tvf");
        // The order of adding counts. compile() walks the collection backwards, so the manual
        // netlist A, N1 and MAIN land at places 0, 1 and 2 of image.netlists, and several tests
        // use those indexes.
        main = AddNetlist("MAIN", 0);
        n1 = AddNetlist("N1", 1);
        CNetList* manual = AddNetlist("MANUAL NETLISTS", 2);
        // A fatal failure in SetUp() keeps the test body from running. TearDown() still runs,
        // finds no program and returns.
        ASSERT_EQ(modFileManagement::LoadSystemSequenceList(g.ProgramFilePath), 6);
        modFileManagement::LoadDeviceList(TAVO_SHARE_DIR);
        modFileManagement::LoadMacroList(TAVO_SHARE_DIR);

        // TestVoltage, 5.0, is expected back as the first value of the first test parameter set in
        // the image, {5, 1, 1, 2}.
        SetParam("TestVoltage", 5.0);
        SetParam("TestCurrent", 2.0);
        SetParam("Threshold", 1.0);
        SetParam("CompWarnings", 1);
        SetParam("LampPin", 1);
        SetParam("Switches", 1);
        SetParam("SwitchType", 2);
        SetParam("DwellTime", 0.5);

        SetRows(*main->MessageTable, {{"1", "INSERT HARNESS"}, {"2", "PASS"}});
        // Steps 2 and 3 name their netlists: N1 is a member of the collection, while A exists just
        // as rows of the manual CodeTable below. The compile has to replace both names by places
        // in image.netlists.
        SetRows(*main->SequenceTable, {{1, "MESSAGE", "1"},
                                       {2, "TEST", "N1"},
                                       {3, "TEST", "A"},
                                       {4, "ALARMON", ""},
                                       {5, "DELAY", "5"},
                                       {6, "BER", "1"},
                                       {7, "MESSAGE", "2"},
                                       {8, "END", ""}});
        SetRows(*main->TestParameterTable, {{1, 12.0, 0.25, 1.5, 2.75}});

        // These come back as points 0 to 7: the pins of J1 are 0 to 2, the numbered pins of J2 are
        // 3 to 5, COM is 6 and DS1 is 7. The expected nets, switch and reverse pair are written in
        // these numbers.
        SetRows(*n1->FixtureTable, {{"0-000", "J1", "1"},
                                    {"0-001", "J1", "2"},
                                    {"0-002", "J1", "3"},
                                    {"0-003", "J2", "1"},
                                    {"0-004", "J2", "2"},
                                    {"0-005", "J2", "3"},
                                    {"0-006", "J2", "COM"},
                                    {"0-007", "J2", "DS1"}});
        // J2 has a switch quantity of 1, so SwitchesTable must hold exactly one row for it or the
        // compile reports an error. The empty cells of J2 come back as -1, -1 and "".
        SetRows(*n1->ConnectorTable, {{"J1", 3, 0, 1, 5, "A1"}, {"J2", 3, 1, "", "", ""}});
        SetRows(*n1->SwitchesTable, {{"J2", "DS1", "COM"}});
        // J1/3 has no wire in PinTable, so the group is what joins it to J2/3.
        SetRows(*n1->GroupTable, {{"G1", "J1", "3", "(none)", ""}, {"G1", "J2", "3", "(none)", ""}});
        // Typed from W4 down to W1 so that table order and build order differ: W1 is wire 3 of a
        // normal image, and row 1 once a sequential build has rewritten the table.
        SetRows(*n1->WireTable,
                {{"W4", "BLK", "(none)"}, {"W3", "GRN", "(none)"}, {"W2", "BLU", "YEL"}, {"W1", "RED", "WHT"}});
        // W1 is on two pins and joins them. J1/2 and J2/2 have different wires and stay apart. W4
        // is on one pin, and its other end is splice 1 below.
        SetRows(*n1->PinTable, {{"J1", "1", "W1"},
                                {"J2", "1", "W1"},
                                {"J1", "2", "W2"},
                                {"J2", "2", "W3"},
                                {"J1", "3", "(none)"},
                                {"J2", "3", "W4"}});
        SetRows(*n1->SpliceTable, {{1, "W4"}});
        // Sits between two wires, not two pins, so its nets are found through the wires: W2 leads
        // to J1/2 and W3 to J2/2. The name RESISTOR comes back as the code RESM.
        SetRows(*n1->ComponentTable, {{"RESISTOR", 1, "W2", "W3", 100, 5, 10, 1}});
        SetRows(*n1->ReverseTable, {{1, "J1", "1", "J2", "1"}});
        // Two rows with the same name make one manual netlist, A, with two code rows.
        SetRows(*manual->CodeTable, {{"A", "NET", "1 2"}, {"A", "RESM", "3"}});
    }

    // The run as the compile dialog drives it.
    void compile()
    {
        qint16 warningsOn = 0;
        modCompile::SetCompilerOptions(comp, warningsOn);
        // An ASSERT in a helper returns from the helper alone: the calling test carries on, with
        // rewritten left as it was.
        ASSERT_TRUE(modCompile::CheckSequenceNetlists());
        CompileFeed feed(comp);
        feed.SendMessages();
        feed.LoadMainDataTables();
        // The collection counts from 1. Going down to 1 compiles MAIN last, when the netlists its
        // sequence refers to have been closed. A result other than 0 ends the loop, yet
        // FinishRun() is still called.
        for (int i = modGlobals::g().NetlistCollection.Count(); i >= 1; --i)
            if (feed.CompileNetlist(qint16(i)) != 0) break;
        rewritten = feed.FinishRun();
        // A compile that finds no error has written its program.
        if (comp.ErrorCount() == 0) {
            // The opposite case, no program after errors, is checked by the tests that provoke
            // errors.
            EXPECT_FALSE(binBytes().isEmpty()) << "no program written\n" << lines.join('\n').toStdString();
        }
    }

    // Every analyzer program a test writes reads back as the image compiled.
    void TearDown() override
    {
        // Tests that end in errors leave no program, so there is nothing to compare. Where one was
        // written it stems from the last compile of the test, which is the one LastImage()
        // describes.
        const QByteArray bytes = binBytes();
        if (bytes.isEmpty()) return;
        ai::Image image;
        QString why;
        EXPECT_TRUE(ai::Decode(bytes, image, &why)) << why.toStdString();
        // Compares the decoded file with the image in memory, so a value lost or altered on the
        // way to disk fails here in whichever test produced it.
        EXPECT_EQ(image, comp.LastImage());
    }

    // Reads the file anew at each call and returns its own copy, so bytes kept from a first
    // compile can be compared after a second has overwritten the file.
    QByteArray binBytes() const
    {
        QFile f(dir.filePath("HARNESS 7.bin"));
        // A missing file and an empty one look the same here; ErrorsLeaveNoCompiledProgram
        // therefore asks QFile::exists as well.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Holds the result of FinishRun(), the number of netlists whose wire table was rewritten. The
    // value -1 means that no compile got that far, which sets it apart from a run that rewrote
    // none.
    int rewritten = -1;
};

TEST_F(CompileToBin, ReadsBackTheTablesSectionBySection)
{
    compile();
    // Checked before decoding, because errors mean there is no file, and the status lines printed
    // here tell why.
    ASSERT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(comp.WarningCount(), 0) << lines.join('\n').toStdString();
    ai::Image image;
    QString why;
    ASSERT_TRUE(ai::Decode(binBytes(), image, &why)) << why.toStdString();

    EXPECT_EQ(image.title, "HARNESS");
    EXPECT_EQ(image.options.programName, "HARNESS 7");
    EXPECT_EQ(image.options.optionMask, 236768u);
    EXPECT_EQ(image.options.switchType, 2);
    EXPECT_FLOAT_EQ(image.options.dwellTime, 0.5f);
    EXPECT_EQ(image.messages, (std::vector<ai::Message>{{1, "INSERT HARNESS"}, {2, "PASS"}}));
    // The set that stems from no table row comes first, so row 1 of TestParameterTable is at index
    // 1. Its cells 12, 0.25, 1.5, 2.75 come back with the last three reversed: 12, 2.75, 1.5,
    // 0.25.
    EXPECT_EQ(image.testParameters, (std::vector<ai::TestParameterSet>{{5, 1, 1, 2}, {12, 2.75f, 1.5f, 0.25f}}));
    // Rows count from 1, so the upper bound of the first dimension is also the number of rows.
    EXPECT_EQ(int(image.commands.size()), main->SequenceListTable->gridarray.UpperBound(1));

    // The sequence with its references resolved: netlists by their place in
    // the image (N1 and the manual netlist A were closed before MAIN).
    ASSERT_EQ(image.sequence.size(), 8u);
    // A step holds its command as an index into image.commands, not as a name.
    auto name = [&](int i) { return image.commands[image.sequence[size_t(i)].command].name; };
    EXPECT_EQ(name(0), "MESSAGE");
    EXPECT_EQ(image.sequence[0].value, 1);
    // What value means depends on the command: an index into image.netlists for TEST, an index
    // into image.macros for ALARMON, and the typed number itself for MESSAGE and DELAY.
    EXPECT_EQ(image.netlists[size_t(image.sequence[1].value)].name, "N1");
    EXPECT_EQ(image.netlists[size_t(image.sequence[2].value)].name, "A");
    EXPECT_EQ(image.macros[size_t(image.sequence[3].value)].name, "ALARMON");
    EXPECT_EQ(image.sequence[4].value, 5);
    EXPECT_EQ(image.sequence[5].value, 1);
    EXPECT_EQ(image.sequence[6].value, 2);
    ASSERT_EQ(image.macros.size(), 1u);
    EXPECT_EQ(image.macros[0].lines, (std::vector<ai::MacroLine>{{"SDWL", ""}, {"ALARM", "MAIN"}}));

    ASSERT_EQ(image.netlists.size(), 3u);
    const ai::Netlist& a = image.netlists[0];
    // The manual netlist goes under the name in its code rows; "MANUAL NETLISTS", the name of the
    // tab, is not the name of a netlist in the image.
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.kind, ai::kindManual);
    EXPECT_EQ(a.codeRows, (std::vector<ai::CodeRow>{{"NET", "1 2"}, {"RESM", "3"}}));

    const ai::Netlist& n = image.netlists[1];
    EXPECT_EQ(n.name, "N1");
    EXPECT_EQ(n.points.size(), 8u);
    EXPECT_EQ(n.connectors[0], (ai::Connector{"J1", 3, 0, 1, 5, "A1"}));
    EXPECT_EQ(n.connectors[1], (ai::Connector{"J2", 3, 1, -1, -1, ""}));
    // W1 joins J1/1 and J2/1; group G1 joins J1/3 and J2/3; J1/2 and J2/2
    // stand alone with the resistor between them.
    const std::vector<std::vector<quint16>> points = {{0, 3}, {1}, {2, 5}, {4}};
    // The nets are in the order of their lowest point. Points 6 and 7, the switch contacts COM and
    // DS1, belong to none of them.
    ASSERT_EQ(n.nets.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(n.nets[i].points, points[i]) << i;
    ASSERT_EQ(n.components.size(), 1u);
    const ai::Component& r = n.components[0];
    EXPECT_EQ(r.code, "RESM");
    EXPECT_EQ(r.number, 1);
    // W2 ends at J1/2, which is point 1 in net 1; W3 ends at J2/2, which is point 4 in net 3.
    EXPECT_EQ(r.netA, 1);
    EXPECT_EQ(r.netB, 3);
    EXPECT_EQ(r.parameter, 1);
    // The last two numbers are the points of DS1, 7, and of COM, 6.
    EXPECT_EQ(n.switches, (std::vector<ai::Switch>{{"J2", "DS1", "COM", 1, 7, 6}}));
    // Pair 1 joins J1/1, point 0, with J2/1, point 3.
    EXPECT_EQ(n.reversePairs, (std::vector<ai::ReversePair>{{1, 0, 3}}));

    EXPECT_EQ(image.netlists[2].name, "MAIN");
    EXPECT_EQ(image.netlists[2].kind, ai::kindMain);
}

// What the analyzer needs to name a fault: the wires of each net with their
// names and colours and ends, the splices and groups, the device's sides.
TEST_F(CompileToBin, EachNetCarriesItsWiresColoursSplicesAndGroups)
{
    compile();
    ASSERT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    ai::Image image;
    QString why;
    ASSERT_TRUE(ai::Decode(binBytes(), image, &why)) << why.toStdString();
    const ai::Netlist& n = image.netlists[1];
    // Guards the fixed index above: should the netlists change order, the test stops here and does
    // not compare the wrong one.
    ASSERT_EQ(n.name, "N1");

    // The wires in Wire-table order; "(none)" is no colour.
    ASSERT_EQ(n.wires.size(), 4u);
    // W1 was typed last of the four rows, hence index 3.
    EXPECT_EQ(n.wires[3].name, "W1");
    EXPECT_EQ(n.wires[3].baseColor, "RED");
    EXPECT_EQ(n.wires[3].stripeColor, "WHT");
    EXPECT_EQ(n.wires[0].stripeColor, "");
    // The 0 and the 3 in the two ends are the fixture points of J1/1 and J2/1.
    EXPECT_EQ(n.wires[3].ends[0], (ai::WireEnd{ai::endPin, "J1", "1", 0, -1}));
    EXPECT_EQ(n.wires[3].ends[1], (ai::WireEnd{ai::endPin, "J2", "1", 3, -1}));
    // A net refers to its wires by index in n.wires, so {3} is W1.
    EXPECT_EQ(n.nets[0].wires, std::vector<qint32>{3});
    EXPECT_EQ(n.nets[2].wires, std::vector<qint32>{0});  // W4 from J2/3 to splice 1
    // Splices are listed by the number typed in SpliceTable, here 1, whereas groups are listed by
    // index in n.groups, so the first group is 0.
    EXPECT_EQ(n.nets[2].splices, std::vector<qint32>{1});
    EXPECT_EQ(n.nets[2].groups, std::vector<qint32>{0});
    ASSERT_EQ(n.groups.size(), 1u);
    EXPECT_EQ(n.groups[0].name, "G1");
    EXPECT_EQ(n.groups[0].members.size(), 2u);

    // The resistor between W2 and W3, with its device's side names.
    const ai::Component& r = n.components[0];
    // wireA and wireB are indexes into n.wires as well; the casts turn the signed numbers into
    // vector indexes.
    EXPECT_EQ(n.wires[size_t(r.wireA)].name, "W2");
    EXPECT_EQ(n.wires[size_t(r.wireB)].name, "W3");
    for (const CComponent& d : modGlobals::g().DeviceList) {
        // The expected texts come from the loaded device list and not from literals, so the check
        // follows the device file. The image is expected to hold them trimmed.
        if (d.ComponentName != "RESISTOR") continue;
        EXPECT_EQ(r.side1, legacy::Trim(d.Side1));
        EXPECT_EQ(r.side2, legacy::Trim(d.Side2));
        EXPECT_EQ(r.description, legacy::Trim(d.Description));
    }

    const QString dump = ai::Dump(image);
    // Blanks and line breaks are part of the expected text, so it also fixes that the wire follows
    // directly on the line of its net.
    EXPECT_TRUE(dump.contains("  net 0: 0-000 0-003\n    wire W1 RED/WHT J1-1 (0-000) to J2-1 (0-003)\n"))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains("    wire W2 BLU/YEL J1-2 (0-001) to component RESM 1\n")) << dump.toStdString();
    // One string across several lines fixes the order within a net: wires, then splices, then
    // groups.
    EXPECT_TRUE(dump.contains("  net 2: 0-002 0-005\n    wire W4 BLK J2-3 (0-005) to splice 1\n    splice 1\n"
                              "    group G1\n"))
        << dump.toStdString();
}

// A repeated test point in MAIN's fixture is MAIN's fault: reported once, at
// MAIN's row, though a netlist linked to that fixture compiles its rows too;
// the linked netlist reports only its own pin that loses its test point.
TEST_F(CompileToBin, ARepeatedTestPointOfMainsFixtureIsReportedOnceAtMainsRow)
{
    CNetList* n2 = AddNetlist("N2", 3);
    // Links N2 to the fixture of MAIN: its pins get their test points from main->FixtureTable.
    n2->FixtureTable->gridMain = true;
    // Rows 1 and 3 both give 1-000. The earlier row keeps the point and the later one is refused,
    // so K1/3 ends up without any.
    SetRows(*main->FixtureTable, {{"1-000", "K1", "1"}, {"1-001", "K1", "2"}, {"1-000", "K1", "3"}});
    SetRows(*n2->ConnectorTable, {{"K1", 3, 0, "", "", ""}});
    SetRows(*n2->WireTable, {{"X1", "RED", ""}});
    SetRows(*n2->PinTable, {{"K1", "1", "X1"}, {"K1", "3", "X1"}});
    compile();
    // N2 goes through the same fixture rows, so a report made per netlist would give two lines
    // here where one is expected.
    const QStringList twice = lines.filter("is used twice");
    EXPECT_EQ(twice, QStringList{"Error: Netlist MAIN, Fixture row 3: test point 1-000 is used twice (also in row 1)"})
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("K1\" pin \"3\""),
              QStringList{"Error: Netlist N2, Pin row 2: connector \"K1\" pin \"3\" has no fixture test point "
                          "(Fixture of MAIN row 3 that gives it is refused)"})
        << lines.join('\n').toStdString();
    // One error for the fixture row of MAIN and one for the pin row of N2.
    EXPECT_EQ(comp.ErrorCount(), 2) << lines.join('\n').toStdString();
}

// A fixture row naming a connector its netlist does not hold is an error at
// its row, as a switch row's is; MAIN's fixture may name the connectors of
// the netlists linked to it. Every error counted is a line naming it.
TEST_F(CompileToBin, AFixtureRowOfAConnectorTheNetlistDoesNotHoldIsNamed)
{
    // Reads lines when it is called, not when it is defined, so the same lambda serves both halves
    // of the test.
    const auto errors = [this] {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith("Error: ")) out << l;
        return out;
    };
    // Eight rows as in SetUp() and a ninth whose connector, J7, is not in the ConnectorTable of
    // N1.
    SetRows(*n1->FixtureTable, {{"0-000", "J1", "1"},
                                {"0-001", "J1", "2"},
                                {"0-002", "J1", "3"},
                                {"0-003", "J2", "1"},
                                {"0-004", "J2", "2"},
                                {"0-005", "J2", "3"},
                                {"0-006", "J2", "COM"},
                                {"0-007", "J2", "DS1"},
                                {"0-010", "J7", "1"}});
    compile();
    EXPECT_EQ(errors(), QStringList{"Error: Netlist N1, Fixture row 9: connector \"J7\" is not defined"})
        << lines.join('\n').toStdString();
    // Ties the counter to the messages: an error that was counted without a line of its own would
    // make the two differ.
    EXPECT_EQ(comp.ErrorCount(), errors().size());

    // Rows count from 1, so this takes out the J7 row; otherwise its error would turn up again in
    // the second half.
    n1->FixtureTable->gridarray.DeleteRow(9);
    CNetList* n2 = AddNetlist("N2", 3);
    n2->FixtureTable->gridMain = true;
    // "k1" is accepted as K1, which N2 holds, so case does not matter. K9 is held by no netlist,
    // and row 3 is the one reported.
    SetRows(*main->FixtureTable, {{"1-000", "K1", "1"}, {"1-001", "k1", "2"}, {"1-002", "K9", "1"}});
    SetRows(*n2->ConnectorTable, {{"K1", 2, 0, "", "", ""}});
    SetRows(*n2->WireTable, {{"X1", "RED", ""}});
    SetRows(*n2->PinTable, {{"K1", "1", "X1"}, {"K1", "2", "X1"}});
    // Without this the J7 error of the first compile would still be in the list.
    lines.clear();
    compile();
    EXPECT_EQ(errors(), QStringList{"Error: Netlist MAIN, Fixture row 3: connector \"K9\" is not defined"})
        << lines.join('\n').toStdString();
    // The list now holds the second run alone, so this also shows that the error count starts
    // again with a new compile.
    EXPECT_EQ(comp.ErrorCount(), errors().size());
}

// The test points the reports print for a pin are the ones the compile
// gives it: whatever the fixture rows hold (blanks and case in the names,
// several rows of one pin, malformed or repeated test points, points beyond
// the fixture), and in a netlist linked to MAIN's fixture.
TEST_F(CompileToBin, APinsFixtureTestPointsAreTheCompiledOnes)
{
    // Rows 1 and 2 both belong to J1/1 once blanks and case are ignored. Row 4 repeats the point
    // of row 3, and row 12 that of row 2. Row 5 lies beyond the fixture, while 15-127 in row 10 is
    // accepted.
    const std::initializer_list<QVariantList> fixture = {
        {"0-000", "J1", "1"},  {"0-010", " j1 ", "1 "}, {"0-001", "J1", "2"}, {"0-001", "J1", "3"},
        {"16-000", "J2", "1"}, {"1-128", "J2", "2"},    {"1-5", "J2", "3"},   {"", "J2", "COM"},
        {" 3-007 ", "J2", "DS1"}, {"15-127", "J2", "1"}, {"0-002", "J1", "3"}, {"0-010", "J9", "9"}};
    SetRows(*n1->FixtureTable, fixture);
    CNetList* linked = AddNetlist("N2", 3);
    linked->FixtureTable->gridMain = true;
    // Must have no effect: with gridMain set, J1/1 of N2 is expected to resolve to 0-000 and 0-010
    // from MAIN, not to 0-100.
    SetRows(*linked->FixtureTable, {{"0-100", "J1", "1"}});
    SetRows(*main->FixtureTable, fixture);
    SetRows(*linked->ConnectorTable, {{"J1", 3, 0, "", "", ""}});
    SetRows(*linked->WireTable, {{"X1", "RED", ""}});
    SetRows(*linked->PinTable, {{"J1", "1", "X1"}, {"J1", "3", "X1"}});
    compile();
    // The fixture holds refused rows, so no file is written; the image in memory still shows which
    // points the compile gave.
    const ai::Image& image = comp.LastImage();

    for (const CNetList* n : {n1, linked}) {
        const ai::Netlist* compiled = nullptr;
        // Looked up by name, because adding N2 shifts the places of the other netlists in the
        // image.
        for (const ai::Netlist& c : image.netlists)
            if (c.name == n->NetlistName()) compiled = &c;
        ASSERT_NE(compiled, nullptr) << n->NetlistName().toStdString();
        const modFixturePoints::PinTestPoints resolved(*n);
        for (const QVariantList& row : fixture) {
            // The raw cells go to Of() untrimmed, so " j1 " and "1 " also test the way it matches
            // names. The points of the image are matched against trimmed, upper-case text.
            const QString connector = row[1].toString(), pin = row[2].toString();
            QStringList given;
            for (const ai::Point& p : compiled->points)
                if (legacy::UCase(p.connector) == legacy::UCase(connector.trimmed()) &&
                    legacy::UCase(p.pin) == legacy::UCase(pin.trimmed()))
                    given << ai::TestPointText(p.testPoint);
            // Compares lists, so the order of the points counts as well. A pin with no accepted
            // row has to give an empty list on both sides.
            EXPECT_EQ(resolved.Of(connector, pin), given)
                << n->NetlistName().toStdString() << " " << connector.toStdString() << "/" << pin.toStdString();
        }
    }
    // The rows that give test points, for the record.
    EXPECT_EQ(modFixturePoints::PinTestPoints(*linked).Of("J1", "1"), (QStringList{"0-000", "0-010"}));
    // Row 5 offers 16-000 and row 10 offers 15-127 for this pin; the first is dropped.
    EXPECT_EQ(modFixturePoints::PinTestPoints(*n1).Of("j2", "1"), QStringList{"15-127"});
    // 0-001 from row 4 already belongs to J1/2, so 0-002 from row 11 is what remains.
    EXPECT_EQ(modFixturePoints::PinTestPoints(*n1).Of("J1", "3"), QStringList{"0-002"});
    // Its fixture row exists but has an empty test point.
    EXPECT_TRUE(modFixturePoints::PinTestPoints(*n1).Of("J2", "COM").isEmpty());
}

// Both runs use the same comp and the same model, so anything left over from the first run that
// reached the output would change the bytes.
TEST_F(CompileToBin, CompilingTwiceGivesTheSameBytes)
{
    compile();
    const QByteArray first = binBytes();
    ASSERT_FALSE(first.isEmpty());
    compile();
    EXPECT_EQ(binBytes(), first);
}

TEST_F(CompileToBin, ErrorsLeaveNoCompiledProgram)
{
    // J9 is missing from the ConnectorTable of N1, which makes the pin row an error.
    SetRows(*n1->PinTable, {{"J9", "1", "W1"}});
    compile();
    EXPECT_GT(comp.ErrorCount(), 0);
    EXPECT_TRUE(binBytes().isEmpty());
    // Needed besides the line above, because binBytes() is also empty for a file of length zero.
    EXPECT_FALSE(QFile::exists(dir.filePath("HARNESS 7.bin")));
}

TEST_F(CompileToBin, SequentialBuildRewritesTheWireTableAfterACleanRun)
{
    SetParam("SeqBuild", 1);
    // Cleared after the tables are filled, so that finding it set at the end can be put down to
    // the compile.
    modGlobals::g().DataChanged = false;
    compile();
    ASSERT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(rewritten, 2);  // N1 and MAIN
    const RowStore& w = n1->WireTable->gridarray;
    ASSERT_EQ(w.UpperBound(1), 4);
    // The order in which PinTable first names the wires: W1 on J1/1, W2 on J1/2, W3 on J2/2 and W4
    // on J2/3.
    const char* expected[][3] = {{"W1", "RED", "WHT"}, {"W2", "BLU", "YEL"}, {"W3", "GRN", "(none)"}, {"W4", "BLK", "(none)"}};
    // Grid rows count from 1 and the array from 0, hence r - 1.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(w.Value(r, 0).toString(), expected[r - 1][0]);
        EXPECT_EQ(w.Value(r, 1).toString(), expected[r - 1][1]);
        EXPECT_EQ(w.Value(r, 2).toString(), expected[r - 1][2]);
        EXPECT_TRUE(legacy::IsEmpty(w.Value(r, 3)));
        EXPECT_EQ(w.Value(r, 4).toInt(), 1);  // the netlist's index
    }
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

// The image a sequential build writes is the program as the build leaves
// it: its wires are the rows of the Wire table rewritten in the order built,
// name and colours, and a second compile of the program as it stands writes
// the same bytes.
TEST_F(CompileToBin, SequentialBuildWritesTheImageOfTheWireTableItLeaves)
{
    SetParam("SeqBuild", 1);
    compile();
    ASSERT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    const QByteArray first = binBytes();
    ai::Image image;
    QString why;
    ASSERT_TRUE(ai::Decode(first, image, &why)) << why.toStdString();
    const ai::Netlist& n = image.netlists[1];
    ASSERT_EQ(n.name, "N1");
    // held is read from the table after the compile and compiled from the image, both as
    // "name|base|stripe".
    QStringList held, compiled;
    const RowStore& w = n1->WireTable->gridarray;
    for (int r = 1; r <= w.UpperBound(1); ++r) {
        QStringList cells;
        for (int c : {0, 1, 2}) {
            const QString text = legacy::Trim(legacy::ToText(w.Value(r, c)));
            // The image stores no colour as empty text, so "(none)" is mapped to that before
            // comparing: the row W3, GRN, (none) becomes "W3|GRN|".
            cells << (text == "(none)" ? QString() : text);
        }
        held << cells.join('|');
    }
    for (const ai::Wire& wire : n.wires) compiled << wire.name + '|' + wire.baseColor + '|' + wire.stripeColor;
    // Shows that image and table agree; the next check fixes what they hold, so that both being
    // wrong in the same way would not pass.
    EXPECT_EQ(compiled, held);
    EXPECT_EQ(held, (QStringList{"W1|RED|WHT", "W2|BLU|YEL", "W3|GRN|", "W4|BLK|"}));
    // The component between W2 and W3 names them where they are.
    ASSERT_EQ(n.components.size(), 1u);
    // The wire indexes of the component have to follow the new order. As typed, W2 is wire 2 and
    // W3 is wire 1; after the build W2 is wire 1 and W3 is wire 2.
    EXPECT_EQ(n.wires[size_t(n.components[0].wireA)].name, "W2");
    EXPECT_EQ(n.wires[size_t(n.components[0].wireB)].name, "W3");

    // This run starts from the rewritten table, which is already in build order, so rewriting it
    // again must change nothing.
    compile();
    ASSERT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(binBytes(), first);
}

TEST_F(CompileToBin, SequentialBuildLeavesTheWireTableAfterErrors)
{
    SetParam("SeqBuild", 1);
    // J9 does not exist, so the run ends with an error although the wires themselves are in order.
    SetRows(*n1->ReverseTable, {{1, "J9", "1", "J2", "1"}});
    modGlobals::g().DataChanged = false;
    compile();
    ASSERT_GT(comp.ErrorCount(), 0);
    // The value is 0 and not -1: FinishRun() was reached and chose to rewrite nothing.
    EXPECT_EQ(rewritten, 0);
    // W4 is the first row as typed in SetUp(); a rewritten table would begin with W1.
    EXPECT_EQ(n1->WireTable->gridarray.Value(1, 0).toString(), "W4");
    EXPECT_EQ(n1->WireTable->gridarray.UpperBound(1), 4);
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

// Rows the windows refuse, in any table the compile reads, wherever they
// came from: the compile names each at its row with the window's words,
// and writes no program.
struct RefusedRowCase {
    // Becomes the last part of the test name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    // Runs after SetUp() and before the compile, on the live tables.
    std::function<void(CNetList& main, CNetList& n1, CNetList& manual)> put;
    // Searched for as plain text after "Error: Netlist ", so wording, row number and quotes must
    // match exactly, but the end of the line may be left off.
    QString named;  // the error line, from its netlist on
};
// googletest finds this by argument lookup when it prints a parameter, so it must stay in the
// namespace of the struct. Without it a failure would show the bytes of the object.
void PrintTo(const RefusedRowCase& c, std::ostream* os) { *os << c.name; }

// Takes SetUp(), compile() and TearDown() from the fixture and adds GetParam(), so each case
// starts from the same program that compiles without errors.
class NamesRefusedRows : public CompileToBin, public ::testing::WithParamInterface<RefusedRowCase> {};

TEST_P(NamesRefusedRows, AtTheirRowAndWritesNoProgram)
{
    // SetUp() keeps the manual tab in a local variable, so it is looked up again by name.
    CNetList* manual = modGlobals::g().NetlistCollection.Find("MANUAL NETLISTS");
    ASSERT_NE(manual, nullptr);
    GetParam().put(*main, *n1, *manual);
    compile();
    // One string for the whole run makes it possible both to find the expected text and to count
    // how often it occurs.
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("Error: Netlist " + GetParam().named)) << all.toStdString();
    // Named once, though what follows from it may be named too (a manual
    // netlist of a netlist's name is that name twice).
    EXPECT_EQ(all.count(GetParam().named), 1) << all.toStdString();
    EXPECT_TRUE(binBytes().isEmpty());
}

// The ends of several expected lines. They are compared as text, so they have to stay word for
// word what the compile prints.
const QString kLong = "Entered data exceeds Maximum allowed Length";
const QString kOnlyTheTab = "Only the MANUAL NETLISTS tab holds manual netlists: the row is not compiled.";
const QString kTwinTestPoint = "No Duplicate Test Pin Locations!";
const QString kNoConnector = "Connector Name Does Not Exist!";

// The lambda at the end names each test after its case, which gives
// Tables/NamesRefusedRows.AtTheirRowAndWritesNoProgram/ACodeRowOnMain, for example. The cases
// share one pattern: the rows around the refused one are acceptable, so the row number in the
// message is tested too.
INSTANTIATE_TEST_SUITE_P(
    Tables, NamesRefusedRows,
    ::testing::Values(
        // The manual netlists' rows, by their columns and their names.
        RefusedRowCase{"ManualNetlistNameOf13Characters",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // Row 1 is fine, so the message has to point at row 2.
                           SetRows(*m.CodeTable, {{"A", "NET", "1 2"}, {"ABCDEFGHIJKLM", "RESM", "3"}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 2: the value \"ABCDEFGHIJKLM\" is refused: " + kLong},
        RefusedRowCase{"ManualNetlistNameWithABlank",
                       [](CNetList&, CNetList&, CNetList& m) {
                           SetRows(*m.CodeTable, {{"A", "NET", "1 2"}, {"NET 1", "RESM", "3"}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 2: the value \"NET 1\" is refused: Entered data holds a "
                       "blank"},
        RefusedRowCase{"ManualNetlistParametersOf30Characters",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // Here the long text is in the third cell of row 1, and the message
                           // quotes that cell and not the name.
                           SetRows(*m.CodeTable, {{"A", "NET", QString(30, '1')}, {"A", "RESM", "3"}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 1: the value \"" + QString(30, '1') + "\" is refused: " +
                           kLong},
        RefusedRowCase{"ManualNetlistNoteOf60Characters",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // The note is the fourth cell, which the other cases leave out.
                           SetRows(*m.CodeTable, {{"A", "NET", "1 2"}, {"A", "RESM", "3", QString(60, 'N')}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 2: the value \"" + QString(60, 'N') + "\" is refused: " +
                           kLong},
        RefusedRowCase{"ManualNetlistNamedManualNetlists",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // The name is also that of the tab, but the reason given is its blank.
                           SetRows(*m.CodeTable, {{"A", "NET", "1 2"}, {"MANUAL NETLISTS", "RESM", "3"}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 2: the value \"MANUAL NETLISTS\" is refused: Entered data holds a "
                       "blank"},
        RefusedRowCase{"ManualNetlistNamedAsANetlist",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // "n1" clashes with N1, so names are compared without regard to case;
                           // the message shows both spellings as typed.
                           SetRows(*m.CodeTable, {{"A", "NET", "1 2"}, {"n1", "RESM", "3"}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 2: the value \"n1\" is refused: The name \"n1\" is taken "
                       "by the netlist \"N1\"."},
        RefusedRowCase{"ManualNetlistRowWithoutAName",
                       [](CNetList&, CNetList&, CNetList& m) {
                           SetRows(*m.CodeTable, {{"A", "NET", "1 2"}, {"", "RESM", "3"}});
                       },
                       "MANUAL NETLISTS, Manual Netlists row 2: the value \"\" is refused: Valid value must be entered!"},
        // Code rows outside the MANUAL NETLISTS tab are no manual netlists.
        RefusedRowCase{"ACodeRowOnAnOrdinaryNetlist",
                       [](CNetList&, CNetList& n1, CNetList&) { SetRows(*n1.CodeTable, {{"NET9", "RESM", "1 2 100"}}); },
                       "N1, Manual Netlists row 1: the value \"NET9\" is refused: " + kOnlyTheTab},
        RefusedRowCase{"ACodeRowOnMain",
                       [](CNetList& main, CNetList&, CNetList&) {
                           SetRows(*main.CodeTable, {{"NET9", "RESM", "1 2 100"}});
                       },
                       "MAIN, Manual Netlists row 1: the value \"NET9\" is refused: " + kOnlyTheTab},
        RefusedRowCase{"ACodeRowOfAManualNetlistTheTabHoldsOnAnOrdinaryNetlist",
                       [](CNetList&, CNetList& n1, CNetList&) {
                           // The same two rows as on the manual tab, so the name A is known and
                           // they are refused for where they stand. Row 1 is refused too; this
                           // case looks at row 2.
                           SetRows(*n1.CodeTable, {{"A", "NET", "1 2"}, {"A", "RESM", "3"}});
                       },
                       "N1, Manual Netlists row 2: the value \"A\" is refused: " + kOnlyTheTab},
        // The MANUAL NETLISTS tab's own fixture (not linked to MAIN's),
        // beside its manual netlists.
        RefusedRowCase{"TwinTestPointsOnTheManualNetlistsTabsFixture",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // J1 is defined with two pins so that the repeated point is the one
                           // thing wrong. The later row is the one named.
                           SetRows(*m.ConnectorTable, {{"J1", 2, 0, "", "", ""}});
                           SetRows(*m.FixtureTable, {{"0-050", "J1", "1"}, {"0-050", "J1", "2"}});
                       },
                       "MANUAL NETLISTS, Fixture row 2: the value \"0-050\" is refused: " + kTwinTestPoint},
        RefusedRowCase{"AFixtureRowOfAConnectorTheManualNetlistsTabLacks",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // J1 exists on N1, but the tab has a ConnectorTable of its own with no
                           // rows, and that is the one that counts.
                           SetRows(*m.FixtureTable, {{"0-050", "J1", "1"}});
                       },
                       "MANUAL NETLISTS, Fixture row 1: the value \"J1\" is refused: " + kNoConnector},
        // The tab's switch rows, which its manual netlists leave unfed,
        // counted as a netlist's are.
        RefusedRowCase{"AConnectorOfTheManualNetlistsTabShortOfItsSwitchRows",
                       [](CNetList&, CNetList&, CNetList& m) {
                           // Quantity 2 against one row. A missing row has no place to point at,
                           // so the message goes to the row of J5 in the Connector table.
                           SetRows(*m.ConnectorTable, {{"J1", 2, 0, "", "", ""}, {"J5", 2, 2, "", "", ""}});
                           SetRows(*m.SwitchesTable, {{"J5", "S1", "C1"}});
                       },
                       "MANUAL NETLISTS, Connector row 2: connector \"J5\" has fewer switch rows than its switch "
                       "quantity 2"},
        RefusedRowCase{"AConnectorOfTheManualNetlistsTabWithMoreSwitchRowsThanItsCount",
                       [](CNetList&, CNetList&, CNetList& m) {
                           SetRows(*m.ConnectorTable, {{"J5", 2, 1, "", "", ""}});
                           // Quantity 1 against two rows, with "j5" counted as J5. Here there is a
                           // surplus row to name, so the message goes to the Switches table.
                           SetRows(*m.SwitchesTable, {{"J5", "S1", "C1"}, {"j5", "S2", "C2"}});
                       },
                       "MANUAL NETLISTS, Switches row 2: connector \"j5\" has more switch rows than its switch "
                       "quantity 1"},
        // The sequence's columns.
        RefusedRowCase{"SequenceParameterBeyondItsColumn",
                       [](CNetList& main, CNetList&, CNetList&) {
                           // The text is 23 digits long and is refused for its length.
                           SetRows(*main.SequenceTable,
                                   {{1, "MESSAGE", "1"}, {2, "TEST", "N1"}, {3, "DELAY", QString(23, '1')}, {4, "END", ""}});
                       },
                       "MAIN, Sequence row 3: the value \"" + QString(23, '1') + "\" is refused: " + kLong},
        RefusedRowCase{"SequenceParameterOnACommandThatTakesNone",
                       [](CNetList& main, CNetList&, CNetList&) {
                           SetRows(*main.SequenceTable, {{1, "TEST", "N1"}, {2, "ADV", "XYZ"}, {3, "END", ""}});
                       },
                       "MAIN, Sequence row 2: the parameter \"XYZ\" of ADV is refused: This command takes no "
                       "parameter."},
        // Every switch of a connector has its row.
        RefusedRowCase{"AConnectorShortOfItsSwitchRows",
                       [](CNetList&, CNetList& n1, CNetList&) { SetRows(*n1.SwitchesTable, {}); },
                       "N1, Connector row 2: connector \"J2\" has fewer switch rows than its switch quantity 1"},
        RefusedRowCase{"AConnectorWithMoreSwitchRowsThanItsCount",
                       [](CNetList&, CNetList& n1, CNetList&) {
                           // SetUp() gives J2 a quantity of 1, so DS1 uses it up and the second
                           // row, under "j2", is one too many.
                           SetRows(*n1.SwitchesTable, {{"J2", "DS1", "COM"}, {"j2", "DS2", "COM"}});
                       },
                       "N1, Switches row 2: connector \"j2\" has more switch rows than its switch quantity 1"},
        // A pair whose first end is another pair's second end, in either
        // order of the rows.
        RefusedRowCase{"APairFirstEndThatIsAnEarlierPairsSecondEnd",
                       [](CNetList&, CNetList& n1, CNetList&) {
                           // J1/1 is the second end in row 1 and the first end in row 2. The later
                           // row is blamed, although its pair number is the lower one; the quoted
                           // value "1" is the pin.
                           SetRows(*n1.ReverseTable, {{2, "J1", "3", "J1", "1"}, {1, "J1", "1", "J1", "2"}});
                       },
                       "N1, Reversible row 2: the value \"1\" is refused: No Duplicate Connector/Pin Designations!"},
        RefusedRowCase{"APairSecondEndThatIsAnEarlierPairsFirstEnd",
                       [](CNetList&, CNetList& n1, CNetList&) {
                           // The other way round: J1/1 is the first end in row 1 and returns as
                           // the second end in row 2.
                           SetRows(*n1.ReverseTable, {{1, "J1", "1", "J1", "2"}, {2, "J1", "3", "J1", "1"}});
                       },
                       "N1, Reversible row 2: the value \"1\" is refused: No Duplicate Connector/Pin Designations!"}),
    [](const ::testing::TestParamInfo<RefusedRowCase>& info) { return std::string(info.param.name); });

// Code rows held by a netlist other than the MANUAL NETLISTS tab take no
// netlist's place: each is refused at its row, and the netlist compiles
// with its tables as it would without them (the sequence finds it by its
// name); once they are gone the program compiles clean to the same image.
class CodeRowsOutsideTheManualNetlistsTab : public CompileToBin, public ::testing::WithParamInterface<const char*> {};

TEST_P(CodeRowsOutsideTheManualNetlistsTab, AreRefusedAndTheNetlistKeepsItsTables)
{
    CNetList* holder = modGlobals::g().NetlistCollection.Find(GetParam());
    ASSERT_NE(holder, nullptr);
    // NET9 appears nowhere in the sequence, so the two refusals are the only errors to expect.
    SetRows(*holder->CodeTable, {{"NET9", "RESM", "1 2 100"}, {"NET9", "NET", "3 4"}});
    compile();
    QStringList errors;
    for (const QString& l : lines)
        if (l.startsWith("Error: ")) errors << l;
    const QString at = QString("Error: Netlist %1, Manual Netlists row ").arg(GetParam());
    // The whole list is compared, so a further error that followed from these rows would fail the
    // test as well.
    EXPECT_EQ(errors, (QStringList{at + "1: the value \"NET9\" is refused: " + kOnlyTheTab,
                                   at + "2: the value \"NET9\" is refused: " + kOnlyTheTab}))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(binBytes().isEmpty());
    // Taken by value, because the second compile gives comp a new image and this one is needed for
    // the comparison after it.
    const ai::Image refused = comp.LastImage();
    QStringList compiled;
    for (const ai::Netlist& n : refused.netlists) compiled << n.name;
    // The usual three netlists in the usual order, with no NET9 among them.
    EXPECT_EQ(compiled, (QStringList{"A", "N1", "MAIN"}));

    // Drops the rows and keeps the columns, which leaves the table as it was before the test
    // filled it.
    holder->CodeTable->ReDimGrid(0, holder->CodeTable->gridColumns);
    lines.clear();
    compile();
    ASSERT_EQ(comp.ErrorCount(), 0) << lines.join('\n').toStdString();
    ai::Image clean;
    QString why;
    ASSERT_TRUE(ai::Decode(binBytes(), clean, &why)) << why.toStdString();
    // The refused rows left no trace: the image of the run with errors equals the one written
    // without them.
    EXPECT_EQ(refused, clean);
    ASSERT_EQ(clean.netlists.size(), 3u);
    const ai::Netlist& n = clean.netlists[1];
    EXPECT_EQ(n.points.size(), 8u);
    EXPECT_EQ(n.connectors.size(), 2u);
    EXPECT_EQ(n.wires.size(), 4u);
    // Step 2 is TEST N1, and its value still leads to that netlist.
    EXPECT_EQ(clean.netlists[size_t(clean.sequence[1].value)].name, "N1");
}

// Runs once with the rows on MAIN, which holds the sequence, and once on N1, which the sequence
// tests.
INSTANTIATE_TEST_SUITE_P(Netlists, CodeRowsOutsideTheManualNetlistsTab, ::testing::Values("MAIN", "N1"));

TEST_F(CompileToBin, ReadBackAddsAnUnknownWireWithoutColours)
{
    // Called directly, without a compile. W2 is given twice, so its old row supplies the colours
    // for rows 1 and 3, which works only if the old colours are still at hand while the new rows
    // are written.
    modCompileFeed::ReplaceWireTable(*n1, {"W2", "NEW", "W2"});
    const RowStore& w = n1->WireTable->gridarray;
    // The list replaces the table: four rows became three, and W1, W3 and W4 are gone.
    ASSERT_EQ(w.UpperBound(1), 3);
    EXPECT_EQ(w.Value(1, 1).toString(), "BLU");
    EXPECT_EQ(w.Value(2, 0).toString(), "NEW");
    // An unknown wire gets empty cells, not the text "(none)".
    EXPECT_TRUE(legacy::IsEmpty(w.Value(2, 1)));
    EXPECT_TRUE(legacy::IsEmpty(w.Value(2, 2)));
    EXPECT_EQ(w.Value(3, 2).toString(), "YEL");
}

}  // namespace
