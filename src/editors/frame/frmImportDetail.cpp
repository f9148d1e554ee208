/*
 * Imports a table from another program file into the table window the user has active, through a
 * modal dialog that lists the file's tabs. CopyTableFromOtherFile is the way in: it checks the
 * target, asks for the file, hands both to the dialog and starts SelectTab, which opens the file
 * and shows the dialog if that succeeds. OK then copies the chosen tab into the target's table and
 * refreshes the windows concerned. The file stays open in file_ from FillTabs until OK or a cancel
 * closes it.
 */
#include "editors/frame/frmImportDetail.h"

#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/modFormSupport.h"
#include "core/MainWindowCore.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CTable.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/modNetlists.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void abortOperation(const QString& text)
{
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort Operation"));
}

void abortFileRead(const QString& text)
{
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort File Read"));
}

}  // namespace

// BuildTabChoice has to come before the connects, which use the list and buttons it is given to
// fill in.
frmImportDetail::frmImportDetail(TableEditorTemplate* target, QWidget* parent) : QDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("frmImportDetail"));
    setWindowTitle(QStringLiteral("Select Tab to Import"));
    setModal(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(font().pointSizeF());
    setFont(tahoma);
    BuildTabChoice(this, lstTab, OKButton, CancelButton, lblTable);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(lstTab, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
}

// Says itself why it refuses, except for a window that is no table window, so callers simply
// return on false. With netlist index 2 current, a tblSequence window is refused; with index 0, or
// no current netlist, it passes.
bool frmImportDetail::ImportAllowed(QWidget* active)
{
    auto& g = modGlobals::g();
    if (!active) {
        abortOperation(QStringLiteral("Table must be selected to import into."));
        return false;
    }
    TableEditorTemplate* w = TableEditorTemplate::fromWidget(active);
    if (!w) return false;  // not a table window: nothing to import into
    const int t = w->TableIndex();
    const bool onMain = !g.CurrentNetlist || g.CurrentNetlist->netlistIndex() == 0;
    const bool mainOnly =
        t == tblSequence || t == tblColor || t == tblMessage || t == tblTestParameter || t == tblSequenceList;
    // A fixture linked to MAIN's keeps no rows of its own: what was imported
    // into it would never be saved.
    const bool linkedFixture = t == tblFixture && g.CurrentNetlist && g.CurrentNetlist->FixtureTable
                               && g.CurrentNetlist->FixtureTable->gridMain;
    if ((mainOnly && !onMain) || linkedFixture) {
        abortOperation(QStringLiteral("Table selected can only be imported in MAIN tab."));
        return false;
    }
    return true;
}

void frmImportDetail::CopyTableFromOtherFile(QWidget* active)
{
    if (!ImportAllowed(active)) return;
    // Not null here: ImportAllowed has already turned away a widget that gives no table window.
    TableEditorTemplate* w = TableEditorTemplate::fromWidget(active);
    const CParamList* params = modGlobals::g().ParamList.get();
    ports::FileDialogRequest r;
    r.title = QStringLiteral("SELECT FILE TO IMPORT FROM");
    r.filter = QStringLiteral("TAVO Files (*.tvf)|*.tvf");
    const QString folder = QStringLiteral("ProgramsDirectory");
    if (params && params->IsParam(folder, false)) r.directory = legacy::ToText(params->Val(folder));
    const QString f = ports::prompts().GetOpenFileName(r);
    if (f.isEmpty()) return;  // Cancel ends the command
    // Differs from Cancel: a name of nothing but blanks is not empty, so it gets this far and is
    // reported.
    if (legacy::Trim(f).isEmpty()) {
        abortOperation(QStringLiteral("File not Specified"));
        return;
    }
    if (!QFileInfo(f).isFile()) {
        abortOperation(f + QStringLiteral(" not found"));
        return;
    }
    frmImportDetail dialog(w, modFormSupport::MainWindow());
    dialog.lblTable->setText(QStringLiteral("Warning: ") + w->descriptor().caption +
                             QStringLiteral(" table will be overwritten."));
    // Both fields must be set before SelectTab, because FillTabs opens the file with them.
    dialog.ImportFile = f;
    dialog.ImportTable = w->TableIndex();
    dialog.SelectTab();
}

bool frmImportDetail::FillTabs()
{
    lstTab->clear();
    const QString message = file_.Open(ImportFile, ImportTable);
    if (!message.isEmpty()) {
        abortFileRead(message);
        return false;
    }
    for (const programfile::ImportTab& tab : file_.Tabs()) lstTab->addItem(tab.name);
    // With no tabs this selects nothing, and OK then returns at its check for a current item.
    lstTab->setCurrentRow(0);
    return true;
}

void frmImportDetail::SelectTab()
{
    if (FillTabs()) exec();
}

void frmImportDetail::OKButton_Click()
{
    // Once the file is closed, a further OK or double-click does nothing.
    if (!file_.IsOpen()) return;
    QListWidgetItem* item = lstTab->currentItem();
    if (!item) return;
    hide();
    const int position = file_.PositionOf(item->text());
    CTable* table = target_ ? target_->ParentTable() : nullptr;
    if (table) {
        const CNetList* owner = table->netlist();
        // A table without a netlist is imported as index 0, the index ImportAllowed takes for
        // MAIN.
        const qint16 netlist = qint16(owner ? owner->netlistIndex() : 0);
        // The manual netlists the rows copied in replace leave the ZEV
        // lists, as a manual netlist whose last row is deleted does.
        const QStringList manualBefore = modNetlists::ManualNetlistNames();
        const QString message = file_.ImportInto(position, *table, netlist);
        if (file_.Cancelled()) {
            // The user kept the rows the copy would have deleted: the
            // program is as it was.
            file_.Close();
            accept();
            return;
        }
        // A failure message does not end the import here: the steps below still run, so the
        // windows show whatever rows the table now holds.
        if (!message.isEmpty()) abortFileRead(message);
        // The second list of names must be taken after ImportInto, as the difference from
        // manualBefore shows which manual netlists went.
        modNetlists::FollowManualNetlists(manualBefore, modNetlists::ManualNetlistNames());
        // The program counts as changed whatever the import's outcome (the
        // sequence's message lines follow messages copied in).
        modGlobals::SetDataChanged(true);
        if (table->TableIndex == tblFixture) static_cast<CFixtureTable*>(table)->UpdateTableSplits();
        target_->Refresh();
        // The target was refreshed just above, and a table whose window is not loaded has nothing
        // to redraw.
        for (CTable* other : file_.AlsoChanged())
            if (other != table && other->TableForm && other->TableForm->IsLoaded()) other->TableForm->Refresh();
        modGlobals::ShowRecordCount(true);
    }
    file_.Close();
    accept();
}

void frmImportDetail::CancelButton_Click() { reject(); }

// Escape and the title bar's close button also end in reject, so closing the file here covers them
// as well as the Cancel button.
void frmImportDetail::reject()
{
    hide();
    file_.Close();
    QDialog::reject();
}
