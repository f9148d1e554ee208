// The one-run refresh of the command states from the global state. Nothing
// calls it while the program runs (the tool-state routines keep the states);
// it is part of the main window's interface.
#include "shell/frmMDIMain.h"

#include "core/MainWindowCore.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/modFileManagement.h"
#include "shell/modGlobalsShell.h"

#include <QFileInfo>
#include <QToolBar>

namespace {

const char* const kLineTools[] = {"ID_ClearTable", "ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_AbortEdit",
                                  "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile"};
const char* const kGeneralTools[] = {
    "ID_New",         "ID_Open",       "ID_GroupsTutorial", "ID_Compile",    "ID_Download",
    "ID_ViewAllTables", "ID_HideAllTables", "ID_Connectors",  "ID_Wires",      "ID_Pins",
    "ID_Splices",     "ID_Components", "ID_Groups",         "ID_Fixture",    "ID_mnuFile",
    "ID_mnuEdit",     "ID_mnuTools",   "ID_mnuNetlistTables", "ID_mnuSequence", "ID_mnuWindow"};
const char* const kProgramTools[] = {"ID_NewNetlistTab", "ID_Labels",      "ID_Download",   "ID_Compile",
                                     "ID_Print",         "ID_Save",        "ID_GroupsTutorial", "ID_ViewAllTables",
                                     "ID_HideAllTables", "ID_Connectors",  "ID_Wires",      "ID_Pins",
                                     "ID_Splices",       "ID_Components",  "ID_Groups",     "ID_Fixture"};
const char* const kBusyTools[] = {
    "ID_Labels",     "ID_Sequence",   "ID_New",           "ID_Open",          "ID_Save",
    "ID_Print",      "ID_Descriptions", "ID_GroupsTutorial", "ID_Compile",     "ID_Download",
    "ID_ViewAllTables", "ID_HideAllTables", "ID_Connectors", "ID_Wires",       "ID_Pins",
    "ID_Splices",    "ID_Components", "ID_Groups",        "ID_Fixture",       "ID_mnuFile",
    "ID_mnuEdit",    "ID_mnuTools",   "ID_mnuNetlistTables", "ID_mnuSequence", "ID_mnuWindow"};

template <size_t N>
void setAll(toolbars::ToolCollection* t, const char* const (&ids)[N], bool on)
{
    for (const char* id : ids) t->SetEnabled(QLatin1String(id), on);
}

}  // namespace

void frmMDIMain::UpdateControls()
{
    auto& g = modGlobals::g();
    toolbars::ToolCollection* t = MainToolbars;
    if (g.EditInProgress || core::state().TutorialActive) {
        setAll(t, kBusyTools, false);
        return;
    }
    t->SetState(QStringLiteral("ID_MainToolbar"), 1);
    if (g.CurrentNetlist) {
        t->SetEnabled(QStringLiteral("ID_Sequence"), true);
        t->SetEnabled(QStringLiteral("ID_mnuSequence"), true);
        t->SetState(QStringLiteral("ID_NetlistToolbar"), 1);
    }
    setAll(t, kGeneralTools, true);
    QWidget* active = ActiveChild();
    setAll(t, kLineTools, active != nullptr);

    QToolBar* mainBar = toolbar(QStringLiteral("Main"));
    if (!mainBar || mainBar->isHidden()) return;
    t->SetEnabled(QStringLiteral("ID_Save"), modGlobals::IsDataChanged());
    if (!g.ProgramOpen) {
        setAll(t, kProgramTools, false);
        return;
    }
    t->SetEnabled(QStringLiteral("ID_Labels"), true);
    t->SetEnabled(QStringLiteral("ID_NewNetlistTab"), true);
    if (!active) {
        t->SetEnabled(QStringLiteral("ID_Print"), false);
    } else if (active->windowTitle() == QLatin1String("Tabs")) {
        // the tab bar: unchanged
    } else if (auto* w = dynamic_cast<ITableWindow*>(active); !w || w->TableIndex() <= 0) {
        t->SetEnabled(QStringLiteral("ID_Print"), false);
    } else {
        t->SetEnabled(QStringLiteral("ID_Print"), true);
    }
    const QFileInfo bin(modFileManagement::StripExtension(g.ProgramFilePath) + QLatin1String(".bin"));
    t->SetEnabled(QStringLiteral("ID_Download"), bin.exists() && bin.isFile() && !bin.isHidden());
}
