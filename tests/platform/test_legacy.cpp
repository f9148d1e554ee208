#include "platform/legacy.h"

#include <QDate>
#include <QTime>
#include <gtest/gtest.h>

#include <cmath>

using namespace legacy;

namespace {

// Wraps a UTF-8 literal as a text value. fromUtf8 turns "" into an empty QString that is not null,
// so text("") stands for an entered but empty text, apart from Empty() and Null().
QVariant text(const char* s) { return QVariant(QString::fromUtf8(s)); }

// Only the plain blank U+0020 is trimmed, and the first other character stops the trimming. So "
// \tab\t " loses one blank at each end and keeps its tabs, while "\t ab \t" keeps even its blanks
// because the tabs stand outside them.
TEST(LegacyTrim, RemovesBlanksOnly)
{
    struct Case {
        const char* name;
        QString in, trim, ltrim, rtrim;
    };
    const Case cases[] = {
        {"blanks both sides", "  ab c  ", "ab c", "ab c  ", "  ab c"},
        {"tabs stay", "\t ab \t", "\t ab \t", "\t ab \t", "\t ab \t"},
        {"blanks outside tabs go", " \tab\t ", "\tab\t", "\tab\t ", " \tab\t"},
        {"only blanks", "   ", "", "", ""},
        {"empty", "", "", "", ""},
        {"non-breaking space stays", QString(QChar(0xA0)) + "x ", QString(QChar(0xA0)) + "x",
         QString(QChar(0xA0)) + "x ", QString(QChar(0xA0)) + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Trim(c.in), c.trim);
        EXPECT_EQ(LTrim(c.in), c.ltrim);
        EXPECT_EQ(RTrim(c.in), c.rtrim);
    }
}

// Three values that look alike on screen must stay apart: Empty() converts as 0 or "", Null()
// makes CLng and CStr throw, and an empty text is good as text but not as a number.
TEST(LegacyValues, EmptyNullAndEmptyTextAreDistinct)
{
    const QVariant empty = Empty();
    const QVariant null = Null();
    const QVariant blank = text("");

    EXPECT_TRUE(IsEmpty(empty));
    EXPECT_FALSE(IsNull(empty));
    EXPECT_TRUE(IsNull(null));
    EXPECT_FALSE(IsEmpty(null));
    EXPECT_FALSE(IsEmpty(blank));
    EXPECT_FALSE(IsNull(blank));

    // IsNumeric foretells the conversions below: Empty counts as a number and converts to 0,
    // whereas Null and "" do not count and make CLng throw.
    EXPECT_TRUE(IsNumeric(empty));
    EXPECT_FALSE(IsNumeric(null));
    EXPECT_FALSE(IsNumeric(blank));

    EXPECT_EQ(CLng(empty), 0);
    EXPECT_THROW(CLng(null), ConversionError);
    EXPECT_THROW(CLng(blank), ConversionError);

    EXPECT_EQ(CStr(empty), QString(""));
    // The == of QString holds a null and an empty string to be equal, so the line above cannot
    // tell them apart and isNull has to be checked by itself.
    EXPECT_FALSE(CStr(empty).isNull());
    EXPECT_THROW(CStr(null), ConversionError);
    // ToText is the forgiving partner of CStr: the Null that makes CStr throw comes back here as
    // an empty text.
    EXPECT_EQ(ToText(null), QString(""));
    EXPECT_EQ(CStr(blank), QString(""));
}

TEST(LegacyIsNumeric, Table)
{
    struct Case {
        const char* name;
        QVariant value;
        bool numeric;
        double value_if_numeric;
    };
    // Hex text takes the sign of the narrowest width that holds it. &HFFFF fills 16 bits and reads
    // as 65535 - 65536 = -1, &H10000 needs a 17th bit and reads as plain 65536, &HFFFFFFFF fills
    // 32 bits and is -1 again, and &H100000000 no longer fits and is refused. Commas are skipped
    // after a digit, even at the end ("12," is 12), but not at the start (",5"). D serves as an
    // exponent letter like E.
    const Case cases[] = {
        {"plain", text("12"), true, 12},
        {"leading zeros", text("007"), true, 7},
        {"fifteen digits", text("999999999999999"), true, 999999999999999.0},
        {"sixteen digits", text("1234567890123456"), true, 1234567890123456.0},
        {"digits then blank inside", text("12 3"), false, 0},
        {"short value", QVariant::fromValue(short(-12)), true, -12},
        {"surrounding blanks", text(" 12 "), true, 12},
        {"negative decimal", text("-3.5"), true, -3.5},
        {"plus sign", text("+4"), true, 4},
        {"leading point", text(".5"), true, 0.5},
        {"trailing point", text("5."), true, 5},
        {"exponent", text("1e3"), true, 1000},
        {"negative exponent", text("25E-2"), true, 0.25},
        {"D exponent", text("1d3"), true, 1000},
        {"upper D exponent", text("2D2"), true, 200},
        {"thousands", text("1,000"), true, 1000},
        {"thousands with decimals", text("1,234,567.5"), true, 1234567.5},
        {"hex", text("&H1F"), true, 31},
        {"hex lower case", text("&h1f"), true, 31},
        {"hex 16-bit wraps", text("&HFFFF"), true, -1},
        {"hex beyond 16 bits", text("&H10000"), true, 65536},
        {"hex 32-bit wraps", text("&HFFFFFFFF"), true, -1},
        {"octal", text("&O17"), true, 15},
        {"octal without letter", text("&17"), true, 15},
        {"number value", QVariant(2.5), true, 2.5},
        {"integer value", QVariant(7), true, 7},
        {"True is -1", QVariant(true), true, -1},
        {"False is 0", QVariant(false), true, 0},
        {"Empty is 0", Empty(), true, 0},
        {"empty text", text(""), false, 0},
        {"blanks only", text("   "), false, 0},
        {"Null", Null(), false, 0},
        {"letters", text("abc"), false, 0},
        {"trailing letter", text("12a"), false, 0},
        {"digits and a dash", text("0-001"), false, 0},
        {"digits and a plus", text("12+3"), false, 0},
        {"trailing comma", text("12,"), true, 12},
        {"digits, comma, letter", text("12,a"), false, 0},
        {"inner blank", text("1 2"), false, 0},
        {"point only", text("."), false, 0},
        {"sign only", text("-"), false, 0},
        {"exponent without digits", text("1e"), false, 0},
        {"leading comma", text(",5"), false, 0},
        {"tab around", text("\t5"), false, 0},
        {"hex without digits", text("&H"), false, 0},
        {"hex bad digit", text("&H1G"), false, 0},
        {"octal bad digit", text("&O8"), false, 0},
        {"hex too large", text("&H100000000"), false, 0},
        {"too large for a double", text("1e400"), false, 0},
        {"date", QVariant(QDateTime(QDate(2020, 1, 1), QTime(0, 0))), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsNumeric(c.value), c.numeric);
        const std::optional<double> d = ToDouble(c.value);
        // A failing ASSERT leaves the whole test, so the rows after the first disagreement do not
        // run.
        ASSERT_EQ(d.has_value(), c.numeric);
        if (d) {
            EXPECT_DOUBLE_EQ(*d, c.value_if_numeric);
        }
    }
}

TEST(LegacyRounding, HalvesToEven)
{
    struct Case {
        double in, out;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                          {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundHalfEven(c.in), c.out);
    }
}

// The value is first read as a number, then rounded, then checked against the range. Text
// therefore rounds as a double does: "2.5" gives 2.
TEST(LegacyCLng, ConvertsAndRoundsHalvesToEven)
{
    struct Case {
        const char* name;
        QVariant in;
        qint32 out;
    };
    // -2147483648.5 lies below the range, yet its even neighbour is -2147483648, so it passes only
    // because rounding comes before the range check. The date row is day 2 plus 18/24, that is
    // 2.75, which rounds to 3. The minimum is written -2147483647 - 1 because 2147483648 does not
    // fit an int before the minus is applied.
    const Case cases[] = {
        {"2.5", QVariant(2.5), 2},
        {"3.5", QVariant(3.5), 4},
        {"-2.5", QVariant(-2.5), -2},
        {"-3.5", QVariant(-3.5), -4},
        {"text 2.5", text("2.5"), 2},
        {"text -0.5", text(" -0.5 "), 0},
        {"text thousands", text("1,500"), 1500},
        {"text exponent", text("1.5e1"), 15},
        {"hex", text("&H7FFFFFFF"), 2147483647},
        {"max", text("2147483647"), 2147483647},
        {"min", text("-2147483648"), -2147483647 - 1},
        {"half below min rounds to even min", QVariant(-2147483648.5), -2147483647 - 1},
        {"True", QVariant(true), -1},
        {"Empty", Empty(), 0},
        {"date", QVariant(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CLng(c.in), c.out);
        // The Try form has to agree with the throwing one in value too, not only in whether it
        // succeeds.
        EXPECT_EQ(TryCLng(c.in), std::optional<qint32>(c.out));
    }
}

TEST(LegacyCLng, FailsOnOverflowNullAndNonNumbers)
{
    struct Case {
        const char* name;
        QVariant in;
    };
    // 2147483647.5 is inside the range until it is rounded: the even neighbour is 2147483648, one
    // past the maximum. NaN needs refusing in its own right, as it compares false with both
    // limits.
    const Case cases[] = {
        {"2147483648", text("2147483648")},
        {"-2147483649", text("-2147483649")},
        {"2147483647.5 rounds up past max", QVariant(2147483647.5)},
        {"huge double", QVariant(1e20)},
        {"Null", Null()},
        {"empty text", text("")},
        {"blanks", text("  ")},
        {"not a number", text("12x")},
        {"NaN", QVariant(std::nan(""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(CLng(c.in), ConversionError);
        EXPECT_FALSE(TryCLng(c.in).has_value());
    }
}

// The same steps as CLng with 16-bit limits: round halves to even, then check the range.
TEST(LegacyCInt, SixteenBitRange)
{
    EXPECT_EQ(CInt(text("32767")), 32767);
    EXPECT_EQ(CInt(text("-32768")), -32768);
    // Halves at the limits: 32766.5 goes down to the even 32766 and -32768.5 to the even -32768,
    // both in range, while 32767.5 below goes up to 32768 and throws.
    EXPECT_EQ(CInt(QVariant(32766.5)), 32766);
    EXPECT_EQ(CInt(QVariant(-32768.5)), -32768);
    EXPECT_EQ(CInt(text("&HFFFF")), -1);
    EXPECT_THROW(CInt(text("32768")), ConversionError);
    EXPECT_THROW(CInt(QVariant(32767.5)), ConversionError);
    EXPECT_THROW(CInt(text("-32769")), ConversionError);
    EXPECT_THROW(CInt(Null()), ConversionError);
    EXPECT_THROW(CInt(text("")), ConversionError);
    EXPECT_FALSE(TryCInt(text("40000")).has_value());
    // Whole-number cells: in range as they are, outside it an overflow.
    EXPECT_EQ(CInt(QVariant(int(-32768))), -32768);
    EXPECT_EQ(CInt(QVariant(int(32767))), 32767);
    EXPECT_THROW(CInt(QVariant(int(32768))), ConversionError);
    EXPECT_FALSE(TryCInt(QVariant(int(-40000))).has_value());
    EXPECT_EQ(CLng(QVariant(int(-2147483647 - 1))), -2147483647 - 1);
    EXPECT_EQ(TryCInt(text("-7")), std::optional<qint16>(-7));
}

// Numbers are written out in full, without an exponent or grouping, to at most 15 significant
// digits.
TEST(LegacyNumberToText, NoExponentFifteenDigits)
{
    struct Case {
        const char* name;
        double in;
        const char* out;
    };
    // Fifteen digits hide the binary remainder: 0.1 + 0.2 is 0.30000000000000004 as a double and
    // shows as 0.3. The price is paid by longer whole numbers, where 1234567890123456 loses its
    // last digit and shows as 1234567890123460.
    const Case cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"whole", 42.0, "42"},
        {"long min", -2147483648.0, "-2147483648"},
        {"small", 0.0001, "0.0001"},
        {"very small", 1.5e-10, "0.00000000015"},
        {"large", 1e20, "100000000000000000000"},
        {"sum rounds to 15 digits", 0.1 + 0.2, "0.3"},
        {"third", 1.0 / 3.0, "0.333333333333333"},
        {"negative fraction", -2.5, "-2.5"},
        {"rounds at 15th digit", 123456789.123456789, "123456789.123457"},
        {"16 digit whole rounds", 1234567890123456.0, "1234567890123460"},
        {"thousands not grouped", 1234567.0, "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberToText(c.in), QString::fromLatin1(c.out));
        EXPECT_EQ(CStr(QVariant(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(LegacyCStr, OtherTypes)
{
    struct Case {
        const char* name;
        QVariant in;
        const char* out;
    };
    // A 64-bit whole number must not pass through a double: 9007199254740993 is 2^53 + 1, which no
    // double holds. A float needs its own 7 digits, since 0.1f written to 15 would show
    // 0.100000001490116. A date leaves out its time at midnight, and day 0 (30 December 1899)
    // leaves out the date and shows the time alone.
    const Case cases[] = {
        {"True", QVariant(true), "True"},
        {"False", QVariant(false), "False"},
        {"int", QVariant(-2147483647 - 1), "-2147483648"},
        {"64-bit", QVariant(qint64(9007199254740993LL)), "9007199254740993"},
        {"float keeps 7 digits", QVariant(0.1f), "0.1"},
        {"text unchanged", text(" a b "), " a b "},
        {"date and time", QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 4))), "3/5/2024 2:03:04 PM"},
        {"morning", QVariant(QDateTime(QDate(2024, 12, 25), QTime(0, 0, 1))), "12/25/2024 12:00:01 AM"},
        {"midnight is date only", QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "3/5/2024"},
        {"day 0 is time only", QVariant(QDateTime(QDate(1899, 12, 30), QTime(6, 0))), "6:00:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CStr(c.in), QString::fromLatin1(c.out));
    }
}

// A date is a count of days from 30 December 1899, with the time of day as the fraction. Each row
// is checked in both directions.
TEST(LegacyOleDate, KnownValuesAndRoundTrip)
{
    struct Case {
        const char* name;
        QDate date;
        QTime time;
        double ole;
    };
    // Before day 0 the whole part counts backwards but the fraction still counts forwards from
    // midnight. 28 December 1899 at 18:00 is day -2 with 0.75 of a day, written -2.75 and not
    // -1.25, which is 29 December at 06:00.
    const Case cases[] = {
        {"day 0", QDate(1899, 12, 30), QTime(0, 0), 0.0},
        {"day 0 noon", QDate(1899, 12, 30), QTime(12, 0), 0.5},
        {"first of 1900", QDate(1900, 1, 1), QTime(0, 0), 2.0},
        {"day before epoch", QDate(1899, 12, 29), QTime(0, 0), -1.0},
        {"negative date, fraction forward", QDate(1899, 12, 29), QTime(6, 0), -1.25},
        {"two days back, evening", QDate(1899, 12, 28), QTime(18, 0), -2.75},
        {"modern", QDate(2000, 1, 1), QTime(6, 0), 36526.25},
        {"first valid day", QDate(100, 1, 1), QTime(0, 0), -657434.0},
        {"last valid day", QDate(9999, 12, 31), QTime(0, 0), 2958465.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime dt(c.date, c.time);
        EXPECT_DOUBLE_EQ(ToOleDate(dt), c.ole);
        const QDateTime back = FromOleDate(c.ole);
        // An invalid date has no day or time worth comparing, so the test stops here.
        ASSERT_TRUE(back.isValid());
        EXPECT_EQ(back.date(), c.date);
        EXPECT_EQ(back.time(), c.time);
    }
}

TEST(LegacyOleDate, EdgesOfTheFraction)
{
    // -0.5 and 0.5 name the same moment: day 0 at noon.
    EXPECT_EQ(FromOleDate(-0.5).date(), QDate(1899, 12, 30));
    EXPECT_EQ(FromOleDate(-0.5).time(), QTime(12, 0));
    // A fraction that rounds up to a whole day moves to the next day, not to 24:00.
    const QDateTime almost = FromOleDate(1.0 - 1e-10);
    // 1e-10 of a day is about 9 microseconds, less than the millisecond a QTime can hold, so the
    // time rounds up to midnight and the day has to go up with it.
    EXPECT_EQ(almost.date(), QDate(1899, 12, 31));
    EXPECT_EQ(almost.time(), QTime(0, 0));
    const QDateTime almostBack = FromOleDate(-1.0 - 0.9999999999);
    EXPECT_EQ(almostBack.date(), QDate(1899, 12, 28));
    EXPECT_EQ(almostBack.time(), QTime(0, 0));
    // Milliseconds survive a round trip.
    const QDateTime precise(QDate(2023, 7, 14), QTime(23, 59, 59, 123));
    // Near day 45000 neighbouring doubles are less than a microsecond apart, so rounding to the
    // millisecond restores the time exactly; cutting off instead could lose one.
    EXPECT_EQ(FromOleDate(ToOleDate(precise)).time(), precise.time());
    // Outside the years 100 to 9999 there is no date.
    EXPECT_FALSE(FromOleDate(2958466.0).isValid());
    // Both limits are one day beyond the first and last valid days in the table above.
    EXPECT_FALSE(FromOleDate(-657435.0).isValid());
    EXPECT_FALSE(FromOleDate(std::nan("")).isValid());
}

TEST(LegacyUCase, Windows1252Letters)
{
    EXPECT_EQ(UCase(QString::fromUtf8("abc äöü éñ")), QString::fromUtf8("ABC ÄÖÜ ÉÑ"));
    // These capitals belong to Windows-1252 but have Unicode values above U+00FF, so a mapping for
    // Latin-1 alone would miss them.
    EXPECT_EQ(UCase(QString::fromUtf8("šœžÿ")), QString::fromUtf8("ŠŒŽŸ"));
    // no one-character capital or none inside Windows-1252: unchanged, same length
    EXPECT_EQ(UCase(QString::fromUtf8("ßµƒ")), QString::fromUtf8("ßµƒ"));
    EXPECT_EQ(UCase(QString::fromUtf8("a1-_")), QString::fromUtf8("A1-_"));
    // The first letter to change after others that stay.
    EXPECT_EQ(UCase(QString::fromUtf8("ÄB-c")), QString::fromUtf8("ÄB-C"));
    EXPECT_EQ(UCase(QString::fromUtf8("AB ä")), QString::fromUtf8("AB Ä"));
    EXPECT_EQ(UCase(QString()), QString());
    // Nothing to change: the same text comes back, not a copy.
    const QString capitals = QStringLiteral("C12-W") + QString::fromUtf8("Ä");
    // Equal constData pointers show that both strings share one buffer; comparing the texts would
    // pass for a copy as well.
    EXPECT_EQ(UCase(capitals).constData(), capitals.constData());
}

}  // namespace

// A value is true if it is a number other than 0 or the text True, letter case and a trailing
// blank aside. Text numbers count by their value, so "-1" is true and "0" false. Null, Empty, an
// empty text and other words such as "yes" are false and do not throw.
TEST(LegacyIsTrueValue, Table)
{
    struct Case { QVariant v; bool set; };
    const Case cases[] = {
        {true, true},           {false, false},         {QStringLiteral("True"), true}, {QStringLiteral("true "), true},
        {QStringLiteral("False"), false}, {QStringLiteral("-1"), true}, {QStringLiteral("0"), false}, {1, true},
        {0, false},             {QVariant(), false},    {legacy::Null(), false},       {QStringLiteral("yes"), false},
        {QString(), false},     {2.5, true},
    };
    for (const Case& c : cases) EXPECT_EQ(legacy::IsTrueValue(c.v), c.set) << c.v.toString().toStdString();
}
