/*
 * Ends open cell edits through the delegate's own signals, so the view and its model store the
 * text as usual, and detects when Tab would run off a tree.
 */
#include "core/CellEdits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPointer>
#include <QTreeView>
#include <QWidget>

namespace core {

void EndCellEdits(QWidget* dialog)
{
    if (!dialog) return;
    const QList<QAbstractItemView*> views = dialog->findChildren<QAbstractItemView*>();
    for (const QPointer<QAbstractItemView> view : views) {
        if (!view) continue;
        const QModelIndex index = view->currentIndex();
        if (!index.isValid()) continue;
        // Only the current cell is examined, so a view without a current index or an editor there
        // is skipped.
        QPointer<QWidget> editor = view->indexWidget(index);
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
        if (!editor || !delegate) continue;
        // What leaving the cell does: the text is stored, then the editor
        // closes.
        emit delegate->commitData(editor);
        // Storing the text can run code that closes or replaces the editor, hence the second look
        // before closing it.
        if (editor && view && view->indexWidget(index) == editor)
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TabPastTheEnd(const QTreeView* tree, QAbstractItemDelegate::EndEditHint hint)
{
    if (!tree) return false;
    const QModelIndex at = tree->currentIndex();
    // Counts rows as displayed: an expanded last parent still has its children below it.
    if (hint == QAbstractItemDelegate::EditNextItem) return !tree->indexBelow(at).isValid();
    if (hint == QAbstractItemDelegate::EditPreviousItem) return !tree->indexAbove(at).isValid();
    return false;
}

}  // namespace core
