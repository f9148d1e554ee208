#include "editors/frame/TableEditorTemplate.h"

#include "editors/frame/ButtonRowLayout.h"
#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "core/MainWindowCore.h"
#include "programfile/ProgramFileFormat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// With exactly one row selected, moves to it (it may not be the current row).
bool makeSelectedRowCurrent(GridController& grid)
{
    const QList<int>& selected = grid.selectedBookmarks();
    if (selected.size() != 1 || selected.first() == grid.bookmark()) return true;
    return grid.moveTo(selected.first(), grid.col());
}
}  // namespace

namespace {

auto& hooks() { return modGlobals::hooks(); }
void call(const std::function<void()>& f)
{
    if (f) f();
}

// The frame of a table window in the workspace. It hands its window back
// before it goes, because the window belongs to its table, not to the frame.
class TableSubWindow : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;
    ~TableSubWindow() override
    {
        if (widget()) setWidget(nullptr);
    }
};

int vbKeyCode(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbkeys::Return;
    case Qt::Key_Escape: return vbkeys::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbkeys::Tab;
    case Qt::Key_End: return vbkeys::End;
    case Qt::Key_Home: return vbkeys::Home;
    case Qt::Key_Insert: return vbkeys::Insert;
    case Qt::Key_Delete: return vbkeys::Delete;
    case Qt::Key_Left: return vbkeys::Left;
    case Qt::Key_Right: return vbkeys::Right;
    case Qt::Key_Up: return vbkeys::Up;
    case Qt::Key_Down: return vbkeys::Down;
    case Qt::Key_PageUp: return vbkeys::PageUp;
    case Qt::Key_PageDown: return vbkeys::PageDown;
    case Qt::Key_Backspace: return vbkeys::Back;
    default: break;
    }
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return vbkeys::F1 + (e->key() - Qt::Key_F1);
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return 48 + (e->key() - Qt::Key_0);
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 65 + (e->key() - Qt::Key_A);
    if (e->key() == Qt::Key_Space) return vbkeys::Space;
    return 0;
}

int vbShift(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbkeys::ShiftMask;
    if (m & Qt::ControlModifier) s |= vbkeys::CtrlMask;
    if (m & Qt::AltModifier) s |= vbkeys::AltMask;
    return s;
}

}  // namespace

class TableEditorTemplate::StorableGate : public GridEvents {
public:
    explicit StorableGate(TableEditorTemplate& w) : w_(w) {}
    void Change() override { w_.Change(); }
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override
    {
        w_.BeforeColUpdate(col, oldValue, cancel);
        if (!cancel) w_.RefuseUnstorableCell(col, cancel);
    }
    void AfterColUpdate(int col) override { w_.AfterColUpdate(col); }
    void BeforeRowColChange(bool& cancel) override { w_.BeforeRowColChange(cancel); }
    void BeforeUpdate(bool& cancel) override
    {
        w_.BeforeUpdate(cancel);
        if (!cancel) w_.RefuseUnstorableRow(cancel);
    }
    void AfterUpdate() override { w_.AfterUpdate(); }
    void RowColChange(int lastBookmark, int lastCol) override { w_.RowColChange(lastBookmark, lastCol); }
    void OnAddNew() override { w_.OnAddNew(); }
    void BeforeDelete(bool& cancel) override { w_.BeforeDelete(cancel); }
    void AfterDelete() override { w_.AfterDelete(); }
    void Error(int dataError, int& response) override { w_.Error(dataError, response); }
    void PostEvent(int msgId) override { w_.PostEvent(msgId); }

private:
    TableEditorTemplate& w_;
};

TableEditorTemplate::TableEditorTemplate(CTable& table, TableWindowDescriptor descriptor)
    : QWidget(nullptr), table_(&table), d_(std::move(descriptor)), model_(this), controller_(&model_, this),
      gate_(std::make_unique<StorableGate>(*this))
{
    setObjectName(d_.objectName);
    setWindowTitle(d_.caption);
    // A typed number is stored in the form the program file gives back.
    std::vector<GridColumn> columns = d_.columns;
    for (int c = 0; c < int(columns.size()); ++c) {
        const CFieldDef* rule = table.FieldDef(c);
        if (rule && rule->eFieldType == CFieldDef::Integer && !columns[size_t(c)].stored)
            columns[size_t(c)].stored = [t = &table, c](const QVariant& v) {
                const CFieldDef* f = t->FieldDef(c);
                return f ? f->StoredValue(v) : v;
            };
    }
    model_.setColumns(std::move(columns));
    model_.setStore(&table.gridarray);
    controller_.setEvents(gate_.get());
    controller_.reopen(1);
}

TableEditorTemplate::~TableEditorTemplate()
{
    // A docked window's widgets going take the focus with them: this window
    // hears no more of it.
    if (docked_ && qApp) QObject::disconnect(qApp, nullptr, this, nullptr);
    docked_ = false;
    controller_.setEvents(nullptr);
    if (sub_) {
        QMdiSubWindow* sub = sub_;
        sub_ = nullptr;
        sub->setWidget(nullptr);
        delete sub;
    }
}

