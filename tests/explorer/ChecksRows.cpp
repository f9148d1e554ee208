// Checks of the rows being typed and of what a step may change unasked: no
// row lost past the user's answer, a Cancel that stops its command, a row
// in edit that stays where the user sees it, and a step that chooses
// nothing changing nothing.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"

#include <set>

namespace explorer::checks {

// Every row being typed before the step is, after it, still in edit with
// the same text or stored with it, unless the step answered OK or Yes to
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
        if (RowKept(r)) continue;
        const QString now = !r.window ? QStringLiteral("its window gone")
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
// program.
bool CancelChangedNothing(CheckContext& c)
{
    if (!c.Answered(LostText(), false)) return true;
    Screen now = TakeScreen(c.x.Main());
    Screen before = c.effects.screenBeforeCancel.value_or(c.before.screen);
    // A click into a window brings it forward by itself, and the question
    // brings forward the window whose row it asks about, where Cancel keeps
    // the user: the others keep their order, and the window in front is one
    // of these or the one before.
    std::set<const void*> forward{c.effects.clickedWindow};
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
// went into edit. The rows the user had typed may be stored (with the
// questions that brings).
bool NothingUnasked(CheckContext& c)
{
    if (!c.effects.choosesNothing) return true;
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending() && !c.before.inEdit.count(w))
            return c.x.Fail(QStringLiteral("a row of %1 (%2) went into edit by a step that chose nothing: %3 (%4)")
                                .arg(w->windowTitle(), KeyOf(w->ParentTable()), RowTexts(*w).join(" | "), c.Where()));
    const bool storedWithQuestions =
        !c.before.editedTables.empty() && (c.x.modalAccepted || !c.x.Prompts().answered.isEmpty());
    if (storedWithQuestions || !c.before.open || !modGlobals::g().ProgramOpen ||
        c.before.file != modGlobals::g().ProgramFilePath)
        return true;
    const Snapshot after = TakeSnapshot();
    for (const auto& [k, rows] : after) {
        auto it = c.before.tables.find(k);
        if (it == c.before.tables.end() || c.before.editedTables.count(k)) continue;
        // A message row the user had typed, stored: the message lines follow it.
        if (SameButFilledIn(k, it->second, rows, c.before.editedTables, after)) continue;
        return c.x.Fail(QStringLiteral("table %1 changed by a step that chose nothing:\nbefore: %2\nafter: %3\n(%4)")
                            .arg(k, it->second.join(" | "), rows.join(" | "), c.Where()));
    }
    return true;
}

}  // namespace explorer::checks
