// Checks of what the windows show: every netlist table window on screen
// stands under the tab chosen (MAIN's program-wide windows under any), and
// a notch of the wheel over an open list cell moves from the cell's own
// entry, and a Find Next ends on a match or says why not.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmTabBar.h"

#include <QComboBox>

namespace explorer::checks {

bool WindowsUnderTheirTab(CheckContext& c)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen || !g.CurrentNetlist) return true;
    // The tab chosen, as the strip shows it.
    MainWorkspace* ws = MainWorkspace::Of(c.x.Main());
    if (!ws || !ws->TabBar || !ws->TabBar->Tabs || !ws->TabBar->Tabs->isVisible()) return true;
    const TabStrip* strip = ws->TabBar->Tabs;
    const QString tab = strip->tabText(strip->currentIndex());
    for (TableEditorTemplate* w : TableWindows()) {
        const CTable* t = w->ParentTable();
        const CNetList* n = t ? t->netlist() : nullptr;
        if (!n || !OnScreen(*w)) continue;
        if (n == g.MainNetlist && CNetList::IsMainOnlyTable(t->TableIndex)) continue;
        if (n == g.CurrentNetlist && modNames::SameName(n->NetlistName(), tab)) continue;
        return c.x.Fail(QStringLiteral("the window \"%1\" of the netlist %2 stands under the tab %3 (the current "
                                       "netlist %4; before the step %5; after it %6)")
                            .arg(w->windowTitle(), n->NetlistName(), tab, g.CurrentNetlist->NetlistName(),
                                 c.before.where, c.Where()));
    }
    return true;
}

bool WheelFromTheCellsEntry(CheckContext& c)
{
    const std::optional<WheelNotch>& notch = c.effects.wheel;
    if (!notch || !notch->window) return true;
    const GridController& grid = notch->window->grid();
    if (!grid.editActive()) return true;
    const QString held = grid.text();
    if (!notch->allowed.contains(held))
        return c.x.Fail(QStringLiteral("a notch of the wheel over the list cell holding \"%1\" of %2 chose \"%3\", "
                                       "not the entry the notch comes to (%4)")
                            .arg(notch->before, notch->window->windowTitle(), held, notch->allowed.join(" / ")));
    if (auto* list = qobject_cast<QComboBox*>(notch->window->TDBGrid1 ? notch->window->TDBGrid1->cellEditor() : nullptr);
        list && list->currentText() != held)
        return c.x.Fail(QStringLiteral("the list cell of %1 shows \"%2\" and holds \"%3\" after a notch of the wheel")
                            .arg(notch->window->windowTitle(), list->currentText(), held));
    return true;
}

// A Find Next ends on a cell holding the text sought, or says why not.
bool FindNextEndsOnAMatchOrSays(CheckContext& c)
{
    if (c.effects.silentFindNext.isEmpty()) return true;
    return c.x.Fail(c.effects.silentFindNext);
}

}  // namespace explorer::checks
