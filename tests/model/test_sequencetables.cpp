// The built-in command list, the test sequence, the messages and the test
// parameters.
#include "model/CNetList.h"
#include "model/FileExtension.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "platform/legacy.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a newly built main netlist, and the accessors reach the tables through it.
// The add helpers append one row at a time, so tests can refer to rows by the order of their
// calls, starting at 1.
class SequenceTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset precedes the building so that nothing from an earlier test, such as a main
        // netlist set to null, reaches this one.
        modGlobals::ResetState();
        net = testsupport::MakeMainNetlist();
    }
    CSystemSequenceTable& list() { return *net->SequenceListTable; }
    CSequenceTable& sequence() { return *net->SequenceTable; }
    CMessageTable& messages() { return *net->MessageTable; }
    void addMessage(int id, const char* text)
    {
        // Rows count from 1: an empty table has RowCount 0 and the first message goes to row 1.
        // The grid is enlarged before the record is written, since the record needs its row to
        // exist.
        const int row = messages().RowCount() + 1;
        messages().ReDimGrid(qint16(row), messages().gridColumns);
        // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(messages().AddRecord_v1(row, id, QString::fromLatin1(text), 0, 0));
    }
    void addLine(const char* command, const char* parameter)
    {
        const int row = sequence().RowCount() + 1;
        sequence().ReDimGrid(qint16(row), sequence().gridColumns);
        // The line's number equals its row. The text "ignored" stands where a description is
        // passed: the table looks the description up itself, from the command list or the
        // messages.
        ASSERT_TRUE(sequence().AddRecord_v1(row, qint16(row), command, parameter, "ignored", "", 0, 0));
    }
    QString cell(CTable& t, int row, int col) { return legacy::ToText(t.gridarray.Value(row, col)); }
    CNetList* net = nullptr;
    testsupport::FakePorts ports;
};

TEST(PathText, ExtensionAndLastDot)
{
    // Positions count from 1, so the second dot of A.B.C is at 4 and 0 is free to mean that there
    // is no dot.
    EXPECT_EQ(modFileManagement::FindLastDot("A.B.C"), 4);
    EXPECT_EQ(modFileManagement::FindLastDot("ABC"), 0);
    EXPECT_EQ(modFileManagement::GetExtension("CABLE1.TVF"), "TVF");
    // Without a dot the whole name comes back, not an empty text, so a caller cannot use emptiness
    // to detect a missing extension.
    EXPECT_EQ(modFileManagement::GetExtension("CABLE1"), "CABLE1");
    EXPECT_EQ(modFileManagement::GetExtension("/a/b.c/prog.zev"), "zev");
}

struct ListCase {
    const char* name;
    const char* path;
    // The built-in text has 165 lines. Without the closing ZEND that makes 164 rows, and without
    // PBEGIN and PEND 162.
    int rows;
    bool hasPattern;
};

