// Find and Replace as the user has it: Ctrl+H where the keys are in the main
// window, the texts typed into its boxes, then Find Next and Replace clicked
// in turn, up to a question answered Cancel. A Replace enters its text into
// the cell it replaces: the cell stores it as entered, or the step shows a
// refusal. Find Next also runs with another netlist's tab chosen and no
// table window open (the search then runs through MAIN's tables).
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridModel.h"
#include "platform/legacy.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmTabBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace explorer::steps {

bool ReplaceTarget(Entry& en);

namespace {

const QStringList& Replacements()
{
    static const QStringList texts{"1,5", "0,5", "2.5", "&H10", "1e2", "-3", "+7", "A B", "j5", "J5", "END",
                                   "MAIN", "n2", "x",   "12",  "5000", "0.5", "resistor"};
    return texts;
}


// After Find Next was clicked (and no Cancel stopped it): the active table
// window's current cell holds the text sought, or the search said why not
// (a message, a beep, a dialog the cell's check brought up: Add New Wire
// cancelled keeps the user in the cell). Else the step notes where it ended.
void NoteFindNextEnd(Explorer& x, const QString& find, qsizetype askedAt, int beepsAt, int dialogsAt, Effects& e)
{
    if (x.Prompts().answered.size() > askedAt || x.Ports().beeper->beeps > beepsAt || x.DialogsShown() > dialogsAt ||
        !e.silentFindNext.isEmpty())
        return;
    TableEditorTemplate* w = editors::ActiveTableWindow();
    if (w) {
        const GridController& grid = w->grid();
        if (grid.bookmark() >= 1 && frmFindReplace::IsMatch(*w, grid.bookmark(), grid.col(), grid.text(), find))
            return;
        // A sequence line being typed without a command holds the cursor
        // without a word, by the window's own rule (it is silently not
        // stored): a match in another of its lines is not shown.
        constexpr int command = 1;
        if (dynamic_cast<frmSequenceTable*>(w) && w->EditPending() && grid.bookmark() >= 1 &&
            w->gridModel().cellText(grid.bookmark(), command).trimmed().isEmpty())
            return;
    }
    e.silentFindNext = QStringLiteral("Find Next for \"%1\" ended without a word on %2")
                           .arg(find, w ? QStringLiteral("row %1, column %2 of %3 (\"%4\")")
                                              .arg(w->grid().bookmark())
                                              .arg(w->grid().col())
                                              .arg(w->windowTitle(), w->grid().text())
                                        : QStringLiteral("no table window"));
}

// The rows being typed as a Find Next is clicked, with their tables' rows.
struct TypedBeforeSearch {
    std::vector<TypedRow> rows;
    Snapshot tables;
    qsizetype answered = 0;
    int dialogs = 0;
};

TypedBeforeSearch NoteTypedBeforeSearch(Explorer& x)
{
    TypedBeforeSearch t;
    t.rows = TypedRows();
    t.answered = x.Prompts().answered.size();
    t.dialogs = x.DialogsShown();
    if (t.rows.empty()) return t;
    const Snapshot now = TakeSnapshot();
    for (const TypedRow& r : t.rows)
        if (const auto it = now.find(KeyOf(r.table)); it != now.end()) t.tables.insert(*it);
    return t;
}

// A Find Next that found nothing, and said so, leaves each row being typed
// in edit, showing what was typed (but a value a cell's check refused as
// the search left it), and its table as it was: it stores nothing.
void NoteSearchLeftTypedRows(Explorer& x, const TypedBeforeSearch& t, Effects& e)
{
    if (t.rows.empty() || !e.searchTookTypedRow.isEmpty() || x.DialogsShown() != t.dialogs) return;
    const auto& answered = x.Prompts().answered;
    bool notFound = false;
    for (qsizetype i = t.answered; i < answered.size(); ++i)
        notFound = notFound || answered[i].first == QLatin1String("Search text not found");
    if (!notFound) return;
    const Snapshot now = TakeSnapshot();
    for (const TypedRow& r : t.rows) {
        if (!r.window || !TableExists(r.table)) continue;
        const QString key = KeyOf(r.table);
        const auto was = t.tables.find(key);
        const auto is = now.find(key);
        const bool unchanged = was != t.tables.end() && is != now.end() && was->second == is->second;
        if (RowInEditTakingBack(r) && unchanged) continue;
        e.searchTookTypedRow = QStringLiteral("Find Next found nothing (\"Search text not found\") and %1 the row "
                                              "being typed in %2 (%3)")
                                   .arg(unchanged ? QStringLiteral("lost") : QStringLiteral("stored"), r.where,
                                        r.texts.join(QLatin1String(" | ")));
        return;
    }
}

// Ctrl+H where the keys are in the main window: the dialog, on screen.
frmFindReplace* OpenFindReplace(Explorer& x, Effects& e)
{
    frmFindReplace* d = frmFindReplace::instance();
    if (d && d->isVisible()) return d;
    if (QApplication::activeModalWidget()) return nullptr;
    ActivateWindowOf(&x.Main());
    QWidget* keys = KeysReceiver();
    if (!keys) return nullptr;
    e.acted = true;
    PressKey(keys, Qt::Key_H, Qt::ControlModifier);
    Explorer::Settle();
    d = frmFindReplace::instance();
    return d && d->isVisible() ? d : nullptr;
}

// A text a table of MAIN holds that a netlist window shows.
QString MainText(Rng& rng)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main) return QString();
    std::vector<const CTable*> tables;
    for (qint16 id = 1; id <= 14; ++id)
        if (const CTable* t = main->GetTable(id); t && CNetList::IsNetlistTable(id) && t->gridarray.UpperBound(1) > 0)
            tables.push_back(t);
    if (tables.empty()) return QString();
    const RowStore& rows = rng.Of(tables)->gridarray;
    const int row = rows.LowerBound(1) + rng.Pick(rows.UpperBound(1) - rows.LowerBound(1) + 1);
    return legacy::ToText(rows.Value(row, rng.Pick(std::max(1, rows.ColumnCount() - 2))));
}

}  // namespace

