#include "shell/frmMDIMain.h"
#include "shell/dlgCustomizeToolbars.h"

#include "core/RowsInEdit.h"
#include "core/TableEditorForm.h"
#include "shell/modTableWindows.h"

#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "model/ITableWindow.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "platform/settingsstore.h"
#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolbarLayout.h"
#include "shell/ShellSettings.h"
#include "shell/ShellUi.h"
#include "shell/ToolbarRows.h"
#include "shell/frmA.h"
#include "shell/frmTutorial.h"
#include "shell/modGlobalsShell.h"
#include "shell/modTemplates.h"
#include "shell/modToolStates.h"
#include "shell/LockFile.h"
#include "shell/MainWorkspace.h"
#include "zev/ZevLists.h"
#include "programfile/CompiledImage.h"
#include "programfile/modFileManagement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {
QPointer<frmMDIMain>& theMain()
{
    static QPointer<frmMDIMain> m;
    return m;
}

// Twips per pixel of the program's layouts (96 dots per inch).
constexpr int kTwipsPerPixel = 15;

template <typename F>
void guarded(F&& step)
{
    try {
        step();
    } catch (...) {
        // Each shut-down step runs even when one before it failed.
    }
}
}  // namespace

frmMDIMain::frmMDIMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDIMain"));
    theMain() = this;
    setWindowTitle(QStringLiteral("Velkora ") + ports::applicationTitle());

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIWorkspace"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && !qobject_cast<QMenuBar*>(now)) keysBeforeMenuBar_ = now;
    });

    MainToolbars = new toolbars::ToolCollection(this);
    NetlistToolbars = new toolbars::ToolCollection(this, toolbars::netlistTableToolIds());
    connect(MainToolbars, &toolbars::ToolCollection::ToolClick, this,
            [this](const QString& id, int) { MainToolbars_ToolClick(id); });
    // The tab bar's copies forward to the main window's tools.
    connect(NetlistToolbars, &toolbars::ToolCollection::ToolClick, this,
            [this](const QString& id, int) { MainToolbars_ToolClick(id); });

    mnupopNetlist = new QMenu(this);
    mnupopNetlist->setObjectName(QStringLiteral("mnupopNetlist"));
    mnuPopNewNetlist = mnupopNetlist->addAction(QStringLiteral("&New Netlist Tab"));
    mnuPopDeleteNetlist = mnupopNetlist->addAction(QStringLiteral("D&elete Netlist Tab"));
    mnuPopRenameNetlist = mnupopNetlist->addAction(QStringLiteral("&Rename Netlist Tab"));
    connect(mnuPopNewNetlist, &QAction::triggered, this, [this] { MainToolbars_ToolClick(toolid::ID_NewNetlistTab); });
    connect(mnuPopDeleteNetlist, &QAction::triggered, this,
            [this] { MainToolbars_ToolClick(toolid::ID_DeleteNetlistTab); });
    connect(mnuPopRenameNetlist, &QAction::triggered, this,
            [this] { MainToolbars_ToolClick(toolid::ID_RenameNetlistTab); });

    // F10 opens the first menu of the menu bar (Alt and a menu's first letter
    // open that menu).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        for (QAction* a : menuBar()->actions())
            if (a->isVisible() && a->isEnabled()) {
                menuBar()->setActiveAction(a);
                break;
            }
    });

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // A panel shows what fits of its text: a long program path or record
        // count never widens the main window past the screen.
        panels_[i]->setMinimumWidth(1);
        bar->addPermanentWidget(panels_[i], i == 0 ? 0 : 1);
    }

    buildToolbars();
    // The toolbars take as many rows as they need.
    toolbarrows::Keep(*this);

    auto& u = shell::ui();
    u.main = this;
    u.MainToolbars = MainToolbars;
    u.NetlistToolbars = NetlistToolbars;
    u.mnuPopDeleteNetlist = mnuPopDeleteNetlist;
    u.mnuPopRenameNetlist = mnuPopRenameNetlist;
    u.StatusBar1 = bar;
    for (int i = 0; i < 3; ++i) {
        u.panels[i] = panels_[i];
        panels_[i]->setText(modGlobals::StatusPanelText(i + 1));
    }
    modGlobals::LayoutStatusPanels();
    core::DispatchActivation(mdiArea_);
    core::installMainWindow(this);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &frmMDIMain::Timer2_Timer);
    LockTimer = new QTimer(this);
    LockTimer->setObjectName(QStringLiteral("LockTimer"));
    LockTimer->setInterval(2000);
    connect(LockTimer, &QTimer::timeout, this, &frmMDIMain::LockTimer_Timer);
    LockTimer->start();

    resize(1024, 720);
    MDIForm_Load();
}

