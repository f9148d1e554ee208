#include "platform/compiler/AnalyzerImage.h"

#include "platform/textcodec.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_set>

namespace analyzerimage {

namespace {

constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<quint32, 256> kCrcTable = makeCrcTable();

// ---- writing ------------------------------------------------------------

class Writer {
public:
    QByteArray bytes;

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void i16(qint16 v) { u16(quint16(v)); }
    void i32(qint32 v) { u32(quint32(v)); }
    void f32(float v) { u32(std::bit_cast<quint32>(v)); }
    // A text longer than kMaxTextBytes is refused by the compiler before
    // anything is encoded (FindOverlongText); it never reaches here.
    void str(const QString& s)
    {
        const QByteArray b = textcodec::EncodeWindows1252(s);
        Q_ASSERT(b.size() <= kMaxTextBytes);
        u16(quint16(b.size()));
        bytes.append(b);
    }
    void count(size_t n) { u32(quint32(n)); }

    // A section: id, payload length, payload.
    void section(quint16 id, const QByteArray& payload)
    {
        u16(id);
        u32(quint32(payload.size()));
        bytes.append(payload);
    }
};

QByteArray encodeOptions(const Options& o)
{
    Writer w;
    w.str(o.programName);
    w.u32(o.optionMask);
    w.i32(o.logMask);
    w.f32(o.dwellTime);
    w.i16(o.switchType);
    w.i16(o.fixturePoints);
    w.u8(o.sequentialBuild ? 1 : 0);
    return w.bytes;
}

QByteArray encodeNetlist(const Netlist& n)
{
    Writer w;
    w.str(n.name);
    w.u8(n.kind);
    w.count(n.points.size());
    for (const Point& p : n.points) {
        w.u16(p.testPoint);
        w.str(p.connector);
        w.str(p.pin);
    }
    w.count(n.connectors.size());
    for (const Connector& c : n.connectors) {
        w.str(c.name);
        w.i32(c.pins);
        w.i32(c.switches);
        w.i32(c.lampBoard);
        w.i32(c.lampPoint);
        w.str(c.grid);
    }
    w.count(n.wires.size());
    for (const Wire& wire : n.wires) {
        w.str(wire.name);
        w.str(wire.baseColor);
        w.str(wire.stripeColor);
        for (const WireEnd& e : wire.ends) {
            w.u8(e.kind);
            w.str(e.connector);
            w.str(e.pin);
            w.i32(e.testPoint);
            w.i32(e.number);
        }
    }
    w.count(n.groups.size());
    for (const Group& g : n.groups) {
        w.str(g.name);
        w.count(g.members.size());
        for (const GroupMember& m : g.members) {
            w.str(m.connector);
            w.str(m.pin);
            w.i32(m.testPoint);
            w.str(m.baseColor);
            w.str(m.stripeColor);
        }
    }
    w.count(n.nets.size());
    for (const Net& net : n.nets) {
        w.count(net.points.size());
        for (quint16 tp : net.points) w.u16(tp);
        w.count(net.wires.size());
        for (qint32 i : net.wires) w.i32(i);
        w.count(net.splices.size());
        for (qint32 i : net.splices) w.i32(i);
        w.count(net.groups.size());
        for (qint32 i : net.groups) w.i32(i);
    }
    w.count(n.components.size());
    for (const Component& c : n.components) {
        w.str(c.code);
        w.i32(c.number);
        w.i32(c.netA);
        w.i32(c.netB);
        w.i32(c.parameter);
        w.i32(c.wireA);
        w.i32(c.wireB);
        w.str(c.side1);
        w.str(c.side2);
        w.str(c.description);
    }
    w.count(n.switches.size());
    for (const Switch& s : n.switches) {
        w.str(s.connector);
        w.str(s.name);
        w.str(s.common);
        w.i32(s.occurrence);
        w.i32(s.point);
        w.i32(s.commonPoint);
    }
    w.count(n.reversePairs.size());
    for (const ReversePair& r : n.reversePairs) {
        w.i32(r.number);
        w.i32(r.point1);
        w.i32(r.point2);
    }
    w.count(n.codeRows.size());
    for (const CodeRow& c : n.codeRows) {
        w.str(c.command);
        w.str(c.parameters);
    }
    return w.bytes;
}

// ---- reading ------------------------------------------------------------

struct Truncated {};
// A value outside its range, found while decoding.
struct Inconsistent {
    QString what;
};

class Reader {
public:
    Reader(const char* data, qsizetype size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ == size_; }
    qsizetype left() const { return size_ - pos_; }