TableEditorTemplate* TableEditorTemplate::fromWidget(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) w = sub->widget();
    return qobject_cast<TableEditorTemplate*>(w);
}

int TableEditorTemplate::TableIndex() const { return table_ ? table_->TableIndex : -1; }

QVariant TableEditorTemplate::GridColumnValue(int col) const
{
    if (col < 0 || col >= model_.columnCount()) return QVariant();
    return model_.cellValue(controller_.bookmark(), col);
}

QWidget* TableEditorTemplate::frameWidget() { return sub_ ? static_cast<QWidget*>(sub_.data()) : this; }

// ---------------------------------------------------------------- showing

void TableEditorTemplate::createWidgets()
{
    if (TDBGrid1) return;
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    // The window's buttons, wrapped onto further rows when the window is
    // narrower than their row.
    QHBoxLayout buttons;
    CreateButtons(&buttons);
    if (buttons.count() > 0) {
        buttons.addStretch();
        auto* row = new ButtonRowLayout;
        row->takeItemsOf(buttons);
        layout_->addLayout(row);
    }
    TDBGrid1 = new TableGridView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setController(&controller_);
    // The grid takes the height the buttons leave.
    layout_->addWidget(TDBGrid1, 1);
    TDBGrid1->keyDownHandler = [this](QKeyEvent* e) { return handleViewKey(e); };
    TDBGrid1->keyPressFilter = [this](int, QChar& ch, const QString&) {
        int key = ch.unicode();
        Form_KeyPress(key);
        if (key == 0) return false;
        ch = QChar(char16_t(key));
        return true;
    };
    TDBGrid1->keyOrMouseUp = [this] { TDBGrid1_KeyUp(); };
    TDBGrid1->gotFocus = [this] { TDBGrid1_GotFocus(); };
    TDBGrid1->lostFocus = [this] { TDBGrid1_LostFocus(); };

    Timer1 = new QTimer(this);
    Timer1->setInterval(d_.placementInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

TableGridView* TableEditorTemplate::AddSplitView()
{
    if (splitView_ || !TDBGrid1 || !layout_) return splitView_;
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splits"));
    splitter->setChildrenCollapsible(true);
    // Each split under its caption.
    auto addSplit = [splitter](QWidget* view, QLabel*& caption) {
        auto* box = new QWidget(splitter);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        caption = new QLabel(box);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::StyledPanel);
        column->addWidget(caption);
        column->addWidget(view);
        splitter->addWidget(box);
    };
    layout_->replaceWidget(TDBGrid1, splitter);
    addSplit(TDBGrid1, splitCaptions_[0]);
    splitView_ = new TableGridView;
    splitView_->setObjectName(QStringLiteral("TDBGrid1Split1"));
    splitView_->setController(&controller_);
    // The second split shows and points; the keys, the focus and the cell
    // editor stay with TDBGrid1.
    disconnect(&controller_, &GridController::focusRequested, splitView_, nullptr);
    disconnect(&controller_, &GridController::editStarted, splitView_, nullptr);
    splitView_->setFocusPolicy(Qt::NoFocus);
    splitView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitView_->verticalHeader()->hide();
    splitView_->keyOrMouseUp = [this] { TDBGrid1_KeyUp(); };
    addSplit(splitView_, splitCaptions_[1]);
    // Both splits scroll their rows together.
    QScrollBar* a = TDBGrid1->verticalScrollBar();
    QScrollBar* b = splitView_->verticalScrollBar();
    connect(a, &QScrollBar::valueChanged, b, [b](int v) {
        if (b->value() != v) b->setValue(v);
    });
    connect(b, &QScrollBar::valueChanged, a, [a](int v) {
        if (a->value() != v) a->setValue(v);
    });
    return splitView_;
}

QLabel* TableEditorTemplate::SplitCaption(int split) const
{
    return split == 0 || split == 1 ? splitCaptions_[split] : nullptr;
}

QWidget* TableEditorTemplate::SplitPane(int split) const
{
    QLabel* caption = SplitCaption(split);
    return caption ? caption->parentWidget() : nullptr;
}

void TableEditorTemplate::showInWorkspace()
{
    QMdiArea* area = modFormSupport::Workspace();
    if (!area || sub_) return;
    auto* sub = new TableSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(this);
    sub->setWindowTitle(d_.caption);
    area->addSubWindow(sub);
    sub_ = sub;
    // The workspace's owner dispatches activation (core::DispatchActivation).
}

void TableEditorTemplate::dockInWorkspace()
{
    if (docked_ || !core::DockWindow(this)) return;
    docked_ = true;
    // Entering through the grid is seen by TDBGrid1_GotFocus (before the grid
    // counts as focused); entering through a button, and leaving, here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool inside = now && (now == this || isAncestorOf(now));
        if (inside && !dockEntered_) {
            dockEntered_ = true;
            Form_Activate();
        } else if (!inside && now && dockEntered_ && now->window() == window()) {
            dockEntered_ = false;
            Form_Deactivate();
        }
    });
}

