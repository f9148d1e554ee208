// The table-window template: making it, its widgets, its place in the
// workspace (a window of the document area or docked), showing and hiding,
// and the window events (load, activation, unload, resize). The other
// concerns of the class are in TableEditorTemplateKeys.cpp,
// TableEditorTemplateEditing.cpp, TableEditorTemplateLines.cpp and
// TableEditorTemplateClipboard.cpp.
#include "editors/frame/TableEditorTemplate.h"

#include "editors/frame/ButtonRowLayout.h"
#include "editors/frame/TableEditorTemplateHooks.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/modFormSupport.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "core/MainWindowCore.h"
#include "core/RowsInEdit.h"
#include "core/StorableKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using tableeditorhooks::call;
using tableeditorhooks::hooks;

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

// A one-line caption over a split. The label shows the caption whole when it
// fits, else cut at its end with an ellipsis; it never asks for the width of
// the whole caption, so a narrow pane narrows it instead of clipping it.
class SplitCaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setCaption(const QString& caption)
    {
        caption_ = caption;
        updateGeometry();
        fit();
    }
    QSize minimumSizeHint() const override { return sizeFor(QStringLiteral("\u2026")); }
    QSize sizeHint() const override { return sizeFor(caption_); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    // The label around one line of text.
    QSize sizeFor(const QString& line) const
    {
        const QMargins m = contentsMargins();
        const int edges = 2 * frameWidth() + 2 * margin();
        return {fontMetrics().horizontalAdvance(line) + m.left() + m.right() + edges,
                fontMetrics().height() + m.top() + m.bottom() + edges};
    }
    void fit()
    {
        const int room = contentsRect().width() - 2 * margin();
        const QString shown = fontMetrics().elidedText(caption_, Qt::ElideRight, std::max(0, room));
        if (shown != text()) setText(shown);
    }
    QString caption_;
};

}  // namespace

class TableEditorTemplate::StorableGate : public GridEvents {
public:
    explicit StorableGate(TableEditorTemplate& w) : w_(w) {}
    void Change() override { w_.Change(); }
    // The column's rule comes first, whatever the window checks after it.
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override
    {
        w_.RefuseByColumnRule(col, cancel);
        if (!cancel) w_.BeforeColUpdate(col, oldValue, cancel);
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
    void RowColChange(int lastBookmark, int lastCol) override
    {
        w_.RowColChange(lastBookmark, lastCol);
        w_.EndEditLeftUnchanged();
    }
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
    // A typed value is stored in the form the program file gives back (a
    // number as one, a text without outer blanks).
    std::vector<GridColumn> columns = d_.columns;
    for (int c = 0; c < int(columns.size()); ++c) {
        const CFieldDef* rule = table.FieldDef(c);
        if (rule && !columns[size_t(c)].stored)
            columns[size_t(c)].stored = [t = &table, c](const QVariant& v) {
                const CFieldDef* f = t->FieldDef(c);
                return f ? f->StoredValue(v) : v;
            };
    }
    model_.setColumns(std::move(columns));
    model_.setStore(&table.gridarray);
    controller_.setEvents(gate_.get());
    controller_.reopen(1);
    // A row dropped or stored after its window left the edit (a refused
    // check, a row kept while another window was active): with no window in
    // edit any more, the tools show the state of no edit again.
    connect(&controller_, &GridController::editEnded, this, [this] {
        const auto& g = modGlobals::g();
        if (loaded_ && g.ProgramOpen && !g.EditInProgress) call(hooks().DisableEditStateTools);
    });
    // Rows coming or going by any road (a row inserted or given up, a paste,
    // a copy, an import) are counted on the status bar while this is the
    // window on screen.
    connect(&model_, &QAbstractItemModel::modelReset, this, &TableEditorTemplate::CountRowsIfActive);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &TableEditorTemplate::CountRowsIfActive);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &TableEditorTemplate::CountRowsIfActive);
}

