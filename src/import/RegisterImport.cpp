/*
 * Hands modFileManagement, modOldTavo and the command registry their callbacks into the import
 * code. Nothing is imported here; each lambda runs only when its holder calls it.
 */
#include "import/RegisterImport.h"

#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "import/ImportPIDFile.h"
#include "import/dlgEditProgramLabel.h"
#include "import/modOldTavo.h"
#include "platform/ToolIds.h"
#include "programfile/modFileManagement.h"

namespace importwindows {

void RegisterImport()
{
    modFileManagement::installOldProgramImporter([](QString& path) { return modOldTavo::ImportOldProgram(path); });
    modFileManagement::installOldProgramCheck([](const QString& path) { return modOldTavo::CheckOldArchive(path); });
    // Without an editor installed, ImportOldProgram refuses an archive whose label cannot name a
    // file.
    modOldTavo::installLabelEditor([] { return dlgEditProgramLabel::Ask(core::MainWidget()); });
    // "Import PID...": false makes the dispatcher say "PID File Not Imported".
    commands::registerHandler(toolid::ID_ImportPID, [](int) { return modMDImain::ImportPIDFile(); });
}

}  // namespace importwindows
