#include "platform/compiler/AnalyzerImage.h"

#include "platform/textcodec.h"

#include <QFile>
#include <QTextStream>
#include <array>
#include <bit>
#include <cstring>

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
    void str(const QString& s)
    {
        QByteArray b = textcodec::EncodeWindows1252(s);
        if (b.size() > 0xFFFF) b.truncate(0xFFFF);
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
    w.count(n.nets.size());
    for (const Net& net : n.nets) {
        w.count(net.points.size());
        for (quint16 tp : net.points) w.u16(tp);
    }
    w.count(n.components.size());
    for (const Component& c : n.components) {
        w.str(c.code);
        w.i32(c.number);
        w.i32(c.netA);
        w.i32(c.netB);
        w.i32(c.parameter);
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
    o.sequentialBuild = r.u8() != 0;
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
    n.nets.resize(r.count(4));
    for (Net& net : n.nets) {
        net.points.resize(r.count(2));
        for (quint16& tp : net.points) tp = r.u16();
    }
    n.components.resize(r.count(18));
    for (Component& c : n.components) {
        c.code = r.str();
        c.number = r.i32();
        c.netA = r.i32();
        c.netB = r.i32();
        c.parameter = r.i32();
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

}  // namespace

quint32 Crc32(const char* data, qsizetype size)
{
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) c = kCrcTable[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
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
            return fail(QStringLiteral("Unsupported analyzer program version %1.").arg(out.formatVersion));
        out.title = r.str();
        while (!r.atEnd()) {
            quint16 id = r.u16();
            quint32 length = r.u32();
            if (qsizetype(length) > r.left()) throw Truncated{};
            Reader s(r.take(qsizetype(length)), qsizetype(length));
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
                // A section of a later revision: skipped whole.
                continue;
            }
            if (!s.atEnd()) return fail(QStringLiteral("Section %1 of the analyzer program has extra bytes.").arg(id));
        }
    } catch (const Truncated&) {
        return fail(QStringLiteral("The analyzer program is truncated."));
    }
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
        for (size_t i = 0; i < n.nets.size(); ++i) {
            o << "  net " << i << ":";
            for (quint16 tp : n.nets[i].points) o << " " << TestPointText(tp);
            o << "\n";
        }
        for (const Component& c : n.components)
            o << "  component " << c.code << " " << c.number << " nets=" << c.netA << "," << c.netB
              << " parameter=" << c.parameter << "\n";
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
