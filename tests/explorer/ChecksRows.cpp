// Checks of the rows being typed and of what a step may change unasked: no
// row lost past the user's answer, a Cancel that stops its command, a row
// in edit that stays where the user sees it, and a step that chooses
// nothing changing nothing.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/ReservedConnector.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"

#include <QApplication>

#include <set>

namespace explorer::checks {

namespace {

// The windows holding a row in edit, and whether each is on screen.
QString RowsInEditText()
{
    QStringList out;
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending()) out << w->windowTitle() + (OnScreen(*w) ? "" : " (not on screen)");
    return out.isEmpty() ? QStringLiteral("none") : out.join(", ");
}

}  // namespace

// Every row being typed before the step is, after it, still in edit with
// the same text in a window on screen (where the user sees it and can go
// on), or stored with it, unless the step answered OK or Yes to
// "New data will be lost." (or the user's own keys, line tools or Abort
// Edit acted on that very row). A command that hides or discards the rows'
// windows (Close, Open, New, Exit, a new tab, Hide All, the tutorial) gives
// them up only on that OK, whatever program it reads after or a dialog of
// its own names.
bool TypedRowsKept(CheckContext& c)
{
    const Effects& e = c.effects;
    if (c.Answered(LostText(), true) || e.everyRowActedOn || e.tablesReplaced) return true;
    for (const TypedRow& r : c.before.typed) {
        const bool actedOn = e.rowsActedOn.count(r.window.data()) || c.x.namedThroughDialog.count(r.window.data());
        if (actedOn && !e.endsRows) continue;
        // Lines the step deleted in its window (a Cut) move the rows after
        // them: the row stored may stand in another place.
        if (RowKept(r, e.linesDeletedIn.count(r.window.data()) > 0)) continue;
        // A connector "0" refused while one common serves all switches (or
        // not taken as that common: the question answered No): the window
        // takes the name back, emptying its cell; no loss.
        if ((c.Asked(editors::ReservedConnectorText) || c.Answered(OneCommonQuestion(), false)) &&
            StillTypedTakingBack(r, QStringLiteral("0")))
            continue;
        // Yes to that question makes the row the common: its pin "COM".
        if (c.Answered(OneCommonQuestion(), true) && KeptAsTheCommon(r)) continue;
        const QString now = !r.window ? QStringLiteral("its window gone")
                            : !OnScreen(*r.window) ? QStringLiteral("its window not on screen, %1")
                                                         .arg(r.window->EditPending() ? "the row in edit" : "no row in edit")
                            : r.window->EditPending()
                                ? QStringLiteral("in edit at row %1 (buffer of row %2): %3")
                                      .arg(r.window->grid().bookmark())
                                      .arg(r.window->grid().model()->pendingBookmark())
                                      .arg(RowTexts(*r.window).join(" | "))
                                : QStringLiteral("no row in edit");
        return c.x.Fail(QStringLiteral("a row being typed in %1 is gone without the user's OK: %2 (asked: %3; now %4; "
                                       "stored: %5)")
                            .arg(r.where, r.texts.join(" | "), c.AskedList(), now, StoredRows(r)));
    }
    return true;
}

