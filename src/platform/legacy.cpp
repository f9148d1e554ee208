/*
 * Converts values held in a QVariant to numbers, integers, text and OLE dates and back, in the
 * manner of Basic's CLng, CInt and CStr. Text that should be a number goes through
 * parseNumberText, which picks the hex/octal or the decimal reader. CLng, CInt and their Try forms
 * share convertToInt, which reports a Failure; the first two throw it as a ConversionError, the
 * others give nullopt. Empty counts as zero or empty text, while Null is a failure unless the
 * method says otherwise. Apart from constant tables nothing is kept between calls.
 */
#include "platform/legacy.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace legacy {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// The first and the day after the last day an OLE date may name
// (100-01-01 and 10000-01-01).
constexpr double kFirstOleDay = -657434.0;
constexpr double kEndOleDay = 2958466.0;

// Day 0 of OLE dates. Day numbers are counted from here in both directions, and a time without a
// date is placed on this day.
QDate oleEpoch() { return QDate(1899, 12, 30); }

// Just the space character counts as a blank: a tab or a line break stays, and so makes a number
// text unreadable.
bool isBlank(QChar c) { return c == QLatin1Char(' '); }

// Gives a view into the caller's characters, not a copy, so the text must outlive the result. A
// text of blanks alone gives an empty view, as the second loop stops at begin.
QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s.at(begin))) ++begin;
    while (end > begin && isBlank(s.at(end - 1))) --end;
    return s.mid(begin, end - begin);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The value of a hex digit, or -1. It does not know the base, so parseHexOct compares the result
