// The command dispatcher of the main window: one entry for every tool click.
#include "shell/frmMDIMain.h"

#include "core/MainWindowCore.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/ports.h"
#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolDefs.h"
#include "core/CommandRegistry.h"
#include "shell/CommandRowRules.h"
#include "shell/ShellUi.h"
#include "core/TableEditorForm.h"
#include "shell/frmAbout.h"
#include "shell/modGlobalsShell.h"
#include "shell/modTableWindows.h"
#include "shell/modToolStates.h"
#include "platform/legacy.h"
#include "zev/ZevLists.h"

#include <QAction>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {

bool programHoldsZevData()
{
    const ZevLists& z = zev::lists();
    return z.NetlistInfoList.Count() > 0 || z.AssemblyOrderList.Count() > 0 || !z.FeatureCodeList.isEmpty();
}

// The window test of "ID_AbortEdit" and "ID_ClearTable".
bool passesWindowTest(const QWidget* w)
{
    if (!w) return false;
    static const QStringList excluded = {QStringLiteral("frmSequenceSplitter"), QStringLiteral("dlgCustomizeToolbars"),
                                         QStringLiteral("frmSettings"), QStringLiteral("frmTabBar")};
    return !excluded.contains(w->objectName()) && w->windowTitle() != QLatin1String("Debug Window");
}

bool paramIsZero(const char* name)
{
    return !legacy::IsTrueValue(modGlobals::g().ParamList->Val(QLatin1String(name)));
}

}  // namespace

void frmMDIMain::MainToolbars_ToolClick(const QString& toolId)
{
    // While the toolbars are being customised a click runs no command.
    if (ToolbarCustomizing()) return;
    // An id the tool table does not define has no state (the collection
    // refuses to look it up) and, having no handler, runs nothing.
    const int state = MainToolbars->Has(toolId) ? MainToolbars->State(toolId) : 0;
    try {
        RunCommand(toolId, state);
    } catch (...) {
        // A run-time error ends the command without a message; what was done stays done.
    }
}

void frmMDIMain::ClickSaveAs() { MainToolbars_ToolClick(toolid::ID_SaveAs); }
void frmMDIMain::ClickCompile() { MainToolbars_ToolClick(toolid::ID_Compile); }
void frmMDIMain::ClickDownload() { MainToolbars_ToolClick(toolid::ID_Download); }
void frmMDIMain::ClickHideAllTables() { MainToolbars_ToolClick(toolid::ID_HideAllTables); }

void frmMDIMain::ShowTableWindow(CNetList* netlist, qint16 tableId, bool windowTools)
{
    if (!netlist) return;
    CTable* t = netlist->GetTable(tableId);
    if (!t || !t->TableForm) return;
    t->TableForm->Show();
    t->TableForm->SetFocus();
    if (windowTools) modToolStates::EnableWindowTools();
}

void frmMDIMain::ClipboardCommand(const QString& id, TableEditorForm& form, QWidget* active)
{
    auto& g = modGlobals::g();
    ports::Clipboard& clipboard = ports::clipboard();
    if (id != toolid::ID_Paste) {
        const bool cut = id == toolid::ID_Cut;
        if (const QString sel = form.SelText(); !sel.isEmpty()) {
            ClipboardText = sel;
            clipboard.SetText(ClipboardText);
            if (cut) form.ReplaceSelText(QString());
        } else if (form.SelectedRowCount() > 0) {
            if (!(cut ? form.CutLines() : form.CopyLines())) return;
            ClipboardText = rowclipboard::ToClipboardText(g.CopyData);
            clipboard.SetText(ClipboardText);
            g.CopyData = QStringList{QString()};
        } else {
            return;
        }
        modToolStates::SetPasteWaiting(true);
        return;
    }

    ClipboardText = clipboard.Text();
    if (!rowclipboard::IsCopyDataText(ClipboardText)) {
        form.ReplaceSelText(ClipboardText);
        modToolStates::SetPasteWaiting(false);
    } else {
        // Rows only into a window of the table they were copied from; a
        // damaged row text is refused the same way.
        const auto rows = rowclipboard::FromClipboardText(ClipboardText);
        const auto* window = dynamic_cast<const ITableWindow*>(active);
        if (!rows || !window || rows->tableIndex != window->TableIndex()) {
            ports::MsgBox(QStringLiteral("Invalid Data type for table selected"), ports::Buttons::OK,
                          ports::Icon::Critical, QStringLiteral("Paste Aborted"));
        } else {
            g.CopyData = rowclipboard::ToCopyData(*rows);
            // The rows the paste stored leave the clipboard; Paste goes off
            // once every row stands stored in the table. Rows a check
            // refused, or the paste never reached, stay on the clipboard
            // with Paste on: giving up a refused row (Escape, Abort Edit,
            // leaving it) loses nothing the user cut, and the next Paste
            // stores none a second time.
            if (form.PasteLines()) {
                const auto left = rowclipboard::FromClipboardText(rowclipboard::ToClipboardText(g.CopyData));
                if (left && left->tableIndex == rows->tableIndex && left->values.size() < rows->values.size()) {
                    if (left->values.isEmpty()) {
                        modToolStates::SetPasteWaiting(false);
                    } else {
                        ClipboardText = rowclipboard::ToClipboardText(g.CopyData);
                        clipboard.SetText(ClipboardText);
                    }
                }
            }
        }
    }
    g.CopyData = QStringList{QString()};
}

