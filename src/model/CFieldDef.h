// The rule of one editable column: its type, whether a value is required,
// its maximum length, its range of numbers and its letter case.
#pragma once

#include <QString>
#include <QVariant>

class CFieldDef {
public:
    enum FieldType { Text = 1, Integer = 2, Decimal = 3 };

    qint32 eFieldType = Text;
    bool Required = true;
    qint32 Length = 50;
    qint32 CapsType = 2;  // 0 never, 1 always, 2 when the "UpperCase" parameter is set
    QVariant MinValue = double(-2147483648.0);
    QVariant MaxValue = qint32(2147483647);
    bool UseBeep = true;

    bool ReadOnly() const { return Length == 0; }
    bool UpperCase() const;
    qint32 Check(const QVariant& value) const;
    QString Format(const QString& value) const;
    // The value a typed cell of this column is kept as: in an Integer column a
    // text that reads as a number becomes that whole number (" 077 " -> 77),
    // the form the program file gives back; anything else is left as it is.
    QVariant StoredValue(const QVariant& value) const;
    // Filters one typed key: returns 0 (accepted; keyAscii holds the
    // character to insert) or 16 (refused; keyAscii is 0).
    qint16 KeyPress(qint16& keyAscii, const QString& currentText) const;
};

namespace modGridSupport {

// Makes a column rule. MinValue and MaxValue are used when valid; an
// UpperCase of True sets CapsType -1 (which UpperCase() answers as False:
// only 1, or 2 with the parameter set, upper-case), False sets 0.
CFieldDef NewFieldDef(qint32 fieldType, bool required, qint32 maxLength, const QVariant& minValue = QVariant(),
                      const QVariant& maxValue = QVariant(), const QVariant& upperCase = QVariant());

}  // namespace modGridSupport
