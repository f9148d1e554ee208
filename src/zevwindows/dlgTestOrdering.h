// "Assembly Order": the program's netlists arranged under ordered stations,
// each station with a pattern number, netlists marked part of MAIN and given
// descriptions. The tree (AssemblyTree) is built from the ZEV lists when the
// dialog opens and written back on OK; Cancel, Escape and closing the window
// leave the lists as they were and put the program's changed flags back to
// their values at the opening.
#pragma once

#include "zevwindows/AssemblyTree.h"

#include <QDialog>
#include <QTreeWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class dlgTestOrdering;

// The tree control: passes mouse, key and drag steps to the dialog.
class AssemblyTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    AssemblyTreeWidget(dlgTestOrdering* owner, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab past the last row while a name is edited moves on to OK.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    dlgTestOrdering* owner_;
};

class dlgTestOrdering : public QDialog {
    Q_OBJECT
public:
    explicit dlgTestOrdering(QWidget* parent = nullptr);

    // Shows the dialog modally over the main window ("ID_AssemblyOrder").
    static void ShowDialog();

    AssemblyTree Tree;
    AssemblyTreeWidget* TreeView1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Label1 = nullptr;

    QMenu* mnuNetlists = nullptr;
    QAction* mnuEditDesc = nullptr;
    QAction* mnuPartOfMain = nullptr;
    QMenu* mnuStations = nullptr;
    QAction* mnuNewStation = nullptr;
    QAction* mnuRenameStation = nullptr;
    QAction* mnuDeleteStation = nullptr;
    QMenu* mnuPatterns = nullptr;
    std::array<QAction*, 26> mnuSetPattern{};
    QMenu* mnuMore = nullptr;
    // Index 26..50; 0..25 unused.
    std::array<QAction*, 51> mnuSetPatternMore{};

    // Asks for a netlist's description (the caption and the text to edit);
    // false on Cancel. By default dlgNetlistDesc, modally.
    std::function<bool(const QString& caption, QString& text)> AskDescription;

    // ---- Commands (on the selected node) ----
    void NewStation();
    void RenameStation();
    void DeleteStation();
    void AssignPattern(int pattern);
    void EditNetlistDescription();
    void PartOfMain();
    // OK, however pressed (Enter and Alt+O press it): the station name
    // being typed is taken first, through its checks; a refused name keeps
    // the dialog open.
    void btnOK_Click();

    // ---- Steps of the tree ----
    // The node under the pointer when a mouse button went down; Shift lists
    // the selected node.
    void MouseDown(AssemblyNode* node, Qt::KeyboardModifiers modifiers);
    void DoubleClick();
    // Readies the popup menu for the node (null: empty space) and gives the
    // menu to open, or null for none.
    QMenu* PreparePopup(AssemblyNode* node);
    void OpenPopup(AssemblyNode* node, const QPoint& globalPos);
    // A key pressed in the tree; true when handled (consumed).
    bool TreeKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Whether the selected node can be dragged; and the node under the
    // pointer during a drag: true when it is an allowed target (it then
    // carries the drop highlight).
    bool CanStartDrag() const;
    bool DragOver(AssemblyNode* over);
    void DragLeave();
    // Drops the selected node on the highlighted target.
    void DropOnTarget();
    AssemblyNode* DropTarget() const { return dropTarget_; }
    // Starts editing the selected station's name.
    void StartNameEdit();

    // Draws the tree anew from the model, keeping the selection.
    void Refresh();
    QTreeWidgetItem* ItemOf(const AssemblyNode* node) const;
    AssemblyNode* NodeOf(const QTreeWidgetItem* item) const;

    void reject() override;

private:
    void OnItemChanged(QTreeWidgetItem* item);
    void SelectNode(AssemblyNode* node);
    QString ListsSnapshot() const;

    AssemblyNode* mouseDownNode_ = nullptr;
    AssemblyNode* dropTarget_ = nullptr;
    bool refreshing_ = false;
    // Station names refused so far (a duplicate).
    int nameRefusals_ = 0;
    // The program's changed flags and the lists when the dialog opened.
    bool dataChangedAtOpen_ = false;
    bool changedSinceCompileAtOpen_ = false;
    QString listsAtOpen_;
};
