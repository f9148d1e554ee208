// The progress window of the ZEV test compile, "Processing ...": the stage
// text in lblMsg and the sequence rewrite in ProgressBar1. Modal to the main
// window while it is shown, so that no other command runs while the
// pre-compile lets pending window events run; it cannot be closed by hand.
#pragma once

#include "zev/modPCompile.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class frmNews : public QDialog, public zev::IPreCompileProgress {
    Q_OBJECT
public:
    explicit frmNews(QWidget* parent = nullptr);
    ~frmNews() override;

    // Shows the window without waiting.
    void ShowWindow();

    // The pre-compile's progress; each lets pending window events run.
    void Status(const QString& text) override;
    void ProgressRange(int maximum) override;
    void Progress(int value) override;

    QLabel* lblMsg = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}
};
