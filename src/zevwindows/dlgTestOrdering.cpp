/*
 * Edits the assembly order as a tree of two levels, stations with netlists under them. The data is
 * in Tree and the widget is a drawing of it, rebuilt by Refresh, with the node's key stored in
 * each item as the link between the two. AssemblyTreeWidget turns mouse, key and drag events into
 * calls on the dialog, which changes Tree and redraws. Refresh deletes the old items, so an item
 * pointer must not be kept across it. btnOK_Click writes Tree to the two ZEV lists; reject leaves
 * them alone.
 */
#include "zevwindows/dlgTestOrdering.h"

#include "core/CellEdits.h"
#include "core/MainWindowCore.h"
#include "model/modGlobals.h"
#include "platform/ports.h"
#include "zev/ZevLists.h"
#include "zevwindows/AssemblyImages.h"
#include "zevwindows/dlgNetlistDesc.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A private format, so that dragEnterEvent can tell a node of this tree from other dragged data.
const QString kMimeType = QStringLiteral("application/x-tavo-assembly-node");

QString Crlf() { return QStringLiteral("\r\n"); }

}  // namespace

// ---- The tree control ----

AssemblyTreeWidget::AssemblyTreeWidget(dlgTestOrdering* owner, QWidget* parent) : QTreeWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts through StartNameEdit alone; a double click is needed for the netlist
    // description.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    // The target is shown by the background that DragOver sets, not by the view's own line or
    // frame.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // With this policy the right button arrives as plain press and release events, from which the
    // popup is opened.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setIconSize(QSize(20, 20));
}

// The node under the pointer becomes the selected one before the base class sees the press, so a
// drag that grows out of it finds the right node in Tree.Selected. On empty space node is null,
// and MouseDown then leaves Tree.Selected as it is.
void AssemblyTreeWidget::mousePressEvent(QMouseEvent* event)
{
    AssemblyNode* node = owner_->NodeOf(itemAt(event->position().toPoint()));
    if (node) setCurrentItem(itemAt(event->position().toPoint()));
    owner_->MouseDown(node, event->modifiers());
    QTreeWidget::mousePressEvent(event);
}

void AssemblyTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The popup keeps control until it closes, so the base class gets the release first and does
    // not wait with an unfinished press.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        owner_->OpenPopup(owner_->NodeOf(itemAt(event->position().toPoint())), event->globalPosition().toPoint());
}

void AssemblyTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    owner_->DoubleClick();
}

void AssemblyTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // Keys typed into an open name cell must not run commands. Keys that TreeKeyDown does not use,
    // such as the arrows, go on to the tree.
    if (state() != QAbstractItemView::EditingState && owner_->TreeKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void AssemblyTreeWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu && state() != QAbstractItemView::EditingState) {
        owner_->OpenPopup(owner_->NodeOf(itemAt(QPoint(0, 0))), viewport()->mapToGlobal(QPoint(0, 0)));
        event->accept();
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

void AssemblyTreeWidget::startDrag(Qt::DropActions)
{
    if (!owner_->CanStartDrag()) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The key gives the drag its format; the drop does not read it back but moves Tree.Selected.
    mime->setData(kMimeType, owner_->Tree.Selected->Key.toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(assemblyimages::AllowedDrag());
    drag->setDragCursor(assemblyimages::AllowedDrag(), Qt::MoveAction);
    drag->setDragCursor(assemblyimages::RefusedDrag(), Qt::IgnoreAction);
    // Returns when the drag is over, so a drop on this tree, with its Refresh, has already
    // happened inside this call.
    drag->exec(Qt::MoveAction);
    // Takes away the highlight of a drag that ended without a drop; after a drop there is none
    // left.
    owner_->DragLeave();
}

void AssemblyTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here no move events would follow, and DragOver could not judge the single
    // nodes.
    if (event->source() == this && event->mimeData()->hasFormat(kMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AssemblyTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    AssemblyNode* over = owner_->NodeOf(itemAt(event->position().toPoint()));
    // DragOver gives the answer for this node and also stores it as the target that a drop will
    // use.
    if (owner_->DragOver(over))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AssemblyTreeWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    owner_->DragLeave();
    QTreeWidget::dragLeaveEvent(event);
}

void AssemblyTreeWidget::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The tree itself moves nothing: the dialog re-creates the node.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The drop goes to the target stored by the last DragOver; the position in this event is not
    // looked at.
    owner_->DropOnTarget();
}

void AssemblyTreeWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // As in the feature code grid, the decision comes before the base class acts on the hint, and
    // an edit that leaves the tree passes the focus on instead of opening another cell.
    const bool leave = core::TabPastTheEnd(this, hint);
    QTreeWidget::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave) focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

// ---- The dialog ----

dlgTestOrdering::dlgTestOrdering(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgTestOrdering"));
    setWindowTitle(QStringLiteral("Assembly Order"));

    TreeView1 = new AssemblyTreeWidget(this, this);
    // OK answers Alt+O, as in the other ZEV dialogs; the name being typed
    // is taken first (btnOK_Click).
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    Label1 = new QLabel(QStringLiteral("Icon Holder"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);
    // The smallest size: twice the margin beside the tree wide, eight times
    // the margin below it high.
    const int widthMargin = btnOK->sizeHint().width() + 3 * layout->spacing() + 16;
    const int heightMargin = 2 * layout->contentsMargins().top() + 24;
    // For example, a button 75 wide with a spacing of 6 gives 75 + 18 + 16 = 109 and so a width of
    // 218; a top margin of 9 gives 18 + 24 = 42 and so a height of 336.
    setMinimumSize(2 * widthMargin, 8 * heightMargin);
    resize(420, 480);

    mnuNetlists = new QMenu(QStringLiteral("Netlists"), this);
    mnuEditDesc = mnuNetlists->addAction(QStringLiteral("Edit &Description"));
    mnuEditDesc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuPartOfMain = mnuNetlists->addAction(QStringLiteral("Part of &Main"));
    mnuPartOfMain->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuPartOfMain->setCheckable(true);
    mnuStations = new QMenu(QStringLiteral("Stations"), this);
    mnuNewStation = mnuStations->addAction(QStringLiteral("Create &New Station"));
    mnuNewStation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuRenameStation = mnuStations->addAction(QStringLiteral("&Rename Station"));
    mnuRenameStation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuDeleteStation = mnuStations->addAction(QStringLiteral("&Delete This Station"));
    mnuDeleteStation->setShortcut(QKeySequence(Qt::Key_Delete));
    mnuPatterns = mnuStations->addMenu(QStringLiteral("Assign ZEV &Pattern"));
    // The array index is the pattern number. Entry 0 is created but hidden so that the numbers
    // stay in step, and PreparePopup can still check it for a station without a pattern. The
    // shortcut letters are the digits 1 to 9, with 0 for pattern 10.
    for (int i = 0; i <= 25; ++i) {
        QString caption;
        if (i == 0)
            caption = QStringLiteral("No ZEV Macro");
        else if (i <= 9)
            caption = QStringLiteral("ZEV Pattern &%1").arg(i);
        else if (i == 10)
            caption = QStringLiteral("ZEV Pattern 1&0");
        else
            caption = QStringLiteral("ZEV Pattern %1").arg(i);
        QAction* a = mnuPatterns->addAction(caption);
        a->setCheckable(true);
        a->setVisible(i != 0);
        // i is captured by value, so each action keeps its own pattern number after the loop has
        // ended.
        connect(a, &QAction::triggered, this, [this, i] { AssignPattern(i); });
        mnuSetPattern[size_t(i)] = a;
    }
    mnuMore = mnuPatterns->addMenu(QStringLiteral("&More Patterns"));
    // These are also stored under their pattern number, 30 at index 30, so the slots below 26 are
    // not filled here and must not be used.
    for (int i = 26; i <= 50; ++i) {
        QAction* a = mnuMore->addAction(QStringLiteral("ZEV Pattern %1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { AssignPattern(i); });
        mnuSetPatternMore[size_t(i)] = a;
    }
    // The shortcuts shown in the menus are the tree's keys.
    for (QAction* a : {mnuEditDesc, mnuPartOfMain, mnuNewStation, mnuRenameStation, mnuDeleteStation})
        a->setShortcutContext(Qt::WidgetShortcut);
    connect(mnuEditDesc, &QAction::triggered, this, &dlgTestOrdering::EditNetlistDescription);
    connect(mnuPartOfMain, &QAction::triggered, this, &dlgTestOrdering::PartOfMain);
    connect(mnuNewStation, &QAction::triggered, this, &dlgTestOrdering::NewStation);
    connect(mnuRenameStation, &QAction::triggered, this, &dlgTestOrdering::RenameStation);
    connect(mnuDeleteStation, &QAction::triggered, this, &dlgTestOrdering::DeleteStation);

    connect(btnOK, &QPushButton::clicked, this, &dlgTestOrdering::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgTestOrdering::reject);
    connect(TreeView1, &QTreeWidget::itemChanged, this, &dlgTestOrdering::OnItemChanged);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Tree.Selected follows the user's moves in the widget. During Refresh the items vanish
        // and return, and following that would lose the selection that Refresh is about to
        // restore.
        if (!refreshing_) Tree.Selected = NodeOf(current);
    });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // The open or closed state is kept in the node, because the item that shows it does not
        // survive the next Refresh.
        if (AssemblyNode* n = NodeOf(item); n && !refreshing_) n->Expanded = true;
    });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (AssemblyNode* n = NodeOf(item); n && !refreshing_) n->Expanded = false;
    });

    // Held as a replaceable function. It gives false for a cancelled dialog and changes text only
    // after OK.
    AskDescription = [this](const QString& caption, QString& text) {
        dlgNetlistDesc dialog(this);
        dialog.setWindowTitle(caption);
        dialog.TextBox1->setText(text);
        dialog.exec();
        if (!dialog.OKed()) return false;
        text = dialog.TextBox1->text();
        return true;
    };

    // The tree from the program's netlists and the ZEV lists.
    dataChangedAtOpen_ = modGlobals::g().DataChanged;
    // Read before a command can mark the program changed; reject writes both values back.
    changedSinceCompileAtOpen_ = modGlobals::g().ChangedSinceCompile;
    // The tree is first built from the netlists alone, and LoadTree then works on that tree with
    // the stored lists.
    Tree.BuildDefaultTree(modGlobals::g().NetlistCollection);
    Tree.LoadTree(zev::AssemblyOrderList(), zev::NetlistInfoList());
    // Taken while the lists are still as read, for the comparison in btnOK_Click.
    listsAtOpen_ = ListsSnapshot();
    Refresh();
}

