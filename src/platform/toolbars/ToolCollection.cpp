/*
 * Builds the actions and menus of the tool table once and lets the program reach them by ID. The
 * constructor works in two passes: first it makes every wanted action and menu, then it fills the
 * menus, since a menu can hold the action of another one made later. Activating a tool, by the
 * user or through Click, ends in the ToolClick signal with the ID and state. The setters change
 * the shared QAction, so each place that shows it follows.
 */
#include "platform/toolbars/ToolCollection.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace toolbars {

namespace {

// Stops a debug build on an ID that the tool table does not define: every
// such ID in the code is a misspelling (the table holds them all).
void requireDefined(const QString& id)
{
    // The check vanishes in release builds, so code that looks up a tool still has to cope with a
    // null result.
    Q_ASSERT_X(findToolDef(id) != nullptr, "toolbars::ToolCollection",
               qPrintable(QStringLiteral("\"%1\" is no tool of the tool table").arg(id)));
}

}  // namespace

ToolCollection::ToolCollection(QObject* parent, const QStringList& only) : QObject(parent)
{
    for (const QString& o : only) requireDefined(o);
    // An empty list means every tool, not none.
    auto wanted = [&](const QString& id) {
        if (only.isEmpty()) return true;
        for (const QString& o : only)
            if (o.compare(id, Qt::CaseInsensitive) == 0) return true;
        return false;
    };

    for (const ToolDef& d : toolDefinitions()) {
        if (!wanted(d.id)) continue;
        QAction* a = nullptr;
        if (d.kind == ToolKind::Menu) {
            // A QMenu takes only a widget as parent, and this object's parent type is QObject, so
            // the menu has no owner but the destructor below.
            auto* m = new QMenu(d.caption);
            m->setObjectName(d.id);
            menus_.insert(key(d.id), m);
            a = m->menuAction();
        } else {
            a = new QAction(d.caption, this);
            a->setCheckable(d.kind == ToolKind::State);
            a->setChecked(d.initiallyOn);
            const QString id = d.id;
            // Listens to triggered, which setChecked() does not emit, so SetState stays silent. A
            // state tool has already flipped when this runs: 1 means it was just switched on.
            connect(a, &QAction::triggered, this, [this, id, a] { emit ToolClick(id, a->isChecked() ? 1 : 0); });
        }
        a->setObjectName(d.id);
        a->setData(d.id);
        a->setIconText(d.caption);
        a->setToolTip(d.description.isEmpty() ? d.caption : d.description);
        a->setStatusTip(d.description);
        ids_ << d.id;
        actions_.insert(key(d.id), a);
    }

    // A tool's text is its caption in the first menu that places it; the
    // toolbars show the tool's own caption (icon text).
    QSet<QString> captioned;
    for (const MenuDef& m : menuDefinitions()) {
        // Null for a menu left out by the filter. Its placements are still walked, because they
        // may give a wanted tool its caption.
        QMenu* menu = menus_.value(key(m.id));
        for (const Placement& p : m.placements) {
            if (p.id == kSeparator) {
                if (menu) menu->addSeparator();
                continue;
            }
            QAction* a = actions_.value(key(p.id));
            if (!a) continue;
            if (!captioned.contains(key(p.id))) {
                a->setText(p.caption);
                captioned.insert(key(p.id));
            }
            if (menu) menu->addAction(a);
        }
    }
}

ToolCollection::~ToolCollection()
{
    // Only the menus need deleting: each takes its menuAction() with it, and the other actions are
    // children of this object.
    for (QMenu* m : std::as_const(menus_)) delete m;
}

QAction* ToolCollection::Tool(const QString& id) const
{
    requireDefined(id);
    return actions_.value(key(id));
}

QMenu* ToolCollection::Menu(const QString& id) const
{
    requireDefined(id);
    return menus_.value(key(id));
}

bool ToolCollection::Enabled(const QString& id) const
{
    QAction* a = Tool(id);
    return a && a->isEnabled();
}

void ToolCollection::SetEnabled(const QString& id, bool enabled)
{
    if (QAction* a = Tool(id)) a->setEnabled(enabled);
}

int ToolCollection::State(const QString& id) const
{
    QAction* a = Tool(id);
    return (a && a->isCheckable() && a->isChecked()) ? 1 : 0;
}

void ToolCollection::SetState(const QString& id, int state)
{
    QAction* a = Tool(id);
    if (!a || !a->isCheckable()) return;
    // Any state but 1, such as 2 or -1, switches the tool off.
    a->setChecked(state == 1);  // emits no click
}

QString ToolCollection::Caption(const QString& id) const
{
    QAction* a = Tool(id);
    return a ? a->text() : QString();
}

void ToolCollection::SetCaption(const QString& id, const QString& caption)
{
    if (QAction* a = Tool(id)) {
        a->setText(caption);
        // The icon text drops the mnemonic mark: "&Open" stays in the menus, while toolbars get
        // "Open".
        a->setIconText(QString(caption).remove(QLatin1Char('&')));
    }
}

bool ToolCollection::Visible(const QString& id) const
{
    QAction* a = Tool(id);
    return a && a->isVisible();
}

void ToolCollection::SetVisible(const QString& id, bool visible)
{
    if (QAction* a = Tool(id)) a->setVisible(visible);
}

void ToolCollection::SetRedraw(bool on)
{
    redraw_ = on;
    // The views are held by QPointer, so one destroyed in the meantime reads as null and is
    // skipped.
    for (const QPointer<QWidget>& w : std::as_const(views_))
        if (w) w->setUpdatesEnabled(on);
}

void ToolCollection::AddView(QWidget* w)
{
    if (w) views_.append(w);
}

void ToolCollection::PopulateMenuBar(QMenuBar* bar, const QStringList& menuIds) const
{
    for (const QString& id : menuIds)
        if (QMenu* m = Menu(id)) {
            // Alt and the first letter open a menu of the bar.
            if (!m->title().contains(QLatin1Char('&'))) m->setTitle(QLatin1Char('&') + m->title());
            bar->addMenu(m);
        }
}

void ToolCollection::Click(const QString& id)
{
    QAction* a = Tool(id);
    if (!a || !a->isEnabled()) return;
    // Menu actions were not connected to ToolClick in the constructor, so the signal is sent by
    // hand, with the table's spelling of the ID.
    if (menus_.contains(key(id))) {
        emit ToolClick(a->objectName(), 0);
        return;
    }
    // Flips a state tool first, then reaches ToolClick through the connected lambda, just as a
    // user's click does.
    a->trigger();
}

}  // namespace toolbars
