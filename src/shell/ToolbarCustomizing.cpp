/*
 * Decides names, lists and permissions for the customise dialog from plain values, keeping no
 * state between calls. The dialog passes in the current toolbar names and tool entries and acts on
 * the answers. Names are compared with case when lists are filtered, but without case when a typed
 * name is tested.
 */
#include "shell/ToolbarCustomizing.h"

#include "shell/ToolbarAppearance.h"

namespace toolbarcustomizing {

QString NewToolbarName(const QStringList& toolbarNames)
{
    // Ends after at most one try more than there are names: with "Custom1" and "Custom3" taken,
    // the result is "Custom2".
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Custom") + QString::number(n);
        if (!toolbarNames.contains(name, Qt::CaseSensitive)) return name;
    }
}

QStringList ListedToolbars(const QStringList& toolbarNames)
{
    QStringList out;
    for (const QString& n : toolbarNames)
        if (n != kNetlistToolbar) out << n;
    return out;
}

NameCheck CheckToolbarName(const QString& name, const QStringList& listedToolbars, QString* message)
{
    auto tell = [message](const QString& text) {
        if (message) *message = text;
    };
    // Cleared first, so an accepted name leaves no message from an earlier test.
    tell(QString());
    if (name.isEmpty()) {
        tell(QStringLiteral("The toolbar name cannot be blank."));
        return NameCheck::Blank;
    }
    // Lists from ListedToolbars lack "Netlist", so a typed "NETLIST" passes this loop and is
    // refused by the reserved test below.
    for (const QString& entry : listedToolbars) {
        if (name.compare(entry, Qt::CaseInsensitive) == 0) {
            tell(QStringLiteral("A toolbar with the name '") + name + QStringLiteral("' aready exists."));
            return NameCheck::Duplicate;
        }
    }
    // Checked also with an empty list: the reserved name never reaches the
    // toolbars.
    if (name.compare(kNetlistToolbar, Qt::CaseInsensitive) == 0) {
        tell(QStringLiteral("A toolbar with the name 'Netlist' aready exists."));
        return NameCheck::Reserved;
    }
    return NameCheck::Accepted;
}

QStringList Categories(const QList<ToolEntry>& tools)
{
    // An invisible tool adds no category, so none is listed that ToolsOf would leave empty. Tools
    // of "File", "Edit", "File" give "File", "Edit".
    QStringList out;
    for (const ToolEntry& t : tools)
        if (t.visible && !out.contains(t.category, Qt::CaseSensitive)) out << t.category;
    return out;
}

QString DisplayText(const QString& name) { return QString(name).remove(QLatin1Char('&')); }

QList<ListedTool> ToolsOf(const QList<ToolEntry>& tools, const QString& category)
{
    QList<ListedTool> out;
    for (const ToolEntry& t : tools) {
        // The kind is not looked at: menus are listed as well, and AcceptsTool decides where they
        // may go.
        if (!t.visible || t.category != category) continue;
        out << ListedTool{t.id, DisplayText(t.name), ToolbarAppearance::ImageKeyOf(t.id)};
    }
    return out;
}

ToolbarButtons ButtonsFor(bool builtIn)
{
    // A built-in toolbar can be reset but not renamed or deleted; one the user made is the
    // reverse.
    ToolbarButtons b;
    b.newToolbar = true;
    b.rename = !builtIn;
    b.remove = !builtIn;
    b.reset = builtIn;
    return b;
}

bool IsBuiltInToolbar(const QString& name)
{
    return name == kMenuBar || name == QLatin1String("Main") || name == kNetlistToolbar;
}

bool IsOrdinaryCommand(toolbars::ToolKind kind) { return kind != toolbars::ToolKind::Menu; }

bool AcceptsTool(const QString& toolbarName, toolbars::ToolKind kind)
{
    // Only "Netlist" is choosy: a menu is accepted by "Main" and refused by "Netlist".
    return toolbarName != kNetlistToolbar || IsOrdinaryCommand(kind);
}

}  // namespace toolbarcustomizing