class CommandListByExtension : public SequenceTablesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CommandListByExtension, ListsPatternCommandsOnlyForZev)
{
    const ListCase& c = GetParam();
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList(c.path), 6);
    EXPECT_EQ(list().RowCount(), c.rows);
    // -1 is the answer for a command that the list does not hold, which separates it from type 0,
    // a valid type that PEND has.
    EXPECT_EQ(list().GetCommandType("PBEGIN"), c.hasPattern ? 1 : -1);
    EXPECT_EQ(list().GetCommandType("pend"), c.hasPattern ? 0 : -1);
    // The cell keeps its blank padding, so text read straight from the grid has to be trimmed
    // before it is compared with a command name.
    EXPECT_EQ(cell(list(), 1, 0), "ADV            ");
    EXPECT_EQ(legacy::Trim(cell(list(), c.rows, 0)), "XCLEAR");
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Extensions, CommandListByExtension,
                         ::testing::Values(ListCase{"Tvf", "/p/CABLE.tvf", 162, false},
                                           ListCase{"Tvt", "/p/CABLE.TVT", 162, false},
                                           ListCase{"Zev", "/p/CABLE.zev", 164, true},
                                           ListCase{"ZevCapitals", "/p/CABLE.ZEV", 164, true},
                                           ListCase{"NoExtension", "CABLE", 162, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTablesTest, BuiltInRowsInResourceOrder)
{
    const QStringList lines = modSequenceList::BuiltInCommandLines();
    ASSERT_EQ(lines.size(), 165);
    EXPECT_EQ(lines.last(), "ZEND");
    // The first 164 lines leave out ZEND, which has no further fields to examine.
    for (const QString& l : lines.mid(0, 164)) {
        // Takes everything from the sixth field on, so a description that contains commas stays
        // whole.
        const QString description = l.section(',', 5);
        EXPECT_LE(description.size(), 46) << qPrintable(l);
        EXPECT_FALSE(description.isEmpty()) << qPrintable(l);
        EXPECT_EQ(l.section(',', 1, 1), "0") << qPrintable(l);
    }
    // Every command of the list is one the sequence's command cell takes.
    CSequenceTable sequence;
    // Ties two separate definitions together: a command added to the built-in list must also pass
    // the rule of the sequence's command column, or a line could not hold it.
    const CFieldDef* command = sequence.FieldDef(1);
    ASSERT_NE(command, nullptr);
    for (const QString& l : lines.mid(0, 164)) EXPECT_EQ(command->Check(l.section(',', 0, 0)), 0) << qPrintable(l);
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.zev"), 6);
    // Rows are consecutive although PBEGIN and PEND are left out elsewhere.
    EXPECT_EQ(legacy::Trim(cell(list(), 93, 0)), "PBEGIN");
    EXPECT_EQ(cell(list(), 93, 3), "1 ");
    EXPECT_EQ(cell(list(), 93, 4), "50   ");
    EXPECT_EQ(cell(list(), 93, 6), "        ");
    // The second load replaces the first list in the same table. PLABEL takes row 93, so commands
    // that are left out leave no gap.
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 6);
    EXPECT_EQ(legacy::Trim(cell(list(), 93, 0)), "PLABEL");
}

struct TypeCase {
    const char* command;
    int type;
    // Texts, not numbers: commands without a range give an empty low and high value, as CONTINUITY
    // does.
    const char* low;
    const char* high;
};

class CommandTypes : public SequenceTablesTest, public ::testing::WithParamInterface<TypeCase> {};

// Lookups trim the name and ignore its letter case, as " goto " and "alarmon" show, and an unknown
// or empty name gives type -1 with empty bounds.
TEST_P(CommandTypes, TypeAndBounds)
{
    const TypeCase& c = GetParam();
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.zev"), 6);
    EXPECT_EQ(list().GetCommandType(c.command), c.type);
    EXPECT_EQ(list().GetCommandLowValue(c.command), c.low);
    EXPECT_EQ(list().GetCommandHighValue(c.command), c.high);
    // The macro types are 6 and 7, so ALARMON and PLABEL count as macros while AUTO with type 5
    // does not.
    EXPECT_EQ(list().IsMacro(c.command), c.type == 6 || c.type == 7);
}

// Commands of one type can differ in range: MESSAGE and PMESSAGE both have type 4 but end at 1023
// and 127, and GOTO starts at 1 where DBNZS starts at 0. The bounds must therefore be read per
// command.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTypes,
                         ::testing::Values(TypeCase{" goto ", 3, "1", "1024"}, TypeCase{"BSET", 1, "0", "7"},
                                           TypeCase{"PSET", 1, "0", "255"}, TypeCase{"SYNC", 1, "0", "1021"},
                                           TypeCase{"BIT8", 1, "1", "1022"}, TypeCase{"CONTINUITY", 2, "", ""},
                                           TypeCase{"DBNZS", 3, "0", "1023"}, TypeCase{"MESSAGE", 4, "0", "1023"},
                                           TypeCase{"PMESSAGE", 4, "0", "127"}, TypeCase{"AUTO", 5, "", ""},
                                           TypeCase{"alarmon", 6, "", ""}, TypeCase{"ALARMOFF", 6, "", ""},
                                           TypeCase{"PLABEL", 7, "", ""}, TypeCase{"PLABEL2", 7, "", ""},
                                           TypeCase{"CLEAR", 0, "", ""}, TypeCase{"NOSUCH", -1, "", ""},
                                           TypeCase{"", -1, "", ""}));