frmMDIMain::~frmMDIMain()
{
    // The toolbar customizing dialog, kept after Esc, goes while the main
    // window it tells about its end is still whole.
    delete dlgCustomizeToolbars::instanceOf(this);
    if (core::mainWindow() == this) core::installMainWindow(nullptr);
    auto& u = shell::ui();
    if (u.main == this) {
        u.MainToolbars = nullptr;
        u.NetlistToolbars = nullptr;
        u.StatusBar1 = nullptr;
    }
}

frmMDIMain* frmMDIMain::instance() { return theMain(); }

QMdiSubWindow* frmMDIMain::AddChildWindow(QWidget* w)
{
    QMdiSubWindow* sub = mdiArea_->addSubWindow(w);
    sub->show();
    return sub;
}

QWidget* frmMDIMain::KeysWidget() const
{
    QWidget* focus = focusWidget();
    if (qobject_cast<QMenuBar*>(focus)) return keysBeforeMenuBar_;
    // (A widget given the keys while the window was inactive moved no focus
    // the window heard of.)
    if (focus) keysBeforeMenuBar_ = focus;
    return focus;
}

QWidget* frmMDIMain::ActiveChild() const
{
    // The docked sequence window is the active child while the focus is in
    // it; otherwise the document area's active window is. A menu opened by
    // its access key holds the keys for a while: its commands act where they
    // were.
    if (const MainWorkspace* workspace = MainWorkspace::Of(*this)) {
        QWidget* docked = workspace->DockedSequenceWindow();
        QWidget* focus = KeysWidget();
        if (docked && focus && docked->isVisible() && (focus == docked || docked->isAncestorOf(focus))) return docked;
    }
    // A window hidden by a tab switch stays the area's active one until
    // another is activated; it is no longer the window on screen.
    QMdiSubWindow* sub = mdiArea_->activeSubWindow();
    if (!sub || sub->isHidden() || !sub->widget() || sub->widget()->isHidden()) return nullptr;
    return sub->widget();
}

bool frmMDIMain::DockWindow(QWidget* window)
{
    MainWorkspace* workspace = MainWorkspace::Of(*this);
    if (!workspace || !window) return false;
    workspace->DockSequenceWindow(window);
    return true;
}

void frmMDIMain::SetToolState(const QString& toolId, int state)
{
    if (MainToolbars && MainToolbars->Has(toolId)) MainToolbars->SetState(toolId, state);
}

void frmMDIMain::LayoutTabBar() { shell::tabBar().Resize(); }

void frmMDIMain::PaintStatusPanel(int panel, const QString& text)
{
    if (panel < 1 || panel > 3) return;
    if (QLabel* l = panels_[panel - 1]) {
        l->setText(text);
        l->repaint();
    }
}

QToolBar* frmMDIMain::toolbar(const QString& name) const
{
    for (QToolBar* t : toolbars_)
        if (t->objectName() == name) return t;
    return nullptr;
}

void frmMDIMain::buildToolbars()
{
    applyLayout(toolbars::defaultLayout());
    MainToolbars->AddView(menuBar());
}

void frmMDIMain::applyLayout(const toolbars::ToolbarLayout& layout)
{
    menuBar()->clear();
    for (QToolBar* t : toolbars_) {
        removeToolBar(t);
        delete t;
    }
    toolbars_.clear();
    for (const toolbars::ToolbarSpec& spec : layout.toolbars) {
        if (spec.name == QLatin1String("Menu Bar")) {
            MainToolbars->PopulateMenuBar(menuBar(), spec.tools);
            continue;
        }
        MakeToolbar(spec);
    }
    if (!layout.windowState.isEmpty()) restoreState(layout.windowState);
    // Toolbars made from a layout get the image size and caption style in force.
    setLgToolbarImages(lgImages_);
    setToolbarTextState(textState_);
}

void frmMDIMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The toolbars take the rows the new width asks for.
    toolbarrows::Relayout(*this);
}

toolbars::ToolbarLayout frmMDIMain::currentLayout()
{
    toolbars::ToolbarLayout l;
    toolbars::ToolbarSpec menu{QStringLiteral("Menu Bar"), true, {}};
    for (QAction* a : menuBar()->actions())
        if (!a->objectName().isEmpty()) menu.tools << a->objectName();
    l.toolbars << menu;
    for (QToolBar* t : toolbars_) {
        toolbars::ToolbarSpec s{t->objectName(), !t->isHidden(), {}};
        for (QAction* a : t->actions())
            s.tools << (a->isSeparator() ? toolbars::kSeparator : a->objectName());
        l.toolbars << s;
    }
    l.windowState = toolbarrows::SaveState(*this);
    return l;
}

void frmMDIMain::setLgToolbarImages(bool on)
{
    // Applied every time: toolbars rebuilt since the last call carry the
    // style's size, whatever the value held.
    lgImages_ = on;
    for (QToolBar* t : toolbars_) t->setIconSize(on ? QSize(24, 24) : QSize(16, 16));
}

void frmMDIMain::setToolbarTextState(int state)
{
    textState_ = state;
    const Qt::ToolButtonStyle style = state == 0   ? Qt::ToolButtonTextUnderIcon
                                      : state == 1 ? Qt::ToolButtonTextBesideIcon
                                                   : Qt::ToolButtonIconOnly;
    for (QToolBar* t : toolbars_) t->setToolButtonStyle(style);
}

// --- Start-up -------------------------------------------------------------

void frmMDIMain::MDIForm_Load()
{
    auto& g = modGlobals::g();
    setLgToolbarImages(shellsettings::LgTlbrImages());
    setToolbarTextState(shellsettings::TlbrTextState());

    toolbars::ToolbarLayout layout;
    if (toolbars::loadLayout(shellsettings::ToolbarLayoutFile(), layout)) applyLayout(layout);

    shell::tabBar().SetNetlistToolbarVisible(shellsettings::NetlistTlbrVisible());
    g.ProgramOpen = false;
    RestoreMainFormPlacement();
    const QString templatesBefore = settingsstore::GetSetting(
        CParamList::AppName, CParamList::UserSection, QStringLiteral("TemplatesDirectory"),
        CParamList::DefaultDataFolder() + QLatin1String("/Templates"));
    const bool templatesExisted = QDir(templatesBefore).exists();
    g.ParamList->LoadDirectoryParameters(1);
    // A templates folder made just now gets the default template, so that
    // File > New has something to offer.
    modTemplates::PlaceDefaultTemplate(g.ParamList->Val(QStringLiteral("TemplatesDirectory")).toString(),
                                       templatesExisted);
    g.ParamList->LoadCommParameters();
    LastProgramFolder = g.ParamList->Val(QStringLiteral("ProgramsDirectory")).toString();
    SequenceToolOff();
    QFont f = QApplication::font("QMenu");
    if (f.family() == QLatin1String("MS Sans Serif") && !f.bold() && !f.italic() && !f.strikeOut() && !f.underline())
        f.setFamily(QStringLiteral("Tahoma"));
    menuBar()->setFont(f);

    // No program yet: the tools of an open program are off.
    modToolStates::SetToolStatesNoFile();
    modToolStates::DisableFindTool();
    MainToolbars->SetEnabled(toolid::ID_AbortEdit, false);
}

void frmMDIMain::ShowYourself()
{
    statusBar()->setVisible(true);
    shell::tabBar().SetNetlistTlbrBelow(shellsettings::NetlistTlbrBelow());
    shell::tabBar().Resize();
}

