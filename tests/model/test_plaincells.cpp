// The column rules read the cells a saved program holds (plain printable
// texts, digits alone) in place; what they answer for such a cell is what
// they answer for the same value read the long way, with outer blanks about
// it, which the rules set aside.
#include "model/CFieldDef.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "support/fakeports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using modGridSupport::NewFieldDef;

namespace {

// The fakes are a member, so they exist before SetUp resets the global state and last until the
// test's end.
class PlainCells : public ::testing::Test {
protected:
    void SetUp() override { modGlobals::ResetState(); }
    testsupport::FakePorts fakes;
};

// Two types, required or not, five lengths and eight ranges give 160 rules. The tests compare two
// readings under the same rule, so odd ranges are welcome here: they need not make sense as a
// column, only answer alike both ways.
std::vector<CFieldDef> NumberRules()
{
    std::vector<CFieldDef> rules;
    for (const qint32 type : {qint32(CFieldDef::Integer), qint32(CFieldDef::Decimal)})
        for (const bool required : {true, false})
            for (const qint32 length : {0, 1, 3, 5, 9}) {
                rules.push_back(NewFieldDef(type, required, length));
                rules.push_back(NewFieldDef(type, required, length, 0, 999));
                rules.push_back(NewFieldDef(type, required, length, 1, 2047));
                rules.push_back(NewFieldDef(type, required, length, 5, 15));
                rules.push_back(NewFieldDef(type, required, length, -100, 127));
                // The upper limit 9.5 is rounded to 10, so by range 10 still passes while 0 falls
                // below 0.5.
                rules.push_back(NewFieldDef(type, required, length, 0.5, 9.5));
                // This lower limit is no number, and the upper limit of the next rule is a number
                // far past a Long. Both ways of reading a cell must agree on such rules too.
                rules.push_back(NewFieldDef(type, required, length, QString("x"), 10));
                rules.push_back(NewFieldDef(type, required, length, 0, QString("1e20")));
            }
    return rules;
}

// Each of the 25 texts is judged under each of the 160 rules, 4000 comparisons. No code is written
// down as expected: the blanked reading is the measure for the plain one, so an error common to
// both would not show here.
TEST_F(PlainCells, DigitsAloneAreJudgedAndStoredAsTheSameNumberWithBlanks)
{
    // Many values sit on both sides of a limit in NumberRules: 15 and 16, 127 and 128, 999 and
    // 1000, 2047 and 2048. Leading zeros lengthen a text without changing its number, which sets
    // the length rule against the range rule. 2147483647 is the largest Long and 99999999999 lies
    // past it.
    const char* digits[] = {"0",     "00",     "5",       "05",      "7",         "9",         "10",
                            "15",    "16",     "077",     "127",     "128",       "999",       "1000",
                            "2047",  "2048",   "0000",    "00000",   "12345",     "99999",     "123456789",
                            "999999999", "000000001", "2147483647", "99999999999"};
    int compared = 0;
    for (const CFieldDef& rule : NumberRules())
        for (const char* d : digits) {
            const QVariant plain = QString::fromLatin1(d);
            // The outer blanks keep this cell from being digits alone, so it takes the long way.
            // If the blanks were dropped, both cells would be read the same way and the test would
            // compare nothing.
            const QVariant blanked = QString(QStringLiteral(" ") + QString::fromLatin1(d) + QStringLiteral(" "));
            const QString what = QStringLiteral("%1 in type %2, length %3, range %4..%5")
                                     .arg(QString::fromLatin1(d))
                                     .arg(rule.eFieldType)
                                     .arg(rule.Length)
                                     .arg(legacy::ToText(rule.MinValue), legacy::ToText(rule.MaxValue));
            ASSERT_EQ(rule.Check(plain), rule.Check(blanked)) << what.toStdString();
            // A number too large to keep stays the text it was.
            const QVariant stored = rule.StoredValue(plain), storedBlanked = rule.StoredValue(blanked);
            // The type is compared by itself because QVariant's equality converts between numeric
            // types: a whole 5 equals a double 5.0, so the comparison of values alone would miss a
            // number stored in the wrong type.
            ASSERT_EQ(stored.typeId(), storedBlanked.typeId()) << what.toStdString();
            // When the blanked cell comes back unchanged, no number was stored, and the plain cell
            // must then come back as its own text, without blanks. In the other case both must
            // hold the same number.
            ASSERT_EQ(stored, storedBlanked == blanked ? plain : storedBlanked) << what.toStdString();
            ++compared;
        }
    // Guards against a pass with nothing compared, should the list of rules or digits ever become
    // empty.
    EXPECT_GT(compared, 0);
}

// 21 texts under 24 rules. The expected code is put together from the two separate checks, so
// Check is held to their order as well as to their answers.
TEST_F(PlainCells, TextsAreJudgedAsTheCharacterAndLengthChecksJudgeThem)
{
    // The letters up to L are 12 characters and just fit the longest length tried; up to M they
    // are 13 and do not. The rest mixes inner and outer blanks, tildes, control characters and
    // letters past ASCII.
    const QString texts[] = {QString("J1"),          QString("C123"),     QString("1-005"),   QString("(none)"),
                             QString("A B"),         QString("A~B"),      QString("~"),       QString(" "),
                             QString(""),            QString("  X  "),    QString("ABCDEFGHIJKL"),
                             QString("ABCDEFGHIJKLM"), QString("a\tb"),   QString("!}"),      QString("x") + QChar(0x7F),
                             QString("x") + QChar(0x1F), QString("caf") + QChar(0xE9), QString("A") + QChar(0x20AC),
                             QString("A  B"),        QString(" ~ "),      QString("}")};
    for (const bool required : {true, false})
        for (const bool blanks : {false, true})
            for (const bool tilde : {false, true})
                for (const qint32 length : {1, 4, 12}) {
                    CFieldDef rule = NewFieldDef(CFieldDef::Text, required, length);
                    rule.TakesBlanks = blanks;
                    rule.TakesTilde = tilde;
                    for (const QString& t : texts) {
                        const QVariant cell = t;
                        qint32 expected = rule.CheckCharacters(cell);
                        // The length check is asked only when the characters pass, so a text that
                        // breaks both rules must answer the character's code.
                        if (expected == 0) expected = modDataValidation::CheckText(cell, required, length);
                        EXPECT_EQ(rule.Check(cell), expected)
                            << t.toStdString() << " required " << required << " blanks " << blanks << " tilde "
                            << tilde << " length " << length;
                    }
                }
}

// A character put among printable ones, at each place of texts of every
// length up to nine (the check takes them four at a time), with blanks about
// them or not: the rule answers as its character and length checks do.
struct PlacedCharacter {
    // The name becomes the last part of the test's name, so it may hold only letters and digits
    // and must differ from the others.
    const char* name;
    char16_t c;
};

void PrintTo(const PlacedCharacter& p, std::ostream* os) { *os << p.name; }

class PlacedCharacters : public PlainCells, public ::testing::WithParamInterface<PlacedCharacter> {};

// Lengths n from 0 to 9 with each place at from 0 to n give 55 pairs; four sorts of outer blanks
// and 24 rules make 5280 texts for each character.
TEST_P(PlacedCharacters, TextsAreJudgedAsTheCharacterAndLengthChecksJudgeThem)
{
    const QString letters = QStringLiteral("AZaz09!}#");
    // Blanks before, after or on both sides shift where the text begins, and so which characters
    // fall into one group of four. Nine letters with two blanks on each side make 13 characters,
    // past the length of 12 only if the outer blanks were counted.
    const QString blanks[][2] = {{"", ""}, {" ", ""}, {"", " "}, {"  ", "  "}};
    for (const bool required : {true, false})
        for (const bool takesBlanks : {false, true})
            for (const bool takesTilde : {false, true})
                for (const qint32 length : {4, 7, 12}) {
                    CFieldDef rule = NewFieldDef(CFieldDef::Text, required, length);
                    rule.TakesBlanks = takesBlanks;
                    rule.TakesTilde = takesTilde;
                    // With n = 5 and at = 4 the character is the one left over after a group of
                    // four; with n = 8 and at = 7 it is the last of the second group. Texts
                    // shorter than four never fill a group.
                    for (qsizetype n = 0; n <= letters.size(); ++n)
                        // at n: none put.
                        for (qsizetype at = 0; at <= n; ++at)
                            for (const auto& about : blanks) {
                                QString text = letters.left(n);
                                // The character replaces a letter, so the text keeps its length n.
                                // The condition is needed because at = n lies one past the end.
                                if (at < n) text[at] = QChar(GetParam().c);
                                const QVariant cell = about[0] + text + about[1];
                                qint32 expected = rule.CheckCharacters(cell);
                                if (expected == 0) expected = modDataValidation::CheckText(cell, required, length);
                                // A mismatch ends the test for this character at once, so the text
                                // in the message is the first that failed, not one of thousands.
                                ASSERT_EQ(rule.Check(cell), expected)
                                    << '"' << cell.toString().toStdString() << "\" required " << required
                                    << " blanks " << takesBlanks << " tilde " << takesTilde << " length " << length;
                            }
                }
}

// The codes stand on both sides of the printable range's edges: 0x1F, 0x20 and 0x21 below, 0x7D to
// 0x80 above. 0x0141 and 0x8041 have the low byte of the letter A and 0x2020 that of a blank, so a
// check that dropped the high byte would take them for plain characters. 0xD83D is half of a
// surrogate pair, standing alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlacedCharacters,
    ::testing::Values(PlacedCharacter{"Nul", 0x00}, PlacedCharacter{"Tab", 0x09}, PlacedCharacter{"UnitSeparator", 0x1F},
                      PlacedCharacter{"Blank", 0x20}, PlacedCharacter{"Exclamation", 0x21},
                      PlacedCharacter{"CloseBrace", 0x7D}, PlacedCharacter{"Tilde", 0x7E},
                      PlacedCharacter{"Delete", 0x7F}, PlacedCharacter{"FirstPastAscii", 0x80},
                      PlacedCharacter{"NoBreakSpace", 0xA0}, PlacedCharacter{"EAcute", 0xE9},
                      PlacedCharacter{"YDiaeresis", 0xFF}, PlacedCharacter{"LowByteALetter", 0x0141},
                      PlacedCharacter{"LowByteABlank", 0x2020}, PlacedCharacter{"TopBitALetter", 0x8041},
                      PlacedCharacter{"Euro", 0x20AC},
                      PlacedCharacter{"FullwidthExclamation", 0xFF01}, PlacedCharacter{"HighSurrogate", 0xD83D},
                      PlacedCharacter{"LastCode", 0xFFFF}),
    [](const ::testing::TestParamInfo<PlacedCharacter>& info) { return std::string(info.param.name); });