TEST_F(SequenceTablesTest, DescriptionsArePaddedAndKeepTheirCommas)
{
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 6);
    const QString d = list().GetCommandDescription("RCOUNT>");
    // The text holds a comma of its own, so a plain split of the line would lose its second half.
    // The answer is padded to 50 characters; callers that show or compare it may need to trim it.
    EXPECT_EQ(d, QString("If RCOUNT > Holding Value, Set Holding To 1").leftJustified(50));
    EXPECT_EQ(list().GetCommandDescription("SWITCH-RANDOM").trimmed(), "** Legacy - Use SW-RND-CLOSED  Item **");
    EXPECT_EQ(list().GetCommandDescription("nosuch"), "");

    RowStore items;
    list().FillValueItems(items);
    EXPECT_EQ(items.LowerBound(1), 0);
    // The items count from 0 while the grid counts from 1, so 162 commands end at index 161 and
    // item 104 is grid row 105. Unlike the grid cells, the items come without padding.
    EXPECT_EQ(items.UpperBound(1), 161);
    EXPECT_EQ(items.Value(0, 0).toString(), "ADV");
    EXPECT_EQ(items.Value(104, 0).toString(), "RCOUNT>");
    EXPECT_EQ(items.Value(104, 1).toString(), "If RCOUNT > Holding Value, Set Holding To 1");
}

TEST_F(SequenceTablesTest, FillValueItemsOnAnEmptyListClearsTheTarget)
{
    RowStore items;
    // Four old rows are put in first, to show that an empty command list removes them and does not
    // leave the target as it was.
    items.ReDim(0, 3, 0, 1);
    list().FillValueItems(items);
    EXPECT_EQ(items.RowCount(), 0);
}

struct DamagedCase {
    const char* name;
    QStringList lines;
    // Rows read before the fault stay in the list, so a failed load does not mean an empty table.
    // In the first case ADV is stored and the line with three commas stops the reading, which
    // leaves 1.
    int rowsKept;
};

class DamagedCommandList : public SequenceTablesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedCommandList, FailsWithTheReadMessage)
{
    const DamagedCase& c = GetParam();
    // The second argument supplies the lines in place of the built-in ones; 7 reports failure.
    EXPECT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf", c.lines), 7);
    // Exactly one prompt per failed load. The ASSERT also protects the call of first() below,
    // which needs a list that is not empty.
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Error reading sequence list file");
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort File Read");
    EXPECT_EQ(ports.prompts->shown.first().icon, ports::Icon::Critical);
    EXPECT_EQ(list().RowCount(), c.rowsKept);
}

QStringList ManyLines(int n)
{
    QStringList l;
    // Both %1 marks take the same number, because arg replaces every occurrence of the lowest
    // marker. The line has the five commas that a readable line needs.
    for (int i = 0; i < n; ++i) l << QString("C%1,0,0,,,Command %1").arg(i);
    l << "ZEND";
    return l;
}