void dlgTestOrdering::ShowDialog()
{
    dlgTestOrdering dialog(core::MainWidget());
    // Tree was loaded in the constructor, so the records left out are known and named before OK
    // can write the lists without them.
    if (!dialog.Tree.Skipped.isEmpty())
        ports::MsgBox(QStringLiteral("These ZEV records of the program cannot be shown and were left out; OK "
                                     "writes the lists without them:") +
                          Crlf() + Crlf() + dialog.Tree.Skipped.join(Crlf()),
                      ports::Buttons::OK, ports::Icon::Exclamation, ports::applicationTitle());
    dialog.exec();
}

// Turns both lists into one text that serves for comparing, one line per record in list order, so
// a changed order counts as a change. An order record with netlist N1 and the value 1 becomes
// "A|N1|1".
QString dlgTestOrdering::ListsSnapshot() const
{
    QStringList lines;
    for (const CAssemblyRec& r : zev::AssemblyOrderList())
        lines << QStringLiteral("A|%1|%2").arg(r.m_sNetlist, QString::number(r.m_bOrdered));
    // The values are put in by a single arg call, so a name that contains something like %2 is not
    // taken for a placeholder.
    for (const CNetlistInfo& i : zev::NetlistInfoList())
        lines << QStringLiteral("I|%1|%2|%3|%4|%5|%6")
                     .arg(i.m_sNetlistName, i.m_sPartID, i.m_sStationID, QString::number(i.m_nMacroID),
                          QString::number(i.m_bPartOfMain), QString::number(i.m_bComplete));
    return lines.join(QLatin1Char('\n'));
}

