// The one-run refresh of the command states from the global state. Nothing
// calls it while the program runs (the tool-state routines keep the states);
// it is part of the main window's interface.
#include "shell/frmMDIMain.h"

#include "core/MainWindowCore.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/CompiledImage.h"
#include "shell/modGlobalsShell.h"

#include <QToolBar>

namespace {

// Enabled exactly when a child window is active, and left alone while an edit or the tutorial
// runs.
constexpr QLatin1StringView kLineTools[] = {
    toolid::ID_ClearTable, toolid::ID_AddLine, toolid::ID_InsertLine, toolid::ID_DeleteLine, toolid::ID_AbortEdit,
    toolid::ID_CopyTablefromOtherTab, toolid::ID_CopyTablefromOtherFile};
// Enabled whenever no edit or tutorial is running. Several of these are also in kProgramTools,
// which can turn them off again later in the same run.
constexpr QLatin1StringView kGeneralTools[] = {
    toolid::ID_New, toolid::ID_Open, toolid::ID_GroupsTutorial, toolid::ID_Compile, toolid::ID_Download,
    toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Connectors, toolid::ID_Wires, toolid::ID_Pins,
    toolid::ID_Splices, toolid::ID_Components, toolid::ID_Groups, toolid::ID_Fixture, toolid::ID_mnuFile,
    toolid::ID_mnuEdit, toolid::ID_mnuTools, toolid::ID_mnuNetlistTables, toolid::ID_mnuSequence, toolid::ID_mnuWindow};
// Turned off together when no program is open.
constexpr QLatin1StringView kProgramTools[] = {
    toolid::ID_NewNetlistTab, toolid::ID_Labels, toolid::ID_Download, toolid::ID_Compile, toolid::ID_Print,
    toolid::ID_Save, toolid::ID_GroupsTutorial, toolid::ID_ViewAllTables, toolid::ID_HideAllTables,
    toolid::ID_Connectors, toolid::ID_Wires, toolid::ID_Pins, toolid::ID_Splices, toolid::ID_Components,
    toolid::ID_Groups, toolid::ID_Fixture};
// Turned off during an edit or the tutorial. The line tools aren't in this list and keep their
// state then.
constexpr QLatin1StringView kBusyTools[] = {
    toolid::ID_Labels, toolid::ID_Sequence, toolid::ID_New, toolid::ID_Open, toolid::ID_Save, toolid::ID_Print,
    toolid::ID_Descriptions, toolid::ID_GroupsTutorial, toolid::ID_Compile, toolid::ID_Download,
    toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Connectors, toolid::ID_Wires, toolid::ID_Pins,
    toolid::ID_Splices, toolid::ID_Components, toolid::ID_Groups, toolid::ID_Fixture, toolid::ID_mnuFile,
    toolid::ID_mnuEdit, toolid::ID_mnuTools, toolid::ID_mnuNetlistTables, toolid::ID_mnuSequence, toolid::ID_mnuWindow};

// Takes the array by reference, so its length is deduced and the lists can differ in size.
template <size_t N>
void setAll(toolbars::ToolCollection* t, const QLatin1StringView (&ids)[N], bool on)
{
    for (QLatin1StringView id : ids) t->SetEnabled(id, on);
}

}  // namespace

// Works from the general to the particular: later steps overwrite earlier ones, so their order
// matters. Download, for example, is enabled with the general tools and at the end follows whether
// there is a compiled image.
void frmMDIMain::UpdateControls()
{
    auto& g = modGlobals::g();
    toolbars::ToolCollection* t = MainToolbars;
    if (g.EditInProgress || core::state().TutorialActive) {
        setAll(t, kBusyTools, false);
        return;
    }
    t->SetState(toolid::ID_MainToolbar, 1);
    // Only switches on; without a current netlist, ID_Sequence and the netlist toolbar's state
    // stay as they were.
    if (g.CurrentNetlist) {
        t->SetEnabled(toolid::ID_Sequence, true);
        t->SetEnabled(toolid::ID_mnuSequence, true);
        t->SetState(toolid::ID_NetlistToolbar, 1);
    }
    setAll(t, kGeneralTools, true);
    QWidget* active = ActiveChild();
    setAll(t, kLineTools, active != nullptr);

    QToolBar* mainBar = toolbar(QStringLiteral("Main"));
    // Everything below is refreshed only while the "Main" toolbar exists and isn't hidden.
    if (!mainBar || mainBar->isHidden()) return;
    // Has to come before the next check, since kProgramTools contains Save and turns it off when
    // no program is open, whatever the data state.
    t->SetEnabled(toolid::ID_Save, modGlobals::IsDataChanged());
    if (!g.ProgramOpen) {
        setAll(t, kProgramTools, false);
        return;
    }
    t->SetEnabled(toolid::ID_Labels, true);
    t->SetEnabled(toolid::ID_NewNetlistTab, true);
    // Print needs a table window with an index above 0: index 1 enables it, while index 0, another
    // kind of window or no window disables it. With "Tabs" active it keeps its last state.
    if (!active) {
        t->SetEnabled(toolid::ID_Print, false);
    } else if (active->windowTitle() == QLatin1String("Tabs")) {
        // the tab bar: unchanged
    } else if (auto* w = dynamic_cast<ITableWindow*>(active); !w || w->TableIndex() <= 0) {
        t->SetEnabled(toolid::ID_Print, false);
    } else {
        t->SetEnabled(toolid::ID_Print, true);
    }
    // The program's own compiled image, wherever its ".bin" went.
    t->SetEnabled(toolid::ID_Download, compiledimage::Has());
}