    const char* take(qsizetype n)
    {
        if (n < 0 || left() < n) throw Truncated{};
        const qsizetype at = pos_;
        pos_ += n;
        return data_ + at;
    }
    quint8 u8() { return quint8(*take(1)); }
    quint16 u16()
    {
        const auto* b = reinterpret_cast<const unsigned char*>(take(2));
        return quint16(b[0] | (b[1] << 8));
    }
    quint32 u32()
    {
        quint32 lo = u16();
        quint32 hi = u16();
        return lo | (hi << 16);
    }
    qint16 i16() { return qint16(u16()); }
    qint32 i32() { return qint32(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    QString str()
    {
        quint16 n = u16();
        const char* b = take(n);
        return textcodec::DecodeWindows1252(QByteArray(b, n));
    }
    // A count of items each at least minSize bytes long: a count that cannot
    // fit in what is left is refused before anything is reserved.
    size_t count(qsizetype minSize)
    {
        quint32 n = u32();
        if (minSize > 0 && qsizetype(n) > left() / minSize) throw Truncated{};
        return n;
    }

private:
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

void decodeOptions(Reader& r, Options& o)
{
    o.programName = r.str();
    o.optionMask = r.u32();
    o.logMask = r.i32();
    o.dwellTime = r.f32();
    o.switchType = r.i16();
    o.fixturePoints = r.i16();
    const quint8 sequentialBuild = r.u8();
    if (sequentialBuild > 1)
        throw Inconsistent{QStringLiteral("the sequential build byte %1 is not 0 or 1").arg(sequentialBuild)};
    o.sequentialBuild = sequentialBuild == 1;
}

void decodeNetlist(Reader& r, Netlist& n)
{
    n.name = r.str();
    n.kind = r.u8();
    n.points.resize(r.count(6));
    for (Point& p : n.points) {
        p.testPoint = r.u16();
        p.connector = r.str();
        p.pin = r.str();
    }
    n.connectors.resize(r.count(20));
    for (Connector& c : n.connectors) {
        c.name = r.str();
        c.pins = r.i32();
        c.switches = r.i32();
        c.lampBoard = r.i32();
        c.lampPoint = r.i32();
        c.grid = r.str();
    }
    n.wires.resize(r.count(6 + 2 * 13));
    for (Wire& wire : n.wires) {
        wire.name = r.str();
        wire.baseColor = r.str();
        wire.stripeColor = r.str();
        for (WireEnd& e : wire.ends) {
            e.kind = r.u8();
            e.connector = r.str();
            e.pin = r.str();
            e.testPoint = r.i32();
            e.number = r.i32();
        }
    }
    n.groups.resize(r.count(6));
    for (Group& g : n.groups) {
        g.name = r.str();
        g.members.resize(r.count(12));
        for (GroupMember& m : g.members) {
            m.connector = r.str();
            m.pin = r.str();
            m.testPoint = r.i32();
            m.baseColor = r.str();
            m.stripeColor = r.str();
        }
    }
    n.nets.resize(r.count(16));
    for (Net& net : n.nets) {
        net.points.resize(r.count(2));
        for (quint16& tp : net.points) tp = r.u16();
        net.wires.resize(r.count(4));
        for (qint32& i : net.wires) i = r.i32();
        net.splices.resize(r.count(4));
        for (qint32& i : net.splices) i = r.i32();
        net.groups.resize(r.count(4));
        for (qint32& i : net.groups) i = r.i32();
    }
    n.components.resize(r.count(32));
    for (Component& c : n.components) {
        c.code = r.str();
        c.number = r.i32();
        c.netA = r.i32();
        c.netB = r.i32();
        c.parameter = r.i32();
        c.wireA = r.i32();
        c.wireB = r.i32();
        c.side1 = r.str();
        c.side2 = r.str();
        c.description = r.str();
    }
    n.switches.resize(r.count(18));
    for (Switch& s : n.switches) {
        s.connector = r.str();
        s.name = r.str();
        s.common = r.str();
        s.occurrence = r.i32();
        s.point = r.i32();
        s.commonPoint = r.i32();
    }
    n.reversePairs.resize(r.count(12));
    for (ReversePair& p : n.reversePairs) {
        p.number = r.i32();
        p.point1 = r.i32();
        p.point2 = r.i32();
    }
    n.codeRows.resize(r.count(4));
    for (CodeRow& c : n.codeRows) {
        c.command = r.str();
        c.parameters = r.str();
    }
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString inconsistent(const QString& broken)
{
    return QStringLiteral("The analyzer program is inconsistent: %1.").arg(broken);
}

}  // namespace

quint32 Crc32(const char* data, qsizetype size)
{
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) c = kCrcTable[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QString ColourText(const QString& base, const QString& stripe)
{
    if (base.isEmpty() && stripe.isEmpty()) return QStringLiteral("(no colour)");
    if (stripe.isEmpty()) return base;
    return (base.isEmpty() ? QStringLiteral("(none)") : base) + QLatin1Char('/') + stripe;
}

QString TestPointText(qint32 testPoint)
{
    if (testPoint < 0) return QStringLiteral("none");
    return QStringLiteral("%1-%2").arg(testPoint / 128).arg(testPoint % 128, 3, 10, QLatin1Char('0'));
}

QByteArray Encode(const Image& image)
{
    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.u16(image.formatVersion);
    out.str(image.title);

    out.section(secOptions, encodeOptions(image.options));
    {
        Writer w;
        w.count(image.messages.size());
        for (const Message& m : image.messages) {
            w.i32(m.number);
            w.str(m.text);
        }
        out.section(secMessages, w.bytes);
    }
    {
        Writer w;
        w.count(image.labels.size());
        for (const Label& l : image.labels) {
            w.u8(l.kind);
            w.i32(l.id);
            w.str(l.text);
        }
        out.section(secLabels, w.bytes);
    }
    {
        Writer w;
        w.count(image.testParameters.size());
        for (const TestParameterSet& t : image.testParameters) {
            w.f32(t.voltage);
            w.f32(t.threshold2);
            w.f32(t.threshold1);
            w.f32(t.current);
        }
        out.section(secTestParameters, w.bytes);
    }
    {
        Writer w;
        w.count(image.commands.size());
        for (const Command& c : image.commands) {
            w.str(c.name);
            w.i16(c.type);
            w.i32(c.low);
            w.i32(c.high);
        }
        out.section(secCommands, w.bytes);
    }
    {
        Writer w;
        w.count(image.sequence.size());
        for (const SequenceLine& s : image.sequence) {
            w.u16(s.command);
            w.i16(s.type);
            w.i32(s.value);
            w.str(s.parameter);
        }
        out.section(secSequence, w.bytes);
    }
    {
        Writer w;
        w.count(image.macros.size());
        for (const Macro& m : image.macros) {
            w.str(m.name);
            w.count(m.lines.size());
            for (const MacroLine& l : m.lines) {
                w.str(l.command);
                w.str(l.parameter);
            }
        }
        out.section(secMacros, w.bytes);
    }
    for (const Netlist& n : image.netlists) out.section(secNetlist, encodeNetlist(n));

    out.u32(Crc32(out.bytes.constData(), out.bytes.size()));
    return out.bytes;
}

bool Decode(const QByteArray& bytes, Image& image, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const qsizetype minSize = qsizetype(sizeof kMagic) + 2 + 2 + 4;
    if (bytes.size() < minSize) return fail(QStringLiteral("The file is too short to be an analyzer program."));
    if (std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return fail(QStringLiteral("The file is not an analyzer program."));
    const qsizetype bodySize = bytes.size() - 4;
    Reader trailer(bytes.constData() + bodySize, 4);
    if (trailer.u32() != Crc32(bytes.constData(), bodySize))
        return fail(QStringLiteral("The analyzer program is damaged (checksum mismatch)."));

    Image out;
    try {
        Reader r(bytes.constData(), bodySize);
        r.take(qsizetype(sizeof kMagic));
        out.formatVersion = r.u16();
        if (out.formatVersion != kFormatVersion)
            return fail(QStringLiteral("The analyzer program has format version %1; this TAVO reads version %2 only. "
                                       "Compile the program again.")
                            .arg(out.formatVersion)
                            .arg(kFormatVersion));
        out.title = r.str();
        // Sections 1 to 7 once each, in order, then the netlist sections.
        quint16 lastId = 0;
        while (!r.atEnd()) {
            quint16 id = r.u16();
            quint32 length = r.u32();
            if (qsizetype(length) > r.left()) throw Truncated{};
            Reader s(r.take(qsizetype(length)), qsizetype(length));
            if (id < secOptions || id > secNetlist)
                return fail(QStringLiteral("The analyzer program holds an unknown section %1.").arg(id));
            if (id != secNetlist && id <= lastId)
                return fail(QStringLiteral("Section %1 of the analyzer program is repeated or out of order.").arg(id));
            if (id != lastId && id != lastId + 1)
                return fail(QStringLiteral("Section %1 of the analyzer program is missing.").arg(lastId + 1));
            lastId = id;
            switch (id) {
            case secOptions:
                decodeOptions(s, out.options);
                break;
            case secMessages:
                out.messages.resize(s.count(6));
                for (Message& m : out.messages) {
                    m.number = s.i32();
                    m.text = s.str();
                }
                break;
            case secLabels:
                out.labels.resize(s.count(7));
                for (Label& l : out.labels) {
                    l.kind = s.u8();
                    l.id = s.i32();
                    l.text = s.str();
                }
                break;
            case secTestParameters:
                out.testParameters.resize(s.count(16));
                for (TestParameterSet& t : out.testParameters) {
                    t.voltage = s.f32();
                    t.threshold2 = s.f32();
                    t.threshold1 = s.f32();
                    t.current = s.f32();
                }
                break;
            case secCommands:
                out.commands.resize(s.count(12));
                for (Command& c : out.commands) {
                    c.name = s.str();
                    c.type = s.i16();
                    c.low = s.i32();
                    c.high = s.i32();
                }
                break;
            case secSequence:
                out.sequence.resize(s.count(10));
                for (SequenceLine& l : out.sequence) {
                    l.command = s.u16();
                    l.type = s.i16();
                    l.value = s.i32();
                    l.parameter = s.str();
                }
                break;
            case secMacros:
                out.macros.resize(s.count(6));
                for (Macro& m : out.macros) {
                    m.name = s.str();
                    m.lines.resize(s.count(4));
                    for (MacroLine& l : m.lines) {
                        l.command = s.str();
                        l.parameter = s.str();
                    }
                }
                break;
            case secNetlist:
                out.netlists.emplace_back();
                decodeNetlist(s, out.netlists.back());
                break;
            default:
                break;
            }
            if (!s.atEnd()) return fail(QStringLiteral("Section %1 of the analyzer program has extra bytes.").arg(id));
        }
        if (lastId < secMacros)
            return fail(QStringLiteral("Section %1 of the analyzer program is missing.").arg(lastId + 1));
    } catch (const Truncated&) {
        return fail(QStringLiteral("The analyzer program is truncated."));
    } catch (const Inconsistent& e) {
        return fail(inconsistent(e.what));
    }
    const QString broken = Check(out);
    if (!broken.isEmpty()) return fail(inconsistent(broken));
    image = std::move(out);
    return true;
}

bool ReadFile(const QString& path, Image& image, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    return Decode(f.readAll(), image, error);
}

namespace {

bool isPoint(qint32 tp)
{
    return tp >= 0 && tp < kTestPoints;
}

bool within(qint32 index, size_t size)
{
    return index >= 0 && size_t(index) < size;
}

bool withinOrNone(qint32 index, size_t size)
{
    return index == -1 || within(index, size);
}

// The test points a netlist's fixture gives, each once.
QString checkPoints(const Netlist& n, std::vector<char>& isFixture)
{
    isFixture.assign(size_t(kTestPoints), 0);
    for (size_t i = 0; i < n.points.size(); ++i) {
        const quint16 tp = n.points[i].testPoint;
        if (!isPoint(tp)) return QStringLiteral("point %1: test point %2 is outside 0 to 2047").arg(i).arg(tp);
        if (isFixture[tp]) return QStringLiteral("point %1: test point %2 is given twice").arg(i).arg(tp);
        isFixture[tp] = 1;
    }
    return QString();
}

// A wire end holds the fields of its kind and no others.
QString checkWireEnds(const Netlist& n, size_t i, const std::vector<char>& isFixture)
{
    const WireEnd* ends = n.wires[i].ends;
    for (const WireEnd& e : n.wires[i].ends) {
        const bool named = !e.connector.isEmpty() || !e.pin.isEmpty();
        bool fits = false;
        switch (e.kind) {
        case endNone:
            fits = !named && e.testPoint == -1 && e.number == -1;
            break;
        case endPin:
            if (!isPoint(e.testPoint) || !isFixture[size_t(e.testPoint)])
                return QStringLiteral("wire %1: the test point %2 of a pin end is not a fixture point")
                    .arg(i)
                    .arg(e.testPoint);
            fits = e.number == -1;
            break;
        case endSplice:
            fits = !named && e.testPoint == -1;
            break;
        case endComponent:
            if (!within(e.number, n.components.size()))
                return QStringLiteral("wire %1: an end of kind 3 refers outside its list").arg(i);
            fits = !named && e.testPoint == -1;
            break;
        default:
            return QStringLiteral("wire %1: an end of kind %2 is not of kind 0 to 3").arg(i).arg(e.kind);
        }
        if (!fits)
            return QStringLiteral("wire %1: an end of kind %2 holds a field its kind does not have").arg(i).arg(e.kind);
    }
    const bool ordered = ends[1].kind == endNone || (ends[0].kind != endNone && ends[0].kind <= ends[1].kind);
    if (!ordered)
        return QStringLiteral("wire %1: its ends are not in the order pin, splice, component").arg(i);
    return QString();
}

// One list of a net: strictly ascending and each item in no earlier net.
// Wires and groups are indices within a list of size items, and netOf
// records their net; splice numbers are any numbers, recorded in seen.
QString checkNetList(const std::vector<qint32>& list, const char* what, size_t net, size_t size,
                     std::vector<int>* netOf, std::unordered_set<qint32>* seen)
{
    for (size_t k = 0; k < list.size(); ++k) {
        const qint32 v = list[k];
        if (netOf && !within(v, size))
            return QStringLiteral("net %1: %2 %3 does not exist").arg(net).arg(QLatin1String(what)).arg(v);
        if (k > 0 && v <= list[k - 1])
            return QStringLiteral("net %1: %2s not ascending").arg(net).arg(QLatin1String(what));
        const bool again = netOf ? (*netOf)[size_t(v)] >= 0 : !seen->insert(v).second;
        if (again) return QStringLiteral("net %1: %2 %3 is in two nets").arg(net).arg(QLatin1String(what)).arg(v);
        if (netOf) (*netOf)[size_t(v)] = int(net);
    }
    return QString();
}

// The nets: each holds test points of the fixture, and no test point, wire,
// splice or group is in two nets. wireNet gives the net of each wire, -1
// for none.
QString checkNets(const Netlist& n, const std::vector<char>& isFixture, std::vector<int>& wireNet)
{
    std::vector<char> pointInNet(size_t(kTestPoints), 0);
    wireNet.assign(n.wires.size(), -1);
    std::vector<int> groupNet(n.groups.size(), -1);
    std::unordered_set<qint32> splices;
    int previousLowest = -1;
    for (size_t i = 0; i < n.nets.size(); ++i) {
        const Net& net = n.nets[i];
        if (net.points.empty()) return QStringLiteral("net %1 holds no test point").arg(i);
        for (size_t k = 0; k < net.points.size(); ++k) {
            const quint16 tp = net.points[k];
            if (!isPoint(tp) || (k > 0 && tp <= net.points[k - 1]))
                return QStringLiteral("net %1: test points not ascending within 0 to 2047").arg(i);
            if (!isFixture[tp]) return QStringLiteral("net %1: test point %2 is not a fixture point").arg(i).arg(tp);
            if (pointInNet[tp]) return QStringLiteral("net %1: test point %2 is in two nets").arg(i).arg(tp);
            pointInNet[tp] = 1;
        }
        if (net.points.front() <= previousLowest)
            return QStringLiteral("net %1: the nets are not ordered by their lowest test point").arg(i);
        previousLowest = net.points.front();
        QString broken = checkNetList(net.wires, "wire", i, n.wires.size(), &wireNet, nullptr);
        if (broken.isEmpty()) broken = checkNetList(net.splices, "splice", i, 0, nullptr, &splices);
        if (broken.isEmpty()) broken = checkNetList(net.groups, "group", i, n.groups.size(), &groupNet, nullptr);
        if (!broken.isEmpty()) return broken;
    }
    return QString();
}

QString checkNetlist(const Image& image, const Netlist& n)
{
    auto where = [&](const QString& what) { return QStringLiteral("netlist %1, %2").arg(quoted(n.name), what); };
    if (n.kind > kindManual) return where(QStringLiteral("kind %1 is not 0, 1 or 2").arg(n.kind));
    const bool manual = n.kind == kindManual;
    const bool tables = !n.points.empty() || !n.connectors.empty() || !n.wires.empty() || !n.groups.empty() ||
                        !n.nets.empty() || !n.components.empty() || !n.switches.empty() || !n.reversePairs.empty();
    if (manual && tables) return where(QStringLiteral("a manual netlist holds rows other than code rows"));
    if (!manual && !n.codeRows.empty()) return where(QStringLiteral("code rows outside a manual netlist"));
    if (manual) return QString();

    std::vector<char> isFixture;
    QString broken = checkPoints(n, isFixture);
    if (!broken.isEmpty()) return where(broken);
    auto fixturePoint = [&](qint32 tp) { return isPoint(tp) && isFixture[size_t(tp)]; };

    for (size_t i = 0; i < n.connectors.size(); ++i) {
        const Connector& c = n.connectors[i];
        if (c.lampBoard != -1 && (c.lampBoard < 0 || c.lampBoard > kLastLampBoard))
            return where(QStringLiteral("connector %1: lamp board %2 is outside 0 to %3")
                             .arg(i)
                             .arg(c.lampBoard)
                             .arg(kLastLampBoard));
        if (c.lampPoint != -1 && (c.lampPoint < 0 || c.lampPoint > kLastLampPoint))
            return where(QStringLiteral("connector %1: lamp point %2 is outside 0 to %3")
                             .arg(i)
                             .arg(c.lampPoint)
                             .arg(kLastLampPoint));
    }
    for (size_t i = 0; i < n.wires.size(); ++i) {
        broken = checkWireEnds(n, i, isFixture);
        if (!broken.isEmpty()) return where(broken);
    }
    for (size_t i = 0; i < n.groups.size(); ++i)
        for (const GroupMember& m : n.groups[i].members)
            if (!fixturePoint(m.testPoint))
                return where(QStringLiteral("group %1: test point %2 is not a fixture point").arg(i).arg(m.testPoint));
    std::vector<int> wireNet;
    broken = checkNets(n, isFixture, wireNet);
    if (!broken.isEmpty()) return where(broken);
    for (size_t i = 0; i < n.components.size(); ++i) {
        const Component& c = n.components[i];
        if (!withinOrNone(c.netA, n.nets.size()) || !withinOrNone(c.netB, n.nets.size()))
            return where(QStringLiteral("component %1: a net that does not exist").arg(i));
        if (!within(c.wireA, n.wires.size()) || !within(c.wireB, n.wires.size()))
            return where(QStringLiteral("component %1: a wire that does not exist").arg(i));
        if (!within(c.parameter, image.testParameters.size()))
            return where(QStringLiteral("component %1: test-parameter set %2 does not exist").arg(i).arg(c.parameter));
        if (c.netA != wireNet[size_t(c.wireA)] || c.netB != wireNet[size_t(c.wireB)])
            return where(QStringLiteral("component %1: a side's net is not the net of its wire").arg(i));
    }
    for (size_t i = 0; i < n.switches.size(); ++i)
        if (!fixturePoint(n.switches[i].point) || !fixturePoint(n.switches[i].commonPoint))
            return where(QStringLiteral("switch %1: a test point that is not a fixture point").arg(i));
    for (size_t i = 0; i < n.reversePairs.size(); ++i)
        if (!fixturePoint(n.reversePairs[i].point1) || !fixturePoint(n.reversePairs[i].point2))
            return where(QStringLiteral("reversible pair %1: a test point that is not a fixture point").arg(i));
    return QString();
}

QString checkSequenceLine(const Image& image, size_t i, const SequenceLine& l)
{
    auto where = [&](const QString& what) { return QStringLiteral("sequence line %1: %2").arg(i + 1).arg(what); };
    if (l.command >= image.commands.size())
        return where(QStringLiteral("command %1 is not in the command list").arg(l.command));
    const Command& c = image.commands[l.command];
    if (l.type != c.type) return where(QStringLiteral("type %1 is not the command's type %2").arg(l.type).arg(c.type));
    bool ok = true;
    switch (l.type) {
    case 1:
        ok = l.value >= c.low && l.value <= c.high;
        break;
    case 2:
    case 5:
        ok = within(l.value, image.netlists.size());
        break;
    case 3:
        ok = l.value >= 0 && size_t(l.value) <= image.sequence.size() && l.value >= c.low && l.value <= c.high;
        break;
    case 4:
        ok = std::any_of(image.messages.begin(), image.messages.end(),
                         [&](const Message& m) { return m.number == l.value; }) ||
             std::any_of(image.labels.begin(), image.labels.end(), [&](const Label& m) { return m.id == l.value; });
        break;
    case 6:
        ok = within(l.value, image.macros.size());
        break;
    case 7:
        ok = l.value == 1 || l.value == 2;
        break;
    default:
        ok = l.value == 0;
        break;
    }
    return ok ? QString() : where(QStringLiteral("value %1 is not valid for a command of type %2").arg(l.value).arg(l.type));
}

}  // namespace

QString Check(const Image& image)
{
    if (image.options.switchType < 1 || image.options.switchType > 3)
        return QStringLiteral("the switch type %1 is not 1, 2 or 3").arg(image.options.switchType);
    for (size_t i = 0; i < image.labels.size(); ++i) {
        const Label& l = image.labels[i];
        const bool ok = (l.kind == 1 && l.id >= 80 && l.id <= 99) || (l.kind == 2 && l.id >= 100 && l.id <= 119);
        if (!ok) return QStringLiteral("label %1: id %2 is not an id of label kind %3").arg(i).arg(l.id).arg(l.kind);
    }
    for (size_t i = 0; i < image.sequence.size(); ++i) {
        const QString broken = checkSequenceLine(image, i, image.sequence[i]);
        if (!broken.isEmpty()) return broken;
    }
    if (image.netlists.empty() || image.netlists.back().kind != kindMain)
        return QStringLiteral("the last netlist is not \"MAIN\"");
    for (size_t i = 0; i < image.netlists.size(); ++i) {
        const Netlist& n = image.netlists[i];
        if (n.kind == kindMain && i + 1 != image.netlists.size())
            return QStringLiteral("netlist %1 is a second \"MAIN\"").arg(quoted(n.name));
        const QString broken = checkNetlist(image, n);
        if (!broken.isEmpty()) return broken;
    }
    return QString();
}

QString FindOverlongText(const Image& image)
{
    QString found;
    // Windows-1252 gives one byte per character, and a character outside
    // the BMP (two UTF-16 units) becomes one "?": size() bounds the bytes.
    auto fits = [&](const QString& s, const auto& describe) {
        if (!found.isEmpty() || s.size() <= kMaxTextBytes) return;
        if (textcodec::EncodeWindows1252(s).size() > kMaxTextBytes) found = describe();
    };
    auto at = [](const char* what, size_t i) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(i + 1); };
    fits(image.title, [] { return QStringLiteral("the program title"); });
    fits(image.options.programName, [] { return QStringLiteral("the program name"); });
    for (size_t i = 0; i < image.messages.size(); ++i) fits(image.messages[i].text, [&] { return QStringLiteral("message %1").arg(image.messages[i].number); });
    for (size_t i = 0; i < image.labels.size(); ++i) fits(image.labels[i].text, [&] { return at("label", i); });
    for (size_t i = 0; i < image.commands.size(); ++i) fits(image.commands[i].name, [&] { return at("command", i); });
    for (size_t i = 0; i < image.sequence.size(); ++i)
        fits(image.sequence[i].parameter, [&] { return at("Sequence row", i); });
    for (const Macro& m : image.macros) {
        fits(m.name, [&] { return QStringLiteral("macro ") + m.name.left(20); });
        for (size_t i = 0; i < m.lines.size(); ++i) {
            fits(m.lines[i].command, [&] { return QStringLiteral("macro %1 line %2").arg(m.name.left(20)).arg(i + 1); });
            fits(m.lines[i].parameter, [&] { return QStringLiteral("macro %1 line %2").arg(m.name.left(20)).arg(i + 1); });
        }
    }
    for (const Netlist& n : image.netlists) {
        const QString nl = QStringLiteral("netlist %1, ").arg(n.name.left(40));
        fits(n.name, [&] { return QStringLiteral("a netlist name"); });
        for (const Point& p : n.points) {
            const auto describe = [&] { return nl + QStringLiteral("the Fixture row of test point ") + TestPointText(p.testPoint); };
            fits(p.connector, describe);
            fits(p.pin, describe);
        }
        for (size_t i = 0; i < n.connectors.size(); ++i) {
            fits(n.connectors[i].name, [&] { return nl + at("Connector row", i); });
            fits(n.connectors[i].grid, [&] { return nl + at("Connector row", i); });
        }
        for (size_t i = 0; i < n.wires.size(); ++i) {
            const Wire& w = n.wires[i];
            for (const QString* t : {&w.name, &w.baseColor, &w.stripeColor, &w.ends[0].connector, &w.ends[0].pin,
                                     &w.ends[1].connector, &w.ends[1].pin})
                fits(*t, [&] { return nl + QStringLiteral("wire ") + w.name.left(40); });
        }
        for (const Group& g : n.groups) {
            fits(g.name, [&] { return nl + QStringLiteral("a group name"); });
            for (const GroupMember& m : g.members)
                for (const QString* t : {&m.connector, &m.pin, &m.baseColor, &m.stripeColor})
                    fits(*t, [&] { return nl + QStringLiteral("group ") + g.name.left(40); });
        }
        for (size_t i = 0; i < n.components.size(); ++i) {
            const Component& c = n.components[i];
            for (const QString* t : {&c.code, &c.side1, &c.side2, &c.description})
                fits(*t, [&] { return nl + at("Component row", i); });
        }
        for (size_t i = 0; i < n.switches.size(); ++i) {
            const Switch& sw = n.switches[i];
            for (const QString* t : {&sw.connector, &sw.name, &sw.common})
                fits(*t, [&] { return nl + at("Switches row", i); });
        }
        for (size_t i = 0; i < n.codeRows.size(); ++i) {
            fits(n.codeRows[i].command, [&] { return nl + at("code row", i); });
            fits(n.codeRows[i].parameters, [&] { return nl + at("code row", i); });
        }
    }
    return found;
}

QString Dump(const Image& image)
{
    QString text;
    QTextStream o(&text);
    o << "version " << image.formatVersion << "\n";
    o << "title " << quoted(image.title) << "\n";
    const Options& op = image.options;
    o << "options program=" << quoted(op.programName) << " mask=0x" << QString::number(op.optionMask, 16).toUpper()
      << " log=" << op.logMask << " dwell=" << op.dwellTime << " switchtype=" << op.switchType
      << " points=" << op.fixturePoints << " seqbuild=" << (op.sequentialBuild ? 1 : 0) << "\n";
    for (const Message& m : image.messages) o << "message " << m.number << " " << quoted(m.text) << "\n";
    for (const Label& l : image.labels) o << "label " << l.kind << " " << l.id << " " << quoted(l.text) << "\n";
    for (size_t i = 0; i < image.testParameters.size(); ++i) {
        const TestParameterSet& t = image.testParameters[i];
        o << "testparameter " << i << " " << t.voltage << " " << t.threshold2 << " " << t.threshold1 << " "
          << t.current << "\n";
    }
    o << "commands " << image.commands.size() << "\n";
    for (size_t i = 0; i < image.sequence.size(); ++i) {
        const SequenceLine& s = image.sequence[i];
        QString name = s.command < image.commands.size() ? image.commands[s.command].name : QStringLiteral("?");
        o << "sequence " << (i + 1) << " " << name << " type=" << s.type << " value=" << s.value << " "
          << quoted(s.parameter) << "\n";
    }
    for (const Macro& m : image.macros) {
        o << "macro " << m.name << "\n";
        for (const MacroLine& l : m.lines) o << "  " << l.command << " " << quoted(l.parameter) << "\n";
    }
    for (const Netlist& n : image.netlists) {
        o << "netlist " << quoted(n.name) << " kind=" << n.kind << "\n";
        for (const Point& p : n.points)
            o << "  point " << TestPointText(p.testPoint) << " " << p.connector << " " << p.pin << "\n";
        for (const Connector& c : n.connectors)
            o << "  connector " << c.name << " pins=" << c.pins << " switches=" << c.switches
              << " lamp=" << c.lampBoard << "/" << c.lampPoint << " grid=" << quoted(c.grid) << "\n";
        auto wireName = [&](qint32 w) { return within(w, n.wires.size()) ? n.wires[size_t(w)].name : QStringLiteral("?"); };
        auto endText = [&](const WireEnd& e) -> QString {
            switch (e.kind) {
            case endPin:
                return QStringLiteral("%1-%2 (%3)").arg(e.connector, e.pin, TestPointText(e.testPoint));
            case endSplice:
                return QStringLiteral("splice %1").arg(e.number);
            case endComponent:
                if (within(e.number, n.components.size()))
                    return QStringLiteral("component %1 %2")
                        .arg(n.components[size_t(e.number)].code)
                        .arg(n.components[size_t(e.number)].number);
                return QStringLiteral("component ?");
            default:
                return QStringLiteral("no end");
            }
        };
        for (size_t i = 0; i < n.nets.size(); ++i) {
            const Net& net = n.nets[i];
            o << "  net " << i << ":";
            for (quint16 tp : net.points) o << " " << TestPointText(tp);
            o << "\n";
            for (qint32 w : net.wires) {
                if (!within(w, n.wires.size())) continue;
                const Wire& wire = n.wires[size_t(w)];
                o << "    wire " << wire.name << " " << ColourText(wire.baseColor, wire.stripeColor) << " "
                  << endText(wire.ends[0]) << " to " << endText(wire.ends[1]) << "\n";
            }
            for (qint32 sp : net.splices) o << "    splice " << sp << "\n";
            for (qint32 g : net.groups)
                if (within(g, n.groups.size())) o << "    group " << n.groups[size_t(g)].name << "\n";
        }
        for (const Wire& wire : n.wires)
            o << "  wire " << wire.name << " " << ColourText(wire.baseColor, wire.stripeColor) << " "
              << endText(wire.ends[0]) << " to " << endText(wire.ends[1]) << "\n";
        for (const Group& g : n.groups) {
            o << "  group " << g.name << ":";
            for (const GroupMember& m : g.members)
                o << " " << m.connector << "-" << m.pin << " (" << TestPointText(m.testPoint) << ") "
                  << ColourText(m.baseColor, m.stripeColor);
            o << "\n";
        }
        for (const Component& c : n.components)
            o << "  component " << c.code << " " << c.number << " nets=" << c.netA << "," << c.netB
              << " parameter=" << c.parameter << " wires=" << wireName(c.wireA) << "," << wireName(c.wireB)
              << " sides=" << quoted(c.side1) << "," << quoted(c.side2) << " " << quoted(c.description) << "\n";
        for (const Switch& s : n.switches)
            o << "  switch " << s.connector << " " << s.name << " common=" << s.common << " #" << s.occurrence
              << " at " << TestPointText(s.point) << " common at " << TestPointText(s.commonPoint) << "\n";
        for (const ReversePair& r : n.reversePairs)
            o << "  reversible " << r.number << " " << TestPointText(r.point1) << " " << TestPointText(r.point2)
              << "\n";
        for (const CodeRow& c : n.codeRows) o << "  code " << c.command << " " << quoted(c.parameters) << "\n";
    }
    return text;
}

}  // namespace analyzerimage
