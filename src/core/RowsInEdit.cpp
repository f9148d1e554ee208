#include "core/RowsInEdit.h"

#include "core/TableEditorForm.h"
#include "model/CNetList.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"

namespace core {

std::vector<TableEditorForm*> FormsWithRowInEdit()
{
    std::vector<TableEditorForm*> out;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (ITableWindow* w : n->Windows()) {
            auto* form = dynamic_cast<TableEditorForm*>(w);
            if (form && form->EditPending()) out.push_back(form);
        }
    }
    return out;
}

bool PassRowInEdit(RowsInEdit rule, TableEditorForm& form)
{
    if (rule == RowsInEdit::Keep || !form.EditPending()) return true;
    if (rule == RowsInEdit::LeaveGrid && modGlobals::g().CheckFailed) return true;
    return rule == RowsInEdit::Store ? form.StoreEdit() : form.AbandonEdit();
}

bool PassRowsInEdit(RowsInEdit rule, const TableEditorForm* keep)
{
    // Each answer is taken before the next row is asked about: a row given
    // up stays given up when a later one stops the command.
    for (TableEditorForm* form : FormsWithRowInEdit())
        if (form != keep && !PassRowInEdit(rule, *form)) return false;
    return true;
}

}  // namespace core
