// The rules of the toolbar customise dialog and its name prompt, without
// widgets: the name a new toolbar is offered, which names the prompt refuses
// (with its message), the categories and the commands the commands list
// shows, which buttons a toolbar's entry enables, and which tools a toolbar
// takes by drag and drop.
#pragma once

#include "platform/toolbars/ToolDefs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace toolbarcustomizing {

// The toolbar reserved for the tab bar's copy; never listed, never named.
inline const QString kNetlistToolbar = QStringLiteral("Netlist");
inline const QString kMenuBar = QStringLiteral("Menu Bar");

// "Custom<n>" with the smallest n >= 1 that no toolbar has (compared with
// case: "custom1" does not take "Custom1").
QString NewToolbarName(const QStringList& toolbarNames);

// The toolbars the dialog lists: every one but "Netlist", in order.
QStringList ListedToolbars(const QStringList& toolbarNames);

enum class NameCheck { Accepted, Blank, Duplicate, Reserved };
// The name prompt's test of a typed name against the listed toolbars
// (compared without case and untrimmed; "Netlist" is reserved). message gets
// the text shown for a refusal ("" when accepted).
NameCheck CheckToolbarName(const QString& name, const QStringList& listedToolbars, QString* message = nullptr);

// A tool as the commands tab sees it.
struct ToolEntry {
    QString id;
    QString name;  // its caption, "&" marks and all
    QString category;
    bool visible = true;
    toolbars::ToolKind kind = toolbars::ToolKind::Button;
};
// One line of the commands list.
struct ListedTool {
    QString id;
    QString text;      // the name without any "&"
    QString imageKey;  // "" for a tool without an image
};

// The categories of the visible tools, in the order of their first tools
// (exact comparison).
QStringList Categories(const QList<ToolEntry>& tools);
// The visible tools of one category (exact comparison), in tool order.
QList<ListedTool> ToolsOf(const QList<ToolEntry>& tools, const QString& category);
// The name with every "&" removed.
QString DisplayText(const QString& name);

// The buttons of the toolbars tab for the selected toolbar.
struct ToolbarButtons {
    bool newToolbar = true;
    bool rename = false;
    bool remove = false;
    bool reset = false;
};
ToolbarButtons ButtonsFor(bool builtIn);
// "Menu Bar", "Main" and "Netlist": the main window's own toolbars.
bool IsBuiltInToolbar(const QString& name);

// The commands that any toolbar takes: buttons and state buttons. A menu is
// no ordinary command and does not go onto the "Netlist" toolbar.
bool IsOrdinaryCommand(toolbars::ToolKind kind);
bool AcceptsTool(const QString& toolbarName, toolbars::ToolKind kind);

}  // namespace toolbarcustomizing
