// The pre-compile of the ZEV test compile on programs built in memory: the
// netlists of the feature codes, the pattern numbers, the combination, the
// expansion with its branch targets and station messages, the refusals that
// change nothing, and the reduced netlist collection.
#include "model/modSequenceList.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "zev/ZevLists.h"
#include "zev/modPCombine.h"
#include "zev/modPCompile.h"
#include "zev/modZEV.h"

#include <gtest/gtest.h>

using testsupport::AddNetlist;
using testsupport::SetRows;

namespace {

// Runs the pre-compile on small programs held in memory and compares the tables, lists, prompts
// and stage texts it leaves with expected ones. A sequence line is reduced here to its command and
// parameter, so that whole sequences can be compared at once. The fixture PreCompile empties the
// global state and builds a MAIN netlist; its helpers fill the sequence, messages and selected
// netlists before a call and read the tables back after it. FeatureNetlists puts four netlists
// with ZEV data on top, for the steps that start from feature codes. As the state is global,
// several tests call SetUp again between their cases.
struct Line {
    QString command;
    QString parameter;
    bool operator==(const Line& o) const { return command == o.command && parameter == o.parameter; }
};
// GoogleTest finds this function through the namespace of Line, so it must stay beside the type; a
// failed comparison then prints the lines as text instead of raw bytes.
void PrintTo(const Line& l, std::ostream* os) { *os << l.command.toStdString() << " " << l.parameter.toStdString(); }

// Records the stage texts.
struct RecordingProgress : zev::IPreCompileProgress {
    // Keeps the texts in the order of arrival; the test of the stages relies on their positions in
    // the list.
    void Status(const QString& text) override { texts << text; }
    QStringList texts;
};

// Holds one program for the expansion and combination tests. The usual path is SetUp, then
// Sequence, Messages and Select, then the call under test, then SequenceLines and MessageRows.
class PreCompile : public ::testing::Test {
protected:
    // Also called by hand inside tests, so it has to clear what an earlier case left in the global
    // state, in the prompts and in the stage texts.
    void SetUp() override
    {
        // Comes before MakeMainNetlist, because the reset would otherwise wipe out the program
        // just built.
        modGlobals::ResetState();
        ports.prompts->shown.clear();
        progress.texts.clear();
        main = testsupport::MakeMainNetlist();
        // A failed ASSERT leaves this function alone: before a test GoogleTest then skips the
        // body, but after a call by hand the calling case goes on.
        ASSERT_EQ(modFileManagement::LoadSystemSequenceList("P.zev"), 6);
    }
    // Runs twice in a row where a test has already called it at the end of a case, so resetting an
    // already fresh state has to be harmless.
    void TearDown() override { modGlobals::ResetState(); }

    // Replaces MAIN's sequence. The grid is sized first and the rows are then written from 1, with
    // the line number equal to the row.
    void Sequence(const std::vector<Line>& lines)
    {
        CSequenceTable& t = *main->SequenceTable;
        t.ReDimGrid(qint16(lines.size()), t.gridColumns);
        int r = 0;
        for (const Line& l : lines) {
            ++r;
            t.AddRecord_v1(r, qint16(r), l.command, l.parameter, "", "1", 0, 0);
        }
    }
    // Reads MAIN's sequence back as command and parameter, taken from columns 1 and 2 of the rows
    // from 1 up.
    std::vector<Line> SequenceLines() const
    {
        std::vector<Line> out;
        const RowStore& s = main->SequenceTable->gridarray;
        for (int r = 1; r <= s.UpperBound(1); ++r) {
            // Column 0 holds the line number. Checking it here means that each test reading a
            // sequence also proves that the expansion renumbered its lines without gaps. EXPECT is
            // needed because ASSERT cannot be used in a function that returns a value.
            EXPECT_EQ(s.Value(r, 0).toInt(), r);
            out.push_back({s.Value(r, 1).toString(), s.Value(r, 2).toString()});
        }
        return out;
    }
    // Replaces MAIN's messages. Row and message number are independent: {12, ...}, {5, ...} puts
    // message 12 in row 1 and message 5 in row 2.
    void Messages(const std::vector<std::pair<int, QString>>& rows)
    {
        CMessageTable& t = *main->MessageTable;
        t.ReDimGrid(qint16(rows.size()), t.gridColumns);
        int r = 0;
        for (const auto& [n, text] : rows) t.AddRecord_v1(++r, n, text, 0, 0);
    }
    // Returns number and text in row order, not sorted by number, so a comparison also shows where
    // new messages were put.
    std::vector<std::pair<int, QString>> MessageRows() const
    {
        std::vector<std::pair<int, QString>> out;
        const RowStore& s = main->MessageTable->gridarray;
        for (int r = 1; r <= s.UpperBound(1); ++r) out.push_back({s.Value(r, 0).toInt(), s.Value(r, 1).toString()});
        return out;
    }
    // Netlists selected for the compile: name, station, pattern, part, part of MAIN.
    struct Selected {
        QString name, station;
        qint16 pattern;
        QString part;
        // The default lets a netlist be written with four values; tests of the combination give
        // the fifth.
        bool partOfMain = false;
    };
    // Fills CompileNetlistInfo directly, the list that GetNetlists would otherwise build from the
    // feature codes. Expansion and combination can so be tested without codes or an order of
    // assembly.
    void Select(const std::vector<Selected>& netlists)
    {
        auto& info = zev::lists().CompileNetlistInfo;
        info.Clear();
        for (const Selected& s : netlists) {
            // Add takes the part before the station and the pattern, unlike the order of the
            // fields in Selected. The fixed true is the complete flag.
            info.Add(s.name, s.part, s.station, s.pattern, true, s.partOfMain);
            // A netlist the program already holds is not added a second time.
            if (!modGlobals::g().NetlistCollection.Find(s.name))
                AddNetlist(s.name, modGlobals::g().NetlistCollection.Count());
        }
    }