bool frmMDIMain::RunCommand(const QString& id, int state)
{
    auto& g = modGlobals::g();
    auto is = [&id](QLatin1StringView tool) { return id == tool; };
    QWidget* active = ActiveChild();
    auto* form = dynamic_cast<TableEditorForm*>(active);

    // A menu tool opens its menu; it has no command.
    if (const toolbars::ToolDef* d = toolbars::findToolDef(id); d && d->kind == toolbars::ToolKind::Menu) return true;
    // A command that refuses to start says so before anything changes; then
    // the rows being typed, wherever they are, pass the command's rule.
    if (RefusedBeforeItStarts(id)) return true;
    // The rows given up for a command with questions of its own go once it
    // goes on past them; otherwise they stay as they were.
    const std::optional<shell::CommandRowRule> rowRule = shell::RowRuleOf(id);
    const core::RowsGivenUpScope givingUp(rowRule && rowRule->rule == core::RowsInEdit::EndPastItsQuestions);
    if (!PassRowsInEdit(id, state)) {
        // A switch stopped keeps the state it had.
        if (state == 0 || state == 1) MainToolbars->SetState(id, 1 - state);
        return true;
    }
    if (is(toolid::ID_New)) {
        NewCommand();
    } else if (is(toolid::ID_Open)) {
        OpenCommand();
    } else if (is(toolid::ID_Save)) {
        SaveCommand();
    } else if (is(toolid::ID_SaveAs)) {
        SaveAsCommand(false);
    } else if (is(toolid::ID_SaveAsTemplate)) {
        SaveAsCommand(true);
    } else if (is(toolid::ID_Close)) {
        CloseCommand();
    } else if (is(toolid::ID_ImportPID)) {
        if (commands::hasHandler(id) && !commands::run(id, state))
            ports::MsgBox(QStringLiteral("PID File Not Imported"), ports::Buttons::OK, ports::Icon::Information);
    } else if (is(toolid::ID_PrintFromToolbar)) {
        if (active) commands::run(id, state);
    } else if (is(toolid::ID_Exit)) {
        close();
    } else if (is(toolid::ID_Cut) || is(toolid::ID_Copy) || is(toolid::ID_Paste)) {
        if (!commands::run(id, state) && form) ClipboardCommand(id, *form, active);
    } else if (is(toolid::ID_AddLine)) {
        if (form) form->cmdAdd_Click();
    } else if (is(toolid::ID_InsertLine)) {
        if (form) form->cmdInsert_Click();
    } else if (is(toolid::ID_DeleteLine)) {
        if (form) form->cmdDelete_Click();
    } else if (is(toolid::ID_AbortEdit)) {
        // The row in edit is dropped wherever it is: in the active window,
        // or in another one (the docked sequence window while a table window
        // is active).
        TableEditorForm* editing = modTableWindows::RowInEdit(form);
        if (editing && editing != form) {
            if (passesWindowTest(dynamic_cast<QWidget*>(editing))) editing->SendEscape();
        } else if (form && passesWindowTest(active)) {
            form->SendEscape();
        }
    } else if (is(toolid::ID_ClearTable)) {
        if (form && passesWindowTest(active)) form->ClearTable();
    } else if (const std::optional<shell::ShownTable> shown = shell::TableShownBy(id)) {
        ShowTableWindow(shown->ofMain ? g.MainNetlist : g.CurrentNetlist, shown->table, shown->windowTools);
    } else if (is(toolid::ID_Sequence)) {
        SequenceCommand(state);
    } else if (is(toolid::ID_Descriptions)) {
        if (!core::state().DescriptionsSwitching) commands::run(id, state);
    } else if (is(toolid::ID_Compile)) {
        commands::run(id, state);
    } else if (is(toolid::ID_Download)) {
        if (g.ChangedSinceCompile) {
            ports::Message m;
            m.text = QStringLiteral(
                "Data has been changed since last compile. Previous Compiled Data will be Downloaded.");
            m.title = QStringLiteral("Compiling Warning");
            m.buttons = ports::Buttons::OKCancel;
            m.defaultButton = 2;
            if (ports::prompts().MsgBox(m) != ports::Answer::OK) return true;
        }
        commands::run(id, state);
    } else if (is(toolid::ID_MainToolbar)) {
        if (QToolBar* t = toolbar(QStringLiteral("Main"))) {
            if (state == 1)
                t->setVisible(true);
            else if (state == 0)
                t->setVisible(false);
        }
    } else if (is(toolid::ID_NetlistToolbar)) {
        if (state == 0 || state == 1) {
            const bool on = state == 1;
            if (shell::tabBar().NetlistTlbrBelow()) {
                shell::tabBar().SetNetlistToolbarsShown(on);
                shell::tabBar().Resize();
            } else if (QToolBar* t = toolbar(QStringLiteral("Netlist"))) {
                if (t->isVisible() != on) t->setVisible(on);
            }
        }
    } else if (is(toolid::ID_TileHorizontally)) {
        TileWindows(Qt::Horizontal);
        commands::run(id, state);
    } else if (is(toolid::ID_TileVertically)) {
        TileWindows(Qt::Vertical);
        commands::run(id, state);
    } else if (is(toolid::ID_Cascade)) {
        CascadeWindows();
        commands::run(id, state);
    } else if (is(toolid::ID_SaveNewDefault)) {
        if (ports::MsgBox(QStringLiteral("Do you want to change table size and location defaults?"),
                          ports::Buttons::OKCancel) == ports::Answer::OK)
            commands::run(id, state);
    } else if (is(toolid::ID_GroupsTutorial)) {
        // One tutorial at a time: while it runs, the click brings it
        // forward and its windows stay as they are.
        if (!core::state().TutorialActive) {
            modGlobals::UnloadChildForms();
            // The sequence pane went with the other windows.
            SequenceToolOff();
        }
        commands::run(id, state);
    } else if (is(toolid::ID_AboutTAVO)) {
        frmAbout::showAbout();
    } else {
        // Commands of the other windows (print, settings, find, compile
        // dialogs, netlist tabs, table copies, ZEV, help ...): their handler.
        // "ID_ConfigureToolbars" opens the customise dialog; unknown IDs have
        // no handler and do nothing.
        commands::run(id, state);
    }
    // A command that ends the rows being typed changes what is on screen:
    // the status bar counts the rows of the window now active, if any.
    if (rowRule && rowRule->rule != core::RowsInEdit::Keep && rowRule->rule != core::RowsInEdit::Store)
        modGlobals::ShowRecordCount(true);
    return true;
}

