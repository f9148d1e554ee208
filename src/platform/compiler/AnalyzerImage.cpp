/*
 * Turns an analyzer program held in memory as an Image into one block of bytes, and such bytes
 * back into an Image. Writing runs through Writer, which appends to a growing buffer and, given a
 * sink, passes finished sections on; Item fills in single list entries. Reading runs through
 * Reader, whose bounds checks throw and whose exceptions Decode turns into error texts. The fields
 * carry no tags, so each encode step and its decode step must name the same fields in the same
 * order. The last four bytes are a checksum of all before them, kept running while pieces leave
 * the buffer.
 */
#include "platform/compiler/AnalyzerImage.h"

#include "platform/textcodec.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstring>

namespace analyzerimage {

namespace {

// ---- writing ------------------------------------------------------------

void put16(char* p, quint16 v)
{
    // The bytes are little-endian on each platform: 0x1234 is stored as 34 12. A little-endian
    // host can copy the value as it stands; any other takes it apart below.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 2);
    } else {
        p[0] = char(v & 0xFF);
        p[1] = char(v >> 8);
    }
}

void put32(char* p, quint32 v)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        // Low byte first: 0x11223344 goes out as 44 33 22 11, which Reader::u32 puts together
        // again.
        p[0] = char(v & 0xFF);
        p[1] = char((v >> 8) & 0xFF);
        p[2] = char((v >> 16) & 0xFF);
        p[3] = char(v >> 24);
    }
}

// The most bytes a text takes: its length and a byte or none per unit.
qsizetype most(const QString& s)
{
    return 2 + s.size();
}

// Writes a text at p (room for most(s)) and returns the bytes written. A
// text of ASCII is its own bytes; any other goes through the codec. A text
// longer than kMaxTextBytes is noted in overlong, never cut: the compiler
// refuses the image then.
qsizetype putText(char* p, const QString& s, bool& overlong)
{
    const qsizetype n = s.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
    // Every character is copied before any is looked at: one pass the
    // compiler can do many characters at a time.
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The units are OR-ed together, so the result stays below 0x80 exactly when every unit
        // does; one test after the loop then covers the whole text.
        all |= u[i];
        // The cast drops the upper half of a wider unit. That does no harm, since such a text is
        // encoded again from p + 2 below.
        p[2 + i] = char(u[i]);
    }
    qsizetype bytes = n;
    // One byte or none per unit: in place of the copied units.
    if (all >= 0x80) bytes = textcodec::EncodeWindows1252(QStringView(s), p + 2);
    overlong = overlong || bytes > kMaxTextBytes;
    // The length goes in last because only now is the number of encoded bytes known. It counts
    // bytes, not UTF-16 units, and has 16 bits to fit in.
    put16(p, quint16(bytes));
    return 2 + bytes;
}

// One item of a list, written through a cursor of its own into room made
// for the whole item at once.
class Item {
public:
    // Nothing here checks the room left: the size passed to Writer::item must cover everything
    // written through this cursor, or it runs past the buffer.
    explicit Item(char* p) : p_(p) {}
    void u8(quint8 v) { *p_++ = char(v); }
    void u16(quint16 v)
    {
        put16(p_, v);
        p_ += 2;
    }
    void i32(qint32 v)
    {
        put32(p_, quint32(v));
        p_ += 4;
    }
    // Gives the same four bytes as Writer::count; Reader::count takes them back as an unsigned
    // number.
    void count(size_t n) { i32(qint32(quint32(n))); }
    void str(const QString& s) { p_ += putText(p_, s, overlong_); }

private:
    // Writer::done reads the cursor's end position and the overlong mark.
    friend class Writer;
    char* p_;
    bool overlong_ = false;
};

// The bytes of an image, written in place into one growing buffer. With a
// sink, the buffer is handed over and used again whenever a section ends with
// kPiece bytes or more in it: the buffer then holds a section or a few, never
// the whole image.
class Writer {
public:
    // 65,536 bytes. It is a threshold and not a limit: a piece is as large as the sections
    // gathered when it is passed, and the last one may be smaller.
    static constexpr qsizetype kPiece = qsizetype(1) << 16;

