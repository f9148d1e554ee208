#include "settings/modSettingsRules.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/seriallink/SerialLink.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace modSettingsRules {

namespace {

// A box's text as its check reads it: digits and one ".", outer blanks aside.
std::optional<double> Number(const QString& text) { return numbers::Read(text, numbers::Real); }

}  // namespace

QString FormatOf(ValueBox box)
{
    return box == ValueBox::DwellTime ? QStringLiteral("#0.0") : QStringLiteral("##0.00");
}

QString ShowValue(const QVariant& value, const QString& format)
{
    // A number the program stored is its own value; a text is a number only
    // as the box's keys type it, else it is shown as it is held.
    const auto d = numbers::ReadValue(value, numbers::Real);
    if (!d) return legacy::ToText(value);
    return legacy::FormatNumber(*d, format);
}

QString ResistanceText(const QString& voltage, const QString& current, const QString& threshold)
{
    const auto v = Number(voltage);
    const auto i = Number(current);
    const auto t = Number(threshold);
    if (!v || !i || !t || *i == 0) return QString();
    const double r = (*v - *t) / (*i * 0.001) - 300;
    if (!std::isfinite(r)) return QString();
    return legacy::FormatNumber(r, QStringLiteral("##0"));
}

bool SwitchRowsExist()
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n && n->SwitchesTable && n->SwitchesTable->gridarray.UpperBound(1) != 0) return true;
    return false;
}

bool FlagIsSet(const QVariant& value)
{
    return legacy::IsTrueValue(value);
}

bool IsFolder(const QString& text) { return !text.isEmpty() && QFileInfo(text).isDir(); }

int FirstInvalidFolder(const QStringList& fields)
{
    for (int i = 0; i < fields.size(); ++i)
        if (!IsFolder(fields[i])) return i;
    return -1;
}

int BaudOption(const QVariant& stored)
{
    const auto d = legacy::ToDouble(stored);
    if (d && (*d == 2400 || *d == 4800 || *d == 38400)) return int(*d);
    return 9600;
}

QString PortBoxText(const QVariant& commPort) { return seriallink::PortNameFromSetting(commPort); }

}  // namespace modSettingsRules
