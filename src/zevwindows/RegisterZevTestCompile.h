// The ZEV test compile's registration routine, called once by the
// composition root: the "ID_ZEVTestCompile" command.
#pragma once

namespace zevwindows {

void RegisterZevTestCompile();

}  // namespace zevwindows
