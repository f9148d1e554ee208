// Which tools the toolbars "Menu Bar", "Main" and "Netlist" (and any the user
// makes) carry, in which order, and whether they are shown; saved to and read
// from the toolbar layout file ("TAVO.atb") in our own JSON format.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace toolbars {

struct ToolbarSpec {
    QString name;
    bool visible = true;
    QStringList tools;  // tool IDs; kSeparator for a separator
};

struct ToolbarLayout {
    QList<ToolbarSpec> toolbars;
    // The window's own record of where the toolbars are docked (QMainWindow
    // state); empty when unknown.
    QByteArray windowState;

    ToolbarSpec* find(const QString& name);
    const ToolbarSpec* find(const QString& name) const;
};

// The layout of a first start: the menu bar with the eight menus, the "Main"
// toolbar with the everyday commands, the "Netlist" toolbar with the table tools.
ToolbarLayout defaultLayout();

// Reads a layout file. False (and layout untouched) when the file is missing
// or unreadable or not a layout; unknown tool IDs are dropped. A built-in
// toolbar the file does not list, or lists without a tool, is taken from
// defaultLayout(); the menu bar is always shown and holds every menu.
bool loadLayout(const QString& path, ToolbarLayout& layout);
// Writes the file atomically. False when it cannot be written.
bool saveLayout(const QString& path, const ToolbarLayout& layout);

}  // namespace toolbars