    // expected: the bytes the buffer is likely to hold at once (more costs
    // only address space; fewer, a copy each time the buffer grows).
    explicit Writer(qsizetype expected, const ByteSink* sink = nullptr) : sink_(sink)
    {
        // The minimum also means the capacity is never zero, so the doubling in room always has
        // something to double.
        reserve(std::max<qsizetype>(expected, 1 << 16));
    }
    // Writes on after the bytes held by bytes, in its room.
    explicit Writer(QByteArray&& bytes) : sink_(nullptr), bytes_(std::move(bytes))
    {
        // Must come before reserve, which resizes bytes_ to the full capacity; from then on
        // bytes_.size() no longer tells how much has been written.
        size_ = bytes_.size();
        reserve(std::max(bytes_.capacity(), size_ + kPiece));
    }
    // Valid only until the next write, which may grow the buffer and move it.
    const char* data() const { return buf_; }
    qsizetype size() const { return size_; }

    // Bytes encoded ahead, handed over as they are (with a sink): what the
    // buffer holds goes first, then the bytes as a piece of their own.
    void ahead(const EncodedAhead& a)
    {
        // To be called between sections and only on a Writer with a sink, which is used here
        // without a test. The buffer goes out first so that the sink gets the bytes in image
        // order.
        const qsizetype n = a.bytes.size();
        if (size_ > 0) {
            crc_ = Crc32(crc_, buf_, size_);
            handOver();
        }
        overlong_ = overlong_ || a.overlong;
        if (n == 0) return;
        if (!refused_ && !overlong_ && !(*sink_)(a.bytes.constData(), n)) refused_ = true;
        handed_ += n;
        // Joins the checksum of what came before with the one already computed for these n bytes,
        // so they need not be gone through a second time.
        crc_ = Crc32Combined(crc_, a.crc, n);
    }

    QByteArray take()
    {
        // Until here bytes_ is as long as its capacity; this cuts it to what was written. The
        // buffer then belongs to the caller, so nothing may be written through this Writer
        // afterwards.
        bytes_.resize(size_);
        return std::move(bytes_);
    }
    // A text longer than kMaxTextBytes was met: the bytes are not an image.
    bool overlong() const { return overlong_; }
    // The sink refused a piece.
    bool refused() const { return refused_; }
    // Every byte written, those handed over included.
    qint64 written() const { return handed_ + size_; }

    // The checksum of every byte written, as the last four.
    void end()
    {
        // The checksum is computed before u32 appends it, so it does not cover itself. It
        // continues from crc_, which is 0 when nothing has been handed over. This must be the last
        // write.
        u32(Crc32(crc_, buf_, size_));
        if (sink_) handOver();
    }

    void raw(const char* data, qsizetype n) { std::memcpy(room(n), data, size_t(n)); }
    void u8(quint8 v) { *room(1) = char(v); }
    void u16(quint16 v) { put16(room(2), v); }
    void u32(quint32 v) { put32(room(4), v); }
    void i16(qint16 v) { u16(quint16(v)); }
    void i32(qint32 v) { u32(quint32(v)); }
    // Stores the bits of the float and not a rounded or textual form, so Reader::f32 gets the same
    // bits back.
    void f32(float v) { u32(std::bit_cast<quint32>(v)); }
    void str(const QString& s)
    {
        // Takes the largest room the text could need and then gives back what was not used. With 4
        // units encoded to 3 bytes, room takes 6, putText returns 5, and size_ goes back by 1.
        char* p = room(most(s));
        size_ -= most(s) - putText(p, s, overlong_);
    }
    void count(size_t n) { u32(quint32(n)); }