void TableEditorTemplate::Show()
{
    if (!loaded_) {
        createWidgets();
        watchControlKeys();
        if (d_.docked) dockInWorkspace();
        else showInWorkspace();
        Form_Load();
    }
    shown_ = true;
    QWidget* frame = frameWidget();
    frame->show();
    if (docked_) {
        controller_.setFocus();
        return;
    }
    if (LayoutState == 2) frame->showMaximized();
    else if (LayoutState == 1) frame->showMinimized();
    if (sub_) core::ActivateChild(sub_);
}

void TableEditorTemplate::Hide()
{
    shown_ = false;
    dockEntered_ = false;
    // A window never loaded has nothing on screen; hiding the widget itself
    // would leave it hidden inside its frame once it is shown.
    if (!loaded_) return;
    frameWidget()->hide();
}

void TableEditorTemplate::Unload()
{
    if (!loaded_) return;
    // A forced close (the table goes): an unfinished edit is abandoned.
    if (modGlobals::g().EditInProgress || insertPending_ || InsertMode > 0 || controller_.rowDirty()) {
        RemovePendingInsertedRow();
        controller_.reopen();
        if (modGlobals::g().EditInProgress) SetEditMode(false);
    }
    Form_Unload();
    unloading_ = true;
    frameWidget()->hide();
    unloading_ = false;
    loaded_ = false;
    shown_ = false;
}

void TableEditorTemplate::Refresh()
{
    if (modGlobals::g().EditInProgress || controller_.rowDirty()) {
        model_.reload();
        controller_.refresh();
    } else {
        controller_.reopen();
    }
}

void TableEditorTemplate::SetFocus()
{
    if (!loaded_) return;
    if (sub_ && sub_->mdiArea()) sub_->mdiArea()->setActiveSubWindow(sub_);
    controller_.setFocus();
}

// ---------------------------------------------------------------- window events

void TableEditorTemplate::Form_Load()
{
    loaded_ = true;
    model_.setStore(&table_->gridarray);
    controller_.reopen(1);
    modFormSupport::LoadFormLayout(*this);
    OnLoad();
    if (TDBGrid1) TDBGrid1->syncColumns();
    if (d_.countsOnNetlist && modGlobals::g().CurrentNetlist) modGlobals::g().CurrentNetlist->AddToVisibleCount();
    if (Timer1 && d_.hasPlacementTimer) Timer1->start();
}

void TableEditorTemplate::Form_Activate()
{
    gridFocused_ = false;
    OnActivate();
    call(readOnly_ ? hooks().DisableLineTools : hooks().EnableLineTools);
    if (d_.usesFindTool) call(hooks().EnableFindTool);
    modGlobals::ShowRecordCount(true);
}

void TableEditorTemplate::Form_Deactivate()
{
    if (d_.usesFindTool) call(hooks().DisableFindTool);
}

void TableEditorTemplate::Form_GotFocus() { modGlobals::ShowRecordCount(true); }

bool TableEditorTemplate::Form_QueryUnload()
{
    auto& g = modGlobals::g();
    if (g.EditInProgress && !g.CheckFailed) {
        if (!LeaveUnfinishedEdit()) {
            SetFocus();
            return true;
        }
        return false;
    }
    // Closing with a refused check on screen abandons the edit too: an
    // inserted row never stays behind.
    if (g.EditInProgress || insertPending_ || InsertMode > 0) {
        RemovePendingInsertedRow();
        controller_.reopen();
        SetEditMode(false);
    }
    return false;
}

void TableEditorTemplate::Form_Unload()
{
    if (Timer1) Timer1->stop();
    if (d_.savesLayoutOnUnload) modFormSupport::SaveFormLayout(*this);
    call(hooks().DisableLineTools);
    if (d_.usesFindTool) call(hooks().DisableFindTool);
    if (d_.countsOnNetlist) {
        modGlobals::SetStatusPanelText(3, QString());
        CNetList* current = modGlobals::g().CurrentNetlist;
        if (current && current->VisibleCount() == 1 && shown_) call(hooks().DisableWindowTools);
        if (current) current->RemoveFromVisibleCount();
    }
}

void TableEditorTemplate::Form_Resize() { modFormSupport::FitGridToForm(*this, modGlobals::g().FitGridsOnResize); }

void TableEditorTemplate::Timer1_Timer()
{
    auto& hook = modFormSupport::TabBarTopHook();
    if (!hook) return;
    const double tabTop = hook();
    if (tabTop <= 0) return;
    QWidget* frame = frameWidget();
    const double ty = modFormSupport::TwipsPerPixelY();
    if (frame->y() * ty > tabTop) frame->move(frame->x(), int((tabTop - 350) / ty));
}

