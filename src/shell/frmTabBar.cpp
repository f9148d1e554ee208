#include "shell/frmTabBar.h"

#include "model/CNetList.h"
#include "core/MainWindowCore.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"
#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolDefs.h"
#include "programfile/modNetlists.h"
#include "shell/ShellUi.h"
#include "shell/frmMDIMain.h"
#include "shell/TabStrip.h"
#include "shell/modNetlistTabs.h"
#include "core/RowsInEdit.h"
#include "shell/modTableWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <qdrawutil.h>

namespace {

// The splitter between the tab strip and the scroll bar (120 twips).
constexpr int kSplitterWidth = 8;
// The lines along the top edge of the bar.
constexpr int kTopMargin = 2;

// Keeps a flag set for the lifetime of the object.
struct FlagGuard {
    explicit FlagGuard(bool& f) : flag(f), before(f) { flag = true; }
    ~FlagGuard() { flag = before; }
    bool& flag;
    bool before;
};

}  // namespace

frmTabBar::frmTabBar(frmMDIMain* main, QWidget* parent) : QWidget(parent), main_(main)
{
    setObjectName(QStringLiteral("frmTabBar"));
    setWindowTitle(QStringLiteral("Tabs"));

    TabsViewport = new QWidget(this);
    TabsViewport->setObjectName(QStringLiteral("TabsViewport"));
    Tabs = new TabStrip(TabsViewport);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->installEventFilter(this);
    {
        FlagGuard g(programmatic_);
        Tabs->addTab(modNetlists::MainName);
    }
    connect(Tabs, &TabStrip::tabBarClicked, this, [this](int index) {
        if (index >= 0 && (QGuiApplication::mouseButtons() & Qt::LeftButton)) Tabs_Click(index);
    });
    connect(Tabs, &TabStrip::currentChanged, this, [this](int index) {
        // The current tab is in sight, however it was chosen.
        ShowCurrentTab();
        if (!programmatic_ && index >= 0) Tabs_Click(index);
    });

    Splitter = new QWidget(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setCursor(Qt::SplitHCursor);
    Splitter->setAutoFillBackground(true);
    Splitter->installEventFilter(this);
    Splitter->hide();

    scrScrollTabs = new QScrollBar(Qt::Horizontal, this);
    scrScrollTabs->setObjectName(QStringLiteral("scrScrollTabs"));
    scrScrollTabs->setMinimum(1);
    scrScrollTabs->setMaximum(1);
    scrScrollTabs->setSingleStep(1);
    scrScrollTabs->setFocusPolicy(Qt::NoFocus);
    scrScrollTabs->hide();
    connect(scrScrollTabs, &QScrollBar::valueChanged, this, [this](int value) {
        // The bar follows the strip while its range is set: a value held
        // inside a narrower range moves no tab (the current tab chosen after
        // the strip had scrolled to its end went out of sight again).
        if (updatingScroll_) return;
        SetFirstShownTab(value - 1);
        UpdateScrollBar();
    });

    NetlistToolbar = new QToolBar(QStringLiteral("Netlist"), this);
    NetlistToolbar->setObjectName(QStringLiteral("NetlistToolbars"));
    NetlistToolbar->setMovable(false);
    NetlistToolbar->setFloatable(false);
    NetlistToolbar->hide();

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(kTopMargin + Tabs->sizeHint().height() + 2);
    hide();
}

frmTabBar::~frmTabBar()
{
    // The shared actions belong to the main window's tool collection.
    if (NetlistToolbar) NetlistToolbar->clear();
}

QToolBar* frmTabBar::mainNetlistToolbar() const
{
    return main_ ? main_->toolbar(QStringLiteral("Netlist")) : nullptr;
}

void frmTabBar::setToolbarAvailable(QToolBar* bar, bool available)
{
    // Availability: whether the toolbar is offered among the main window's
    // toolbars (its entry in the toolbar menu).
    if (bar && bar->toggleViewAction()->isVisible() != available) bar->toggleViewAction()->setVisible(available);
}

void frmTabBar::SetNetlistTlbrBelow(bool below)
{
    if (belowSet_ && below_ == below) return;
    const bool belowBefore = belowSet_ && below_;
    belowSet_ = true;
    below_ = below;
    QToolBar* mainBar = mainNetlistToolbar();
    toolbars::ToolCollection* tools = main_ ? main_->MainToolbars : nullptr;
    if (below) {
        if (mainBar) {
            // Without a program the toolbar is hidden for want of one, not
            // by the user: what the user chose is kept.
            if (tabsVisible_) toolbarVisible_ = !mainBar->isHidden();
            if (!mainBar->isHidden()) mainBar->hide();
            setToolbarAvailable(mainBar, false);
            CopyToolbarTools(mainBar, NetlistToolbar);
        }
        if (tabsVisible_) {
            SetNetlistToolbarsShown(toolbarVisible_);
            if (tools) tools->SetState(toolid::ID_NetlistToolbar, toolbarVisible_ ? 1 : 0);
        }
    } else {
        // The toolbar moves back among the main window's toolbars as it was
        // below the tabs, shown or hidden, and the tool follows it.
        if (tabsVisible_ && belowBefore) toolbarVisible_ = shown_;
        SetNetlistToolbarsShown(false);
        if (mainBar) {
            if (tabsVisible_) {
                setToolbarAvailable(mainBar, true);
                if (mainBar->isHidden() == toolbarVisible_) mainBar->setVisible(toolbarVisible_);
                if (tools) tools->SetState(toolid::ID_NetlistToolbar, toolbarVisible_ ? 1 : 0);
            } else {
                if (!mainBar->isHidden()) mainBar->hide();
                setToolbarAvailable(mainBar, false);
            }
        }
    }
    Resize();
}

bool frmTabBar::NetlistToolbarVisible() const
{
    if (tabsVisible_) {
        if (below_) return shown_;
        if (QToolBar* bar = mainNetlistToolbar()) return !bar->isHidden();
    }
    return toolbarVisible_;
}

void frmTabBar::SetTabsVisible(bool visible)
{
    // What the user left on screen is kept while the toolbar is hidden for
    // want of a program.
    if (tabsVisible_ && !visible) toolbarVisible_ = NetlistToolbarVisible();
    tabsVisible_ = visible;
    QToolBar* mainBar = mainNetlistToolbar();
    toolbars::ToolCollection* tools = main_ ? main_->MainToolbars : nullptr;
    QMdiArea* area = main_ ? main_->MDIArea() : nullptr;
    if (visible) {
        show();
        if (area) area->setBackground(palette().brush(QPalette::Base));
        if (below_) {
            SetNetlistToolbarsShown(toolbarVisible_);
        } else if (mainBar) {
            if (toolbarVisible_) mainBar->show();
            setToolbarAvailable(mainBar, true);
        }
        if (tools) tools->SetState(toolid::ID_NetlistToolbar, toolbarVisible_ ? 1 : 0);
    } else {
        if (area) area->setBackground(palette().brush(QPalette::Dark));
        if (below_) {
            SetNetlistToolbarsShown(false);
        } else if (mainBar) {
            mainBar->hide();
            setToolbarAvailable(mainBar, false);
        }
        hide();
    }
    Resize();
}

void frmTabBar::SetNetlistToolbarsShown(bool shown)
{
    shown_ = shown;
    NetlistToolbar->setVisible(shown && below_);
}

int frmTabBar::LastShownTab() const
{
    const int count = Tabs->count();
    if (count == 0) return -1;
    const int width = TabsViewport->width();
    const int x0 = Tabs->tabRect(first_).x();
    int last = first_ - 1;
    for (int i = first_; i < count; ++i) {
        if (Tabs->tabRect(i).right() + 1 - x0 > width) break;
        last = i;
    }
    return last;
}

void frmTabBar::SetFirstShownTab(int index)
{
    const int count = Tabs->count();
    first_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    Tabs->move(count == 0 ? 0 : -Tabs->tabRect(first_).x(), 0);
}

frmTabBar::ScrollRange frmTabBar::ScrollRangeFor(int tabs, int first, int last)
{
    // A strip narrower than one tab still pages by one tab.
    const int shown = std::max(1, last - first + 1);
    if (shown >= tabs) return {1, shown};
    return {tabs - shown + 1, shown};
}

void frmTabBar::UpdateScrollBar()
{
    FlagGuard g(updatingScroll_);
    const ScrollRange r = ScrollRangeFor(Tabs->count(), first_, LastShownTab());
    scrScrollTabs->setMaximum(r.maximum);
    scrScrollTabs->setPageStep(r.largeChange);
}

void frmTabBar::placeChildren()
{
    const int w = width();
    const int tabRow = Tabs->sizeHint().height();
    Tabs->resize(Tabs->sizeHint().width(), tabRow);
    const bool fit = Tabs->count() == 0 || Tabs->sizeHint().width() <= w;
    if (fit) {
        scrollShown_ = false;
        Splitter->hide();
        scrScrollTabs->hide();
        TabsViewport->setGeometry(0, kTopMargin, w, tabRow);
        SetFirstShownTab(0);
    } else {
        scrollShown_ = true;
        const int left = std::clamp(int(w * splitRatio_), 0, std::max(0, w - kSplitterWidth));
        TabsViewport->setGeometry(0, kTopMargin, left, tabRow);
        Splitter->setGeometry(left, kTopMargin, kSplitterWidth, tabRow);
        const int barHeight = std::min(tabRow, scrScrollTabs->sizeHint().height());
        scrScrollTabs->setGeometry(left + kSplitterWidth, kTopMargin + (tabRow - barHeight) / 2,
                                   std::max(0, w - left - kSplitterWidth), barHeight);
        Splitter->show();
        scrScrollTabs->show();
    }
    if (NetlistToolbar->isVisibleTo(this))
        NetlistToolbar->setGeometry(0, kTopMargin + tabRow + 1, w, NetlistToolbar->sizeHint().height());
    update();
}

void frmTabBar::BeginAddingTabs()
{
    if (adding_++ == 0) resizeWaiting_ = false;
}

void frmTabBar::EndAddingTabs()
{
    if (adding_ == 0 || --adding_ > 0) return;
    if (resizeWaiting_) {
        resizeWaiting_ = false;
        Resize();
    }
}

void frmTabBar::Resize()
{
    if (adding_ > 0) {
        resizeWaiting_ = true;
        return;
    }
    if (!tabsVisible_) return;
    const int tabRow = Tabs->sizeHint().height();
    int height = kTopMargin + tabRow + 2;
    if (NetlistToolbar->isVisibleTo(this)) height += NetlistToolbar->sizeHint().height();
    if (this->height() != height) setFixedHeight(height);
    placeChildren();
    UpdateScrollBar();
    if (scrollShown_) {
        // No empty room after the last tab while tabs are out of sight before
        // the first: the count shown may change as the strip scrolls, so
        // settle on the range once more.
        for (int pass = 0; pass < 2; ++pass) {
            if (first_ + 1 > scrScrollTabs->maximum()) {
                scrScrollTabs->setValue(scrScrollTabs->maximum());
                SetFirstShownTab(scrScrollTabs->value() - 1);
            }
            UpdateScrollBar();
        }
    }
    ShowCurrentTab();
}

void frmTabBar::ShowCurrentTab()
{
    if (adding_ > 0 || !tabsVisible_ || !scrollShown_) return;
    const int current = Tabs->currentIndex();
    if (current < 0) return;
    int first = first_;
    if (current < first) {
        first = current;
    } else if (current > LastShownTab()) {
        // The current tab the last one shown: as many tabs before it as fit.
        const int width = TabsViewport->width();
        const int right = Tabs->tabRect(current).right() + 1;
        first = current;
        while (first > 0 && right - Tabs->tabRect(first - 1).x() <= width) --first;
    } else {
        return;
    }
    SetFirstShownTab(first);
    UpdateScrollBar();
    FlagGuard g(updatingScroll_);
    scrScrollTabs->setValue(first_ + 1);
}

void frmTabBar::Tabs_Click(int index)
{
    auto& g = modGlobals::g();
    if (index < 0 || index >= Tabs->count() || index == refusedTab_) return;
    QString name = modNames::NameKey(Tabs->tabText(index));
    if (!g.CurrentNetlist || !modNames::SameName(name, g.CurrentNetlist->NetlistName())) {
        // The switch hides windows and brings others forward: the rows being
        // typed, wherever they are, are ended first as leaving their grid
        // ends them; Cancel stays on the tab and in the row.
        if (!core::PassRowsInEdit(core::RowsInEdit::End)) {
            refusedTab_ = index;
            restoreCurrentTab();
            QTimer::singleShot(0, this, [this] {
                refusedTab_ = -1;
                restoreCurrentTab();
            });
            return;
        }
        modNetlists::SelectNetlist(name);
    } else if (g.CurrentNetlist->netlistType == 1 && !ManualNetlistWindowsMayCome()) {
        return;
    }
    CNetList* n = g.CurrentNetlist;
    if (n && n->netlistType == 1) {
        if (n->FixtureTable && n->FixtureTable->TableForm) n->FixtureTable->TableForm->Show();
        if (n->CodeTable && n->CodeTable->TableForm) {
            n->CodeTable->TableForm->Show();
            n->CodeTable->TableForm->SetFocus();
        }
        setManualColour(true);
    } else {
        setManualColour(false);
    }
    // The tab's own windows hidden and none of the new one's shown: what
    // stays on screen (MAIN's shared windows) keeps its tools.
    if (n && n->VisibleCount() == 0 && n->netlistType != 1) modTableWindows::ToolsForWhatStays();
    // The status bar counts the rows of the window now on screen, if any.
    modGlobals::ShowRecordCount(true);
}

bool frmTabBar::ChooseTab(int index)
{
    if (index < 0 || index >= Tabs->count()) return false;
    Tabs_Click(index);
    return Tabs->currentIndex() == index;
}

bool frmTabBar::ManualNetlistWindowsMayCome()
{
    // Its tab chosen again, the manual netlist's windows come forward (the
    // fixture window over the code window before the keys go back to it):
    // the rows being typed, the code window's too, are ended as leaving
    // their grid ends them; Cancel leaves every window where it was and the
    // user in the row.
    return core::PassRowsInEdit(core::RowsInEdit::LeaveGrid);
}

void frmTabBar::Tabs_MouseUp(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton || !main_ || !main_->mnupopNetlist) return;
    main_->mnupopNetlist->popup(globalPos);
}

