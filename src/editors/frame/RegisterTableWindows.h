// The real windows of the tables. The program calls
// editors::installTableWindows() once at start-up (after the QApplication is
// made); from then on every table made gets the window registered for its
// table id, or the model's NullTableWindow for an id nobody registered.
#pragma once

#include "model/ITableWindow.h"

#include <functional>
#include <memory>

namespace editors {

using WindowMaker = std::function<std::unique_ptr<ITableWindow>(CTable&)>;

// Registers (or replaces) the window of one table id. Other window libraries
// register theirs from their own start-up routine.
void registerTableWindow(int tableId, WindowMaker maker);

// Registers the windows of this library (the messages window) and installs
// the window factory of the model.
void installTableWindows();

}  // namespace editors