    // A section: id, payload length, payload; the length is filled in when
    // the payload is written.
    void beginSection(quint16 id)
    {
        u16(id);
        // An offset and not a pointer, since the buffer may move while the payload is written.
        // There is only one, so sections cannot be nested.
        sectionStart_ = size_;
        u32(0);
    }
    void endSection()
    {
        // The four length bytes themselves do not count. With the id at offset 100, sectionStart_
        // is 102 and the payload starts at 106; if it ends at 126, the length is 126 - 102 - 4 =
        // 20.
        put32(buf_ + sectionStart_, quint32(size_ - sectionStart_ - 4));
        // The buffer may go out only after the length is filled in, as bytes already with the sink
        // cannot be changed. A large section therefore stays in the buffer whole.
        if (sink_ && size_ >= kPiece) {
            crc_ = Crc32(crc_, buf_, size_);
            handOver();
        }
    }

    // Room for an item of at most n bytes, written through the item and
    // ended with done.
    Item item(qsizetype n) { return Item(room(n)); }
    void done(const Item& o)
    {
        // Gives back the room the item did not use. Nothing else may be written between item and
        // done: growing the buffer would leave the item's pointer aimed at the old one, and this
        // line would drop the other bytes.
        size_ = o.p_ - buf_;
        overlong_ = overlong_ || o.overlong_;
    }

private:
    char* room(qsizetype n)
    {
        // At least doubles, so that many small writes cause few copies: with 65,000 of 65,536
        // bytes used, asking for 1,000 grows the buffer to 131,072. Pointers obtained earlier are
        // invalid after that.
        if (size_ + n > capacity_) reserve(std::max(2 * capacity_, size_ + n));
        char* p = buf_ + size_;
        size_ += n;
        return p;
    }
    void reserve(qsizetype capacity)
    {
        // Resizes instead of only reserving, because bytes are written straight through buf_ and
        // must lie within the array's size. The contents are kept, but buf_ has to be fetched anew
        // as they may have moved.
        bytes_.resize(capacity);
        buf_ = bytes_.data();
        capacity_ = capacity;
    }
    // The bytes of an image with a text too long are no image: none goes
    // out from then on.
    void handOver()
    {
        // The caller brings crc_ up to date first, since size_ is reset here. After a refusal the
        // sink is not called again, yet the bytes are still counted, so encoding runs to its end
        // and written gives the full size.
        if (!refused_ && !overlong_ && !(*sink_)(buf_, size_)) refused_ = true;
        handed_ += size_;
        size_ = 0;
    }

    // Null when the whole image stays in the buffer. The sink belongs to the caller and must
    // outlive the Writer.
    const ByteSink* sink_;
    QByteArray bytes_;
    char* buf_ = nullptr;
    qsizetype capacity_ = 0;
    // The bytes in use at the front of the buffer; those from here up to capacity_ have no meaning
    // yet.
    qsizetype size_ = 0;
    qsizetype sectionStart_ = 0;
    bool overlong_ = false;
    bool refused_ = false;
    quint32 crc_ = 0;  // of the bytes handed over
    qint64 handed_ = 0;
};

// An upper estimate of the bytes of the netlists: a generous size for each
// item, texts included, from the counts alone.
qsizetype expectedSize(const Image& image)
{
    // Only a starting size, as room grows the buffer when longer texts need more. A netlist with
    // 100 points and nothing else counts as 64 + 24 * 100 = 2,464 bytes.
    size_t n = 0;
    for (const Netlist& nl : image.netlists) {
        n += 64 + 24 * nl.points.size() + 48 * nl.connectors.size() + 96 * nl.wires.size() +
             24 * nl.groups.size() + 56 * nl.components.size() + 48 * nl.switches.size() +
             12 * nl.reversePairs.size() + 32 * nl.codeRows.size();
        for (const Group& g : nl.groups) n += 40 * g.members.size();
        for (const Net& net : nl.nets)
            n += 16 + 2 * net.points.size() + 4 * (net.wires.size() + net.splices.size() + net.groups.size());
    }
    // Capped at 1 GB, so that huge counts alone do not ask for more at once.
    return qsizetype(std::min<size_t>(n, size_t(1) << 30));
}

// A field added or moved here needs the same change in decodeOptions, and in encodeNetlist
// likewise in decodeNetlist; otherwise the reader takes one field's bytes for another's.
void encodeOptions(Writer& w, const Options& o)
{
    w.str(o.programName);
    w.u32(o.optionMask);
    w.i32(o.logMask);
    w.f32(o.dwellTime);
    w.i16(o.switchType);
    w.i16(o.fixturePoints);
    w.u8(o.sequentialBuild ? 1 : 0);
}

