// "Download results...": sends the compiled program to the analyzer (the
// work is modDownload::DownloadRun) and shows its status line and progress.
#pragma once

#include "compile/modDownload.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class frmDownload : public QDialog, private modDownload::Sink {
    Q_OBJECT
public:
    explicit frmDownload(QWidget* parent = nullptr, modDownload::Options options = modDownload::OptionsFromProgram());
    ~frmDownload() override;

    // The dialog for the open program, modally.
    static void ShowDownload(QWidget* parent);
    // "ID_Download" in full: the "Compiling Warning" question when the
    // program changed since its compile, then the dialog.
    static void DownloadCommand(QWidget* parent);
    // Registers the dialog for "ID_Download" with the main window's command
    // registry (the dispatcher asks the question before it runs the handler).
    static void RegisterCommand();

    modDownload::DownloadRun& run() { return *run_; }

    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer Timer2;  // starts the transfer once

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Timer2_Timer();
    void cmdCancel_Click();
    void cmdOK_Click();

    // modDownload::Sink
    void SetStatus(const QString& text) override;
    void SetProgress(double minimum, double maximum, double value) override;
    void SetButtons(bool ok, bool cancel) override;
    void Finished(modDownload::Outcome outcome) override;

    void TellTutorial(bool succeeded);

    std::unique_ptr<modDownload::DownloadRun> run_;
    bool tutorialTold_ = false;
    bool started_ = false;  // the transfer has been scheduled (first show)
};