void TableEditorTemplate::closeEvent(QCloseEvent* event)
{
    if (unloading_ || !loaded_) {
        event->accept();
        return;
    }
    if (Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    loaded_ = false;
    shown_ = false;
    event->accept();
}

void TableEditorTemplate::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void TableEditorTemplate::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !sub_ && !docked_) {
        if (isActiveWindow()) Form_Activate();
        else Form_Deactivate();
    }
}

// ---------------------------------------------------------------- keys

bool TableEditorTemplate::handleViewKey(QKeyEvent* event)
{
    int key = vbKeyCode(event);
    if (key == 0) return false;
    const int shift = vbShift(event->modifiers());
    Form_KeyDown(key, shift);
    if (key == 0) return true;
    TDBGrid1_KeyDown(key, shift);
    if (key == 0 || key == vbkeys::Escape) return true;
    return false;
}

void TableEditorTemplate::watchControlKeys()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool inGrid = TDBGrid1 && (w == TDBGrid1 || TDBGrid1->isAncestorOf(w));
        if (!inGrid && w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    }
}

bool TableEditorTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != this
        && handleControlKey(qobject_cast<QAbstractButton*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TableEditorTemplate::handleControlKey(QAbstractButton* button, QKeyEvent* event)
{
    // Enter presses a focused button, as Space does.
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        button->click();
        return true;
    }
    int key = vbKeyCode(event);
    const int shift = vbShift(event->modifiers());
    const bool functionKey = key == vbkeys::F3 || (key >= vbkeys::F5 && key <= vbkeys::F8);
    const bool lineKey =
        (shift & vbkeys::CtrlMask) && (key == vbkeys::End || key == vbkeys::Insert || key == vbkeys::Delete);
    if (!functionKey && !lineKey) return false;
    Form_KeyDown(key, shift);
    if (key != 0 && lineKey) LineKey(key, shift);
    return true;
}

void TableEditorTemplate::Form_KeyDown(int& keyCode, int shift)
{
    modGlobals::ShowRecordCount(true);
    modFormSupport::FormKeyDown(*this, keyCode, shift);
    if (keyCode == 0 || modGlobals::g().EditInProgress) return;
    if (keyCode >= vbkeys::F5 && keyCode <= vbkeys::F8 && !readOnly_) FunctionKey(keyCode);
}

void TableEditorTemplate::Form_KeyPress(int& keyAscii)
{
    try {
        FilterKeyPress(keyAscii);
    } catch (const std::exception&) {
        // A failing filter lets the key through.
    }
    if (keyAscii == vbkeys::Escape) controller_.discardRow();
}

void TableEditorTemplate::FilterKeyPress(int& keyAscii) { modGridSupport::GridCellKeyPress(*this, keyAscii); }

void TableEditorTemplate::TDBGrid1_KeyDown(int& keyCode, int shift)
{
    GridKeyDown(keyCode, shift);
    if (keyCode == 0) return;
    escapePressed_ = false;
    if (keyCode == vbkeys::Escape) {
        escapePressed_ = true;
        SetEditMode(false);
        if (InsertMode > 0) {
            const int b = controller_.bookmark();
            if (b >= 1 && b <= table_->gridarray.RowCount()) {
                BeforeInsertedRowRemoved(b);
                controller_.discardRow();
                controller_.deleteCurrentRow();
            }
            escapePressed_ = false;
            InsertMode = 0;
            insertPending_ = false;
        }
        controller_.discardRow();
        controller_.setCol(0);
        controller_.setFocus();
        return;
    }
    LineKey(keyCode, shift);
}

void TableEditorTemplate::LineKey(int& keyCode, int shift)
{
    if (modGlobals::g().EditInProgress || !(shift & vbkeys::CtrlMask) || readOnly_) return;
    switch (keyCode) {
    case vbkeys::End:
        cmdAdd_Click();
        keyCode = 0;
        break;
    case vbkeys::Insert:
        cmdInsert_Click();
        keyCode = 0;
        break;
    case vbkeys::Delete:
        cmdDelete_Click();
        keyCode = 0;
        break;
    default:
        break;
    }
}

void TableEditorTemplate::SendKeys(int keyCode, int shift)
{
    Form_KeyDown(keyCode, shift);
    if (keyCode == 0) return;
    TDBGrid1_KeyDown(keyCode, shift);
    switch (keyCode) {
    case vbkeys::Tab:
        (shift & vbkeys::ShiftMask) ? controller_.movePreviousCell() : controller_.moveNextCell();
        break;
    case vbkeys::Down: controller_.moveDown(); break;
    case vbkeys::Up: controller_.moveUp(); break;
    case vbkeys::Left: controller_.moveLeft(); break;
    case vbkeys::Right: controller_.moveRight(); break;
    default: break;
    }
}

void TableEditorTemplate::TDBGrid1_KeyUp() { controller_.postMessage(14); }

void TableEditorTemplate::TDBGrid1_Refocus() { controller_.setFocus(); }

// ---------------------------------------------------------------- focus