// A list without ZEND fails even though its one command was stored. With 251 commands, 250 are
// kept and the next one fails the load.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCommandList,
    ::testing::Values(DamagedCase{"TooFewCommas", {"ADV,0,0,,,Advance", "BROKEN,0,0,", "ZEND"}, 1},
                      DamagedCase{"NoEndLine", {"ADV,0,0,,,Advance"}, 1},
                      DamagedCase{"MoreThan250Rows", ManyLines(251), 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTablesTest, ExactlyTwoHundredFiftyRowsFit)
{
    // The closing ZEND takes no row, so 251 lines with 250 commands still fit.
    EXPECT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf", ManyLines(250)), 6);
    EXPECT_EQ(list().RowCount(), 250);
}

TEST_F(SequenceTablesTest, NoMainNetlistFails)
{
    // Loading finds its table through this global pointer, so the load has nowhere to write and
    // answers with the usual read failure.
    modGlobals::g().MainNetlist = nullptr;
    EXPECT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 7);
    EXPECT_EQ(ports.prompts->lastText(), "Error reading sequence list file");
}

// --- messages ---

TEST_F(SequenceTablesTest, MessageLimitAndText)
{
    // The grid gets a row 1025 on purpose, so that the refusal below comes from the message limit
    // and not from a missing row.
    messages().ReDimGrid(1025, 4);
    struct Case {
        // The limit applies to the row and to the message number separately: row 1025 is refused
        // with number 6, and row 3 with number 1025. The prompt names the row in both cases.
        int row, id;
        bool stored;
        const char* text;
    } cases[] = {{1024, 5, true, nullptr},
                 {1025, 6, false, "Record:1025 not added.\r\nMaximum number of messages is 1024."},
                 {3, 1025, false, "Record:3 not added.\r\nMaximum number of messages is 1024."},
                 {4, 1024, true, nullptr}};
    for (const Case& c : cases) {
        // Prompts pile up over the cases, so each case is judged by the difference from this
        // count.
        const int shown = ports.prompts->shown.size();
        EXPECT_EQ(messages().AddRecord_v1(c.row, c.id, "  hello  ", 0, 0), c.stored) << c.row;
        if (c.stored) {
            EXPECT_EQ(ports.prompts->shown.size(), shown);
            EXPECT_EQ(cell(messages(), c.row, 1), "hello");
        } else {
            ASSERT_EQ(ports.prompts->shown.size(), shown + 1);
            EXPECT_EQ(ports.prompts->lastText(), c.text);
            EXPECT_EQ(ports.prompts->lastTitle(), "TAVO 6.0");
        }
    }
    // The refused record left its row untouched: not even the number was written.
    EXPECT_FALSE(messages().gridarray.Value(3, 0).isValid());
}

