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
    // A text column takes no blank and no "~" unless it says so (a message,
    // the notes of a row).
    bool TakesBlanks = false;
    bool TakesTilde = false;

    bool ReadOnly() const { return Length == 0; }
    bool UpperCase() const;
    // The rule of every value the column stores, however it came in (typed,
    // pasted, by a dialog or an import): the typing rule over the whole value
    // (CheckCharacters), then whether a value is required, its length and its
    // range of numbers. 0 when the value passes, else its validation code.
    qint32 Check(const QVariant& value) const;
    // The typing rule of the column, one character at a time: c as a key
    // puts it into the cell (a small letter as a capital in a column of
    // capitals) ...
    QChar Typed(QChar c) const;
    // ... and whether the column takes it so: a character a key types and
    // the program file holds; in a text column no blank and no "~" unless
    // it takes them, in a number column digits (and "." where decimals are).
    bool TakesCharacter(QChar c) const;
    // The typing rule over a whole value, its outer blanks aside: a text
    // holding a character the column does not take is refused
    // (UnstorableCharacter for one the file cannot hold, else
    // RefusedCharacter; named gets the character's name for the message), a
    // number column's text must read as a number (NumberRequired). An empty
    // or blank value passes (Check asks for a required one). Case is no part
    // of it: a small letter is taken where capitals are typed.
    qint32 CheckCharacters(const QVariant& value, QString* named = nullptr) const;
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
