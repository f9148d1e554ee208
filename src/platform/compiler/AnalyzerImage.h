// The compiled analyzer program (".bin"): what the compiler writes, the
// download sends and the tests read back. The byte layout is documented in
// docs/analyzer-image.md; Encode and Decode are its only writer and reader.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace analyzerimage {

inline constexpr char kMagic[8] = {'T', 'A', 'V', 'O', '-', 'B', 'I', 'N'};
inline constexpr quint16 kFormatVersion = 2;
// The longest text the image holds, in bytes of Windows-1252 (one byte per
// character). The compiler refuses a longer one; Encode never cuts a text.
inline constexpr qsizetype kMaxTextBytes = 0xFFFF;
// Test points are 0 .. kTestPoints - 1.
inline constexpr qint32 kTestPoints = 2048;
// The analyzer's lamps: boards 0..15, points 0..127 (-1 for none).
inline constexpr qint32 kLastLampBoard = 15;
inline constexpr qint32 kLastLampPoint = 127;

// Netlist kinds.
enum NetlistKind : quint8 { kindMain = 0, kindOrdinary = 1, kindManual = 2 };

// Section ids.
enum SectionId : quint16 {
    secOptions = 1,
    secMessages = 2,
    secLabels = 3,
    secTestParameters = 4,
    secCommands = 5,
    secSequence = 6,
    secMacros = 7,
    secNetlist = 8,
};

struct Options {
    QString programName;
    quint32 optionMask = 0;
    qint32 logMask = -1;
    float dwellTime = 0;
    qint16 switchType = 1;
    qint16 fixturePoints = 0;
    bool sequentialBuild = false;
    bool operator==(const Options&) const = default;
};

struct Message {
    qint32 number = 0;
    QString text;
    bool operator==(const Message&) const = default;
};

struct Label {
    quint8 kind = 0;  // 1 "PLABEL", 2 "PLABEL2"
    qint32 id = 0;
    QString text;
    bool operator==(const Label&) const = default;
};

struct TestParameterSet {
    float voltage = 0;
    float threshold2 = 0;
    float threshold1 = 0;
    float current = 0;
    bool operator==(const TestParameterSet&) const = default;
};

struct Command {
    QString name;
    qint16 type = 0;
    qint32 low = 0;
    qint32 high = 0;
    bool operator==(const Command&) const = default;
};

// One line of the test sequence. command is the index into the command list;
// value is the resolved parameter: the number (type 1), the netlist index
// (types 2 and 5), the target line counted from 1 (type 3), the message
// number (type 4), the macro index (type 6), the label kind (type 7), else 0.
struct SequenceLine {
    quint16 command = 0;
    qint16 type = 0;
    qint32 value = 0;
    QString parameter;
    bool operator==(const SequenceLine&) const = default;
};

struct MacroLine {
    QString command;
    QString parameter;
    bool operator==(const MacroLine&) const = default;
};

struct Macro {
    QString name;
    std::vector<MacroLine> lines;
    bool operator==(const Macro&) const = default;
};

// Test point numbers are module x 128 + point (0..2047).
struct Point {
    quint16 testPoint = 0;
    QString connector;
    QString pin;
    bool operator==(const Point&) const = default;
};

struct Connector {
    QString name;
    qint32 pins = 0;
    qint32 switches = 0;
    qint32 lampBoard = -1;
    qint32 lampPoint = -1;
    QString grid;
    bool operator==(const Connector&) const = default;
};

// What one end of a wire is fastened to.
enum WireEndKind : quint8 { endNone = 0, endPin = 1, endSplice = 2, endComponent = 3 };

// A pin end names the connector, the pin and its (first) test point; a
// splice end the splice number; a component end the index of the component
// in the netlist's components. Fields an end's kind does not have hold ""
// and -1.
struct WireEnd {
    quint8 kind = endNone;
    QString connector;
    QString pin;
    qint32 testPoint = -1;
    qint32 number = -1;
    bool operator==(const WireEnd&) const = default;
};