void frmTabBar::Splitter_MouseDown()
{
    dragging_ = true;
    QPalette p = Splitter->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    Splitter->setPalette(p);
}

void frmTabBar::Splitter_MouseMove(int x)
{
    if (!dragging_) return;
    const int w = width();
    const int left = std::clamp(Splitter->x() - kSplitterWidth / 2 + x, 0, std::max(0, w - kSplitterWidth));
    Splitter->move(left, Splitter->y());
    TabsViewport->resize(left, TabsViewport->height());
    scrScrollTabs->setGeometry(left + kSplitterWidth, scrScrollTabs->y(), std::max(0, w - left - kSplitterWidth),
                               scrScrollTabs->height());
    update();
    UpdateScrollBar();
}

void frmTabBar::Splitter_MouseUp()
{
    dragging_ = false;
    Splitter->setPalette(palette());
    if (width() > 0) splitRatio_ = double(Splitter->x()) / width();
    Splitter->update();
}

QStringList frmTabBar::CopyToolbarTools(const QStringList& source)
{
    QStringList out;
    bool pendingSeparator = false;
    for (qsizetype i = source.size() - 1; i >= 0; --i) {
        if (source[i] == toolbars::kSeparator) {
            pendingSeparator = true;
            continue;
        }
        out.prepend(source[i]);
        if (pendingSeparator) {
            out.insert(1, toolbars::kSeparator);
            pendingSeparator = false;
        }
    }
    return out;
}