// Each item of the lists is written through an Item with room for its most
// bytes, made once.
void encodeNetlist(Writer& w, const Netlist& n)
{
    w.str(n.name);
    w.u8(n.kind);
    w.count(n.points.size());
    for (const Point& p : n.points) {
        // The sizes given to item are the fixed fields plus most of each text; here 2 is the test
        // point. A new field must be added to the sum too.
        Item o = w.item(2 + most(p.connector) + most(p.pin));
        o.u16(p.testPoint);
        o.str(p.connector);
        o.str(p.pin);
        w.done(o);
    }
    w.count(n.connectors.size());
    for (const Connector& c : n.connectors) {
        // 16 for the four 32-bit numbers.
        Item o = w.item(16 + most(c.name) + most(c.grid));
        o.str(c.name);
        o.i32(c.pins);
        o.i32(c.switches);
        o.i32(c.lampBoard);
        o.i32(c.lampPoint);
        o.str(c.grid);
        w.done(o);
    }
    w.count(n.wires.size());
    for (const Wire& wire : n.wires) {
        qsizetype room = most(wire.name) + most(wire.baseColor) + most(wire.stripeColor);
        // For each end, 1 byte for the kind and 4 each for test point and number, with its two
        // texts on top.
        for (const WireEnd& e : wire.ends) room += 9 + most(e.connector) + most(e.pin);
        Item o = w.item(room);
        o.str(wire.name);
        o.str(wire.baseColor);
        o.str(wire.stripeColor);
        for (const WireEnd& e : wire.ends) {
            o.u8(e.kind);
            o.str(e.connector);
            o.str(e.pin);
            o.i32(e.testPoint);
            o.i32(e.number);
        }
        w.done(o);
    }
    w.count(n.groups.size());
    for (const Group& g : n.groups) {
        // Name and member count go straight through the Writer, which is allowed as no Item is
        // open here; each member then gets an Item of its own.
        w.str(g.name);
        w.count(g.members.size());
        for (const GroupMember& m : g.members) {
            Item o = w.item(4 + most(m.connector) + most(m.pin) + most(m.baseColor) + most(m.stripeColor));
            o.str(m.connector);
            o.str(m.pin);
            o.i32(m.testPoint);
            o.str(m.baseColor);
            o.str(m.stripeColor);
            w.done(o);
        }
    }
    w.count(n.nets.size());
    for (const Net& net : n.nets) {
        // Exact and not just an upper limit: four counts of 4 bytes, 2 per point and 4 per index.
        // With 3 points, 2 wires, no splices and 1 group that is 16 + 6 + 12 = 34 bytes.
        Item o = w.item(qsizetype(16 + 2 * net.points.size() +
                                  4 * (net.wires.size() + net.splices.size() + net.groups.size())));
        o.count(net.points.size());
        for (quint16 tp : net.points) o.u16(tp);
        o.count(net.wires.size());
        for (qint32 i : net.wires) o.i32(i);
        o.count(net.splices.size());
        for (qint32 i : net.splices) o.i32(i);
        o.count(net.groups.size());
        for (qint32 i : net.groups) o.i32(i);
        w.done(o);
    }
    w.count(n.components.size());
    for (const Component& c : n.components) {
        // 24 for the six 32-bit numbers.
        Item o = w.item(24 + most(c.code) + most(c.side1) + most(c.side2) + most(c.description));
        o.str(c.code);
        o.i32(c.number);
        o.i32(c.netA);
        o.i32(c.netB);
        o.i32(c.parameter);
        o.i32(c.wireA);
        o.i32(c.wireB);
        o.str(c.side1);
        o.str(c.side2);
        o.str(c.description);
        w.done(o);
    }
    w.count(n.switches.size());
    for (const Switch& s : n.switches) {
        Item o = w.item(12 + most(s.connector) + most(s.name) + most(s.common));
        o.str(s.connector);
        o.str(s.name);
        o.str(s.common);
        o.i32(s.occurrence);
        o.i32(s.point);
        o.i32(s.commonPoint);
        w.done(o);
    }
    w.count(n.reversePairs.size());
    for (const ReversePair& r : n.reversePairs) {
        Item o = w.item(12);
        o.i32(r.number);
        o.i32(r.point1);
        o.i32(r.point2);
        w.done(o);
    }
    w.count(n.codeRows.size());
    for (const CodeRow& c : n.codeRows) {
        Item o = w.item(most(c.command) + most(c.parameters));
        o.str(c.command);
        o.str(c.parameters);
        w.done(o);
    }
}

