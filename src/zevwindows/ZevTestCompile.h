// "ID_ZEVTestCompile": the ZEV test compile of the open ".zev" program. The
// user chooses feature codes; the pre-compile expands the program in memory
// and the expanded program is saved as a new plain program file. A failed run,
// and a Save As that did not write the new file, put the ZEV program back as
// it was before the run; the ZEV file on disk stays as last saved.
#pragma once

#include <functional>

namespace zevwindows {

struct TestCompileHooks {
    // Shows the feature-code selection; true after OK (the selection is then
    // in SelectedFeatureCodes). Set by default to dlgSelectFeatureCodes.
    std::function<bool()> SelectFeatureCodes;
};
TestCompileHooks& testCompileHooks();

void ZEVTestCompile();

}  // namespace zevwindows
