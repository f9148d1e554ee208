// The renumbering of sequence lines around an insert and a removal: the
// lines that stay carry their own numbers and the branch targets follow the
// lines they name.
#include "model/CSequenceTable.h"
#include "platform/legacy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Lines = std::vector<std::pair<QString, QString>>;  // command, parameter

int CommandType(const QString& command)
{
    if (command == QLatin1String("GOTO") || command == QLatin1String("GOSUB")) return 3;
    if (command == QLatin1String("DELAY")) return 1;
    return command.isEmpty() ? -1 : 0;
}

RowStore Store(const Lines& lines)
{
    RowStore rows;
    rows.ReDim(1, int(lines.size()), 0, 4);
    for (int i = 0; i < int(lines.size()); ++i) {
        rows.SetValue(i + 1, 0, i + 1);
        rows.SetValue(i + 1, 1, lines[size_t(i)].first);
        rows.SetValue(i + 1, 2, lines[size_t(i)].second);
    }
    return rows;
}

// "n COMMAND parameter" per row, as a reader of the sequence sees it.
QStringList Text(const RowStore& rows)
{
    QStringList out;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r)
        out << QStringLiteral("%1 %2 %3")
                   .arg(legacy::ToText(rows.Value(r, 0)), legacy::ToText(rows.Value(r, 1)),
                        legacy::ToText(rows.Value(r, 2)))
                   .trimmed();
    return out;
}

const Lines kFour = {{"GOTO", "3"}, {"BEEP", ""}, {"GOTO", "1"}, {"END", ""}};

struct RenumberCase {
    const char* name;
    Lines before;
    int line;
    bool insert;
    QStringList after;
};

class Renumbering : public ::testing::TestWithParam<RenumberCase> {};