// ---- reading ------------------------------------------------------------

struct Truncated {};
// A value outside its range, found while decoding.
struct Inconsistent {
    QString what;
};

// Reads from bytes it does not own, which must stay in place while it is used. All reads go
// through take, the one place where pos_ moves, so none can pass the end: it throws Truncated
// instead, which Decode catches.
class Reader {
public:
    Reader(const char* data, qsizetype size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ == size_; }
    qsizetype left() const { return size_ - pos_; }

    const char* take(qsizetype n)
    {
        // Compares with what is left instead of adding n to pos_, so a huge n cannot overflow the
        // sum.
        if (n < 0 || left() < n) throw Truncated{};
        const qsizetype at = pos_;
        pos_ += n;
        return data_ + at;
    }
    quint8 u8() { return quint8(*take(1)); }
    quint16 u16()
    {
        // Unsigned, as a plain char of 0x80 or more may be negative and would spill ones into the
        // upper bits.
        const auto* b = reinterpret_cast<const unsigned char*>(take(2));
        return quint16(b[0] | (b[1] << 8));
    }
    quint32 u32()
    {
        // Two statements, so that the low half is sure to be read first; inside a single
        // expression the order of the two calls would not be fixed.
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
        return textcodec::DecodeWindows1252(b, n);
    }
    // A count of items each at least minSize bytes long: a count that cannot
    // fit in what is left is refused before anything is reserved.
    size_t count(qsizetype minSize)
    {
        quint32 n = u32();
        // Dividing avoids the overflow a product could have. With 30 bytes left and items of at
        // least 12, 30 / 12 = 2, so a count of 3 is refused. This keeps a damaged count from
        // making a vector far larger than the data could fill.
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
    // Other values are refused instead of being taken as true, so each byte accepted is one that
    // encodeOptions can write.
    if (sequentialBuild > 1)
        throw Inconsistent{QStringLiteral("the sequential build byte %1 is not 0 or 1").arg(sequentialBuild)};
    o.sequentialBuild = sequentialBuild == 1;
}

void decodeNetlist(Reader& r, Netlist& n)
{
    n.name = r.str();
    n.kind = r.u8();
    // The sizes passed to count are those of an item with all its texts empty, 2 bytes each for
    // the length: here 2 + 2 + 2. They must never exceed the real minimum, or valid short items
    // would be refused.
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
    // Three empty texts make 6; each of the two ends takes 1 + 2 + 2 + 4 + 4 = 13.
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
        // Four empty texts and a 32-bit test point: 8 + 4.
        g.members.resize(r.count(12));
        for (GroupMember& m : g.members) {
            m.connector = r.str();
            m.pin = r.str();
            m.testPoint = r.i32();
            m.baseColor = r.str();
            m.stripeColor = r.str();
        }
    }
    // A net with nothing in it is still four counts of 4 bytes.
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
    // Six 32-bit numbers and four empty texts: 24 + 8.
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

// Wraps a phrase from Check or from Inconsistent into a full sentence, so such phrases start in
// lower case and have no full stop.
QString inconsistent(const QString& broken)
{
    return QStringLiteral("The analyzer program is inconsistent: %1.").arg(broken);
}

}  // namespace

// Drops the overlong mark, so it suits only a caller that knows its texts stay within
// kMaxTextBytes.
QByteArray Encode(const Image& image)
{
    bool overlong = false;
    return Encode(image, overlong);
}

