#include "platform/textcodec.h"

#include <QStringDecoder>

#include <array>

namespace textcodec {

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control character
// of the same number, so every byte decodes and encodes back unchanged. All
// other bytes are the Latin-1 code point of the same number.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The byte of one UTF-16 unit, or -1 when Windows-1252 has no such character.
int byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == u) return int(0x80 + i);
    }
    return -1;
}

}  // namespace

// The table is used rather than the system's converter: that one writes the
// control character SUB (0x1A) for characters it cannot map, which would turn
// them into a different, invisible character in the file.
QByteArray EncodeWindows1252(const QString& s)
{
    QByteArray out(s.size(), Qt::Uninitialized);
    out.resize(EncodeWindows1252(QStringView(s), out.data()));
    return out;
}

qsizetype EncodeWindows1252(QStringView s, char* out)
{
    const qsizetype n = s.size();
    const char16_t* in = s.utf16();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (u < 0x80) {
            out[o++] = char(u);
            continue;
        }
        // A character outside the basic plane is one "?", not two.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            out[o++] = '?';
            ++i;
            continue;
        }
        const int b = byteOf(u);
        out[o++] = b < 0 ? '?' : char(b);
    }
    return o;
}

bool CanStore(QChar c) { return byteOf(c.unicode()) >= 0; }

qsizetype FirstUnstorable(QStringView s)
{
    const char16_t* in = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (in[i] >= 0x80 && byteOf(in[i]) < 0) return i;
    return -1;
}

bool CanStore(QStringView s) { return FirstUnstorable(s) < 0; }

bool KeyTypes(QChar c) { return c.isPrint(); }

bool CanEnter(QChar c)
{
    // The printable ASCII characters: every key types them, every file holds them.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) return true;
    return KeyTypes(c) && CanStore(c);
}

qsizetype FirstNotEntered(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!CanEnter(s[i])) return i;
    return -1;
}

QString CharacterName(QStringView s, qsizetype at)
{
    if (at < 0 || at >= s.size()) return QString();
    const QChar c = s[at];
    if (c.isHighSurrogate() && at + 1 < s.size() && s[at + 1].isLowSurrogate())
        return QLatin1Char('"') + s.mid(at, 2).toString() + QLatin1Char('"');
    switch (c.unicode()) {
    case ' ': return QStringLiteral("a blank");
    case '\t': return QStringLiteral("a tab");
    case '\n': return QStringLiteral("a line feed");
    case '\r': return QStringLiteral("a carriage return");
    default: break;
    }
    if (!KeyTypes(c) && !c.isSurrogate())
        return QStringLiteral("the control character 0x") +
               QString::number(c.unicode(), 16).toUpper().rightJustified(c.unicode() > 0xFF ? 4 : 2, QLatin1Char('0'));
    return QLatin1Char('"') + QString(c) + QLatin1Char('"');
}

QString DecodeWindows1252(const QByteArray& b) { return DecodeWindows1252(b.constData(), b.size()); }

QString DecodeWindows1252(const char* bytes, qsizetype n)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < n && (in[i] < 0x80 || in[i] >= 0xA0)) ++i;
    // Without a byte of 0x80..0x9F the text is Latin-1, which Qt converts fast.
    if (i == n) return QString::fromLatin1(bytes, n);
    QString out(n, Qt::Uninitialized);
    QChar* dst = out.data();
    for (i = 0; i < n; ++i) {
        const unsigned char byte = in[i];
        dst[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighTable[byte - 0x80]) : QChar(char16_t(byte));
    }
    return out;
}

std::optional<QString> DecodeOutsideText(const QByteArray& bytes)
{
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    if (!bytes.startsWith(utf8Mark)) return DecodeWindows1252(bytes);
    // Stateless: bytes that end inside a character are an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes).sliced(utf8Mark.size()));
    if (utf8.hasError()) return std::nullopt;
    return text;
}

}  // namespace textcodec
