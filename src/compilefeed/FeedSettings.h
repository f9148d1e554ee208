// The program settings the compiler options and the feeding read.
#pragma once

#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

#include <QVariant>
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

}  // namespace compilefeed