namespace {

// Writes a section for each list even when it is empty, as Decode demands sections 1 to 7 without
// a gap. Only netlist sections may be absent or repeated. A non-null ahead needs a Writer with a
// sink.
void encodeImage(Writer& w, const Image& image, const EncodedAhead* ahead = nullptr)
{
    w.raw(kMagic, sizeof kMagic);
    w.u16(image.formatVersion);
    w.str(image.title);

    w.beginSection(secOptions);
    encodeOptions(w, image.options);
    w.endSection();

    w.beginSection(secMessages);
    w.count(image.messages.size());
    for (const Message& m : image.messages) {
        w.i32(m.number);
        w.str(m.text);
    }
    w.endSection();

    w.beginSection(secLabels);
    w.count(image.labels.size());
    for (const Label& l : image.labels) {
        w.u8(l.kind);
        w.i32(l.id);
        w.str(l.text);
    }
    w.endSection();

    w.beginSection(secTestParameters);
    w.count(image.testParameters.size());
    for (const TestParameterSet& t : image.testParameters) {
        w.f32(t.voltage);
        w.f32(t.threshold2);
        w.f32(t.threshold1);
        w.f32(t.current);
    }
    w.endSection();

    w.beginSection(secCommands);
    w.count(image.commands.size());
    for (const Command& c : image.commands) {
        w.str(c.name);
        w.i16(c.type);
        w.i32(c.low);
        w.i32(c.high);
    }
    w.endSection();

    w.beginSection(secSequence);
    w.count(image.sequence.size());
    for (const SequenceLine& s : image.sequence) {
        w.u16(s.command);
        w.i16(s.type);
        w.i32(s.value);
        w.str(s.parameter);
    }
    w.endSection();

    w.beginSection(secMacros);
    w.count(image.macros.size());
    for (const Macro& m : image.macros) {
        w.str(m.name);
        w.count(m.lines.size());
        for (const MacroLine& l : m.lines) {
            w.str(l.command);
            w.str(l.parameter);
        }
    }
    w.endSection();

    size_t from = 0;
    if (ahead && ahead->netlists > 0) {
        w.ahead(*ahead);
        // The sections encoded ahead stand for the first netlists of the image and must have been
        // made from them in that order; they are not compared here. With 3 of 5 done ahead, the
        // loop writes those at index 3 and 4.
        from = std::min(ahead->netlists, image.netlists.size());
    }
    for (size_t i = from; i < image.netlists.size(); ++i) {
        w.beginSection(secNetlist);
        encodeNetlist(w, image.netlists[i]);
        w.endSection();
    }

    w.end();
}

}  // namespace

QByteArray Encode(const Image& image, bool& overlong)
{
    // The extra 64 KB are for everything besides the netlists, which expectedSize leaves out.
    Writer w(expectedSize(image) + (1 << 16));
    encodeImage(w, image);
    overlong = w.overlong();
    return w.take();
}

Encoded Encode(const Image& image, const ByteSink& sink)
{
    // 256 KB to start with. Less than 64 KB stays behind after a section, so a next one of up to
    // about 192 KB fits without growing the buffer.
    Writer w(qsizetype(1) << 18, &sink);
    encodeImage(w, image);
    // The caller has to look at both marks: if either is set, the sink did not get the whole
    // image, although written counts all of it.
    return Encoded{w.written(), w.overlong(), w.refused()};
}

Encoded Encode(const Image& image, const ByteSink& sink, const EncodedAhead& ahead)
{
    Writer w(qsizetype(1) << 18, &sink);
    encodeImage(w, image, &ahead);
    return Encoded{w.written(), w.overlong(), w.refused()};
}

