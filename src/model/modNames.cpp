#include "model/modNames.h"

#include "platform/legacy.h"

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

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
    if (n > 0 && (c[0] == QLatin1Char(' ') || c[n - 1] == QLatin1Char(' '))) TrimBlanks(c, begin, end);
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
        const qsizetype left = size - i;
        quint64 word = u[i];
        if (left > 1) word |= quint64(u[i + 1]) << 16;
        if (left > 2) word |= quint64(u[i + 2]) << 32;
        mixIn(fold4(i, left, word));
    }
    return Mix(h ^ 0x54);  // 'T'
}

namespace lasting {
thread_local constinit Place* places = nullptr;

namespace {
// The table of the thread's places, freed as the thread ends.
struct Table {
    std::unique_ptr<Place[]> held;
    ~Table() { places = nullptr; }
};
thread_local Table table;
}  // namespace

quint64 Made(const QString& text, bool fold)
{
    if (!places) {
        table.held = std::make_unique<Place[]>(size_t(1) << kBits);
        places = table.held.get();
    }
    const QChar* at = text.constData();
    const qsizetype n = text.size();
    Place& p = places[PlaceOf(at, n)];
    if (p.at != at || p.size != n) {
        p.at = at;
        p.size = n;
        p.made = 0;
    }
    const quint8 bit = fold ? 2 : 1;
    if (!(p.made & bit)) {
        p.key[fold] = TextHash(at, n, fold);
        p.made |= bit;
    }
    return p.key[fold];
}
}  // namespace lasting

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
    // The same characters (texts read share those of one lasting text).
    if (x == y && a.size() == b.size()) return true;
    qsizetype xb = 0, xe = a.size(), yb = 0, ye = b.size();
    TrimBlanks(x, xb, xe);
    TrimBlanks(y, yb, ye);
    if (xe - xb != ye - yb) return false;
    for (; xb < xe; ++xb, ++yb)
        if (x[xb] != y[yb] && legacy::UCase(x[xb]) != legacy::UCase(y[yb])) return false;
    return true;
}

}  // namespace modNames
