// The analyzer-program format: golden header bytes, a round trip of every
// section, and a reader that refuses damaged bytes cleanly, and refuses an
// image that breaks a reference rule even when its checksum is right.
#include "platform/compiler/AnalyzerImage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace ai = analyzerimage;

namespace {

// An image the compiler could have written: every section filled.
ai::Image filledImage()
{
    // The tests below edit this image by position, for example netlists[0].wires[1] or
    // commands[2], so moving or removing an entry changes what they damage. Entries can be added
    // at the end of a list only where no test relies on its length: command 3 and netlist 3 count
    // as beyond the end because there are exactly three of each.
    ai::Image img;
    img.title = "HARNESS ÄB";
    img.options = {"HARNESS", 236768, -1, 12.5f, 2, 2048, true};
    img.messages = {{1, "INSERT HARNESS"}, {12, "PASS"}};
    img.labels = {{1, 80, "PART"}, {2, 119, "LOT"}};
    // Components refer to these sets by index from 0, so with two sets the component's parameter 1
    // is the second one, and 2 names no set.
    img.testParameters = {{5, 1, 1, 10}, {0, 0, 0, 0}};
    // The last two numbers of DELAY are the limits of its value: 1 to 9999, so 250 in the sequence
    // passes and 10000 is refused.
    img.commands = {{"TEST", 0, 0, 0}, {"DELAY", 1, 1, 9999}, {"SELECT", 2, 0, 0}};
    // Each line holds a command index, that command's type, a value and a text. The first line
    // picks command 2, SELECT, whose type is 2 and whose value 0 is the index of netlist N1; the
    // second picks DELAY with 250. The type must repeat the one in the command list.
    img.sequence = {{2, 2, 0, "N1"}, {1, 1, 250, "250"}, {0, 0, 0, ""}};
    img.macros = {{"ALARMON", {{"SET", "1"}, {"WAIT", ""}}}};
    ai::Netlist n;
    n.name = "N1";
    n.kind = ai::kindOrdinary;
    // The fixture points are the test points the rest of the netlist may use. They need no order
    // among themselves, as 2047 before 5 shows, but none may appear twice.
    n.points = {{0, "J1", "1"}, {2047, "J2", "A"}, {5, "J1", "2"}, {3, "J1", "DS1"}, {4, "J1", "COM"}};
    n.connectors = {{"J1", 2, 1, 3, 127, "A1"}};
    ai::Wire w1{"W1", "RED", "BLK", {}};
    // An end holds its kind, connector, pin, test point and number. A pin end fills the first four
    // and leaves the number at -1; its test point must be a fixture point, and must lie in the net
    // that lists the wire.
    w1.ends[0] = {ai::endPin, "J1", "1", 0, -1};
    w1.ends[1] = {ai::endPin, "J2", "A", 2047, -1};
    ai::Wire w2{"W2", "GRN", "", {}};
    // A splice end carries only its number, here 4, the same splice that net 1 lists. Connector
    // and pin stay empty and the test point stays -1, or the reader refuses the end.
    w2.ends[0] = {ai::endSplice, "", "", -1, 4};
    // The number of a component end is an index into components, not the component's own number: 0
    // here means RESM, which is numbered 1. The ends must stand in the order pin, splice,
    // component, so the splice comes first.
    w2.ends[1] = {ai::endComponent, "", "", -1, 0};
    n.wires = {w1, w2};
    n.groups = {{"G1", {{"J1", "2", 5, "YEL", ""}}}};
    n.nets.resize(2);
    // Nets are ordered by their lowest test point, 0 here and 5 in the next net, and the lists
    // inside a net ascend. A test point, wire, splice or group belongs to one net at most.
    n.nets[0].points = {0, 2047};
    n.nets[0].wires = {0};
    n.nets[1].points = {5};
    n.nets[1].wires = {1};
    n.nets[1].splices = {4};
    n.nets[1].groups = {0};
    // The numbers after the name are the component's own number, nets A and B, the parameter set,
    // and wires A and B. Each net must be the one that lists the wire of the same side: wire 0 is
    // in net 0, wire 1 in net 1.
    n.components = {{"RESM", 1, 0, 1, 1, 0, 1, "A", "K", "Resistor"}};
    // The last two numbers are the switch's point and its common point, 3 and 4. Both must be
    // fixture points, though they need not be in a net, as these are not.
    n.switches = {{"J1", "DS1", "COM", 1, 3, 4}};
    n.reversePairs = {{1, 0, 2047}};
    ai::Netlist m;
    m.name = "A";
    m.kind = ai::kindManual;
    // Code rows are accepted in this manual netlist but refused in an ordinary one such as N1.
    m.codeRows = {{"CONT", "1 2"}};
    ai::Netlist main;
    main.name = "MAIN";
    main.kind = ai::kindMain;
    // MAIN has to be the last netlist and the only one of its kind. SELECT refers to netlists by
    // index, so N1 must stay at 0.
    img.netlists = {n, m, main};
    return img;
}

TEST(AnalyzerImage, HeaderBytes)
{
    ai::Image img;
    img.title = "AB";
    const QByteArray b = ai::Encode(img);
    EXPECT_EQ(b.left(8), QByteArray("TAVO-BIN"));
    // The length is given because the bytes hold a zero, where a plain C string would end. The
    // version is stored low byte first.
    EXPECT_EQ(b.mid(8, 2), QByteArray("\x02\x00", 2));       // version 2
    // The literal is split so that the compiler does not read A and B as further hex digits of the
    // escape before them. The two bytes in front of the text are its length, 2.
    EXPECT_EQ(b.mid(10, 4), QByteArray("\x02\x00" "AB", 4));  // title
    EXPECT_EQ(b.mid(14, 2), QByteArray("\x01\x00", 2));       // options section first
    // The trailer is the CRC-32 of everything before it.
    const quint32 crc = ai::Crc32(b.constData(), b.size() - 4);
    const auto* t = reinterpret_cast<const unsigned char*>(b.constData() + b.size() - 4);
    // The last byte is made unsigned before it is shifted by 24, since a value of 128 or more
    // would not fit a signed int there.
    EXPECT_EQ(crc, quint32(t[0] | t[1] << 8 | t[2] << 16 | quint32(t[3]) << 24));
}

TEST(AnalyzerImage, Crc32OfKnownText)
{
    // This is the well-known check value of the common CRC-32, the one zlib also computes, so it
    // fixes the polynomial, the bit order and the final inversion together.
    EXPECT_EQ(ai::Crc32("123456789", 9), 0xCBF43926u);
}

// The checksum of every length and start, against its definition one bit at
// a time: the written images keep their checksums whatever computes them.
TEST(AnalyzerImage, Crc32IsTheBitwiseDefinition)
{
    // The reference works one bit at a time with the reflected polynomial, starting from all ones
    // and inverting at the end. For zero bytes the two inversions cancel and the result is 0.
    auto bitwise = [](const unsigned char* p, size_t n) {
        quint32 c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(35);
    // The buffer must hold the largest start plus the longest length: 8 + 69990 = 69998 bytes.
    std::vector<unsigned char> bytes(70000);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random.bounded(256));
    // Lengths below, at and past the sixteen-byte blocks and the first 64 bytes.
    const size_t lengths[] = {0, 1, 7, 8, 15, 63, 64, 80, 127, 1023, 69990};
    // Nine starts cover every alignment within eight bytes and the first one again, so a checksum
    // that reads whole words is tried on unaligned data too.
    for (size_t start = 0; start < 9; ++start)
        for (size_t n : lengths)
            EXPECT_EQ(ai::Crc32(reinterpret_cast<const char*>(bytes.data() + start), qsizetype(n)),
                      bitwise(bytes.data() + start, n))
                << "start " << start << ", " << n << " bytes";
}

TEST(AnalyzerImage, RoundTripKeepsEverySection)
{
    const ai::Image img = filledImage();
    ai::Image back;
    QString why;
    // Decoding also runs the reference checks, so this asserts that the filled image keeps every
    // rule. The tests that break one rule at a time depend on that.
    ASSERT_TRUE(ai::Decode(ai::Encode(img), back, &why)) << why.toStdString();
    // The fields are compared one by one rather than as a whole image, so that a failure names the
    // section that was lost.
    EXPECT_EQ(back.title, img.title);
    EXPECT_EQ(back.options, img.options);
    EXPECT_EQ(back.messages, img.messages);
    EXPECT_EQ(back.labels, img.labels);
    EXPECT_EQ(back.testParameters, img.testParameters);
    EXPECT_EQ(back.commands, img.commands);
    EXPECT_EQ(back.sequence, img.sequence);
    EXPECT_EQ(back.macros, img.macros);
    EXPECT_EQ(back.netlists, img.netlists);
    // Encoding the decoded image again must give identical bytes, which also catches a difference
    // that the comparisons above would not see.
    EXPECT_EQ(ai::Encode(back), ai::Encode(img));
}

TEST(AnalyzerImage, DumpNamesTheItems)
{
    ai::Image img = filledImage();
    img.netlists[0].components[0].wireA = -1;  // a wire the image lacks shows as "?"
    const QString dump = ai::Dump(img);
    // A test point is shown as a board of 128 points and a point on it: 2047 = 15 * 128 + 127
    // becomes 15-127, and 0 becomes 0-000.
    EXPECT_TRUE(dump.contains("net 0: 0-000 15-127"));
    // Sequence lines are counted from 1 in the dump, as in the reader's messages, while nets are
    // counted from 0.
    EXPECT_TRUE(dump.contains("sequence 1 SELECT type=2 value=0 \"N1\""));
    EXPECT_TRUE(dump.contains("switch J1 DS1 common=COM #1 at 0-003 common at 0-004"));
    // The line breaks are part of the expected text, so this also checks that a net's wires follow
    // directly beneath it.
    EXPECT_TRUE(dump.contains("  net 0: 0-000 15-127\n    wire W1 RED/BLK J1-1 (0-000) to J2-A (15-127)\n"))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains("    wire W2 GRN splice 4 to component RESM 1\n    splice 4\n    group G1\n"));
    EXPECT_TRUE(dump.contains("component RESM 1 nets=0,1 parameter=1 wires=?,W2 sides=\"A\",\"K\" \"Resistor\""));
}