// with it: the 9 of "&O19" is refused there.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// "&H1F", "&O17" and "&17": the bits of a 16-bit integer when the value fits
// in 16 bits, else of a 32-bit one (so "&HFFFF" is -1 and "&H10000" 65536).
std::optional<double> parseHexOct(QStringView t)
{
    // The caller has seen the "&" at position 0. Without a letter after it the base stays 8, so
    // "&17" is 15, as "&O17" is.
    qsizetype pos = 1;
    int base = 8;
    if (pos < t.size() && (t.at(pos) == QLatin1Char('H') || t.at(pos) == QLatin1Char('h'))) {
        base = 16;
        ++pos;
    } else if (pos < t.size() && (t.at(pos) == QLatin1Char('O') || t.at(pos) == QLatin1Char('o'))) {
        ++pos;
    }
    if (pos >= t.size()) return std::nullopt;
    quint64 value = 0;
    for (; pos < t.size(); ++pos) {
        const int digit = hexValue(t.at(pos));
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // Tested after each digit, so value stays below 2^32 before the next multiplication and
        // cannot overflow its 64 bits, however long the text.
        if (value > 0xFFFFFFFFull) return std::nullopt;  // does not fit a 32-bit integer
    }
    // The size of the value decides its sign, not the count of digits: "&H8000" is -32768, and so
    // is "&H00008000".
    if (value <= 0xFFFF) return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

// [sign] digits with "," as thousands separator [. digits] [e|d [sign] digits].
std::optional<double> parseDecimal(QStringView t)
{
    // The number is rebuilt here in the form std::from_chars reads: no thousands separators, no
    // leading sign, "e" as the exponent letter. The text must not be empty, as its first character
    // is read at once.
    std::string ascii;
    ascii.reserve(std::size_t(t.size()));
    qsizetype pos = 0;
    bool negative = false;
    // The sign is kept apart because from_chars refuses a leading "+"; it is put back on the
    // result at the end.
    if (t.at(pos) == QLatin1Char('+') || t.at(pos) == QLatin1Char('-')) {
        negative = t.at(pos) == QLatin1Char('-');
        ++pos;
    }
    // Counts digits on both sides of the point, so "5." and ".5" are numbers and "." or "-" alone
    // is none. A comma is taken anywhere after the first digit, whatever the grouping: "1,2,3"
    // reads as 123.
    int digits = 0;
    for (; pos < t.size(); ++pos) {
        const QChar c = t.at(pos);
        if (isDigit(c)) {
            ascii.push_back(char(c.unicode()));
            ++digits;
        } else if (c == QLatin1Char(',') && digits > 0) {
            // thousands separator: dropped
        } else {
            break;
        }
    }
    if (pos < t.size() && t.at(pos) == QLatin1Char('.')) {
        ascii.push_back('.');
        for (++pos; pos < t.size() && isDigit(t.at(pos)); ++pos) {
            ascii.push_back(char(t.at(pos).unicode()));
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (pos < t.size()) {
        const char16_t e = t.at(pos).unicode();
        if (e != 'e' && e != 'E' && e != 'd' && e != 'D') return std::nullopt;
        // A "d" exponent is written as "e", the letter from_chars knows: "1d3" becomes "1e3",
        // which is 1000.
        ascii.push_back('e');
        ++pos;
        if (pos < t.size() && (t.at(pos) == QLatin1Char('+') || t.at(pos) == QLatin1Char('-'))) {
            ascii.push_back(char(t.at(pos).unicode()));
            ++pos;
        }
        int expDigits = 0;
        for (; pos < t.size() && isDigit(t.at(pos)); ++pos) {
            ascii.push_back(char(t.at(pos).unicode()));
            ++expDigits;
        }
        // An exponent needs at least one digit and must end the text, so "1e" and "1e5x" are both
        // refused.
        if (expDigits == 0 || pos < t.size()) return std::nullopt;
    }
    double d = 0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    if (!ascii.empty() && ascii.front() == '.') {
        // from_chars wants a digit before the point
        ascii.insert(ascii.begin(), '0');
        // The insertion may have moved the string's characters, so both pointers are taken again.
        first = ascii.data();
        last = first + ascii.size();
    }
    const auto [ptr, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || ptr != last || !std::isfinite(d)) return std::nullopt;
    return negative ? -d : d;
}

std::optional<double> parseNumberText(const QString& s)
{
    const QStringView t = trimBlanks(s);
    if (t.isEmpty()) return std::nullopt;
    if (t.at(0) == QLatin1Char('&')) return parseHexOct(t);
    // A number begins with a digit, a sign or its decimal point.
    if (const QChar c = t.at(0); !isDigit(c) && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
        return std::nullopt;
    // Digits alone, few enough to be a whole double exactly.
    if (t.size() <= 15) {
        // Fifteen digits stay below 10^15, under the 2^53 up to which a double holds whole numbers
        // exactly, so this short way gives what the full reader would.
        qint64 whole = 0;
        qsizetype i = 0;
        for (; i < t.size() && isDigit(t.at(i)); ++i) whole = whole * 10 + (t.at(i).unicode() - '0');
        if (i == t.size()) return double(whole);
        // After leading digits, only a separator, a point or an exponent
        // goes on a number ("0-001" is none).
        if (const char16_t c = t.at(i).unicode();
            i > 0 && c != u',' && c != u'.' && c != u'e' && c != u'E' && c != u'd' && c != u'D')
            return std::nullopt;
    }
    // Reached by signed or fractional texts, those with separators or an exponent, and those
    // longer than 15 characters.
    return parseDecimal(t);
}

bool isDateType(const QVariant& v)
{
    const int id = v.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

// A date alone means its midnight and a time alone falls on day 0, so 06:00 becomes the OLE number
// 0.25.
QDateTime dateTimeOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(oleEpoch(), v.toTime());
    default:
        return v.toDateTime();
    }
}

// The value of a plain number type; nullopt for every other type.
std::optional<double> numberOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is -1, all bits set, as in Basic; CLng of a true value is therefore -1.
        return v.toBool() ? -1.0 : 0.0;
    // The kinds the tables keep, read in place.
    case QMetaType::Int:
        return double(*static_cast<const int*>(v.constData()));
    case QMetaType::Short:
        return double(*static_cast<const short*>(v.constData()));
    case QMetaType::Double:
        return *static_cast<const double*>(v.constData());
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

// The outcome of convertToInt, kept as a value so that the Try forms need no exception. raise
// turns it into the error text.
enum class Failure { None, Null, Mismatch, Overflow };

// Writes out on success alone; after a failure it holds what the caller put there.
template <typename Int>
Failure convertToInt(const QVariant& v, Int& out)
{
    // A whole number of int size converts as it is (no rounding to do).
    if (v.typeId() == QMetaType::Int) {
        const int n = *static_cast<const int*>(v.constData());
        if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) return Failure::Overflow;
        out = Int(n);
        return Failure::None;
    }
    std::optional<double> d;
    if (IsEmpty(v)) {
        d = 0.0;
    } else if (IsNull(v)) {
        return Failure::Null;
    } else if (isDateType(v)) {
        const QDateTime dt = dateTimeOf(v);
        // An invalid date leaves d unset and ends as a mismatch. ToOleDate would give 0 for it,
        // which is also midnight of day 0.
        if (dt.isValid()) d = ToOleDate(dt);
    } else if (v.typeId() == QMetaType::QString) {
        d = parseNumberText(*static_cast<const QString*>(v.constData()));
    } else {
        d = numberOf(v);
    }
    if (!d) return Failure::Mismatch;
    const double r = RoundHalfEven(*d);
    // The range is tested after rounding: for 16 bits 32767.4 fits as 32767, while 32767.5 rounds
    // to 32768 and overflows. Written as a negated test so that NaN, which fails both comparisons,
    // is an overflow too and never reaches the cast.
    if (!(r >= double(std::numeric_limits<Int>::min()) && r <= double(std::numeric_limits<Int>::max())))
        return Failure::Overflow;
    out = Int(r);
    return Failure::None;
}

[[noreturn]] void raise(Failure f)
{
    switch (f) {
    case Failure::Null:
        throw ConversionError("Invalid use of Null");
    case Failure::Overflow:
        throw ConversionError("Overflow");
    default:
        throw ConversionError("Type mismatch");
    }
}

// A finite double as plain decimal text, rounded to `precision` significant digits.
QString plainDecimal(double d, int precision)
{
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Catches negative zero as well, which would otherwise be shown as "-0".
    if (d == 0) return QStringLiteral("0");

    char buf[64];
    // One digit stands before the point, hence precision - 1 after it. The exponent is read from
    // this rounded text, so a value that rounds up to the next power of ten has the right one.
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, precision - 1);
    const std::string sci(buf, res.ptr);  // "-d.ddde+XX"
    const std::size_t ePos = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (sci[i] != '.') digits.push_back(sci[i]);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // Number of digits before the decimal point.
    const long long intDigits = exponent + 1LL;
    std::string text;
    // Zeros fill the gap on either side: 0.00123 has exponent -3 and gets two zeros after "0.",
    // and 1e20 gets twenty after its "1".
    if (intDigits <= 0) {
        text = "0." + std::string(std::size_t(-intDigits), '0') + digits;
    } else if (std::size_t(intDigits) >= digits.size()) {
        text = digits + std::string(std::size_t(intDigits) - digits.size(), '0');
    } else {
        text = digits.substr(0, std::size_t(intDigits)) + "." + digits.substr(std::size_t(intDigits));
    }
    if (negative) text.insert(text.begin(), '-');
    return QString::fromLatin1(text);
}

// Dates as the original shows them: the date alone at midnight, the time
// alone on day 0 (1899-12-30), else both.
QString dateText(const QDateTime& dt)
{
    if (!dt.isValid()) return QString();
    // The C locale keeps the text the same whatever the user's regional settings.
    const QLocale c = QLocale::c();
    const bool midnight = dt.time() == QTime(0, 0);
    if (dt.date() == oleEpoch() && !midnight) return c.toString(dt.time(), QStringLiteral("h:mm:ss AP"));
    if (midnight) return c.toString(dt.date(), QStringLiteral("M/d/yyyy"));
    return c.toString(dt, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}


// The texts of the whole numbers 0 to 4095 (the counts, pins and numbers a
// table keeps), each in four characters of one static block: a number cell
// read as text shares its characters rather than making them anew.
constexpr int kSmallNumbers = 4096;
// Number n starts at chars[n * 4], left-aligned: 57 puts "5" at 228 and "7" at 229. The length is
// not stored, so WholeNumberText must use the same limits as this constructor.
struct SmallNumberTexts {
    char16_t chars[kSmallNumbers * 4] = {};
    constexpr SmallNumberTexts()
    {
        for (int n = 0; n < kSmallNumbers; ++n) {
            const int length = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
            for (int k = length - 1, rest = n; k >= 0; --k, rest /= 10) chars[n * 4 + k] = char16_t(u'0' + rest % 10);
        }
    }
};
constexpr SmallNumberTexts kSmallNumberTexts;

// The text of a whole number, as CStr writes it.
QString WholeNumberText(qint64 n)
{
    if (n < 0 || n >= kSmallNumbers) return QString::number(n);
    const qsizetype length = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
    // Nothing is copied; the block is static, so the text stays valid. A four-digit number runs
    // straight into the next one, so the length alone marks its end.
    return QString::fromRawData(reinterpret_cast<const QChar*>(kSmallNumberTexts.chars + n * 4), length);
}

}  // namespace

// Empty is the invalid variant and Null one holding a null pointer. Keep them apart: CLng gives 0
// for the first and throws for the second.
QVariant Empty() { return QVariant(); }
QVariant Null() { return QVariant::fromValue(nullptr); }
QString TrimmedBlanks(const QString& s)
{
    const QStringView t = trimBlanks(s);
    if (t.size() == s.size()) return s;
    return t.toString();
}

QString LTrim(const QString& s)
{
    qsizetype begin = 0;
    while (begin < s.size() && isBlank(s.at(begin))) ++begin;
    return s.mid(begin);
}

QString RTrim(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlank(s.at(end - 1))) --end;
    return s.left(end);
}