void TableEditorTemplate::EmptyCellAndEndEdit(int col)
{
    controller_.setFocus();
    model_.beginPending(controller_.bookmark());
    model_.setPendingValue(col, QString());
    controller_.refresh();
    SetEditMode(false);
}

void TableEditorTemplate::TDBGrid1_GotFocus()
{
    if (docked_ && !dockEntered_) {
        dockEntered_ = true;
        Form_Activate();
    }
    gridFocused_ = true;
    modGlobals::ShowRecordCount(true);
    if (readOnly_) call(hooks().DisableLineTools);
    else if (d_.gridFocusSwitchesLineTools) call(hooks().EnableLineTools);
}

void TableEditorTemplate::TDBGrid1_LostFocus()
{
    if (d_.gridFocusSwitchesLineTools) call(hooks().DisableLineTools);
    auto& g = modGlobals::g();
    if (leaving_ || !g.EditInProgress || g.CheckFailed) return;
    if (!LeaveUnfinishedEdit()) SetFocus();
}

bool TableEditorTemplate::LeaveUnfinishedEdit()
{
    // Asked once: closing the cell editor may move the focus out of the grid.
    leaving_ = true;
    const ports::Answer a = ports::MsgBox(QStringLiteral("New data will be lost."), ports::Buttons::OKCancel,
                                          ports::Icon::None, QStringLiteral("Editing in Process"));
    if (a == ports::Answer::OK) {
        RemovePendingInsertedRow();
        controller_.reopen();
        SetEditMode(false);
        controller_.discardRow();
    }
    leaving_ = false;
    return a == ports::Answer::OK;
}

bool TableEditorTemplate::EditPending() const
{
    return loaded_ && (editing_ || insertPending_ || InsertMode > 0 || controller_.rowDirty());
}

bool TableEditorTemplate::AbandonEdit()
{
    // Asked also after a refused check: the row still holds what was typed.
    if (!EditPending() || LeaveUnfinishedEdit()) return true;
    if (shown_) SetFocus();
    return false;
}

bool TableEditorTemplate::StoreEdit()
{
    if (!EditPending()) return true;
    // An inserted row is checked even when nothing was typed into it.
    if (insertPending_ || InsertMode > 0) controller_.markRowChanged();
    if (!controller_.update()) {
        if (shown_) SetFocus();
        return false;
    }
    // Nothing was left to store (the text typed was the text held).
    if (editing_) SetEditMode(false);
    return true;
}

void TableEditorTemplate::RemovePendingInsertedRow()
{
    if (insertPending_ || InsertMode > 0) {
        const int b = controller_.bookmark();
        if (b >= 1 && b <= table_->gridarray.RowCount()) {
            BeforeInsertedRowRemoved(b);
            controller_.discardRow();
            table_->gridarray.DeleteRow(table_->gridarray.LowerBound(1) + b - 1);
            controller_.reopen(b);
        }
    }
    insertPending_ = false;
    InsertMode = 0;
}

// ---------------------------------------------------------------- edit state

void TableEditorTemplate::SetEditMode(bool mode)
{
    auto& g = modGlobals::g();
    g.EditInProgress = mode;
    editing_ = mode;
    if (mode) {
        call(hooks().EnableEditStateTools);
    } else {
        // An ended edit leaves no refused check behind.
        g.CheckFailed = false;
        call(hooks().DisableEditStateTools);
        OnEditEnded();
    }
    SetButtonsEnabled(!mode);
}

void TableEditorTemplate::SetReadOnly(bool on)
{
    if (on == readOnly_) return;
    readOnly_ = on;
    if (on) {
        RemovePendingInsertedRow();
        controller_.discardRow();
        if (modGlobals::g().EditInProgress) SetEditMode(false);
    }
    model_.setReadOnly(on);
    model_.setAllowAddNew(!on);
    controller_.reopen();
    if (on) call(hooks().DisableLineTools);
}

void TableEditorTemplate::UpdateCutCopyTools()
{
    const bool on = controller_.selectedBookmarks().size() == 1 || !controller_.selText().isEmpty();
    if (hooks().SetToolEnabled) {
        hooks().SetToolEnabled(toolid::ID_Cut, on);
        hooks().SetToolEnabled(toolid::ID_Copy, on);
    }
}

// ---------------------------------------------------------------- checks

qint32 TableEditorTemplate::CheckCell(int col, const QString& text, const QVariant& bookmark)
{
    return table_->CheckField(col, text, 0, bookmark);
}

qint32 TableEditorTemplate::CheckRow(qint32& errCol, const QVariant& bookmark)
{
    return table_->CheckRecord(errCol, 0, bookmark);
}

// ---------------------------------------------------------------- grid events

void TableEditorTemplate::Change() { SetEditMode(true); }

void TableEditorTemplate::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    if (escapePressed_) return;
    const QVariant bookmark = controller_.isNewRow() ? legacy::Null() : QVariant(controller_.bookmark());
    checkResult_ = CheckCell(col, controller_.text(), bookmark);
    if (checkResult_ != 0) {
        if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
        RefuseEdit(cancel);
    }
}