// "tab<TAB>find": a tab other than MAIN's.
bool GenFindTab(Explorer& x, Rng& rng, Step& s)
{
    QStringList tabs = Tabs(x.Main());
    tabs.removeAll(QStringLiteral("MAIN"));
    if (tabs.isEmpty()) return false;
    QString find = rng.Chance(80) ? MainText(rng) : QString();
    if (find.isEmpty()) find = rng.Of(Replacements());
    s.arg = rng.Of(tabs) + "\t" + find;
    return true;
}

// The tab clicked, Hide All, then Ctrl+H, the text typed into Find What and
// Find Next clicked; a question answered Cancel ends the step there.
void RunFindTab(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('\t');
    MainWorkspace* ws = MainWorkspace::Of(x.Main());
    if (!ws || !ws->TabBar || !ws->TabBar->Tabs || QApplication::activeModalWidget()) return;
    TabStrip* tabs = ws->TabBar->Tabs;
    int at = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == a.value(0)) at = i;
    if (at < 0 || !tabs->isVisible() || !tabs->isEnabled()) return;
    e.acted = true;
    e.broad = true;
    BeforeCommand before = MarkBeforeCommand(x);
    Click(tabs, tabs->tabRect(at).center());
    Explorer::Settle();
    if (StoppedByCancel(x, before, e) || tabs->currentIndex() != at) return;
    before = MarkBeforeCommand(x);
    TriggerTool(x, QStringLiteral("ID_HideAllTables"), e);
    Explorer::Settle();
    if (StoppedByCancel(x, before, e) || ActiveTableWindow(x)) return;
    frmFindReplace* d = OpenFindReplace(x, e);
    if (!d) return;
    ActivateWindowOf(d);
    d->txtFind->setFocus();
    d->txtFind->selectAll();
    TypeInto(d->txtFind, a.value(1));
    d->Timer1_Timer();
    if (!d->cmdFindNext->isEnabled()) return;
    before = MarkBeforeCommand(x);
    const int beeps = x.Ports().beeper->beeps;
    const int dialogs = x.DialogsShown();
    Click(d->cmdFindNext, d->cmdFindNext->rect().center());
    Explorer::Settle();
    if (!StoppedByCancel(x, before, e)) NoteFindNextEnd(x, d->txtFind->text(), before.asked, beeps, dialogs, e);
}

