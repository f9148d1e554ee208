/*
 * Holds the fixed tables that tie tool IDs to image keys and image keys to drawings, and dresses
 * actions and toolbars from them. A tool ID leads through findTool to a key, the key through
 * fileOf to a file name, and Image turns that name and a size into a cached pixmap. ToolIcon joins
 * both sizes into one icon, which ApplyImages puts on each shared action. ApplyToToolbar then only
 * has to choose a size and a button style, because the icon already carries both drawings.
 */
#include "shell/ToolbarAppearance.h"

#include "platform/ToolIds.h"
#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolDefs.h"

#include <QAction>
#include <QHash>
#include <QToolBar>

// Stands outside the namespaces because Q_INIT_RESOURCE declares the resource's function where it
// is used; inside a namespace it would name a function that does not exist.
static void InitToolbarIconResource() { Q_INIT_RESOURCE(toolbaricons); }

namespace ToolbarAppearance {

namespace {

// The order of the entries is also the order in which ImageKeys returns the keys.
struct KeyFile {
    const char* key;
    const char* file;
};

// Image key and the name of its drawing under icons/large and icons/small.
constexpr KeyFile kImages[] = {
    {"Add Line", "add-line"},
    {"Cascade", "cascade"},
    {"Compile", "compile"},
    {"Components", "components"},
    {"Connectors", "connectors"},
    {"Copy", "copy"},
    {"Cut", "cut"},
    {"Delete Line", "delete-line"},
    {"Download", "download"},
    {"Fixture", "fixture"},
    {"Groups", "groups"},
    {"TAVO Help", "tavo-help"},
    {"Sequence-Hide", "sequence-hide"},
    {"Sequence", "sequence"},
    {"Insert Line", "insert-line"},
    {"Labels", "labels"},
    {"Messages", "messages"},
    {"New", "new"},
    {"Open", "open"},
    {"Paste", "paste"},
    {"Pins", "pins"},
    {"Print", "print"},
    {"Save", "save"},
    {"Splices", "splices"},
    {"Tile Horizontally", "tile-horizontally"},
    {"Tile Vertically", "tile-vertically"},
    {"Wires", "wires"},
    {"Check Mark", "check-mark"},
    {"Print (Quick)", "print-quick"},
    {"File Settings", "file-settings"},
    {"Find", "find"},
};

// Links a tool to a key of kImages; several tools could share one key.
struct ToolImage {
    QLatin1StringView toolId;
    const char* key;
    bool textBeside;  // the tool's display style under "Selective Text on Right"
};

// Each key here must be spelt exactly as in kImages, since a mismatch gives a null image and no
// error. "Sequence-Hide" and "Check Mark" are image keys that no tool here names.
constexpr ToolImage kTools[] = {
    {toolid::ID_New, "New", false},
    {toolid::ID_Open, "Open", false},
    {toolid::ID_Save, "Save", false},
    {toolid::ID_Print, "Print", false},
    {toolid::ID_PrintFromToolbar, "Print (Quick)", false},
    {toolid::ID_Settings, "File Settings", false},
    {toolid::ID_Cut, "Cut", false},
    {toolid::ID_Copy, "Copy", false},
    {toolid::ID_Paste, "Paste", false},
    {toolid::ID_AddLine, "Add Line", false},
    {toolid::ID_InsertLine, "Insert Line", false},
    {toolid::ID_DeleteLine, "Delete Line", false},
    {toolid::ID_Find, "Find", false},
    {toolid::ID_Connectors, "Connectors", true},
    {toolid::ID_Wires, "Wires", true},
    {toolid::ID_Pins, "Pins", true},
    {toolid::ID_Splices, "Splices", true},
    {toolid::ID_Components, "Components", true},
    {toolid::ID_Groups, "Groups", true},
    {toolid::ID_Fixture, "Fixture", true},
    {toolid::ID_Sequence, "Sequence", true},
    {toolid::ID_Messages, "Messages", true},
    {toolid::ID_Compile, "Compile", true},
    {toolid::ID_Download, "Download", true},
    {toolid::ID_Labels, "Labels", false},
    {toolid::ID_TileHorizontally, "Tile Horizontally", false},
    {toolid::ID_TileVertically, "Tile Vertically", false},
    {toolid::ID_Cascade, "Cascade", false},
    {toolid::ID_Help, "TAVO Help", false},
};

// Returns a pointer into the constant table, valid for the whole run, or null for an ID that is
// not in it.
const ToolImage* findTool(const QString& toolId)
{
    for (const ToolImage& t : kTools)
        if (toolId.compare(t.toolId, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Compares with case, unlike findTool: "copy" finds nothing where "Copy" gives "copy". An empty
// result means an unknown key.
QString fileOf(const QString& key)
{
    for (const KeyFile& k : kImages)
        if (key == QLatin1String(k.key)) return QLatin1String(k.file);
    return QString();
}

}  // namespace

const QStringList& ImageKeys()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList keys = [] {
        QStringList out;
        for (const KeyFile& k : kImages) out << QLatin1String(k.key);
        return out;
    }();
    return keys;
}

QString ImageKeyOf(const QString& toolId)
{
    const ToolImage* t = findTool(toolId);
    return t ? QLatin1String(t->key) : QString();
}

QPixmap Image(const QString& key, bool large)
{
    // Registers the icons once, before the first pixmap is read from a ":/shell" path.
    static const bool loaded = (InitToolbarIconResource(), true);
    (void)loaded;
    const QString file = fileOf(key);
    if (file.isEmpty()) return QPixmap();
    // Keyed by the full path, so the two sizes of a key are separate entries: "Cut" gives
    // ":/shell/icons/large/cut.png" and ":/shell/icons/small/cut.png".
    static QHash<QString, QPixmap> cache;
    const QString path = QStringLiteral(":/shell/icons/%1/%2.png").arg(large ? QLatin1String("large") : QLatin1String("small"), file);
    auto it = cache.constFind(path);
    if (it != cache.constEnd()) return *it;
    QPixmap p(path);
    // A drawing that failed to load is kept as a null pixmap too, and is not tried again.
    cache.insert(path, p);
    return p;
}

QMap<QString, QPixmap> ToolbarImageList(bool large)
{
    // The map sorts by key, so the table's order is lost here; ImageKeys keeps it.
    QMap<QString, QPixmap> out;
    for (const QString& k : ImageKeys()) out.insert(k, Image(k, large));
    return out;
}

QIcon ToolIcon(const QString& toolId)
{
    const QString key = ImageKeyOf(toolId);
    if (key.isEmpty()) return QIcon();
    QIcon icon;
    // With both sizes in the icon, a toolbar gets the right drawing from its icon size alone.
    for (bool large : {false, true}) icon.addPixmap(Image(key, large), QIcon::Normal, QIcon::Off);
    // Key "Sequence" plus "-Hide" gives "Sequence-Hide", shown while the action is checked.
    if (toolId.compare(toolid::ID_Sequence, Qt::CaseInsensitive) == 0)
        for (bool large : {false, true})
            icon.addPixmap(Image(key + QLatin1String("-Hide"), large), QIcon::Normal, QIcon::On);
    return icon;
}

bool ShowsTextBeside(const QString& toolId)
{
    const ToolImage* t = findTool(toolId);
    // A tool missing from the table has no image, so its caption must show or its button would be
    // blank.
    return !t || t->textBeside;
}

void ApplyImages(toolbars::ToolCollection& tools)
{
    // The former setting is put back at the end instead of plain true, so a caller that had
    // already switched redraw off keeps it off.
    const bool redraw = tools.Redraw();
    tools.SetRedraw(false);
    for (const QString& id : tools.Ids()) {
        QAction* a = tools.Tool(id);
        // Menus, and IDs without an action, keep the icon and priority they have.
        if (!a || tools.Menu(id)) continue;
        a->setIcon(ToolIcon(id));
        // Under "Selective Text on Right" a low-priority tool shows its image only.
        a->setPriority(ShowsTextBeside(id) ? QAction::NormalPriority : QAction::LowPriority);
        // Menus keep their own look: the switch tools show their tick there.
        a->setIconVisibleInMenu(a->isCheckable() ? false : !a->icon().isNull());
    }
    tools.SetRedraw(redraw);
}

int IconPixels(bool large) { return large ? 24 : 16; }

Qt::ToolButtonStyle ButtonStyle(int textState)
{
    switch (textState) {
    case ShowTextLabels:
        return Qt::ToolButtonTextUnderIcon;
    // The one style in which Qt heeds the low priority set by ApplyImages and drops the caption;
    // under the icon every caption shows.
    case SelectiveTextOnRight:
        return Qt::ToolButtonTextBesideIcon;
    default:
        return Qt::ToolButtonIconOnly;
    }
}

void ApplyToToolbar(QToolBar& bar, bool large, int textState)
{
    const int px = IconPixels(large);
    bar.setIconSize(QSize(px, px));
    bar.setToolButtonStyle(ButtonStyle(textState));
}

}  // namespace ToolbarAppearance
