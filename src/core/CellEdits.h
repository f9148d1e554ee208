// Confirming a dialog that holds a grid or tree ends the cell edit open in it
// first. A click on OK moves the focus out of the cell, and that stores what
// was typed; Enter (a default button) and an access key (Alt+O) press OK
// with the cell still open, and would close the dialog without it.
#pragma once

#include <QAbstractItemDelegate>

class QTreeView;
class QWidget;

namespace core {

// Ends the cell edits open in the item views (grids, trees, lists) of a
// dialog: what was typed goes to the view as leaving the cell hands it over,
// through the checks the dialog makes of it, and the cell editor closes.
// Every way of confirming such a dialog calls it first; a dialog whose check
// refused the text then stays open.
void EndCellEdits(QWidget* dialog);

// Whether a tree's cell editor closes on Tab past the tree's last row, or
// Shift+Tab past its first (hint EditNextItem, EditPreviousItem): the tree
// would open the same cell again at every Tab and keep the keys. Such a
// tree ends the edit there (NoHint) and moves the focus on to the next (the
// previous) control; elsewhere Tab goes on to the next cell as usual.
bool TabPastTheEnd(const QTreeView* tree, QAbstractItemDelegate::EndEditHint hint);

}  // namespace core
