/*
 * Registers the makers and commands of a group of table windows and supplies helpers for finding
 * the active window, adding a wire and building columns and buttons. Registration stores only
 * functions: a window is built later, when the model's factory asks for one for a table. The
 * commands look up the active window at the moment they run. Each button made here carries an
 * event filter that looks for rows in edit in other windows before letting a click through.
 */
#include "editors/frame/SimpleTableWindows.h"

#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "core/RowsInEdit.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/frmColorTable.h"
#include "editors/frame/frmComponentTable.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/frame/frmReverseTable.h"
#include "editors/frame/frmSequenceListTable.h"
#include "editors/frame/frmSpliceTable.h"
#include "editors/frame/frmSwitchTable.h"
#include "editors/frame/frmTestParameterTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CTable.h"
#include "model/CWireTable.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"

#include <algorithm>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace editors {

namespace {
// Gives each window class the one function shape the registry stores; W needs a constructor that
// takes a CTable&.
template <class W>
WindowMaker maker()
{
    return [](CTable& t) -> std::unique_ptr<ITableWindow> { return std::make_unique<W>(t); };
}
}  // namespace

void registerSimpleTableWindows()
{
    registerTableWindow(tblColor, maker<frmColorTable>());
    registerTableWindow(tblComponent, maker<frmComponentTable>());
    registerTableWindow(tblSwitches, maker<frmSwitchTable>());
    registerTableWindow(tblSequenceList, maker<frmSequenceListTable>());
    registerTableWindow(tblSplice, maker<frmSpliceTable>());
    registerTableWindow(tblTestParameter, maker<frmTestParameterTable>());
    registerTableWindow(tblReversible, maker<frmReverseTable>());

    commands::registerHandler(toolid::ID_CopyTablefromOtherTab, [](int) {
        frmCopyDetail::CopyTableFromOtherTab(ActiveChildWidget());
        return true;
    });
    commands::registerHandler(toolid::ID_Find, [](int) {
        // Without an active table window nothing opens, yet the command still reports itself
        // handled.
        if (TableEditorTemplate* w = ActiveTableWindow()) frmFind::ShowFor(w);
        return true;
    });
    frmFindReplace::InstallShortcut();
}

QWidget* ActiveChildWidget() { return core::ActiveChildWidget(); }

TableEditorTemplate* ActiveTableWindow()
{
    QWidget* w = ActiveChildWidget();
    return w ? TableEditorTemplate::fromWidget(w) : nullptr;
}

// 0 covers a missing parameter list and a value that does not convert, as well as a stored 0;
// callers cannot tell them apart.
int SwitchType()
{
    const CParamList* params = modGlobals::g().ParamList.get();
    return params ? legacy::TryCLng(params->Val(QStringLiteral("SwitchType"))).value_or(0) : 0;
}

bool AddNewWire(TableEditorTemplate& window, QString& wire)
{
    auto& g = modGlobals::g();
    CTable* table = window.ParentTable();
    // The wire goes to the netlist holding the window's own table; the current netlist serves only
    // when the table has none.
    CNetList* owner = table && table->netlist() ? table->netlist() : g.CurrentNetlist;
    modGlobals::ShowRecordCount(true);
    // CheckFailed is true while the dialog runs and is cleared before the early return, so a
    // cancelled dialog does not leave it set.
    g.CheckFailed = true;
    const qint16 result =
        (owner && owner->WireTable) ? window.AskDetail([&] { return owner->WireTable->ShowDetail(wire); }) : qint16(2);
    g.CheckFailed = false;
    // 1 can come only from ShowDetail, since a missing netlist or wire table gives 2; owner and
    // its WireTable are therefore not null below.
    if (result != 1) return false;
    if (auto* wires = dynamic_cast<TableEditorTemplate*>(owner->WireTable->TableForm.get());
        wires && wires->IsVisible())
        wires->Refresh();
    return true;
}

// The argument after visible is its opposite, so a hidden column gets true there.
GridColumn BoundColumn(int store, const char* caption, bool visible, int widthTwips)
{
    return GridColumn::Of(store, QString::fromLatin1(caption), visible, !visible, widthTwips);
}

namespace {

// A click on a window's button while a row is being typed in another window:
// the keys leaving that row have asked about it. Given up, the button acts;
// kept (Cancel, or a row its check has just refused), the user stays in the
// row and the button does nothing, which would start a row of its own
// beside it.
class ButtonPastRowsInEdit : public QObject {
public:
    // The button is the filter's parent, so the filter is destroyed with it and needs no other
    // owner.
    ButtonPastRowsInEdit(QPushButton* button, QWidget* window) : QObject(button), window_(window)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release is what makes a button click, so swallowing it stops the action. By then the
        // press has already moved the focus, and the row left behind has had its say.
        if (event->type() != QEvent::MouseButtonRelease) return false;
        // Null when the window is gone or is no table form; then a row in edit in whichever window
        // blocks the button.
        const auto* own = dynamic_cast<const TableEditorForm*>(window_.data());
        for (TableEditorForm* f : core::FormsWithRowInEdit()) {
            // A row in edit in the button's own window does not block it: Add or Del there acts as
            // usual.
            if (f == own) continue;
            // The button never sees the swallowed release, so without this it would stay drawn as
            // pressed.
            static_cast<QPushButton*>(watched)->setDown(false);
            // The user stays in that row: the keys the press took go back.
            if (auto* t = dynamic_cast<TableEditorTemplate*>(f); t && t->IsVisible()) t->TakeKeysBack();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip, int widthTwips)
{
    auto* b = new QPushButton(caption, parent);
    new ButtonPastRowsInEdit(b, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // The design size, widened where the caption would not fit (the text's
    // own width, not the style's wider preferred button).
    int textWidth = 0;
    // A caption may hold line breaks; its widest line decides.
    for (const QString& line : caption.split(QLatin1Char('\n')))
        textWidth = std::max(textWidth, b->fontMetrics().horizontalAdvance(line));
    // 15 twips make a pixel at 96 dpi: 900 twips give 60, but a caption 70 wide raises that to 82
    // with its 12 of padding. The height is at least 28, as 432 / 15 is cut to a whole number.
    b->setFixedSize(std::max(widthTwips / 15, textWidth + 12), std::max(432 / 15, b->sizeHint().height()));
    return b;
}

// The buttons come back through the references as children of parent; the caller still has to
// place them and connect their clicks.
void MakeLineButtons(QWidget* parent, QPushButton*& cmdAdd, QPushButton*& cmdInsert, QPushButton*& cmdDelete)
{
    cmdAdd = MakeButton(parent, "cmdAdd", QStringLiteral("Add"), QStringLiteral("Add new row (Ctrl+End)"));
    cmdInsert = MakeButton(parent, "cmdInsert", QStringLiteral("Ins"), QStringLiteral("Insert new row (Ctrl+Insert)"));
    cmdDelete = MakeButton(parent, "cmdDelete", QStringLiteral("Del"), QStringLiteral("Delete row (Ctrl+Delete)"));
}

}  // namespace editors