TableEditorTemplate::~TableEditorTemplate()
{
    // Its Find dialog goes first, while this window is still whole.
    frmFind::CloseFor(this);
    // A docked window's widgets going take the focus with them: this window
    // hears no more of it.
    if (docked_ && qApp) QObject::disconnect(qApp, nullptr, this, nullptr);
    docked_ = false;
    controller_.setEvents(nullptr);
    // Taking the window out of its frame hides the grid, which draws its rows
    // and moves the focus once more: nothing it calls reaches into the window
    // made from this one, already gone.
    model_.setCellStyleHook(nullptr);
    if (TDBGrid1) {
        TDBGrid1->gotFocus = nullptr;
        TDBGrid1->lostFocus = nullptr;
    }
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

namespace {

// The layouts of a widget not on screen follow its size only when asked.
void LayOut(QWidget& w)
{
    if (QLayout* l = w.layout()) {
        l->invalidate();
        l->activate();
    }
}

}  // namespace

void TableEditorTemplate::LayOutAsShown()
{
    // The columns follow the settings first, in a window never shown too:
    // the settings may have changed since it was made.
    TakeColumnsShown();
    if (!TDBGrid1 || docked_) return;
    QWidget* frame = frameWidget();
    if (frame->isMaximized() || frame->isMinimized() || LayoutState != 0) return;
    const auto layOut = [this, frame] {
        if (frame != this) {
            LayOut(*frame);
            // Hidden inside its frame (closed by the frame's close box), the
            // window comes back at the frame's inside.
            if (!frame->layout() || isHidden()) setGeometry(frame->contentsRect());
        }
        LayOut(*this);
        // The grid's own parts (the rows' viewport, its scroll bars) follow
        // its size when it is told of it.
        QResizeEvent resized(TDBGrid1->size(), TDBGrid1->size());
        QCoreApplication::sendEvent(TDBGrid1, &resized);
    };
    layOut();
    int columns = 0;
    int wanted = 0;
    const QHeaderView* h = TDBGrid1->horizontalHeader();
    for (int c = 0; c < model_.columnCount() && columns < 1; ++c) {
        if (!model_.column(c).visible || h->isSectionHidden(c)) continue;
        wanted += h->sectionSize(c);
        ++columns;
    }
    const int shown = TDBGrid1->viewport()->width();
    if (columns == 0 || shown >= wanted) return;
    int width = frame->width() + wanted - shown;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        width = std::min(width, sub->mdiArea()->viewport()->width());
    if (width <= frame->width()) return;
    frame->resize(width, frame->height());
    layOut();
}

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
    // The editor's own paste key pastes as Edit > Paste does.
    TDBGrid1->pasteIntoCell = [this](const QString& text) { ReplaceSelText(text); };
    // What the editor takes in by the mouse is put in as the keys put it.
    TDBGrid1->enteredCharacter = [this](QChar c) {
        int key = c.unicode();
        FilterPastedKey(key);
        return key != 0 ? QChar(char16_t(key)) : c;
    };
    core::RulesItsPastes(TDBGrid1);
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
        caption = new SplitCaptionLabel(box);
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
    splitView_->setFollower(true);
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
    // Side by side, both show a scroll bar across when either needs one:
    // their rows have views of one height and line up to the last row.
    const auto sameBars = [this] {
        TableGridView* views[] = {TDBGrid1, splitView_};
        const QWidget* pane = SplitPane(1);
        const bool paired = pane && pane->isVisibleTo(this);
        bool across = false;
        for (TableGridView* v : views) across = across || v->horizontalScrollBar()->maximum() > 0;
        for (TableGridView* v : views)
            v->setHorizontalScrollBarPolicy(paired && across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    };
    for (TableGridView* v : {TDBGrid1, splitView_})
        connect(v->horizontalScrollBar(), &QScrollBar::rangeChanged, this, sameBars);
    return splitView_;
}

QLabel* TableEditorTemplate::SplitCaption(int split) const
{
    return split == 0 || split == 1 ? splitCaptions_[split] : nullptr;
}

void TableEditorTemplate::SetSplitCaption(int split, const QString& caption)
{
    if (auto* label = static_cast<SplitCaptionLabel*>(SplitCaption(split))) label->setCaption(caption);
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

bool TableEditorTemplate::UnderItsOwnTab() const
{
    auto& g = modGlobals::g();
    CNetList* owner = table_ ? table_->netlist() : nullptr;
    if (!owner || !g.CurrentNetlist || owner == g.CurrentNetlist) return true;
    if (owner == g.MainNetlist && CNetList::IsMainOnlyTable(qint16(TableIndex()))) return true;
    const auto& choose = modGlobals::hooks().ChooseNetlistTab;
    return !choose || choose(*owner);
}

void TableEditorTemplate::Show()
{
    if (!UnderItsOwnTab()) return;
    if (!loaded_) {
        createWidgets();
        watchControlKeys();
        if (d_.docked) dockInWorkspace();
        else showInWorkspace();
        Form_Load();
    }
    // Rows its table gained or lost while the window was loaded (a file read
    // after the window came with its netlist) are all shown from the start;
    // a grid that knows its rows stays as it was (its selection, its edit).
    model_.catchUp();
    shown_ = true;
    QWidget* frame = frameWidget();
    // Closed with its frame's close box, the window itself was hidden inside
    // the frame: it comes back with it.
    if (sub_ && isHidden()) QWidget::show();
    // A window coming on screen comes up wide enough to show its first
    // column; one already on screen keeps the place the user gave it.
    const bool comingUp = !frame->isVisible();
    frame->show();
    if (docked_) {
        // Shown while a row is being typed in a table window (one a check
        // has refused too, which holds no edit mode), the docked window
        // leaves the keys there: the row stays in edit in its window.
        const std::vector<TableEditorForm*> typing = core::FormsWithRowInEdit();
        const bool typedElsewhere = std::any_of(typing.begin(), typing.end(), [this](const TableEditorForm* f) {
            return f != static_cast<const TableEditorForm*>(this);
        });
        if ((!modGlobals::g().EditInProgress && !typedElsewhere) || editing_) controller_.setFocus();
        return;
    }
    if (LayoutState == 2) frame->showMaximized();
    else if (LayoutState == 1) frame->showMinimized();
    // Laid out while the workspace had another size (a program read before
    // the main window took its place on screen): it comes up inside.
    else {
        if (comingUp) LayOutAsShown();
        modFormSupport::KeepInsideWorkspace(*frame);
    }
    if (!sub_) return;
    // Brought forward while the focus is elsewhere in the main window (the
    // docked window): the focus comes along, as with a click into the window.
    QWidget* focus = QApplication::focusWidget();
    QMdiArea* area = sub_->mdiArea();
    if (focus && area && focus->window() == frame->window() && !area->isAncestorOf(focus) && !frame->isMinimized())
        controller_.setFocus();
    core::ActivateChild(sub_);
}

void TableEditorTemplate::Hide()
{
    shown_ = false;
    dockEntered_ = false;
    // A window never loaded has nothing on screen; hiding the widget itself
    // would leave it hidden inside its frame once it is shown.
    if (!loaded_) return;
    // Its Find dialog goes with it: it would search a window not on screen.
    frmFind::CloseFor(this);
    frameWidget()->hide();
    // The keys leave with the window (the toolkit passes them on to the
    // next of its own widgets, hidden with it): to the main window, where a
    // window shown next takes them.
    if (QWidget* keys = QApplication::focusWidget(); keys && (keys == this || isAncestorOf(keys))) {
        if (QWidget* main = core::MainWidget(); main && main->isVisible()) main->setFocus();
        else keys->clearFocus();
    }
}

void TableEditorTemplate::Unload()
{
    if (!loaded_) return;
    // A forced close (the table goes): this window's unfinished edit is
    // abandoned; a row being typed in another window stays as it is.
    if (EditPending()) {
        RemovePendingInsertedRow();
        controller_.reopen();
        if (editing_) SetEditMode(false);
        else SetButtonsEnabled(true);
    }
    frmFind::CloseFor(this);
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
    // Both reread the rows: the reset has the status bar count them at once
    // when this is the window on screen (AutoGen, a detail dialog).
}

void TableEditorTemplate::CountRowsIfActive()
{
    core::IMainWindow* w = core::mainWindow();
    if (!w) return;
    // The status bar counts the active window; a window it still names after
    // the keys left it (its row given up as they left) would go stale there.
    if (w->ActiveChild() == this || modGlobals::StatusPanelText(3).startsWith(windowTitle() + QLatin1String(": ")))
        modGlobals::ShowRecordCount(true);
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
    // Activated by a click into the grid, or entered again while the grid
    // held the focus, the grid has had the focus since. The grid follows the
    // focus within the main window itself, so the answer does not depend on
    // when the window system reports the activation.
    gridFocused_ = TDBGrid1 && TDBGrid1->holdsFocus();
    OnActivate();
    call(readOnly_ ? hooks().DisableLineTools : hooks().EnableLineTools);
    if (d_.usesFindTool) call(hooks().EnableFindTool);
    modGlobals::ShowRecordCount(true);
}

void TableEditorTemplate::Form_Deactivate()
{
    if (d_.usesFindTool) call(hooks().DisableFindTool);
}

bool TableEditorTemplate::Form_QueryUnload()
{
    // This window's own row being typed (one a check refused too) is ended
    // as leaving its grid ends it: OK gives it up (an inserted row never
    // stays behind), Cancel keeps the window and the user in the row. A row
    // being typed in another window is not this window's to end.
    if (RowPendingHere() && !LeaveUnfinishedEdit()) {
        TakeKeysBack();
        return true;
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
    } else if (modGlobals::StatusPanelText(3).startsWith(windowTitle() + QLatin1String(": "))) {
        // A window shared by the netlists (Messages, the sequence) takes
        // its own count away with it, and no other window's.
        modGlobals::SetStatusPanelText(3, QString());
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
    frmFind::CloseFor(this);
    Form_Unload();
    loaded_ = false;
    shown_ = false;
    event->accept();
    // The keys leave this window (its grid hears of it) before the one left
    // on top is entered, as they leave it before a click into another window
    // enters that one.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        if (QWidget* around = frameWidget()->parentWidget()) around->setFocus();
    if (hooks().TableWindowClosed) hooks().TableWindowClosed(frameWidget());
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
