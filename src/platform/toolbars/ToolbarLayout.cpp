/*
 * Converts toolbar layouts to and from a JSON file and supplies the built-in layout. Loading goes
 * through a local layout: the file's toolbars are read and filtered against the tool table, gaps
 * are filled from defaultLayout(), and the caller's layout is assigned only at the end. The format
 * string and the key names are shared between loadLayout() and saveLayout() and have to change
 * together.
 */
#include "platform/toolbars/ToolbarLayout.h"

#include "platform/ToolIds.h"
#include "platform/savefile.h"
#include "platform/toolbars/ToolDefs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace toolbars {

// Names are compared exactly, letter case included. The pointer leads into the list, so it must
// not be used after a toolbar is added or removed.
ToolbarSpec* ToolbarLayout::find(const QString& name)
{
    for (ToolbarSpec& t : toolbars)
        if (t.name == name) return &t;
    return nullptr;
}

const ToolbarSpec* ToolbarLayout::find(const QString& name) const
{
    for (const ToolbarSpec& t : toolbars)
        if (t.name == name) return &t;
    return nullptr;
}

// The order of the toolbars and menus matters beyond a first start: loadLayout() uses it to place
// whatever a file leaves out. windowState stays empty, as nothing has been docked yet.
ToolbarLayout defaultLayout()
{
    const QString sep = kSeparator;
    ToolbarLayout l;
    l.toolbars.append(ToolbarSpec{QStringLiteral("Menu Bar"), true,
                                  {toolid::ID_mnuFile, toolid::ID_mnuEdit, toolid::ID_mnuNetlistTables,
                                   toolid::ID_mnuSequence, toolid::ID_mnuTools, toolid::ID_mnuZEV,
                                   toolid::ID_mnuWindow, toolid::ID_mnuHelp}});
    l.toolbars.append(ToolbarSpec{QStringLiteral("Main"), true,
                                  {toolid::ID_New, toolid::ID_Open, toolid::ID_Save, sep, toolid::ID_PrintFromToolbar,
                                   sep, toolid::ID_Cut, toolid::ID_Copy, toolid::ID_Paste, sep, toolid::ID_AddLine,
                                   toolid::ID_InsertLine, toolid::ID_DeleteLine, toolid::ID_AbortEdit, sep,
                                   toolid::ID_Find, sep, toolid::ID_Sequence, toolid::ID_Messages, sep,
                                   toolid::ID_Compile, toolid::ID_Download, sep, toolid::ID_Labels,
                                   toolid::ID_GroupsTutorial, toolid::ID_ConfigureToolbars}});
    l.toolbars.append(ToolbarSpec{QStringLiteral("Netlist"), true,
                                  {toolid::ID_ViewAllTables, toolid::ID_HideAllTables, sep, toolid::ID_Connectors,
                                   toolid::ID_Wires, toolid::ID_Pins, toolid::ID_Splices, toolid::ID_Components,
                                   toolid::ID_Groups, toolid::ID_Fixture}});
    return l;
}

bool loadLayout(const QString& path, ToolbarLayout& layout)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QJsonParseError err{};
    // At most 1 MiB (1 << 20 bytes) is read, which bounds the memory a wrong file can take; a
    // longer one is cut off there and normally fails to parse.
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(1 << 20), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("TAVO toolbar layout 1")) return false;

    ToolbarLayout read;
    for (const QJsonValue& v : root.value(QStringLiteral("toolbars")).toArray()) {
        const QJsonObject o = v.toObject();
        ToolbarSpec t;
        t.name = o.value(QStringLiteral("name")).toString();
        // An entry that is not an object has no name either and is dropped here. Of two toolbars
        // with the same name the first is kept, since find() could not reach the second.
        if (t.name.isEmpty() || read.find(t.name)) continue;
        // A missing or non-boolean value counts as shown.
        t.visible = o.value(QStringLiteral("visible")).toBool(true);
        for (const QJsonValue& id : o.value(QStringLiteral("tools")).toArray()) {
            const QString s = id.toString();
            if (s == kSeparator) {
                t.tools << kSeparator;
            } else if (const ToolDef* d = findToolDef(s)) {
                // The table's spelling is stored, not the file's. The menu check further down
                // compares exactly, so "id_mnufile" kept as it is would get a second File menu
                // beside it.
                t.tools << d->id;
            }
        }
        read.toolbars.append(t);
    }
    if (read.toolbars.isEmpty()) return false;
    // The built-in toolbars are always there: one the file does not list
    // comes back from the defaults, at its place among them, and one that
    // holds no tool (nothing to click) takes the default tools. The menu bar
    // is never hidden and always holds its menus.
    const ToolbarLayout defaults = defaultLayout();
    // Going upwards puts the earlier built-in toolbars in place first. With only "Netlist" in the
    // file, "Menu Bar" goes in at 0 and "Main" at 1, which restores the default order. The pointer
    // is looked up anew on each pass because an insert can move the elements.
    for (qsizetype i = 0; i < defaults.toolbars.size(); ++i) {
        const ToolbarSpec& builtIn = defaults.toolbars[i];
        ToolbarSpec* listed = read.find(builtIn.name);
        if (!listed) {
            read.toolbars.insert(std::min(i, read.toolbars.size()), builtIn);
        } else if (std::all_of(listed->tools.cbegin(), listed->tools.cend(),
                               [](const QString& id) { return id == kSeparator; })) {
            listed->tools = builtIn.tools;
        }
    }
    // find() cannot give null here, as the loop above has added the menu bar if the file lacked
    // it.
    ToolbarSpec& menuBar = *read.find(QStringLiteral("Menu Bar"));
    menuBar.visible = true;
    // A missing menu goes after the menu that comes before it by default.
    const QStringList menus = defaults.find(QStringLiteral("Menu Bar"))->tools;
    // Each pass leaves menus[i] in the bar, so the next one finds its predecessor there. If
    // ID_mnuTools is missing it goes right after ID_mnuSequence, wherever the user has put that
    // menu; a missing first menu goes to the front.
    for (qsizetype i = 0; i < menus.size(); ++i)
        if (!menuBar.tools.contains(menus[i]))
            menuBar.tools.insert(i == 0 ? 0 : menuBar.tools.indexOf(menus[i - 1]) + 1, menus[i]);
    read.windowState = QByteArray::fromBase64(root.value(QStringLiteral("windowState")).toString().toLatin1());
    layout = read;
    return true;
}

bool saveLayout(const QString& path, const ToolbarLayout& layout)
{
    QJsonArray bars;
    for (const ToolbarSpec& t : layout.toolbars) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), t.name);
        o.insert(QStringLiteral("visible"), t.visible);
        o.insert(QStringLiteral("tools"), QJsonArray::fromStringList(t.tools));
        bars.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("TAVO toolbar layout 1"));
    root.insert(QStringLiteral("toolbars"), bars);
    root.insert(QStringLiteral("windowState"), QString::fromLatin1(layout.windowState.toBase64()));

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Commit runs only after a complete write. Without it QSaveFile discards its temporary file
    // and the layout saved earlier stays as it was.
    return savefile::Write(f, QJsonDocument(root).toJson()) && savefile::Commit(f);
}

}  // namespace toolbars
