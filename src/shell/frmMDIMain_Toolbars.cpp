// The main window's toolbar operations for the customise dialog: list, show
// and hide, add, remove, rename and reset toolbars, place a tool dropped
// from the dialog's commands list, and the session options (grey icons until
// the mouse is over them, screen tips on the toolbars, menu animations).
#include "shell/frmMDIMain.h"

#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolbarLayout.h"
#include "shell/ToolbarCustomizing.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace {

// The customise state of one main window: which toolbars refuse drops, the
// session options, and the filter that takes drops and keeps the options.
class ToolbarSession : public QObject {
public:
    // The session is a child of the main window and goes with it. The filter sits on the
    // application rather than on single widgets, so it also sees the buttons of toolbars that are
    // made or refilled later.
    explicit ToolbarSession(frmMDIMain* main) : QObject(main), main_(main)
    {
        // of() finds the session by this name; without it, each call would make another session
        // with default options and another filter.
        setObjectName(QStringLiteral("ToolbarSession"));
        qApp->installEventFilter(this);
    }
    ~ToolbarSession() override
    {
        // qApp is null once the application object is gone, which can come before this destructor.
        if (qApp) qApp->removeEventFilter(this);
    }

    // Makes the session on first use and returns the same one afterwards. The const_cast lets
    // const getters such as GrayIcons() come through here, although the first call adds a child to
    // the window.
    static ToolbarSession& of(const frmMDIMain& main)
    {
        auto* s = main.findChild<ToolbarSession*>(QStringLiteral("ToolbarSession"), Qt::FindDirectChildrenOnly);
        if (!s) s = new ToolbarSession(const_cast<frmMDIMain*>(&main));
        return *s;
    }

    bool customizing = false;
    // Keyed by object name, the same key that drop() looks up.
    QSet<QString> refusing;  // toolbar names that take no drops now
    bool grayIcons = false;
    bool screenTips = true;
    int menuAnimation = 0;

    // The toolbar of ours that a tool button sits on; null otherwise.
    QToolBar* barOf(QObject* o) const
    {
        // Checks the chain button, toolbar, main window, so tool buttons in dialogs or inside
        // other widgets give null and keep their normal behaviour.
        auto* button = qobject_cast<QToolButton*>(o);
        if (!button) return nullptr;
        auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
        return bar && bar->parentWidget() == main_ ? bar : nullptr;
    }

    // Takes the pixmap drawn for the disabled state and makes it the normal picture of a new icon,
    // so a button looks grey while it stays enabled. A null icon comes back as it is.
    static QIcon greyed(const QIcon& icon, const QSize& size)
    {
        if (icon.isNull()) return icon;
        QIcon out;
        out.addPixmap(icon.pixmap(size, QIcon::Disabled));
        return out;
    }