void frmMDIMain::RestoreMainFormPlacement()
{
    setWindowTitle(QStringLiteral("Velkora ") + ports::applicationTitle());
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    const QSize designed = size();
    auto read = [](const char* key, int fallbackPx) {
        bool ok = false;
        const double twips = settingsstore::GetSetting(QStringLiteral("TAVO 6.0"), QStringLiteral("Default Settings"),
                                                       QLatin1String(key))
                                 .toDouble(&ok);
        return ok ? int(twips / kTwipsPerPixel) : fallbackPx;
    };
    const int left = read("Main Form Left", screen.width() / 2 - designed.width() / 2);
    const int top = read("Main Form Top", screen.height() / 2 - designed.height() / 2);
    const int width = read("Main Form Width", screen.width());
    const int height = read("Main Form Height", screen.height());
    setGeometry(left, top, width, height);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMDIMain::SaveMainFormPlacement()
{
    const QString app = QStringLiteral("TAVO 6.0");
    const QString section = QStringLiteral("Default Settings");
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    settingsstore::SaveSetting(app, section, QStringLiteral("Main Form Left"), QString::number(r.x() * kTwipsPerPixel));
    settingsstore::SaveSetting(app, section, QStringLiteral("Main Form Top"), QString::number(r.y() * kTwipsPerPixel));
    settingsstore::SaveSetting(app, section, QStringLiteral("Main Form Window State"), QString::number(state));
    if (state == 0) {
        settingsstore::SaveSetting(app, section, QStringLiteral("Main Form Width"),
                                   QString::number(r.width() * kTwipsPerPixel));
        settingsstore::SaveSetting(app, section, QStringLiteral("Main Form Height"),
                                   QString::number(r.height() * kTwipsPerPixel));
    }
}

// --- Shut-down ------------------------------------------------------------

bool frmMDIMain::MDIForm_QueryUnload()
{
    // The main window's close box ends the rows being typed as Exit does;
    // Cancel, there or at the save question, keeps the program and the rows.
    const core::RowsGivenUpScope givingUp;
    if (!PassRowsInEdit(toolid::ID_Exit, 0)) return true;
    bool saveAs = false;
    const int a = QuerySaveChanges(true, saveAs, false);
    if (a == 2) return true;
    core::DropRowsGivenUp();
    frmTutorial::EndWithProgram();
    auto& g = modGlobals::g();
    // The ".bin" this instance wrote goes, and nothing another instance wrote.
    if (g.ProgramOpen) guarded([] { compiledimage::RemoveWrittenFile(); });
    modToolStates::DisableDownloadTool();
    return false;
}

void frmMDIMain::MDIForm_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    auto& g = modGlobals::g();
    guarded([&] { toolbars::saveLayout(shellsettings::ToolbarLayoutFile(), currentLayout()); });
    guarded([&] {
        shellsettings::SetLgTlbrImages(lgImages_);
        shellsettings::SetNetlistTlbrVisible(shell::tabBar().NetlistToolbarVisible());
        shellsettings::SetTlbrTextState(textState_);
        shellsettings::SetNetlistTlbrBelow(shell::tabBar().NetlistTlbrBelow());
    });
    guarded([] { frmA::unloadInstance(); });
    guarded([] { zev::ReleaseZevGlobals(); });
    guarded([] { modGlobals::DestroyGlobals(); });
    guarded([&] {
        // Every other window, one pass over those open now.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows)
            if (w != this && w->isVisible() && w->windowTitle() != windowTitle()) w->close();
    });
    guarded([&] { SaveMainFormPlacement(); });
    // The lock this instance wrote is always deleted.
    guarded([&] {
        if (!g.LockedFilePath.isEmpty()) modGlobals::DeleteLockFile(g.LockedFilePath);
        g.LockedFilePath.clear();
    });
    g.ProgramOpen = false;
    g.ProgramFilePath.clear();
}

void frmMDIMain::closeEvent(QCloseEvent* event)
{
    if (!unloaded_ && MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

bool frmMDIMain::IsSequenceTableDisplayed() const { return modTableWindows::IsSequenceTableDisplayed(); }
