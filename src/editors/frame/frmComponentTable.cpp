/*
 * Builds the grid window for component rows and checks what is typed into it. Descriptor() hands
 * TableEditorTemplate the columns and questions, and the overrides add the list of device types,
 * the buttons, the cell checks and the device side shown in the status bar. A cell edit goes
 * through the table's CheckField, and a wire it does not know leads to the offer to add it. Copied
 * rows wait in the global CopyData with five values each while the template works with eight, so
 * CopyLines and PasteLines convert them with regroup() around the base calls.
 */
#include "editors/frame/frmComponentTable.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modGridSupport.h"
#include "model/CComponentTable.h"
#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "core/MainWindowCore.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

GridColumn column(int store, const char* caption, bool visible, int width = 1100)
{
    return GridColumn::Of(store, QString::fromLatin1(caption), visible, false, width);
}

// Rewrites the values of copied rows from one set of columns to another
// (rows of `from` values become rows of `to` values; missing ones are empty).
// Returns false when the data are not rows of this table.
bool regroup(QStringList& data, int tableIndex, int from, int to, const QList<int>& fromCols, const QList<int>& toCols)
{
    bool okId = false, okCount = false;
    if (data.size() < 5 || data[0] != QLatin1String("$CopyData")) return false;
    const int id = data[1].toInt(&okId);
    const int count = data[2].toInt(&okCount);
    // The layout is a tag, the table id, the number of values, the values themselves and two
    // closing entries, hence count + 5. Two rows of eight values have a count of 16 and a size of
    // 21. A count of 0 passes and gives a list without rows.
    if (!okId || !okCount || id != tableIndex || count < 0 || count % from != 0 || data.size() != count + 5)
        return false;
    // The count follows the new row width: 16 values in rows of eight become 16 / 8 * 5 = 10. The
    // division is exact because count % from was tested above.
    QStringList out{data[0], data[1], QString::number(count / from * to)};
    for (int i = 3; i < 3 + count; i += from) {
        for (int t = 0; t < to; ++t) {
            // Finds where the wanted column sits within a source row. Going from five to eight,
            // column 7 is at position 4 and takes data[i + 4], while column 4 is not found (-1)
            // and becomes an empty string.
            const int k = fromCols.indexOf(toCols[t]);
            out << (k >= 0 ? data[i + k] : QString());
        }
    }
    out << QString() << QString();
    // The caller's list is replaced only here, so a false return leaves it untouched.
    data = out;
    return true;
}

const QList<int>& allColumns()
{
    static const QList<int> cols{0, 1, 2, 3, 4, 5, 6, 7};
    return cols;
}

}  // namespace

TableWindowDescriptor frmComponentTable::Descriptor()
{
    TableWindowDescriptor d;
    d.setsCheckFailed = false;
    d.deleteMakesSelectedRowCurrent = true;
    d.objectName = QStringLiteral("frmComponentTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Components");
    // Sequence and netlist index stay hidden and locked, and they lie outside the eight columns
    // that are checked and copied.
    GridColumn sequence = column(CComponentTable::colSequenceNum, "Sequence", false);
    sequence.locked = true;
    GridColumn netlist = column(CComponentTable::colNetlist, "Netlist", false);
    netlist.locked = true;
    // The first eight columns stand in store order, 0 to 7. OnLoad, OnBeforeRowColChange and the
    // two column lists use these numbers directly, so a change of order must reach them too.
    d.columns = {column(0, "Type", true, 1500), column(1, "Number", true, 900), column(2, "Wire 1", true),
                 column(3, "Wire 2", true),     column(4, "Value", false),     column(5, "Lower Tol.", false),
                 column(6, "Upper Tol.", false), column(7, "Parameter", true, 1000), sequence, netlist};
    d.checkedColumns = 8;
    // Copied rows hold five values (CopiedColumns); the template works on
    // all eight grid columns and the window converts.
    d.copyWidth = 8;
    d.clearQuestion = QStringLiteral("Clear Components Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Component Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Component Record?");
    d.pluralDeleteFromSelected = 2;
    d.deleteLinesEndsWithAdd = true;
    return d;
}

const QList<int>& frmComponentTable::CopiedColumns()
{
    // Columns 4, 5 and 6 (value and the two tolerances) are left out, so a pasted row has them
    // empty.
    static const QList<int> cols{0, 1, 2, 3, 7};
    return cols;
}

frmComponentTable::frmComponentTable(CTable& table) : TableEditorTemplate(table, Descriptor()) {}

void frmComponentTable::CreateButtons(QHBoxLayout* row)
{
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    cmdEdit = editors::MakeButton(this, "cmdEdit", QStringLiteral("Edit Test\nParameters"),
                                  QStringLiteral("Edit Test Parameters table"), 972);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdEdit}) row->addWidget(b);
}

void frmComponentTable::SetButtonsEnabled(bool enabled)
{
    // The pointers start as null, so a call made before CreateButtons passes over them.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdEdit})
        if (b) b->setEnabled(enabled);
}

