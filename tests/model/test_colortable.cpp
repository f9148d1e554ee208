// The wire-colour table: numbers, names, limits, checks, value lists and the
// name completion while a colour cell is typed.
#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <gtest/gtest.h>

namespace {

class ColorTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        net = testsupport::MakeMainNetlist();
    }
    CColorTable& colors() { return *net->ColorTable; }
    // Can be called again to append more rows. A failed ASSERT_TRUE leaves only this helper, not
    // the test that called it.
    void add(std::initializer_list<std::pair<int, const char*>> rows)
    {
        for (const auto& [id, name] : rows) {
            // The new row goes after the last one and is independent of the colour's number:
            // adding {4, "BLK"} as the third colour fills row 3.
            const qint16 row = qint16(colors().RowCount() + 1);
            colors().ReDimGrid(row, colors().gridColumns);
            ASSERT_TRUE(colors().AddRecord_v1(row, qint16(id), QString::fromLatin1(name), 0, 0));
        }
    }
    CNetList* net = nullptr;
    // Constructed before SetUp runs, so the fake ports exist when the netlist is made.
    testsupport::FakePorts ports;
};

TEST_F(ColorTableTest, EmptyTable)
{
    EXPECT_EQ(colors().GetNextColorID(), 1);
    EXPECT_EQ(colors().GetColors("1"), "");
    EXPECT_EQ(colors().GetDisplayColor("1"), "(none)");
    // The old entry shows that filling replaces the list's content; an appending fill would keep
    // "stale".
    QStringList combo{"stale"};
    colors().FillComboItems(combo);
    EXPECT_EQ(combo, QStringList{"(none)"});
    EXPECT_EQ(colors().gridColumns, 5);
    EXPECT_EQ(colors().FieldDefs.size(), 2u);
}

TEST_F(ColorTableTest, NumbersAndLookups)
{
    add({{1, "RED"}, {2, " BLU "}, {4, "BLK"}});
    // The lowest free number is wanted, not the highest plus one: with 1, 2 and 4 in use the
    // answer is 3, not 5.
    EXPECT_EQ(colors().GetNextColorID(), 3);
    EXPECT_EQ(colors().GetColors("2"), "BLU");
    EXPECT_EQ(colors().GetColors(" 4 "), "BLK");
    // Zero, empty text, text that is no number and a number not in the table all give an empty
    // name, not an error.
    for (const char* s : {"0", "", "abc", "9"}) EXPECT_EQ(colors().GetColors(s), "") << s;
    EXPECT_EQ(colors().GetDisplayColor("4"), "BLK");
    // The search by name ignores case, and 0 means that no such name was found.
    EXPECT_EQ(colors().GetColorID("blu"), 2);
    EXPECT_EQ(colors().GetColorID("GRN"), 0);
}

TEST(ColorText, FormatAndIsColorText)
{
    // The base decides: if it is empty or "(none)", the stripe is dropped and the result is empty.
    // A stripe of blanks counts as no stripe, so no trailing slash appears.
    struct Case {
        const char *base, *stripe, *expected;
    } cases[] = {{"RED", "", "RED"}, {" RED ", "BLK", "RED/BLK"}, {"(none)", "BLK", ""}, {"", "BLK", ""},
                 {"RED", "  ", "RED"}};
    for (const Case& c : cases) EXPECT_EQ(CColorTable::FormatColor(c.base, c.stripe), c.expected) << c.base;
    // The call is static and so has no table to look in; a text passes without being a known
    // colour.
    EXPECT_TRUE(CColorTable::IsColorText("XYZ"));
    EXPECT_FALSE(CColorTable::IsColorText(""));
    EXPECT_FALSE(CColorTable::IsColorText("(none)"));
}

TEST_F(ColorTableTest, RecordLimitIs128)
{
    // The grid already has 129 rows, so the refusal below comes from the limit and not from a
    // missing row. Row 128 is accepted although the rows before it are empty, so the row number is
    // what counts.
    colors().ReDimGrid(129, 5);
    EXPECT_TRUE(colors().AddRecord_v1(128, 5, "RED", 0, 0));
    EXPECT_FALSE(colors().AddRecord_v1(129, 6, "BLU", 0, 0));
    EXPECT_EQ(ports.prompts->lastText(), "Record:129 not added.\r\nMaximum number of colors is 128.");
    EXPECT_FALSE(colors().gridarray.Value(129, 1).isValid());
}

