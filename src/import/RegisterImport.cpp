#include "import/RegisterImport.h"

#include "core/MainWindowCore.h"
#include "import/dlgEditProgramLabel.h"
#include "import/modOldTavo.h"
#include "programfile/modFileManagement.h"

namespace importwindows {

void RegisterImport()
{
    modFileManagement::installOldProgramImporter([](QString& path) { return modOldTavo::ImportOldProgram(path); });
    modOldTavo::installLabelEditor([] { return dlgEditProgramLabel::Ask(core::MainWidget()); });
}

}  // namespace importwindows
