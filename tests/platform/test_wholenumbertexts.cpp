// The text of a whole-number cell: written as any other conversion writes
// it, whatever number it holds, and each text taken is the caller's own.
#include "platform/legacy.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WholeNumberTexts, AreTheNumbersWrittenInDigits)
{
    const qint64 numbers[] = {0,    1,    9,     10,    99,    100,   999,   1000,  4094,
                              4095, 4096, 4097,  9999,  32767, 65535, 99999, -1,    -9,
                              -10,  -4095, -4096, -32768, std::numeric_limits<int>::max(),
                              std::numeric_limits<int>::min()};
    for (const qint64 n : numbers) {
        const QString digits = QString::number(n);
        EXPECT_EQ(legacy::ToText(QVariant(int(n))), digits) << n;
        EXPECT_EQ(legacy::CStr(QVariant(int(n))), digits) << n;
        if (n >= std::numeric_limits<short>::min() && n <= std::numeric_limits<short>::max()) {
            EXPECT_EQ(legacy::ToText(QVariant::fromValue(short(n))), digits) << n;
            EXPECT_EQ(legacy::CStr(QVariant::fromValue(short(n))), digits) << n;
        }
    }
    for (int n = 0; n <= 5000; ++n) ASSERT_EQ(legacy::ToText(QVariant(n)), QString::number(n));
}

TEST(WholeNumberTexts, AChangedTextLeavesTheNextOneAsItWas)
{
    QString seven = legacy::ToText(QVariant(7));
    seven.append(QLatin1Char('x'));
    seven[0] = QLatin1Char('8');
    EXPECT_EQ(seven, QStringLiteral("8x"));
    QString twelve = legacy::ToText(QVariant::fromValue(short(12)));
    twelve.replace(QLatin1Char('1'), QLatin1Char('3'));
    EXPECT_EQ(twelve, QStringLiteral("32"));
    EXPECT_EQ(legacy::ToText(QVariant(7)), QStringLiteral("7"));
    EXPECT_EQ(legacy::ToText(QVariant::fromValue(short(12))), QStringLiteral("12"));
    // A text read keeps its own end: the characters after it are no part of it.
    const QString ten = legacy::ToText(QVariant(10));
    EXPECT_EQ(ten.size(), 2);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(ten.utf16())), QStringLiteral("10"));
}

// A cell read as a text cell in place is the cell itself when it holds a
// text, and the cell's text otherwise.
TEST(WholeNumberTexts, ATextCellIsTheCellOrItsText)
{
    const QVariant cells[] = {QVariant(QStringLiteral(" J1 ")), QVariant(QString()), QVariant(),
                              legacy::Null(), QVariant(42), QVariant::fromValue(short(-3)), QVariant(2.5),
                              QVariant(true)};
    for (const QVariant& cell : cells) {
        const legacy::TextCell read(cell);
        EXPECT_EQ(read.get().typeId(), QMetaType::QString) << cell.typeName();
        EXPECT_EQ(read.get(), legacy::HeldText(cell) ? cell : QVariant(legacy::ToText(cell))) << cell.typeName();
        if (cell.typeId() == QMetaType::QString) {
            EXPECT_EQ(&read.get(), &cell);
        }
    }
}

}  // namespace