// A Cancel to "New data will be lost." stopped the step before anything
// changed: the same windows on screen in the same order, the docked pane,
// the tab, no tutorial started or ended, no netlist added or gone, the same
// program; and it kept the user in the row the question was about: its
// window on screen, the row in edit, the keys in it. Keys typed on after
// the Cancel can ask again (a space on the focused Find Next button runs
// the search once more): an OK to that later question lets its command
// through, and the step ends as that command leaves it.
bool CancelChangedNothing(CheckContext& c)
{
    if (!c.LastAnswered(LostText(), false)) return true;
    // Where the keys are in a window of its own (Find and Replace, the
    // tutorial), the main window holds them in the row for the user's return.
    TableEditorTemplate* w = WindowOf(QApplication::focusWidget());
    if (!w && QApplication::activeWindow() != &c.x.Main()) w = WindowOf(c.x.Main().focusWidget());
    if (!w || !w->EditPending() || !OnScreen(*w))
        return c.x.Fail(QStringLiteral("Cancel to \"%1\" did not keep the user in the row it asked about: the keys are "
                                       "%2 (asked: %3; before the step %4; rows in edit now: %5)")
                            .arg(LostText(),
                                 !w                  ? QStringLiteral("in no table window")
                                 : !w->EditPending() ? "in " + w->windowTitle() + ", no row in edit"
                                                     : "in " + w->windowTitle() + ", not on screen",
                                 c.AskedList(), c.before.where, RowsInEditText()));
    Screen now = TakeScreen(c.x.Main());
    Screen before = c.effects.screenBeforeCancel.value_or(c.before.screen);
    // A click into a window brings it forward by itself, and the question
    // brings forward the window whose row it asks about, where Cancel keeps
    // the user: the others keep their order, and the window in front is one
    // of these or the one before.
    std::set<const void*> forward{c.effects.clickedWindow};
    // A question answered OK earlier in the step brought forward the window
    // whose row it gave up.
    for (const auto& [asked, window] : c.x.frontAtLostQuestion)
        if (asked < c.x.Prompts().answered.size() && c.x.Prompts().AnswerGoesOn(asked)) forward.insert(window);
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending())
            for (QWidget* p = w; p; p = p->parentWidget()) forward.insert(p);
    const bool frontKept = now.windows.empty() || before.windows.empty() ||
                           now.windows.back() == before.windows.back() || forward.count(now.windows.back());
    for (Screen* s : {&now, &before})
        std::erase_if(s->windows, [&](const void* w) { return forward.count(w) > 0; });
    if (!frontKept) now.windows.push_back(nullptr);
    if (now == before) return true;
    return c.x.Fail(QStringLiteral("Cancel to \"%1\" did not stop the step (asked: %6):\nbefore: %2 (%3)\nafter: %4 (%5)")
                        .arg(LostText(), Describe(c.effects.screenBeforeCancel.value_or(c.before.screen)),
                             c.before.where, Describe(TakeScreen(c.x.Main())), c.Where(), c.AskedList()));
}

// A row in edit is in a window on screen, or the step asked about it: a
// window hidden with a row the user typed leaves it where nobody sees it.
bool RowsInEditOnScreen(CheckContext& c)
{
    if (c.Asked(LostText())) return true;
    for (const TypedRow& r : TypedRows()) {
        if (!r.window || OnScreen(*r.window)) continue;
        return c.x.Fail(QStringLiteral("a row being typed in %1 is in a window no longer on screen, unasked: %2 "
                                       "(asked: %3; %4)")
                            .arg(r.where, r.texts.join(" | "), c.AskedList(), c.Where()));
    }
    return true;
}

// After a step that types or chooses nothing (a window, a menu, a dialog or
// a cell editor opened, a cell clicked), no stored cell changed and no row
// went into edit. The rows the user had typed may be stored, and with them
// what the questions of their store add on the user's OK: an unknown colour
// to the colours, the row of Add New Connector or Add New Wire to its table.
// A connector "0" left in a cell, even one not typed into, meets the rule of
// the one common: the fixture's question (Yes makes the pin "COM", No takes
// the "0" away) or the refusal that takes the "0" away; either puts its row
// in edit, as the user's answer or the rule chose.
bool NothingUnasked(CheckContext& c)
{
    if (!c.effects.choosesNothing) return true;
    const bool commonRule = c.Asked(OneCommonQuestion()) || c.Asked(editors::ReservedConnectorText);
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending() && !c.before.inEdit.count(w) && !commonRule)
            return c.x.Fail(QStringLiteral("a row of %1 (%2) went into edit by a step that chose nothing: %3 (%4)")
                                .arg(w->windowTitle(), KeyOf(w->ParentTable()), RowTexts(*w).join(" | "), c.Where()));
    if (!c.before.open || !modGlobals::g().ProgramOpen || c.before.file != modGlobals::g().ProgramFilePath)
        return true;
    std::set<QString> stored = c.before.editedTables;
    if (!c.before.editedTables.empty()) {
        if (c.ColourAdded() && modGlobals::g().MainNetlist)
            stored.insert(TableKey(*modGlobals::g().MainNetlist, tblColor));
        stored.insert(c.x.tablesAddedToByDialog.begin(), c.x.tablesAddedToByDialog.end());
    }
    const Snapshot after = TakeSnapshot();
    for (const auto& [k, rows] : after) {
        auto it = c.before.tables.find(k);
        if (it == c.before.tables.end() || stored.count(k)) continue;
        // A message row the user had typed, stored: the message lines follow it.
        if (SameButFilledIn(k, it->second, rows, stored, after) ||
            SwitchesFollowTheirConnectors(k, it->second, rows, stored, c.before.tables, after))
            continue;
        return c.x.Fail(QStringLiteral("table %1 changed by a step that chose nothing:\nbefore: %2\nafter: %3\n(%4; "
                                       "asked: %5)")
                            .arg(k, it->second.join(" | "), rows.join(" | "), c.Where(), c.AskedList()));
    }
    return true;
}

}  // namespace explorer::checks