void frmTabBar::CopyToolbarTools(QToolBar* source, QToolBar* target)
{
    if (!source || !target) return;
    const QList<QAction*> before = target->actions();
    target->clear();
    for (QAction* a : before)
        if (a->isSeparator() && a->parent() == target) delete a;

    QStringList ids;
    QHash<QString, QAction*> byId;
    for (QAction* a : source->actions()) {
        if (a->isSeparator()) {
            ids << toolbars::kSeparator;
            continue;
        }
        ids << a->objectName();
        byId.insert(a->objectName(), a);
    }
    for (const QString& id : CopyToolbarTools(ids)) {
        if (id == toolbars::kSeparator)
            target->addSeparator();
        else if (QAction* a = byId.value(id))
            target->addAction(a);
    }

    // The copy looks like the main window's toolbar and follows its changes.
    target->setIconSize(source->iconSize());
    target->setToolButtonStyle(source->toolButtonStyle());
    disconnect(styleLink_);
    disconnect(sizeLink_);
    styleLink_ = connect(source, &QToolBar::toolButtonStyleChanged, target, &QToolBar::setToolButtonStyle);
    sizeLink_ = connect(source, &QToolBar::iconSizeChanged, this, [this, target](const QSize& s) {
        target->setIconSize(s);
        Resize();
    });
}