// ---- Drawing ----

void dlgTestOrdering::Refresh()
{
    // clear, setCurrentItem, setExpanded and the item setters below raise signals whose handlers
    // would otherwise write half-built state back into Tree.
    refreshing_ = true;
    TreeView1->clear();
    QTreeWidgetItem* selected = nullptr;
    for (const auto& s : Tree.Stations()) {
        auto* station = new QTreeWidgetItem(TreeView1, {s->Text});
        station->setData(0, Qt::UserRole, s->Key);
        station->setIcon(0, assemblyimages::Image(s->Image));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
        // Stations of type 2 can be renamed and dragged; StartNameEdit tests for the same type
        // before it opens a cell.
        if (AssemblyTree::GetNodeType(s.get()) == 2) flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
        station->setFlags(flags);
        if (s.get() == Tree.Selected) selected = station;
        for (const auto& n : s->Children) {
            auto* netlist = new QTreeWidgetItem(station, {n->Text});
            netlist->setData(0, Qt::UserRole, n->Key);
            netlist->setIcon(0, assemblyimages::Image(n->Image));
            // A netlist can be dragged but not edited in place: its description is changed through
            // the dialog of EditNetlistDescription.
            netlist->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled |
                              Qt::ItemIsDragEnabled);
            if (n.get() == Tree.Selected) selected = netlist;
        }
        // Brings back the state that the expand and collapse handlers stored in the node.
        station->setExpanded(s->Expanded);
    }
    if (selected)
        TreeView1->setCurrentItem(selected);
    else
        TreeView1->setCurrentItem(nullptr);
    // The command before this Refresh may have removed or re-created nodes, so pointers kept from
    // earlier mouse events must not be used again.
    mouseDownNode_ = nullptr;
    dropTarget_ = nullptr;
    refreshing_ = false;
}

// Finds the item by key, each station before its netlists, and gives null if nothing matches. The
// first match wins, so keys have to be unique across both levels.
QTreeWidgetItem* dlgTestOrdering::ItemOf(const AssemblyNode* node) const
{
    if (!node) return nullptr;
    for (int s = 0; s < TreeView1->topLevelItemCount(); ++s) {
        QTreeWidgetItem* station = TreeView1->topLevelItem(s);
        if (station->data(0, Qt::UserRole).toString() == node->Key) return station;
        for (int c = 0; c < station->childCount(); ++c)
            if (station->child(c)->data(0, Qt::UserRole).toString() == node->Key) return station->child(c);
    }
    return nullptr;
}

// Goes from item to node by key and not by a stored pointer, which would be left dangling when
// Tree re-creates a node.
AssemblyNode* dlgTestOrdering::NodeOf(const QTreeWidgetItem* item) const
{
    return item ? Tree.Find(item->data(0, Qt::UserRole).toString()) : nullptr;
}

void dlgTestOrdering::SelectNode(AssemblyNode* node)
{
    Tree.Selected = node;
    if (QTreeWidgetItem* item = ItemOf(node)) {
        // Tree.Selected is already set, so the current-item handler need not answer this change.
        refreshing_ = true;
        TreeView1->setCurrentItem(item);
        refreshing_ = false;
    }
}

// ---- Commands ----

void dlgTestOrdering::NewStation()
{
    // Refresh has to come before StartNameEdit, which needs a drawn item for the selected node.
    // The program is not marked changed here; the comparison of the lists at OK does that.
    Tree.NewStation();
    Refresh();
    StartNameEdit();
}

// The menu command marks the program changed at once, even if the name then stays the same. Ctrl+R
// calls StartNameEdit directly and leaves that to the comparison at OK.
void dlgTestOrdering::RenameStation()
{
    StartNameEdit();
    modGlobals::SetDataChanged(true);
}

void dlgTestOrdering::StartNameEdit()
{
    if (AssemblyTree::GetNodeType(Tree.Selected) != 2) return;
    if (QTreeWidgetItem* item = ItemOf(Tree.Selected)) {
        TreeView1->setCurrentItem(item);
        // This only opens the cell; the typed name arrives later in OnItemChanged.
        TreeView1->editItem(item, 0);
    }
}

