// What the groups tutorial needs of the table windows, and what the table
// windows need of the tutorial, without either library including the other:
// - the tutorial window's place while it runs (the shell sets it), which the
//   table-window layout uses to centre a window in the free space to the
//   right of the tutorial, and the compile dialog to sit beside it;
// - laying a table window out again and letting the connector window set its
//   columns (the composition root installs both over the table windows).
// Every member is optional; callers test it first.
#pragma once

#include <functional>
#include <optional>

class ITableWindow;

namespace core {

// Pixels, in the coordinates of the main window's workspace (where the table
// windows live).
struct TutorialPlacement {
    int left = 0;               // the tutorial window's left edge
    int width = 0;              // its width
    int workspaceWidth = 0;     // the width of the workspace
    int mainToolbarHeight = 0;  // the height of the toolbar "Main" (0 when hidden)
    int screenLeft = 0;         // the tutorial window's left edge on the screen
};

struct TutorialServices {
    // The tutorial's place while it runs; nullopt when no tutorial is shown.
    std::function<std::optional<TutorialPlacement>()> Placement;
    // Lays a table window out as the table-window layout routine does (in
    // tutorial mode: beside the tutorial).
    std::function<void(ITableWindow&)> LayOutTableWindow;
    // The connector window sets its visible columns (the tutorial shows fewer).
    std::function<void(ITableWindow&)> SetVisibleColumns;
};

// One set for the program; the shell and the composition root fill it.
TutorialServices& tutorialServices();

}  // namespace core
