#include "platform/toolbars/ToolbarLayout.h"

#include "platform/toolbars/ToolDefs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace toolbars {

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

ToolbarLayout defaultLayout()
{
    const QString sep = kSeparator;
    ToolbarLayout l;
    l.toolbars.append(ToolbarSpec{QStringLiteral("Menu Bar"), true,
                                  {QStringLiteral("ID_mnuFile"), QStringLiteral("ID_mnuEdit"),
                                   QStringLiteral("ID_mnuNetlistTables"), QStringLiteral("ID_mnuSequence"),
                                   QStringLiteral("ID_mnuTools"), QStringLiteral("ID_mnuZEV"),
                                   QStringLiteral("ID_mnuWindow"), QStringLiteral("ID_mnuHelp")}});
    l.toolbars.append(ToolbarSpec{QStringLiteral("Main"), true,
                                  {QStringLiteral("ID_New"), QStringLiteral("ID_Open"), QStringLiteral("ID_Save"), sep,
                                   QStringLiteral("ID_PrintFromToolbar"), sep, QStringLiteral("ID_Cut"),
                                   QStringLiteral("ID_Copy"), QStringLiteral("ID_Paste"), sep,
                                   QStringLiteral("ID_AddLine"), QStringLiteral("ID_InsertLine"),
                                   QStringLiteral("ID_DeleteLine"), QStringLiteral("ID_AbortEdit"), sep,
                                   QStringLiteral("ID_Find"), sep, QStringLiteral("ID_Sequence"),
                                   QStringLiteral("ID_Messages"), sep, QStringLiteral("ID_Compile"),
                                   QStringLiteral("ID_Download"), sep, QStringLiteral("ID_Labels"),
                                   QStringLiteral("ID_GroupsTutorial"), QStringLiteral("ID_ConfigureToolbars")}});
    l.toolbars.append(ToolbarSpec{QStringLiteral("Netlist"), true,
                                  {QStringLiteral("ID_ViewAllTables"), QStringLiteral("ID_HideAllTables"), sep,
                                   QStringLiteral("ID_Connectors"), QStringLiteral("ID_Wires"),
                                   QStringLiteral("ID_Pins"), QStringLiteral("ID_Splices"),
                                   QStringLiteral("ID_Components"), QStringLiteral("ID_Groups"),
                                   QStringLiteral("ID_Fixture")}});
    return l;
}

bool loadLayout(const QString& path, ToolbarLayout& layout)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(1 << 20), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("TAVO toolbar layout 1")) return false;

    ToolbarLayout read;
    for (const QJsonValue& v : root.value(QStringLiteral("toolbars")).toArray()) {
        const QJsonObject o = v.toObject();
        ToolbarSpec t;
        t.name = o.value(QStringLiteral("name")).toString();
        if (t.name.isEmpty() || read.find(t.name)) continue;
        t.visible = o.value(QStringLiteral("visible")).toBool(true);
        for (const QJsonValue& id : o.value(QStringLiteral("tools")).toArray()) {
            const QString s = id.toString();
            if (s == kSeparator) {
                t.tools << kSeparator;
            } else if (const ToolDef* d = findToolDef(s)) {
                t.tools << d->id;
            }
        }
        read.toolbars.append(t);
    }
    if (read.toolbars.isEmpty()) return false;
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
    f.write(QJsonDocument(root).toJson());
    return f.commit();
}

}  // namespace toolbars