// Empty counts as numeric, being 0. Null and dates do not, although CLng converts a date.
bool IsNumeric(const QVariant& v) { return ToDouble(v).has_value(); }

std::optional<double> ToDouble(const QVariant& v)
{
    if (IsEmpty(v)) return 0.0;
    if (IsNull(v)) return std::nullopt;
    if (const QString* s = HeldText(v)) return parseNumberText(*s);
    return numberOf(v);
}

std::optional<double> TextToDouble(const QString& s) { return parseNumberText(s); }

bool IsTrueValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (IsEmpty(v) || IsNull(v)) return false;
    if (v.typeId() == QMetaType::QString) {
        // Here all surrounding white space goes, not just spaces. Other texts are judged as
        // numbers: "-1" is true, "0" and "abc" are false.
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    const std::optional<double> d = ToDouble(v);
    return d && *d != 0;
}

qint32 CLng(const QVariant& v)
{
    qint32 out = 0;
    const Failure f = convertToInt(v, out);
    if (f != Failure::None) raise(f);
    return out;
}

qint16 CInt(const QVariant& v)
{
    qint16 out = 0;
    const Failure f = convertToInt(v, out);
    if (f != Failure::None) raise(f);
    return out;
}

std::optional<qint32> TryCLng(const QVariant& v)
{
    qint32 out = 0;
    if (convertToInt(v, out) != Failure::None) return std::nullopt;
    return out;
}

