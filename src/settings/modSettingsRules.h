// The rules of the file settings and program settings dialogs, without
// widgets: the checks of the typed values with their messages, the number
// formats, the derived resistance, the first test point, the switch-row test
// and the folder, port and baud choices. The dialogs fill their boxes from
// these and read them back.
#pragma once

#include "model/modPropertyRules.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace modSettingsRules {

// --- File settings ---
// The text boxes with a check before the focus leaves them, and their checks
// (the program's own rules of these properties).
using modPropertyRules::ValueBox;
using modPropertyRules::CheckValue;

// The display format of a box ("#0.0" for the dwell time, "##0.00" else).
QString FormatOf(ValueBox box);
// A value shown in a box: formatted when it is a number (one the program
// stored, or a text in the form the box's keys type), else the stored text
// as it is.
QString ShowValue(const QVariant& value, const QString& format);

// The resistance of the continuity test, (V - T) / (I * 0.001) - 300 in
// ohms, formatted "##0", from the texts of the voltage, current and
// threshold boxes; empty when one of them is not a number as the box's check
// reads it, or the current is 0.
QString ResistanceText(const QString& voltage, const QString& current, const QString& threshold);

// The first test point of fixture generation, as the box shows it after
// it is left (the program's own rule of the property).
using modPropertyRules::TestPointCheck;
using modPropertyRules::CheckFirstTestPoint;
using modPropertyRules::kInvalidTestPoint;

// Whether any netlist of the program holds switch rows.
bool SwitchRowsExist();
inline const QString kCantRemoveSwitches = QStringLiteral("Can't Remove Switches setting while switches exist");
inline const QString kCantChangeSwitchType = QStringLiteral("Can't change switch type setting while switches exist");
inline const QString kDeleteManualNetlist =
    QStringLiteral("This action will delete the MANUAL NETLISTS table. Are you sure?");

// A stored flag as a box shows it: any value that reads as a number other
// than 0 (True included) is set; 0, empty or a text that is no number is clear.
bool FlagIsSet(const QVariant& value);

// --- Program settings ---
// Whether a folder field names an existing folder (an empty text, a missing
// path or a file is none).
bool IsFolder(const QString& text);
// The index (0-based) of the first field that names no folder, -1 when all do.
int FirstInvalidFolder(const QStringList& fields);
inline const QString kInvalidDirectory = QStringLiteral("Invalid Directory or Drive Not Available");

// The baud option a stored "Baud" selects: 2400, 4800 or 38400 as stored,
// anything else 9600.
int BaudOption(const QVariant& stored);

// The port the stored "CommPort" names, as the port box shows it.
QString PortBoxText(const QVariant& commPort);

}  // namespace modSettingsRules
