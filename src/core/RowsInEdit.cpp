#include "core/RowsInEdit.h"

#include "core/TableEditorForm.h"
#include "model/CNetList.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"

#include <QObject>
#include <QPointer>

#include <algorithm>

namespace core {

namespace {

// The windows whose row the user gave up under EndPastItsQuestions, kept
// with the program's state.
struct GivenUp {
    std::vector<QPointer<QObject>> forms;
};

std::vector<QPointer<QObject>>& givenUp() { return modGlobals::LayerState<GivenUp>().forms; }

QObject* objectOf(TableEditorForm& form) { return dynamic_cast<QObject*>(&form); }

bool IsGivenUp(TableEditorForm& form)
{
    const QObject* o = objectOf(form);
    const auto& list = givenUp();
    return o && std::any_of(list.begin(), list.end(), [o](const QPointer<QObject>& p) { return p == o; });
}

// The question alone: OK adds the row to those given up.
bool AskToGiveUp(TableEditorForm& form)
{
    if (IsGivenUp(form)) return true;
    if (!form.AskToAbandonEdit()) return false;
    if (QObject* o = objectOf(form)) givenUp().emplace_back(o);
    else form.DropEdit();
    return true;
}

}  // namespace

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
    if (rule == RowsInEdit::EndPastItsQuestions) return AskToGiveUp(form);
    return rule == RowsInEdit::Store ? form.StoreEdit() : form.AbandonEdit();
}

bool PassRowsInEdit(RowsInEdit rule, const TableEditorForm* keep)
{
    // Each answer is taken before the next row is asked about: a row given
    // up stays given up when a later one stops the command (under
    // EndPastItsQuestions none is given up before the command goes on).
    for (TableEditorForm* form : FormsWithRowInEdit())
        if (form != keep && !PassRowInEdit(rule, *form)) return false;
    return true;
}

void DropRowsGivenUp()
{
    // Taken first: giving a row up may move the focus and ask about another.
    const std::vector<QPointer<QObject>> forms = std::exchange(givenUp(), {});
    for (const QPointer<QObject>& o : forms) {
        auto* form = dynamic_cast<TableEditorForm*>(o.data());
        if (form && form->EditPending()) form->DropEdit();
    }
}

void ForgetRowsGivenUp() { givenUp().clear(); }

}  // namespace core