struct Damage {
    const char* name;
    // Changes the encoded bytes in place. A damage meant to get past the checksum has to call
    // fixCrc itself, after its last change.
    std::function<void(QByteArray&)> apply;
    const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the name for a parameter in its
// output; without it, it would print the raw bytes of the struct.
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

// Writes a new checksum, low byte first, over the last four bytes. It expects the trailer to be in
// place and the array to be at least four bytes long, so it must run after any insertion or
// removal in front of the trailer.
void fixCrc(QByteArray& b)
{
    const quint32 crc = ai::Crc32(b.constData(), b.size() - 4);
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = char((crc >> (8 * i)) & 0xFF);
}

// Where each section lies: its first byte (the id) and its whole size.
struct Span {
    int at, size;
};

// Walks the sections from the end of the title to the trailer. It trusts the length fields, so it
// has to be called on the bytes before they are damaged.
std::vector<Span> sectionSpans(const QByteArray& b)
{
    auto u16 = [&](int at) { return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8; };
    std::vector<Span> spans;
    // The magic takes 8 bytes, the version 2 and the title's length 2, and the title follows. With
    // the title "AB" the first section would start at 14, as the header test expects.
    int at = 8 + 2 + 2 + u16(10);
    while (at < b.size() - 4) {
        // The length is four bytes, low byte first, after the two-byte id. It counts the content
        // only, so the whole section takes 6 bytes more.
        const int length = u16(at + 2) | u16(at + 4) << 16;
        spans.push_back({at, 6 + length});
        at += 6 + length;
    }
    return spans;
}

Span spanOf(const QByteArray& b, int id)
{
    for (const Span& s : sectionSpans(b))
        if (int(quint8(b[s.at])) == id) return s;
    // An id that is not found gives an empty span, so dropping or repeating it changes nothing;
    // the image then stays valid and the test that expected a refusal fails.
    return {0, 0};
}

void dropSection(QByteArray& b, int id)
{
    const Span s = spanOf(b, id);
    b.remove(s.at, s.size);
    fixCrc(b);
}

void repeatSection(QByteArray& b, int id)
{
    const Span s = spanOf(b, id);
    // The copy goes directly behind the original, so both are well formed and only the repetition
    // is wrong.
    b.insert(s.at + s.size, b.mid(s.at, s.size));
    fixCrc(b);
}

// The first three entries leave the checksum alone. WrongMagic still expects the message about the
// magic, so the reader must look at the magic before the checksum; FlippedByte must stop at the
// checksum itself. The other entries correct the checksum, so that they reach the check they name.
const Damage kDamages[] = {
    {"Empty", [](QByteArray& b) { b.clear(); }, "too short"},
    {"WrongMagic", [](QByteArray& b) { b[0] = 'X'; }, "not an analyzer program"},
    {"FlippedByte", [](QByteArray& b) { b[40] = char(b[40] ^ 0x10); }, "checksum"},
    {"LaterVersion",
     [](QByteArray& b) {
         // Only the low byte of the version is set; the high byte is already 0, so the reader sees
         // 3.
         b[8] = 3;
         fixCrc(b);
     },
     "format version 3; this TAVO reads version 2 only"},
    {"EarlierVersion",
     [](QByteArray& b) {
         b[8] = 1;
         fixCrc(b);
     },
     "format version 1; this TAVO reads version 2 only"},
    {"SectionMissing", [](QByteArray& b) { dropSection(b, 2); }, "Section 2 of the analyzer program is missing"},
    {"LastProgramSectionMissing", [](QByteArray& b) { dropSection(b, 7); }, "Section 7 of the analyzer program is missing"},
    {"SectionRepeated", [](QByteArray& b) { repeatSection(b, 3); }, "Section 3 of the analyzer program is repeated"},
    {"UnknownSection",
     [](QByteArray& b) {
         const Span s = sectionSpans(b)[1];
         // The second section loses its own id by this, so that one is missing as well; the
         // unknown id is what must be reported.
         b[s.at] = 9;
         fixCrc(b);
     },
     "unknown section 9"},
    {"SectionLongerThanFile",
     [](QByteArray& b) {
         // The options section's length field follows the title.
         const int at = 8 + 2 + 2 + int(quint8(b[10])) + 2;
         // This is the highest of the four length bytes, so the length becomes at least
         // 0x7F000000, far past the end of the file yet still positive as a signed 32-bit number.
         b[at + 3] = char(0x7F);
         fixCrc(b);
     },
     "truncated"},
    {"SequentialBuildByteOtherThan0Or1",
     [](QByteArray& b) {
         const Span s = spanOf(b, 1);  // the options end with the sequential-build byte
         b[s.at + s.size - 1] = 2;
         fixCrc(b);
     },
     "inconsistent: the sequential build byte 2 is not 0 or 1"},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Each, DamagedImage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Images that break a reference rule, encoded whole: the checksum is right,
// and the reader still refuses them.
struct Broken {
    const char* name;
    // Edits the image before it is encoded, so the encoder computes a matching checksum for it and
    // only the broken rule is left to refuse.
    std::function<void(ai::Image&)> apply;
    const char* message;
};

void PrintTo(const Broken& d, std::ostream* os)
{
    *os << d.name;
}

class BrokenReference : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenReference, IsRefusedThoughTheChecksumIsRight)
{
    ai::Image img = filledImage();
    GetParam().apply(img);
    // Encode does not check the rules; it writes the broken image as it stands, which is what lets
    // this test reach the reader.
    const QByteArray b = ai::Encode(img);
    ai::Image out;
    QString why;
    EXPECT_FALSE(ai::Decode(b, out, &why));
    // This opening belongs to refusals for a broken rule, so a refusal for a truncated file or a
    // bad checksum would fail here.
    EXPECT_TRUE(why.startsWith("The analyzer program is inconsistent: ")) << why.toStdString();
    EXPECT_TRUE(why.contains(GetParam().message)) << why.toStdString();
    // Check finds the broken rule on the image in memory too, without encoding it.
    EXPECT_EQ(ai::Check(img).isEmpty(), false);
}

// An edit can break several rules, and the message then tells which is reported. Swapping the two
// nets of N1 also puts the component's nets wrong, but the order is what is named: net 0 then
// starts at point 5 and net 1 at 0. Something held by two nets is reported at the later one, so
// splice 4 added to net 0 is found at net 1.
const Broken kBroken[] = {
    {"CommandBeyondTheList", [](ai::Image& i) { i.sequence[0].command = 3; }, "sequence line 1: command 3"},
    {"TypeOtherThanTheCommands", [](ai::Image& i) { i.sequence[1].type = 3; }, "sequence line 2: type 3"},
    {"NumberOutsideTheCommandsLimits", [](ai::Image& i) { i.sequence[1].value = 10000; }, "sequence line 2: value 10000"},
    {"NetlistBeyondTheNetlists", [](ai::Image& i) { i.sequence[0].value = 3; }, "sequence line 1: value 3"},
    {"NetIndexBeyondTheNets", [](ai::Image& i) { i.netlists[0].components[0].netB = 2; }, "component 0: a net"},
    {"WireIndexBeyondTheWires", [](ai::Image& i) { i.netlists[0].nets[1].wires = {2}; }, "net 1: wire 2"},
    {"GroupIndexBeyondTheGroups", [](ai::Image& i) { i.netlists[0].nets[1].groups = {1}; }, "net 1: group 1"},
    {"ComponentEndBeyondTheComponents", [](ai::Image& i) { i.netlists[0].wires[1].ends[1].number = 1; }, "wire 1"},
    {"ParameterSetMissing", [](ai::Image& i) { i.netlists[0].components[0].parameter = 2; }, "test-parameter set 2"},
    {"TestPointBeyond2047", [](ai::Image& i) { i.netlists[0].points[1].testPoint = 2048; }, "test point 2048"},
    {"NetPointsNotAscending", [](ai::Image& i) { i.netlists[0].nets[0].points = {2047, 0}; }, "not ascending"},
    {"SwitchPointBeyond2047", [](ai::Image& i) { i.netlists[0].switches[0].commonPoint = 4096; }, "switch 0"},
    {"ReversiblePointBelowNone", [](ai::Image& i) { i.netlists[0].reversePairs[0].point1 = -2; }, "reversible pair 0"},
    {"NetlistKind3", [](ai::Image& i) { i.netlists[0].kind = 3; }, "kind 3 is not 0, 1 or 2"},
    {"MainTwice", [](ai::Image& i) { i.netlists[1].kind = ai::kindMain; }, "netlist \"A\" is a second \"MAIN\""},
    {"MainNotLast", [](ai::Image& i) { std::swap(i.netlists[1], i.netlists[2]); }, "the last netlist is not \"MAIN\""},
    {"NoMain", [](ai::Image& i) { i.netlists.pop_back(); }, "the last netlist is not \"MAIN\""},
    {"CodeRowsInAnOrdinaryNetlist", [](ai::Image& i) { i.netlists[0].codeRows = {{"C", ""}}; }, "code rows"},
    {"LabelIdOfTheOtherKind", [](ai::Image& i) { i.labels[0].id = 100; }, "label 0: id 100"},
    // Values outside the ranges of the format.
    {"SwitchType4", [](ai::Image& i) { i.options.switchType = 4; }, "the switch type 4 is not 1, 2 or 3"},
    {"SwitchType0", [](ai::Image& i) { i.options.switchType = 0; }, "the switch type 0 is not 1, 2 or 3"},
    {"LampBoard16", [](ai::Image& i) { i.netlists[0].connectors[0].lampBoard = 16; }, "connector 0: lamp board 16"},
    {"LampBoardBelowNone", [](ai::Image& i) { i.netlists[0].connectors[0].lampBoard = -2; }, "lamp board -2"},
    {"LampPoint128", [](ai::Image& i) { i.netlists[0].connectors[0].lampPoint = 128; }, "connector 0: lamp point 128"},
    {"EndOfKind4", [](ai::Image& i) { i.netlists[0].wires[1].ends[1].kind = 4; }, "wire 1: an end of kind 4"},
    // Wire ends hold the fields of their kind only.
    {"SpliceEndWithATestPoint", [](ai::Image& i) { i.netlists[0].wires[1].ends[0].testPoint = 5000; },
     "wire 1: an end of kind 2 holds a field its kind does not have"},
    {"SpliceEndWithAFixturePoint", [](ai::Image& i) { i.netlists[0].wires[1].ends[0].testPoint = 5; },
     "wire 1: an end of kind 2 holds"},
    {"ComponentEndWithATestPoint", [](ai::Image& i) { i.netlists[0].wires[1].ends[1].testPoint = 0; },
     "wire 1: an end of kind 3 holds"},
    {"SpliceEndWithAConnector", [](ai::Image& i) { i.netlists[0].wires[1].ends[0].connector = "J1"; },
     "wire 1: an end of kind 2 holds"},
    {"PinEndWithANumber", [](ai::Image& i) { i.netlists[0].wires[0].ends[0].number = 0; }, "wire 0: an end of kind 1 holds"},
    {"NoneEndWithANumber", [](ai::Image& i) { i.netlists[0].wires[1].ends[1] = {ai::endNone, "", "", -1, 0}; },
     "wire 1: an end of kind 0 holds"},
    {"PinEndOffTheFixture", [](ai::Image& i) { i.netlists[0].wires[0].ends[1].testPoint = 6; },
     "wire 0: the test point 6 of a pin end is not a fixture point"},
    {"PinEndWithoutATestPoint", [](ai::Image& i) { i.netlists[0].wires[0].ends[0].testPoint = -1; },
     "wire 0: the test point -1 of a pin end"},
    {"EndsOutOfOrder", [](ai::Image& i) { std::swap(i.netlists[0].wires[1].ends[0], i.netlists[0].wires[1].ends[1]); },
     "wire 1: its ends are not in the order pin, splice, component"},
    {"NoEndBeforeAnEnd", [](ai::Image& i) { i.netlists[0].wires[1].ends[0] = {}; }, "wire 1: its ends are not in the order"},
    // Every test point of a netlist is one of its fixture points.
    {"FixturePointTwice", [](ai::Image& i) { i.netlists[0].points.push_back({0, "J9", "1"}); },
     "point 5: test point 0 is given twice"},
    {"GroupPointOffTheFixture", [](ai::Image& i) { i.netlists[0].groups[0].members[0].testPoint = 6; },
     "group 0: test point 6 is not a fixture point"},
    {"GroupPointNone", [](ai::Image& i) { i.netlists[0].groups[0].members[0].testPoint = -1; }, "group 0: test point -1"},
    {"NetPointOffTheFixture", [](ai::Image& i) { i.netlists[0].nets[1].points = {6}; },
     "net 1: test point 6 is not a fixture point"},
    {"SwitchPointOffTheFixture", [](ai::Image& i) { i.netlists[0].switches[0].point = 6; },
     "switch 0: a test point that is not a fixture point"},
    {"SwitchPointNone", [](ai::Image& i) { i.netlists[0].switches[0].point = -1; }, "switch 0"},
    {"ReversiblePointNone", [](ai::Image& i) { i.netlists[0].reversePairs[0].point2 = -1; },
     "reversible pair 0: a test point that is not a fixture point"},
    // Nets that contradict each other or their wires.
    {"TestPointInTwoNets", [](ai::Image& i) { i.netlists[0].nets[1].points = {5, 2047}; },
     "net 1: test point 2047 is in two nets"},
    {"WireInTwoNets", [](ai::Image& i) { i.netlists[0].nets[1].wires = {0, 1}; }, "net 1: wire 0 is in two nets"},
    {"SpliceInTwoNets", [](ai::Image& i) { i.netlists[0].nets[0].splices = {4}; }, "net 1: splice 4 is in two nets"},
    {"GroupInTwoNets", [](ai::Image& i) { i.netlists[0].nets[0].groups = {0}; }, "net 1: group 0 is in two nets"},
    {"WiresNotAscending", [](ai::Image& i) { i.netlists[0].nets[1].wires = {1, 1}; }, "net 1: wires not ascending"},
    {"SplicesNotAscending", [](ai::Image& i) { i.netlists[0].nets[1].splices = {7, 4}; }, "net 1: splices not ascending"},
    {"GroupsNotAscending", [](ai::Image& i) { i.netlists[0].nets[1].groups = {0, 0}; }, "net 1: groups not ascending"},
    {"NetsNotByLowestTestPoint", [](ai::Image& i) { std::swap(i.netlists[0].nets[0], i.netlists[0].nets[1]); },
     "net 1: the nets are not ordered by their lowest test point"},
    {"NetWithoutTestPoints", [](ai::Image& i) { i.netlists[0].nets.emplace_back(); }, "net 2 holds no test point"},
    {"ComponentNetNotItsWiresNet", [](ai::Image& i) { i.netlists[0].components[0].netA = 1; },
     "component 0: a side's net is not the net of its wire"},
    {"ComponentWithoutANetThoughItsWireHasOne", [](ai::Image& i) { i.netlists[0].components[0].netB = -1; },
     "component 0: a side's net is not the net of its wire"},
    {"ComponentWireNone", [](ai::Image& i) { i.netlists[0].components[0].wireA = -1; },
     "component 0: a wire that does not exist"},
    // A pin end's test point lies in the net that lists its wire.
    {"PinEndsWireInNoNet", [](ai::Image& i) { i.netlists[0].nets[0].wires = {}; },
     "wire 0: the test point 0 of a pin end is in no net that lists the wire"},
    {"PinEndsWireInAnotherNet",
     [](ai::Image& i) {
         // Wire 0 moves from net 0 to net 1, so it is still in exactly one net and the list stays
         // ascending. Its pin ends at 0 and 2047 remain in net 0, and that is the contradiction to
         // be found.
         i.netlists[0].nets[0].wires = {};
         i.netlists[0].nets[1].wires = {0, 1};
     },
     "wire 0: the test point 0 of a pin end is in no net that lists the wire"},
    {"PinEndsTestPointInNoNet",
     [](ai::Image& i) {
         // Point 6 is added to the fixture first; otherwise the end would be refused for not being
         // a fixture point, before the question of its net.
         i.netlists[0].points.push_back({6, "J3", "1"});
         i.netlists[0].wires[0].ends[1] = {ai::endPin, "J3", "1", 6, -1};
     },
     "wire 0: the test point 6 of a pin end is in no net that lists the wire"},
    // Netlist names are matched trimmed and without regard to case.
    {"NetlistNameTwice", [](ai::Image& i) { i.netlists[1].name = "N1"; }, "netlist \"N1\": its name is given twice"},
    {"NetlistNameTwiceInAnotherCase", [](ai::Image& i) { i.netlists[1].name = "n1"; },
     "netlist \"n1\": its name is given twice"},
    {"NetlistNamedMainBeforeMain", [](ai::Image& i) { i.netlists[0].name = "Main"; },
     "netlist \"MAIN\": its name is given twice"},
};

INSTANTIATE_TEST_SUITE_P(Each, BrokenReference, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// -1 ("none") where the compiler writes it: lamps of a connector without a
// lamp, the fields of a missing end and of a splice or component end, and
// the nets of a component whose wire reaches no test point.
TEST(AnalyzerImage, NoneIsReadWhereTheCompilerWritesIt)
{
    ai::Image img = filledImage();
    ai::Netlist& n = img.netlists[0];
    n.connectors[0].lampBoard = -1;
    n.connectors[0].lampPoint = -1;
    ai::Wire w3{"W3", "", "", {}};
    // Index 1 is the component CAP, which is only added further down. The order here does not
    // matter, because indices are checked when the finished image is decoded.
    w3.ends[0] = {ai::endComponent, "", "", -1, 1};
    w3.ends[1] = {ai::endComponent, "", "", -1, 1};
    n.wires.push_back(w3);
    // This wire has two default ends, both of kind none, and is listed in no net.
    n.wires.push_back({"W4", "", "", {}});
    // Both sides use wire 2, which is W3. No net lists W3, so both nets must be -1.
    n.components.push_back({"CAP", 2, -1, -1, 0, 2, 2, "", "", ""});
    ai::Image back;
    QString why;
    ASSERT_TRUE(ai::Decode(ai::Encode(img), back, &why)) << why.toStdString();
    EXPECT_EQ(back, img);
}

TEST(AnalyzerImage, OverlongTextIsFoundWhereItIs)
{
    ai::Image img = filledImage();
    EXPECT_EQ(ai::FindOverlongText(img), QString());
    img.netlists[0].wires[1].stripeColor = QString(ai::kMaxTextBytes, QLatin1Char('x'));
    EXPECT_EQ(ai::FindOverlongText(img), QString());  // the longest that fits
    img.netlists[0].wires[1].stripeColor += QLatin1Char('x');
    // The place is given by names, not by indices: wires[1] of the first netlist is W2 of N1.
    EXPECT_EQ(ai::FindOverlongText(img), "netlist N1, wire W2");
}

// Encode notes a text too long for the image wherever FindOverlongText finds
// one, in characters of one byte and of more (a character beyond the BMP is
// one "?", so it fits where its two units would not).
TEST(AnalyzerImage, EncodeNotesTheOverlongTextsFindOverlongTextNames)
{
    const QString euro = QString(QChar(0x20AC));
    const QString beyondBmp = QString::fromUcs4(U"\U0001F600");
    struct Length {
        QString text;
        bool overlong;
    };
    // The limit applies to the encoded bytes, not to the units of the QString. One less than the
    // limit plus the character beyond the BMP has one unit more than the limit, but encodes to
    // exactly the limit and fits; the full limit plus that character is one byte too long.
    const Length lengths[] = {
        {QString(ai::kMaxTextBytes, QLatin1Char('x')), false},
        {QString(ai::kMaxTextBytes + 1, QLatin1Char('x')), true},
        {euro.repeated(ai::kMaxTextBytes), false},
        {euro.repeated(ai::kMaxTextBytes + 1), true},
        {QString(ai::kMaxTextBytes - 1, QLatin1Char('x')) + beyondBmp, false},
        {QString(ai::kMaxTextBytes, QLatin1Char('x')) + beyondBmp, true},
    };
    using Place = QString& (*)(ai::Image&);
    // Each function reaches one text in a different kind of record, so a text that only one of
    // Encode and FindOverlongText looks at would show up here. A new kind of record with a text
    // needs an entry too.
    const Place places[] = {
        [](ai::Image& i) -> QString& { return i.title; },
        [](ai::Image& i) -> QString& { return i.options.programName; },
        [](ai::Image& i) -> QString& { return i.messages[1].text; },
        [](ai::Image& i) -> QString& { return i.labels[0].text; },
        [](ai::Image& i) -> QString& { return i.commands[2].name; },
        [](ai::Image& i) -> QString& { return i.sequence[0].parameter; },
        [](ai::Image& i) -> QString& { return i.macros[0].lines[1].parameter; },
        [](ai::Image& i) -> QString& { return i.netlists[0].name; },
        [](ai::Image& i) -> QString& { return i.netlists[0].points[1].pin; },
        [](ai::Image& i) -> QString& { return i.netlists[0].connectors[0].grid; },
        [](ai::Image& i) -> QString& { return i.netlists[0].wires[0].ends[1].connector; },
        [](ai::Image& i) -> QString& { return i.netlists[0].groups[0].members[0].stripeColor; },
        [](ai::Image& i) -> QString& { return i.netlists[0].components[0].description; },
        [](ai::Image& i) -> QString& { return i.netlists[0].switches[0].common; },
        [](ai::Image& i) -> QString& { return i.netlists[1].codeRows[0].parameters; },
    };
    for (size_t p = 0; p < std::size(places); ++p) {
        for (const Length& length : lengths) {
            ai::Image img = filledImage();
            places[p](img) = length.text;
            // Starts as the opposite of the expected answer, so the test fails if Encode leaves it
            // unset.
            bool overlong = !length.overlong;
            const QByteArray bytes = ai::Encode(img, overlong);
            EXPECT_EQ(overlong, length.overlong) << "place " << p << ", " << length.text.size() << " units";
            EXPECT_EQ(ai::FindOverlongText(img).isEmpty(), !length.overlong) << "place " << p;
            if (!length.overlong) {
                // When the text fits, the overload that reports overlong texts must write the same
                // bytes as the plain one.
                EXPECT_EQ(bytes, ai::Encode(img));
            }
        }
    }
}

// An image of some pieces: netlists of many code rows before MAIN.
ai::Image imageOfPieces()
{
    // The result holds 11 netlists: N1 at 0, A at 1, M1 to M8 at 2 to 9 and MAIN at 10. Later
    // tests pick netlists by these positions.
    ai::Image img = filledImage();
    for (int k = 1; k <= 8; ++k) {
        ai::Netlist n;
        n.name = QStringLiteral("M%1").arg(k);
        n.kind = ai::kindManual;
        for (int r = 0; r < 3000; ++r) n.codeRows.push_back({"CONT", QStringLiteral("%1 %2 Ä").arg(r).arg(k)});
        // Inserting before the last element keeps MAIN last, as the format requires, and leaves M1
        // to M8 in ascending order.
        img.netlists.insert(img.netlists.end() - 1, std::move(n));
    }
    return img;
}

struct Piece {
    qsizetype at;
    QByteArray bytes;
};

// The pieces a sink was handed, refusing the piece numbered refuse (from 1;
// 0 refuses none).
struct PieceSink {
    int refuse = 0;
    std::vector<Piece> pieces;
    qsizetype size = 0;
    // The function returned holds a pointer to this object, so the object must stay where it is
    // and outlive the encoding.
    ai::ByteSink sink()
    {
        return [this](const char* data, qsizetype n) {
            // The bytes are copied, so they can still be compared after the encoder has moved on.
            pieces.push_back({size, QByteArray(data, n)});
            size += n;
            // The piece is stored before this test, so a refused piece counts among the pieces:
            // with refuse = 3 the third call returns false and three pieces are kept. With 0 the
            // count never matches, since it is at least 1 here.
            return int(pieces.size()) != refuse;
        };
    }
    QByteArray joined() const
    {
        QByteArray all;
        for (const Piece& p : pieces) all += p.bytes;
        return all;
    }
};

// The bytes handed to a sink, in order, are Encode's, whatever the size of
// the image; a sink refusing a piece is handed no other.
TEST(AnalyzerImage, EncodeHandsTheSameBytesToASinkPieceByPiece)
{
    struct Case {
        const char* name;
        ai::Image image;
        int refuse;
    };
    const Case cases[] = {
        {"small image", filledImage(), 0},
        {"image of pieces", imageOfPieces(), 0},
        {"first piece refused", imageOfPieces(), 1},
        {"a middle piece refused", imageOfPieces(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray whole = ai::Encode(c.image);
        PieceSink got;
        got.refuse = c.refuse;
        const ai::Encoded e = ai::Encode(c.image, got.sink());
        // The size is that of the whole image even when the sink refused a piece and received only
        // part of it.
        EXPECT_EQ(e.size, whole.size());
        EXPECT_FALSE(e.overlong);
        EXPECT_EQ(e.refused, c.refuse != 0);
        if (c.refuse == 0) {
            // Comparing inside EXPECT_TRUE keeps the bytes of a large image out of the failure
            // message.
            EXPECT_TRUE(got.joined() == whole);
        } else {
            // Exactly as many pieces as the number of the refused one means that nothing was
            // handed over after the refusal.
            ASSERT_EQ(int(got.pieces.size()), c.refuse);
            EXPECT_TRUE(whole.startsWith(got.joined()));
        }
    }
    PieceSink pieces;
    ai::Encode(imageOfPieces(), pieces.sink());
    // Makes sure the case above that refuses piece 3 really stops in the middle, with more pieces
    // still to come.
    EXPECT_GT(pieces.pieces.size(), 3u);
}

// A text too long for the image met after some pieces went out: none goes
// out from then on, and the image is noted overlong.
TEST(AnalyzerImage, EncodeHandsNoPieceToASinkAfterAnOverlongText)
{
    for (const bool inMain : {false, true}) {
        SCOPED_TRACE(inMain ? "in MAIN" : "in the netlist before MAIN");
        ai::Image img = imageOfPieces();
        // Counted from the end, 1 is MAIN and 2 is M8, so several large netlists go out before the
        // long name is met.
        ai::Netlist& late = img.netlists[img.netlists.size() - (inMain ? 1 : 2)];
        late.name = QString(ai::kMaxTextBytes + 1, QLatin1Char('x'));
        bool overlong = false;
        const QByteArray whole = ai::Encode(img, overlong);
        ASSERT_TRUE(overlong);
        PieceSink got;
        const ai::Encoded e = ai::Encode(img, got.sink());
        EXPECT_TRUE(e.overlong);
        EXPECT_FALSE(e.refused);
        EXPECT_EQ(e.size, whole.size());
        // Some pieces must have gone out already, or the test would not show that the encoder
        // stops partway.
        ASSERT_FALSE(got.pieces.empty());
        EXPECT_TRUE(whole.startsWith(got.joined()));
        // The late netlist is not among the bytes handed over.
        EXPECT_LT(got.size, whole.indexOf(late.name.toLatin1().left(64)));
    }
}

// The netlists of an image encoded ahead of the rest (their room kept from
// another image's) give the same bytes as the image encoded at once, handed
// to a sink in order, whichever netlists went ahead; a sink refusing the
// piece of those netlists, or one before, is handed no other; a text too
// long among them or after them stops the pieces there.
TEST(AnalyzerImage, NetlistsEncodedAheadGiveTheSameBytes)
{
    const ai::Image plain = imageOfPieces();
    const size_t count = plain.netlists.size();
    ai::Image overlongAhead = plain, overlongAfter = plain;
    // Netlist 1 lies among the three encoded ahead in the case that uses this image, while count -
    // 2, which is 9, lies after them.
    overlongAhead.netlists[1].name = QString(ai::kMaxTextBytes + 1, QLatin1Char('x'));
    overlongAfter.netlists[count - 2].name = QString(ai::kMaxTextBytes + 1, QLatin1Char('x'));
    struct Case {
        const char* name;
        const ai::Image* image;
        size_t ahead;
        int refuse;
    };
    const Case cases[] = {
        {"none ahead", &plain, 0, 0},
        {"the first ahead", &plain, 1, 0},
        {"some ahead", &plain, 3, 0},
        {"all but the last ahead", &plain, count - 1, 0},
        {"all ahead", &plain, count, 0},
        {"the piece before those ahead refused", &plain, 3, 1},
        {"the piece of those ahead refused", &plain, 3, 2},
        {"a text too long among those ahead", &overlongAhead, 3, 0},
        {"a text too long after those ahead", &overlongAfter, 3, 0},
    };
    // Kept outside the loop so that every case reuses the room left by the one before.
    ai::EncodedAhead ahead;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool overlong = false;
        const QByteArray whole = ai::Encode(*c.image, overlong);
        // The room of another image's netlists, used again.
        ahead.Clear();
        // Netlists of another image are encoded and then cleared, so anything Clear leaves behind
        // would show up in the bytes compared below. The temporary image lives until the loop
        // ends, because the loop holds a reference to its member.
        for (const ai::Netlist& n : filledImage().netlists) ai::EncodeAhead(ahead, n);
        ahead.Clear();
        // Only netlists from the front, in their order, may go ahead: the encoder is given just
        // their number and bytes, and takes up the image after them.
        for (size_t i = 0; i < c.ahead; ++i) ai::EncodeAhead(ahead, c.image->netlists[i]);
        EXPECT_EQ(ahead.netlists, c.ahead);
        PieceSink got;
        got.refuse = c.refuse;
        const ai::Encoded e = ai::Encode(*c.image, got.sink(), ahead);
        EXPECT_EQ(e.size, whole.size());
        EXPECT_EQ(e.overlong, overlong);
        EXPECT_EQ(e.refused, c.refuse != 0);
        if (c.refuse == 0 && !overlong) {
            EXPECT_TRUE(got.joined() == whole);
        } else {
            if (c.refuse != 0) {
                EXPECT_EQ(int(got.pieces.size()), c.refuse);
            }
            EXPECT_TRUE(whole.startsWith(got.joined()));
            if (overlong) {
                // The long name is the only run of 64 x in these images, so its position marks
                // where the pieces must have stopped.
                EXPECT_LT(got.size, whole.indexOf(QByteArray(64, 'x')));
            }
        }
    }
}

TEST(AnalyzerImage, EveryCutAndRandomDamageIsRefusedOrRead)
{
    const QByteArray good = ai::Encode(filledImage());
    for (int cut = 0; cut < good.size(); ++cut) {
        QByteArray b = good.left(cut);
        ai::Image out;
        // Every shorter beginning must be refused, the empty one included. The message argument is
        // left out, which Decode allows.
        EXPECT_FALSE(ai::Decode(b, out)) << "cut at " << cut;
    }
    // Damage with a recomputed checksum reaches the section parser.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 2000; ++i) {
        QByteArray b = good;
        const int n = 1 + int(rng.bounded(4));
        // One to four bytes are overwritten, never the trailer, which is rewritten next. A
        // position can be drawn twice and a byte can get its old value again, so the image may
        // even stay unchanged.
        for (int k = 0; k < n; ++k) b[int(rng.bounded(b.size() - 4))] = char(rng.bounded(256));
        fixCrc(b);
        ai::Image out;
        QString why;
        // Either outcome is accepted, since a changed letter in a text still gives a valid image.
        // What is required is that decoding returns at all and that a refusal comes with a
        // message.
        if (!ai::Decode(b, out, &why)) {
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

}  // namespace
