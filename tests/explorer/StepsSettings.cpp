// The settings the generated imports give (SettingsLines.h).
#include "SettingsLines.h"

namespace explorer {

QStringList ControlMemberLines(Rng& rng, const QString& label)
{
    if (rng.Chance(50)) return {"1", "0", "0", label, "0.5"};
    const QStringList oldTypes{"1", "2", "3", "4", "0", "9", "x", "2.5", "-1"};
    const QStringList dwells{"0.1", "5", "2.5", "0.09", "0", "5.1", "0,3", "", "x", "1e1", "-1", ".5"};
    QStringList lines{rng.Of(oldTypes), "0", "0", label};
    // An older archive may end before the dwell time or the switch type.
    if (rng.Chance(25)) return lines;
    lines << rng.Of(dwells);
    if (rng.Chance(50)) lines << rng.Of(QStringList{"1", "2", "3", "0", "3.7", "0.4", "x", "4"});
    return lines;
}

QStringList CheckBoxLines(Rng& rng)
{
    const QStringList boxes{"UpperCase",      "LampPin",         "GridLocation", "SeqBuild",
                            "CompWarnings",   "LampPinAllowed",  "SeqBuildAllowed", "SwitchType"};
    QStringList lines;
    for (int i = 0, n = rng.Pick(3); i < n; ++i) {
        const QString box = rng.Of(boxes);
        // Upper Case Only is left off: a file turns it on now and then by
        // its own line.
        if (box == QLatin1String("UpperCase") && rng.Chance(80)) continue;
        lines << box + " " + rng.Of(QStringList{"0", "1", "5", "7", "-1", "2", "1,0", "True"});
    }
    return lines;
}

}  // namespace explorer