std::optional<qint16> TryCInt(const QVariant& v)
{
    qint16 out = 0;
    if (convertToInt(v, out) != Failure::None) return std::nullopt;
    return out;
}

double RoundHalfEven(double d)
{
    if (!std::isfinite(d)) return d;
    const double lower = std::floor(d);
    const double diff = d - lower;  // exact
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor is
    // -3, gives -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

QString CStr(const QVariant& v)
{
    if (const QString* s = HeldText(v)) return *s;
    if (IsEmpty(v)) return QString(QLatin1String(""));
    if (IsNull(v)) raise(Failure::Null);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // The whole numbers the tables keep, read in place.
    case QMetaType::Int:
        return WholeNumberText(*static_cast<const int*>(v.constData()));
    case QMetaType::Short:
        return WholeNumberText(*static_cast<const short*>(v.constData()));
    case QMetaType::Double:
        return NumberToText(v.toDouble());
    case QMetaType::Float:
        // single precision: 7 significant digits
        return plainDecimal(double(v.toFloat()), 7);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return dateText(dateTimeOf(v));
    default:
        return v.toString();
    }
}

QString OtherToText(const QVariant& v) { return IsNull(v) ? QString(QLatin1String("")) : CStr(v); }

QString NumberToText(double d) { return plainDecimal(d, 15); }

