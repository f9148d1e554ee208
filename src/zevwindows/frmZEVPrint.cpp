/*
 * Lets the user tick ZEV reports and previews or prints them one after another. The constructor
 * builds the controls and ends in Form_Load, which enables just the boxes whose lists have
 * entries. Both command handlers then hide the dialog, walk the boxes in order, make a new report
 * for each ticked one and accept. The box index 1 to 3 ties together the captions, the counts,
 * chkTable and MakeReport, so a change to one must be made in all.
 */
#include "zevwindows/frmZEVPrint.h"

#include "core/MainWindowCore.h"
#include "platform/ports.h"
#include "zev/ZevLists.h"
#include "zevwindows/ZevReports.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <memory>

namespace {

// Dialog positions are given in twips; 15 twips to a pixel.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// A new report object of the box's index.
std::unique_ptr<reports::Report> MakeReport(int index)
{
    // Index 3, Netlist Info, is served by the default branch.
    switch (index) {
    case 1:
        return std::make_unique<zevreports::rptFeatureCodes>();
    case 2:
        return std::make_unique<zevreports::rptAssemblyOrder>();
    default:
        return std::make_unique<zevreports::rptNetlistInfo>();
    }
}

}  // namespace

frmZEVPrint::frmZEVPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZEVPrint"));
    setWindowTitle(QStringLiteral("Print ZEV Data"));
    setFixedSize(4680 / 15, 2160 / 15);
    frmGroup = new QGroupBox(QStringLiteral("Select Data To Print..."), this);
    frmGroup->setFont(QFont(QStringLiteral("Tahoma")));
    frmGroup->setGeometry(Twips(120, 120, 3135, 1875));
    // Slot 0 is a filler that lets the box index be used directly.
    const char* captions[] = {"", "Feature Codes", "Assembly Order", "Netlist Info"};
    for (int i = 1; i <= 3; ++i) {
        auto* box = new QCheckBox(QLatin1String(captions[i]), frmGroup);
        box->setObjectName(QStringLiteral("chkTable%1").arg(i));
        // Rows are 450 twips apart: box 3 starts at 360 + 2 * 450 = 1260 twips, which is pixel 84
        // inside the group.
        box->setGeometry(Twips(240, 360 + (i - 1) * 450, 2775, 375));
        chkTable[size_t(i)] = box;
    }
    auto button = [this](const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setGeometry(Twips(3420, top, 1140, 375));
        // Without this, a focused button would take over as default; now Enter in a check box
        // still presses Preview.
        b->setAutoDefault(false);
        return b;
    };
    cmdPreview = button(QStringLiteral("P&review"), 240);
    cmdPrint = button(QStringLiteral("&Print"), 720);
    cmdCancel = button(QStringLiteral("&Cancel"), 1620);
    cmdPreview->setDefault(true);
    connect(cmdPreview, &QPushButton::clicked, this, &frmZEVPrint::cmdPreview_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmZEVPrint::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come after the loop above, because it uses the boxes made there.
    Form_Load();
}

void frmZEVPrint::Form_Load()
{
    const qsizetype counts[] = {0, zev::FeatureCodeList().size(), zev::AssemblyOrderList().Count(),
                                zev::NetlistInfoList().Count()};
    for (int i = 1; i <= 3; ++i) {
        chkTable[size_t(i)]->setChecked(false);
        chkTable[size_t(i)]->setEnabled(counts[i] > 0);
    }
}

void frmZEVPrint::cmdPreview_Click()
{
    hide();
    for (int i = 1; i <= 3; ++i) {
        if (!chkTable[size_t(i)]->isEnabled() || !chkTable[size_t(i)]->isChecked()) continue;
        std::unique_ptr<reports::Report> report = MakeReport(i);
        report->Run();
        report->Show(1);
    }
    accept();
}

void frmZEVPrint::cmdPrint_Click()
{
    hide();
    for (int i = 1; i <= 3; ++i) {
        if (!chkTable[size_t(i)]->isEnabled() || !chkTable[size_t(i)]->isChecked()) continue;
        std::unique_ptr<reports::Report> report = MakeReport(i);
        // The try block sits inside the loop, so a failed report shows its message and the next
        // ticked one is still printed.
        try {
            // Cancel in the printer dialog skips this report only.
            report->PrintReport(true);
        } catch (const reportengine::PrintFailure& e) {
            ports::MsgBox(e.text(), ports::Buttons::OK, ports::Icon::Exclamation, ports::applicationTitle());
        }
    }
    accept();
}

void frmZEVPrint::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmZEVPrint::ShowDialog()
{
    // A new dialog for each call means that ticks are not carried over and the list counts are
    // read again.
    frmZEVPrint dialog(core::MainWidget());
    dialog.exec();
}