TEST_F(ColorTableTest, AddNewColorAppendsAndRefusesThe129th)
{
    net->setNetlistIndex(0);
    add({{1, "RED"}, {3, "BLK"}});
    EXPECT_TRUE(colors().AddNewColor(" GRN "));
    ASSERT_EQ(colors().RowCount(), 3);
    // The new colour lands in the last row, but takes the free number 2 between 1 and 3.
    EXPECT_EQ(colors().gridarray.Value(3, 0).toInt(), 2);
    EXPECT_EQ(colors().gridarray.Value(3, 1).toString(), "GRN");
    EXPECT_EQ(colors().gridarray.Value(3, 2).toInt(), 2);
    EXPECT_EQ(colors().gridarray.Value(3, 3).toInt(), 0);

    while (colors().RowCount() < 128) ASSERT_TRUE(colors().AddNewColor(QString("C%1").arg(colors().RowCount())));
    // The loop made 125 additions, from row 4 to row 128, without a message. Only the next one
    // passes the limit, and it must leave the row count at 128.
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
    EXPECT_FALSE(colors().AddNewColor("LAST"));
    EXPECT_EQ(colors().RowCount(), 128);
    EXPECT_EQ(ports.prompts->lastText(), "Record:129 not added.\r\nMaximum number of colors is 128.");
}

TEST_F(ColorTableTest, AddSpecialRecordAddsEachNewHalf)
{
    // The two halves are handled one by one: RED is added, and the empty second half brings up the
    // message with code 12.
    colors().AddSpecialRecord("RED", "");
    ASSERT_EQ(colors().RowCount(), 1);
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 12");

    // RED is now a duplicate and gives code 11, yet BLK is still added. One refused half does not
    // stop the other, and each call shows one message.
    colors().AddSpecialRecord("RED", "BLK");
    ASSERT_EQ(colors().RowCount(), 2);
    EXPECT_EQ(colors().gridarray.Value(2, 1).toString(), "BLK");
    ASSERT_EQ(ports.prompts->shown.size(), 2);
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 11");
}

TEST_F(ColorTableTest, CheckFieldFindsDuplicatesOutsideTheEditedRow)
{
    add({{1, "RED"}, {2, "BLU"}});
    EXPECT_EQ(colors().CheckField(1, "RED", 1), 11);
    // The fourth argument names the row being edited. RED stands in row 1 itself, so it is not its
    // own duplicate.
    EXPECT_EQ(colors().CheckField(1, "RED", 1, 1), 0);
    EXPECT_EQ(colors().CheckField(0, "2", 1), 11);
    EXPECT_EQ(colors().CheckField(0, "1000", 1), 15);
    EXPECT_EQ(colors().CheckField(3, "anything", 1), 0);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

// A text the colour cells read as no colour names no colour: refused by the
// column's check (which the window's cell and row checks, a pasted row, Find
// and Replace and the imports ask) with a message of its own; every other
// name is taken.
struct NameCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    const char* name;
    qint32 code;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the
// struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ColorTableTest.
class ColorNames : public ColorTableTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ColorNames, NamesTheColourCellsReadAsNoColourAreRefused)
{
    const NameCase& c = GetParam();
    add({{1, "RED"}});
    // A third argument of 1 returns the code silently; 0, used below, also shows the message. The
    // silent call has to come first, as the empty prompt list could not be checked after the other
    // one.
    EXPECT_EQ(colors().CheckField(1, c.name, 1), c.code);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
    EXPECT_EQ(colors().CheckField(1, c.name, 0), c.code);
    if (c.code == 0) {
        EXPECT_TRUE(ports.prompts->shown.isEmpty());
    } else {
        EXPECT_EQ(ports.prompts->lastTitle(), QString("TAVO Error - %1").arg(c.code));
    }
    // The row check of the window meets the same rule.
    auto* window = dynamic_cast<NullTableWindow*>(colors().TableForm.get());
    ASSERT_NE(window, nullptr);
    window->columnCount = 2;
    // The number 2 is free, so only the name can make the row fail.
    window->currentRow = {qint16(2), c.name};
    qint32 errCol = -1;
    EXPECT_EQ(colors().CheckRecord(errCol, 1, 0), c.code);
    // On success `errCol` keeps the caller's -1; on failure it is the zero-based name column.
    EXPECT_EQ(errCol, c.code == 0 ? -1 : 1);
}

