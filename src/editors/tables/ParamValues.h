// The program parameters the connection-table windows read by name.
#pragma once

#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

namespace tablewindows_params {

// The whole-number value of a program parameter; 0 when unset.
inline long ParamValue(const char* name)
{
    const CParamList* params = modGlobals::g().ParamList.get();
    return params ? legacy::TryCLng(params->Val(QString::fromLatin1(name))).value_or(0) : 0;
}

}  // namespace tablewindows_params
