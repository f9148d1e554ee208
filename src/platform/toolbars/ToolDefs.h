// The command vocabulary of the main window: every menu item and toolbar
// button is a tool with a fixed ID beginning with "ID_", a kind, a caption, a
// category and a description. Menus are tools too; each menu holds an ordered
// list of placements of other tools, each with its own caption. The tools are
// the rows of platform/ToolIds.def, which also gives each ID its constant
// (platform/ToolIds.h).
#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace toolbars {

enum class ToolKind {
    Button,  // runs its command on click
    State,   // shows on or off; flips its state before the click is reported
    Menu,    // opens the list of its placements
};

struct ToolDef {
    QString id;
    ToolKind kind;
    QString caption;
    QString category;
    QString description;
    bool initiallyOn = false;  // state buttons only
};

// The reserved ID of a separator placement.
inline const QString kSeparator = QStringLiteral("separator");

struct Placement {
    QString id;       // the placed tool, or kSeparator
    QString caption;  // the caption in this menu, "&" before the access letter
};

struct MenuDef {
    QString id;
    QString caption;
    QList<Placement> placements;
};

// Every tool, in definition order (75).
const std::vector<ToolDef>& toolDefinitions();
// The menus and their placements, in definition order.
const std::vector<MenuDef>& menuDefinitions();

// The definition of a tool, its ID matched without regard to case; null when
// there is none.
const ToolDef* findToolDef(const QString& id);
const MenuDef* findMenuDef(const QString& id);

// The nine netlist-table tools that the tab bar's toolbar carries copies of.
const QStringList& netlistTableToolIds();

}  // namespace toolbars
