// A column's rule as the checks hold every value to it, and what "as
// entered" means for a text that came into a cell.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class CFieldDef;

namespace explorer {

// What a stored value breaks of its column's whole rule, empty when the
// column takes it, as the explorer holds it (from what the column declares:
// its type, length, range, places and the characters it takes; never asked
// of the program's check). Outer blanks aside: a value where one is
// required; a text of characters a key types into the column and the
// program file holds (a blank or "~" only where the column takes them), no
// longer than its length (but where each switch has its own common); a
// number as its keys write it (digits, one "." with no more places than the
// column takes where it takes decimals, a leading "-" where its range goes
// below zero), within its range (the upper limit as the whole number nearest
// it) and its length.
QString RefusedByColumn(const CFieldDef& rule, const QVariant& value);

// Whether a text entered into a column (typed, pasted, replaced, by a dialog
// or an import) is stored as entered: the same text, its outer blanks
// aside, after the column's letter case (or in capitals); a number written
// as the keys write it ("-", digits, one ".") may be stored as that number,
// and a test point in its own form ("5" is "0-005"). Anything else is a
// third value. The letter case is the column's with "Use UPPER CASE Only" as
// the program had it when the text was entered (upperCase), or as it has it
// now; the colour cells' "(none)" is never put in capitals.
bool StoredAsEntered(const CFieldDef* rule, const QString& entered, const QString& stored,
                     std::optional<bool> upperCase = std::nullopt);

// What a cell of a table stands for as its window stores it, where the
// window gives an entered text another form by a rule of its own: a switch
// name loses its trailing hyphens (the common of a switch adds one); a
// colour cell's text naming a colour of the program's colour table, letter
// case aside, is that colour as the table writes it. Anything else stands
// for itself.
QString AsTheWindowStoresIt(int tableId, int storeColumn, const QString& entered);

// The rules a value is typed by where its column's own rule is not the whole
// of it, written here as the explorer holds them (not asked of the program).
// Each gives what the value breaks, empty when it meets the rule.

// A sequence line's parameter, by its command (letter case and outer blanks
// aside; a command the list does not hold takes any parameter): a number
// command's (a count, a line, a message) digits only, fewer than five
// characters with its blanks, within the command's range; a label's any text
// but none; a netlist command's a netlist of the program, a manual netlist's
// name (in its own letters), THIS, or a text holding PATTERN whose eighth
// character on is a number that rounds to 1. namesNoNetlist
// is set when the parameter of a netlist command is refused only for naming
// no netlist of the program.
QString RefusedSequenceParameter(const QString& command, const QString& parameter, bool* namesNoNetlist = nullptr);

// A test-parameter set, its test voltage, test current, threshold 1 and
// threshold 2: nothing or zeros in all four (a set the program makes
// itself), or each a number of at most two places within its column's range
// (2 to 12, 0.04 to 6, 0 to 10, 0 to 10).
QString RefusedTestParameterSet(const QVariantList& four);
bool IsSetTheProgramMakes(const QVariantList& four);

// The settings a File Settings box edits, by the box's rule: a number (one
// the program stored, or a text of digits with one ".", outer blanks aside)
// within DwellTime 0.1 to 5.0 (in single precision), TestVoltage 2 to 12,
// TestCurrent 0.04 to 6, Threshold 0 to 10.
inline const char* const kBoxSettings[] = {"DwellTime", "TestVoltage", "TestCurrent", "Threshold"};
QString RefusedSetting(const QString& name, const QVariant& value);

// A value the program holds as a number (not a text), read as one; none for
// a text or a number that is not finite.
std::optional<double> HeldAsNumber(const QVariant& value);

}  // namespace explorer