void TableEditorTemplate::RefuseEdit(bool& cancel)
{
    cancel = true;
    suppressGridError_ = true;
    modGridSupport::RefreshGridEdit(controller_);
}

qint32 TableEditorTemplate::RefuseUnstorable(int storeCol, const QVariant& value)
{
    using namespace modDataValidation;
    using programfile::FieldFit;
    const std::optional<programfile::FieldType> field = programfile::TableFieldType(TableIndex(), storeCol);
    if (!field) return Valid;
    const FieldFit fit = programfile::FitOf(*field, value);
    switch (fit) {
    case FieldFit::Fits: return Valid;
    case FieldFit::TooLong: ShowValidationError(TooLong, programfile::MaxStringBytes); return TooLong;
    case FieldFit::NotANumber: ShowValidationError(NumberRequired); return NumberRequired;
    case FieldFit::BelowRange:
    case FieldFit::AboveRange: {
        // The message names the limit the field holds.
        const bool below = fit == FieldFit::BelowRange;
        const auto [low, high] = programfile::FieldRange(*field);
        CFieldDef range;
        range.eFieldType = CFieldDef::Integer;
        range.MinValue = qint32(low);
        range.MaxValue = qint32(high);
        ShowValidationError(below ? BelowMinimum : AboveMaximum, &range);
        return below ? BelowMinimum : AboveMaximum;
    }
    }
    return Valid;
}

qint32 TableEditorTemplate::RefuseRowsBeyondRecord(int added)
{
    if (table_->gridarray.RowCount() + added <= programfile::MaxRecordRows) return modDataValidation::Valid;
    modDataValidation::ShowValidationError(modDataValidation::TooLong);
    return modDataValidation::TooLong;
}

void TableEditorTemplate::RefuseUnstorableCell(int col, bool& cancel)
{
    if (escapePressed_ || col < 0 || col >= model_.columnCount()) return;
    const GridColumn& column = model_.column(col);
    const QVariant typed = controller_.text();
    const qint32 code = RefuseUnstorable(column.storeColumn, column.stored ? column.stored(typed) : typed);
    if (code == 0) return;
    checkResult_ = code;
    if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
    RefuseEdit(cancel);
}

void TableEditorTemplate::RefuseUnstorableRow(bool& cancel)
{
    // A new row makes the table one row longer; an inserted row is in the
    // store already.
    const int b = controller_.bookmark();
    const bool newRow = b > table_->gridarray.RowCount();
    qint32 code = newRow || insertPending_ || InsertMode > 0 ? RefuseRowsBeyondRecord(newRow ? 1 : 0) : 0;
    int errCol = controller_.col();
    for (int c = 0; code == 0 && c < model_.columnCount(); ++c) {
        const GridColumn& column = model_.column(c);
        const QVariant value = model_.cellValue(b, c);
        code = RefuseUnstorable(column.storeColumn, column.stored ? column.stored(value) : value);
        if (code != 0 && column.visible) errCol = c;
    }
    if (code == 0) return;
    checkResult_ = code;
    if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
    cancel = true;
    controller_.setCol(errCol);
    suppressGridError_ = true;
    modGridSupport::RefreshGridEdit(controller_);
}

void TableEditorTemplate::AfterColUpdate(int) { modGlobals::SetDataChanged(true); }

void TableEditorTemplate::BeforeRowColChange(bool& cancel) { OnBeforeRowColChange(cancel); }

void TableEditorTemplate::BeforeUpdate(bool& cancel)
{
    const QVariant bookmark = controller_.isNewRow() ? QVariant(0) : QVariant(controller_.bookmark());
    qint32 errCol = 0;
    checkResult_ = CheckRow(errCol, bookmark);
    if (checkResult_ != 0) {
        if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
        cancel = true;
        controller_.setCol(errCol);
        suppressGridError_ = true;
        modGridSupport::RefreshGridEdit(controller_);
    }
}

void TableEditorTemplate::AfterUpdate()
{
    InsertMode = 0;
    insertPending_ = false;
    modGlobals::SetDataChanged(true);
    modGlobals::g().CheckFailed = false;
    SetEditMode(false);
    OnRowStored();
    modGlobals::ShowRecordCount(true);
}

void TableEditorTemplate::RowColChange(int, int)
{
    if (!insertPending_) {
        modGridSupport::KeepInsertRowVisible(*this);
    } else if (controller_.text().isEmpty()) {
        // The inserted row counts as changed, so it cannot be left unchecked.
        controller_.markRowChanged();
    }
}

void TableEditorTemplate::OnAddNew() {}

void TableEditorTemplate::BeforeDelete(bool& cancel)
{
    if (InsertMode != 0) return;
    modGridSupport::ConfirmDelete(d_.deleteRowQuestion, cancel);
    if (cancel) suppressGridError_ = true;
}