    // Lives as long as the test object, not as one case, which is why SetUp empties its list of
    // prompts.
    testsupport::FakePorts ports;
    // Set anew by each SetUp. After a reset the old pointer must not be used until SetUp has run
    // again.
    CNetList* main = nullptr;
    RecordingProgress progress;
};

// ---- expansion -----------------------------------------------------------

TEST_F(PreCompile, ExpansionRewritesWholeSequences)
{
    // One expansion from end to end: the sequence before, the netlists chosen for it, and the
    // exact sequence and netlist names expected after it.
    struct Case {
        const char* name;
        std::vector<Line> before;
        std::vector<Selected> netlists;
        std::vector<Line> after;
        // The netlists that the new sequence itself names, in sequence order. A block holding just
        // CLEAR and GOTO adds none, although it is copied for each of its netlists.
        QStringList names;
    };
    // Three netlists of pattern 1 in one station, so a block of pattern 1 is copied three times
    // and a block of another pattern not at all.
    const std::vector<Selected> three = {{"H1", "ST1", 1, ""}, {"H2", "ST1", 1, ""}, {"H3", "ST1", 1, ""}};
    const Case cases[] = {
        {"one block, three netlists",
         {{"BEEP", ""}, {"PBEGIN", "1"}, {"CLEAR", ""}, {"GOTO", "3"}, {"PEND", ""}, {"DELAY", "5"}},
         three,
         {{"BEEP", ""}, {"CLEAR", ""}, {"GOTO", "2"}, {"CLEAR", ""}, {"GOTO", "4"}, {"CLEAR", ""}, {"GOTO", "6"},
          {"DELAY", "5"}},
         {}},
        {"a branch over the block",
         {{"GOTO", "6"}, {"PBEGIN", "1"}, {"CLEAR", ""}, {"GOTO", "3"}, {"PEND", ""}, {"DELAY", "5"}},
         three,
         {{"GOTO", "8"}, {"CLEAR", ""}, {"GOTO", "2"}, {"CLEAR", ""}, {"GOTO", "4"}, {"CLEAR", ""}, {"GOTO", "6"},
          {"DELAY", "5"}},
         {}},
        {"a block of a pattern without netlists vanishes",
         {{"GOTO", "6"}, {"PBEGIN", "3"}, {"CLEAR", ""}, {"PEND", ""}, {"BEEP", ""}, {"CLEAR", ""}},
         three,
         {{"GOTO", "3"}, {"BEEP", ""}, {"CLEAR", ""}},
         {}},
        {"two blocks, branches into, within and out of them",
         {{"GOTO", "10"},                                              // 1: to the second block's PEND
          {"PBEGIN", "2"}, {"TEST", "ANY"}, {"BER", "2"}, {"PEND", ""},  // 2..5
          {"GOTO", "3"},                                               // 6: into the first block's body
          {"PBEGIN", "1"}, {"CLEAR", ""}, {"GOTO", "10"}, {"PEND", ""},  // 7..10
          {"BEEP", ""},                                                // 11
          {"GOTO", "11"},                                              // 12
          {"CONTINUITY", "OUTSIDE"}},
         {{"N2A", "S2", 2, ""}, {"N1A", "S1", 1, ""}, {"N2B", "S2", 2, ""}, {"N1B", "S1", 1, ""}, {"N1C", "S1", 1, ""}},
         {{"GOTO", "13"},
          {"TEST", "N2A"}, {"BER", "1"}, {"TEST", "N2B"}, {"BER", "3"},
          {"GOTO", "2"},
          {"CLEAR", ""}, {"GOTO", "9"}, {"CLEAR", ""}, {"GOTO", "11"}, {"CLEAR", ""}, {"GOTO", "13"},
          {"BEEP", ""},
          {"GOTO", "13"},
          {"CONTINUITY", "OUTSIDE"}},
         {"N2A", "N2B", "OUTSIDE"}},
        {"commands in small letters",
         {{"pbegin", "1"}, {"test", "X"}, {" pend ", ""}},
         three,
         {{"TEST", "H1"}, {"TEST", "H2"}, {"TEST", "H3"}},
         {"H1", "H2", "H3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once for the whole test; this call gives each case its
        // own program and an empty list of prompts.
        SetUp();
        Sequence(c.before);
        // Commands as typed keep their letters: the small-letter case writes them as given.
        if (QString(c.name).startsWith("commands")) {
            // Written straight into the rows, past AddRecord_v1. PBEGIN in small letters and PEND
            // with blanks around it must still be recognised as the borders of the block.
            main->SequenceTable->gridarray.SetValue(1, 1, "pbegin");
            main->SequenceTable->gridarray.SetValue(2, 1, "TEST");
            main->SequenceTable->gridarray.SetValue(3, 1, " pend ");
        }
        Select(c.netlists);
        // The names compared below can then come from this call alone.
        zev::EmptyList(zev::lists().CompileNetlistNames);
        ASSERT_TRUE(modPCompile::CreateNewSequenceTable(progress)) << ports.prompts->lastText().toStdString();
        EXPECT_EQ(SequenceLines(), c.after);
        EXPECT_EQ(zev::lists().CompileNetlistNames, c.names);
        // A successful expansion asks and tells the user nothing.
        EXPECT_TRUE(ports.prompts->shown.isEmpty());
        TearDown();
    }
}

TEST_F(PreCompile, RefusalsLeaveTheSequenceAndMessagesUnchanged)
{
    // A sequence that the expansion must refuse, with the exact prompt it has to show.
    struct Case {
        const char* name;
        std::vector<Line> sequence;
        // How many copies of the block the expansion would make; the last case uses this to pass
        // the limit on lines.
        int netlists;  // of pattern 1
        const char* message;
    };
    const Case cases[] = {
        {"PEND before any PBEGIN", {{"PEND", ""}, {"PBEGIN", "1"}, {"CLEAR", ""}, {"PEND", ""}}, 1,
         "All 'PBEGIN' sequence commands do not have a matching 'PEND' command."},
        {"PBEGIN without PEND", {{"PBEGIN", "1"}, {"CLEAR", ""}}, 1,
         "All 'PBEGIN' sequence commands do not have a matching 'PEND' command."},
        {"PBEGIN inside an open block", {{"PBEGIN", "1"}, {"PBEGIN", "1"}, {"CLEAR", ""}, {"PEND", ""}}, 1,
         "All 'PBEGIN' sequence commands do not have a matching 'PEND' command."},
        {"a branch without a number in a block", {{"PBEGIN", "1"}, {"GOTO", "X"}, {"PEND", ""}}, 1,
         "Invalid parameter in line 2: GOTO X"},
        {"a message without a number in a block", {{"PBEGIN", "1"}, {"MESSAGE", ""}, {"PEND", ""}}, 1,
         "Invalid parameter in line 2: MESSAGE "},
        {"a sequence past 1024 lines", {{"PBEGIN", "1"}, {"CLEAR", ""}, {"CLEAR", ""}, {"PEND", ""}}, 513,
         "The expanded sequence would hold 1026 lines; a sequence holds at most 1024. Nothing has been changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Sequence(c.sequence);
        // One message without a marker, so that the message table has something to lose if a
        // refusal came too late.
        Messages({{1, "HELLO"}});
        std::vector<Selected> netlists;
        for (int i = 0; i < c.netlists; ++i) netlists.push_back({QString("N%1").arg(i), "ST", 1, ""});
        Select(netlists);
        // Read back from the table instead of using c.sequence, so the comparison does not depend
        // on how the table stores what it is given.
        const std::vector<Line> before = SequenceLines();
        EXPECT_FALSE(modPCompile::CreateNewSequenceTable(progress));
        EXPECT_EQ(SequenceLines(), before);
        EXPECT_EQ(MessageRows().size(), 1u);
        // Exactly one prompt: a refusal stops at the first reason. ASSERT is used because the next
        // line reads the last prompt.
        ASSERT_EQ(ports.prompts->shown.size(), 1);
        EXPECT_EQ(ports.prompts->lastText(), c.message);
        TearDown();
    }
}

// ---- station messages -----------------------------------------------------

TEST_F(PreCompile, StationMessagesNumberedFrom800PerCopy)
{
    // The highest number, 12, lies below 800, so the new messages start at 800. Message 12 carries
    // the marker |P and message 5 none.
    Messages({{12, "Insert part |P"}, {5, "plain"}});
    Sequence({{"PBEGIN", "1"}, {"MESSAGE", "12"}, {"FLASH", "12"}, {"MESSAGE", "5"}, {"PEND", ""}});
    // The copies of a station share its list of parts. Each new text names the parts from its own
    // copy onward: P1 P2 P3, then P2 P3, then P3. ST2 starts a list of its own.
    Select({{"A", "ST1", 1, "P1"}, {"B", "ST1", 1, "P2"}, {"C", "ST1", 1, "P3"}, {"D", "ST2", 1, "Q1"}});
    ASSERT_TRUE(modPCompile::CreateNewSequenceTable(progress));
    // Both marked commands of a copy name that copy's one new message; the
    // unmarked one keeps its number; the second station continues the numbers.
    const std::vector<Line> expected = {
        {"MESSAGE", "800"}, {"FLASH", "800"}, {"MESSAGE", "5"}, {"MESSAGE", "801"}, {"FLASH", "801"},
        {"MESSAGE", "5"},   {"MESSAGE", "802"}, {"FLASH", "802"}, {"MESSAGE", "5"}, {"MESSAGE", "803"},
        {"FLASH", "803"},   {"MESSAGE", "5"}};
    EXPECT_EQ(SequenceLines(), expected);
    // The old messages stay in front, the marked one included, although no line of the new
    // sequence names 12 any more.
    const std::vector<std::pair<int, QString>> messages = {{12, "Insert part |P"}, {5, "plain"},
                                                           {800, "ST1: P1 P2 P3"},    {801, "ST1: P2 P3"},
                                                           {802, "ST1: P3"},          {803, "ST2: Q1"}};
    EXPECT_EQ(MessageRows(), messages);
    // The new lines show their messages' texts.
    EXPECT_EQ(main->SequenceTable->gridarray.Value(1, 3).toString(), "ST1: P1 P2 P3");
}

TEST_F(PreCompile, StationMessageNumbersAndMarkers)
{
    // The last argument is the highest number in use. The first new number is one above it, but at
    // least 800: 12 and 799 both give 800, while 900 gives 901 and, for the second part, 902.
    EXPECT_EQ(modPCompile::BuildStationMessages("S", {"A"}, 12)[0].MessageNumber, "800");
    EXPECT_EQ(modPCompile::BuildStationMessages("S", {"A"}, 799)[0].MessageNumber, "800");
    EXPECT_EQ(modPCompile::BuildStationMessages("S", {"A", "B"}, 900)[1].MessageNumber, "902");
    // A marker is a bar directly followed by a capital P, R or S, at any place in the text. Small
    // letters or a blank after the bar do not count.
    const std::pair<const char*, bool> markers[] = {
        {"x |S y", true}, {"  |S  ", true}, {"|R", true}, {"|P", true}, {"|s", false}, {"| P", false}, {"", false}};
    for (const auto& [text, marked] : markers) {
        // IsStationMessage trims the text it is given in place, so it needs a variable, and a copy
        // keeps the original for the comparison. The trimming happens whether or not a marker is
        // found.
        QString t = text;
        EXPECT_EQ(modPCompile::IsStationMessage(t), marked) << text;
        EXPECT_EQ(t, QString(text).trimmed());
    }
    RowStore s;
    // Three rows with the number in column 0: a text that is no number, a number, and a number
    // held as text. The first must be passed over and not stop the search, which leaves 7 as the
    // highest of 7 and 3.
    s.ReDim(1, 3, 0, 1);
    s.SetValue(1, 0, "x");
    s.SetValue(2, 0, 7);
    s.SetValue(3, 0, "3");
    EXPECT_EQ(modPCompile::HighestMessageNumber(s), 7);
}

TEST_F(PreCompile, StationMessagesThatWouldNotFitAreRefusedFirst)
{
    // Already above 800, so the numbering goes on from the highest message instead of starting at
    // 800.
    Messages({{1020, "Next |R"}});
    Sequence({{"PBEGIN", "1"}, {"MESSAGE", "1020"}, {"PEND", ""}});
    Select({{"A", "ST", 1, "a"}, {"B", "ST", 1, "b"}});
    // 1021 and 1022 fit; after 1023, 1025 would not.
    ASSERT_TRUE(modPCompile::CreateNewSequenceTable(progress));
    // Two netlists with one marked message give two new messages, 1021 and 1022, added at the end.
    EXPECT_EQ(MessageRows().back().first, 1022);

    // Begins a second program in the same test, with new tables and no prompts.
    SetUp();
    Messages({{1023, "Next |R"}});
    Sequence({{"PBEGIN", "1"}, {"MESSAGE", "1023"}, {"PEND", ""}});
    Select({{"A", "ST", 1, "a"}, {"B", "ST", 1, "b"}});
    EXPECT_FALSE(modPCompile::CreateNewSequenceTable(progress));
    // The check covers the whole set before a table is written: 1024 would still fit but is not
    // added either, and the sequence keeps its three lines with PBEGIN and PEND.
    EXPECT_EQ(MessageRows().size(), 1u);
    EXPECT_EQ(SequenceLines().size(), 3u);
    // The beginning alone is compared, so the rest of the text can change without breaking this
    // test.
    EXPECT_TRUE(ports.prompts->lastText().startsWith("The station messages of the expanded sequence do not fit"));
}

// ---- pattern numbers and combination --------------------------------------

TEST_F(PreCompile, PatternNumbersAreWholeNumbersFrom1To50)
{
    // Each parameter of PBEGIN with its message, or nullptr where it must be accepted. Blanks
    // around a number are allowed, an empty parameter is reported as number 0, and letters are
    // shown in capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"1", nullptr},
        {"50", nullptr},
        {" 7 ", nullptr},
        {"51", "Invalid Pattern number: 51\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: 51"},
        {"", "Invalid Pattern number: 0\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: "},
        {"0", "Invalid Pattern number: 0\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: 0"},
        {"abc", "Invalid Pattern number: ABC\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: ABC"},
        {"1.5", "Invalid Pattern number: 1.5\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: 1.5"},
        // Read as keys type a number: never 15, 1 or 10.
        {"1,5", "Invalid Pattern number: 1,5\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: 1,5"},
        {"&H1", "Invalid Pattern number: &H1\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: &H1"},
        {"1e1", "Invalid Pattern number: 1E1\r\nLine Number: 2\r\nSequence Command: PBEGIN\r\nParameter: 1E1"},
    };
    for (const auto& [parameter, message] : cases) {
        SCOPED_TRACE(parameter);
        SetUp();
        Sequence({{"BEEP", ""}, {"PBEGIN", parameter}, {"PEND", ""}});
        // Filled by the call; this test looks at the return value and the prompt alone.
        QString first;
        EXPECT_EQ(modPCombine::GetPatternNumbers(first), message == nullptr);
        if (message) {
            EXPECT_EQ(ports.prompts->lastText(), message);
        }
        TearDown();
    }
}

TEST_F(PreCompile, PartOfMainNetlistsAreAppendedWhenTheFirstBlockIsPattern1)
{
    // Builds the same netlists with two blocks whose patterns can be chosen, so both halves of the
    // test differ in nothing but the order of patterns.
    auto setUpProgram = [&](const char* firstPattern, const char* secondPattern) {
        SetUp();
        // MAIN starts with one pin; combined pins must follow it from row 2.
        SetRows(*main->PinTable, {{"J0", "1", "W0", 1, 0}});
        Sequence({{"PBEGIN", firstPattern}, {"CLEAR", ""}, {"PEND", ""}, {"PBEGIN", secondPattern}, {"PEND", ""}});
        // H1 alone meets the conditions: H2 is not part of MAIN, and H3 is a manual netlist of
        // pattern 3.
        Select({{"H1", "S", 1, "", true}, {"H2", "S", 1, "", false}, {"H3", "S", 3, "", true}});
        CNetList* h1 = modGlobals::g().NetlistCollection.Find("H1");
        // The first connector has blanks to be trimmed, and the second pin has no wire, so two of
        // these three rows are to be taken over.
        SetRows(*h1->PinTable, {{" J1 ", "1", "W1", 5, 1}, {"J1", "2", "(none)", 6, 1}, {"J1", "3", "W3", 7, 1}});
        SetRows(*h1->WireTable, {{"W1", "RD", "", 5, 1}});
        // W9 must not turn up in MAIN, since H2 is not marked as part of it.
        SetRows(*modGlobals::g().NetlistCollection.Find("H2")->PinTable, {{"J2", "1", "W9", 1, 2}});
        SetRows(*modGlobals::g().NetlistCollection.Find("H3")->PinTable, {{"J3", "1", "W8", 1, 3}});
        // H3 is a manual netlist: not combined while "MANUAL NETLISTS" exists.
        CNetList* manual = AddNetlist("MANUAL NETLISTS", 9);
        SetRows(*manual->CodeTable, {{"H3", "C", ""}});
    };
    setUpProgram("1", "3");
    ASSERT_TRUE(modPCombine::CombinePatterns(progress));
    const RowStore& pins = main->PinTable->gridarray;
    // One pin of MAIN and two of H1. With H2 or H3 taken in as well, there would be more rows.
    ASSERT_EQ(pins.UpperBound(1), 3);
    EXPECT_EQ(pins.Value(2, 0).toString(), "J1");  // trimmed
    EXPECT_EQ(pins.Value(2, 2).toString(), "W1");
    EXPECT_EQ(pins.Value(3, 2).toString(), "W3");  // the unconnected pin left out
    // The wire row number is taken over as it stands and not adjusted to MAIN's table.
    EXPECT_EQ(pins.Value(3, 3).toInt(), 7);
    EXPECT_EQ(main->WireTable->gridarray.UpperBound(1), 1);
    EXPECT_TRUE(progress.texts.contains("Combining Pin Tables ...H1"));
    // The rows are copied, not moved: H1 keeps its three pins, the unconnected one included.
    EXPECT_EQ(modGlobals::g().NetlistCollection.Find("H1")->PinTable->gridarray.UpperBound(1), 3);
    TearDown();

    // Blocks of patterns 2 then 1 combine nothing.
    setUpProgram("2", "1");
    ASSERT_TRUE(modPCombine::CombinePatterns(progress));
    // MAIN keeps its own single pin and no wire, although H1 is marked as part of MAIN and pattern
    // 1 has a block: what decides is the pattern of the first block.
    EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 1);
    EXPECT_EQ(main->WireTable->gridarray.UpperBound(1), 0);
}

// ---- the netlists of the feature codes ------------------------------------

class FeatureNetlists : public PreCompile {
protected:
    void SetUp() override
    {
        // Must come first, because it resets the global state and with it the lists filled below.
        PreCompile::SetUp();
        auto& z = zev::lists();
        for (const char* n : {"N1", "N2", "N3", "N4"}) {
            AddNetlist(n, modGlobals::g().NetlistCollection.Count());
            // The records stand in the order N1 to N4, so position 1 is N1; several tests rely on
            // that. All are complete and none is part of MAIN at first.
            z.NetlistInfoList.Add(n, QString("part ") + n, "ST", 1, true, false);
        }
        // Deliberately unlike the order of the records and of the codes below, so that a result
        // shows which order it was built in. MAIN has no information record here.
        for (const char* n : {"MAIN", "N3", "N1", "N4", "N2"}) z.AssemblyOrderList.Add(n, true);
    }
};

TEST_F(FeatureNetlists, NamesOnceInAssemblyOrder)
{
    auto& z = zev::lists();
    z.SelectedFeatureCodes = {"F1,N2,N1", "F2,N1,N3"};
    // Names come in the order in which the codes first mention them: N2, N1, then N3. N1 appears
    // in both codes but is listed once.
    EXPECT_EQ(modPCompile::FeatureNetlistNames(), (QStringList{"N2", "N1", "N3"}));
    ASSERT_TRUE(modPCompile::GetNetlists());
    QStringList order;
    for (const CNetlistInfo& i : z.CompileNetlistInfo) order << i.m_sNetlistName;
    // The same three names, now in the order of assembly. N4 stands there too but is in no
    // selected code.
    EXPECT_EQ(order, (QStringList{"N3", "N1", "N2"}));
    EXPECT_EQ(z.CompileNetlistInfo.Item(1).m_sPartID, "part N3");

    // A netlist without information is left out silently.
    z.NetlistInfoList.Remove(1);  // N1
    ASSERT_TRUE(modPCompile::GetNetlists());
    // Two and not five: a new call of GetNetlists replaces the earlier selection instead of adding
    // to it.
    EXPECT_EQ(z.CompileNetlistInfo.Count(), 2);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(FeatureNetlists, UnknownNetlistsAreNamedAndStopTheRun)
{
    auto& z = zev::lists();
    // Not in the assembly order ("n2" is N2, which is).
    z.SelectedFeatureCodes = {"F1,N1,n2,N9"};
    // One unknown name is enough to stop the call, even though N1 and n2 are found; the message
    // lists N9 alone.
    EXPECT_FALSE(modPCompile::GetNetlists());
    EXPECT_EQ(ports.prompts->lastText(),
              "The selected Feature Codes name netlists that are not in the order of assembly:\r\nN9");
    // In the ZEV lists but not in the program.
    z.AssemblyOrderList.Add("GONE", true);
    z.NetlistInfoList.Add("GONE", "", "ST", 1, true, false);
    z.SelectedFeatureCodes = {"F1,N1,GONE"};
    EXPECT_FALSE(modPCompile::GetNetlists());
    EXPECT_EQ(ports.prompts->lastText(), "The ZEV data names netlists that this program does not hold:\r\nGONE");
    // After a refusal the compile list is empty, so no later step can work with part of a
    // selection.
    EXPECT_EQ(z.CompileNetlistInfo.Count(), 0);
}

// The information of a netlist is found whatever letters the assembly order
// spells it in: the netlist is compiled with its station and part, not left
// out.
TEST_F(FeatureNetlists, TheInformationOfANetlistSpeltInOtherLettersIsTaken)
{
    auto& z = zev::lists();
    z.AssemblyOrderList.Clear();
    // One name in small letters and one with a leading blank, while the information records and
    // the codes use N3 and N1.
    for (const char* n : {"MAIN", "n3", " N1"}) z.AssemblyOrderList.Add(n, true);
    z.SelectedFeatureCodes = {"F1,N1,N3"};
    ASSERT_TRUE(modPCompile::GetNetlists());
    QStringList taken;
    for (const CNetlistInfo& i : z.CompileNetlistInfo) taken << i.m_sNetlistName + "|" + i.m_sPartID;
    // The names are those of the information records, not the spelling of the assembly order, and
    // the sequence of the two still follows that order.
    EXPECT_EQ(taken, (QStringList{"N3|part N3", "N1|part N1"}));
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

// Codes that leave nothing to compile end the run with a message that says so.
TEST_F(FeatureNetlists, CodesNamingNothingToCompileSaySo)
{
    auto& z = zev::lists();
    CNetList* manual = AddNetlist("MANUAL NETLISTS", 9);
    // Rows of this code table are what makes M1 and M2 known to the program, as no netlists of
    // these names exist in the collection.
    SetRows(*manual->CodeTable, {{"M1", "RESM", "1 2 100"}, {"M2", "UNET", "3 4"}});
    z.AssemblyOrderList.Add("M1", true);
    z.AssemblyOrderList.Add("M2", true);
    // M1 has information and M2 has none; the message for manual netlists names both all the same.
    z.NetlistInfoList.Add("M1", "manual", "ST", 1, true, true);
    // The code "F1," yields one empty name, which counts as no netlist and gives the same message
    // as no code at all.
    const struct {
        QStringList codes;
        const char* message;
    } cases[] = {
        {{}, "The selected Feature Codes name no netlist; there is nothing to compile."},
        {{"F1,"}, "The selected Feature Codes name no netlist; there is nothing to compile."},
        {{"F1,M1", "F2,M2"},
         "The selected Feature Codes name only manual netlists; there is nothing to compile:\r\nM1\r\nM2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared by hand, because this loop keeps one program for its cases and does not call
        // SetUp.
        ports.prompts->shown.clear();
        progress.texts.clear();
        Sequence({{"PBEGIN", "1"}, {"TEST", "X"}, {"PEND", ""}});
        // Without any feature code the check of the ZEV data would refuse first, with another
        // message, and GetNetlists would not be reached.
        z.FeatureCodeList = {"F0,N1"};
        z.SelectedFeatureCodes = c.codes;
        EXPECT_FALSE(modZEV::CompileZEV(progress));
        ASSERT_EQ(ports.prompts->shown.size(), 1);
        EXPECT_EQ(ports.prompts->lastText(), c.message);
        EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Exclamation);
        // The run ends in its first stage, so neither combination nor expansion has touched the
        // program.
        EXPECT_EQ(progress.texts, QStringList{"Getting Netlists"});
        EXPECT_EQ(SequenceLines(), (std::vector<Line>{{"PBEGIN", "1"}, {"TEST", "X"}, {"PEND", ""}}));
    }
}

// A manual netlist is held by the program as rows of the code table of
// "MANUAL NETLISTS": codes naming one compile; the combination skips it, the
// expansion names it in its place of the assembly order.
TEST_F(FeatureNetlists, ManualNetlistsOfTheCodesAreHeld)
{
    auto& z = zev::lists();
    CNetList* manual = AddNetlist("MANUAL NETLISTS", 9);
    // M1 has two rows but is one netlist; it must be compiled once.
    SetRows(*manual->CodeTable, {{"M1", "RESM", "1 2 100"}, {"M1", "UNET", "3 4"}, {"M2", "UNET", "5 6"}});
    // This pin must stay out of MAIN although M1, one of the netlists held here, is marked as part
    // of MAIN.
    SetRows(*manual->PinTable, {{"JM", "1", "WM", 1, 9}});
    // M1 in the station with N1, both part of MAIN; M2 under "General".
    z.AssemblyOrderList.Clear();
    for (const char* n : {"MAIN", "N1", "M1", "N2", "M2"}) z.AssemblyOrderList.Add(n, true);
    z.NetlistInfoList.Item(1).m_bPartOfMain = true;  // N1
    z.NetlistInfoList.Add("M1", "manual", "ST", 1, true, true);
    SetRows(*modGlobals::g().NetlistCollection.Find("N1")->PinTable, {{"J1", "1", "W1", 1, 1}});
    Sequence({{"PBEGIN", "1"}, {"TEST", "X"}, {"PEND", ""}});
    z.FeatureCodeList = {"F1,N1,M1,M2"};
    z.SelectedFeatureCodes = {"F1,N1,M1,M2"};
    ASSERT_TRUE(modZEV::CompileZEV(progress)) << ports.prompts->lastText().toStdString() << " / "
                                               << progress.texts.join(" / ").toStdString();
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    QStringList compiled;
    for (const CNetlistInfo& i : z.CompileNetlistInfo) compiled << i.m_sNetlistName;
    EXPECT_EQ(compiled, (QStringList{"N1", "M1"}));  // M2 has no information
    EXPECT_EQ(SequenceLines(), (std::vector<Line>{{"TEST", "N1"}, {"TEST", "M1"}}));
    // Only N1's pin joins MAIN's.
    const RowStore& pins = main->PinTable->gridarray;
    // MAIN had no pins before, so a single row can be N1's alone.
    ASSERT_EQ(pins.UpperBound(1), 1);
    EXPECT_EQ(pins.Value(1, 0).toString(), "J1");
    EXPECT_FALSE(progress.texts.contains("Combining Pin Tables ...MANUAL NETLISTS"));
    // The reduced collection keeps "MANUAL NETLISTS" with N1.
    modPCompile::BuildCompileNetlistList();
    QStringList kept;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) kept << n->NetlistName();
    EXPECT_EQ(kept, (QStringList{"MAIN", "N1", "MANUAL NETLISTS"}));
    // Needed before the loop below: N2 was set aside by the reduced collection, and GetNetlists
    // would not find it in the program.
    modPCompile::RestoreNetlistCollection();

    // A manual netlist named with another, alone in a code, or with a
    // netlist of another code: each compiles.
    for (const QStringList& codes : {QStringList{"F1,M2,N1"}, QStringList{"F1,N2", "F2,M1"}}) {
        SCOPED_TRACE(codes.join(' ').toStdString());
        ports.prompts->shown.clear();
        Sequence({{"PBEGIN", "1"}, {"TEST", "X"}, {"PEND", ""}});
        z.SelectedFeatureCodes = codes;
        EXPECT_TRUE(modPCompile::GetNetlists());
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    }
}

TEST_F(FeatureNetlists, ReducedCollectionKeepsTheNetlistsAndPutsTheTabOrderBack)
{
    // The netlists not needed are moved to SavedNetlists and later moved back. Both steps must
    // keep the same objects, since other parts of the state point to them.
    auto& g = modGlobals::g();
    auto& z = zev::lists();
    CNetList* manual = AddNetlist("MANUAL NETLISTS", 9);
    CNetList* n5 = AddNetlist("N5", 10);
    CNetList* n2 = g.NetlistCollection.Find("N2");
    // N2 is not among the names to keep, which makes the current netlist one of those set aside.
    g.CurrentNetlist = n2;
    // A copy of the pointers in their order; comparing with it later proves that the same objects
    // came back to the same places.
    const std::vector<CNetList*> before = g.NetlistCollection.Items();

    // "n5" is N5: the compile of the new sequence finds it whatever its
    // letters, and so the collection keeps it.
    z.CompileNetlistNames = {"N3", "n5"};
    modPCompile::BuildCompileNetlistList();
    QStringList kept;
    for (CNetList* n : g.NetlistCollection.Items()) kept << n->NetlistName();
    // The order is that of the collection, not of the names. MAIN and "MANUAL NETLISTS" stay
    // without being named.
    EXPECT_EQ(kept, (QStringList{"MAIN", "N3", "MANUAL NETLISTS", "N5"}));
    // Seven netlists less the four kept: N1, N2 and N4.
    EXPECT_EQ(z.SavedNetlists.Count(), 3);
    EXPECT_EQ(g.MainNetlist, before[0]);
    EXPECT_EQ(g.CurrentNetlist->NetlistName(), "N2");  // still a live object
    EXPECT_EQ(g.NetlistCollection.Find("N5"), n5);
    EXPECT_EQ(z.SavedNetlists.Find("N5"), nullptr);

    modPCompile::RestoreNetlistCollection();
    EXPECT_EQ(g.NetlistCollection.Items(), before);
    EXPECT_EQ(g.NetlistCollection.Find("MANUAL NETLISTS"), manual);
    // The key has to come back with the object, or later searches by name would miss it.
    EXPECT_EQ(g.NetlistCollection.KeyOf(n2), "N2");
    EXPECT_EQ(z.SavedNetlists.Count(), 0);
    // Without a reduced collection, restoring changes nothing.
    modPCompile::RestoreNetlistCollection();
    EXPECT_EQ(g.NetlistCollection.Items(), before);
}

// ---- the whole pre-compile ------------------------------------------------

TEST_F(FeatureNetlists, RunShowsItsStagesAndAFailedRunIsTakenBackBySnapshot)
{
    // Builds a program that passes the data check, the selection and the combination, so that the
    // sequence alone decides whether the run succeeds.
    auto prepare = [&](std::vector<Line> sequence) {
        SetUp();
        auto& z = zev::lists();
        z.FeatureCodeList = {"F1,N1,N2"};
        z.SelectedFeatureCodes = {"F1,N1,N2"};
        // N1 becomes part of MAIN, which gives the combination one pin to add.
        z.NetlistInfoList.Item(1).m_bPartOfMain = true;
        SetRows(*modGlobals::g().NetlistCollection.Find("N1")->PinTable, {{"J1", "1", "W1", 1, 1}});
        Sequence(sequence);
    };
    prepare({{"PBEGIN", "1"}, {"TEST", "X"}, {"PEND", ""}});
    ASSERT_TRUE(modZEV::CompileZEV(progress));
    // The stages in order; the combination names each table of each netlist.
    const QStringList stages = {"Getting Netlists",           "Creating Combined Netlists",
                                "Combining Group Tables ...N1", "Combining Splice Tables ...N1",
                                "Looking for Patterns",       "Creating New Sequence Table ..."};
    // Each stage must stand after the one before it. A missing text gives -1, which is never
    // greater than the last position, so it fails as well.
    qsizetype at = -1;
    for (const QString& s : stages) {
        const qsizetype found = progress.texts.indexOf(s);
        EXPECT_GT(found, at) << s.toStdString();
        at = found;
    }
    EXPECT_EQ(SequenceLines(), (std::vector<Line>{{"TEST", "N1"}, {"TEST", "N2"}}));
    EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 1);

    // A run that fails after the combination: the snapshot puts it all back.
    prepare({{"PBEGIN", "1"}, {"GOTO", "Y"}, {"PEND", ""}});
    // The branch without a number is noticed in the expansion, after N1's pin has been added. The
    // snapshot has to be taken before the run to hold the state without that pin.
    modPCompile::Snapshot snapshot;
    snapshot.Take();
    EXPECT_FALSE(modZEV::CompileZEV(progress));
    // The failed run leaves the combined pin in MAIN: CompileZEV does not undo its own work, so
    // the caller has to restore.
    EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 1);
    snapshot.Restore();
    EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 0);
    EXPECT_EQ(SequenceLines(), (std::vector<Line>{{"PBEGIN", "1"}, {"GOTO", "Y"}, {"PEND", ""}}));
    // The ZEV lists must also be as before: four information records, the five names of the
    // assembly order and the one code.
    EXPECT_EQ(zev::lists().NetlistInfoList.Count(), 4);
    EXPECT_EQ(zev::lists().AssemblyOrderList.Count(), 5);
    EXPECT_EQ(zev::lists().FeatureCodeList, QStringList{"F1,N1,N2"});
}

