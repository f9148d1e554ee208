// Splitting a text line of the older formats into fields: blank-separated
// (the DOS-era member, sequence and message files) or comma-separated (the
// device and macro definition files "TAVO.DEV" and "TAVO.MAC"), with the
// small helpers the readers apply to single fields.
#pragma once

#include <QString>
#include <array>
#include <stdexcept>

namespace modOldTavo {

// The number of field slots, indexes 0 to 20.
constexpr int FieldSlots = 21;
using FieldArray = std::array<QString, FieldSlots>;

// A line with more fields than slots. When it is raised, slots 0 to 20 hold
// the first 21 fields and the line still holds the text after the 22nd field.
class FieldLimitError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Takes the next field off the front of line (blanks, U+0020 only, are
// stripped at both ends first; a tab is an ordinary character). commaMode
// selects "," as the separator, otherwise " ". In comma mode blanks just
// before a comma stay on the field ("B ,C" gives "B " first).
QString NextField(QString& line, bool commaMode);

// Clears all 21 slots, then fills them from line and returns the number of
// fields; line is consumed. A 22nd field throws FieldLimitError (no slot is
// ever written past index 20). In comma mode an empty field between two
// commas stays; empty fields at the end are dropped; an empty line gives 0.
qint32 SplitFields(QString& line, FieldArray& fields, bool commaMode);

// The count value of a field: a decimal number (blanks around it, optional
// sign, digits, optional point and exponent) rounded to the nearest whole
// number, halves to even; anything else 0; a negative result 0. A number
// outside the 32-bit range throws legacy::ConversionError.
qint32 NonNegativeValue(const QString& field);

// The field, or "" when it begins with "-".
QString DashToEmpty(const QString& field);

}  // namespace modOldTavo