bool frmMDIMain::RefusedBeforeItStarts(const QString& id)
{
    auto& g = modGlobals::g();
    if (id == toolid::ID_Compile && programHoldsZevData()) {
        ports::MsgBox(g.ProgramFilePath +
                          QStringLiteral(" currently contains ZEV data. Please run ZEV Test Compile first before "
                                         "compiling further."),
                      ports::Buttons::OK, ports::Icon::Exclamation, QStringLiteral("Attempting to Compile ZEV Data"));
        return true;
    }
    if (id == toolid::ID_GroupsTutorial && paramIsZero("Group")) {
        ports::MsgBox(QStringLiteral("The tutorial is only currently implemented for Group method."),
                      ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort Operation"));
        return true;
    }
    return false;
}

bool frmMDIMain::PassRowsInEdit(const QString& id, int state)
{
    const std::optional<shell::CommandRowRule> rule = shell::RowRuleOf(id);
    if (!rule) return true;
    // While the tutorial runs, its tool only brings it forward.
    if (id == toolid::ID_GroupsTutorial && core::state().TutorialActive) return true;
    auto& g = modGlobals::g();
    const TableEditorForm* keep = nullptr;
    if (rule->kept == shell::RowKept::ActiveWindow) {
        keep = dynamic_cast<TableEditorForm*>(ActiveChild());
    } else if (rule->kept == shell::RowKept::ShownWindow) {
        CTable* t = nullptr;
        if (const std::optional<shell::ShownTable> shown = shell::TableShownBy(id)) {
            CNetList* n = shown->ofMain ? g.MainNetlist : g.CurrentNetlist;
            t = n ? n->GetTable(shown->table) : nullptr;
        }
        keep = t && t->TableForm ? dynamic_cast<TableEditorForm*>(t->TableForm.get()) : nullptr;
    }
    if (id == toolid::ID_Sequence) {
        // The docked sequence window, shown, leaves the keys where they are;
        // hidden, it takes only its own row away.
        auto* sequence = g.MainNetlist && g.MainNetlist->SequenceTable
                             ? dynamic_cast<TableEditorForm*>(g.MainNetlist->SequenceTable->TableForm.get())
                             : nullptr;
        return state != 0 || !sequence || core::PassRowInEdit(rule->rule, *sequence);
    }
    return core::PassRowsInEdit(rule->rule, keep);
}

void frmMDIMain::SequenceCommand(int state)
{
    auto& g = modGlobals::g();
    if (state != 0 && state != 1) return;
    ITableWindow* w = (g.MainNetlist && g.MainNetlist->SequenceTable) ? g.MainNetlist->SequenceTable->TableForm.get()
                                                                      : nullptr;
    if (state == 1) {
        if (w) w->Show();
        SequenceCaption(true);
        MainToolbars->SetEnabled(toolid::ID_Descriptions, true);
        shell::state().SequenceShown = true;
        commands::run(toolid::ID_Sequence, state);  // the docked pane's layout
        modToolStates::EnableWindowTools();
        shell::tabBar().Resize();
    } else {
        shell::state().SequenceShown = false;
        if (w) w->Hide();
        SequenceCaption(false);
        MainToolbars->SetEnabled(toolid::ID_Descriptions, false);
        commands::run(toolid::ID_Sequence, state);
        shell::tabBar().Resize();
    }
}

void frmMDIMain::SequenceCaption(bool shown)
{
    if (shown) {
        MainToolbars->SetCaption(toolid::ID_Sequence, QStringLiteral("Hide &Sequence"));
        return;
    }
    MainToolbars->SetCaption(toolid::ID_Sequence, QStringLiteral("Show &Sequence"));
    // A toolbar button shows the tool's own caption while the window is hidden.
    QAction* a = MainToolbars->Tool(toolid::ID_Sequence);
    const toolbars::ToolDef* def = toolbars::findToolDef(toolid::ID_Sequence);
    if (a && def) a->setIconText(def->caption);
}

void frmMDIMain::SequenceToolOff()
{
    MainToolbars->SetState(toolid::ID_Sequence, 0);
    SequenceCaption(false);
    MainToolbars->SetState(toolid::ID_Descriptions, 0);
    MainToolbars->SetEnabled(toolid::ID_Descriptions, false);
    shell::state().SequenceShown = false;
}

namespace {

// The least height a window needs at a width: its frame, what its contents
// need at that width (a row of buttons wraps when narrow) and a header and
// two rows of its grid.
int leastHeight(QMdiSubWindow* s, int width)
{
    QWidget* w = s->widget();
    const QSize frame = w ? s->size() - w->size() : QSize();
    int contents = s->minimumSizeHint().height() - frame.height();
    if (w && w->layout() && w->layout()->hasHeightForWidth())
        contents = w->layout()->totalMinimumHeightForWidth(width - frame.width());
    return frame.height() + contents + 3 * (s->fontMetrics().height() + 6);
}

int leastWidth(QMdiSubWindow* s) { return s->minimumSizeHint().width(); }

// A tile gives a window the size of its tile; the size it had before is kept
// with it (with the tile's size) so that a cascade gives that size back while
// the window still has its tile's size.
const char* const kSizeBeforeTile = "sizeBeforeTile";
const char* const kTiledSize = "tiledSize";

void placeInTile(QMdiSubWindow* s, const QRect& tile)
{
    const QVariant tiled = s->property(kTiledSize);
    if (!tiled.isValid() || tiled.toSize() != s->size()) s->setProperty(kSizeBeforeTile, s->size());
    s->setGeometry(tile);
    s->setProperty(kTiledSize, s->size());
}

// The size a window is cascaded with: the size it had before a tile gave it
// its present one, else its own.
QSize untiledSize(QMdiSubWindow* s)
{
    const QVariant before = s->property(kSizeBeforeTile);
    const QVariant tiled = s->property(kTiledSize);
    const QSize size = before.isValid() && tiled.isValid() && tiled.toSize() == s->size() ? before.toSize() : s->size();
    s->setProperty(kSizeBeforeTile, QVariant());
    s->setProperty(kTiledSize, QVariant());
    return size;
}

}  // namespace

void frmMDIMain::TileWindows(Qt::Orientation o)
{
    // One window beside (or above) the other. When so many windows leave
    // each too narrow or too short for its buttons, the tiles form several
    // rows (or columns); the last row (or column) holds the windows left,
    // which share its length.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : mdiArea_->subWindowList())
        if (s->isVisible() && !s->isMinimized()) windows << s;
    if (windows.isEmpty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int n = int(windows.size());
    for (QMdiSubWindow* s : windows) s->showNormal();
    // Tiles per line (a line is a column of tiles when tiled horizontally,
    // a row of tiles when tiled vertically).
    auto shortfall = [&](int perLine) {
        const int lines = (n + perLine - 1) / perLine;
        const int width = o == Qt::Horizontal ? area.width() / lines : area.width() / perLine;
        const int height = o == Qt::Horizontal ? area.height() / perLine : area.height() / lines;
        int worst = 0;
        for (QMdiSubWindow* s : windows)
            worst = std::max({worst, leastWidth(s) - width, leastHeight(s, width) - height});
        return worst;
    };
    int perLine = n;
    int best = shortfall(n);
    for (int k = n - 1; k >= 1 && best > 0; --k) {
        const int f = shortfall(k);
        if (f < best) {
            best = f;
            perLine = k;
        }
    }
    const int lines = (n + perLine - 1) / perLine;
    for (int i = 0; i < n; ++i) {
        const int line = i / perLine;
        const int at = i % perLine;
        const int inLine = std::min(perLine, n - line * perLine);
        QRect tile;
        if (o == Qt::Horizontal) {
            const int x0 = area.width() * line / lines, x1 = area.width() * (line + 1) / lines;
            const int y0 = area.height() * at / inLine, y1 = area.height() * (at + 1) / inLine;
            tile = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        } else {
            const int y0 = area.height() * line / lines, y1 = area.height() * (line + 1) / lines;
            const int x0 = area.width() * at / inLine, x1 = area.width() * (at + 1) / inLine;
            tile = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        }
        placeInTile(windows[i], tile);
    }
}

void frmMDIMain::CascadeWindows()
{
    // Each window moves one title bar down and right of the one before and
    // keeps its size where it fits (a tiled window gets back the size it had
    // before the tile, as a first cascade would leave it); a window taller or
    // wider than the room left below and right of its place is shrunk to that
    // room. Only when the room is smaller than the window can be does the next
    // window start again at the top left.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : mdiArea_->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible() && !s->isMinimized()) windows << s;
    const QRect area = mdiArea_->viewport()->rect();
    int step = 0;
    QPoint at(0, 0);
    for (QMdiSubWindow* s : windows) {
        if (s->isMaximized()) s->showNormal();
        const QSize size = untiledSize(s);
        if (step == 0) step = std::max(8, s->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, s));
        // The smallest the window may become here: its least size, or its
        // own size when it is smaller still.
        const QSize least = s->minimumSize().expandedTo(s->minimumSizeHint()).boundedTo(size);
        QSize room(area.width() - at.x(), area.height() - at.y());
        if (at != QPoint(0, 0) && (room.width() < least.width() || room.height() < least.height())) {
            at = QPoint(0, 0);
            room = area.size();
        }
        s->setGeometry(QRect(at, size.boundedTo(room)));
        s->raise();
        at += QPoint(step, step);
    }
    if (!windows.isEmpty()) mdiArea_->setActiveSubWindow(windows.last());
}

void frmMDIMain::MainToolbars_CustomizeRequest(bool& cancel)
{
    commands::run(toolid::ID_ConfigureToolbars, 0);
    cancel = true;
}

void frmMDIMain::MainToolbars_ToolbarVisibilityChange(int kind, const QString& toolbarName, const QString& toolId)
{
    if (kind == 0 || kind == 3) {
        const bool on = kind == 3;
        if (toolbarName == QLatin1String("Netlist")) {
            if (shell::tabBar().NetlistTlbrBelow()) {
                shell::tabBar().SetNetlistToolbarsShown(on);
                shell::tabBar().Resize();
            } else if (QToolBar* t = toolbar(QStringLiteral("Netlist"))) {
                if (t->isVisible() != on) t->setVisible(on);
            }
            MainToolbars->SetState(toolid::ID_NetlistToolbar, on ? 1 : 0);
        }
        if (toolbarName == QLatin1String("Main")) MainToolbars->SetState(toolid::ID_MainToolbar, on ? 1 : 0);
    }
    // Kind 7 (a tool placed by the customize dialog): the toolbars share the
    // window's one text style, so the placed tool follows it already.
}
