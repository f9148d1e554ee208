// The settings: each holds a value its File Settings control holds.
#include "Checks.h"
#include "ColumnRule.h"
#include "Explorer.h"
#include "SettingsLines.h"

#include "model/CParamList.h"
#include "model/modGlobals.h"

#include <QRegularExpression>
#include <optional>

namespace explorer::checks {

namespace {

// A setting read as a whole number: one the program stored as a number, or
// a text of digits (with a leading "-") as a file holds it.
std::optional<double> WholeNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        static const QRegularExpression whole(QStringLiteral("^ *-?\\d+ *$"));
        if (!whole.match(value.toString()).hasMatch()) return std::nullopt;
        return value.toString().trimmed().toDouble();
    }
    return HeldAsNumber(value);
}

// Why the control of the setting does not hold value; empty when it does.
// A value box takes a number of its range; the switch-type options 1, 2 or
// 3; a check box its two values, 0 and 1.
QString RefusedByItsControl(const QString& name, const QVariant& value)
{
    const QString box = RefusedSetting(name, value);
    if (!box.isEmpty()) return box;
    const auto n = WholeNumber(value);
    if (name == QLatin1String("SwitchType"))
        return n && (*n == 1 || *n == 2 || *n == 3)
                   ? QString()
                   : QStringLiteral("SwitchType \"%1\" is none of the switch types 1, 2 and 3").arg(value.toString());
    if (name == QLatin1String("DwellTime") || name == QLatin1String("TestVoltage") ||
        name == QLatin1String("TestCurrent") || name == QLatin1String("Threshold"))
        return QString();
    return n && (*n == 0 || *n == 1)
               ? QString()
               : QStringLiteral("%1 \"%2\" is neither of its check box's values 0 and 1").arg(name, value.toString());
}

// The step made the program from an older archive: a new program, each of
// whose settings is the import's or the new program's.
bool MadeFromAnArchive(const CheckContext& c)
{
    if (c.step.kind != QLatin1String("archive") || !modGlobals::g().ProgramOpen) return false;
    const auto& shown = c.x.Prompts().shown;
    for (qsizetype i = c.before.shown; i < shown.size(); ++i)
        if (shown[i].title == QLatin1String("Import Completed")) return true;
    return false;
}

}  // namespace

// Every setting a File Settings control edits holds a value its control
// holds once a step stored it: one the step changed, and after an archive
// became the program every one (a setting the archive does not give, or
// gives in a form its control refuses, keeps the new program's). A program
// another step read, or the one open read again from its file, may hold an
// older value: the run judged it when it stored it.
bool SettingsHeldByTheirControls(CheckContext& c)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen || !g.ParamList) return true;
    const bool imports = c.step.kind == QLatin1String("pid") || c.step.kind == QLatin1String("archive") ||
                         c.step.kind == QLatin1String("copyfile");
    if (!imports && !c.effects.readsProgramAgain && c.ReadAProgram())
        return true;
    const bool archive = MadeFromAnArchive(c);
    for (const char* setting : kFileSettings) {
        const QString name = QLatin1String(setting);
        const QVariant now = g.ParamList->Val(name);
        const auto before = c.before.settings.find(name);
        if (!archive && before != c.before.settings.end() && before->second == now &&
            before->second.typeId() == now.typeId())
            continue;
        if (!archive && before == c.before.settings.end()) continue;
        const QString broken = RefusedByItsControl(name, now);
        if (!broken.isEmpty())
            return c.x.Fail(QStringLiteral("a setting its File Settings control does not hold is stored%1: %2")
                                .arg(archive ? QStringLiteral(" by the archive") : QString(), broken));
    }
    return true;
}

}  // namespace explorer::checks
