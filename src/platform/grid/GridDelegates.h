// The cell editors of a table grid. Both report every change of the text and
// of its selection to the grid's controller, which stores the cell when the
// cursor leaves it; they never write the model themselves. A key or mouse
// released in an editor is released in the grid, and an editor keeps its
// selected text while the menu bar holds the keys.
//   GridLineEditDelegate: a line edit whose typed characters go through the
//     view's key filter (the column rule).
//   GridDropDownDelegate: an editable drop-down list whose choices come from
//     the model's value-list role.
#pragma once

#include <QStyledItemDelegate>

class TableGridView;

class GridLineEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridLineEditDelegate(TableGridView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    // The current cell is marked as the keys' cell while another window (the
    // search dialog, a message) is active and the grid is where the keys
    // come back to: a match Find Next shows is marked with the dialog still
    // open.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    TableGridView* view_;
};

class GridDropDownDelegate : public GridLineEditDelegate {
    Q_OBJECT
public:
    explicit GridDropDownDelegate(TableGridView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};
