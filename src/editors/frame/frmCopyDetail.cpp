#include "editors/frame/frmCopyDetail.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/modFormSupport.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CSwitchesTable.h"
#include "model/CTable.h"
#include "model/ITableWindow.h"
#include "model/ImportAdmission.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/modNetlists.h"
#include "core/MainWindowCore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void abortOperation(const char* text)
{
    ports::MsgBox(QString::fromLatin1(text), ports::Buttons::OK, ports::Icon::Critical,
                  QStringLiteral("Abort Operation"));
}

// The tables whose last column holds the index of the owning netlist.
bool lastColumnIsNetlist(int tableId)
{
    // The per-netlist tables and the code table; the fixture keeps its own layout.
    return (CNetList::IsNetlistTable(qint16(tableId)) && tableId != tblFixture) || tableId == tblCode;
}

}  // namespace

frmCopyDetail::frmCopyDetail(TableEditorTemplate* target, QWidget* parent) : QDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("frmCopyDetail"));
    setWindowTitle(QStringLiteral("Select Tab to Copy From"));
    setModal(true);
    BuildTabChoice(this, lstTab, OKButton, CancelButton, lblTable);
    setTabOrder(lstTab, CancelButton);
    setTabOrder(CancelButton, OKButton);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(lstTab, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
}

void BuildTabChoice(QDialog* dialog, QListWidget*& lstTab, QPushButton*& OKButton, QPushButton*& CancelButton,
                    QLabel*& lblTable)
{
    lstTab = new QListWidget(dialog);
    lstTab->setObjectName(QStringLiteral("lstTab"));
    OKButton = new QPushButton(QStringLiteral("&OK"), dialog);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), dialog);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    lblTable = new QLabel(QStringLiteral("Warning:"), dialog);
    lblTable->setObjectName(QStringLiteral("lblTable"));
    lblTable->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lstTab);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top);
    layout->addWidget(lblTable);
}

bool frmCopyDetail::CopyAllowed(QWidget* active)
{
    auto& g = modGlobals::g();
    if (!active) {
        abortOperation("Table must be selected to copy into.");
        return false;
    }
    TableEditorTemplate* w = TableEditorTemplate::fromWidget(active);
    if (!w) return false;  // not a table window (the tab bar): nothing to copy into
    const int t = w->TableIndex();
    if (t == tblSequence || t == tblColor || t == tblMessage || t == tblTestParameter || t == tblSequenceList
        || t == tblCode) {
        abortOperation("Table selected can not be copied into.");
        return false;
    }
    if (t == tblFixture && g.CurrentNetlist && g.CurrentNetlist->FixtureTable
        && g.CurrentNetlist->FixtureTable->gridMain) {
        abortOperation("Table selected can only be copied into in MAIN tab.");
        return false;
    }
    if (g.NetlistCollection.Count() < 2) {
        abortOperation("Multiple netlists must exist to enable Copy.");
        return false;
    }
    return true;
}

void frmCopyDetail::CopyTableFromOtherTab(QWidget* active)
{
    if (!CopyAllowed(active)) return;
    TableEditorTemplate* w = TableEditorTemplate::fromWidget(active);
    frmCopyDetail dialog(w, modFormSupport::MainWindow());
    dialog.lblTable->setText(QStringLiteral("Warning: ") + w->descriptor().caption +
                             QStringLiteral(" table will be overwritten."));
    dialog.SelectTab();
    dialog.exec();
}

void frmCopyDetail::SelectTab()
{
    lstTab->clear();
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (n->NetlistName() != modNetlists::ManualName) lstTab->addItem(n->NetlistName());
    }
    if (lstTab->count() > 0) lstTab->setCurrentRow(0);
}

void frmCopyDetail::CopyRows(const CTable& source, CTable& destination)
{
    const RowStore& from = source.gridarray;
    const int rows = from.RowCount();
    destination.ReDimGrid(qint16(rows), destination.gridColumns);
    RowStore& to = destination.gridarray;
    const int columns = from.ColumnCount();
    // The last column of a row is not the source's: it keeps what the
    // resize left there, and where it is the owning netlist's index every
    // row gets the destination's.
    const bool netlistColumn = lastColumnIsNetlist(destination.TableIndex);
    const CNetList* owner = destination.netlist();
    for (int i = 1; i <= rows; ++i) {
        const int fr = from.LowerBound(1) + i - 1;
        const int tr = to.LowerBound(1) + i - 1;
        for (int j = 0; j < columns - 1; ++j)
            if (to.Contains(tr, j)) to.SetValue(tr, j, from.Value(fr, j));
        const int last = to.ColumnCount() - 1;
        if (netlistColumn && owner && last >= 0) to.SetValue(tr, last, qint16(owner->netlistIndex()));
    }
}