void dlgTestOrdering::DeleteStation()
{
    AssemblyNode* station = Tree.Selected;
    // The general station cannot be deleted, and a netlist is not accepted here.
    if (!AssemblyTree::IsStation(station) || station == Tree.General()) return;
    const QString text = QStringLiteral("You are about to delete: ") + AssemblyTree::GetNodeName(station) +
                         QStringLiteral(".  This action can not be undone.");
    if (ports::MsgBox(text, ports::Buttons::OKCancel, ports::Icon::Exclamation,
                      QStringLiteral("Station Delete Warning")) != ports::Answer::OK)
        return;
    // Only a result above 0 marks the program changed, while the tree is redrawn in either case.
    if (Tree.DeleteStation(station) > 0) modGlobals::SetDataChanged(true);
    Refresh();
}

void dlgTestOrdering::AssignPattern(int pattern)
{
    AssemblyNode* station = Tree.Selected;
    if (!AssemblyTree::IsStation(station) || station == Tree.General()) return;
    // The node handed back is selected in place of the old pointer, which is not used after the
    // call.
    Tree.Selected = Tree.AssignPattern(station, pattern);
    modGlobals::SetDataChanged(true);
    Refresh();
}

void dlgTestOrdering::EditNetlistDescription()
{
    AssemblyNode* netlist = Tree.Selected;
    if (!AssemblyTree::IsNetlist(netlist)) return;
    // text carries the present description into the dialog and the new one out of it.
    QString text = AssemblyTree::GetNodeDescription(netlist);
    const QString caption = QStringLiteral("Netlist Description for ") + AssemblyTree::GetNodeName(netlist);
    // A missing function counts as a cancelled dialog.
    if (!AskDescription || !AskDescription(caption, text)) return;
    // The dialog may have been closed meanwhile; the node is looked up again.
    if (Tree.Selected != netlist) return;
    modGlobals::SetDataChanged(true);
    Tree.SetNetlistDescription(netlist, text);
    Refresh();
}

void dlgTestOrdering::PartOfMain()
{
    AssemblyNode* netlist = Tree.Selected;
    if (!AssemblyTree::IsNetlist(netlist)) return;
    // The new value is the opposite of what the node holds, not the check mark of the menu action,
    // so Ctrl+M and the menu give the same result.
    Tree.SetPartOfMain(netlist, !AssemblyTree::IsPartOfMain(netlist));
    modGlobals::SetDataChanged(true);
    Refresh();
}

void dlgTestOrdering::btnOK_Click()
{
    // A station name being typed is taken first (Alt+O presses OK with its
    // cell open); a name refused keeps the dialog open.
    const int refusals = nameRefusals_;
    // Ending the edit runs OnItemChanged before this call returns. A duplicate name raises
    // nameRefusals_ there, for example from 0 to 1, and the difference stops the OK.
    core::EndCellEdits(this);
    if (nameRefusals_ != refusals) return;
    // Asked before anything is written, so an answer other than Yes returns to the dialog with
    // both lists untouched.
    if (Tree.HasEmptyStation()) {
        const QString question = QStringLiteral("The Stations that do not have Netlists under them will be deleted.") +
                                 Crlf() + Crlf() + QStringLiteral("Do you wish to continue?");
        if (ports::MsgBox(question, ports::Buttons::YesNo, ports::Icon::Question,
                          QStringLiteral("Save ZEV Netlist Information")) != ports::Answer::Yes)
            return;
    }
    Tree.SaveAssemblyOrder(zev::AssemblyOrderList());
    Tree.SaveNetlistInfo(zev::NetlistInfoList());
    // A change the commands did not mark (a station renamed in place) still
    // counts when the lists differ from those the dialog read.
    if (ListsSnapshot() != listsAtOpen_) modGlobals::SetDataChanged(true);
    accept();
}

void dlgTestOrdering::reject()
{
    // The lists stay; the program is marked as it was when the dialog opened.
    modGlobals::SetDataChanged(dataChangedAtOpen_);
    // Set after SetDataChanged, so the value from the opening is the one that remains.
    modGlobals::g().ChangedSinceCompile = changedSinceCompileAtOpen_;
    QDialog::reject();
}