// "find<TAB>replace<TAB>buttons": N Find Next, R Replace.
bool GenReplace(Explorer& x, Rng& rng, Step& s)
{
    QString find = rng.Of(Replacements());
    if (TableEditorTemplate* w = ActiveTableWindow(x); w && rng.Chance(70)) {
        const TableGridModel& m = w->gridModel();
        const int row = 1 + rng.Pick(std::max(1, m.storeRows()));
        const int col = rng.Pick(std::max(1, m.columnCount()));
        if (row <= m.storeRows() && col < m.columnCount() && !m.cellText(row, col).isEmpty())
            find = m.cellText(row, col);
    }
    QString buttons;
    for (int i = 0, n = 1 + rng.Pick(4); i < n; ++i) buttons += rng.Chance(50) ? 'N' : 'R';
    s.arg = find + "\t" + rng.Of(Replacements()) + "\t" + buttons;
    return true;
}

void RunReplace(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('\t');
    frmFindReplace* d = OpenFindReplace(x, e);
    if (!d) return;
    e.acted = true;
    e.broad = true;
    ActivateWindowOf(d);
    for (const auto& [box, text] : {std::pair{d->txtFind, a.value(0)}, std::pair{d->txtReplace, a.value(1)}}) {
        box->setFocus();
        box->selectAll();
        TypeInto(box, text);
    }
    for (QChar button : a.value(2)) {
        if (!d || !d->isVisible() || QApplication::activeModalWidget()) return;
        // The user clicks a button as the dialog shows it: its timer has
        // brought the buttons' states up to date.
        d->Timer1_Timer();
        QPushButton* b = button == 'R' ? d->cmdReplace : d->cmdFindNext;
        if (!b->isEnabled()) continue;
        if (button == 'R') NoteReplaceClicked(x, e, d->txtReplace->text());
        const BeforeCommand before = MarkBeforeCommand(x);
        const int beeps = x.Ports().beeper->beeps;
        const int dialogs = x.DialogsShown();
        const QString find = d->txtFind->text();
        const TypedBeforeSearch typed = button == 'N' ? NoteTypedBeforeSearch(x) : TypedBeforeSearch{};
        Click(b, b->rect().center());
        Explorer::Settle();
        if (button == 'N') NoteSearchLeftTypedRows(x, typed, e);
        // A Cancel keeps the user where the question left him: the step's
        // further clicks are not made.
        if (StoppedByCancel(x, before, e)) return;
        if (button == 'N') NoteFindNextEnd(x, find, before.asked, beeps, dialogs, e);
    }
}

// Where a Replace clicked now writes: the current cell of the active
// window, whatever it holds, where the keys type. A cell whose check keeps
// the user in it (Add New Wire cancelled) shows the text entered in the row
// still being typed.
bool ReplaceTarget(Entry& en)
{
    TableEditorTemplate* w = editors::ActiveTableWindow();
    if (!w) return false;
    const GridController& grid = w->grid();
    if (!frmFindReplace::IsReplaceable(*w, grid.bookmark(), grid.col())) return false;
    en.table = w->ParentTable();
    en.key = KeyOf(en.table);
    en.row = grid.bookmark();
    en.column = w->gridModel().column(grid.col()).storeColumn;
    en.window = w;
    en.gridColumn = grid.col();
    return true;
}

}  // namespace explorer::steps

namespace explorer {

void NoteReplaceClicked(Explorer& x, Effects& e, const QString& replacement)
{
    ActOnActiveRow(x, e);
    Entry en;
    if (!steps::ReplaceTarget(en)) return;
    en.text = replacement;
    en.road = "Replace";
    en.shownAt = x.Prompts().shown.size();
    en.beepsAt = x.Ports().beeper->beeps;
    e.entries.push_back(en);
    // A row being typed takes the replacement into its cell as keys would:
    // the cell holds what Replace typed there now.
    if (en.window && en.window->EditPending()) e.cellsTypedInto.emplace(en.window.data(), en.gridColumn);
}

}  // namespace explorer
