/*
 * Gives a window with named rows its button row, with F5 as a second way to Next. Next first lets
 * cmdAdd_Click open the add-new row, then derives a name from the last stored row, writes it to
 * column 0 and leaves the cell in column 1 open for typing. newRow_ is set before the name is
 * looked up, because the position of the last stored row is worked out from it.
 */
#include "editors/tables/NamedTableWindow.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/modGridSupport.h"
#include "model/CTable.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"

#include <QHBoxLayout>
#include <QPushButton>

NamedTableWindow::NamedTableWindow(CTable& table, const TableWindowDescriptor& descriptor, NamedButtons buttons)
    : TableEditorTemplate(table, descriptor), buttons_(std::move(buttons))
{
}

void NamedTableWindow::CreateButtons(QHBoxLayout* row)
{
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    cmdNext = editors::MakeButton(this, "cmdNext", QStringLiteral("Next\nF5"), buttons_.nextTip, 792);
    cmdEdit = editors::MakeButton(this, "cmdEdit", buttons_.editCaption, buttons_.editTip, 792);
    cmdFind = editors::MakeButton(this, "cmdFind", QStringLiteral("Find"), QStringLiteral("Find row (Ctrl+F)"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNext, cmdEdit, cmdFind}) row->addWidget(b);
}

void NamedTableWindow::SetButtonsEnabled(bool enabled)
{
    // A button that CreateButtons has not made yet is still null and is skipped.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNext, cmdEdit, cmdFind})
        if (b) b->setEnabled(enabled);
}

bool NamedTableWindow::FunctionKey(int keyCode)
{
    if (keyCode != vbkeys::F5) return false;
    cmdNext_Click();
    return true;
}

void NamedTableWindow::cmdNext_Click()
{
    cmdAdd_Click();
    if (!controller_.isAddNewRow()) return;  // the current row could not be left
    newRow_ = table_->gridarray.RowCount() + 1;
    controller_.setCol(0);
    QString previous = buttons_.nextBase;
    if (newRow_ > 1) {
        const RowStore& rows = table_->gridarray;
        // newRow_ is 1-based and one past the stored rows: with three rows it is 4, so r is the
        // lower bound plus 2, the third row. In an empty table newRow_ is 1 and the base name is
        // used instead.
        const int r = rows.LowerBound(1) + newRow_ - 2;
        previous = rows.Contains(r, 0) ? legacy::ToText(rows.Value(r, 0)) : QString();
    }
    controller_.setText(modGridSupport::NextName(previous));
    controller_.setCol(1);
    SetEditMode(true);
}

void NamedTableWindow::cmdFind_Click() { frmFind::ShowFor(this); }
