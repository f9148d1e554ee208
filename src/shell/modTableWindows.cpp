#include "shell/modTableWindows.h"

#include "model/CNetList.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "platform/toolbars/ToolCollection.h"
#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "core/RowsInEdit.h"
#include "core/TableEditorForm.h"
#include "core/TablePrinter.h"
#include "shell/ShellUi.h"
#include "shell/frmMDIMain.h"
#include "shell/modToolStates.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <exception>
#include <vector>

namespace modTableWindows {

namespace {

void ShowAndFocus(CNetList& netlist, CTable* table)
{
    if (!table || !table->TableForm) return;
    ITableWindow* w = table->TableForm.get();
    if (!w->IsVisible()) netlist.AddToVisibleCount();
    w->Show();
    w->SetFocus();
}

// The frame of the table window on top of those shown in the workspace
// (going, a frame about to be hidden, left out).
QMdiSubWindow* TopShownTableFrame(QMdiArea& area, const QWidget* going)
{
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QMdiSubWindow* sub = *it;
        if (!sub->isVisible() || sub == going) continue;
        if (auto* w = dynamic_cast<ITableWindow*>(sub->widget()); w && w->IsVisible()) return sub;
    }
    return nullptr;
}

}  // namespace

TableEditorForm* RowInEdit(TableEditorForm* preferred)
{
    if (preferred && preferred->EditPending()) return preferred;
    const std::vector<TableEditorForm*> pending = core::FormsWithRowInEdit();
    return pending.empty() ? nullptr : pending.front();
}

void ViewAllTables()
{
    CNetList* n = modGlobals::g().CurrentNetlist;
    if (!n) return;
    CTable* const tables[] = {n->ConnectorTable.get(), n->WireTable.get(),      n->PinTable.get(),
                              n->SpliceTable.get(),    n->ComponentTable.get(), n->GroupTable.get(),
                              n->FixtureTable.get(),   n->ReverseTable.get()};
    std::vector<CTable*> shown;
    for (CTable* t : tables) {
        if (!t) continue;
        bool qualifies = t->gridarray.UpperBound(1) > 0;
        if (t == n->FixtureTable.get() && n->FixtureTable->gridMain) qualifies = true;
        if (qualifies) shown.push_back(t);
    }
    if (n->netlistType != 0 && n->CodeTable) shown.push_back(n->CodeTable.get());
    for (CTable* t : shown) ShowAndFocus(*n, t);
    if (n->VisibleCount() > 0)
        modToolStates::EnableWindowTools();
    else
        modToolStates::DisableWindowTools();
}

void HideAllTables()
{
    CNetList* n = modGlobals::g().CurrentNetlist;
    if (!n) return;
    n->HideVisibleTables();
    ToolsForWhatStays();
    modGlobals::ShowRecordCount(true);
}

namespace {
// The table window outside the workspace (the docked sequence window) that
// holds the keys and stays on screen, or null.
ITableWindow* DockedWindowHoldingTheKeys(const QWidget* going)
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == going || qobject_cast<QMdiSubWindow*>(w)) return nullptr;
        if (auto* t = dynamic_cast<ITableWindow*>(w)) return w->isVisible() ? t : nullptr;
    }
    return nullptr;
}
}  // namespace

void ToolsForWhatStays(const QWidget* going)
{
    // A window closed or hidden while the keys are in the docked window
    // leaves them there, and with them a line being typed: its tools are
    // its own again.
    if (ITableWindow* docked = DockedWindowHoldingTheKeys(going)) {
        if (auto* a = dynamic_cast<core::IActivatable*>(docked)) a->Form_Activate();
        return;
    }
    frmMDIMain* main = shell::ui().main.data();
    QMdiArea* area = main ? main->MDIArea() : nullptr;
    QMdiSubWindow* top = area ? TopShownTableFrame(*area, going) : nullptr;
    if (!top) {
        modToolStates::DisableLineTools();
        modToolStates::DisableWindowTools();
        return;
    }
    // Entered again when it was the active window all along: hiding the
    // others switched its tools off.
    if (area->activeSubWindow() == top) {
        if (core::IActivatable* a = core::ActivatableOf(top)) a->Form_Activate();
    } else {
        core::ActivateChild(top);
    }
    if (auto* w = dynamic_cast<ITableWindow*>(top->widget())) w->SetFocus();
}

void PrintActiveTable(QWidget* activeChild)
{
    bool printed = false;
    try {
        auto* w = dynamic_cast<ITableWindow*>(activeChild);
        CTable* table = w ? w->ParentTable() : nullptr;
        const core::TablePrinter& printer = core::tablePrinter();
        if (table && printer) {
            printer(*table);
            printed = true;
        }
    } catch (const std::exception& e) {
        // The table was found: the user is told why it did not print.
        ports::MsgBox(QString::fromStdString(e.what()), ports::Buttons::OK, ports::Icon::Exclamation,
                      ports::applicationTitle());
        return;
    } catch (...) {
        printed = false;
    }
    if (!printed) {
        ports::MsgBox(QStringLiteral("Table/List not found or not selected."), ports::Buttons::OK,
                      ports::Icon::Exclamation, ports::applicationTitle());
        return;
    }
    if (activeChild) activeChild->setFocus();
}

bool IsSequenceTableDisplayed()
{
    const toolbars::ToolCollection* tools = shell::ui().MainToolbars;
    return tools && tools->State(toolid::ID_Sequence) == 1;
}

void RegisterCommands()
{
    commands::registerHandler(toolid::ID_ViewAllTables, [](int) {
        ViewAllTables();
        return true;
    });
    commands::registerHandler(toolid::ID_HideAllTables, [](int) {
        HideAllTables();
        return true;
    });
    commands::registerHandler(toolid::ID_PrintFromToolbar, [](int) {
        frmMDIMain* m = frmMDIMain::instance();
        PrintActiveTable(m ? m->ActiveChild() : nullptr);
        return true;
    });
}

}  // namespace modTableWindows
