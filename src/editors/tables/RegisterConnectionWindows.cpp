#include "editors/tables/RegisterConnectionWindows.h"

#include "editors/frame/RegisterTableWindows.h"
#include "editors/tables/frmConnectorDetail.h"
#include "editors/tables/frmConnectorTable.h"
#include "editors/tables/frmWireDetail.h"
#include "editors/tables/frmWireTable.h"
#include "model/CTable.h"

#include <QApplication>

namespace editors {

void RegisterConnectionWindows()
{
    registerTableWindow(tblConnector, [](CTable& t) { return std::make_unique<frmConnectorTable>(t); });
    registerTableWindow(tblWire, [](CTable& t) { return std::make_unique<frmWireTable>(t); });
    tablewindows::installDetailFactory([](CTable& table) -> std::unique_ptr<IDetailDialog> {
        // Dialogs need the widget application; without one the table keeps
        // the model's answer "cancelled".
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
        if (table.TableIndex == tblConnector) return std::make_unique<frmConnectorDetail>(table);
        if (table.TableIndex == tblWire) return std::make_unique<frmWireDetail>(table);
        return nullptr;
    });
}

}  // namespace editors