void frmTabBar::addTab(const QString& caption)
{
    FlagGuard g(programmatic_);
    Tabs->addTab(caption);
}

void frmTabBar::removeTab(int index)
{
    FlagGuard g(programmatic_);
    if (index < 0 || index >= Tabs->count()) return;
    Tabs->removeTab(index);
    if (colouredTab_ == index) colouredTab_ = -1;
    else if (colouredTab_ > index) --colouredTab_;
    // The tabs after it moved left: the current one stays in sight.
    ShowCurrentTab();
}

void frmTabBar::setCurrentTab(int index)
{
    FlagGuard g(programmatic_);
    if (index >= 0 && index < Tabs->count()) Tabs->setCurrentIndex(index);
}

void frmTabBar::restoreCurrentTab()
{
    const CNetList* n = modGlobals::g().CurrentNetlist;
    if (!n) return;
    for (int i = 0; i < Tabs->count(); ++i)
        if (modNames::SameName(Tabs->tabText(i), n->NetlistName())) {
            setCurrentTab(i);
            return;
        }
}

void frmTabBar::setManualColour(bool manual)
{
    manual_ = manual;
    // Only the current tab has a colour of its own: the one coloured before
    // goes back to the default.
    const int current = Tabs->currentIndex();
    if (colouredTab_ >= 0 && colouredTab_ < Tabs->count() && colouredTab_ != current)
        Tabs->setTabTextColor(colouredTab_, QColor());
    colouredTab_ = current;
    if (current >= 0) Tabs->setTabTextColor(current, manual ? QColor(0, 0, 255) : QColor(0, 0, 0));
}

void frmTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resize();
}

void frmTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A highlight along the top edge, and below it a shadow line over the
    // scroll bar's part while the scroll bar is shown.
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 0, width(), 0);
    if (scrollShown_) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(Splitter->x(), 1, width(), 1);
    }
}

bool frmTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tabs && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        Tabs_MouseUp(m->button(), m->globalPosition().toPoint());
    } else if (watched == Splitter) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Splitter_MouseDown();
            return true;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
                Splitter_MouseMove(int(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        case QEvent::MouseButtonRelease:
            Splitter_MouseUp();
            return true;
        case QEvent::Paint: {
            QPainter p(Splitter);
            p.fillRect(Splitter->rect(), Splitter->palette().window());
            qDrawShadePanel(&p, Splitter->rect(), Splitter->palette(), false, 1);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- The tab bar as the shell and the netlist commands see it ---------------

namespace {

class TabBarShell : public shell::ITabBar {
public:
    explicit TabBarShell(frmTabBar* bar) : bar_(bar) {}
    void SetTabsVisible(bool v) override
    {
        if (bar_) bar_->SetTabsVisible(v);
    }
    bool TabsVisible() const override { return bar_ && bar_->TabsVisible(); }
    void SetNetlistTlbrBelow(bool v) override
    {
        if (bar_) bar_->SetNetlistTlbrBelow(v);
    }
    bool NetlistTlbrBelow() const override { return bar_ && bar_->NetlistTlbrBelow(); }
    void SetNetlistToolbarVisible(bool v) override
    {
        if (bar_) bar_->SetNetlistToolbarVisible(v);
    }
    bool NetlistToolbarVisible() const override { return bar_ && bar_->NetlistToolbarVisible(); }
    void SetNetlistToolbarsShown(bool v) override
    {
        if (bar_) bar_->SetNetlistToolbarsShown(v);
    }
    bool NetlistToolbarsShown() const override { return bar_ && bar_->NetlistToolbarsShown(); }
    void Resize() override
    {
        if (bar_) bar_->Resize();
    }

private:
    QPointer<frmTabBar> bar_;
};

}  // namespace

class TabBarStrip : public shell::NetlistTabStrip {
public:
    explicit TabBarStrip(frmTabBar* bar) : bar_(bar) {}
    int Count() const override { return bar_ ? bar_->Tabs->count() : 0; }
    QString Caption(int index) const override { return bar_ ? bar_->Tabs->tabText(index) : QString(); }
    void SetCaption(int index, const QString& caption) override
    {
        if (bar_ && index >= 0 && index < bar_->Tabs->count()) bar_->Tabs->setTabText(index, caption);
    }
    void AddTab(const QString& caption) override
    {
        if (bar_) bar_->addTab(caption);
    }
    void RemoveTab(int index) override
    {
        if (bar_) bar_->removeTab(index);
    }
    int CurrentIndex() const override { return bar_ ? bar_->Tabs->currentIndex() : -1; }
    void SetCurrentIndex(int index) override
    {
        if (bar_) bar_->setCurrentTab(index);
    }
    void SetManualColour(bool manual) override
    {
        if (bar_) bar_->setManualColour(manual);
    }
    bool ChooseTab(int index) override { return bar_ ? bar_->ChooseTab(index) : NetlistTabStrip::ChooseTab(index); }
    bool ManualColour() const override { return bar_ && bar_->manual_; }
    void Relayout() override
    {
        if (bar_) bar_->Resize();
    }
    void BeginAddingTabs() override
    {
        if (bar_) bar_->BeginAddingTabs();
    }
    void EndAddingTabs() override
    {
        if (bar_) bar_->EndAddingTabs();
    }

private:
    QPointer<frmTabBar> bar_;
};

void frmTabBar::InstallAsShellTabBar()
{
    // What the shell set before the bar existed carries over; the placement
    // of the toolbar is left to its first assignment, which always acts.
    const shell::ITabBar& before = shell::tabBar();
    toolbarVisible_ = before.NetlistToolbarVisible();
    const bool tabsWereVisible = before.TabsVisible();
    shell::installTabBar(std::make_shared<TabBarShell>(this));
    shell::installTabStrip(std::make_shared<TabBarStrip>(this));
    if (tabsWereVisible) SetTabsVisible(true);
}
