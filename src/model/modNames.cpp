#include "model/modNames.h"

#include "platform/legacy.h"

#include <bit>
#include <cstring>

namespace modNames {

namespace {
// Capitals for the small ASCII letters of four characters at once (each of
// the four below 0x80).
inline quint64 FoldAscii(quint64 x)
{
    constexpr quint64 lanes = 0x0001000100010001ULL;
    constexpr quint64 high = 0x0080008000800080ULL;
    const quint64 fromA = (x + (0x80 - 'a') * lanes) & high;  // lane >= 'a'
    const quint64 pastZ = (x + (0x80 - 'z' - 1) * lanes) & high;  // lane > 'z'
    return x - ((fromA & ~pastZ) >> 2);
}

// Moves [begin, end) of c inside its outer blanks, as legacy::Trim takes them.
inline void TrimBlanks(const QChar* c, qsizetype& begin, qsizetype& end)
{
    while (begin < end && c[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && c[end - 1] == QLatin1Char(' ')) --end;
}
}  // namespace

QStringView WithoutOuterBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    TrimBlanks(text.constData(), begin, end);
    return QStringView(text.constData() + begin, end - begin);
}

// The key of the characters of a text without its outer blanks, each in
// capitals where fold; four characters at a time.
quint64 TextHash(const QChar* c, qsizetype n, bool fold)
{
    qsizetype begin = 0, end = n;
    TrimBlanks(c, begin, end);
    const qsizetype size = end - begin;
    const char16_t* u = reinterpret_cast<const char16_t*>(c) + begin;
    quint64 h = (0xCBF29CE484222325ULL ^ quint64(size)) * kKeyMul;
    auto mixIn = [&h](quint64 word) { h = (std::rotl(h, 29) ^ word) * kKeyMul; };
    auto fold4 = [fold, u](qsizetype at, qsizetype count, quint64 word) {
        if (!fold) return word;
        if ((word & 0xFF80FF80FF80FF80ULL) == 0) return FoldAscii(word);
        // A character beyond ASCII: each in capitals as the names' rule has it.
        quint64 out = 0;
        for (qsizetype i = 0; i < count; ++i)
            out |= quint64(legacy::UCase(QChar(u[at + i])).unicode()) << (16 * i);
        return out;
    };
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 word;
        std::memcpy(&word, u + i, 8);
        mixIn(fold4(i, 4, word));
    }
    if (i < size) {
        // One to three characters left, read one by one (no call to copy).
        quint64 word = 0;
        for (qsizetype k = i; k < size; ++k) word |= quint64(u[k]) << (16 * (k - i));
        mixIn(fold4(i, size - i, word));
    }
    return Mix(h ^ 0x54);  // 'T'
}

QString NameKey(const QString& name) { return legacy::UCase(legacy::Trim(name)); }

bool SameName(const QString& a, const QString& b) { return NameKey(a) == NameKey(b); }

qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    const QString key = NameKey(name);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (NameKey(names[i]) == key) return i;
    return -1;
}

bool SameNameIn(const QString& a, const QString& b)
{
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    qsizetype xb = 0, xe = a.size(), yb = 0, ye = b.size();
    TrimBlanks(x, xb, xe);
    TrimBlanks(y, yb, ye);
    if (xe - xb != ye - yb) return false;
    for (; xb < xe; ++xb, ++yb)
        if (x[xb] != y[yb] && legacy::UCase(x[xb]) != legacy::UCase(y[yb])) return false;
    return true;
}

}  // namespace modNames
