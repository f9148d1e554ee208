#include "ColumnRule.h"

#include "model/CFieldDef.h"
#include "model/CFixtureTable.h"
#include "platform/legacy.h"

#include <QRegularExpression>

namespace explorer {

qint32 RefusedByColumn(const CFieldDef& rule, const QVariant& value) { return rule.Check(value); }

namespace {
// A number as the keys of a number column write it.
bool KeysNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}
}  // namespace

bool StoredAsEntered(const CFieldDef* rule, const QString& entered, const QString& stored,
                     std::optional<bool> upperCase)
{
    const QString e = legacy::Trim(entered);
    const QString s = legacy::Trim(stored);
    const QString cased = !rule ? e : upperCase ? rule->Entered(e, *upperCase) : rule->Entered(e);
    if (s == cased || s == legacy::UCase(e)) return true;
    if (rule && rule->eFieldType != CFieldDef::Text && KeysNumber(e)) {
        const auto x = legacy::ToDouble(e);
        const auto y = legacy::ToDouble(s);
        if (x && y && *x == *y) return true;
    }
    const QString point = CFixtureTable::GetTestPoint(e);
    return !point.isEmpty() && point == s;
}

}  // namespace explorer