void TableEditorTemplate::AfterDelete()
{
    InsertMode = 0;
    modGlobals::SetDataChanged(true);
    controller_.update();
    modGlobals::ShowRecordCount(true);
}

void TableEditorTemplate::Error(int, int& response)
{
    if (suppressGridError_) {
        response = 0;
        suppressGridError_ = false;
    }
}

void TableEditorTemplate::PostEvent(int msgId)
{
    if (msgId == 5) {
        insertPending_ = true;
        modGridSupport::InsertGridRow(*this);
    } else if (msgId == 14) {
        UpdateCutCopyTools();
    }
}

// ---------------------------------------------------------------- line operations

bool TableEditorTemplate::SendEscape()
{
    controller_.setFocus();
    int key = vbkeys::Escape;
    TDBGrid1_KeyDown(key, 0);
    return true;
}

bool TableEditorTemplate::cmdAdd_Click()
{
    if (!d_.hasLineCommands) return false;
    if (readOnly_) return true;
    if (!controller_.moveTo(table_->gridarray.RowCount(), 0)) return true;
    controller_.setFocus();
    controller_.moveDown();
    return true;
}

bool TableEditorTemplate::cmdInsert_Click()
{
    if (!d_.hasLineCommands) return false;
    if (readOnly_) return true;
    if (controller_.isAddNewRow() || table_->gridarray.RowCount() < 1 || insertPending_) return true;
    if (!gridFocused_) {
        ports::MsgBox(QStringLiteral("Select row to insert new row above"), ports::Buttons::OK,
                      ports::Icon::Exclamation, QStringLiteral("No Row Selected"));
        return true;
    }
    // Edits of the current row are stored (through their checks) first.
    if (controller_.rowDirty() && !controller_.update()) return true;
    if (RefuseRowsBeyondRecord(1) != 0) return true;
    insertPending_ = true;
    modGridSupport::InsertGridRow(*this);
    SetEditMode(true);
    return true;
}

bool TableEditorTemplate::cmdDelete_Click()
{
    if (!d_.hasLineCommands) return false;
    if (readOnly_) return true;
    try {
        if (controller_.isAddNewRow() || insertPending_ || table_->gridarray.RowCount() < 1) return true;
        if (gridFocused_ && d_.deleteMakesSelectedRowCurrent) makeSelectedRowCurrent(controller_);
        if (!gridFocused_) {
            ports::MsgBox(QStringLiteral("Select row to delete"), ports::Buttons::OK, ports::Icon::Exclamation,
                          QStringLiteral("No Row Selected"));
            return true;
        }
        const int selected = int(controller_.selectedBookmarks().size());
        if (selected > 0 && selected >= d_.pluralDeleteFromSelected) {
            if (ports::MsgBox(d_.deleteRowsQuestion, ports::Buttons::OKCancel) == ports::Answer::OK) DeleteLines();
            return true;
        }
        controller_.deleteCurrentRow();
        controller_.setFocus();
        if (d_.deleteLinesEndsWithAdd) controller_.setCol(0);
    } catch (const std::exception&) {
        // The delete ends where it failed.
    }
    return true;
}

bool TableEditorTemplate::DeleteLines()
{
    if (!d_.hasLineCopy) return false;
    if (readOnly_) return true;
    if (controller_.rowDirty() && !controller_.update()) return true;
    // Every selected row, highest first, each once.
    QList<int> rows;
    for (int b : controller_.selectedBookmarks())
        if (b >= 1 && b <= table_->gridarray.RowCount() && !rows.contains(b)) rows.append(b);
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    BeforeDeleteLines(rows);
    const int lower = table_->gridarray.LowerBound(1);
    for (int b : rows) table_->gridarray.DeleteRow(lower + b - 1);
    controller_.clearSelection();
    controller_.reopen();
    modGlobals::SetDataChanged(true);
    if (d_.deleteLinesEndsWithAdd) cmdAdd_Click();
    modGlobals::ShowRecordCount(true);
    return true;
}

bool TableEditorTemplate::CopyLines()
{
    if (!d_.hasLineCopy) return false;
    const QList<int>& selected = controller_.selectedBookmarks();
    const int k = d_.copyWidth;
    QStringList data{QStringLiteral("$CopyData"), QString::number(TableIndex()),
                     QString::number(k * int(selected.size()))};
    // The rows as the grid shows them.
    const RowStore& rows = model_.store() ? *model_.store() : table_->gridarray;
    for (int b : selected) {
        const int r = rows.LowerBound(1) + b - 1;
        for (int c = 0; c < k; ++c)
            data.append(rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString());
    }
    data << QString() << QString();
    modGlobals::g().CopyData = data;
    return true;
}

bool TableEditorTemplate::CutLines()
{
    // A read-only window cuts nothing (and so hands the clipboard nothing).
    if (!d_.hasLineCopy || readOnly_) return false;
    CopyLines();
    DeleteLines();
    return true;
}

