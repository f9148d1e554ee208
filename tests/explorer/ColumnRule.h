// A column's rule as the checks hold every value to it, and what "as
// entered" means for a text that came into a cell.
#pragma once

#include <QString>
#include <QVariant>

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
// third value.
bool StoredAsEntered(const CFieldDef* rule, const QString& entered, const QString& stored);

}  // namespace explorer
