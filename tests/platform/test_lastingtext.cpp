#include "platform/lastingtext.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <malloc.h>
#include <thread>
#include <vector>

namespace {

// Equal texts come back as one, whoever asks and from whatever thread.
TEST(LastingText, EqualTextsAreHeldOnce)
{
    const QString a = lastingtext::Of(QStringLiteral("J1").toLower().toUpper());
    const QString b = lastingtext::Of(QString(QStringLiteral("J")) + QChar(u'1'));
    EXPECT_EQ(a, QStringLiteral("J1"));
    EXPECT_EQ(a.constData(), b.constData());

    std::vector<const QChar*> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < 1000; ++i) {
                const QString made = lastingtext::Of(QString::number(i % 50) + QStringLiteral("-PIN"));
                if (i == 7) seen[t] = made.constData();
            }
        });
    for (std::thread& t : threads) t.join();
    for (const QChar* s : seen) EXPECT_EQ(s, seen.front());
    EXPECT_EQ(QString(seen.front(), 5), QStringLiteral("7-PIN"));
}

// Changing a copy changes that copy only: the text kept, and every other
// holder of it, stay as they were.
TEST(LastingText, ACopyChangedLeavesEveryOtherAsItWas)
{
    const QString kept = lastingtext::Of(QStringLiteral("W1000"));
    QString changed = kept;
    changed[0] = u'X';
    QString appended = kept;
    appended.append(QStringLiteral("A"));
    QVariant cell(kept);
    QString inCell = cell.toString();
    inCell.replace(QStringLiteral("1000"), QStringLiteral("7"));
    EXPECT_EQ(changed, QStringLiteral("X1000"));
    EXPECT_EQ(appended, QStringLiteral("W1000A"));
    EXPECT_EQ(inCell, QStringLiteral("W7"));
    EXPECT_EQ(kept, QStringLiteral("W1000"));
    EXPECT_EQ(cell.toString(), QStringLiteral("W1000"));
    EXPECT_EQ(lastingtext::Of(QStringLiteral("W1000")), QStringLiteral("W1000"));
    // Its characters end where it ends, as any text's do.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(kept.utf16())), QStringLiteral("W1000"));
}

// Texts the pool does not take come back as they are: a null text null, an
// empty one empty and not null, a long one the same text.
TEST(LastingText, NullEmptyAndLongTextsComeBackAsTheyAre)
{
    EXPECT_TRUE(lastingtext::Of(QString()).isNull());
    const QString empty = lastingtext::Of(QStringLiteral(""));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    const QString longText(lastingtext::MaxLength + 1, u'x');
    const QString back = lastingtext::Of(longText);
    EXPECT_EQ(back, longText);
    EXPECT_EQ(back.constData(), longText.constData());
}

// The bytes the process has from the allocator, in its heap and mapped.
size_t AllocatedBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Filled until it takes no more, the pool holds no more than its bound, and
// what it says it holds is what the allocator gave it.
TEST(LastingText, AFullPoolHoldsWhatItSaysAndNoMoreThanItsBound)
{
    const qsizetype heldBefore = lastingtext::HeldBytes();
    const size_t allocatedBefore = AllocatedBytes();
    int taken = 0;
    for (int i = 0;; ++i) {
        const QString text = QStringLiteral("F%1").arg(i, 9, 10, QLatin1Char('0'));
        if (lastingtext::Of(text).constData() == text.constData()) break;
        ++taken;
    }
    const double allocated = double(AllocatedBytes() - allocatedBefore);
    const qsizetype held = lastingtext::HeldBytes();
    if (allocatedBefore == 0) GTEST_SKIP() << "the allocator gives no figures here";
    EXPECT_GT(taken, 100000);
    EXPECT_LE(held, lastingtext::MaxBytes);
    // Full: the next block or the next size of its index would pass the
    // bound.
    EXPECT_GT(held, lastingtext::MaxBytes / 2);
    EXPECT_NEAR(double(held - heldBefore), allocated, allocated * 0.02);
    // Full, it still finds what it holds and hands back what it does not.
    const QString first = lastingtext::Of(QStringLiteral("F000000000"));
    EXPECT_EQ(first, QStringLiteral("F000000000"));
    EXPECT_EQ(first.constData(), lastingtext::Of(QStringLiteral("F000000000")).constData());
    const QString other = QStringLiteral("G1");
    EXPECT_EQ(lastingtext::Of(other).constData(), other.constData());
    EXPECT_EQ(lastingtext::HeldBytes(), held);
}

}  // namespace