TEST_F(SequenceTablesTest, MessageChecksAndLookup)
{
    addMessage(5, "FIRST");
    addMessage(7, "SEVEN");
    // Number 5 is stored a second time, since AddRecord_v1 does not refuse duplicates. GetMessage
    // then returns the first row with that number.
    addMessage(5, "SECOND");
    EXPECT_EQ(messages().GetMessage(5), "FIRST");
    EXPECT_EQ(messages().GetMessage(6), "");
    EXPECT_EQ(messages().CheckField(0, "7", 1), 11);
    // The last argument names the row being edited. Number 7 stands in row 2 itself, so it is no
    // duplicate there, while the call above finds it in use.
    EXPECT_EQ(messages().CheckField(0, "7", 1, 2), 0);
    EXPECT_EQ(messages().CheckField(0, "1024", 1), 15);
    EXPECT_EQ(messages().CheckField(0, "0", 1), 0);
    EXPECT_EQ(messages().CheckField(1, "", 1), 12);
    // 80 characters is the longest text allowed: 81 gives 10, and the line below passes.
    EXPECT_EQ(messages().CheckField(1, QString(81, 'A'), 1), 10);
    EXPECT_EQ(messages().CheckField(1, QString(80, 'A'), 1), 0);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(SequenceTablesTest, LabelStores)
{
    EXPECT_EQ(messages().plabelarray.ColumnCount(), 4);
    EXPECT_EQ(messages().plabelarray.RowCount(), 0);
    // The label stores start with no rows and must be sized before a record is written to a given
    // row. They are separate from the message grid, whose RowCount stays 0 afterwards.
    messages().plabelarray.ReDim(1, 20, 0, 3);
    messages().plabel2array.ReDim(1, 20, 0, 3);
    messages().AddPLabelRecord_V1(1, 80, " LABEL A ", 0, 0);
    messages().AddPLabel2Record_V1(20, 2000, "LABEL B", 0, 0);
    EXPECT_EQ(messages().RowCount(), 0);
    EXPECT_EQ(legacy::ToText(messages().plabelarray.Value(1, 1)), "LABEL A");
    EXPECT_EQ(legacy::ToText(messages().plabel2array.Value(20, 0)), "2000");
}

// --- the test sequence ---

TEST_F(SequenceTablesTest, SequenceLimit)
{
    // One row more than the limit, so that row 1025 exists and its refusal can come only from the
    // limit of 1024 commands.
    sequence().ReDimGrid(1025, 7);
    EXPECT_TRUE(sequence().AddRecord_v1(1024, 1024, "END", "", "", "", 0, 0));
    EXPECT_FALSE(sequence().AddRecord_v1(1025, 1025, "END", "", "", "", 0, 0));
    EXPECT_EQ(ports.prompts->lastText(), "Record:1025 not added.\r\nMaximum number of commands is 1024.");
    EXPECT_FALSE(sequence().gridarray.Value(1025, 1).isValid());
}

TEST_F(SequenceTablesTest, DescriptionsComeFromTheCommandOrTheMessage)
{
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 6);
    // The message and the command list must be there before the lines are added, because a line
    // gets its description at the moment it is added.
    addMessage(5, "INSERT CABLE");
    addLine(" continuity ", " MAIN ");
    addLine("MESSAGE", "5");
    addLine("MESSAGE", "6");
    addLine("MESSAGE", "ABC");     // not a number: an empty description
    addLine("MESSAGE", "99999");   // beyond 16 bits: likewise
    addLine("NOSUCH", "1");
    // The command is trimmed but keeps its lower case, while its description is still found, since
    // the lookup ignores case.
    EXPECT_EQ(cell(sequence(), 1, 1), "continuity");
    EXPECT_EQ(cell(sequence(), 1, 2), "MAIN");
    EXPECT_EQ(cell(sequence(), 1, 3), "Continuity Scan");
    EXPECT_EQ(cell(sequence(), 2, 3), "INSERT CABLE");
    EXPECT_EQ(cell(sequence(), 3, 3), "");
    EXPECT_EQ(cell(sequence(), 4, 3), "");
    EXPECT_EQ(cell(sequence(), 5, 3), "");
    EXPECT_EQ(cell(sequence(), 6, 3), "");

    // Changing the message's text directly does not touch the sequence; UpdateMessages looks the
    // texts up again for the MESSAGE lines and leaves other descriptions alone.
    messages().gridarray.SetValue(1, 1, "REMOVE CABLE");
    sequence().UpdateMessages();
    EXPECT_EQ(cell(sequence(), 2, 3), "REMOVE CABLE");
    EXPECT_EQ(cell(sequence(), 4, 3), "");
    EXPECT_EQ(cell(sequence(), 1, 3), "Continuity Scan");
}

TEST_F(SequenceTablesTest, UpdateSequenceNumbersRenumbers)
{
    addLine("CLEAR", "");
    addLine("BEEP", "");
    addLine("END", "");
    sequence().gridarray.DeleteRow(2);
    // The number column now reads blank, 1, 3. Renumbering goes by position, so the rows become 1,
    // 2, 3 whatever they held before.
    sequence().gridarray.InsertRow(1);
    sequence().UpdateSequenceNumbers();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(sequence().gridarray.Value(r, 0).toInt(), r);
}