// One row of the Wire table, its colours as typed ("" for none) and its
// ends in the order of the pin, splice and component rows.
struct Wire {
    QString name;
    QString baseColor;
    QString stripeColor;
    WireEnd ends[2];
    bool operator==(const Wire&) const = default;
};

struct GroupMember {
    QString connector;
    QString pin;
    qint32 testPoint = -1;
    QString baseColor;
    QString stripeColor;
    bool operator==(const GroupMember&) const = default;
};

// One group of the Groups table: its rows in table order.
struct Group {
    QString name;
    std::vector<GroupMember> members;
    bool operator==(const Group&) const = default;
};

// A list that keeps up to N items within itself and more in a vector of
// its own: most nets join a few test points and wires, and a compile makes
// thousands of nets, each list of which would otherwise be an allocation.
template <class T, size_t N>
class ShortList {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    ShortList() = default;
    ShortList& operator=(std::initializer_list<T> items)
    {
        assign(items.begin(), items.end());
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return spilled_ ? more_.data() : own_.data(); }
    const T* data() const { return spilled_ ? more_.data() : own_.data(); }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    const T& front() const { return data()[0]; }

    void reserve(size_t n)
    {
        if (n <= N && !spilled_) return;
        spill();
        more_.reserve(n);
    }
    void resize(size_t n)
    {
        if (n <= N && !spilled_) {
            std::fill(own_.begin() + std::min(size_, n), own_.begin() + n, T());
        } else {
            spill();
            more_.resize(n);
        }
        size_ = n;
    }
    void push_back(const T& v)
    {
        if (!spilled_ && size_ < N) {
            own_[size_++] = v;
            return;
        }
        spill();
        more_.push_back(v);
        ++size_;
    }

