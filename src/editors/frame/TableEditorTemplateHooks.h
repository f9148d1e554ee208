// The model's hooks as the table-window template calls them, in every file
// of the template: a hook that nothing installed is skipped.
#pragma once

#include "model/modGlobals.h"

#include <functional>

namespace tableeditorhooks {

inline auto& hooks() { return modGlobals::hooks(); }

inline void call(const std::function<void()>& f)
{
    if (f) f();
}

}  // namespace tableeditorhooks
