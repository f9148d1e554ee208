// Column rules and the validation codes with their texts.
#include "model/CFieldDef.h"
#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "support/fakeports.h"

#include <gtest/gtest.h>

using modGridSupport::NewFieldDef;

namespace {

class FieldDefTest : public ::testing::Test {
protected:
    void SetUp() override { modGlobals::ResetState(); }
    testsupport::FakePorts fakes;
};

struct CheckCase {
    const char* name;
    CFieldDef rule;
    QVariant value;
    qint32 code;
};

CFieldDef intRule(QVariant lo, QVariant hi) { return NewFieldDef(CFieldDef::Integer, true, 5, lo, hi); }
CFieldDef decRule(QVariant hi) { return NewFieldDef(CFieldDef::Decimal, true, 8, QVariant(), hi); }

}  // namespace

TEST_F(FieldDefTest, CheckAnswersTheCodeOfEachCase)
{
    const CFieldDef text;  // a new rule: required text of 50
    const CFieldDef optionalText = NewFieldDef(CFieldDef::Text, false, 3);
    const CheckCase cases[] = {
        {"empty text required", text, QString(""), 12},
        {"Empty required", text, QVariant(), 12},
        {"blanks only required", text, QString("   "), 12},
        {"51 characters", text, QString(51, QChar('x')), 10},
        {"50 characters", text, QString(50, QChar('x')), 0},
        {"length counted trimmed", optionalText, QString("  abc  "), 0},
        {"optional empty", optionalText, QString(""), 0},
        {"below minimum", intRule(0, 1023), -1, 14},
        {"above maximum", intRule(0, 1023), 1024, 15},
        {"not a number", intRule(0, 1023), QString("12a"), 13},
        {"number with blanks", intRule(0, 1023), QString(" 12 "), 0},
        {"empty number required", intRule(0, 1023), QString(" "), 13},
        {"upper limit taken whole", decRule(9.5), 9.9, 0},
        {"above whole upper limit", decRule(9.5), 10.1, 15},
        {"lower limit keeps fraction", NewFieldDef(CFieldDef::Decimal, true, 8, 0.5), 0.4, 14},
        {"limit out of range", intRule(QVariant(), QString("1e20")), 5, 18},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rule.Check(c.value), c.code) << c.name;
}

TEST_F(FieldDefTest, OverlongTextPassesWhenSwitchTypeIsThree)
{
    modGlobals::g().ParamList->SetVal("SwitchType", 3);
    EXPECT_EQ(CFieldDef().Check(QString(51, QChar('x'))), 0);
}

TEST_F(FieldDefTest, KeyPressFiltersByColumnType)
{
    struct KeyCase {
        const char* name;
        CFieldDef rule;
        char key;
        QString current;
        qint16 result;
        char inserted;
    };
    CFieldDef upper = NewFieldDef(CFieldDef::Text, true, 5);
    upper.CapsType = 1;
    const CFieldDef integer = NewFieldDef(CFieldDef::Integer, true, 5);
    const CFieldDef natural = NewFieldDef(CFieldDef::Integer, true, 5, 0, 999);
    const CFieldDef decimal = NewFieldDef(CFieldDef::Decimal, true, 5);
    const KeyCase cases[] = {
        {"upper-cased", upper, 'a', "", 0, 'A'},
        {"blank refused", upper, ' ', "", 16, 0},
        {"tilde refused", upper, '~', "", 16, 0},
        {"full cell refuses", upper, 'b', "ABCDE", 16, 0},
        {"backspace always", upper, 8, "ABCDE", 0, 8},
        {"digit in integer", integer, '7', "", 0, '7'},
        {"minus where no number is below zero", natural, '-', "", 16, 0},
        {"dot in integer", integer, '.', "", 16, 0},
        {"dot in decimal", decimal, '.', "1", 0, '.'},
        {"letter in decimal", decimal, 'e', "1", 16, 0},
    };
    for (const auto& c : cases) {
        qint16 key = c.key;
        const int beepsBefore = fakes.beeper->beeps;
        EXPECT_EQ(c.rule.KeyPress(key, c.current), c.result) << c.name;
        EXPECT_EQ(key, c.inserted) << c.name;
        EXPECT_EQ(fakes.beeper->beeps - beepsBefore, c.result ? 1 : 0) << c.name;
    }
}

