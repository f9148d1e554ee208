/*
 * Builds the main window's central area: a splitter with a pane for the docked sequence window on
 * the left and, on the right, a frame holding the document area above the tab bar.
 * InstallMainWindowFrame starts it, and Install moves the existing QMdiArea into the new
 * workspace. From then on an event filter keeps the pane in step with its window and the document
 * windows inside their area. The functions at the end open documents and web addresses through a
 * replaceable opener, falling back on the desktop's.
 */
#include "shell/MainWorkspace.h"

#include "core/MainWindowCore.h"
#include "platform/ports.h"
#include "shell/ToolbarAppearance.h"
#include "shell/frmMDIMain.h"
#include "shell/frmTabBar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

MainWorkspace::MainWorkspace(frmMDIMain& main, QMdiArea* area) : QWidget(&main), mdiArea(area)
{
    setObjectName(QStringLiteral("MainWorkspace"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("WorkspaceSplitter"));
    Splitter->setChildrenCollapsible(false);
    outer->addWidget(Splitter);

    SequencePane = new QWidget(Splitter);
    SequencePane->setObjectName(QStringLiteral("SequencePane"));
    auto* paneLayout = new QVBoxLayout(SequencePane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until a docked window is visible, so that an empty pane takes no width.
    SequencePane->hide();

    WorkspaceFrame = new QFrame(Splitter);
    WorkspaceFrame->setObjectName(QStringLiteral("WorkspaceFrame"));
    WorkspaceFrame->setFrameShape(QFrame::StyledPanel);
    WorkspaceFrame->setFrameShadow(QFrame::Sunken);
    auto* column = new QVBoxLayout(WorkspaceFrame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    area->setParent(WorkspaceFrame);
    column->addWidget(area, 1);
    TabBar = new frmTabBar(&main, WorkspaceFrame);
    column->addWidget(TabBar, 0);

    Splitter->addWidget(SequencePane);
    Splitter->addWidget(WorkspaceFrame);
    // Extra width goes to the document area, while the pane keeps its own when the window grows.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);

    // Clicks on the empty document area arrive at the viewport, not at the QMdiArea itself.
    area->viewport()->installEventFilter(this);
    SequencePane->installEventFilter(this);
}

MainWorkspace::~MainWorkspace()
{
    if (sequenceWindow_) {
        // Children are deleted with their parent, so the docked window is taken out to survive the
        // workspace. The filter goes first; otherwise hiding the window would call back into this
        // object during its destruction.
        sequenceWindow_->removeEventFilter(this);
        sequenceWindow_->hide();
        sequenceWindow_->setParent(nullptr);
    }
}

MainWorkspace* MainWorkspace::Install(frmMDIMain& main)
{
    if (MainWorkspace* w = Of(main)) return w;
    QMdiArea* area = main.MDIArea();
    if (!area) return nullptr;
    // takeCentralWidget releases the area without deleting it, whereas setCentralWidget deletes a
    // central widget that it replaces.
    if (main.centralWidget() == area) main.takeCentralWidget();
    auto* w = new MainWorkspace(main, area);
    main.setCentralWidget(w);
    return w;
}

MainWorkspace* MainWorkspace::Of(const frmMDIMain& main)
{
    // Finds the workspace by the object name set in the constructor and only among direct
    // children, so changing the name or the parent would make Install build a second one.
    return main.findChild<MainWorkspace*>(QStringLiteral("MainWorkspace"), Qt::FindDirectChildrenOnly);
}

double MainWorkspace::MDIWorkspaceWidthPx() const { return mdiArea ? mdiArea->width() : 0.0; }

double MainWorkspace::MDIWorkspaceHeightPx() const
{
    // isVisibleTo asks whether the tab bar would show with its frame, so its height counts even
    // before the main window is on screen. An area 600 high with a 24 pixel tab bar gives 624.
    return (mdiArea ? mdiArea->height() : 0.0) + (TabBar && TabBar->isVisibleTo(WorkspaceFrame) ? TabBar->height() : 0);
}

void MainWorkspace::DockSequenceWindow(QWidget* window)
{
    if (!window || window == sequenceWindow_) return;
    if (sequenceWindow_) sequenceWindow_->removeEventFilter(this);
    sequenceWindow_ = window;
    window->setParent(SequencePane);
    SequencePane->layout()->addWidget(window);
    window->installEventFilter(this);
    // A window docked while hidden leaves the pane hidden; the event filter shows it later.
    SequencePane->setVisible(!window->isHidden());
}

void MainWorkspace::MDIForm_Click()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->objectName() == QLatin1String("frmFind") && w->isVisible()) w->close();
}

void MainWorkspace::KeepWindowsInside()
{
    if (!mdiArea) return;
    // Minimized and maximized windows are left out, as the area itself places those.
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->isVisible() && !sub->isMinimized() && !sub->isMaximized()) core::KeepInsideWorkspace(*sub);
}

