// The widget of a table grid: a QTableView over the controller's model whose
// every move goes through the controller, so a refused move leaves the cursor
// (and an open cell editor) where it was. Several views (splits) can share
// one controller; each hides the columns it does not show.
#pragma once

#include "platform/grid/GridController.h"

#include <QPointer>
#include <QSet>
#include <QTableView>
#include <functional>

class GridLineEditDelegate;
class GridDropDownDelegate;
class QLineEdit;

class TableGridView : public QTableView {
    Q_OBJECT
public:
    explicit TableGridView(QWidget* parent = nullptr);
    ~TableGridView() override;

    void setController(GridController* controller);
    GridController* controller() const { return controller_; }

    // Called first for every key pressed in the grid or its cell editor;
    // returns true when it consumed the key.
    std::function<bool(QKeyEvent*)> keyDownHandler;
    // Asked for every typed character: col, the character (may be replaced)
    // and the cell text without its selection. False refuses the key.
    std::function<bool(int, QChar&, const QString&)> keyPressFilter;
    // The paste key (Ctrl+V, Shift+Insert) in the open cell editor hands the
    // clipboard's text here, which puts it into the cell by the cell's rule;
    // unset, the editor pastes it itself. So is text the editor takes in
    // without a key (a middle-click paste, its context menu's Paste, a drop,
    // an input method's text): the editor keeps the cell's text, with the
    // part the text would replace as the cell's selection, and this puts it
    // in or refuses it as it does a paste.
    std::function<void(const QString&)> pasteIntoCell;
    // Text a key other than a typed character brings in (undo), or any text
    // brought in while pasteIntoCell is unset, has each character put as
    // this gives it (as a key would type it: a small letter as a
    // capital...); a character it leaves alone is the cell's check's to
    // judge. Unset: the text stays as it came.
    std::function<QChar(QChar)> enteredCharacter;
    // Called after every key release and mouse release in the grid.
    std::function<void()> keyOrMouseUp;
    // Focus of the grid (the cell editor counts as the grid).
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    // The focus of its window is in the grid: between gotFocus and
    // lostFocus (a dialog or another program taking the focus for a while
    // leaves it there).
    bool holdsFocus() const { return hadFocus_; }

    // A spell in which a window's input is shut and opened again (a dialog
    // shown modeless over it, its workspace disabled meanwhile): the focus
    // moves that makes are no moves away from a grid, which asks about no
    // row for them. At its end each grid holds the focus where its window
    // gives the keys.
    class FocusMovesHeld {
    public:
        FocusMovesHeld();
        ~FocusMovesHeld();
        FocusMovesHeld(const FocusMovesHeld&) = delete;
        FocusMovesHeld& operator=(const FocusMovesHeld&) = delete;
    };

    // A split that stands beside the grid the keys are in: it shows the
    // cursor's row but scrolls only as that grid does (or as the user
    // scrolls it), and tells the grid's controller nothing of its own rows
    // in view, which are the grid's.
    void setFollower(bool follower) { follower_ = follower; }

    // Columns this split does not show, whatever the model says.
    void setSplitColumnHidden(int col, bool hidden);
    // Applies the model's column settings (visibility, width, delegate).
    void syncColumns();
    // Writes the view's column widths back to the model (in twips).
    void storeColumnWidths();

    // Twips per pixel of this screen (horizontal, vertical).
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    // Moves as the keys do (used by the key handlers: Enter as Tab).
    bool navigateNext();
    bool navigatePrevious();

    // The open cell editor, if any.
    QWidget* cellEditor() const { return editor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A character typed on a cell that cannot be edited goes nowhere: the
    // grid never jumps to a row whose text begins with it.
    void keyboardSearch(const QString&) override {}
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The model read its rows again: the view lets go of its editors itself.
    void reset() override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The view moving its cursor itself (a row selector pressed or passed
    // over with the button held, a drag over the cells) moves the grid.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    // Rows the store gained or lost behind the model (a file read or an
    // import while the grid was on screen) are announced right after the
    // paint that met them: the grid then shows every row of its table.
    void paintEvent(QPaintEvent* event) override;

private:
    friend class GridLineEditDelegate;
    friend class GridDropDownDelegate;

    // Handles a key of the grid or its editor; true when consumed.
    bool handleKey(QKeyEvent* event, bool fromEditor);
    bool navigate(int key, Qt::KeyboardModifiers mods);
    // Opens the current cell's list (its editor first, when it has none);
    // false when the cell has no list or cannot be edited.
    bool openCellList();
    void syncPosition();
    void syncSelection();
    void closeEditorQuietly();
    // The cell being typed opened again after a reread of the rows.
    void reopenCell();
    // The line the open cell editor types into (a list cell's own line).
    QLineEdit* editorLine() const;
    void closeEditorKeepingKeys(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void reportViewport();
    void editorCreated(QWidget* editor) { editor_ = editor; }
    // The focus went to now: tells the grid it entered or left.
    void focusMoved(QWidget* now);
    void focusLeftGrid();
    // The grids made and not yet destroyed.
    static QList<TableGridView*>& views();
    static int& focusMovesHeld();

    QPointer<GridController> controller_;
    GridLineEditDelegate* lineDelegate_;
    GridDropDownDelegate* dropDelegate_;
    QPointer<QWidget> editor_;
    QSet<int> splitHidden_;
    bool syncing_ = false;
    bool follower_ = false;
    bool closingQuietly_ = false;
    bool openingEditor_ = false;
    bool hadFocus_ = false;
    // The rows were reread while a cell was open and the focus elsewhere: the
    // cell opens again when the focus comes back.
    bool reopenOnFocus_ = false;
    int selectorAnchor_ = 0;  // the row selector a Shift+click extends from
    bool forwardingToEditor_ = false;
};