    // Sets the icon on the button and never on the action. The action keeps its coloured icon as
    // the source to restore from, and other places that show the same action don't turn grey.
    // Buttons without a default action are skipped.
    void applyGray(QToolBar& bar)
    {
        for (QToolButton* b : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            QAction* a = b->defaultAction();
            if (!a) continue;
            b->setIcon(grayIcons ? greyed(a->icon(), bar.iconSize()) : a->icon());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ToolTip:
            // Returning true swallows the event, so the tip isn't shown. Enter and Leave below
            // fall through to false instead, because the button still needs them for its own hover
            // look.
            if (!screenTips && barOf(watched)) return true;
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            if (grayIcons) {
                if (QToolBar* bar = barOf(watched)) {
                    auto* b = static_cast<QToolButton*>(watched);
                    if (QAction* a = b->defaultAction())
                        b->setIcon(e->type() == QEvent::Enter ? a->icon() : greyed(a->icon(), bar->iconSize()));
                }
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves all
            // three types.
            if (auto* bar = qobject_cast<QToolBar*>(watched); bar && bar->parentWidget() == main_)
                return drop(*bar, static_cast<QDropEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A tool ID as plain text, dropped while the customise dialog is open, on
    // a toolbar that takes it.
    bool drop(QToolBar& bar, QDropEvent* e)
    {
        const QString id = e->mimeData() ? e->mimeData()->text().trimmed() : QString();
        const toolbars::ToolDef* d = toolbars::findToolDef(id);
        // The order matters: d is null for text that is no known tool ID, and must be tested
        // before d->kind is read.
        const bool takes = customizing && d && !refusing.contains(bar.objectName()) &&
                           toolbarcustomizing::AcceptsTool(bar.objectName(), d->kind);
        if (!takes) {
            // A refused drag is still reported as handled, so the toolbar's own handlers don't get
            // to answer it.
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Enter and move only tell the drag source whether the tool would be taken; the toolbar
        // changes on the drop alone.
        if (e->type() == QEvent::Drop)
            main_->PlaceTool(bar.objectName(), d->id, frmMDIMain::ToolIndexAt(bar, e->position().toPoint()));
        return true;
    }

    frmMDIMain* main_;
};

}  // namespace

QStringList frmMDIMain::ToolbarNames() const
{
    QStringList names{toolbarcustomizing::kMenuBar};
    for (QToolBar* t : toolbars_) names << t->objectName();
    return names;
}

bool frmMDIMain::ToolbarVisible(const QString& name) const
{
    if (name == toolbarcustomizing::kMenuBar) return true;
    QToolBar* t = toolbar(name);
    // Uses isHidden() rather than isVisible(), so a toolbar counts as shown even while the main
    // window itself isn't on screen yet. An unknown name gives false.
    return t && !t->isHidden();
}

void frmMDIMain::SetToolbarVisible(const QString& name, bool visible)
{
    // The menu bar is never hidden here.
    if (QToolBar* t = toolbar(name)) t->setVisible(visible);
}

QToolBar* frmMDIMain::MakeToolbar(const toolbars::ToolbarSpec& spec)
{
    auto* t = new QToolBar(spec.name, this);
    t->setObjectName(spec.name);
    FillToolbar(*t, spec.tools);
    addToolBar(Qt::TopToolBarArea, t);
    // Set before the signal is connected below, so the starting visibility isn't reported as a
    // change.
    t->setVisible(spec.visible);
    t->setAcceptDrops(true);
    // An empty toolbar stays wide enough to drop a first tool on.
    t->setMinimumWidth(40);
    toolbars_ << t;
    MainToolbars->AddView(t);
    connect(t, &QToolBar::visibilityChanged, this, [this, t](bool visible) {
        // The name is read when the signal fires, so a renamed toolbar reports its new name.
        // Nothing is reported once unloaded_ is set.
        if (!unloaded_) MainToolbars_ToolbarVisibilityChange(visible ? 3 : 0, t->objectName(), QString());
    });
    ToolbarSession::of(*this);  // takes drops and keeps the session options
    return t;
}

// Replaces the whole content in the order of the list. IDs the tool collection doesn't have are
// left out silently, so the toolbar can end up shorter than the list.
void frmMDIMain::FillToolbar(QToolBar& t, const QStringList& tools)
{
    t.clear();
    for (const QString& id : tools) {
        if (id == toolbars::kSeparator)
            t.addSeparator();
        else if (QAction* a = MainToolbars->Has(id) ? MainToolbars->Tool(id) : nullptr)
            t.addAction(a);
    }
}

// Needed after each change of tools, since new buttons start with their action's plain icon.
// Greying comes last because applyGray() draws at the toolbar's current icon size.
void frmMDIMain::RefreshToolbarLooks()
{
    setLgToolbarImages(lgImages_);
    setToolbarTextState(textState_);
    ToolbarSession& s = ToolbarSession::of(*this);
    for (QToolBar* t : toolbars_) s.applyGray(*t);
}

bool frmMDIMain::AddToolbar(const QString& name)
{
    // Names are compared without case, and ToolbarNames() includes the menu bar, so its name is
    // taken too. The netlist toolbar's name is reserved even while no such toolbar is listed.
    if (name.isEmpty() || ToolbarNames().contains(name, Qt::CaseInsensitive) ||
        name.compare(toolbarcustomizing::kNetlistToolbar, Qt::CaseInsensitive) == 0)
        return false;
    MakeToolbar(toolbars::ToolbarSpec{name, true, {}});
    RefreshToolbarLooks();
    return true;
}

bool frmMDIMain::RemoveToolbar(const QString& name)
{
    if (toolbarcustomizing::IsBuiltInToolbar(name)) return false;
    QToolBar* t = toolbar(name);
    if (!t) return false;
    // Taken off the list first, so that loops over toolbars_ no longer reach a toolbar awaiting
    // deletion.
    toolbars_.removeAll(t);
    removeToolBar(t);
    t->clear();  // the actions belong to the tool collection
    t->deleteLater();
    return true;
}

bool frmMDIMain::RenameToolbar(const QString& name, const QString& newName)
{
    if (toolbarcustomizing::IsBuiltInToolbar(name) || newName.isEmpty()) return false;
    QToolBar* t = toolbar(name);
    if (!t) return false;
    // The toolbar's own entry is skipped, so a change of case alone is allowed: "parts" can become
    // "Parts" unless another toolbar has that name.
    for (const QString& other : ToolbarNames())
        if (other != name && other.compare(newName, Qt::CaseInsensitive) == 0) return false;
    if (newName.compare(toolbarcustomizing::kNetlistToolbar, Qt::CaseInsensitive) == 0) return false;
    t->setObjectName(newName);
    t->setWindowTitle(newName);
    return true;
}

bool frmMDIMain::ResetToolbar(const QString& name)
{
    const toolbars::ToolbarLayout defaults = toolbars::defaultLayout();
    // Null when the default layout has no toolbar of this name.
    const toolbars::ToolbarSpec* spec = defaults.find(name);
    if (name == toolbarcustomizing::kMenuBar) {
        menuBar()->clear();
        MainToolbars->PopulateMenuBar(menuBar(), spec ? spec->tools : QStringList());
        return true;
    }
    QToolBar* t = toolbar(name);
    if (!t) return false;
    // A toolbar of the user's has no tools of its own to go back to.
    FillToolbar(*t, spec ? spec->tools : QStringList());
    RefreshToolbarLooks();
    return true;
}

// Separators come back as kSeparator, the form FillToolbar() reads. On the menu bar, entries
// without an object name are left out.
QStringList frmMDIMain::ToolbarTools(const QString& name) const
{
    QStringList out;
    if (name == toolbarcustomizing::kMenuBar) {
        for (QAction* a : menuBar()->actions())
            if (!a->objectName().isEmpty()) out << a->objectName();
        return out;
    }
    if (QToolBar* t = toolbar(name))
        for (QAction* a : t->actions()) out << (a->isSeparator() ? toolbars::kSeparator : a->objectName());
    return out;
}

// Returns the index of the first visible item whose middle lies beyond pos, or -1 for after the
// last. With buttons 20 pixels wide at x = 0, 20 and 40, x = 25 is past the first middle (9) but
// short of the second (29), giving 1; x = 55 gives -1. The index counts separators and hidden
// items too, as PlaceTool() expects.
int frmMDIMain::ToolIndexAt(const QToolBar& bar, const QPoint& pos)
{
    const QList<QAction*> actions = bar.actions();
    for (int i = 0; i < actions.size(); ++i) {
        QWidget* w = bar.widgetForAction(actions[i]);
        if (!w || !w->isVisible()) continue;
        const QRect r = w->geometry();
        const bool before = bar.orientation() == Qt::Horizontal ? pos.x() < r.center().x() : pos.y() < r.center().y();
        if (before) return i;
    }
    return -1;
}

bool frmMDIMain::PlaceTool(const QString& toolbarName, const QString& toolId, int index)
{
    QToolBar* t = toolbar(toolbarName);
    const toolbars::ToolDef* d = toolbars::findToolDef(toolId);
    if (!t || !d || !MainToolbars->Has(d->id)) return false;
    if (!toolbarcustomizing::AcceptsTool(toolbarName, d->kind)) return false;
    QAction* a = MainToolbars->Tool(d->id);
    QList<QAction*> actions = t->actions();
    // The index is turned into an action before anything is removed, so a move can't shift the
    // target. On A, B, C, placing A at 2 picks C, and the result is B, A, C. An index out of range
    // gives null, which appends.
    QAction* before = index >= 0 && index < actions.size() ? actions[index] : nullptr;
    // Placed on itself: nothing moves and no change is reported, yet it counts as success.
    if (before == a) return true;
    // A tool sits once on a toolbar: placing it again moves it.
    if (actions.contains(a)) t->removeAction(a);
    t->insertAction(before, a);
    RefreshToolbarLooks();
    MainToolbars_ToolbarVisibilityChange(7, toolbarName, d->id);
    return true;
}

void frmMDIMain::SetToolbarCustomizing(bool on) { ToolbarSession::of(*this).customizing = on; }

bool frmMDIMain::ToolbarCustomizing() const { return ToolbarSession::of(*this).customizing; }

void frmMDIMain::SetToolbarAcceptsDrops(const QString& name, bool accepts)
{
    ToolbarSession& s = ToolbarSession::of(*this);
    if (accepts)
        s.refusing.remove(name);
    else
        s.refusing.insert(name);
}

bool frmMDIMain::ToolbarAcceptsDrops(const QString& name) const
{
    // Tells only about the refusal list; a drop also needs customising to be on and a tool of a
    // fitting kind.
    return toolbar(name) && !ToolbarSession::of(*this).refusing.contains(name);
}

bool frmMDIMain::GrayIcons() const { return ToolbarSession::of(*this).grayIcons; }

void frmMDIMain::SetGrayIcons(bool on)
{
    ToolbarSession& s = ToolbarSession::of(*this);
    s.grayIcons = on;
    // Works in both directions: with the option off, applyGray() puts the actions' own icons back.
    for (QToolBar* t : toolbars_) s.applyGray(*t);
}

bool frmMDIMain::ScreenTips() const { return ToolbarSession::of(*this).screenTips; }
void frmMDIMain::SetScreenTips(bool on) { ToolbarSession::of(*this).screenTips = on; }

int frmMDIMain::MenuAnimation() const { return ToolbarSession::of(*this).menuAnimation; }

void frmMDIMain::SetMenuAnimation(int style)
{
    if (style < 0 || style > 5) style = 0;
    // The style is kept as chosen, so MenuAnimation() returns 3 after 3 was set, although 1 to 4
    // all look the same. Out of range values such as 6 are kept as 0.
    ToolbarSession::of(*this).menuAnimation = style;
    // 0 (None), 1 Random, 2 Unfold, 3 Slide, 4 Explode, 5 Fade In: the
    // platform offers a sliding and a fading menu.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, style >= 1 && style <= 4);
    // Both effects are set on every call, so going from 5 to 2 also turns fading off. They apply
    // to the whole application.
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, style == 5);
}
