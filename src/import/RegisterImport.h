// The import library's registration routine, called once by the composition
// root: the importer of older ".tav" programs and its label dialog, and the
// "Import PID" command.
#pragma once

namespace importwindows {

void RegisterImport();

}  // namespace importwindows