    friend bool operator==(const ShortList& a, const ShortList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const ShortList& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void assign(const T* first, const T* last)
    {
        resize(0);
        reserve(size_t(last - first));
        for (; first != last; ++first) push_back(*first);
    }
    // The items move to the vector, which holds them from now on.
    void spill()
    {
        if (spilled_) return;
        more_.assign(own_.begin(), own_.begin() + size_);
        spilled_ = true;
    }
    std::array<T, N> own_{};
    std::vector<T> more_;
    size_t size_ = 0;
    bool spilled_ = false;
};

// A set of test points joined as one conductor, with what joins them: the
// wires (indices into the netlist's wires), the splice numbers and the
// groups (indices into the netlist's groups), each list strictly ascending.
struct Net {
    ShortList<quint16, 6> points;  // ascending
    ShortList<qint32, 3> wires;
    std::vector<qint32> splices;
    std::vector<qint32> groups;
    bool operator==(const Net&) const = default;
};

// netA and netB index the netlist's nets: the net of wireA and wireB, -1
// when the side reaches no test point; wireA and wireB index its wires (-1,
// a wire the Wire table lacks, only in the image of a run with errors, which
// is never written).
// side1, side2 and description are the device definition's ("" for a code
// that no definition gives).
struct Component {
    QString code;
    qint32 number = 0;
    qint32 netA = -1;
    qint32 netB = -1;
    qint32 parameter = 0;
    qint32 wireA = -1;
    qint32 wireB = -1;
    QString side1;
    QString side2;
    QString description;
    bool operator==(const Component&) const = default;
};

struct Switch {
    QString connector;
    QString name;
    QString common;
    qint32 occurrence = 0;
    qint32 point = -1;
    qint32 commonPoint = -1;
    bool operator==(const Switch&) const = default;
};

struct ReversePair {
    qint32 number = 0;
    qint32 point1 = -1;
    qint32 point2 = -1;
    bool operator==(const ReversePair&) const = default;
};

struct CodeRow {
    QString command;
    QString parameters;
    bool operator==(const CodeRow&) const = default;
};

struct Netlist {
    QString name;
    quint8 kind = kindOrdinary;
    std::vector<Point> points;
    std::vector<Connector> connectors;
    std::vector<Wire> wires;
    std::vector<Group> groups;
    std::vector<Net> nets;
    std::vector<Component> components;
    std::vector<Switch> switches;
    std::vector<ReversePair> reversePairs;
    std::vector<CodeRow> codeRows;
    bool operator==(const Netlist&) const = default;
};

struct Image {
    quint16 formatVersion = kFormatVersion;
    QString title;
    Options options;
    std::vector<Message> messages;
    std::vector<Label> labels;
    std::vector<TestParameterSet> testParameters;
    std::vector<Command> commands;
    std::vector<SequenceLine> sequence;
    std::vector<Macro> macros;
    std::vector<Netlist> netlists;
    bool operator==(const Image&) const = default;
};

// CRC-32 (the polynomial 0xEDB88320 of zip and PNG).
quint32 Crc32(const char* data, qsizetype size);
// The same of bytes that follow bytes whose CRC-32 is before: the CRC-32 of
// both together.
quint32 Crc32(quint32 before, const char* data, qsizetype size);

// The CRC-32 of bytes whose CRC-32 is first followed by secondSize bytes
// whose CRC-32 is second.
quint32 Crc32Combined(quint32 first, quint32 second, qint64 secondSize);

// The bytes of the image. The same image always gives the same bytes.
QByteArray Encode(const Image& image);
// The same, and whether a text of the image is longer than kMaxTextBytes
// (FindOverlongText names it): such bytes are not an image to write.
QByteArray Encode(const Image& image, bool& overlong);

// Takes the bytes of an image in order, a piece at a time; false when it
// could not take a piece.
using ByteSink = std::function<bool(const char* data, qsizetype size)>;

struct Encoded {
    qint64 size = 0;        // the bytes of the image
    bool overlong = false;  // as Encode's
    bool refused = false;   // sink refused a piece
};

// The same bytes as Encode, handed to sink as they are made (a section or a
// few at a time), so that no buffer holds the whole image. No byte more is
// handed over once sink refused a piece or a text longer than
// kMaxTextBytes was met; the image is encoded to the end all the same.
Encoded Encode(const Image& image, const ByteSink& sink);

// The netlist sections of an image encoded ahead of the rest: the bytes of
// the sections of its first netlists, in order, as Encode writes them. Its
// room is kept by Clear for the next image.
struct EncodedAhead {
    QByteArray bytes;
    size_t netlists = 0;
    quint32 crc = 0;        // of bytes
    bool overlong = false;  // a text of those netlists is longer than kMaxTextBytes
    void Clear()
    {
        bytes.resize(0);
        netlists = 0;
        crc = 0;
        overlong = false;
    }
};
// Adds the section of netlist, the image's next after those encoded ahead.
void EncodeAhead(EncodedAhead& ahead, const Netlist& netlist);
// The same as Encode with a sink, the sections of the image's first
// ahead.netlists netlists taken from ahead: the same bytes, handed over the
// same way (ahead's bytes as a piece of their own).
Encoded Encode(const Image& image, const ByteSink& sink, const EncodedAhead& ahead);

// Reads bytes written by Encode. On failure returns false with a message
// in error: bad magic, another version, wrong checksum, a truncated,
// unknown, repeated or missing section, or a broken reference rule (see
// Check).
bool Decode(const QByteArray& bytes, Image& image, QString* error = nullptr);
bool ReadFile(const QString& path, Image& image, QString* error = nullptr);

// The reader rules of a decoded image (docs/analyzer-image.md): every value
// within its range, every index within its list, every test point of a
// netlist one of its fixture points, nets that agree with their wires, pin
// ends and components, every netlist kind 0..2 with exactly one "MAIN",
// last, no two netlists of one name, and each sequence value valid for its
// command's type. Empty when the image keeps them all, else the first rule
// broken.
QString Check(const Image& image);

// The first text of the image longer than kMaxTextBytes, described ("netlist
// N1, wire 3 name"); empty when every text fits.
QString FindOverlongText(const Image& image);

// A readable listing, one item per line, for tests and diagnostics.
QString Dump(const Image& image);

// A wire's or group row's colours as the dump shows them: "RED/BLK", "RED",
// "(no colour)".
QString ColourText(const QString& base, const QString& stripe);

// "M-PPP" for a test point number.
QString TestPointText(qint32 testPoint);

}  // namespace analyzerimage