TEST_F(PreCompile, ChecksOfTheZevData)
{
    // Which parts of the ZEV data are present, the code CheckZEVData must return, and the message
    // shown for it, nullptr when all is well.
    struct Case {
        bool featureCodes, orderComplete, orderEmpty, infoComplete;
        qint16 code;
        const char* message;
    };
    // Incomplete information adds 1 and an incomplete order adds 2, to 0 with feature codes and to
    // 5 without them: both incomplete give 3 or 8. The value 4 does not occur. An empty order
    // counts as incomplete, hence 2 in the fourth case.
    const Case cases[] = {
        {true, true, false, true, 0, nullptr},
        {true, true, false, false, 1, "The order of assembly is not complete."},
        {true, false, false, true, 2, "The order of assembly is not complete."},
        {true, true, true, true, 2, "The order of assembly is not complete."},
        {true, false, false, false, 3, "All ZEV data not present"},
        {false, true, false, true, 5, "Feature Code data not present"},
        {false, true, false, false, 6, "All ZEV data not present"},
        {false, false, false, true, 7, "All ZEV data not present"},
        {false, false, false, false, 8, "All ZEV data not present"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SetUp();
        auto& z = zev::lists();
        if (c.featureCodes) z.FeatureCodeList << "F,MAIN";
        // For the empty order no record is added, so orderComplete has no effect in that case.
        if (!c.orderEmpty) z.AssemblyOrderList.Add("MAIN", c.orderComplete);
        z.NetlistInfoList.Add("MAIN", "", "S", 1, c.infoComplete, false);
        EXPECT_EQ(modZEV::CheckZEVData(), c.code);
        EXPECT_EQ(modZEV::ValidateZEVData(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(ports.prompts->lastText(), c.message);
            EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Exclamation);
            EXPECT_EQ(ports.prompts->lastTitle(), ports::applicationTitle());
            // The pre-compile does not start.
            EXPECT_FALSE(modZEV::CompileZEV(progress));
            EXPECT_TRUE(progress.texts.isEmpty());
        }
        TearDown();
    }
}

}  // namespace
