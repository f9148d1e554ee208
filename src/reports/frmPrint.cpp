/*
 * Lets the user tick tables of the current netlist and previews or prints their reports one by
 * one. The constructor creates the boxes from kBoxes, and Form_Load then clears them and enables
 * those with something to print. Both click handlers walk the ids 1 to 15, pass each chosen table
 * to modReports, run the wire summary last and close the dialog with accept. The netlist is
 * fetched again at each click, and without one the table loop does nothing.
 */
#include "reports/frmPrint.h"

#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "reports/Report.h"
#include "reports/modReports.h"
#include "reports/rptSummary.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Dialog positions are given in twips; 15 twips to a pixel.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// The id is the index into chkTable, and Form_Load uses the entries 1 to 15 without a null check,
// so each of these ids needs a line in kBoxes.
struct BoxSpec {
    int id;
    const char* caption;
    int left;
    int top;
};

// The boxes as they stand on screen (the reports still run in table-id order).
const BoxSpec kBoxes[] = {
    {3, "Connectors", 120, 360},          {12, "Switches", 120, 720},
    {5, "Wires", 120, 1080},              {6, "Pins", 120, 1440},
    {7, "Splices", 120, 1800},            {8, "Components", 120, 2160},
    {10, "Test Parameters", 120, 2520},   {1, "Groups", 120, 2880},
    {14, "Reversible Pairs", 2760, 360},  {4, "Wire Colors", 2760, 720},
    {2, "Fixture Connections", 2760, 1080}, {9, "Messages", 2760, 1440},
    {11, "Sequence ", 2760, 1800},        {15, "Manual Netlist", 2760, 2160},
    {13, "Sequence Instructions", 2760, 2520},
};

// A report failure as the dialog reports it: the text with the application
// title; the next chosen report still runs.
void ShowFailure(const QString& text)
{
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Exclamation, ports::applicationTitle());
}

}  // namespace

// Form_Load must come last, as it works on the boxes made here.
frmPrint::frmPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Reports"));
    setFixedSize(6915 / 15, 4050 / 15);
    frmGroup = new QGroupBox(QStringLiteral("Select Information To Print..."), this);
    frmGroup->setGeometry(Twips(120, 120, 5535, 3735));
    for (const BoxSpec& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(b.caption), frmGroup);
        box->setObjectName(QStringLiteral("chkTable%1").arg(b.id));
        box->setGeometry(Twips(b.left, b.top, 2535, 375));
        chkTable[b.id] = box;
    }
    chkSummary[0] = new QCheckBox(QStringLiteral("Wire Summary (by wire)"), frmGroup);
    chkSummary[0]->setObjectName(QStringLiteral("chkSummary0"));
    chkSummary[0]->setGeometry(Twips(2760, 2880, 2535, 375));

    auto button = [this](const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        // Twips divides in whole numbers and drops the rest: 1032 / 15 gives 68 pixels, not 68.8.
        b->setGeometry(Twips(5760, top, 1032, 375));
        // With this off, a button that gets the focus does not become the default, so Enter goes
        // to Preview.
        b->setAutoDefault(false);
        return b;
    };
    cmdPreview = button(QStringLiteral("P&review"), 240);
    cmdPrint = button(QStringLiteral("&Print"), 780);
    cmdCancel = button(QStringLiteral("&Cancel"), 3480);
    cmdPreview->setDefault(true);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPrint::cmdPreview_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrint::cmdCancel_Click);
    Form_Load();
}

void frmPrint::Form_Load()
{
    const CNetList* n = modGlobals::g().CurrentNetlist;
    for (int id = 1; id <= 15; ++id) {
        const CTable* t = n ? n->GetTable(qint16(id)) : nullptr;
        chkTable[id]->setChecked(false);
        // Rows count from 1, as in TableReport::DetailFormat, so an upper bound of 0 means nothing
        // to print. A missing netlist or table disables the box as well.
        chkTable[id]->setEnabled(t && t->gridarray.UpperBound(1) > 0);
    }
    chkSummary[0]->setChecked(false);
    chkSummary[0]->setEnabled(n && n->netlistType == 0);
}

void frmPrint::cmdPreview_Click()
{
    // Takes the dialog off the screen while the previews are up; cmdPrint_Click leaves it open
    // until accept.
    hide();
    CNetList* n = modGlobals::g().CurrentNetlist;
    for (int id = 1; id <= 15 && n; ++id) {
        if (!chkTable[id]->isEnabled() || !chkTable[id]->isChecked()) continue;
        CTable* t = n->GetTable(qint16(id));
        if (!t) continue;
        try {
            // The 1 makes the preview modal, so the next report starts only when this window is
            // closed. Failures inside the run are already shown by ReportError; the handler below
            // takes those raised outside it, such as a table without a report.
            modReports::PreviewReport(*t, 1);
        } catch (const reports::ReportFailure& e) {
            ShowFailure(e.Description());
        }
    }
    if (chkSummary[0]->isEnabled() && chkSummary[0]->isChecked()) {
        reports::rptSummary& summary = reports::SummaryReport();
        summary.Sort = false;
        // Show formats only a report that has not run yet, so without this call a summary shown
        // before would come up with its old pages.
        summary.Run();
        summary.Show(1);
    }
    accept();
}

void frmPrint::cmdPrint_Click()
{
    CNetList* n = modGlobals::g().CurrentNetlist;
    for (int id = 1; id <= 15 && n; ++id) {
        if (!chkTable[id]->isEnabled() || !chkTable[id]->isChecked()) continue;
        CTable* t = n->GetTable(qint16(id));
        if (!t) continue;
        try {
            // Cancel in the printer dialog skips this report only.
            modReports::PrintTableReport(*t, true);
        } catch (const reportengine::PrintFailure& e) {
            ShowFailure(e.text());
        } catch (const reports::ReportFailure& e) {
            ShowFailure(e.Description());
        }
    }
    if (chkSummary[0]->isEnabled() && chkSummary[0]->isChecked()) {
        reports::rptSummary& summary = reports::SummaryReport();
        // Set before PrintReport, because that call may format the pages.
        summary.Sort = false;
        try {
            summary.PrintReport(true);
        } catch (const reportengine::PrintFailure& e) {
            ShowFailure(e.text());
        }
    }
    accept();
}

void frmPrint::cmdCancel_Click() { reject(); }

void frmPrint::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way as the Cancel button, and the return keeps QDialog from handling
    // the key again. Other keys, Enter among them, need the base class.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A new dialog is made each time, so the boxes match the netlist that is current now. exec returns
// once it is closed.
void frmPrint::ShowDialog()
{
    frmPrint dialog(core::MainWidget());
    dialog.exec();
}

void frmPrint::RegisterCommand()
{
    // The handler returns true after Cancel as well, since the dialog's result is not passed on.
    commands::registerHandler(toolid::ID_Print, [](int) {
        ShowDialog();
        return true;
    });
}
