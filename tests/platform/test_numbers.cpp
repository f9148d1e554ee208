// The one reading of a number a user or a file gives: the form its keys type.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using numbers::Form;

// Read is far stricter than the legacy conversions: hex, octal, exponents, commas and a leading
// plus are all refused, even where the legacy reading takes them.
TEST(Numbers, ReadTakesOnlyTheFormItsKeysType)
{
    struct Case {
        const char* text;
        Form form;
        std::optional<double> value;
    };
    // The first flag allows a decimal point, the second a minus, and the number limits the
    // decimals. Extra decimals are refused, not rounded: "2.12" is read, "2.125" is not.
    const Form places2{true, false, 2};
    // Blanks around a number are dropped, but a tab or an inner blank refuses it. Only the digits
    // 0 to 9 count, so a test for any Unicode digit would wrongly accept the last row.
    const Case cases[] = {
        {"12", numbers::Whole, 12},       {" 077 ", numbers::Whole, 77},     {"0", numbers::Whole, 0},
        {"1,5", numbers::Whole, {}},      {"1,5", numbers::Real, {}},        {"&H10", numbers::Whole, {}},
        {"&O17", numbers::Whole, {}},     {"1e2", numbers::Real, {}},        {"1d2", numbers::Real, {}},
        {"+5", numbers::SignedWhole, {}}, {"-5", numbers::Whole, {}},        {"-5", numbers::SignedWhole, -5},
        {"5-", numbers::SignedWhole, {}}, {"2.5", numbers::Whole, {}},       {"2.5", numbers::Real, 2.5},
        {".5", numbers::Real, 0.5},       {"5.", numbers::Real, 5},          {"1.2.3", numbers::Real, {}},
        {".", numbers::Real, {}},         {"-", numbers::SignedWhole, {}},   {"", numbers::Whole, {}},
        {"   ", numbers::Whole, {}},      {"1 000", numbers::Whole, {}},     {"\t5", numbers::Whole, {}},
        {"2.12", places2, 2.12},          {"2.125", places2, {}},            {"0.039", places2, {}},
        {"-2.5", Form{true, true}, -2.5}, {"\xd9\xa3", numbers::Whole, {}},  // an Arabic-Indic three
    };
    for (const Case& c : cases) {
        const std::optional<double> got = numbers::Read(QString::fromUtf8(c.text), c.form);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << c.text;
        // EXPECT_EQ does not stop the test, so both optionals are checked before they are
        // dereferenced.
        if (got && c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
        }
    }
}

TEST(Numbers, WholeNumbersAndWhereTheFormBreaks)
{
    EXPECT_EQ(numbers::ReadWhole(QStringLiteral("1023")), 1023);
    EXPECT_EQ(numbers::ReadWhole(QStringLiteral(" 0012 ")), 12);
    EXPECT_FALSE(numbers::ReadWhole(QStringLiteral("-3")));
    // The second argument admits a minus, which is refused by default.
    EXPECT_EQ(numbers::ReadWhole(QStringLiteral("-3"), true), -3);
    EXPECT_FALSE(numbers::ReadWhole(QStringLiteral("99999999999999999999")));  // past 64 bits
    EXPECT_FALSE(numbers::ReadWhole(QStringLiteral("15.0")));

    // Where a number being typed stops being one: the character that breaks it.
    EXPECT_EQ(numbers::FormBreak(u"", numbers::Whole), -1);
    // -1 means that nothing breaks the form so far, not that the text is a number: Read refuses a
    // lone "-", but it must be allowed while typing.
    EXPECT_EQ(numbers::FormBreak(u"-", numbers::SignedWhole), -1);
    EXPECT_EQ(numbers::FormBreak(u"1,5", numbers::Real), 1);
    // The result is a zero-based index: in "1.5." the second point, at 3, is the culprit.
    EXPECT_EQ(numbers::FormBreak(u"1.5.", numbers::Real), 3);
    EXPECT_EQ(numbers::FormBreak(u"3-", numbers::SignedWhole), 1);
    EXPECT_EQ(numbers::FormBreak(u"2.125", Form{true, false, 2}), 4);  // the digit past two places
}

// The form binds only text. A stored number is returned as it is, while an unset value, a nullptr,
// a bool or a NaN gives nothing, unlike the legacy reading, where True is -1.
TEST(Numbers, AStoredValueIsItsOwnNumberAndATextIsReadInTheForm)
{
    EXPECT_EQ(numbers::ReadValue(QVariant(qint16(7)), numbers::Whole), 7.0);
    EXPECT_EQ(numbers::ReadValue(QVariant(2.125), numbers::Real), 2.125);
    EXPECT_EQ(numbers::ReadValue(QVariant(QStringLiteral("7")), numbers::Whole), 7.0);
    EXPECT_FALSE(numbers::ReadValue(QVariant(QStringLiteral("&H7")), numbers::Real));
    EXPECT_FALSE(numbers::ReadValue(QVariant(), numbers::Real));
    EXPECT_FALSE(numbers::ReadValue(QVariant::fromValue(nullptr), numbers::Real));
    EXPECT_FALSE(numbers::ReadValue(QVariant(true), numbers::Whole));
    EXPECT_FALSE(numbers::ReadValue(QVariant(std::nan("")), numbers::Real));
}

}  // namespace
