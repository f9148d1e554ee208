/*
 * Reads a numeric program setting for the compile and checks it twice: against the rule of its
 * value box, if it has one, and as a real number. A value failing either check is reported through
 * the compiler object, and 0 goes back to the caller.
 */
#include "compilefeed/FeedSettings.h"

#include "model/modPropertyRules.h"
#include "platform/compiler/WPComp.h"
#include "platform/numbers.h"

namespace compilefeed {

namespace {

// The setting as a message names it.
QString Named(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == QLatin1String("DwellTime")) return QStringLiteral("the dwell time");
    if (n == QLatin1String("TestVoltage")) return QStringLiteral("the test voltage");
    if (n == QLatin1String("TestCurrent")) return QStringLiteral("the test current");
    // The fallback for a name not listed above, so another box setting needs its own line to be
    // named correctly.
    return QStringLiteral("the threshold");
}

}  // namespace

double boxSetting(WPComp& comp, const char* name)
{
    const QVariant value = setting(name);
    const QString text = legacy::ToText(value);
    const auto box = modPropertyRules::BoxOf(QString::fromLatin1(name));
    const QString refused = box ? modPropertyRules::CheckValue(*box, text) : QString();
    // Both checks must pass. A value that the box accepts but that does not read as a number
    // leaves refused empty, and the message then uses its fixed text.
    const std::optional<double> read = numbers::ReadValue(value, numbers::Real);
    if (refused.isEmpty() && read) return *read;
    comp.RefuseValue(QStringLiteral("MAIN"), QStringLiteral("Settings"), 0,
                     QStringLiteral("%1 \"%2\" is refused: %3")
                         .arg(Named(name), text, refused.isEmpty() ? QStringLiteral("Enter Real Number") : refused));
    return 0;
}

}  // namespace compilefeed
