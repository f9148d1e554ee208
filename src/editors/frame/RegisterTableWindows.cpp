#include "editors/frame/RegisterTableWindows.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmMessageTable.h"
#include "model/CTable.h"

#include <QApplication>
#include <map>

namespace editors {
namespace {
std::map<int, WindowMaker>& makers()
{
    static std::map<int, WindowMaker> m;
    return m;
}
}  // namespace

void registerTableWindow(int tableId, WindowMaker maker) { makers()[tableId] = std::move(maker); }

void installTableWindows()
{
    registerTableWindow(tblMessage, [](CTable& t) { return std::make_unique<frmMessageTable>(t); });
    registerSimpleTableWindows();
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
