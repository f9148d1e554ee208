// The program settings the compiler options and the feeding read.
#pragma once

#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

#include <QVariant>

class WPComp;
#include <optional>

namespace compilefeed {

inline QVariant setting(const char* name)
{
    CParamList* params = modGlobals::g().ParamList.get();
    return params ? params->Val(QString::fromLatin1(name)) : QVariant();
}

// A flag setting: a number other than 0, a Boolean true, or the text "True".
inline bool settingIsTrue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (std::optional<double> d = legacy::ToDouble(v)) return *d != 0;
    return legacy::UCase(legacy::Trim(legacy::ToText(v))) == QLatin1String("TRUE");
}

// A setting of the file settings' value boxes (DwellTime, TestVoltage,
// TestCurrent, Threshold) as the compile sends it: read by its box's rule.
// A value the box refuses (a number no key types, out of its range) is an
// error of the run naming it, and 0 is sent in its place.
double boxSetting(WPComp& comp, const char* name);

}  // namespace compilefeed
