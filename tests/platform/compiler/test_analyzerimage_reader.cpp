// The analyzer-program format: golden header bytes, a round trip of every
// section, and a reader that refuses damaged bytes cleanly.
#include "platform/compiler/AnalyzerImage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace ai = analyzerimage;

namespace {

ai::Image filledImage()
{
    ai::Image img;
    img.title = "HARNESS ÄB";
    img.options = {"HARNESS", 236768, -1, 12.5f, 2, 2048, true};
    img.messages = {{1, "INSERT HARNESS"}, {12, "PASS"}};
    img.labels = {{1, 80, "PART"}, {2, 119, "LOT"}};
    img.testParameters = {{5, 1, 1, 10}, {0, 0, 0, 0}};
    img.commands = {{"TEST", 0, 0, 0}, {"DELAY", 1, 1, 9999}, {"SELECT", 2, 0, 0}};
    img.sequence = {{2, 2, 0, "N1"}, {1, 1, 250, "250"}, {0, 0, 0, ""}};
    img.macros = {{"ALARMON", {{"SET", "1"}, {"WAIT", ""}}}};
    ai::Netlist n;
    n.name = "N1";
    n.kind = ai::kindOrdinary;
    n.points = {{0, "J1", "1"}, {2047, "J2", "A"}};
    n.connectors = {{"J1", 2, 1, 3, 127, "A1"}};
    n.nets = {{{0, 2047}}, {{5}}};
    n.components = {{"RESM", 1, 0, 1, 2}};
    n.switches = {{"J1", "DS1", "COM", 1, 3, 4}};
    n.reversePairs = {{1, 0, 2047}};
    ai::Netlist m;
    m.name = "A";
    m.kind = ai::kindManual;
    m.codeRows = {{"CONT", "1 2"}};
    img.netlists = {n, m};
    return img;
}

TEST(AnalyzerImage, HeaderBytes)
{
    ai::Image img;
    img.title = "AB";
    const QByteArray b = ai::Encode(img);
    EXPECT_EQ(b.left(8), QByteArray("TAVO-BIN"));
    EXPECT_EQ(b.mid(8, 2), QByteArray("\x01\x00", 2));       // version 1
    EXPECT_EQ(b.mid(10, 4), QByteArray("\x02\x00" "AB", 4));  // title
    EXPECT_EQ(b.mid(14, 2), QByteArray("\x01\x00", 2));       // options section first
    // The trailer is the CRC-32 of everything before it.
    const quint32 crc = ai::Crc32(b.constData(), b.size() - 4);
    const auto* t = reinterpret_cast<const unsigned char*>(b.constData() + b.size() - 4);
    EXPECT_EQ(crc, quint32(t[0] | t[1] << 8 | t[2] << 16 | quint32(t[3]) << 24));
}

TEST(AnalyzerImage, Crc32OfKnownText)
{
    EXPECT_EQ(ai::Crc32("123456789", 9), 0xCBF43926u);
}

TEST(AnalyzerImage, RoundTripKeepsEverySection)
{
    const ai::Image img = filledImage();
    ai::Image back;
    QString why;
    ASSERT_TRUE(ai::Decode(ai::Encode(img), back, &why)) << why.toStdString();
    EXPECT_EQ(back.title, img.title);
    EXPECT_EQ(back.options, img.options);
    EXPECT_EQ(back.messages, img.messages);
    EXPECT_EQ(back.labels, img.labels);
    EXPECT_EQ(back.testParameters, img.testParameters);
    EXPECT_EQ(back.commands, img.commands);
    EXPECT_EQ(back.sequence, img.sequence);
    EXPECT_EQ(back.macros, img.macros);
    EXPECT_EQ(back.netlists, img.netlists);
    EXPECT_EQ(ai::Encode(back), ai::Encode(img));
}

TEST(AnalyzerImage, DumpNamesTheItems)
{
    const QString dump = ai::Dump(filledImage());
    EXPECT_TRUE(dump.contains("net 0: 0-000 15-127"));
    EXPECT_TRUE(dump.contains("sequence 1 SELECT type=2 value=0 \"N1\""));
    EXPECT_TRUE(dump.contains("switch J1 DS1 common=COM #1 at 0-003 common at 0-004"));
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    const char* message;
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

class DamagedImage : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImage, IsRefusedWithAMessage)
{
    QByteArray b = ai::Encode(filledImage());
    GetParam().apply(b);
    ai::Image out;
    QString why;
    EXPECT_FALSE(ai::Decode(b, out, &why));
    EXPECT_TRUE(why.contains(GetParam().message)) << why.toStdString();
}

void fixCrc(QByteArray& b)
{
    const quint32 crc = ai::Crc32(b.constData(), b.size() - 4);
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = char((crc >> (8 * i)) & 0xFF);
}

const Damage kDamages[] = {
    {"Empty", [](QByteArray& b) { b.clear(); }, "too short"},
    {"WrongMagic", [](QByteArray& b) { b[0] = 'X'; }, "not an analyzer program"},
    {"FlippedByte", [](QByteArray& b) { b[40] = char(b[40] ^ 0x10); }, "checksum"},
    {"LaterVersion",
     [](QByteArray& b) {
         b[8] = 2;
         fixCrc(b);
     },
     "version 2"},
    {"SectionLongerThanFile",
     [](QByteArray& b) {
         // The options section's length field follows the title.
         const int at = 8 + 2 + 2 + int(quint8(b[10])) + 2;
         b[at + 3] = char(0x7F);
         fixCrc(b);
     },
     "truncated"},
};

INSTANTIATE_TEST_SUITE_P(Each, DamagedImage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyzerImage, EveryCutAndRandomDamageIsRefusedOrRead)
{
    const QByteArray good = ai::Encode(filledImage());
    for (int cut = 0; cut < good.size(); ++cut) {
        QByteArray b = good.left(cut);
        ai::Image out;
        EXPECT_FALSE(ai::Decode(b, out)) << "cut at " << cut;
    }
    // Damage with a recomputed checksum reaches the section parser.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 2000; ++i) {
        QByteArray b = good;
        const int n = 1 + int(rng.bounded(4));
        for (int k = 0; k < n; ++k) b[int(rng.bounded(b.size() - 4))] = char(rng.bounded(256));
        fixCrc(b);
        ai::Image out;
        QString why;
        if (!ai::Decode(b, out, &why)) {
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

}  // namespace