// The limits of a number's range, as a column rule may hold them: a bound
// is read as legacy::ToDouble (the lower) and legacy::TryCLng (the upper)
// read it; an Empty one holds nothing, one that is no number (or no whole
// number of Long size, above) makes every number invalid.
struct RangeCase {
    // low and high are variants because the type of a limit matters as much as its value: the same
    // limit may come as a whole number, a double, a text, a null or nothing.
    const char* name;
    QVariant low, high;
    double number;
    qint32 code;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeLimits : public PlainCells, public ::testing::WithParamInterface<RangeCase> {};

// CheckRange is asked directly for each case. Where the number can also be written as a cell of
// digits, a rule with the same limits must give the same code.
TEST_P(RangeLimits, AreReadAsTheConversionsReadThem)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(modDataValidation::CheckRange(c.number, c.low, c.high), c.code);
    // A rule holding them answers so for the number's digits alone.
    if (c.number >= 0 && c.number == std::floor(c.number) && c.number < 1e9) {
        // Length 0 sets no limit on the digits: with the range 5 to 15, the two digits of 16 must
        // answer AboveMaximum and not a length code.
        const CFieldDef rule = NewFieldDef(CFieldDef::Integer, true, 0, c.low, c.high);
        // Only a variant that holds nothing is left out here. One made from nullptr is valid, so
        // the null limits are tried through the rule as well.
        if (c.low.isValid() && c.high.isValid()) {
            EXPECT_EQ(rule.Check(QString::number(qint64(c.number))), c.code);
        }
    }
}

