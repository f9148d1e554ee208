// One QAction per tool of the command vocabulary, shared by every menu and
// toolbar that shows the tool. Tools are found by ID without regard to case.
// Code names tools through the constants of platform/ToolIds.h; an ID that
// the tool table does not define is a programming error, which debug builds
// stop on (Q_ASSERT) in every lookup but Has().
// The main window holds one collection with every tool; the tab bar's toolbar
// holds a second one with its own copies of the nine netlist-table tools (a
// state written on one collection does not reach the other).
#pragma once

#include "platform/toolbars/ToolDefs.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;

namespace toolbars {

class ToolCollection : public QObject {
    Q_OBJECT
public:
    // Every tool of the vocabulary, or only those listed in only (tool-table
    // IDs).
    explicit ToolCollection(QObject* parent = nullptr, const QStringList& only = QStringList());
    ~ToolCollection() override;

    // The tool's action; null when the collection has no such tool. A menu
    // tool's action is its menu's menuAction().
    QAction* Tool(const QString& id) const;
    // Whether the collection holds the tool. Any string may be asked (an ID
    // read from outside, or a table tool that a partial collection lacks).
    bool Has(const QString& id) const { return actions_.contains(key(id)); }
    // The IDs in definition order, as defined.
    QStringList Ids() const { return ids_; }
    // The menu of a menu tool (null for other tools or missing ones).
    QMenu* Menu(const QString& id) const;

    // Tool properties. Writing a tool the collection lacks does nothing;
    // reading one gives false / 0 / "". (In a release build an ID outside the
    // tool table is such a tool.)
    bool Enabled(const QString& id) const;
    void SetEnabled(const QString& id, bool enabled);
    // 0 off, 1 switched on (state tools; always 0 for others).
    int State(const QString& id) const;
    void SetState(const QString& id, int state);
    QString Caption(const QString& id) const;
    void SetCaption(const QString& id, const QString& caption);
    bool Visible(const QString& id) const;
    void SetVisible(const QString& id, bool visible);

    // The redraw switch: a plain flag (not a counter). While it is off the
    // widgets that show the tools do not repaint.
    void SetRedraw(bool on);
    bool Redraw() const { return redraw_; }
    // Widgets to freeze while redraw is off (menu bar, toolbars).
    void AddView(QWidget* w);

    // Fills a menu bar with the menus of the given menu tools, in order.
    void PopulateMenuBar(QMenuBar* bar, const QStringList& menuIds) const;

    // Runs the click of a tool as the component does: a state tool flips its
    // state first. Emits ToolClick.
    void Click(const QString& id);

signals:
    // A tool was clicked; state is the tool's state after the click.
    void ToolClick(const QString& id, int state);

private:
    QString key(const QString& id) const { return id.toUpper(); }
    QStringList ids_;
    QHash<QString, QAction*> actions_;  // by upper-cased ID
    QHash<QString, QMenu*> menus_;      // menu tools, by upper-cased ID
    QList<QPointer<QWidget>> views_;
    bool redraw_ = true;
};

}  // namespace toolbars
