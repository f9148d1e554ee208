#include "programfile/RecordStream.h"

#include "platform/legacy.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace programfile {

RecordWriter::RecordWriter(Sink sink, size_t section) : sink_(std::move(sink)), section_(section) {}

RecordWriter::RecordWriter(QByteArray& out)
    : RecordWriter([&out](const char* p, qsizetype n) { out.append(p, n); }, 0)
{
}

RecordWriter::~RecordWriter()
{
    try {
        Settle();
    } catch (...) {
        // What was gathered is lost, as a failed write.
    }
}

void RecordWriter::Settle()
{
    if (used_ == 0) return;
    const size_t n = used_;
    used_ = 0;
    handed_ += n;
    sink_(buffer_.data(), qsizetype(n));
}

void RecordWriter::grow(size_t n)
{
    buffer_.resize(std::max<size_t>(std::max<size_t>(2 * buffer_.size(), section_ + 1024), used_ + n));
}

void RecordWriter::handOn(const char* p, qsizetype n)
{
    Settle();
    handed_ += size_t(n);
    sink_(p, n);
}

namespace {
// Writes the Windows-1252 bytes of s to out (room for s.size() bytes) and
// returns their count: texts of ASCII (most) are their own bytes, any other
// goes through the codec.
inline qsizetype EncodeText(const QString& s, char* out)
{
    const qsizetype size = s.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
    // Every unit is written as its low byte; the codec writes them again
    // when one of them is not ASCII.
    char16_t any = 0;
    for (qsizetype i = 0; i < size; ++i) {
        any |= in[i];
        out[i] = char(in[i]);
    }
    if (any < 0x80) return size;
    // A text is never written changed: the codec would write "?".
    if (!textcodec::CanStore(s)) throw UnstorableTextError(s);
    return textcodec::EncodeWindows1252(QStringView(s), out);
}
}  // namespace

inline bool RecordWriter::encode(const QString& s)
{
    // Room for the length and a byte per character.
    char* at = room(2 + s.size());
    const qsizetype n = EncodeText(s, at + 2);
    if (n > MaxStringBytes) return false;
    const qint16 length = qint16(n);
    std::memcpy(at, &length, 2);
    used_ += size_t(2 + n);
    return true;
}

void RecordWriter::String(const QString& s)
{
    if (!encode(s)) throw RecordWriteError("text too long for its field");
    if (used_ > section_) Settle();
}

namespace {
// A number cell with nothing in it: Empty, Null, or a text of blanks (an
// optional number the user cleared, a pasted blank cell). It is stored as 0.
bool BlankNumber(const QVariant& cell)
{
    if (legacy::IsEmpty(cell) || legacy::IsNull(cell)) return true;
    return cell.typeId() == QMetaType::QString && legacy::Trim(cell.toString()).isEmpty();
}
}  // namespace

FieldFit FitOf(FieldType t, const QVariant& cell)
{
    if (t == FieldType::String) {
        const QString text = legacy::ToText(cell);
        if (!textcodec::CanStore(text)) return FieldFit::Unstorable;
        return TextFits(text) ? FieldFit::Fits : FieldFit::TooLong;
    }
    if (BlankNumber(cell)) return FieldFit::Fits;
    const bool converts = t == FieldType::Integer ? legacy::TryCInt(cell).has_value()
                          : t == FieldType::Long  ? legacy::TryCLng(cell).has_value()
                                                  : legacy::ToDouble(cell).has_value();
    if (converts) return FieldFit::Fits;
    const auto d = legacy::ToDouble(cell);
    if (!d || std::isnan(*d)) return FieldFit::NotANumber;
    return *d < 0 ? FieldFit::BelowRange : FieldFit::AboveRange;
}

std::pair<double, double> FieldRange(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case FieldType::Long: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default: return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    }
}

void RecordWriter::Field(FieldType t, const QVariant& cell)
{
    // The cells a table keeps as they are stored: a text, a 16-bit or 32-bit
    // integer (told by the cell's type, read from the cell itself).
    const QtPrivate::QMetaTypeInterface* type = cell.data_ptr().typeInterface();
    if (type == QMetaType::fromType<QString>().iface()) {
        if (t == FieldType::String) return String(*static_cast<const QString*>(cell.constData()));
    } else if (type == QMetaType::fromType<short>().iface()) {
        if (t == FieldType::Integer) return Integer(*static_cast<const short*>(cell.constData()));
        if (t == FieldType::Long) return Long(*static_cast<const short*>(cell.constData()));
    } else if (type == QMetaType::fromType<int>().iface()) {
        const int v = *static_cast<const int*>(cell.constData());
        if (t == FieldType::Long) return Long(v);
        if (t == FieldType::Integer && v >= -32768 && v <= 32767) return Integer(qint16(v));
    }
    if (t != FieldType::String && BlankNumber(cell)) {
        switch (t) {
        case FieldType::Integer: Integer(0); break;
        case FieldType::Long: Long(0); break;
        default: Double(0.0); break;
        }
        return;
    }
    switch (t) {
    case FieldType::Integer: Integer(legacy::CInt(cell)); break;
    case FieldType::Long: Long(legacy::CLng(cell)); break;
    case FieldType::Double: {
        const auto d = legacy::ToDouble(cell);
        if (!d) throw legacy::ConversionError("type mismatch");
        Double(*d);
        break;
    }
    case FieldType::String: String(legacy::ToText(cell)); break;
    }
}

