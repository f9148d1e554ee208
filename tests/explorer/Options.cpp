/*
 * Gives every caller the same mutable run options.
 */
#include "Options.h"

namespace explorer {

Options& opts()
{
    // Built on first call, with defaults.
    static Options o;
    return o;
}

}  // namespace explorer