bool MainWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    if (mdiArea && watched == mdiArea->viewport() && event->type() == QEvent::MouseButtonPress) {
        MDIForm_Click();
    } else if (watched == SequencePane) {
        // The docked window shown or widened: the document area has less
        // room, which its windows are fitted into once it is laid out.
        const bool wider = event->type() == QEvent::Resize &&
                           static_cast<QResizeEvent*>(event)->size().width() >
                               static_cast<QResizeEvent*>(event)->oldSize().width();
        // The timer is bound to this object, so it does not fire into a workspace that has been
        // deleted meanwhile.
        if (event->type() == QEvent::Show || wider) QTimer::singleShot(0, this, &MainWorkspace::KeepWindowsInside);
    } else if (watched == sequenceWindow_) {
        // These events tell of the window's own show and hide even while its parent is hidden. A
        // plain Show would not arrive from inside a hidden pane, which would then never open.
        if (event->type() == QEvent::ShowToParent)
            SequencePane->show();
        else if (event->type() == QEvent::HideToParent)
            SequencePane->hide();
    }
    // Events are only observed; the base class returns false, so each goes on to its widget.
    return QWidget::eventFilter(watched, event);
}

namespace shell {

void InstallMainWindowFrame(frmMDIMain& main)
{
    // A second call returns here, before the toolbar images and the tab bar are set up again.
    if (MainWorkspace::Of(main)) return;
    if (main.MainToolbars) ToolbarAppearance::ApplyImages(*main.MainToolbars);
    MainWorkspace* w = MainWorkspace::Install(main);
    if (!w) return;
    w->TabBar->InstallAsShellTabBar();
}

// Of these codes OpenDocument itself produces 2 and 31; a code without its own case gets the
// general text.
QString OpenDocumentMessage(int code, const QString& viewerName)
{
    switch (code) {
    case 2:
        return viewerName + QStringLiteral(" was not found.") + QStringLiteral("It is needed in order to view this selection.");
    case 3:
        return QStringLiteral("Path not found");
    case 5:
        return QStringLiteral("Access denied");
    case 8:
        return QStringLiteral("Out of memory");
    case 11:
        return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26:
        return QStringLiteral("A sharing violation occurred");
    case 27:
        return QStringLiteral("Incomplete or invalid file association. ") + viewerName +
               QStringLiteral(" is needed in order to view this selection.");
    case 28:
        return QStringLiteral("DDE Time out");
    case 29:
        return QStringLiteral("DDE transaction failed");
    case 30:
        return QStringLiteral("DDE busy");
    case 31:
        return QStringLiteral("No association for file extension. ") + viewerName +
               QStringLiteral(" is needed in order to view this selection.");
    case 32:
        return QStringLiteral("DLL not found");
    default:
        return QStringLiteral("An unknown error has occurred.");
    }
}

namespace {
DocumentOpener& opener()
{
    // Empty until one is installed, and an empty opener means QDesktopServices is used. Installing
    // an empty one goes back to that.
    static DocumentOpener o;
    return o;
}
}  // namespace

void installDocumentOpener(DocumentOpener o) { opener() = std::move(o); }

bool OpenUrl(const QUrl& url) { return opener() ? opener()(url) : QDesktopServices::openUrl(url); }

int OpenDocument(const QString& path, const QString& viewerName)
{
    // Codes above 32 mean success, so 33 stands unless a step fails: a missing file or an empty
    // path gives 2, and a refused opening gives 31. Either shows its message before the code is
    // returned.
    int code = 33;
    if (!QFileInfo::exists(path)) {
        code = 2;
    } else {
        // A relative path is made absolute first, since the URL built from it would otherwise be
        // relative too.
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
        if (!opened) code = 31;
    }
    if (code <= 32)
        ports::MsgBox(OpenDocumentMessage(code, viewerName), ports::Buttons::OK, ports::Icon::None,
                      ports::applicationTitle());
    return code;
}

}  // namespace shell
