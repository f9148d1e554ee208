// The compile library's registration routine, called once by the composition
// root: the "ID_Compile" and "ID_Download" commands.
#pragma once

namespace compilewindows {

void RegisterCompileWindows();

}  // namespace compilewindows
