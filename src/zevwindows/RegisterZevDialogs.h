// The ZEV dialogs' registration routine, called once by the composition
// root: "ID_AssemblyOrder", "ID_FeatureCodes" and "ID_PrintZEVData".
#pragma once

namespace zevwindows {

void RegisterZevDialogs();

}  // namespace zevwindows
