// The windows of the connection tables this library holds: it registers them
// with the table-window factory and installs the detail dialogs of the
// connector and wire tables ("Add New Connector", "Add New Wire"). The
// composition root calls it once, before editors::installTableWindows().
#pragma once

namespace editors {

void RegisterConnectionWindows();

}  // namespace editors
