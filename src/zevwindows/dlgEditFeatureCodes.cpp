/*
 * Shows the feature codes and the netlists as two grids over one working copy, Editor, and writes
 * that copy to the program's list on OK. Commands change Editor and then redraw the grids from it;
 * typed names and clicked marks come the other way, through the grids' itemChanged signals, and
 * Editor decides what becomes of them. Grid rows stand in the order of Editor's rows, so a row
 * number means the same in both. filling_ is raised while the code itself writes to a grid, so
 * that the handlers answer the user alone. The two changed flags are read at the opening and put
 * back by reject.
 */
#include "zevwindows/dlgEditFeatureCodes.h"

#include "core/CellEdits.h"
#include "core/MainWindowCore.h"
#include "model/modGlobals.h"
#include "platform/ports.h"
#include "zev/ZevLists.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// 5500 by 4000 twips at 15 twips a pixel.
constexpr int kMinWidth = 5500 / 15;
// Integer division drops the fraction: 5500 / 15 gives 366 pixels and 4000 / 15 gives 266.
constexpr int kMinHeight = 4000 / 15;

// A grid that tells whether a cell is being edited; Tab past its last row
// while a name is edited moves on to the next control.
class EditingGrid : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // state() is protected in the item view, so it takes a derived class to ask for it from
    // outside.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

protected:
    // When the edit leaves the grid, the base class gets NoHint: it closes the cell without moving
    // to another one, and the focus is passed on here instead, forward for EditNextItem and back
    // otherwise.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Asked before the base class runs, because that moves the current cell for a next or
        // previous hint.
        const bool leave = core::TabPastTheEnd(this, hint);
        QTreeWidget::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
        if (leave) focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    }
};

// The cast is unchecked, so the grid passed in must be one that MakeGrid created.
bool IsEditing(QTreeWidget* grid) { return static_cast<EditingGrid*>(grid)->Editing(); }