// Appends one netlist section to those already in ahead. Call it once per netlist, in the order of
// the image, before the Encode that takes ahead. The buffer is moved in and out again, so one with
// room to spare is used further instead of being built anew.
void EncodeAhead(EncodedAhead& ahead, const Netlist& netlist)
{
    Writer w(std::move(ahead.bytes));
    const qsizetype before = w.size();
    w.beginSection(secNetlist);
    encodeNetlist(w, netlist);
    w.endSection();
    // Carries the checksum on over the new section only. It has to be done before take, while data
    // still points at the buffer.
    ahead.crc = Crc32(ahead.crc, w.data() + before, w.size() - before);
    ahead.overlong = ahead.overlong || w.overlong();
    ahead.bytes = w.take();
    ++ahead.netlists;
}

// Fills image only on success: everything is read into a local Image first, so a failure at any
// point leaves the caller's as it was. error may be null.
bool Decode(const QByteArray& bytes, Image& image, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Magic, format version, the length of an empty title, and the checksum. The tests below rely
    // on this minimum, as does the subtraction for bodySize.
    const qsizetype minSize = qsizetype(sizeof kMagic) + 2 + 2 + 4;
    if (bytes.size() < minSize) return fail(QStringLiteral("The file is too short to be an analyzer program."));
    if (std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return fail(QStringLiteral("The file is not an analyzer program."));
    const qsizetype bodySize = bytes.size() - 4;
    Reader trailer(bytes.constData() + bodySize, 4);
    // Checked before anything is parsed, so accidental damage is normally reported as such and not
    // as some odd structural error.
    if (trailer.u32() != Crc32(bytes.constData(), bodySize))
        return fail(QStringLiteral("The analyzer program is damaged (checksum mismatch)."));

    Image out;
    try {
        Reader r(bytes.constData(), bodySize);
        r.take(qsizetype(sizeof kMagic));
        out.formatVersion = r.u16();
        // Tested before the title is read, because everything after the version may be laid out
        // differently in another format.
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
            // A reader limited to this payload: a wrong count or text length inside it ends in
            // Truncated and cannot run on into the next section.
            Reader s(r.take(qsizetype(length)), qsizetype(length));
            if (id < secOptions || id > secNetlist)
                return fail(QStringLiteral("The analyzer program holds an unknown section %1.").arg(id));
            if (id != secNetlist && id <= lastId)
                return fail(QStringLiteral("Section %1 of the analyzer program is repeated or out of order.").arg(id));
            // The id may only stay the same, which the test above leaves to netlists, or go up by
            // one. After section 2, a 4 is reported as section 3 missing; a file starting with 2
            // lacks section 1, as lastId begins at 0.
            if (id != lastId && id != lastId + 1)
                return fail(QStringLiteral("Section %1 of the analyzer program is missing.").arg(lastId + 1));
            lastId = id;
            switch (id) {
            case secOptions:
                decodeOptions(s, out.options);
                break;
            case secMessages:
                // As in decodeNetlist, the minimum is an item with empty texts: 4 + 2 for a
                // message, 1 + 4 + 2 for a label, 2 + 2 + 4 + 4 for a command, 2 + 2 + 4 + 2 for a
                // sequence line.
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
                // An empty name and a line count, 2 + 4; each line below is at least two empty
                // texts.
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
            // The fields must use up the payload exactly; bytes left over mean that length and
            // contents disagree.
            if (!s.atEnd()) return fail(QStringLiteral("Section %1 of the analyzer program has extra bytes.").arg(id));
        }
        // Catches a file that ends early, which the test inside the loop cannot see, as no later
        // section follows. A program without netlists passes.
        if (lastId < secMacros)
            return fail(QStringLiteral("Section %1 of the analyzer program is missing.").arg(lastId + 1));
    } catch (const Truncated&) {
        return fail(QStringLiteral("The analyzer program is truncated."));
    } catch (const Inconsistent& e) {
        return fail(inconsistent(e.what));
    }
    // Runs on the complete image, once every section has been read; an empty result means that
    // nothing was found.
    const QString broken = Check(out);
    if (!broken.isEmpty()) return fail(inconsistent(broken));
    image = std::move(out);
    return true;
}

// Loads the file whole, since Decode needs the checksum at the end before it parses the beginning.
// error is set only on failure and may be null.
bool ReadFile(const QString& path, Image& image, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    return Decode(f.readAll(), image, error);
}

}  // namespace analyzerimage
