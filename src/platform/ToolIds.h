// One named constant per tool id of the command vocabulary, made from the
// tool table (ToolIds.def): toolid::ID_Save is "ID_Save". Code names a tool
// through these constants only, so an id that the table does not define does
// not compile. A constant converts to QString and compares with one.
#pragma once

#include <QLatin1StringView>

namespace toolid {

#define TAVO_TOOL(id, ...) inline constexpr QLatin1StringView id{#id, sizeof(#id) - 1};
#include "platform/ToolIds.def"

}  // namespace toolid
