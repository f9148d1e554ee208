// A column's rule as the checks hold every value to it, and what "as
// entered" means for a text that came into a cell.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class CFieldDef;

namespace explorer {

// The validation code of a stored value its column refuses; 0 when the
// column takes it. The column's whole rule: characters, number, range,
// length, and a value where one is required.
qint32 RefusedByColumn(const CFieldDef& rule, const QVariant& value);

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

}  // namespace explorer
