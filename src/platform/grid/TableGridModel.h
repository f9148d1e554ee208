// The item model of a table grid: the rows of a row store (row r of the store
// is model row r - 1, and its bookmark is r), followed by the add-new row.
// Each grid column maps to one store column and carries its caption,
// visibility, lock, width, value list, format and alignment.
//
// Edits never go straight to the store: they land in the pending row buffer
// of the row being edited and reach the store only when the row is committed
// (GridController drives that). Reading a cell touches that one cell only, so
// the work of a view is proportional to the rows it shows.
#pragma once

#include "platform/rowstore.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

struct GridColumn {
    int storeColumn = 0;
    QString caption;
    bool visible = true;
    bool locked = false;
    int width = 1200;  // twips
    QStringList valueList;  // non-empty: edited through a drop-down list
    // The pairs of a value list whose stored value differs from its shown
    // text (stored text, shown text): the cell shows such a value as its
    // text, and its editor opens with that text.
    std::vector<std::pair<QString, QString>> valueItems;
    // Display text of a stored value; unset: the value as text.
    std::function<QString(const QVariant&)> format;
    // The value an edited cell is written to the store as; unset: as edited.
    std::function<QVariant(const QVariant&)> stored;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    static GridColumn Of(int storeColumn, const QString& caption, bool visible, bool locked, int width)
    {
        GridColumn c;
        c.storeColumn = storeColumn;
        c.caption = caption;
        c.visible = visible;
        c.locked = locked;
        c.width = width;
        return c;
    }
};

class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        ValueListRole = Qt::UserRole + 1,  // QStringList of the column's value list
        LockedRole,                        // bool
        BookmarkRole,                      // int; 0 for the add-new row
    };

    explicit TableGridModel(QObject* parent = nullptr);

    // Binds the model to a row store (or none). Resets the model and drops
    // any pending row.
    void setStore(RowStore* store);
    RowStore* store() const { return store_; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int col);
    const GridColumn& column(int col) const;
    int columnCountHint() const { return int(columns_.size()); }
    // Announces a change of a column's settings to the views.
    void columnChanged(int col);

    // Whether the add-new row is offered below the last row.
    void setAllowAddNew(bool allow);
    bool allowAddNew() const { return allowAddNew_; }

    // A read-only grid offers no cell for editing (no editor opens, nothing
    // is written through it); the cursor still moves over every cell.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }

    // The style a window gives single cells: the text colour of the cell of
    // a row (by bookmark) and grid column; an invalid colour leaves the
    // view's own. The view asks for it through Qt::ForegroundRole.
    using CellStyleHook = std::function<QColor(int bookmark, int col)>;
    void setCellStyleHook(CellStyleHook hook);
    QColor cellForeground(int bookmark, int col) const;
    // Announces that the cell styles changed (the views repaint every cell).
    void stylesChanged();

    // Rows held by the store (0 without a store).
    int storeRows() const;
    // The bookmark of the add-new row: storeRows() + 1.
    int addNewBookmark() const { return storeRows() + 1; }
    bool isAddNewBookmark(int bookmark) const { return allowAddNew_ && bookmark == addNewBookmark(); }
    int bookmarkOfRow(int modelRow) const { return modelRow + 1; }
    int rowOfBookmark(int bookmark) const { return bookmark - 1; }

    // The value of a grid column in a row as the grid shows it: the pending
    // buffer for the row being edited, else the stored cell (Empty for the
    // add-new row).
    QVariant cellValue(int bookmark, int col) const;
    QString cellText(int bookmark, int col) const;
    // The text an editor opens with: cellText, or the shown text of the
    // column's value item for it.
    QString editText(int bookmark, int col) const;

    // The pending row buffer.
    bool hasPending() const { return pendingBookmark_ > 0; }
    int pendingBookmark() const { return pendingBookmark_; }
    bool pendingDirty() const { return pendingDirty_; }
    // Opens the buffer for a row (no-op when it is already open for it).
    void beginPending(int bookmark);
    // Writes one grid column into the buffer.
    void setPendingValue(int col, const QVariant& value);
    // Writes the buffer to the store (appending a row for the add-new row)
    // and closes it. Returns the bookmark the row has in the store, or 0
    // when nothing was written.
    int commitPending();
    void discardPending();

    // Announces that rows of the store changed outside the model (inserted,
    // deleted, re-dimensioned): the views read the rows again.
    void reload();
    // Whether the store holds another number of rows than the views were
    // last told of (at a reset, an insert or a remove): a store filled or
    // emptied behind the model (a file read, an import), until catchUp.
    bool behindStore() const { return store_ && storeRows() != announcedRows_; }
    // Reloads when the store's rows are not those the views were told of;
    // otherwise does nothing (the views keep their selection and editor).
    void catchUp();
    // Announces that the cells of one row changed.
    void rowChanged(int bookmark);

    // The row the grid's cursor is on (0: none). Its row selector carries the
    // current-row mark, whether or not the grid has the focus.
    void setCurrentBookmark(int bookmark);
    int currentBookmark() const { return currentBookmark_; }
    static QString currentRowMark() { return QStringLiteral("\u25BA"); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant storeValue(int bookmark, int col) const;
    // The shown text of a value item of column col for text (null: none).
    QString itemText(int col, const QString& text) const;

    RowStore* store_ = nullptr;
    std::vector<GridColumn> columns_;
    bool allowAddNew_ = true;
    bool readOnly_ = false;
    CellStyleHook cellStyle_;
    int pendingBookmark_ = 0;
    int currentBookmark_ = 0;
    int announcedRows_ = 0;
    bool pendingDirty_ = false;
    QVariantList pending_;  // one value per grid column
};