void RecordWriter::Field(FieldType t, const QVariant& cell, TextMemo& memo)
{
    if (t != FieldType::String || cell.data_ptr().typeInterface() != QMetaType::fromType<QString>().iface())
        return Field(t, cell);
    // The text lives in the cell, so characters it shares with the text
    // before are that text's.
    const QString& s = *static_cast<const QString*>(cell.constData());
    const size_t at = handed_ + used_;
    if (s.constData() == memo.data && s.size() == memo.size && memo.at >= handed_) {
        // Its length and bytes lie earlier in the buffer (which room() may move).
        const size_t from = memo.at - handed_;
        quint16 n;
        std::memcpy(&n, buffer_.data() + from, 2);
        char* to = room(2 + n);
        std::memcpy(to, buffer_.data() + from, size_t(2 + n));
        used_ += size_t(2 + n);
    } else {
        if (!encode(s)) throw RecordWriteError("text too long for its field");
        memo.data = s.constData();
        memo.size = s.size();
    }
    memo.at = at;
    if (used_ > section_) Settle();
}

void RecordWriter::Header(qint16 type, qint16 version, qint32 count, qint16 netlistIndex)
{
    if (count < 0 || count > MaxRecordRows) throw RecordWriteError("too many rows for one record");
    Integer(type);
    Integer(version);
    Integer(0);
    Integer(qint16(count));
    Integer(netlistIndex);
    String(QString());
}

namespace {
template <class T>
inline T Load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Whether n bytes (2 or more) at a and b are the same, a word at a time.
inline bool SameBytes(const char* a, const char* b, size_t n)
{
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8)
            if (Load<quint64>(a + i) != Load<quint64>(b + i)) return false;
        return Load<quint64>(a + n - 8) == Load<quint64>(b + n - 8);
    }
    if (n >= 4) return Load<quint32>(a) == Load<quint32>(b) && Load<quint32>(a + n - 4) == Load<quint32>(b + n - 4);
    return Load<quint16>(a) == Load<quint16>(b) && Load<quint16>(a + n - 2) == Load<quint16>(b + n - 2);
}

// A cheap hash of up to a few dozen bytes, eight at a time.
quint32 HashBytes(const char* p, quint16 n)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * 0x94D049BB133111EBull;
    }
    h ^= h >> 29;
    return quint32(h);
}
}  // namespace

QString RecordReader::shared(const char* bytes, quint16 n)
{
    if (slots_.empty()) slots_.resize(1024);
    const quint32 hash = HashBytes(bytes, n);
    size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        SharedText& s = slots_[i];
        if (!s.used) break;
        if (s.hash == hash && s.length == n && (n < 2 ? n == 0 || s.bytes[0] == bytes[0] : SameBytes(s.bytes, bytes, n)))
            return s.text;
    }
    if (used_ >= ShareMaxEntries) return textcodec::DecodeWindows1252(bytes, n);  // full: not kept
    if (2 * (used_ + 1) > slots_.size()) {
        // Grow at half full: every kept text moves to its slot in a table twice the size.
        std::vector<SharedText> old(slots_.size() * 2);
        old.swap(slots_);
        mask = slots_.size() - 1;
        for (SharedText& s : old) {
            if (!s.used) continue;
            size_t j = s.hash & mask;
            while (slots_[j].used) j = (j + 1) & mask;
            slots_[j] = std::move(s);
        }
        i = hash & mask;
        while (slots_[i].used) i = (i + 1) & mask;
    }
    SharedText& s = slots_[i];
    s.used = true;
    s.hash = hash;
    s.length = n;
    std::memcpy(s.bytes, bytes, n);
    // Kept for good: the netlists that hold it are read side by side.
    s.text = lastingtext::Of(textcodec::DecodeWindows1252(bytes, n));
    ++used_;
    return s.text;
}

QString RecordReader::text(const char* bytes, quint16 n)
{
    if (n > ShareMaxLength) return textcodec::DecodeWindows1252(bytes, n);
    return shared(bytes, n);
}

QString RecordReader::String()
{
    const quint16 n = get<quint16>();
    if (n > MaxStringBytes) throw RecordReadError("text longer than a field can hold");
    need(n);
    const char* bytes = data_ + pos_;
    pos_ += n;
    return text(bytes, n);
}

void RecordReader::String(QString& into)
{
    const quint16 n = get<quint16>();
    if (n > MaxStringBytes) throw RecordReadError("text longer than a field can hold");
    need(n);
    const char* bytes = data_ + pos_;
    pos_ += n;
    if (into.size() == n && !into.isNull()) {
        // The bytes of a text are its Latin-1 characters but for 0x80..0x9F.
        const char16_t* held = reinterpret_cast<const char16_t*>(into.constData());
        const auto* in = reinterpret_cast<const unsigned char*>(bytes);
        qsizetype i = 0;
        while (i < n && held[i] == in[i] && (in[i] < 0x80 || in[i] >= 0xA0)) ++i;
        if (i == n) return;
    }
    into = text(bytes, n);
}

void RecordReader::String(QString& into, const char*& source)
{
    const char* at = data_ + pos_;
    const quint16 n = get<quint16>();
    if (n > MaxStringBytes) throw RecordReadError("text longer than a field can hold");
    need(n);
    pos_ += n;
    // The length is compared with the bytes.
    if (source && SameBytes(source, at, size_t(n) + 2)) return;
    into = text(at + 2, n);
    source = at;
}

QVariant RecordReader::Field(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return Integer();
    case FieldType::Long: return Long();
    case FieldType::Double: return Double();
    case FieldType::String: return String();
    }
    return QVariant();
}

RecordHeader ReadHeader(RecordReader& r)
{
    RecordHeader h;
    h.type = r.Integer();
    h.version = r.Integer();
    h.reserved = r.Integer();
    h.count = r.Integer();
    h.netlistIndex = r.Integer();
    h.text = r.String();
    return h;
}

}  // namespace programfile
