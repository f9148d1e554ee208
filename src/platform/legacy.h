// The value rules of the original runtime that checks and files depend on.
// Cells are QVariants: an invalid QVariant is Empty, a QVariant holding
// std::nullptr_t is Null, and "" is a text; the three are kept apart.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace legacy {

// Raised by the conversions that the original runtime fails on (overflow,
// type mismatch).
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QVariant Empty();
QVariant Null();

// The id of a cell's type (QMetaType::Type) as QVariant::typeId gives it for
// Qt's own types, read in place: the checks ask it of every cell. 0 for
// Empty.
inline int CellType(const QVariant& v)
{
    const QtPrivate::QMetaTypeInterface* type = v.data_ptr().typeInterface();
    return type ? int(type->typeId.loadRelaxed()) : int(QMetaType::UnknownType);
}
inline bool IsEmpty(const QVariant& v) { return v.data_ptr().typeInterface() == nullptr; }
inline bool IsNull(const QVariant& v) { return CellType(v) == QMetaType::Nullptr; }
// The text of a text cell, in place; null for any other cell.
inline const QString* HeldText(const QVariant& v)
{
    return CellType(v) == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
}

// A cell as a text cell: the cell itself when it holds a text (no copy of
// its characters made), else its text.
QVariant AsTextCell(QVariant&& cell);

// ToText of a cell that holds no text.
QString OtherToText(const QVariant& v);
// AsTextCell read in place: a cell that holds a text is itself (no copy of it
// made, nor of its characters); any other cell's text is held here.
class TextCell {
public:
    explicit TextCell(const QVariant& cell) : cell_(HeldText(cell) ? &cell : nullptr)
    {
        if (!cell_) own_.emplace(OtherToText(cell));
    }
    TextCell(const TextCell&) = delete;
    TextCell& operator=(const TextCell&) = delete;
    const QVariant& get() const { return cell_ ? *cell_ : *own_; }

private:
    const QVariant* cell_;
    std::optional<QVariant> own_;
};

// Whether Trim would take anything from s.
inline bool HasOuterBlanks(const QString& s)
{
    const qsizetype n = s.size();
    return n > 0 && (s.constData()[0] == QLatin1Char(' ') || s.constData()[n - 1] == QLatin1Char(' '));
}
// s without its outer blanks, for Trim.
QString TrimmedBlanks(const QString& s);
// Removes leading and trailing blanks (U+0020) only; tabs and other white
// space stay. A text without any is handed back as it is (shared).
inline QString Trim(const QString& s) { return HasOuterBlanks(s) ? TrimmedBlanks(s) : s; }
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// "Reads as a number": numbers, booleans (True is -1) and texts such as
// " 12 ", "-3.5", ".5", "1e3" (also "1d3"), "&H1F", "&O17", "+4", "1,000"
// (thousands separator of the C locale is ","). "&H"/"&O" texts are 16-bit
// integers when the value fits 16 bits ("&HFFFF" is -1), else 32-bit.
// Empty reads as a number (0); Null, "", blanks and dates do not.
bool IsNumeric(const QVariant& v);

// Text to double by the same rule; nullopt when it does not read as a number.
std::optional<double> ToDouble(const QVariant& v);
// ToDouble of a cell holding the text s.
std::optional<double> TextToDouble(const QString& s);
// Whether a stored flag is set: a Boolean as it is, a number (or a text that
// reads as one) when it is not 0, the texts "True" and "False" in any case
// (a Boolean written to a file comes back as its text); anything else is not
// set.
bool IsTrueValue(const QVariant& v);

// Conversion to a 32-bit (CLng) or 16-bit (CInt) integer: numbers and numeric
// texts are rounded to the nearest whole number, halves to even (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Empty converts to 0, dates to their OLE value. Throws ConversionError on
// overflow, on Null, and on a text that does not read as a number (including "").
qint32 CLng(const QVariant& v);
qint16 CInt(const QVariant& v);
// Same, but nullopt instead of throwing.
std::optional<qint32> TryCLng(const QVariant& v);
std::optional<qint16> TryCInt(const QVariant& v);

// Rounds halves to even.
double RoundHalfEven(double d);

// Conversion to text (CStr): Empty gives "", booleans "True"/"False", whole
// numbers without a decimal point or exponent ("-2147483648"), other doubles
// with up to 15 significant digits and never with an exponent
// (0.0001 -> "0.0001", 1e20 -> "100000000000000000000"; floats with up to 7),
// dates as "M/d/yyyy h:mm:ss AP" (the date alone at midnight, the time alone
// "h:mm:ss AP" on day 0, 1899-12-30). Throws ConversionError for Null.
QString CStr(const QVariant& v);
// As CStr but Null gives "" (never throws); a text cell's text is handed
// back as it is (shared).
inline QString ToText(const QVariant& v)
{
    if (const QString* s = HeldText(v)) return *s;
    return OtherToText(v);
}
// A double as text by the rule above.
QString NumberToText(double d);
// A number in a display format of digit places: "0" a digit always written,
// "#" one written only when needed, "." the decimal point; the places after
// the point give the decimals ("##0.00" 2, "#0.0" 1, "##0" none). The value,
// taken to 15 significant digits, is rounded half away from zero; a minus
// sign leads a negative result that is not zero; no thousands separator.
QString FormatNumber(double d, const QString& format);

// OLE Automation dates: days since 1899-12-30, the fraction the time of day
// (negative values: the whole part counts back, the fraction still forward,
// so -1.25 is 1899-12-29 06:00). The wall-clock date and time of the
// QDateTime are used; FromOleDate gives local time, or an invalid QDateTime
// outside the years 100 to 9999. Milliseconds are kept.
double ToOleDate(const QDateTime& dt);
QDateTime FromOleDate(double d);

// Upper-casing for comparison of names (Windows-1252 letters included), and
// of one character as a key types it where capitals are typed.
QString UCase(const QString& s);
QChar UCase(QChar c);

}  // namespace legacy