// Only a lone "0" is read as no colour; "00" is an ordinary name. Empty text has its own code, so
// it must be told apart from the texts that mean no colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorNames,
    ::testing::Values(NameCase{"Zero", "0", modDataValidation::NoColorName},
                      NameCase{"ZeroWithBlanks", " 0 ", modDataValidation::NoColorName},
                      NameCase{"Dashes", "---", modDataValidation::NoColorName},
                      NameCase{"None", "(none)", modDataValidation::NoColorName},
                      NameCase{"NoneInCapitals", "(NONE)", modDataValidation::NoColorName},
                      NameCase{"Empty", "", modDataValidation::ValueRequired}, NameCase{"TwoZeros", "00", 0},
                      NameCase{"AName", "BLU", 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ColorTableTest, CheckRecordComparesTheNameColumnAndHonoursBit1)
{
    add({{1, "RED"}, {2, "BLU"}});
    auto* window = dynamic_cast<NullTableWindow*>(colors().TableForm.get());
    ASSERT_NE(window, nullptr);
    window->columnCount = 2;
    window->currentRow = {qint16(2), "RED"};  // row 2 being edited into a second RED
    qint32 errCol = -1;
    // The last argument excludes row 2, the edited one, but RED is still found in row 1.
    EXPECT_EQ(colors().CheckRecord(errCol, 1, 2), 11);
    EXPECT_EQ(errCol, 1);

    errCol = -1;
    // The second argument is now 2, which has bit 1 set: the same row passes without the duplicate
    // check, and `errCol` is left alone.
    EXPECT_EQ(colors().CheckRecord(errCol, 2, 2), 0);
    EXPECT_EQ(errCol, -1);

    // The name equals the one stored in row 2, which is the edited row, so it is no duplicate.
    window->currentRow = {qint16(2), "BLU"};
    EXPECT_EQ(colors().CheckRecord(errCol, 1, 2), 0);
    // A row whose number equals another row's name column 2 is no duplicate.
    window->currentRow = {qint16(3), "1"};
    EXPECT_EQ(colors().CheckRecord(errCol, 1, 0), 0);
}

TEST_F(ColorTableTest, ValueListsAreSortedByCodeOncePerNameWithoutEmpties)
{
    // Seven rows give five names: the empty one is dropped and "BLK " is trimmed into a repeat of
    // "BLK". "blk" stays as a name of its own and sorts after "RED", because capitals have lower
    // character codes.
    add({{1, "BLU"}, {2, "RED"}, {3, "BLK"}, {4, ""}, {5, "zzzzzzzzzzzzzz"}, {6, "blk"}, {7, "BLK "}});
    QList<ColorValueItem> items;
    colors().FillValueItems(items);
    const QStringList expected{"BLK", "BLU", "RED", "blk", "zzzzzzzzzzzzzz"};
    EXPECT_EQ(colors().ColorNames(), expected);
    ASSERT_EQ(items.size(), 6);
    // The leading entry holds the number 0 as its value, while the names that follow hold their
    // own text.
    EXPECT_EQ(items.first(), (ColorValueItem{qint32(0), "(none)"}));
    EXPECT_EQ(items.at(1), (ColorValueItem{"BLK", "BLK"}));
    QStringList combo;
    colors().FillComboItems(combo);
    EXPECT_EQ(combo, QStringList{"(none)"} + expected);
}

struct CompletionCase {
    const char* name;
    const char* before;  // the editor's text after the key was applied
    // Counted in characters from the start of `before`; 0 is in front of the first one.
    int cursor;
    qint16 key;           // the key given to KeyPress first
    const char* text;     // the editor's text afterwards
    int selStart;         // -1: selection untouched
    int selLength;
    bool beep;
};

// Needs no table or netlist, since the completion functions work on a plain list of names and a
// Flags value.
class ColorCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(ColorCompletion, GivesTextAndSelection)
{
    const CompletionCase& c = GetParam();
    const QStringList names{"BLK", "BLU", "RED"};
    colorcompletion::Flags flags;
    // A slash or backspace is swallowed here, returned as 0, and only noted in `flags`; Complete
    // then carries it out. Other keys pass through unchanged. Both flags must be down after
    // Complete, or the next key would be treated as a slash or backspace too.
    const qint16 passed = colorcompletion::KeyPress(c.key, flags);
    if (c.key == '/' || c.key == 8) EXPECT_EQ(passed, 0);
    else EXPECT_EQ(passed, c.key);
    const colorcompletion::Result r = colorcompletion::Complete(names, QString::fromLatin1(c.before), c.cursor, flags);
    EXPECT_EQ(r.text, QString::fromLatin1(c.text));
    EXPECT_EQ(r.selStart, c.selStart);
    if (c.selStart >= 0) {
        EXPECT_EQ(r.selLength, c.selLength);
    }
    EXPECT_EQ(r.beep, c.beep);
    EXPECT_FALSE(flags.SlashPending);
    EXPECT_FALSE(flags.BackspacePending);
}

// "B" becomes "BLK", the first match, with "LK" selected (start 1, length 2) so that further
// typing replaces it. Backspace at cursor 2 in "RED" keeps the text and selects from 1, giving
// "ED"; at cursor 0 it beeps and puts the cursor at the end, 3. A slash in "RED/BL" cuts behind
// the first slash, but after a single letter it empties the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorCompletion,
    ::testing::Values(CompletionCase{"TypeBCompletesBLK", "B", 1, 'B', "BLK", 1, 2, false},
                      CompletionCase{"LowerCaseCompletes", "r", 1, 'r', "RED", 1, 2, false},
                      CompletionCase{"NoNameStartsWithBU", "BU", 2, 'U', "BU", -1, 0, false},
                      CompletionCase{"BackspaceAfterB", "B", 1, 8, "", -1, 0, false},
                      CompletionCase{"BackspaceCutsFromCursor", "RED", 2, 8, "RED", 1, 2, false},
                      CompletionCase{"BackspaceAtStartBeeps", "RED", 0, 8, "RED", 3, 0, true},
                      CompletionCase{"SlashAppends", "RED", 3, '/', "RED/", -1, 0, false},
                      CompletionCase{"SlashCutsAfterFirstSlash", "RED/BL", 6, '/', "RED/", -1, 0, false},
                      CompletionCase{"SlashEmptiesOneLetter", "R", 1, '/', "", -1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorTableTest, MemberCompletionUsesTheLastFillAndBeepsThroughThePort)
{
    add({{1, "RED"}, {2, "BLU"}});
    QStringList combo;
    // This fill supplies the names that ProcessKeyPress completes from, so it must come before the
    // keys.
    colors().FillComboItems(combo);
    qint16 key = 'B';
    colors().KeyPress(key);
    EXPECT_EQ(key, 'B');
    auto r = colors().ProcessKeyPress(true, "B", 1);
    EXPECT_EQ(r.text, "BLU");
    EXPECT_EQ(r.selStart, 1);

    key = 8;
    colors().KeyPress(key);
    EXPECT_EQ(key, 0);
    // The backspace stays pending through this call, which is why the next one, with an edit open,
    // beeps without a new KeyPress.
    r = colors().ProcessKeyPress(false, "BLU", 0);  // no edit open: nothing happens
    EXPECT_EQ(r.selStart, -1);
    r = colors().ProcessKeyPress(true, "BLU", 0);
    EXPECT_EQ(ports.beeper->beeps, 1);

    QString text = "re";
    qint32 sel = -1;
    // The text is completed in place, and `sel` is set to 2, the length typed, so that the
    // selection can start behind "RE".
    EXPECT_EQ(colors().FindClosest(text, sel), 1);
    EXPECT_EQ(text, "RED");
    EXPECT_EQ(sel, 2);
}

}  // namespace