QString FormatNumber(double d, const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // Every character after the point counts as a decimal place, while before it just the zeros
    // count, as the least number of digits: "000" shows 7 as "007".
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    const QString whole = point < 0 ? format : format.left(point);
    const int minDigits = int(whole.count(QLatin1Char('0')));
    if (!std::isfinite(d)) return NumberToText(d);
    double scaled = std::fabs(d) * std::pow(10.0, decimals);
    // Taken to 15 significant digits first, so that 2.345 rounds as written.
    scaled = QString::number(scaled, 'g', 15).toDouble();
    const double rounded = std::round(scaled);
    // Larger values go out as plain text without the format; below this limit a double still holds
    // whole numbers exactly.
    if (rounded >= 9e15) return NumberToText(d);
    const qint64 n = qint64(rounded);
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // A format with no zero before the point drops a whole part of 0: 0.5 by "#.00" is ".50".
    QString intText = n / unit == 0 && minDigits == 0 ? QString() : QString::number(n / unit);
    while (intText.size() < minDigits) intText.prepend(QLatin1Char('0'));
    QString out = intText;
    // The remainder has lost its leading zeros, so they are put back: 2.05 gives n = 205 and
    // remainder 5, shown as "05".
    if (decimals > 0) out += QLatin1Char('.') + QString::number(n % unit).rightJustified(decimals, QLatin1Char('0'));
    // The sign depends on the rounded value too, so -0.001 by "0.00" is "0.00", not "-0.00".
    if (d < 0 && n != 0) out.prepend(QLatin1Char('-'));
    return out;
}

double ToOleDate(const QDateTime& dt)
{
    if (!dt.isValid()) return 0.0;
    const double days = double(oleEpoch().daysTo(dt.date()));
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    // Before day 0 the time is subtracted, as the fraction of an OLE date counts forward whatever
    // the sign: 1899-12-29 06:00 is -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime FromOleDate(double d)
{
    // The lower limit lies one day further out because a negative fraction belongs to its whole
    // day: -657434.25 is still 06:00 on the first day.
    if (!std::isfinite(d) || d <= kFirstOleDay - 1.0 || d >= kEndOleDay) return QDateTime();
    double whole = std::trunc(d);
    qint64 msecs = qint64(std::llround(std::fabs(d - whole) * double(kMsecsPerDay)));
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        whole += d < 0 ? -1.0 : 1.0;
    }
    const QDate date = oleEpoch().addDays(qint64(whole));
    // Rounding the time to a whole day can carry the date past the end, so it is tested again:
    // 2958465.999999999 would become 10000-01-01.
    if (date < QDate(100, 1, 1) || date > QDate(9999, 12, 31)) return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QChar UCase(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return u >= 'a' && u <= 'z' ? QChar(char16_t(u - ('a' - 'A'))) : c;
    // Letters whose capital lies outside Windows-1252 (micro sign, florin)
    // stay as they are, as do letters without a one-character capital.
    if (c.unicode() == 0x00B5 || c.unicode() == 0x0192) return c;
    return c.toUpper();
}

QString UCase(const QString& s)
{
    // A text already in capitals is handed back as it is (shared), not copied.
    const QChar* in = s.constData();
    const qsizetype n = s.size();
    // The first character that capitals would change; those before it need no second look.
    qsizetype first = 0;
    for (; first < n; ++first) {
        const char16_t u = in[first].unicode();
        if (u < 0x80 ? (u >= 'a' && u <= 'z') : UCase(in[first]) != in[first]) break;
    }
    if (first == n) return s;
    QString out = s;
    // data() detaches out from s here, so the caller's text keeps its small letters.
    QChar* c = out.data();
    for (qsizetype i = first; i < n; ++i) c[i] = UCase(c[i]);
    return out;
}

}  // namespace legacy