bool TableEditorTemplate::ReplaceSelText(const QString& text)
{
    GridController& c = controller_;
    if (c.bookmark() < 1 || c.col() < 0 || c.col() >= model_.columnCount() || model_.column(c.col()).locked)
        return true;
    const QString old = c.text();
    const int start = std::clamp(c.selStart(), 0, int(old.size()));
    const int length = std::clamp(c.selLength(), 0, int(old.size()) - start);
    if (!c.editActive() && !c.setEditActive(true)) return true;
    c.setText(QString(old).replace(start, length, text));
    c.setCellSelection(start + int(text.size()), 0);
    c.refresh();
    return true;
}

bool TableEditorTemplate::PasteLines()
{
    if (!d_.hasLineCopy) return false;
    if (readOnly_) return true;
    const bool checkFailed = modGlobals::g().CheckFailed;
    pasteLinesChecked();
    if (!d_.setsCheckFailed) modGlobals::g().CheckFailed = checkFailed;
    return true;
}

bool TableEditorTemplate::pasteLinesChecked()
{
    const QStringList data = modGlobals::g().CopyData;
    const int k = std::max(1, d_.copyWidth);
    // The rows must be this table's and the count must match the values.
    bool ok = data.size() >= 5 && data[0] == QLatin1String("$CopyData");
    bool okId = false, okCount = false;
    const int id = ok ? data[1].toInt(&okId) : 0;
    const int count = ok ? data[2].toInt(&okCount) : 0;
    ok = ok && okId && okCount && id == TableIndex() && count >= 0 && count % k == 0 && data.size() == count + 5;
    if (!ok) {
        ports::MsgBox(QStringLiteral("Invalid Data type for table selected"), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Paste Aborted"));
        return true;
    }
    if (controller_.rowDirty() && !controller_.update()) return true;

    // Each row is added at the end of the store and checked there, as the
    // current row (a check compares the row with the others, wherever they
    // stand; the index answers without a pass over the table per row). The
    // rows added then move to where the paste goes, in one pass.
    RowStore& rows = table_->gridarray;
    const int at = controller_.isAddNewRow() || controller_.bookmark() < 1 ? rows.RowCount() + 1 : controller_.bookmark();
    int added = 0;
    bool refused = false;
    qint32 errCol = 0;
    {
        modDataValidation::MatchIndexScope index;
        for (int i = 3; i + k - 1 <= count + 2; i += k) {
            if ((checkResult_ = RefuseRowsBeyondRecord(1)) != 0) break;
            const quint64 before = rows.Revision();
            const int row = rows.LowerBound(1) + rows.RowCount();
            rows.InsertRow(row);
            for (int c = 0; c < k; ++c)
                if (rows.Contains(row, c)) rows.SetValue(row, c, data[i + c]);
            index.RowAdded(rows, row, before);
            ++added;
            const int b = rows.RowCount();
            controller_.placeAt(b);
            errCol = 0;
            checkResult_ = CheckRow(errCol, b);
            // A value the row check leaves alone (a column it does not
            // check) must still be one the program file can hold.
            for (int c = 0; checkResult_ == 0 && c < k && rows.Contains(row, c); ++c) {
                if ((checkResult_ = RefuseUnstorable(c, rows.Value(row, c))) == 0) continue;
                errCol = controller_.col();
                for (int g = 0; g < model_.columnCount(); ++g)
                    if (model_.column(g).storeColumn == c && model_.column(g).visible) errCol = g;
            }
            if ((refused = checkResult_ != 0)) break;
            const quint64 beforeHook = rows.Revision();
            OnRowPasted(b);
            index.RowChanged(rows, row, beforeHook);
        }
    }
    if (added > 0) {
        rows.MoveLastRows(added, rows.LowerBound(1) + at - 1);
        controller_.reopen(at + added - 1);
    }
    if (refused) {
        // The row stays as the row being edited: the user corrects it
        // (leaving it checks it again) or abandons it with Escape.
        controller_.setCol(errCol);
        insertPending_ = true;
        InsertMode = 1;
        controller_.markRowChanged();
        SetEditMode(true);
        modGlobals::g().CheckFailed = true;
        modGridSupport::RefreshGridEdit(controller_);
    }
    modGlobals::SetDataChanged(true);
    modGlobals::ShowRecordCount(true);
    return true;
}

bool TableEditorTemplate::ClearTable()
{
    if (!d_.hasClearTable) return false;
    if (readOnly_) return true;
    if (ports::MsgBox(d_.clearQuestion, ports::Buttons::OKCancel) != ports::Answer::OK) return true;
    BeforeClearTable();
    insertPending_ = false;
    InsertMode = 0;
    table_->ReDimGrid(0, table_->gridColumns);
    controller_.clearSelection();
    controller_.reopen(1);
    if (modGlobals::g().EditInProgress) SetEditMode(false);
    modGlobals::SetDataChanged(true);
    modGlobals::ShowRecordCount(true);
    return true;
}
