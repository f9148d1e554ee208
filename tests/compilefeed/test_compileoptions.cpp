// The compiler options, the sequence-netlist check and the manual-netlist look-up.
#include "compilefeed/modCodeTable.h"
#include "compilefeed/modCompile.h"
#include "feed_support.h"
#include "zev/ZevLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace feedtest;

namespace {

// Drives the compiler set-up with a real WPComp and reads back what it was given, then drives the
// sequence-netlist check and the look-up of manual netlist names. Both fixtures start from
// modGlobals::ResetState and build their netlists in the global collection, because the code under
// test takes its input from there and not from arguments. The option tests set a parameter, call
// SetCompilerOptions and look at the compiler object, the flag passed in, the disk or the recorded
// tool calls. The netlist tests write command rows into MAIN's sequence table or names into code
// tables, then ask for a yes or no.
class Options : public ::testing::Test {
protected:
    testsupport::FakePorts ports;
    QTemporaryDir dir;
    WPComp comp;
    QStringList toolCalls;

    void SetUp() override
    {
        modGlobals::ResetState();
        AddNetlist("MAIN", 0);
        modGlobals::g().ProgramFilePath = dir.filePath("My Program.tvf");
        // Records each call as text, such as "ID_Download off", so a test can compare the whole
        // list and also notice an extra call.
        modGlobals::hooks().SetToolEnabled = [this](const QString& id, bool on) {
            toolCalls << id + (on ? " on" : " off");
        };
    }
    // The hook captures this fixture, so it has to go before the fixture does; a later call would
    // otherwise write to a destroyed toolCalls.
    void TearDown() override { modGlobals::hooks().SetToolEnabled = nullptr; }
};

TEST_F(Options, NamesFolderAndTitleFromTheProgramPath)
{
    qint16 flag = 7;
    modCompile::SetCompilerOptions(comp, flag);
    EXPECT_EQ(comp.ProgramName(), "My Program");
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link or be spelled differently, which a plain string comparison would count as a mismatch.
    EXPECT_EQ(QDir(comp.OutputDirectory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    // The file name holds a space on purpose: the program name keeps "My Program" whole, while the
    // title stops at the space.
    EXPECT_EQ(comp.ProgramTitle(), "My");
    EXPECT_EQ(comp.FixturePoints(), 2048);
    EXPECT_TRUE(comp.OptionFlag18());
    EXPECT_EQ(toolCalls, QStringList{"ID_Download off"});
}

TEST_F(Options, DeletesThePreviousCompiledProgram)
{
    const QString bin = dir.filePath("My Program.bin");
    {
        // The inner block ends the life of the QFile and so closes it; on Windows an open file
        // could not be deleted by the call that follows.
        QFile f(bin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    qint16 flag = 0;
    modCompile::SetCompilerOptions(comp, flag);
    EXPECT_FALSE(QFile::exists(bin));
    // A missing file is no error.
    modCompile::SetCompilerOptions(comp, flag);
    EXPECT_EQ(comp.ErrorCount(), 0);
}

TEST_F(Options, WarningsSettingChoosesTheMaskAndTheFlag)
{
    // The setting may arrive as a number or as text. 1, -1 and "1" all turn warnings on and give
    // flag -1; 0 and "0" give flag 0.
    struct Case {
        QVariant setting;
        qint16 flag;
        qint32 mask;
    } cases[] = {{qint16(1), -1, 236768}, {qint16(-1), -1, 236768}, {"1", -1, 236768}, {qint16(0), 0, 236544}, {"0", 0, 236544}};
    for (const Case& c : cases) {
        SetParam("CompWarnings", c.setting);
        // Starts at 5, which is neither expected result, so a call that left the flag untouched
        // would fail.
        qint16 flag = 5;
        modCompile::SetCompilerOptions(comp, flag);
        EXPECT_EQ(flag, c.flag) << c.setting.toString().toStdString();
        EXPECT_EQ(comp.OptionMask(), c.mask) << c.setting.toString().toStdString();
    }
    // Shows how the two masks are related. As a qint16, 0xFF1F is negative and widens to
    // 0xFFFFFF1F, so the AND clears just the bits worth 224: 236768 - 224 = 236544. An unsigned
    // 0xFF1F would also drop the high bits and leave 39936.
    EXPECT_EQ(236768 & qint16(0xFF1F), 236544);
}

TEST_F(Options, LogMaskSettingReachesTheCompiler)
{
    // Zero is a mask in its own right and must arrive as 0, whereas an unset value or text that is
    // no number, such as "abc", becomes -1.
    struct Case {
        QVariant setting;
        qint32 mask;
    } cases[] = {{"", -1}, {QVariant(), -1}, {qint16(0), 0}, {"5", 5}, {qint16(3), 3}, {"abc", -1}};
    for (const Case& c : cases) {
        SetParam("CompLogMask", c.setting);
        qint16 flag = 0;
        modCompile::SetCompilerOptions(comp, flag);
        EXPECT_EQ(comp.LogMask(), c.mask) << c.setting.toString().toStdString();
    }
}

TEST_F(Options, ResetsTheCompilerAndHandsOverTheSettings)
{
    comp.BeginNetlist();
    QString w = "*UNC*";
    comp.AddPin("J9", "1", w);
    comp.SelectNetlist("X");
    // Makes sure there is an error to clear; without it the zero expected after the set-up would
    // prove nothing.
    ASSERT_EQ(comp.ErrorCount(), 1);
    SetParam("SeqBuild", qint16(1));
    SetParam("SwitchType", qint16(3));
    SetParam("DwellTime", 0.5);
    qint16 flag = 0;
    modCompile::SetCompilerOptions(comp, flag);
    EXPECT_EQ(comp.ErrorCount(), 0);
    EXPECT_TRUE(comp.SequentialBuild());
    // The second run uses the same compiler, so the true left by the first must be overwritten,
    // and the text "0" has to count as off.
    SetParam("SeqBuild", "0");
    modCompile::SetCompilerOptions(comp, flag);
    EXPECT_FALSE(comp.SequentialBuild());
}

// ---- the sequence-netlist check and the manual-netlist look-up ----

class SequenceNetlists : public ::testing::Test {
protected:
    testsupport::FakePorts ports;
    // Borrowed from the global netlist collection; a test that resets the globals must fetch it
    // again.
    CNetList* main = nullptr;

    void SetUp() override
    {
        modGlobals::ResetState();
        main = AddNetlist("MAIN", 0);
        SetCommandList(*main);
        AddNetlist("Harness", 1);
        CNetList* manual = AddNetlist("MANUAL NETLISTS", 2);
        SetRows(*manual->CodeTable, {{"Alpha", "C", ""}, {"BETA", "C", ""}});
    }
};

struct SeqCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold just
    // letters, digits and underscores.
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows;  // command, parameter
    bool ok;
};

// The base fixture is already a ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SequenceNetlistCases : public SequenceNetlists, public ::testing::WithParamInterface<SeqCase> {};

// GoogleTest finds this through the namespace of SeqCase and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const SeqCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P(SequenceNetlistCases, Check)
{
    main->SequenceTable->ReDimGrid(qint16(GetParam().rows.size()), main->SequenceTable->gridColumns);
    // Table rows count from 1, with the command in column 1 and its parameter in column 2. With no
    // rows in the case the grid is sized to zero and the loop writes nothing.
    int r = 1;
    for (const auto& [command, parameter] : GetParam().rows) {
        main->SequenceTable->gridarray.SetValue(r, 1, command);
        main->SequenceTable->gridarray.SetValue(r, 2, parameter);
        ++r;
    }
    EXPECT_EQ(modCompile::CheckSequenceNetlists(), GetParam().ok);
}

// A TEST row passes when its parameter names an open netlist or a manual one, ignoring case and
// outer blanks. In MissingEarlyExistingLater the two good rows after NOPE must not turn the
// failure back into a pass.
INSTANTIATE_TEST_SUITE_P(Each, SequenceNetlistCases,
                         ::testing::Values(SeqCase{"NoRows", {}, true},
                                           SeqCase{"NoNetlistCommands", {{"DELAY", "5"}, {"END", ""}}, true},
                                           SeqCase{"BlanksAndCase", {{"TEST", "  harness "}}, true},
                                           SeqCase{"CommandCaseAndBlanks", {{" test ", "HARNESS"}}, true},
                                           SeqCase{"ManualNameAnyCase", {{"TEST", "alpha"}, {"TEST", "Beta"}}, true},
                                           SeqCase{"Missing", {{"TEST", "NOPE"}}, false},
                                           SeqCase{"MissingEarlyExistingLater",
                                                   {{"TEST", "NOPE"}, {"TEST", "HARNESS"}, {"TEST", "MAIN"}},
                                                   false},
                                           SeqCase{"UnlistedCommandTakesNoPart", {{"FOO", "NOPE"}}, true},
                                           SeqCase{"OtherTypesTakeNoPart", {{"MESSAGE", "NOPE"}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceNetlists, ManualLookUpUsesTheFirstNetlistNamedManual)
{
    QString name = "alpha";
    EXPECT_TRUE(modCodeTable::IsManualNetlistName(name));
    name = "GAMMA";
    EXPECT_FALSE(modCodeTable::IsManualNetlistName(name));

    // A netlist whose name holds "manual" and comes first is searched instead.
    modGlobals::ResetState();
    main = AddNetlist("MAIN", 0);
    CNetList* decoy = AddNetlist("Manual Tests", 1);
    SetRows(*decoy->CodeTable, {{"GAMMA", "C", ""}});
    CNetList* manual = AddNetlist("MANUAL NETLISTS", 2);
    SetRows(*manual->CodeTable, {{"ALPHA", "C", ""}});
    name = "alpha";
    // ALPHA stands in the second matching netlist, and the search does not go on to it after the
    // first one fails to hold the name.
    EXPECT_FALSE(modCodeTable::IsManualNetlistName(name));
    name = "gamma";
    EXPECT_TRUE(modCodeTable::IsManualNetlistName(name));
}

TEST_F(SequenceNetlists, ManualLookUpFollowsUseSavedNetlists)
{
    auto saved = std::make_unique<CNetList>();
    saved->setNetlistName("MANUAL NETLISTS");
    saved->InitMainTables();
    SetRows(*saved->CodeTable, {{"SAVED", "C", ""}});
    zev::lists().SavedNetlists.Add(std::move(saved), "MANUAL NETLISTS");

    QString open = "ALPHA", kept = "SAVED";
    // 0 searches the open netlists and 1 the saved ones, with no falling back from one to the
    // other; with 2 neither name is found.
    modGlobals::g().UseSavedNetlists = 0;
    EXPECT_TRUE(modCodeTable::IsManualNetlistName(open));
    EXPECT_FALSE(modCodeTable::IsManualNetlistName(kept));
    modGlobals::g().UseSavedNetlists = 1;
    EXPECT_FALSE(modCodeTable::IsManualNetlistName(open));
    EXPECT_TRUE(modCodeTable::IsManualNetlistName(kept));
    modGlobals::g().UseSavedNetlists = 2;
    EXPECT_FALSE(modCodeTable::IsManualNetlistName(open));
    EXPECT_FALSE(modCodeTable::IsManualNetlistName(kept));
    // The saved list is global too, so it is emptied here to keep this netlist out of later tests.
    zev::lists().SavedNetlists.Clear();
}

}  // namespace
