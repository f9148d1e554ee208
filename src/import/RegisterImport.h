// The import library's registration routine, called once by the composition
// root: the importer of older ".tav" programs and its label dialog.
#pragma once

namespace importwindows {

void RegisterImport();

}  // namespace importwindows