TEST_F(SequenceTablesTest, RenameNetlistLeavesNumericParametersAlone)
{
    ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 6);
    addLine("CONTINUITY", "ab");
    addLine("TEST", "  AB ");
    addLine("SHORT", "ABC");
    // The whole parameter is compared, trimmed and in any case: "ab" and "  AB " become CD, but
    // ABC merely begins with the old name and stays.
    sequence().RenameNetlist("AB", "CD");
    EXPECT_EQ(cell(sequence(), 1, 2), "CD");
    EXPECT_EQ(cell(sequence(), 2, 2), "CD");
    EXPECT_EQ(cell(sequence(), 3, 2), "ABC");

    addLine("CONTINUITY", "5");
    addLine("GOTO", "5");
    addLine("MESSAGE", "5");
    addLine("DELAY", "5");
    addLine("CLEAR", "5");
    // A netlist may have a number as its name. Lines whose command takes a number keep their 5, or
    // a rename would change a branch target, message or delay; CONTINUITY and CLEAR follow the
    // rename.
    sequence().RenameNetlist("5", "SIX");
    EXPECT_EQ(cell(sequence(), 4, 2), "SIX");
    EXPECT_EQ(cell(sequence(), 5, 2), "5");
    EXPECT_EQ(cell(sequence(), 6, 2), "5");
    EXPECT_EQ(cell(sequence(), 7, 2), "5");
    EXPECT_EQ(cell(sequence(), 8, 2), "SIX");
}

TEST_F(SequenceTablesTest, SequenceColumnRules)
{
    // An ASSERT because the lines below index into the definitions. There are five of them
    // although the grid is sized with seven columns elsewhere.
    ASSERT_EQ(sequence().FieldDefs.size(), 5u);
    EXPECT_EQ(sequence().FieldDefs[1].CapsType, -1);
    // No change to upper case in the command column, which fits a command staying as typed when a
    // line is added.
    EXPECT_FALSE(sequence().FieldDefs[1].UpperCase());
    EXPECT_EQ(sequence().FieldDefs[2].CapsType, 2);
    EXPECT_EQ(sequence().FieldDefs[2].Length, 20);
}

// --- test parameters ---

struct RangeCase {
    int column;
    const char* value;
    int code;
};

class TestParameterRanges : public SequenceTablesTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TestParameterRanges, ColumnRules)
{
    const RangeCase& c = GetParam();
    // The 1 asks for the code without a prompt.
    EXPECT_EQ(net->TestParameterTable->CheckField(c.column, QString::fromLatin1(c.value), 1), c.code);
}

// Both limits belong to the range: column 1 takes 2 and 12, gives 14 for 1.9 and 15 for 12.5.
// Column 2 runs from 0.04 to 6 in the same way. Columns 3 and 4 refuse an empty value with 13, and
// column 0 accepts whatever it is given.
INSTANTIATE_TEST_SUITE_P(Values, TestParameterRanges,
                         ::testing::Values(RangeCase{1, "1.9", 14}, RangeCase{1, "12.5", 15}, RangeCase{1, "2", 0},
                                           RangeCase{1, "12", 0}, RangeCase{2, "0.03", 14}, RangeCase{2, "0.04", 0},
                                           RangeCase{2, "6", 0}, RangeCase{2, "6.2", 15}, RangeCase{3, "", 13},
                                           RangeCase{4, "", 13}, RangeCase{4, "10", 0}, RangeCase{0, "", 0},
                                           RangeCase{0, "anything", 0}));

TEST_F(SequenceTablesTest, TestParameterRowsAndReadOnlyIndex)
{
    auto& t = *net->TestParameterTable;
    EXPECT_TRUE(t.FieldDefs[0].ReadOnly());
    t.ReDimGrid(1, 7);
    // After the row number, the values fill the columns from 0 in order, so 1.5 lands in column 3
    // and 10 in column 5. Swapping two arguments would still compile, which is why the cells are
    // read back.
    t.AddRecord_v1(1, 1, 5.0, 2.0, 1.5, 2.5, 10, 0);
    EXPECT_EQ(t.gridarray.Value(1, 3).toDouble(), 1.5);
    EXPECT_EQ(t.gridarray.Value(1, 5).toInt(), 10);
}

}  // namespace