using namespace modDataValidation;
// Kept as doubles so that one below and one above the Long range can be written: kLongMax + 1 is
// exactly 2147483648 here, but would overflow as a qint32.
const double kLongMin = double(std::numeric_limits<qint32>::min());
const double kLongMax = double(std::numeric_limits<qint32>::max());

// The two limits are read differently. 9.5 and 10.5 both round to 10 as upper limits, so 10 passes
// and 10.2 doesn't, while 0.5 as a lower limit stays as it is. An upper limit of 3e9 makes even 5
// invalid, yet a lower limit of -5000000000 is taken and lets -4e9 pass. A null limit is an error,
// where a missing one is no limit. True as the upper limit reads as -1, as in Visual Basic, so 0
// is already above it.
INSTANTIATE_TEST_SUITE_P(
    Limits, RangeLimits,
    ::testing::Values(
        RangeCase{"WholeNumbersInside", 5, 15, 5, Valid}, RangeCase{"WholeNumbersAtTheTop", 5, 15, 15, Valid},
        RangeCase{"WholeNumbersBelow", 5, 15, 4, BelowMinimum},
        RangeCase{"WholeNumbersJustBelow", 5, 15, 4.99, BelowMinimum},
        RangeCase{"WholeNumbersAbove", 5, 15, 16, AboveMaximum},
        RangeCase{"WholeNumbersJustAbove", 5, 15, 15.01, AboveMaximum},
        RangeCase{"DoubleLowInside", 0.5, 10, 0.5, Valid}, RangeCase{"DoubleLowBelow", 0.5, 10, 0, BelowMinimum},
        // An upper limit is a whole number, rounded half to even.
        RangeCase{"DoubleHighRoundsUp", 0, 9.5, 10, Valid},
        RangeCase{"DoubleHighRoundedUpAbove", 0, 9.5, 10.2, AboveMaximum},
        RangeCase{"DoubleHighRoundsDown", 0, 10.5, 10.2, AboveMaximum},
        RangeCase{"DoubleHighPastLong", 0, 3e9, 5, InvalidNumber},
        RangeCase{"DefaultLimitsLowest", double(-2147483648.0), qint32(2147483647), kLongMin, Valid},
        RangeCase{"DefaultLimitsBelow", double(-2147483648.0), qint32(2147483647), kLongMin - 1, BelowMinimum},
        RangeCase{"DefaultLimitsHighest", double(-2147483648.0), qint32(2147483647), kLongMax, Valid},
        RangeCase{"DefaultLimitsAbove", double(-2147483648.0), qint32(2147483647), kLongMax + 1, AboveMaximum},
        RangeCase{"TextLimitsInside", QString(" 3 "), QString("12"), 12, Valid},
        RangeCase{"TextLowBelow", QString(" 3 "), QString("12"), 2, BelowMinimum},
        RangeCase{"TextHighAbove", QString(" 3 "), QString("12"), 13, AboveMaximum},
        RangeCase{"TextLowNoNumber", QString("x"), 10, 5, InvalidNumber},
        RangeCase{"TextHighNoNumber", 0, QString("x"), 5, InvalidNumber},
        RangeCase{"TextHighEmpty", 0, QString(""), 5, InvalidNumber},
        RangeCase{"NoLow", QVariant(), 10, -1e12, Valid}, RangeCase{"NoHigh", 0, QVariant(), 1e12, Valid},
        RangeCase{"NoLowAbove", QVariant(), 10, 11, AboveMaximum},
        RangeCase{"NullLow", QVariant::fromValue(nullptr), 10, 5, InvalidNumber},
        RangeCase{"NullHigh", 0, QVariant::fromValue(nullptr), 5, InvalidNumber},
        RangeCase{"ShortLow", QVariant::fromValue(qint16(-3)), 10, -4, BelowMinimum},
        RangeCase{"ShortHigh", 0, QVariant::fromValue(qint16(20)), 21, AboveMaximum},
        RangeCase{"LongLongHigh", 0, QVariant::fromValue(qint64(20)), 21, AboveMaximum},
        RangeCase{"LongLongHighPastLong", 0, QVariant::fromValue(qint64(3000000000LL)), 5, InvalidNumber},
        RangeCase{"LongLongLow", QVariant::fromValue(qint64(-5000000000LL)), 10, -4e9, Valid},
        RangeCase{"FloatLow", QVariant::fromValue(0.25f), 10, 0.2, BelowMinimum},
        RangeCase{"TrueHigh", 0, true, 0, AboveMaximum}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

}  // namespace
