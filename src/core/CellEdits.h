// Confirming a dialog that holds a grid or tree ends the cell edit open in it
// first. A click on OK moves the focus out of the cell, and that stores what
// was typed; Enter (a default button) and an access key (Alt+O) press OK
// with the cell still open, and would close the dialog without it.
#pragma once

class QWidget;

namespace core {

// Ends the cell edits open in the item views (grids, trees, lists) of a
// dialog: what was typed goes to the view as leaving the cell hands it over,
// through the checks the dialog makes of it, and the cell editor closes.
// Every way of confirming such a dialog calls it first; a dialog whose check
// refused the text then stays open.
void EndCellEdits(QWidget* dialog);

}  // namespace core