// ---- Steps of the tree ----

void dlgTestOrdering::MouseDown(AssemblyNode* node, Qt::KeyboardModifiers modifiers)
{
    // A press on empty space keeps the selection but still clears the node remembered for
    // DoubleClick.
    if (node) Tree.Selected = node;
    mouseDownNode_ = node;
    // Shift has to be the one modifier held: Ctrl+Shift fails the comparison. The message then
    // shows the stored fields of the selected node.
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            Qt::ShiftModifier &&
        Tree.Selected) {
        const AssemblyNode* s = Tree.Selected;
        const QString text = QStringLiteral("Key = ") + s->Key + Crlf() + QStringLiteral("Index = ") +
                             QString::number(Tree.IndexOf(s)) + Crlf() + QStringLiteral("Text = ") + s->Text + Crlf() +
                             QStringLiteral("Tag = ") + s->Tag + Crlf() + QStringLiteral("Image = ") + s->Image;
        ports::MsgBox(text, ports::Buttons::OK, ports::Icon::None, ports::applicationTitle());
    }
}

void dlgTestOrdering::DoubleClick()
{
    // The second press of a double click arrives as its own event and does not pass through
    // MouseDown, so this is the node of the first press. Netlists under the general station are
    // left out.
    AssemblyNode* node = mouseDownNode_;
    if (!AssemblyTree::IsNetlist(node) || node->Parent == Tree.General()) return;
    Tree.Selected = node;
    EditNetlistDescription();
}

// Chooses the menu for a node and sets its entries to fit; null means that no menu opens. On empty
// space only the command for a new station is left.
QMenu* dlgTestOrdering::PreparePopup(AssemblyNode* node)
{
    if (!node) {
        mnuRenameStation->setVisible(false);
        mnuDeleteStation->setVisible(false);
        mnuPatterns->menuAction()->setVisible(false);
        return mnuStations;
    }
    if (AssemblyTree::IsNetlist(node)) {
        if (node->Parent == Tree.General()) return nullptr;
        mnuPartOfMain->setChecked(AssemblyTree::IsPartOfMain(node));
        return mnuNetlists;
    }
    // The pattern actions form no exclusive group, so the old check marks are removed before the
    // station's own is set.
    for (QAction* a : mnuSetPattern) a->setChecked(false);
    for (int i = 26; i <= 50; ++i) mnuSetPatternMore[size_t(i)]->setChecked(false);
    const bool general = node == Tree.General();
    // Set in both directions, because an earlier popup on empty space or on the general station
    // may have hidden these entries.
    mnuRenameStation->setVisible(!general);
    mnuDeleteStation->setVisible(!general);
    mnuPatterns->menuAction()->setVisible(!general);
    if (!general) {
        const int p = AssemblyTree::GetPatternNumber(node);
        if (p >= 0 && p <= 25)
            mnuSetPattern[size_t(p)]->setChecked(true);
        else if (p <= 50)
            mnuSetPatternMore[size_t(p)]->setChecked(true);
    }
    return mnuStations;
}

void dlgTestOrdering::OpenPopup(AssemblyNode* node, const QPoint& globalPos)
{
    // The menu commands act on Tree.Selected, so the node has to be selected before the menu runs.
    if (node) SelectNode(node);
    if (QMenu* menu = PreparePopup(node)) menu->exec(globalPos);
}

// Carries out the shortcuts shown in the menus and tells whether the key was used; false lets the
// tree handle it.
bool dlgTestOrdering::TreeKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    AssemblyNode* s = Tree.Selected;
    // Ctrl+R and Delete work on the station, so with a netlist selected they rename or delete the
    // station it belongs to. SelectNode moves the selection there first, since the commands read
    // Tree.Selected.
    AssemblyNode* station = AssemblyTree::StationOf(s);
    const bool stationWithPattern = AssemblyTree::GetNodeType(station) == 2;
    if (ctrl && key == Qt::Key_N) {
        NewStation();
        return true;
    }
    if (ctrl && key == Qt::Key_R && stationWithPattern) {
        SelectNode(station);
        StartNameEdit();
        return true;
    }
    if (key == Qt::Key_Delete && stationWithPattern) {
        SelectNode(station);
        DeleteStation();
        return true;
    }
    if (ctrl && key == Qt::Key_D && AssemblyTree::IsNetlist(s)) {
        EditNetlistDescription();
        return true;
    }
    if (ctrl && key == Qt::Key_M && AssemblyTree::IsNetlist(s)) {
        PartOfMain();
        return true;
    }
    return false;
}

