/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, and the
 * decoding of text that comes from outside the program. The round trip over all 256 byte values
 * shows that decoding loses nothing, while a table of known pairs pins the characters themselves.
 * Encoding is tested further with characters that have no byte. Where Qt offers a converter of its
 * own, the two decodings are compared byte by byte.
 */
#include "platform/textcodec.h"

#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace textcodec;

namespace {

// The byte at index i has the value i, so a position in the decoded text tells which byte it came
// from.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));
    return b;
}

TEST(Windows1252, EveryByteRoundTrips)
{
    const QByteArray bytes = allBytes();
    const QString decoded = DecodeWindows1252(bytes);
    // One character per byte is required before the rest makes sense; a shorter or longer text
    // ends the test here.
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(EncodeWindows1252(decoded), bytes);
    // each byte is its own character: no two bytes decode alike
    QSet<QChar> seen(decoded.begin(), decoded.end());
    EXPECT_EQ(seen.size(), 256);
}

TEST(Windows1252, KnownCharacters)
{
    struct Case {
        const char* name;
        unsigned char byte;
        char16_t ch;
    };
    // The five undefined bytes decode to the control character of the same number and encode back
    // to it. Without that rule the round trip over all bytes could not hold.
    const Case cases[] = {
        {"ASCII", 'A', u'A'},         {"NUL", 0x00, 0x0000},         {"euro", 0x80, 0x20AC},
        {"undefined 0x81", 0x81, 0x0081}, {"undefined 0x8D", 0x8D, 0x008D}, {"undefined 0x8F", 0x8F, 0x008F},
        {"undefined 0x90", 0x90, 0x0090}, {"undefined 0x9D", 0x9D, 0x009D}, {"ellipsis", 0x85, 0x2026},
        {"S caron", 0x8A, 0x0160},     {"left quote", 0x91, 0x2018},  {"trade mark", 0x99, 0x2122},
        {"Y diaeresis", 0x9F, 0x0178}, {"nbsp", 0xA0, 0x00A0},        {"a umlaut", 0xE4, 0x00E4},
        {"y diaeresis", 0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeWindows1252(QByteArray(1, char(c.byte))), QString(QChar(c.ch)));
        EXPECT_EQ(EncodeWindows1252(QString(QChar(c.ch))), QByteArray(1, char(c.byte)));
    }
}

TEST(Windows1252, CharactersOutsideBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("a中b")), QByteArray("a?b"));
    // the Latin-1 controls 0x80-0x9F that Windows-1252 uses for other characters
    EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0080))), QByteArray("?"));
    // Byte 0x99 means U+2122, so writing U+0099 as that byte would read back as a trade mark sign.
    // U+0081, in contrast, has its byte, as the table above shows.
    EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0099))), QByteArray("?"));
    // a character outside the basic plane is one "?"
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
    // a lone surrogate too
    EXPECT_EQ(EncodeWindows1252(QString(QChar(0xD800)) + "z"), QByteArray("?z"));
    // The euro sign, the dash and the curly quotes lie far above 0xFF in Unicode but have single
    // bytes here: 0x80, 0x96, 0x93 and 0x94.
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("€ 5,00 – “ok”")), QByteArray("\x80 5,00 \x96 \x93ok\x94"));
}

TEST(Windows1252, EmptyInput)
{
    EXPECT_TRUE(EncodeWindows1252(QString()).isEmpty());
    EXPECT_TRUE(DecodeWindows1252(QByteArray()).isEmpty());
}

// A file from outside is UTF-8 after the UTF-8 mark, without the mark;
// any other is Windows-1252, whatever its bytes.
TEST(OutsideText, TheUtf8MarkMakesUtf8Text)
{
    // A missing text (nullopt) means that the bytes were refused, which is different from an empty
    // text: the mark alone is a valid file without content.
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        {"marked UTF-8", "\xEF\xBB\xBFW1 \xC3\xA4\xE2\x82\xAC", QString::fromUtf8("W1 ä€")},
        {"the mark alone", "\xEF\xBB\xBF", QString("")},
        {"marked, no UTF-8", "\xEF\xBB\xBFW\xFF", std::nullopt},
        {"marked, cut in a character", "\xEF\xBB\xBFW\xC3", std::nullopt},
        {"unmarked UTF-8 bytes", "W1 \xC3\xA4", QString::fromUtf8("W1 Ã¤")},
        {"a mark not at the start", "W1\xEF\xBB\xBF", QString::fromUtf8("W1ï»¿")},
        {"part of a mark", "\xEF\xBB" "W", QString::fromUtf8("ï»W")},
        {"empty", "", QString("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeOutsideText(c.bytes), c.text);
    }
}

// Where the system's converter knows Windows-1252, its decoding agrees with ours.
TEST(Windows1252, AgreesWithSystemDecoder)
{
    QStringDecoder decoder("windows-1252");
    // Which converters exist depends on how Qt was built, so a missing one skips the test and does
    // not fail it.
    if (!decoder.isValid()) GTEST_SKIP() << "no windows-1252 converter in this Qt build";
    const QByteArray bytes = allBytes();
    const QString system = decoder.decode(bytes);
    const QString ours = DecodeWindows1252(bytes);
    // Comparing character by character makes a failure name the byte value, which comparing whole
    // strings would not.
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours.at(i), system.at(i));
    }
}

}  // namespace
