#include "compile/frmDownload.h"

#include "core/MainWindowCore.h"
#include "model/modGlobals.h"
#include "core/CommandRegistry.h"
#include "platform/ToolIds.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmDownload::frmDownload(QWidget* parent, modDownload::Options options) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Download results..."));
    setObjectName(QStringLiteral("frmDownload"));

    lblStatus = new QLabel(modDownload::kInProcess, this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumWidth(320);
    // Room for the two lines of the longest status (a path and "Has Not Been
    // Successfully Compiled!").
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().lineSpacing() * 2 + 4);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmDownload::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDownload::cmdCancel_Click);

    run_ = std::make_unique<modDownload::DownloadRun>(std::move(options), static_cast<modDownload::Sink&>(*this));

    // Form_Load: the progress bar starts at 1; the transfer runs once, 100 ms
    // after the dialog is shown.
    ProgressBar1->setEnabled(true);
    ProgressBar1->setMinimum(1);
    ProgressBar1->setValue(1);
    Timer2.setSingleShot(true);
    Timer2.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, &frmDownload::Timer2_Timer);
}

void frmDownload::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        Timer2.start();
    }
}

frmDownload::~frmDownload()
{
    Timer2.stop();
    run_.reset();
}

void frmDownload::ShowDownload(QWidget* parent)
{
    frmDownload d(parent);
    d.exec();
}

void frmDownload::DownloadCommand(QWidget* parent)
{
    if (!modDownload::ConfirmDownload()) return;
    ShowDownload(parent);
}

void frmDownload::RegisterCommand()
{
    commands::registerHandler(toolid::ID_Download, [](int) {
        ShowDownload(core::MainWidget());
        return true;
    });
}

void frmDownload::Timer2_Timer()
{
    Timer2.stop();
    // The window is painted before the transfer holds the program: a fast
    // transfer would otherwise show an unpainted body until it closes.
    repaint();
    run_->Start();
}

void frmDownload::cmdCancel_Click()
{
    if (run_->outcome() != modDownload::Outcome::NotStarted) return;
    Timer2.stop();
    run_->Cancel();
    QDialog::reject();
}

void frmDownload::cmdOK_Click()
{
    TellTutorial(false);
    accept();
}

void frmDownload::reject()
{
    // Closing the window: a transfer in progress stops before its next byte
    // and lets go of the file and the port; before it began, as Cancel.
    Timer2.stop();
    if (run_->outcome() == modDownload::Outcome::NotStarted || run_->running()) run_->Abandon();
    TellTutorial(false);
    QDialog::reject();
}

void frmDownload::keyPressEvent(QKeyEvent* e)
{
    // Escape acts as Cancel, and only while Cancel can be used.
    if (e->key() == Qt::Key_Escape) {
        if (cmdCancel->isEnabled() && run_->outcome() == modDownload::Outcome::NotStarted) cmdCancel_Click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmDownload::SetStatus(const QString& text)
{
    lblStatus->setText(text);
    // A longer status grows the window rather than being cut.
    if (layout()) layout()->activate();
    if (height() < sizeHint().height() || width() < sizeHint().width()) adjustSize();
}

void frmDownload::SetProgress(double minimum, double maximum, double value)
{
    ProgressBar1->setRange(int(minimum), int(maximum));
    ProgressBar1->setValue(int(value));
}

void frmDownload::SetButtons(bool ok, bool cancel)
{
    cmdOK->setEnabled(ok);
    // Enter presses OK whenever OK can be used.
    cmdOK->setDefault(ok);
    cmdCancel->setEnabled(cancel);
}

void frmDownload::Finished(modDownload::Outcome outcome)
{
    switch (outcome) {
    case modDownload::Outcome::Complete:
        TellTutorial(true);
        accept();
        break;
    case modDownload::Outcome::Timeout:
    case modDownload::Outcome::PortFailure:
    case modDownload::Outcome::Cancelled:
    case modDownload::Outcome::Abandoned:
        TellTutorial(false);
        break;
    default:  // not compiled: the tutorial hears of it when OK closes the dialog
        break;
    }
}

void frmDownload::TellTutorial(bool succeeded)
{
    if (tutorialTold_ || !core::state().TutorialActive) return;
    tutorialTold_ = true;
    if (modGlobals::hooks().TutorialDownloadDone) modGlobals::hooks().TutorialDownloadDone(succeeded);
}