bool dlgTestOrdering::CanStartDrag() const
{
    // startDrag relies on this test before it reads the key of Tree.Selected.
    return (QApplication::mouseButtons() == Qt::LeftButton || QApplication::mouseButtons() == Qt::NoButton) &&
           AssemblyTree::GetNodeType(Tree.Selected) != 0;
}

bool dlgTestOrdering::DragOver(AssemblyNode* over)
{
    const bool allowed = Tree.DropAllowed(Tree.Selected, over);
    AssemblyNode* target = allowed ? over : nullptr;
    // The pointer sends many moves over one node, so the backgrounds are touched only when the
    // target changes. Over a node that does not allow the drop the target becomes null and the old
    // highlight goes.
    if (target != dropTarget_) {
        if (QTreeWidgetItem* old = ItemOf(dropTarget_)) old->setBackground(0, QBrush());
        if (QTreeWidgetItem* now = ItemOf(target)) now->setBackground(0, palette().highlight().color().lighter(150));
        dropTarget_ = target;
    }
    return allowed;
}

void dlgTestOrdering::DragLeave()
{
    if (QTreeWidgetItem* old = ItemOf(dropTarget_)) old->setBackground(0, QBrush());
    dropTarget_ = nullptr;
}

void dlgTestOrdering::DropOnTarget()
{
    // Copied first, because DragLeave clears dropTarget_ along with the highlight.
    AssemblyNode* target = dropTarget_;
    DragLeave();
    if (!target || target == Tree.Selected) return;
    // A refused drop leaves the drawing and the changed mark as they are.
    if (!Tree.Drop(Tree.Selected, target)) return;
    modGlobals::SetDataChanged(true);
    Refresh();
}

void dlgTestOrdering::OnItemChanged(QTreeWidgetItem* item)
{
    if (refreshing_) return;
    AssemblyNode* station = NodeOf(item);
    // Netlist items raise this signal too, but only stations have a name that can be typed.
    if (!AssemblyTree::IsStation(station)) return;
    const QString text = item->text(0);
    auto restore = [this, item, station] {
        // Without the guard, setText would bring the old name straight back into this handler.
        refreshing_ = true;
        item->setText(0, station->Text);
        refreshing_ = false;
    };
    switch (Tree.CheckStationName(station, text)) {
    // The highlight of a drag raises itemChanged as well, with the text unchanged, so this handler
    // also runs when nobody has typed.
    case AssemblyTree::NameCheck::Same:
        break;
    // The old name returns without a message and is not counted as a refusal, so an OK in progress
    // goes on.
    case AssemblyTree::NameCheck::Empty:
        restore();
        break;
    case AssemblyTree::NameCheck::Duplicate:
        ++nameRefusals_;
        restore();
        ports::MsgBox(QStringLiteral("Each Station must have a unique name."), ports::Buttons::OK,
                      ports::Icon::Critical, QStringLiteral("Station Naming Violation"));
        // Editing starts again with the old name.
        QTimer::singleShot(0, this, [this, key = station->Key] {
            // Runs after the first editor has closed. The key was copied and the node is looked up
            // again, since the station may be gone by then.
            if (AssemblyNode* n = Tree.Find(key)) {
                SelectNode(n);
                StartNameEdit();
            }
        });
        break;
    case AssemblyTree::NameCheck::Accepted:
        Tree.SetStationName(station, text);
        refreshing_ = true;
        // A new name may bring a new key; if the item kept the old one, NodeOf could no longer
        // find its station.
        item->setData(0, Qt::UserRole, station->Key);
        item->setText(0, station->Text);
        refreshing_ = false;
        break;
    }
}
