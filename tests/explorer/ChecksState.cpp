// Checks of the state the user sees: no dialog left up, no lock file left
// behind, the status bar and the line buttons, the tools' clear rules.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "TypedRows.h"

#include "core/MainWindowCore.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/ReservedConnector.h"
#include "editors/tables/frmConnectorTable.h"
#include "editors/tables/frmFixtureTable.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "shell/LockFile.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

namespace explorer::checks {

// The step has ended: every message of the step came with its own work,
// none as a timer set to run out later did (the user saw the step done, and
// the message would belong to whatever they do next), and events
// delivered once more bring no further message (a question asked again and
// again, a window passing the keys to and fro).
bool Settles(CheckContext& c)
{
    if (!c.x.lateMessages.isEmpty()) {
        QStringList late;
        for (const QString& m : c.x.lateMessages) late << m.left(60);
        return c.x.Fail(QStringLiteral("a message came late, as a timer of the program ran out after the step's own "
                                       "work: %1 (asked: %2)")
                            .arg(late.join(" / "), c.AskedList()));
    }
    const qsizetype shown = c.x.Prompts().shown.size();
    Explorer::Settle();
    Explorer::Settle();
    if (c.x.Prompts().shown.size() == shown) return true;
    QStringList more;
    for (qsizetype i = shown; i < c.x.Prompts().shown.size() && more.size() < 5; ++i)
        more << c.x.Prompts().shown[i].text.left(60);
    return c.x.Fail(QStringLiteral("messages keep coming after the step has ended: %1 (asked before: %2)")
                        .arg(more.join(" / "), c.AskedList()));
}

// No modal window is left up: none open after the step, and none the user
// closed (Cancel, the close box) that stayed open unasked.
bool NoModalLeft(CheckContext& c)
{
    if (!c.x.dialogsLeftOpen.isEmpty())
        return c.x.Fail(QStringLiteral("a dialog stays open after the user closed it: %1")
                            .arg(c.x.dialogsLeftOpen.join(" / ")));
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
        return c.x.Fail(QStringLiteral("a modal window stays open: %1").arg(QLatin1String(m->metaObject()->className())));
    return true;
}

// Lock files: only the open program's.
bool Locks(CheckContext& c)
{
    const auto& g = modGlobals::g();
    QStringList allowed;
    if (g.ProgramOpen && !g.LockedFilePath.isEmpty())
        allowed << QFileInfo(modGlobals::LockFileName(g.LockedFilePath)).absoluteFilePath();
    if (g.ProgramOpen && !g.ProgramFilePath.isEmpty())
        allowed << QFileInfo(modGlobals::LockFileName(g.ProgramFilePath)).absoluteFilePath();
    QDirIterator it(c.x.Folder(), {"*.lck", "*.LCK"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString l = QFileInfo(it.next()).absoluteFilePath();
        if (!allowed.contains(l))
            return c.x.Fail(QStringLiteral("a lock file is left behind: %1 (program open: %2)")
                                .arg(l, g.ProgramOpen ? g.ProgramFilePath : QStringLiteral("none")));
    }
    return true;
}

// The status bar counts the rows of a window on screen: the active one, or,
// while the keys are in no table window (the tab strip, a dialog), one
// shown. It says "<caption>: <n> Records", n the rows the window's grid
// holds (a row being typed is not one yet).
bool StatusBar(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    const QString status = modGlobals::StatusPanelText(3);
    if (!status.endsWith(QLatin1String(" Records"))) return true;
    const auto counts = [&status](TableEditorTemplate& w) {
        return status == QStringLiteral("%1: %2 Records").arg(w.windowTitle()).arg(w.gridModel().storeRows());
    };
    QWidget* active = c.x.Main().ActiveChild();
    if (TableEditorTemplate* w = dynamic_cast<TableEditorTemplate*>(active); w && counts(*w)) return true;
    if (!active || !WindowOf(QApplication::focusWidget()))
        for (TableEditorTemplate* w : TableWindows())
            if (OnScreen(*w) && counts(*w)) return true;
    const auto* w = dynamic_cast<TableEditorTemplate*>(active);
    return c.x.Fail(QStringLiteral("the status bar says \"%1\" with %2 on screen (%3)")
                        .arg(status,
                             w ? QStringLiteral("%1 (%2 rows)").arg(w->windowTitle()).arg(w->gridModel().storeRows())
                             : active ? active->windowTitle()
                                      : QStringLiteral("no table window active"),
                             c.Where()));
}

// A window holding a row in edit has its line buttons off.
// A window that refused a cell by emptying it and ending its edit mode (the
// connector "0" while one common serves all switches, in the connection
// windows; in the fixture window also the question whether the test point
// is that common, whatever its answer, and a cell its table's check
// refused) turns its buttons on with the row still in edit: so they stay
// until a cell of the row changes and the edit begins again. The "0" the
// connectors window writes into an empty Pins Qty of a new row as the cursor
// leaves it is the window's own, not a change of the user's: the edit does
// not begin again for it. The windows so left, with what their row showed
// then.
namespace {
std::vector<std::pair<QPointer<TableEditorTemplate>, QStringList>>& EditEndedByRefusal()
{
    static std::vector<std::pair<QPointer<TableEditorTemplate>, QStringList>> windows;
    return windows;
}

bool EndedItsEditMode(const CheckContext& c, const TableEditorTemplate& w)
{
    if (c.Asked(editors::ReservedConnectorText)) return true;
    if (!dynamic_cast<const frmFixtureTable*>(&w)) return false;
    if (c.Asked(QStringLiteral("Do you want to add this test point as the\r\n"
                               "One Common for All Switches (with the Pin named \"COM\")?")))
        return true;
    const auto& shown = c.x.Prompts().shown;
    for (qsizetype i = c.before.shown; i < shown.size(); ++i)
        if (shown[i].title.startsWith(QLatin1String("TAVO Error - "))) return true;
    return false;
}

// The row differs from what it showed when its edit mode ended only by the
// Pins Qty the connectors window filled in.
bool OnlyPinsQtyFilledIn(TableEditorTemplate& w, const QStringList& then, const QStringList& now)
{
    if (!dynamic_cast<const frmConnectorTable*>(&w) || then.size() != now.size()) return false;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (then[i] != now[i]
            && (w.grid().model()->column(int(i)).storeColumn != CConnectorTable::colNumPins || !then[i].isEmpty() || now[i] != QLatin1String("0")))
            return false;
    return true;
}
}  // namespace

bool LineButtons(CheckContext& c)
{
    auto& ended = EditEndedByRefusal();
    std::erase_if(ended, [](const auto& w) { return !w.first || !w.first->grid().rowDirty(); });
    for (TableEditorTemplate* w : TableWindows()) {
        if (!w->IsVisible() || !w->grid().rowDirty()) continue;
        auto it = std::find_if(ended.begin(), ended.end(), [w](const auto& e) { return e.first == w; });
        if (EndedItsEditMode(c, *w)) {
            if (it == ended.end()) it = ended.insert(ended.end(), {w, {}});
            it->second = RowTexts(*w);
            continue;
        }
        if (it != ended.end() && OnlyPinsQtyFilledIn(*w, it->second, RowTexts(*w))) it->second = RowTexts(*w);
        if (it != ended.end() && it->second == RowTexts(*w)) continue;
        for (const char* name : {"cmdAdd", "cmdInsert", "cmdDelete"})
            if (auto* b = w->findChild<QPushButton*>(QLatin1String(name)); b && b->isVisible() && b->isEnabled())
                return c.x.Fail(
                    QStringLiteral("%1 is on in %2 while its row is in edit: %3 (asked: %4)")
                        .arg(QLatin1String(name), w->windowTitle(), RowTexts(*w).join(" | "), c.AskedList()));
    }
    return true;
}

// No program: no Save, Compile or table tools.
bool ToolRules(CheckContext& c)
{
    if (modGlobals::g().ProgramOpen) return true;
    for (const char* id : {"ID_Save", "ID_SaveAs", "ID_Compile", "ID_Close", "ID_Connectors", "ID_Wires", "ID_Pins",
                           "ID_Messages", "ID_AddLine", "ID_DeleteLine", "ID_ViewAllTables"})
        if (c.x.Tools().Enabled(id)) return c.x.Fail(QStringLiteral("%1 is on with no program open").arg(id));
    return true;
}

// A row in edit: no Compile.
bool CompileRule(CheckContext& c)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen) return true;
    bool inEdit = g.EditInProgress;
    for (TableEditorTemplate* w : TableWindows())
        if (w->grid().rowDirty()) inEdit = true;
    if (inEdit && c.x.Tools().Enabled("ID_Compile")) return c.x.Fail("Compile is on while a row is in edit");
    return true;
}

}  // namespace explorer::checks
