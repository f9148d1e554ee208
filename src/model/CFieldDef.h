// The rule of one editable column: its type, whether a value is required,
// its maximum length, its range of numbers and its letter case.
#pragma once

#include "platform/numbers.h"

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
    // The most digits a Decimal column takes after its point (-1: any); the
    // places its window shows.
    qint32 Decimals = -1;

    bool ReadOnly() const { return Length == 0; }
    bool UpperCase() const;
    bool IsNumber() const { return eFieldType == Integer || eFieldType == Decimal; }
    // A number column whose range goes below zero: its numbers may begin
    // with "-".
    bool TakesMinus() const;

    // May value be stored in this column? The column's whole rule, the one
    // every road asks before it stores (typing, a paste, Replace, a dialog,
    // an import, a table copied in), its outer blanks aside: the characters
    // its keys type (CheckCharacters), a value where one is required, its
    // length, and for a number the form its keys type and its range. 0 when
    // the value passes, else its validation code. What is stored is then
    // StoredValue of the value.
    qint32 Check(const QVariant& value) const;
    // The typing rule of the column, one character at a time: c as a key
    // puts it into the cell (a small letter as a capital in a column of
    // capitals) ...
    QChar Typed(QChar c) const;
    // ... and whether the column takes it so: a character a key types and
    // the program file holds; in a text column no blank and no "~" unless
    // it takes them, in a number column digits, "." where decimals are and
    // "-" where the range goes below zero (where in the number it may stand
    // is the number's form, NumberFormBreak).
    bool TakesCharacter(QChar c) const;
    // The form of a number as its keys type it: digits, one "." in a
    // decimal column (with no more digits after it than its Decimals), a "-"
    // first where the range goes below zero. The position of the first
    // character of text that breaks it, or -1 (a number still being typed,
    // "", "-" or ".", keeps the form). A digit there is one past the places.
    qsizetype NumberFormBreak(QStringView text) const;
    // The form its numbers are read in (numbers::Read).
    numbers::Form NumberForm() const;
    // A number (outer blanks off) whose one fault is the sign before it: a
    // "+", which no number column's keys type, or a "-" in a column whose
    // range does not go below zero.
    bool SignRefused(QStringView text) const;
    // The typing rule over a whole value, its outer blanks aside: a text
    // holding a character the column does not take is refused
    // (UnstorableCharacter for one the file cannot hold, else
    // RefusedCharacter; named gets the character's name for the message), a
    // number column's text must be a number of the form its keys type
    // (NumberRequired; TooManyDecimals for a digit past its places; a "-"
    // its keys do not type before a number is RefusedCharacter, named). An empty or blank value passes (Check asks for a
    // required one). Case is no part of it: a small letter is taken where
    // capitals are typed.
    qint32 CheckCharacters(const QVariant& value, QString* named = nullptr) const;
    QString Format(const QString& value) const;
    // The value a value Check passed is kept as: a text without its outer
    // blanks (the form the program file gives back), in an Integer column
    // the whole number the text writes (" 077 " -> 77), in a Decimal column
    // the number ("05" -> 5, "0.50" -> 0.5); anything else is left as it
    // is.
    QVariant StoredValue(const QVariant& value) const;
    // A text entered whole (pasted, replaced, in a dialog box, imported) as
    // the column's keys would have put it in, character by character: in a
    // column of capitals a small letter becomes a capital. The program's own
    // mark of an empty choice, "(none)", stays as it is written.
    QString Entered(const QString& text) const;
    // The same with "Use UPPER CASE Only" given (an import applies it as
    // the program will have it when the import ends).
    QString Entered(const QString& text, bool upperCaseOnly) const;
    // "(none)": the mark of an empty choice in a cell.
    static const QString& NoneMark();
    // Filters one typed key going in at position at of currentText (the
    // cell's text without its selection; -1: at its end): returns 0
    // (accepted; keyAscii holds the character to insert) or 16 (refused;
    // keyAscii is 0).
    qint16 KeyPress(qint16& keyAscii, const QString& currentText, int at = -1) const;
};

namespace modGridSupport {

// Makes a column rule. MinValue and MaxValue are used when valid; an
// UpperCase of True sets CapsType -1 (which UpperCase() answers as False:
// only 1, or 2 with the parameter set, upper-case), False sets 0.
CFieldDef NewFieldDef(qint32 fieldType, bool required, qint32 maxLength, const QVariant& minValue = QVariant(),
                      const QVariant& maxValue = QVariant(), const QVariant& upperCase = QVariant());

}  // namespace modGridSupport
