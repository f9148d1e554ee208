// The one reading of a number that a user or a file gives as text: the form
// its keys type. Outer blanks aside, a number is digits with at most one "."
// where decimals are taken and a leading "-" where the range goes below zero;
// "1,5", "&H10", "1e2", "+5", "1 000" and a lone "." or "-" are no numbers.
// Every check of an entered or imported number reads it here; the lenient
// reading of legacy::IsNumeric and its conversions is only for values the
// program stored itself (a binary field of a program file, a setting it
// wrote).
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace numbers {

// What a number may hold besides digits.
struct Form {
    bool decimals = false;  // one "."
    bool negative = false;  // a leading "-"
    // The most digits after the point (-1: any).
    int places = -1;
};

inline constexpr Form Whole{};
inline constexpr Form SignedWhole{false, true};
inline constexpr Form Real{true, false};

// The position in text of the first character that breaks the form (a
// character its keys do not type, a second ".", a "-" not first, a digit past
// the places after the point), or -1. A number still being typed ("", "-",
// ".") keeps the form; outer blanks are not aside here.
qsizetype FormBreak(QStringView text, Form form);

// The number text writes in the form, outer blanks aside; nullopt when it is
// none (empty, no digit, a character the form does not take).
std::optional<double> Read(QStringView text, Form form);
inline std::optional<double> Read(const QString& text, Form form) { return Read(QStringView(text), form); }

// A whole number in the form (no "."), within 64 bits.
std::optional<qint64> ReadWhole(QStringView text, bool negative = false);
inline std::optional<qint64> ReadWhole(const QString& text, bool negative = false)
{
    return ReadWhole(QStringView(text), negative);
}

// A value held by a cell or a setting: a number the program stored is its
// own value; a text is read in the form. Null, Empty and anything else are
// none.
std::optional<double> ReadValue(const QVariant& value, Form form);

}  // namespace numbers
