#include "editors/frame/RegisterTableWindows.h"

#include "core/CommandRegistry.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmImportDetail.h"
#include "editors/frame/frmMessageTable.h"
#include "editors/frame/modFormSupport.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"

#include <QApplication>
#include <map>

namespace editors {
namespace {
std::map<int, WindowMaker>& makers()
{
    static std::map<int, WindowMaker> m;
    return m;
}

// Window > Default: the defaults become every table window's stored place,
// and the open windows of the tab on screen move there: the netlist's own
// table windows and MAIN's windows of the tables only MAIN holds. A docked
// window (the sequence) keeps its place in its pane.
bool restoreTableDefaults()
{
    if (!modFormSupport::LoadTableDefaults()) return true;
    auto& g = modGlobals::g();
    CNetList* shown = g.CurrentNetlist ? g.CurrentNetlist : g.MainNetlist;
    if (!shown || !g.MainNetlist) return true;
    for (qint16 id = 1; id <= 15; ++id) {
        CNetList* owner = CNetList::IsMainOnlyTable(id) ? g.MainNetlist : shown;
        CTable* table = owner->GetTable(id);
        auto* window = table ? dynamic_cast<TableEditorTemplate*>(table->TableForm.get()) : nullptr;
        if (window && window->IsLoaded() && !window->descriptor().docked) modFormSupport::LoadFormLayout(*window);
    }
    return true;
}
}  // namespace

void registerTableWindow(int tableId, WindowMaker maker) { makers()[tableId] = std::move(maker); }

void installTableWindows()
{
    registerTableWindow(tblMessage, [](CTable& t) { return std::make_unique<frmMessageTable>(t); });
    registerSimpleTableWindows();
    // The dispatcher asks its question before Save New Default runs.
    commands::registerHandler(toolid::ID_SaveNewDefault, [](int) {
        modFormSupport::SaveTableDefaults();
        return true;
    });
    commands::registerHandler(toolid::ID_Default, [](int) { return restoreTableDefaults(); });
    commands::registerHandler(toolid::ID_CopyTablefromOtherFile, [](int) {
        frmImportDetail::CopyTableFromOtherFile(ActiveChildWidget());
        return true;
    });
    tablewindows::installWindowFactory([](CTable& table) -> std::unique_ptr<ITableWindow> {
        // Windows need the widget application; without one the table keeps
        // the model's window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
        auto it = makers().find(table.TableIndex);
        if (it == makers().end() || !it->second) return nullptr;
        return it->second(table);
    });
}

}  // namespace editors
