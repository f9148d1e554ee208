// Commands: a tool clicked, a table window opened (one, or several one after
// another), a menu opened by its access key and an item chosen by the keys.
#include "Explorer.h"
#include "StepHelpers.h"
#include "Screen.h"
#include "StepKinds.h"

#include "platform/toolbars/ToolDefs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

namespace explorer {

namespace {
// Commands that open or arrange windows and choose nothing.
bool ChoosesNothing(const QString& id)
{
    return TableTools().contains(id) || id == "ID_Find" || id == "ID_Cascade" || id == "ID_TileHorizontally" ||
           id == "ID_TileVertically";
}

QStringList EnabledTools(Explorer& x)
{
    QStringList ids;
    for (const auto& d : toolbars::toolDefinitions()) {
        if (d.kind == toolbars::ToolKind::Menu || IsSkippedTool(d.id)) continue;
        QAction* a = x.Tools().Tool(d.id);
        if (a && a->isEnabled()) ids << d.id;
    }
    return ids;
}
}  // namespace

bool GenerateRowEnding(Explorer& x, Rng& rng, Step& s)
{
    if (!modGlobals::g().ProgramOpen || TypedRows().empty()) return false;
    QStringList ids;
    for (const QString& id : RowEndingTools())
        if (x.Tools().Enabled(id)) ids << id;
    if (ids.isEmpty()) return false;
    s.kind = "tool";
    s.arg = rng.Of(ids);
    return true;
}

namespace steps {

bool GenTool(Explorer& x, Rng& rng, Step& s)
{
    QStringList ids;
    if (!modGlobals::g().ProgramOpen && rng.Chance(85)) {
        ids = {"ID_New", "ID_Open"};
    } else {
        ids = EnabledTools(x);
        // Exit and the commands that end the program less often.
        if (rng.Chance(70))
            for (const char* id : {"ID_Exit", "ID_Close", "ID_New", "ID_Open"}) ids.removeAll(id);
    }
    if (ids.isEmpty()) ids << "ID_New";
    s.arg = rng.Of(ids);
    return true;
}

void RunTool(Explorer& x, const Step& s, Effects& e)
{
    e.choosesNothing = ChoosesNothing(s.arg);
    TriggerTool(x, s.arg, e);
}

// The netlist method of the program chosen in File Settings: the Group
// method (which lets the Groups Tutorial run) more often than the Wires one.
// Or a value put into one of its checked boxes, typed, pasted or dropped
// there while another box has the keys: a number its keys type or one
// written otherwise.
bool GenMethod(Explorer& x, Rng& rng, Step& s)
{
    if (!x.Tools().Enabled(QStringLiteral("ID_Settings"))) return false;
    s.arg = QStringLiteral("ID_Settings");
    if (rng.Chance(40)) {
        static const QStringList boxes{"txtDwellTime", "txtTestVoltage", "txtTestCurrent", "txtThreshold",
                                       "txtStartLocationTestPoint"};
        static const QStringList roads{"keys", "paste", "drop"};
        static const QStringList texts{"1,5", "0,5", "&H9", "1e1", "+7", "-3", " 6 ", "2.125", "6",   "0.5",
                                       "0.04", "12", "5.0",  "0.3", "99", "3-7", "x",  "",      "1.", ".5"};
        s.modal = QStringList{QStringLiteral("box:%1:%2:%3").arg(rng.Of(boxes), rng.Of(roads), rng.Of(texts))};
        return true;
    }
    s.modal = QStringList{rng.Chance(75) ? QStringLiteral("click:optGroup") : QStringLiteral("click:optWires")};
    return true;
}

bool GenTable(Explorer&, Rng& rng, Step& s)
{
    s.arg = rng.Of(TableTools());
    // MAIN's shared windows, on screen while another tab is current.
    const auto& g = modGlobals::g();
    if (g.CurrentNetlist && g.CurrentNetlist != g.MainNetlist && rng.Chance(25))
        s.arg = rng.Of(QStringList{"ID_Messages", "ID_Colors", "ID_TestParameters"});
    return true;
}

void RunTable(Explorer& x, const Step& s, Effects& e)
{
    e.choosesNothing = true;
    TriggerTool(x, s.arg, e);
}

bool GenWindows(Explorer&, Rng& rng, Step& s)
{
    QStringList ids;
    for (int i = 0, n = 2 + rng.Pick(3); i < n; ++i) ids << rng.Of(TableTools());
    s.arg = ids.join(' ');
    return true;
}

// Windows opened one after another, each as the user clicks its tool; a
// question answered other than OK ends the step there.
void RunWindows(Explorer& x, const Step& s, Effects& e)
{
    e.choosesNothing = true;
    for (const QString& id : s.arg.split(' ', Qt::SkipEmptyParts)) {
        const BeforeCommand before = MarkBeforeCommand(x);
        if (!TriggerTool(x, id, e)) continue;
        Explorer::Settle();
        if (QApplication::activeModalWidget() || StoppedByCancel(x, before, e)) break;
    }
}

bool GenMenu(Explorer&, Rng& rng, Step& s)
{
    static const QString letters = QStringLiteral("FENSWTHZ");
    s.arg = QStringLiteral("%1 %2").arg(letters[rng.Pick(int(letters.size()))]).arg(rng.Pick(16));
    return true;
}

// A menu opened by its access key, an item chosen with the arrows and
// Return; a help item, an item off or a submenu leaves the menu by Escape.
void RunMenu(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split(' ');
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!target || a.value(0).size() != 1) return;
    e.acted = true;
    e.choosesNothing = true;
    // The menu takes the keys while it is open; its command acts where they
    // were before.
    const KeysAt keys = KeysNow(x);
    QTest::keyClick(target, Qt::Key(Qt::Key_A + (a[0][0].toLatin1() - 'A')), Qt::AltModifier);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (int i = 0, n = a.value(1).toInt(); i < n; ++i) QTest::keyClick(menu, Qt::Key_Down);
        QAction* chosen = menu->activeAction();
        QString id;
        for (const auto& d : toolbars::toolDefinitions())
            if (chosen && x.Tools().Tool(d.id) == chosen) id = d.id;
        if (!chosen || chosen->menu() || !chosen->isEnabled() || id.isEmpty() || IsSkippedTool(id)) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else {
            e.choosesNothing = ChoosesNothing(id);
            RunCommand(x, id, e, keys, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
        }
    }
    ClosePopups();
    // A menu left by Escape leaves the keys in the menu bar: the user leaves
    // it by Escape again.
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) QTest::keyClick(bar, Qt::Key_Escape);
}

}  // namespace steps
}  // namespace explorer
