/*
 * Connects the connection tables with their windows: one maker per table kind for the table-window
 * factory, two command handlers that act on the sequence window, and one factory for the detail
 * dialogs. The makers only run when a window is asked for, so registering creates none. The
 * handlers look the sequence window up afresh on each command and so keep no pointer to a window
 * that may be gone.
 */
#include "editors/tables/RegisterConnectionWindows.h"

#include "editors/frame/RegisterTableWindows.h"
#include "core/CommandRegistry.h"
#include "editors/tables/frmCodeTable.h"
#include "editors/tables/frmConnectorDetail.h"
#include "editors/tables/frmConnectorTable.h"
#include "editors/tables/frmFixtureTable.h"
#include "editors/tables/frmGroupTable.h"
#include "editors/tables/frmPinTable.h"
#include "editors/tables/frmWireDetail.h"
#include "editors/tables/frmSequenceTable.h"
#include "editors/tables/frmWireTable.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"

#include <QApplication>

namespace editors {

namespace {
// The window of the MAIN sequence, when it is loaded.
frmSequenceTable* SequenceWindow()
{
    // Each link may be absent: no MAIN netlist, no sequence table, no form, or a form of another
    // type, which the cast turns into null. A form that exists but is not loaded counts as no
    // window too.
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable) return nullptr;
    auto* w = dynamic_cast<frmSequenceTable*>(main->SequenceTable->TableForm.get());
    return w && w->IsLoaded() ? w : nullptr;
}
}  // namespace

void RegisterConnectionWindows()
{
    registerTableWindow(tblConnector, [](CTable& t) { return std::make_unique<frmConnectorTable>(t); });
    registerTableWindow(tblWire, [](CTable& t) { return std::make_unique<frmWireTable>(t); });
    registerTableWindow(tblSequence, [](CTable& t) { return std::make_unique<frmSequenceTable>(t); });
    registerTableWindow(tblCode, [](CTable& t) { return std::make_unique<frmCodeTable>(t); });
    // The sequence window's view, and its layout when it is shown or hidden.
    commands::registerHandler(toolid::ID_Descriptions, [](int) {
        // The command answers true even when there is no sequence window and nothing was done.
        if (frmSequenceTable* w = SequenceWindow()) w->cmdViewSelect_Click();
        return true;
    });
    commands::registerHandler(toolid::ID_Sequence, [](int) {
        if (frmSequenceTable* w = SequenceWindow()) w->Form_Resize();
        return true;
    });
    registerTableWindow(tblFixture, [](CTable& t) { return std::make_unique<frmFixtureTable>(t); });
    registerTableWindow(tblPin, [](CTable& t) { return std::make_unique<frmPinTable>(t); });
    registerTableWindow(tblGroups, [](CTable& t) { return std::make_unique<frmGroupTable>(t); });
    tablewindows::installDetailFactory([](CTable& table) -> std::unique_ptr<IDetailDialog> {
        // Dialogs need the widget application; without one the table keeps
        // the model's answer "cancelled".
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
        // Tables other than these two get null, the same answer as without a widget application.
        if (table.TableIndex == tblConnector) return std::make_unique<frmConnectorDetail>(table);
        if (table.TableIndex == tblWire) return std::make_unique<frmWireDetail>(table);
        return nullptr;
    });
}

}  // namespace editors