QTreeWidget* MakeGrid(QWidget* parent, const char* name)
{
    auto* grid = new EditingGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setRootIsDecorated(false);
    grid->setUniformRowHeights(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

}  // namespace

// Widgets and signals come first and the data last, so the first filling already runs with the
// handlers connected and relies on filling_ to keep them quiet.
dlgEditFeatureCodes::dlgEditFeatureCodes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEditFeatureCodes"));
    setWindowTitle(QStringLiteral("Feature Codes"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(560, 420);

    TDBGrid1 = MakeGrid(this, "TDBGrid1");
    TDBGrid1->setHeaderLabels({QStringLiteral("Feature Codes")});
    TDBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::DoubleClicked);
    // Keys arrive at the grid but mouse events at its viewport, so eventFilter has to be installed
    // on both.
    TDBGrid1->installEventFilter(this);
    TDBGrid1->viewport()->installEventFilter(this);
    TDBGrid2 = MakeGrid(this, "TDBGrid2");
    TDBGrid2->setColumnCount(2);
    TDBGrid2->setHeaderLabels({QString(), QStringLiteral("Feature Codes")});
    TDBGrid2->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Netlist names cannot be typed over; the check boxes still answer clicks, since they depend
    // on the item flags and not on the edit triggers.
    TDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // A push button in a dialog may otherwise take Enter as its own press, and Enter is also
        // the key that ends the typing of a name.
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button("btnOK", QStringLiteral("&OK"));
    btnCancel = button("btnCancel", QStringLiteral("&Cancel"));
    btnCheckAll = button("btnCheckAll", QStringLiteral("&Check All"));
    btnUncheckAll = button("btnUncheckAll", QStringLiteral("&Uncheck All"));
    // Both stay disabled until CurrentRowChanged finds at least one code.
    btnCheckAll->setEnabled(false);
    btnUncheckAll->setEnabled(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addSpacing(24);
    buttons->addWidget(btnCheckAll);
    buttons->addWidget(btnUncheckAll);
    buttons->addStretch();
    // Each grid under its caption bar.
    auto captioned = [this](QTreeWidget* grid, QLabel*& caption, const QString& text) {
        caption = new QLabel(text, this);
        caption->setObjectName(grid->objectName() + QStringLiteral("Caption"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::StyledPanel);
        caption->setMinimumWidth(caption->sizeHint().width());
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(caption);
        column->addWidget(grid, 1);
        return column;
    };
    auto* row = new QHBoxLayout;
    row->addLayout(captioned(TDBGrid1, TDBGrid1Caption, QStringLiteral("Feature Codes")), 2);
    row->addLayout(captioned(TDBGrid2, TDBGrid2Caption, QStringLiteral("Netlists")), 3);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(StatusBar1);

    // This menu hangs in no menu bar, so its shortcuts serve as labels: eventFilter carries out
    // Ctrl+N and Delete, and the grid's EditKeyPressed trigger answers F2.
    mnuFeatureCodes = new QMenu(QStringLiteral("FeatureCodes"), this);
    mnuAddFeatureCode = mnuFeatureCodes->addAction(QStringLiteral("Add &New Feature Code"));
    mnuAddFeatureCode->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuDeleteFeatureCode = mnuFeatureCodes->addAction(QStringLiteral("&Delete Feature Code"));
    mnuDeleteFeatureCode->setShortcut(QKeySequence(Qt::Key_Delete));
    mnuRenameFeatureCode = mnuFeatureCodes->addAction(QStringLiteral("&Rename Feature Code"));
    mnuRenameFeatureCode->setShortcut(QKeySequence(Qt::Key_F2));
    connect(mnuAddFeatureCode, &QAction::triggered, this, &dlgEditFeatureCodes::AddFeatureCode);
    connect(mnuDeleteFeatureCode, &QAction::triggered, this, &dlgEditFeatureCodes::DeleteFeatureCode);
    connect(mnuRenameFeatureCode, &QAction::triggered, this, [this] { RenameFeatureCode(true); });

    connect(btnOK, &QPushButton::clicked, this, &dlgEditFeatureCodes::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgEditFeatureCodes::reject);
    connect(btnCheckAll, &QPushButton::clicked, this, &dlgEditFeatureCodes::CheckAll);
    connect(btnUncheckAll, &QPushButton::clicked, this, &dlgEditFeatureCodes::UncheckAll);
    // Clearing and refilling the grid also changes the current item; without the test Editor would
    // be given those passing rows, such as -1 for no item.
    connect(TDBGrid1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_) CurrentRowChanged();
    });
    connect(TDBGrid1, &QTreeWidget::itemChanged, this, &dlgEditFeatureCodes::OnNameEdited);
    connect(TDBGrid2, &QTreeWidget::itemChanged, this, &dlgEditFeatureCodes::OnMarkChanged);

    // Both flags have to be read before a command can mark the program changed, as reject writes
    // these values back.
    dataChangedAtOpen_ = modGlobals::g().DataChanged;
    changedSinceCompileAtOpen_ = modGlobals::g().ChangedSinceCompile;
    Editor.Load(zev::FeatureCodeList(), FeatureCodeEditor::NetlistRowsOf(modGlobals::g().NetlistCollection));
    FillFeatureGrid();
    FillNetlistGrid();
    // FillFeatureGrid holds back the signal that would do this, so the buttons and marks for the
    // first current row are set by a direct call, once both grids have their rows.
    CurrentRowChanged();
    if (!Editor.FeatureRows().isEmpty()) TDBGrid1->setFocus();
}

void dlgEditFeatureCodes::ShowDialog()
{
    dlgEditFeatureCodes dialog(core::MainWidget());
    // The constructor has loaded Editor by now, so the user hears of the codes left out before the
    // dialog opens and OK can be pressed.
    if (!dialog.Editor.Skipped.isEmpty())
        ports::MsgBox(QStringLiteral("These feature codes of the program cannot be shown and were left out; OK "
                                     "writes the list without them:\r\n\r\n") +
                          dialog.Editor.Skipped.join(QStringLiteral("\r\n")),
                      ports::Buttons::OK, ports::Icon::Exclamation, ports::applicationTitle());
    dialog.exec();
}

// ---- Grids ----

void dlgEditFeatureCodes::FillFeatureGrid()
{
    // clear and setCurrentItem below raise currentItemChanged, which must not reach Editor while
    // the rows are incomplete.
    filling_ = true;
    TDBGrid1->clear();
    for (const QString& name : Editor.FeatureRows()) {
        auto* item = new QTreeWidgetItem(TDBGrid1, {name});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    // A negative Current means that there is no current code, and then no row is made current.
    if (Editor.Current() >= 0) TDBGrid1->setCurrentItem(TDBGrid1->topLevelItem(Editor.Current()));
    filling_ = false;
}

void dlgEditFeatureCodes::FillNetlistGrid()
{
    filling_ = true;
    TDBGrid2->clear();
    for (const QString& name : Editor.NetlistRows()) {
        auto* item = new QTreeWidgetItem(TDBGrid2, {QString(), name});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so each row gets one before
        // the real marks are known.
        item->setCheckState(0, Qt::Unchecked);
    }
    filling_ = false;
    // Called after filling_ is lowered: ShowMarks raises and lowers the same plain flag, so a call
    // from inside the filling would end the guard early.
    ShowMarks();
}

// Redraws the check boxes from Editor for the current code and goes back to the first netlist. The
// guard keeps OnMarkChanged from taking each redrawn box for a click.
void dlgEditFeatureCodes::ShowMarks()
{
    filling_ = true;
    for (int r = 0; r < TDBGrid2->topLevelItemCount(); ++r)
        TDBGrid2->topLevelItem(r)->setCheckState(0, Editor.Marked(r) ? Qt::Checked : Qt::Unchecked);
    if (TDBGrid2->topLevelItemCount() > 0) TDBGrid2->setCurrentItem(TDBGrid2->topLevelItem(0));
    filling_ = false;
}

void dlgEditFeatureCodes::CurrentRowChanged()
{
    const bool any = Editor.Codes().Count() > 0;
    btnCheckAll->setEnabled(any);
    btnUncheckAll->setEnabled(any);
    if (!any) return;
    // Editor has to know the new row before ShowMarks, which asks it for the marks of its current
    // code.
    Editor.SetCurrent(TDBGrid1->indexOfTopLevelItem(TDBGrid1->currentItem()));
    ShowMarks();
}

// ---- Commands ----

void dlgEditFeatureCodes::AddFeatureCode()
{
    // Editor adds the code and the grid is rebuilt from it, with the row that Editor calls current
    // selected.
    Editor.AddNew();
    FillFeatureGrid();
    CurrentRowChanged();
    modGlobals::SetDataChanged(true);
}

// No question is asked, since this changes the working copy and Cancel drops it. The grid's row is
// handed to Editor first, so that the code deleted is the one the user sees selected.
void dlgEditFeatureCodes::DeleteFeatureCode()
{
    Editor.SetCurrent(TDBGrid1->indexOfTopLevelItem(TDBGrid1->currentItem()));
    if (!Editor.DeleteCurrent()) return;
    FillFeatureGrid();
    CurrentRowChanged();
    modGlobals::SetDataChanged(true);
}

// This opens the cell and returns at once; the typed text arrives later in OnNameEdited. F2 does
// not pass through here, so it marks the program changed only if the name really changes.
void dlgEditFeatureCodes::RenameFeatureCode(bool fromMenu)
{
    QTreeWidgetItem* item = TDBGrid1->currentItem();
    if (!item) return;
    TDBGrid1->editItem(item, 0);
    if (fromMenu) modGlobals::SetDataChanged(true);
}

void dlgEditFeatureCodes::CheckAll()
{
    // ShowMarks redraws under filling_, so OnMarkChanged does not run and the program is not
    // marked changed here; btnOK_Click does that in any case.
    Editor.CheckAll();
    ShowMarks();
}

void dlgEditFeatureCodes::UncheckAll()
{
    Editor.UncheckAll();
    ShowMarks();
}

// With no codes in the list only the command to add one stays visible.
bool dlgEditFeatureCodes::PreparePopup()
{
    if (IsEditing(TDBGrid1)) return false;
    const bool any = Editor.Codes().Count() > 0;
    mnuDeleteFeatureCode->setVisible(any);
    mnuRenameFeatureCode->setVisible(any);
    return true;
}

void dlgEditFeatureCodes::btnOK_Click()
{
    // A code name being typed is taken first (Alt+O leaves its cell open);
    // a name refused keeps the dialog open.
    const int refusals = nameRefusals_;
    // Ending the edit runs OnNameEdited before this call returns, and a refused name raises
    // nameRefusals_. If it was 2 before and is 3 now, the name was refused and nothing may be
    // written.
    core::EndCellEdits(this);
    if (nameRefusals_ != refusals) return;
    QStringList& list = zev::FeatureCodeList();
    // The list is the program's own, held by reference, so it is emptied and refilled in place.
    zev::EmptyList(list);
    list << Editor.ToList();
    modGlobals::SetDataChanged(true);
    accept();
}

void dlgEditFeatureCodes::reject()
{
    // FeatureCodeList stays; the program is marked as it was at the opening.
    modGlobals::SetDataChanged(dataChangedAtOpen_);
    // Written after SetDataChanged, so the value from the opening stands whatever that call does
    // to this flag.
    modGlobals::g().ChangedSinceCompile = changedSinceCompileAtOpen_;
    QDialog::reject();
}

// ---- Edits ----

void dlgEditFeatureCodes::OnNameEdited(QTreeWidgetItem* item)
{
    // Handles a name typed into a cell. Text set by the code raises the same signal and is turned
    // away here.
    if (filling_) return;
    const int row = TDBGrid1->indexOfTopLevelItem(item);
    if (row < 0 || row >= Editor.FeatureRows().size()) return;
    // Copied before Rename can change the row, because restore needs the old name afterwards.
    const QString oldName = Editor.FeatureRows()[row];
    const QString text = item->text(0);
    auto restore = [this, item, oldName] {
        filling_ = true;
        item->setText(0, oldName);
        filling_ = false;
    };
    const FeatureCodeEditor::RenameResult result = Editor.Rename(row, text);
    switch (result) {
    case FeatureCodeEditor::RenameResult::Unchanged:
        break;
    // The old name comes back without a message and without counting as a refusal, so an OK in
    // progress goes on with it.
    case FeatureCodeEditor::RenameResult::Restored:
        restore();
        break;
    case FeatureCodeEditor::RenameResult::Duplicate:
    case FeatureCodeEditor::RenameResult::Comma: {
        const bool comma = result == FeatureCodeEditor::RenameResult::Comma;
        // Counted so that btnOK_Click, which may have caused this edit to end, can see the refusal
        // once control returns to it.
        ++nameRefusals_;
        restore();
        ports::MsgBox(comma ? QStringLiteral("A Feature Code name cannot contain a comma.")
                            : QStringLiteral("Each Feature Code must have a unique name."),
                      ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Feature Code Naming Violation"));
        // The cell goes on being edited, with the old name.
        QTimer::singleShot(0, this, [this, row] {
            // Runs from the event loop, when the closing of the first editor is over; opening the
            // cell directly would collide with that. The item is fetched again by row, because a
            // refill in between deletes the old one.
            if (QTreeWidgetItem* again = TDBGrid1->topLevelItem(row)) {
                TDBGrid1->setCurrentItem(again);
                TDBGrid1->editItem(again, 0);
            }
        });
        break;
    }
    case FeatureCodeEditor::RenameResult::Renamed:
        modGlobals::SetDataChanged(true);
        break;
    }
}

void dlgEditFeatureCodes::OnMarkChanged(QTreeWidgetItem* item)
{
    if (filling_) return;
    const int row = TDBGrid2->indexOfTopLevelItem(item);
    // The program is marked changed only when Editor reports that the mark was taken.
    if (Editor.SetMark(row, item->checkState(0) == Qt::Checked)) modGlobals::SetDataChanged(true);
}

bool dlgEditFeatureCodes::eventFilter(QObject* watched, QEvent* event)
{
    // While a name is being edited the keys belong to its editor, where Delete removes characters
    // and not the code.
    if (watched == TDBGrid1 && event->type() == QEvent::KeyPress &&
        !IsEditing(TDBGrid1)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The mask drops the keypad modifier, so Delete on the number pad counts as a plain
        // Delete.
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_N && mods == Qt::ControlModifier) {
            AddFeatureCode();
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier && Editor.Codes().Count() > 0) {
            DeleteFeatureCode();
            return true;
        }
    }
    if (watched == TDBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        TDBGrid1->setFocus();
        // PreparePopup has to run first, as it sets which commands are visible for the present
        // list.
        if (PreparePopup()) mnuFeatureCodes->exec(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