// A column has one typing rule: its keys, a whole value checked where it is
// stored and the characters of a value answer alike. A text column takes no
// blank, "~" or character no key types (a tab, a line feed, DEL) unless it
// takes blanks and "~" (a message), nor one the file cannot hold; its outer
// blanks do not count. The refused character is named.
TEST_F(FieldDefTest, AValueMeetsTheRuleItsKeysAreTypedBy)
{
    const CFieldDef name = NewFieldDef(CFieldDef::Text, true, 12);
    CFieldDef message = NewFieldDef(CFieldDef::Text, true, 80);
    message.TakesBlanks = message.TakesTilde = true;
    const CFieldDef integer = NewFieldDef(CFieldDef::Integer, false, 5, 0, 999);
    const struct {
        const char* what;
        const CFieldDef& rule;
        QString value;
        qint32 code;
        QString named;
    } cases[] = {
        {"a name", name, "J9", 0, ""},
        {"outer blanks", name, "  J9  ", 0, ""},
        {"a blank", name, "j 9", 19, "a blank"},
        {"a tab", name, "J\t1", 19, "a tab"},
        {"a line feed", name, "K1\n", 19, "a line feed"},
        {"a carriage return", name, "K\r1", 19, "a carriage return"},
        {"a tilde", name, "x~", 19, "\"~\""},
        {"DEL", name, QStringLiteral("A\u007F"), 19, "the control character 0x7F"},
        {"a bell", name, QStringLiteral("A\u0007"), 19, "the control character 0x07"},
        {"not in the file", name, QStringLiteral("k\u03A95"), 17, QStringLiteral("\"\u03A9\"")},
        {"outside the plane", name, QStringLiteral("k\U0001F600"), 17, QStringLiteral("\"\U0001F600\"")},
        {"a message", message, "  hi x~y  ", 0, ""},
        {"a tab in a message", message, "  hi\tx  ", 19, "a tab"},
        {"a number", integer, " 12 ", 0, ""},
        {"a tab in a number", integer, "1\t2", 13, ""},
        {"a minus before a number its range takes", integer, "-0", 19, "\"-\""},
        {"a plus before a number its range takes", integer, "+5", 19, "\"+\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString named;
        EXPECT_EQ(c.rule.CheckCharacters(c.value, &named), c.code);
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(c.rule.Check(c.value), c.code);
        // The keys of the value, one by one, as the column's filter takes them.
        bool keysRefused = false;
        QString trimmed = c.value;
        while (trimmed.startsWith(' ')) trimmed.remove(0, 1);
        while (trimmed.endsWith(' ')) trimmed.chop(1);
        for (QChar ch : trimmed) {
            qint16 key = qint16(ch.unicode());
            if (key >= 32 && c.rule.KeyPress(key, QString()) != 0) keysRefused = true;
            if (key < 32 && key != 0) keysRefused = true;  // a control key types nothing
        }
        EXPECT_EQ(keysRefused, c.code != 0);
    }
}

// A number column takes a number only in the form its keys type: digits, one
// "." where decimals are, a "-" first where its range goes below zero, outer
// blanks aside. Texts that read as numbers elsewhere ("1,5", "2.5" where whole
// numbers are, "&H10", "1e2") are refused, never turned into another number;
// a minus where no number is below zero is refused by the range. Typed key by
// key, a value the rule takes is taken, and one whose form it refuses is not.
TEST_F(FieldDefTest, ANumberIsOnlyWhatItsKeysType)
{
    const CFieldDef pins = NewFieldDef(CFieldDef::Integer, true, 3, 0, 999);
    const CFieldDef signedInt = NewFieldDef(CFieldDef::Integer, false, 5);
    const CFieldDef current = NewFieldDef(CFieldDef::Decimal, true, 5, 0.0, 10.0);
    const CFieldDef offset = NewFieldDef(CFieldDef::Decimal, true, 5, -10.0, 10.0);
    const struct {
        const char* what;
        const CFieldDef& rule;
        QString value;
        qint32 code;
        bool formTyped;  // its keys, one by one at the end, all go in
    } cases[] = {
        {"digits", pins, "12", 0, true},
        {"outer blanks", pins, " 12 ", 0, true},
        {"a comma", pins, "1,5", 13, false},
        {"a point where whole numbers are", pins, "2.5", 13, false},
        {"a whole number with a point", pins, "12.0", 13, false},
        {"hexadecimal", pins, "&H10", 13, false},
        {"an exponent", pins, "1e2", 13, false},
        {"a point alone", pins, ".", 13, false},
        {"a minus where none is below zero", pins, "-3", 14, false},
        // In range but for its sign, which is why.
        {"minus zero where none is below zero", pins, "-0", 19, false},
        {"decimal minus zero where none is below zero", current, "-0.0", 19, false},
        {"a plus", pins, "+5", 19, false},
        {"a plus where the range goes below zero", signedInt, "+12", 19, false},
        {"a decimal plus", offset, "+2.5", 19, false},
        {"a plus above the range", pins, "+5000", 15, false},
        {"a plus alone", pins, "+", 13, false},
        {"above the range", pins, "5000", 15, false},
        {"more digits than its keys let in", pins, "0012", 10, false},
        {"a minus where the range goes below zero", signedInt, "-12", 0, true},
        {"a minus inside", signedInt, "1-2", 13, false},
        {"two minus", signedInt, "--1", 13, false},
        {"a minus alone", signedInt, "-", 13, true},
        {"a decimal", current, "2.5", 0, true},
        {"a decimal without whole part", current, ".5", 0, true},
        {"a decimal ending in its point", current, "5.", 0, true},
        {"two points", current, "1.2.3", 13, false},
        {"a decimal comma", current, "0,5", 13, false},
        {"a negative decimal where none is below zero", current, "-1", 14, false},
        {"a negative decimal", offset, "-2.5", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.rule.Check(c.value), c.code);
        QString typed;
        bool taken = true;
        for (QChar ch : c.value.trimmed()) {
            qint16 key = qint16(ch.unicode());
            if (c.rule.KeyPress(key, typed) != 0) taken = false;
            else typed += QChar(char16_t(key));
        }
        EXPECT_EQ(taken, c.formTyped);
    }
    // Where a key goes in counts: a minus only first, a digit never before it.
    const struct {
        const char* what;
        const CFieldDef& rule;
        char key;
        QString remaining;
        int at;
        bool taken;
    } keys[] = {
        {"a minus first", signedInt, '-', "12", 0, true},
        {"a minus after a digit", signedInt, '-', "12", 1, false},
        {"a digit before the minus", signedInt, '3', "-12", 0, false},
        {"a digit after the minus", signedInt, '3', "-12", 1, true},
        {"a second minus", signedInt, '-', "-1", 0, false},
        {"a second point", current, '.', "1.2", 3, false},
        {"a point before the digits", current, '.', "5", 0, true},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        qint16 key = k.key;
        EXPECT_EQ(k.rule.KeyPress(key, k.remaining, k.at) == 0, k.taken);
    }
}

// A value entered whole is put as its column's keys put it: capitals where the
// column types capitals ("(none)", the mark of no choice, as it is); it is
// stored without its outer blanks, an Integer as its number.
TEST_F(FieldDefTest, AValueEnteredWholeTakesTheFormItsKeysGiveIt)
{
    const CFieldDef name = NewFieldDef(CFieldDef::Text, true, 12);
    CFieldDef message = NewFieldDef(CFieldDef::Text, true, 80);
    message.TakesBlanks = true;
    const CFieldDef number = NewFieldDef(CFieldDef::Integer, true, 3, 0, 999);
    EXPECT_EQ(name.Entered("j5"), "j5");
    modGlobals::g().ParamList->SetVal("UpperCase", -1);
    EXPECT_EQ(name.Entered("j5"), "J5");
    EXPECT_EQ(name.Entered("(none)"), "(none)");
    EXPECT_EQ(number.Entered("12"), "12");
    EXPECT_EQ(NewFieldDef(CFieldDef::Text, true, 12, QVariant(), QVariant(), false).Entered("j5"), "j5");
    EXPECT_EQ(message.StoredValue(QStringLiteral("  Insert harness  ")), QVariant(QStringLiteral("Insert harness")));
    EXPECT_EQ(number.StoredValue(QStringLiteral(" 077 ")), QVariant(qint32(77)));
}

// A Decimal column keeps the number its text writes, as the program file
// gives it back (a test parameter typed "0,5" reaches the cell as "05": it
// is the number 5 there and after a save).
TEST_F(FieldDefTest, ADecimalIsStoredAsTheNumberTheFileGivesBack)
{
    const CFieldDef decimal = NewFieldDef(CFieldDef::Decimal, true, 5, 0.0, 10.0);
    const struct {
        const char* text;
        double number;
    } numbers[] = {{"05", 5.0}, {"0.50", 0.5}, {" 2.5 ", 2.5}, {"10", 10.0}, {".04", 0.04}};
    for (const auto& n : numbers) {
        const QVariant stored = decimal.StoredValue(QString::fromLatin1(n.text));
        EXPECT_EQ(stored, QVariant(n.number)) << n.text;
        EXPECT_EQ(legacy::ToText(stored), legacy::ToText(QVariant(n.number))) << n.text;
    }
    // What is not a number is left for the checks to refuse.
    EXPECT_EQ(decimal.StoredValue(QStringLiteral("A")), QVariant(QStringLiteral("A")));
    EXPECT_EQ(decimal.StoredValue(QString()), QVariant(QString()));
}

TEST_F(FieldDefTest, UpperCaseFollowsCapsTypeAndParameter)
{
    CFieldDef f;
    EXPECT_FALSE(f.UpperCase());  // CapsType 2, parameter not set
    modGlobals::g().ParamList->SetVal("UpperCase", -1);
    EXPECT_TRUE(f.UpperCase());
    // NewFieldDef's UpperCase of True gives CapsType -1, which does not upper-case.
    const CFieldDef fromTrue = NewFieldDef(CFieldDef::Text, true, 5, QVariant(), QVariant(), true);
    EXPECT_EQ(fromTrue.CapsType, -1);
    EXPECT_FALSE(fromTrue.UpperCase());
    EXPECT_EQ(NewFieldDef(CFieldDef::Text, true, 5, QVariant(), QVariant(), false).CapsType, 0);
}

TEST_F(FieldDefTest, DefaultsFormatAndReadOnly)
{
    const CFieldDef f;
    EXPECT_EQ(f.eFieldType, 1);
    EXPECT_TRUE(f.Required);
    EXPECT_EQ(f.Length, 50);
    EXPECT_EQ(f.CapsType, 2);
    EXPECT_TRUE(f.UseBeep);
    EXPECT_FALSE(f.ReadOnly());
    EXPECT_TRUE(NewFieldDef(CFieldDef::Text, false, 0).ReadOnly());
    EXPECT_EQ(NewFieldDef(CFieldDef::Integer, true, 5).Format(" 12.5 "), "12");
    EXPECT_EQ(NewFieldDef(CFieldDef::Integer, true, 5).Format("abc"), "0");
    EXPECT_EQ(f.Format(" x "), " x ");
}

TEST_F(FieldDefTest, EveryCodeHasItsText)
{
    using modDataValidation::GetValidationErrorText;
    const CFieldDef defaultInt = NewFieldDef(CFieldDef::Integer, true, 5);
    const CFieldDef zeroTo1023 = intRule(0, 1023);
    const struct {
        qint32 code;
        modDataValidation::MsgArg a, b;
        const char* text;
    } cases[] = {
        {10, {}, {}, "Entered data exceeds Maximum allowed Length!"},
        {10, 50, {}, "Entered data exceeds Maximum allowed Length of 50 char!"},
        {10, &defaultInt, {}, "Entered data exceeds Maximum allowed Length"},
        {11, {}, {}, "Value already Exists! Enter a unique value."},
        {12, {}, {}, "Valid value must be entered!"},
        {13, {}, {}, "Numeric value must be Entered!"},
        {14, &defaultInt, {}, "Number must be Greater Than or Equal To -2147483648!"},
        {14, &zeroTo1023, {}, "Number must be Greater Than or Equal To 0!"},
        {14, {}, {}, "Number is Below the Lower Limit!"},
        {15, &zeroTo1023, {}, "Number must be Less Than or Equal To 1023!"},
        {15, {}, {}, "Number is Above the Upper Limit!"},
        {17, {}, {}, "Entered data holds a character that can not be saved!"},
        {17, QVariant(QStringLiteral("\"\u03A9\"")), {}, "Entered data holds \"\u03A9\", which can not be saved!"},
        {18, {}, {}, "Invalid Number!"},
        {19, {}, {}, "Entered data holds a character that can not be entered here!"},
        {19, "a tab", {}, "Entered data holds a tab, which can not be entered here!"},
        {20, {}, {}, "This Pin Exceeds the Maximum Number of Pins defined for this Connector !"},
        {21, {}, {}, "No Duplicate Test Pin Locations!"},
        {22, {}, {}, "Invalid Test Pin Format or Value!"},
        {30, {}, {}, "Connector Name Does Not Exist!"},
        {31, {}, {}, "Number of Pins Exceeded Quantity Defined in Connectors Table!"},
        {32, {}, {}, "Group ID is a Required Field!"},
        {33, {}, {}, "Connector Name is a Required Field!"},
        {34, {}, {}, "Pin Number is a Required Field!"},
        {36, {}, {}, "No Duplicate Connector/Pin Designations!"},
        {37, {}, {}, "No Duplicate Switch Names!"},
        {70, {}, {}, "Wire Does Not Exist!"},
        {71, {}, {}, "Component Does Not Exist!"},
        {72, {}, {}, "Wire Can Not Appear More than Twice!"},
        {80, {}, {}, "Enter Valid Netlist!"},
        {81, {}, {}, "Sequential Instruction Does Not Exist!"},
        {82, {}, {}, "Enter Valid Parameter!"},
        {83, 1, 99, "Parameter must be from 1 to 99"},
        {84, 0, "2047", "Parameter must be from 0 to 2047"},
        {85, {}, {}, "Message Does Not Exist!"},
        {86, {}, {}, "Can Not Branch to Itself!"},
        {90, {}, {}, "Wire Already Exists as Double!"},
        {112, {}, {}, ""},
        {113, {}, {}, ""},
        {114, {}, {}, "Connector/Pin/Wire Exists!"},
        {115, {}, {}, "Connector/Pin Already Contains Wire Definition!"},
        {116, {}, {}, "Connector/Pin is Unconnected Elsewhere!"},
        {999, {}, {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetValidationErrorText(c.code, c.a, c.b), QString(c.text)) << c.code;
}

TEST_F(FieldDefTest, ShowValidationErrorTitleButtonAndIcon)
{
    const CFieldDef zero = intRule(0, 1023);
    modDataValidation::ShowValidationError(14, &zero);
    modDataValidation::ShowValidationError(113);  // an empty text still shows its box
    ASSERT_EQ(fakes.prompts->shown.size(), 2);
    const auto& m = fakes.prompts->shown[0];
    EXPECT_EQ(m.text, "Number must be Greater Than or Equal To 0!");
    EXPECT_EQ(m.title, "TAVO Error - 14");
    EXPECT_EQ(m.buttons, ports::Buttons::OK);
    EXPECT_EQ(m.icon, ports::Icon::None);
    EXPECT_EQ(fakes.prompts->shown[1].title, "TAVO Error - 113");
    EXPECT_EQ(fakes.prompts->shown[1].text, "");
}

TEST_F(FieldDefTest, SharedHelpers)
{
    using namespace modDataValidation;
    EXPECT_TRUE(WantsMessage(0));
    EXPECT_FALSE(WantsMessage(1));
    EXPECT_FALSE(WantsMessage(3));
    EXPECT_TRUE(WantsMessage(2));
    EXPECT_FALSE(HasValue(QVariant()));
    EXPECT_FALSE(HasValue(QString("")));
    EXPECT_TRUE(HasValue(QString(" ")));
    EXPECT_TRUE(HasValue(0));
    EXPECT_EQ(ToLong(QString(" 12 ")), 12);
    EXPECT_EQ(ToLong(QString("2.5")), 2);
    EXPECT_EQ(ToLong(QString("x")), 0);
    // A text is read as keys type a number.
    EXPECT_EQ(ToLong(QString("1,5")), 0);
    EXPECT_EQ(ToLong(QString("&H10")), 0);
    EXPECT_EQ(ToLong(QString("1e2")), 0);
    EXPECT_EQ(NzString(QVariant::fromValue(nullptr)), "");
    EXPECT_EQ(NzString(7), "7");
}

TEST_F(FieldDefTest, CountMatchingRowsComparesTrimmedAndNumbersByValue)
{
    RowStore s;
    s.ReDim(1, 4, 0, 2);
    s.SetValue(1, 0, 12);
    s.SetValue(2, 0, QString(" J1 "));
    s.SetValue(2, 1, QString("A"));
    s.SetValue(3, 0, QString("J1"));
    s.SetValue(3, 1, QString("a"));
    s.SetValue(4, 0, QString("J1"));
    s.SetValue(4, 1, QString("A"));
    s.SetValue(4, 2, QString("W1"));
    using modDataValidation::CountMatchingRows;
    EXPECT_EQ(CountMatchingRows(s, QString(" 12 "), 0), 1);  // the candidate is trimmed too
    EXPECT_EQ(CountMatchingRows(s, 12, 0), 1);
    EXPECT_EQ(CountMatchingRows(s, QString("J1"), 0), 3);
    EXPECT_EQ(CountMatchingRows(s, QString("J1"), 0, QString("A"), 1), 2);  // case kept
    EXPECT_EQ(CountMatchingRows(s, QString("J1"), 0, QString("A"), 1, QString("W1"), 2), 1);
    EXPECT_EQ(CountMatchingRows(s, QString("J1"), 0, QString("A"), 1, QVariant(), -1, 4), 1);
    EXPECT_EQ(CountMatchingRows(s, 12, 0, QVariant(), -1, QVariant(), -1, 1), 0);  // skipping the only match
    EXPECT_EQ(CountMatchingRows(s, 12, 0, QVariant(), -1, QVariant(), -1, QVariant::fromValue(nullptr)), 1);
}

TEST_F(FieldDefTest, CollectMatchingValuesCountsDistinctPinsIgnoringCase)
{
    RowStore s;
    s.ReDim(1, 4, 0, 1);
    const char* rows[][2] = {{"X", "A1"}, {"X", "a1"}, {"X", "2"}, {"Y", "3"}};
    for (int r = 0; r < 4; ++r) {
        s.SetValue(r + 1, 0, QString(rows[r][0]));
        s.SetValue(r + 1, 1, QString(rows[r][1]));
    }
    EXPECT_EQ(modDataValidation::CollectMatchingValues(s, QString("X"), 0, "3", 1, 1), 2);
    EXPECT_EQ(modDataValidation::CollectMatchingValues(s, QString("X"), 0, "NEW", 1, 0), 3);
}

namespace {

// Cells that compare in every way SameCellValue knows: numbers of several
// types, texts that read as numbers (with blanks, in other forms), texts that
// do not, blanks, Empty, Null, -0 and NaN.
QList<QVariant> trickyValues()
{
    return {QVariant(12),          QVariant(12.0),          QVariant(qint16(12)),    QVariant(-0.0),
            QVariant(0),           QVariant(std::nan("")), QVariant(1.5),           QString("12"),
            QString(" 12 "),       QString("12.0"),         QString("012"),          QString("1.5"),
            QString("J1"),         QString(" J1"),          QString("j1"),           QString(""),
            QString("  "),         QString("0"),            QVariant(),              QVariant::fromValue(nullptr),
            QString("NaN"),        QString("-0")};
}

}  // namespace

// The index a paste checks its rows with answers as the scan of the store
// does, for every kind of candidate, one to three columns, every row
// skipped, and after rows were added or changed (told or not).
TEST_F(FieldDefTest, MatchIndexAnswersAsTheScan)
{
    using namespace modDataValidation;
    const QList<QVariant> values = trickyValues();
    const int n = int(values.size());
    RowStore s;
    s.ReDim(1, n, 0, 2);
    for (int r = 1; r <= n; ++r) {
        s.SetValue(r, 0, values[r - 1]);
        s.SetValue(r, 1, values[(r * 7) % n]);
        s.SetValue(r, 2, values[(r * 5 + 3) % n]);
    }
    auto compare = [&](const char* when) {
        const QList<QVariant> skips{QVariant(), QVariant::fromValue(nullptr), 0, 1, n / 2, s.RowCount(),
                                    s.RowCount() + 1};
        int checked = 0;
        for (const QVariant& a : values) {
            for (const QVariant& skip : skips) {
                const qint32 scan1 = CountMatchingRows(s, a, 0, QVariant(), -1, QVariant(), -1, skip);
                const qint32 scan2 = CountMatchingRows(s, a, 0, a, 1, QVariant(), -1, skip);
                const qint32 scan3 = CountMatchingRows(s, a, 0, values[3], 1, a, 2, skip);
                const qint32 scanC = CollectMatchingValues(s, a, 0, "J1", 1, 1);
                const qint32 scanE = CollectMatchingValues(s, a, 1, "NEW", 2, 0);
                MatchIndexScope index;
                EXPECT_EQ(CountMatchingRows(s, a, 0, QVariant(), -1, QVariant(), -1, skip), scan1) << when;
                EXPECT_EQ(CountMatchingRows(s, a, 0, a, 1, QVariant(), -1, skip), scan2) << when;
                EXPECT_EQ(CountMatchingRows(s, a, 0, values[3], 1, a, 2, skip), scan3) << when;
                EXPECT_EQ(CollectMatchingValues(s, a, 0, "J1", 1, 1), scanC) << when;
                EXPECT_EQ(CollectMatchingValues(s, a, 1, "NEW", 2, 0), scanE) << when;
                checked += scan1 + scan2 + scan3;
            }
        }
        EXPECT_GT(checked, 0) << "some candidates match";
    };
    compare("as filled");

    // One scope over changes: a row added and a row changed that it is told
    // about, and a change it is not told about (found by the revision). The
    // same changes to a copy, answered by the scan, give the same answers.
    auto answers = [&values](const RowStore& store) {
        std::vector<qint32> out;
        for (const QVariant& a : values) {
            out.push_back(CountMatchingRows(store, a, 0, a, 1));
            out.push_back(CollectMatchingValues(store, a, 0, "X", 1, 0));
        }
        return out;
    };
    auto addRow = [](RowStore& store) {
        store.InsertRow(store.RowCount() + 1);
        store.SetValue(store.RowCount(), 0, QString("12"));
        store.SetValue(store.RowCount(), 1, 12);
    };
    RowStore copy = s;
    std::vector<std::vector<qint32>> indexed, scanned;
    {
        MatchIndexScope index;
        (void)answers(s);
        quint64 rev = s.Revision();
        addRow(s);
        index.RowAdded(s, s.RowCount(), rev);
        indexed.push_back(answers(s));
        rev = s.Revision();
        s.SetValue(2, 0, QString("J1"));
        index.RowChanged(s, 2, rev);
        indexed.push_back(answers(s));
        s.SetValue(3, 1, QString("J1"));
        indexed.push_back(answers(s));
    }
    addRow(copy);
    scanned.push_back(answers(copy));
    copy.SetValue(2, 0, QString("J1"));
    scanned.push_back(answers(copy));
    copy.SetValue(3, 1, QString("J1"));
    scanned.push_back(answers(copy));
    EXPECT_EQ(indexed, scanned);
    EXPECT_NE(scanned[0], scanned[1]);
}

// Rows judged one after another count for the matches only once admitted:
// before each row is admitted, every kind of candidate is answered as the
// scan of a store holding only the rows admitted so far answers it.
TEST_F(FieldDefTest, AdmittedRowsAnswerAsTheScanOfTheRowsAdmitted)
{
    using namespace modDataValidation;
    const QList<QVariant> values = trickyValues();
    const int n = int(values.size());
    RowStore s;
    s.ReDim(1, 2 * n, 0, 2);
    for (int r = 1; r <= 2 * n; ++r) {
        s.SetValue(r, 0, values[(r * 3) % n]);
        s.SetValue(r, 1, values[(r * 7) % n]);
        s.SetValue(r, 2, values[(r * 5 + 3) % n]);
    }
    auto answers = [&values](const RowStore& store) {
        std::vector<qint32> out;
        for (const QVariant& a : values) {
            out.push_back(CountMatchingRows(store, a, 0));
            out.push_back(CountMatchingRows(store, a, 0, a, 1));
            out.push_back(CountMatchingRows(store, a, 0, values[7], 1, a, 2));
            out.push_back(CountMatchingNames(store, a, 1));
            out.push_back(CountRows(store, {NameIn(0, a), ValueIn(1, a)}));
            out.push_back(CountRows(store, {NameIn(2, a), ValueIn(0, values[13]), NameIn(1, a)}));
            out.push_back(CollectMatchingValues(store, a, 0, "J1", 1, 1));
            out.push_back(CollectMatchingValues(store, a, 1, "NEW", 2, 0));
            out.push_back(CollectMatchingValues(store, a, 2, legacy::ToText(a), 0, 1));
        }
        return out;
    };
    // The scan of the rows before each row.
    std::vector<std::vector<qint32>> scanned;
    for (int admitted = 1; admitted <= s.RowCount(); ++admitted) {
        RowStore before = s;
        before.ReDim(1, admitted, 0, 2);
        scanned.push_back(answers(before));
    }
    std::vector<std::vector<qint32>> judged;
    {
        AdmittedRows rows(s);
        for (int r = 1; r <= s.RowCount(); ++r) {
            rows.Admit(r);
            judged.push_back(answers(s));
        }
    }
    ASSERT_EQ(judged.size(), scanned.size());
    for (size_t k = 0; k < judged.size(); ++k) EXPECT_EQ(judged[k], scanned[k]) << "after row " << k + 1;
}

// Texts made and dropped one after another, where each new one may take the
// memory of the one before, are each compared by their own characters.
TEST_F(FieldDefTest, TextsMadeOneAfterAnotherAreMatchedByTheirOwnCharacters)
{
    using namespace modDataValidation;
    RowStore s;
    s.ReDim(1, 2, 0, 1);
    s.SetValue(1, 0, QString("J1"));
    s.SetValue(1, 1, QString("7"));
    s.SetValue(2, 0, QString("K22"));
    s.SetValue(2, 1, QString("8"));
    const char* asked[] = {"J1", "Q1", "j1", "K22", "K23", "J1", "J2", "k22"};
    const qint32 rows[] = {1, 0, 0, 1, 0, 1, 0, 0};
    const qint32 names[] = {1, 0, 1, 1, 0, 1, 0, 1};
    MatchIndexScope index;
    for (int round = 0; round < 20; ++round)
        for (size_t i = 0; i < std::size(asked); ++i) {
            const QString text = QString::fromLatin1(asked[i]);
            EXPECT_EQ(CountMatchingRows(s, text, 0), rows[i]) << asked[i];
            EXPECT_EQ(CountMatchingNames(s, QString::fromLatin1(asked[i]), 0), names[i]) << asked[i];
            EXPECT_EQ(CountRows(s, {NameIn(0, QString::fromLatin1(asked[i])), ValueIn(1, QString::number(7 + int(i % 2)))}),
                      i == 0 || i == 2 || i == 3 || i == 7 ? 1 : 0)
                << asked[i];
        }
}
