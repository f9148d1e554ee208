#include "shell/modTableWindows.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "platform/toolbars/ToolCollection.h"
#include "core/CommandRegistry.h"
#include "core/TableEditorForm.h"
#include "core/TablePrinter.h"
#include "shell/ShellUi.h"
#include "shell/frmMDIMain.h"
#include "shell/modToolStates.h"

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

// The table windows holding a row being typed: those of netlist (the
// sequence window left out), or of every netlist.
std::vector<TableEditorForm*> PendingEditForms(const CNetList* netlist, bool withSequence = false)
{
    std::vector<TableEditorForm*> out;
    const auto& g = modGlobals::g();
    for (CNetList* n : g.NetlistCollection.Items()) {
        const bool sequenceOnly = netlist && n != netlist;
        if (sequenceOnly && !(withSequence && n == g.MainNetlist)) continue;
        for (ITableWindow* w : n->Windows()) {
            const bool sequence = w->TableIndex() == tblSequence;
            if (netlist && sequence != (withSequence && sequence)) continue;
            if (sequenceOnly && !sequence) continue;
            auto* form = dynamic_cast<TableEditorForm*>(w);
            if (form && form->EditPending()) out.push_back(form);
        }
    }
    return out;
}

}  // namespace

bool AbandonPendingEdits(const CNetList* netlist, bool withSequence)
{
    for (TableEditorForm* form : PendingEditForms(netlist, withSequence))
        if (!form->AbandonEdit()) return false;
    return true;
}

TableEditorForm* RowInEdit(TableEditorForm* preferred)
{
    if (preferred && preferred->EditPending()) return preferred;
    const std::vector<TableEditorForm*> pending = PendingEditForms(nullptr);
    return pending.empty() ? nullptr : pending.front();
}

bool StorePendingEdits()
{
    for (TableEditorForm* form : PendingEditForms(nullptr))
        if (!form->StoreEdit()) return false;
    return true;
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
    // The windows shown take the focus: a row being typed (in this netlist's
    // windows or the docked sequence window) is ended first, as leaving its
    // grid ends it. Cancel shows nothing and leaves the user in the row.
    if (!shown.empty() && !AbandonPendingEdits(n, true)) return;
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
    // A row being typed is ended first, as leaving its grid ends it: Cancel
    // keeps every window shown and the user in the row.
    if (!AbandonPendingEdits(n)) return;
    n->HideVisibleTables();
    modToolStates::DisableLineTools();
    modToolStates::DisableWindowTools();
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
