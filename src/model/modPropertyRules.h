// The checks the file settings dialog makes of the program-file properties it
// edits, without widgets, so that every way a value enters the program (the
// dialog, an import) is held to the same rules.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace modPropertyRules {

// The text boxes of the file settings with a check before the focus leaves them.
enum class ValueBox { DwellTime, TestVoltage, TestCurrent, Threshold };

// The message of a refused text ("Enter Real Number", "Voltage Value Must Be
// Between 2 and 12", ...), empty when the text is accepted.
QString CheckValue(ValueBox box, const QString& text);

// The box that edits the property name (any case), if one does.
std::optional<ValueBox> BoxOf(const QString& name);

// The switch types the dialog offers, 1 to 3.
bool IsSwitchType(qint64 type);

// Whether a check box of the File Settings edits the property name (any
// case): the restriction boxes and their Allow boxes, which hold 0 or 1.
bool IsCheckBox(const QString& name);

// The first test point of fixture generation, as the box shows it after
// it is left: the normalised form (empty for a text that is none) and
// whether it is a test point at all.
struct TestPointCheck {
    QString text;
    bool valid = false;
};
TestPointCheck CheckFirstTestPoint(const QString& typed);
inline const QString kInvalidTestPoint = QStringLiteral("Invalid Test Pin Format or Number");
inline const QString kInvalidSwitchType = QStringLiteral("Switch Type Must Be 1, 2 or 3");
inline const QString kNotCheckBoxValue = QStringLiteral("A check box holds 0 or 1");

// The message the dialog gives for value as the property name (any case):
// the checks above of the boxes, the switch type, the check boxes and the
// first test point.
// Empty when the value is accepted or the dialog checks no value of that
// property.
QString CheckProperty(const QString& name, const QVariant& value);

}  // namespace modPropertyRules