std::vector<importadmission::ProgramRow> frmCopyDetail::ProgramRowsGoing(const CTable& source, CTable& destination)
{
    // The rows as the copy leaves them, apart from the table.
    const RowStore before = destination.gridarray;
    const qint16 columnsBefore = destination.gridColumns;
    CopyRows(source, destination);
    RowStore copied(destination.gridarray);
    destination.gridarray = before;
    destination.gridColumns = columnsBefore;

    importadmission::Intake intake;
    importadmission::Rows rows = importadmission::RowsIntoTable(destination, copied);
    rows.asTheyStand = true;
    intake.tables.push_back(std::move(rows));
    // A connector table brings the switch rows of its connectors (as they
    // stand): those of a connector it copies take the place of this
    // netlist's, and a connector they do not name keeps its own, up to its
    // Switches Qty.
    RowStore switches;
    const CNetList* from = source.netlist();
    const CNetList* to = destination.netlist();
    if (destination.TableIndex == tblConnector && source.TableIndex == tblConnector && from && to && from != to &&
        from->SwitchesTable && to->SwitchesTable) {
        switches = from->SwitchesTable->gridarray;
        importadmission::Rows brought = importadmission::RowsIntoTable(*to->SwitchesTable, switches);
        brought.asTheyStand = true;
        brought.ofConnectorsBrought = true;
        intake.tables.push_back(std::move(brought));
    }
    return importadmission::Admit(intake).programRows;
}

CTable* frmCopyDetail::TakeSwitches(const CTable& source, CTable& destination)
{
    if (destination.TableIndex != tblConnector || source.TableIndex != tblConnector) return nullptr;
    const CNetList* from = source.netlist();
    CNetList* to = destination.netlist();
    if (!from || !to || from == to || !from->SwitchesTable || !to->SwitchesTable) return nullptr;
    QStringList connectors;
    const RowStore& rows = source.gridarray;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        const QString name = legacy::Trim(legacy::ToText(rows.Value(r, CConnectorTable::colConnector)));
        if (!name.isEmpty()) connectors << name;
    }
    if (!to->SwitchesTable->TakeSwitchesOf(connectors, from->SwitchesTable->gridarray, qint16(to->netlistIndex())))
        return nullptr;
    return to->SwitchesTable.get();
}

void frmCopyDetail::OKButton_Click()
{
    if (!OKButton->isEnabled()) return;
    CNetList* n = lstTab->currentItem() ? modNetlists::GetNetlist(lstTab->currentItem()->text()) : nullptr;
    if (!n) {
        ports::MsgBox(QStringLiteral("Netlist Not Found!"));
        return;
    }
    if (!target_ || !target_->ParentTable()) return;
    const int t = target_->TableIndex();
    n->copyTable = n->GetTable(qint16(t));
    CTable* source = n->copyTable;
    // A fixture linked to MAIN's has no rows of its own: none to copy from
    // it, and none of its own to be overwritten.
    auto linked = [](const CTable* table) {
        return table && table->TableIndex == tblFixture && static_cast<const CFixtureTable*>(table)->gridMain;
    };
    if (linked(source) || linked(target_->ParentTable())) {
        n->copyTable = nullptr;
        ports::MsgBox(QStringLiteral("Table not found."), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Abort Copy"));
        return;
    }
    if (!source || source->gridarray.RowCount() < 1) {
        n->copyTable = nullptr;
        ports::MsgBox(QStringLiteral("Table selected does not contain any data"), ports::Buttons::OK,
                      ports::Icon::Critical, QStringLiteral("Abort Copy"));
        return;
    }
    CTable& destination = *target_->ParentTable();
    std::vector<CTable*> alsoChanged;
    if (source != &destination) {
        // The rows of other tables naming a connector the copy takes away
        // go with it, as with every import: the user says first whether
        // they may, and a Cancel changes nothing.
        const std::vector<importadmission::ProgramRow> rows = ProgramRowsGoing(*source, destination);
        if (!importadmission::AskToDeleteProgramRows(rows)) {
            n->copyTable = nullptr;
            hide();
            reject();
            return;
        }
        CopyRows(*source, destination);
        alsoChanged = importadmission::TakeOutProgramRows(rows);
        if (CTable* switches = TakeSwitches(*source, destination)) alsoChanged.push_back(switches);
        // The switch rows a connector lacks, made as its window makes them.
        if (t == tblConnector || t == tblSwitches)
            if (const CNetList* owner = destination.netlist())
                for (CTable* made : importadmission::MakeMissingSwitchRows({owner->NetlistName()}))
                    if (std::find(alsoChanged.begin(), alsoChanged.end(), made) == alsoChanged.end())
                        alsoChanged.push_back(made);
    }
    n->copyTable = nullptr;
    modGlobals::SetDataChanged(true);
    if (t == tblFixture) static_cast<CFixtureTable&>(destination).UpdateTableSplits();
    target_->grid().reopen();
    for (CTable* other : alsoChanged)
        if (other != &destination && other->TableForm && other->TableForm->IsLoaded()) other->TableForm->Refresh();
    // The window shows the copied rows: so does the status bar's count.
    modGlobals::ShowRecordCount(true);
    hide();
    accept();
}

void frmCopyDetail::CancelButton_Click()
{
    hide();
    reject();
}