void frmComponentTable::OnLoad()
{
    QStringList names;
    CComponentTable::FillComponentValueItems(names);
    // The type list is filled at load from the component table, and the model is then told that
    // column 0 changed.
    gridModel().column(0).valueList = names;
    gridModel().columnChanged(0);
}

void frmComponentTable::OnActivate()
{
    // A reopen is held back while an edit is in progress or the current row is dirty, so that a
    // row being typed is not reloaded under the user.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
}

void frmComponentTable::cmdEdit_Click()
{
    // The parameter window is the one of MainNetlist, whichever netlist this window belongs to. If
    // the netlist, its table or the window is absent, the click does nothing.
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->TestParameterTable || !main->TestParameterTable->TableForm) return;
    main->TestParameterTable->TableForm->Show();
    main->TestParameterTable->TableForm->SetFocus();
}

void frmComponentTable::OnBeforeRowColChange(bool& cancel)
{
    const int col = controller_.col();
    if (controller_.addNewState() != 2) return;
    // Number, both wires and the parameter may not be left empty while addNewState() is 2. The
    // type in column 0 is not tested here.
    if (col != 1 && col != 2 && col != 3 && col != 7) return;
    if (!controller_.text().isEmpty()) return;
    ports::MsgBox(QStringLiteral("Value must be Entered!"));
    cancel = true;
    controller_.setFocus();
}

void frmComponentTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    if (escapePressed_) return;
    const QString text = controller_.text();
    // A new row has no bookmark yet, so CheckField gets Null in its place.
    const QVariant bookmark = controller_.isNewRow() ? legacy::Null() : QVariant(controller_.bookmark());
    checkResult_ = table_->CheckField(col, text, 1, bookmark);
    if (checkResult_ == 0) {
        // Accepting the type DIODE also puts "0" into the row's parameter as a pending value. The
        // comparison is exact, so case matters.
        if (col == CComponentTable::colComponentType && text == QLatin1String("DIODE")) {
            gridModel().beginPending(controller_.bookmark());
            gridModel().setPendingValue(CComponentTable::colParameter, QStringLiteral("0"));
        }
        return;
    }
    if (checkResult_ == modDataValidation::UnknownWire) {
        // The wire is new to the netlist: offer to add it.
        QString wire = text;
        if (editors::AddNewWire(*this, wire)) {
            // The cell takes the name as the dialog stored it.
            if (wire != text) controller_.setText(wire);
        } else {
            cancel = true;
            // The refusal has already been settled in the dialog, so the grid's own error is
            // suppressed as well as the edit cancelled.
            suppressGridError_ = true;
        }
        return;
    }
    modGlobals::ShowRecordCount(true);
    modDataValidation::ShowValidationError(checkResult_, table_->FieldDef(col));
    RefuseEdit(cancel);
}

qint32 frmComponentTable::RowRefusal(qint32& errCol, bool& declined)
{
    // A wire the netlist lacks is offered to Add New Wire, as its cell does.
    return RowRefusalOfferingNewWires(errCol, declined);
}

void frmComponentTable::RowColChange(int lastBookmark, int lastCol)
{
    const int col = controller_.col();
    if (col == CComponentTable::colWire1 || col == CComponentTable::colWire2) {
        // The type is read from the row the grid now stands on, because it decides what each side
        // is called: Wire 1 asks for side 1, Wire 2 for side 2.
        const QString type = gridModel().cellText(controller_.bookmark(), CComponentTable::colComponentType);
        if (CComponentTable::ComponentExists(type))
            modGlobals::SetStatusText(modGlobals::GetDeviceSideName(type, col == CComponentTable::colWire1 ? 1 : 2));
        else
            modGlobals::SetStatusText(QStringLiteral("Component Not Specified/Does Not Exist"));
    }
    TableEditorTemplate::RowColChange(lastBookmark, lastCol);
}

bool frmComponentTable::CopyLines()
{
    // The template writes eight values a row into CopyData, and only then can they be narrowed to
    // five. If the data are not rows of this table, regroup() leaves them alone.
    TableEditorTemplate::CopyLines();
    QStringList& data = modGlobals::g().CopyData;
    regroup(data, TableIndex(), 8, 5, allColumns(), CopiedColumns());
    return true;
}

bool frmComponentTable::PasteLines()
{
    auto& g = modGlobals::g();
    QStringList wide = g.CopyData;
    // Works on a duplicate, so data that cannot be widened reach the template's own paste
    // unchanged.
    if (!regroup(wide, TableIndex(), 5, 8, CopiedColumns(), allColumns())) return TableEditorTemplate::PasteLines();
    // The template reads the global CopyData, so the widened rows must be stored there before its
    // paste runs.
    g.CopyData = wide;
    TableEditorTemplate::PasteLines();
    // The rows the paste left wait as they were copied.
    regroup(g.CopyData, TableIndex(), 8, 5, allColumns(), CopiedColumns());
    return true;
}