TEST_P(Renumbering, LinesAndBranchTargetsFollow)
{
    const RenumberCase& c = GetParam();
    RowStore rows = Store(c.before);
    if (c.insert) {
        rows.InsertRow(rows.LowerBound(1) + c.line - 1);
        modGridSupport::RenumberSequenceLines(rows, c.line, +1, CommandType);
    } else {
        modGridSupport::RenumberSequenceLines(rows, c.line, -1, CommandType);
        rows.DeleteRow(rows.LowerBound(1) + c.line - 1);
    }
    EXPECT_EQ(Text(rows), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, Renumbering,
    ::testing::Values(
        RenumberCase{"DeleteLineTwo", kFour, 2, false, {"1 GOTO 2", "2 GOTO 1", "3 END"}},
        RenumberCase{"DeleteLineThreeKeepsATargetOfThree", kFour, 3, false, {"1 GOTO 3", "2 BEEP", "3 END"}},
        // The window's deletion of the last line a branch names keeps the
        // branch as written, naming no line, as the imports keep it.
        RenumberCase{"DeleteTheLastLineKeepsABranchToItAsWritten", {{"GOTO", "3"}, {"BEEP", ""}, {"DELAY", "5"}}, 3,
                     false, {"1 GOTO 3", "2 BEEP"}},
        RenumberCase{"InsertAtLineTwo", kFour, 2, true, {"1 GOTO 4", "2", "3 BEEP", "4 GOTO 1", "5 END"}},
        RenumberCase{"InsertAtTheTargetItself", kFour, 3, true, {"1 GOTO 4", "2 BEEP", "3", "4 GOTO 1", "5 END"}},
        RenumberCase{"TextTargetsStay", {{"GOTO", "END"}, {"BEEP", ""}, {"GOSUB", "X1"}}, 1, true,
                     {"1", "2 GOTO END", "3 BEEP", "4 GOSUB X1"}},
        RenumberCase{"TextTargetsStayOnDelete", {{"GOTO", "END"}, {"BEEP", ""}, {"GOSUB", "X1"}}, 2, false,
                     {"1 GOTO END", "2 GOSUB X1"}},
        RenumberCase{"OnlyBranchesMove", {{"DELAY", "5"}, {"BEEP", ""}, {"GOTO", "2"}}, 1, true,
                     {"1", "2 DELAY 5", "3 BEEP", "4 GOTO 3"}},
        // A target at the top of the range names no line an insert moves
        // (the sequence holds fewer lines): it stays, where one more would
        // leave the range.
        RenumberCase{"InsertKeepsATargetAtTheTopOfTheRange", {{"GOTO", "1024"}, {"GOTO", "2"}}, 1, true,
                     {"1", "2 GOTO 1024", "3 GOTO 3"}},
        // A removal moves only targets of fewer than five characters.
        RenumberCase{"LongTargetStaysOnDelete", {{"GOTO", "00003"}, {"BEEP", ""}, {"END", ""}}, 2, false,
                     {"1 GOTO 00003", "2 END"}}),
    [](const ::testing::TestParamInfo<RenumberCase>& i) { return std::string(i.param.name); });

TEST(Renumbering, TargetsAreWrittenBackAsText)
{
    RowStore rows = Store(kFour);
    rows.InsertRow(rows.LowerBound(1));
    modGridSupport::RenumberSequenceLines(rows, 1, +1, CommandType);
    EXPECT_EQ(rows.Value(2, 2).typeId(), QMetaType::QString);
    EXPECT_EQ(rows.Value(2, 2).toString(), "4");
}

// Several lines leaving at once give what deleting them one by one from the
// last gives; the branches that named a leaving line are told.
struct RemovalCase {
    const char* name;
    Lines before;
    QList<int> leaving;
    QStringList after;
    QList<int> named;
    // The lines kept as written, naming no line (none followed the one they
    // named).
    QList<int> noLineAfter = {};
    // What deleting the lines one by one from the last gives is the same:
    // not where a branch kept naming no line is moved by a later deletion
    // below it, as the window moves every target that names no line.
    bool asOneByOne = true;
};

class Removal : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(Removal, LinesAndBranchTargetsFollow)
{
    const RemovalCase& c = GetParam();
    RowStore rows = Store(c.before);
    QList<int> noLineAfter;
    EXPECT_EQ(modGridSupport::RenumberBeforeRemoval(rows, c.leaving, CommandType, false, &noLineAfter), c.named);
    EXPECT_EQ(noLineAfter, c.noLineAfter);
    QList<int> leaving = c.leaving;
    std::sort(leaving.begin(), leaving.end(), std::greater<int>());
    for (int line : leaving) rows.DeleteRow(rows.LowerBound(1) + line - 1);
    EXPECT_EQ(Text(rows), c.after);
    if (!c.asOneByOne) return;

    // The same, one line at a time from the last, as the window deletes them.
    RowStore one = Store(c.before);
    for (int line : leaving) {
        modGridSupport::RenumberSequenceLines(one, line, -1, CommandType);
        one.DeleteRow(one.LowerBound(1) + line - 1);
    }
    EXPECT_EQ(Text(one), c.after);
}

const Lines kSix = {{"GOTO", "5"}, {"BEEP", ""}, {"BEEP", ""}, {"GOSUB", "3"}, {"GOTO", "6"}, {"END", ""}};

INSTANTIATE_TEST_SUITE_P(
    Sequence, Removal,
    ::testing::Values(
        RemovalCase{"OneLine", kFour, {2}, {"1 GOTO 2", "2 GOTO 1", "3 END"}, {}},
        RemovalCase{"ABranchToTheLeavingLineIsNamed", kFour, {3}, {"1 GOTO 3", "2 BEEP", "3 END"}, {1}},
        RemovalCase{"TwoLinesInAnyOrder", kSix, {3, 2}, {"1 GOTO 3", "2 GOSUB 2", "3 GOTO 4", "4 END"}, {4}},
        RemovalCase{"NeighboursLeavingNameTheNextLineThatStays",
                    {{"GOTO", "3"}, {"BEEP", ""}, {"BEEP", ""}, {"BEEP", ""}, {"GOTO", "4"}, {"END", ""}},
                    {3, 4}, {"1 GOTO 3", "2 BEEP", "3 GOTO 3", "4 END"}, {1, 5}},
        RemovalCase{"TheLastLines", kSix, {5, 6}, {"1 GOTO 5", "2 BEEP", "3 BEEP", "4 GOSUB 3"}, {1}, {1}},
        // A branch to a line leaving with every line after it is kept as
        // written, whatever lines leave before it.
        RemovalCase{"TheTargetAndTheLineBeforeItLeaveAtTheEnd",
                    {{"GOTO", "3"}, {"DELAY", "99999"}, {"DELAY", "99999"}}, {2, 3}, {"1 GOTO 3"}, {1}, {1}, false},
        RemovalCase{"EveryLineFromTheOneAfterTheBranchLeaves",
                    {{"GOSUB", "5"}, {"BEEP", ""}, {"BEEP", ""}, {"BEEP", ""}, {"BEEP", ""}}, {2, 3, 4, 5},
                    {"1 GOSUB 5"}, {1}, {1}, false},
        RemovalCase{"LinesBeforeTheTargetLeaveWithItAndTheLinesAfter",
                    {{"BEEP", ""}, {"BEEP", ""}, {"GOTO", "5"}, {"BEEP", ""}, {"BEEP", ""}, {"BEEP", ""}}, {1, 2, 5, 6},
                    {"1 GOTO 5", "2 BEEP"}, {3}, {3}, false},
        // One line staying after the target: the branch goes on to it.
        RemovalCase{"TheTargetAndTheLineBeforeItLeaveBeforeTheLast",
                    {{"GOTO", "3"}, {"DELAY", "99999"}, {"DELAY", "99999"}, {"END", ""}}, {2, 3}, {"1 GOTO 2", "2 END"},
                    {1}},
        RemovalCase{"TextAndLongTargetsStay", {{"GOTO", "END"}, {"BEEP", ""}, {"GOTO", "00003"}, {"GOTO", "3"}},
                    {2}, {"1 GOTO END", "2 GOTO 00003", "3 GOTO 2"}, {}}),
    [](const ::testing::TestParamInfo<RemovalCase>& i) { return std::string(i.param.name); });

}  // namespace
