// The renumbering of sequence lines around an insert and a removal, and the
// frame's insert calling its window's hook once per inserted row.
#include "editors/frame/modGridSupport.h"
#include "frametestsupport.h"
#include "platform/legacy.h"

#include <gtest/gtest.h>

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
        RenumberCase{"InsertAtLineTwo", kFour, 2, true, {"1 GOTO 4", "2", "3 BEEP", "4 GOTO 1", "5 END"}},
        RenumberCase{"InsertAtTheTargetItself", kFour, 3, true, {"1 GOTO 4", "2 BEEP", "3", "4 GOTO 1", "5 END"}},
        RenumberCase{"TextTargetsStay", {{"GOTO", "END"}, {"BEEP", ""}, {"GOSUB", "X1"}}, 1, true,
                     {"1", "2 GOTO END", "3 BEEP", "4 GOSUB X1"}},
        RenumberCase{"TextTargetsStayOnDelete", {{"GOTO", "END"}, {"BEEP", ""}, {"GOSUB", "X1"}}, 2, false,
                     {"1 GOTO END", "2 GOSUB X1"}},
        RenumberCase{"OnlyBranchesMove", {{"DELAY", "5"}, {"BEEP", ""}, {"GOTO", "2"}}, 1, true,
                     {"1", "2 DELAY 5", "3 BEEP", "4 GOTO 3"}},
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

// A window that counts the frame's calls of its insert hooks.
class CountingWindow : public frmMessageTable {
public:
    using frmMessageTable::frmMessageTable;
    void AfterRowInserted(int b) override { inserted << b; }
    void BeforeInsertedRowRemoved(int b) override { removed << b; }
    QList<int> inserted, removed;
};

class InsertHooks : public frametest::FrameTest {};

TEST_F(InsertHooks, AnInsertedRowRunsTheHookOnceAndItsRemovalOnce)
{
    frametest::AddMessage(*table, 1, "ONE");
    frametest::AddMessage(*table, 2, "TWO");
    CountingWindow window(*table);
    window.grid().reopen(2);
    window.TDBGrid1_GotFocus();
    window.cmdInsert_Click();
    EXPECT_EQ(window.inserted, (QList<int>{2}));
    EXPECT_EQ(table->gridarray.RowCount(), 3);
    window.SendEscape();
    EXPECT_EQ(window.removed, (QList<int>{2}));
    EXPECT_EQ(table->gridarray.RowCount(), 2);
}

}  // namespace
