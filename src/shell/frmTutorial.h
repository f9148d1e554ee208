// The groups tutorial: a wizard beside the main window's workspace that walks
// a new user through a program by the group method (connectors, groups,
// analyzer connections, compile, download). Each step shows the table window
// of the current netlist it needs, placed in the free space right of the
// tutorial; Compile and Download run the main window's own commands, and the
// compile and download dialogs tell the tutorial how they ended (the
// TutorialCompileClosed and TutorialDownloadDone hooks).
//
// Steps 0 (intro) to 6 (congratulations). The intro is skipped while the
// setting "IntroductionScreen" (application "Tutorials", section
// "TutorialTemplate") is "ShowIntro", that is while "Do Not Show Intro
// Screen" is ticked.
#pragma once

#include "core/TutorialServices.h"

#include <QDialog>
#include <QTimer>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class ITableWindow;
class frmMDIMain;

class frmTutorial : public QDialog {
    Q_OBJECT
public:
    explicit frmTutorial(frmMDIMain* main);
    ~frmTutorial() override;

    // "ID_GroupsTutorial": a new tutorial, modeless, owned by the main
    // window; while one runs, that one brought forward. Null when its load
    // ended early (the template open was cancelled or failed): the tutorial
    // is then closed again.
    static frmTutorial* RunTutorial(frmMDIMain* main);
    // The main window's running tutorial; null when none runs.
    static frmTutorial* current();
    // The user closes the open program (Close, New, Open, Exit): the running
    // tutorial ends with it. Its own template open at its load does not end it.
    static void EndWithProgram();

    // The settings of the intro page.
    static inline const QString SettingsApp = QStringLiteral("Tutorials");
    static inline const QString SettingsSection = QStringLiteral("TutorialTemplate");
    static inline const QString SettingsKey = QStringLiteral("IntroductionScreen");
    static inline const QString SkipIntroValue = QStringLiteral("ShowIntro");

    // "TAVO 6.0 Groups Tutorial", with " - Step n of 5" on steps 1 to 5.
    static QString CaptionFor(int step);
    // The help page of a step (in the program folder's "TutorialHelp").
    static QString HelpPageFor(int step);

    int TableIndex = -1;
    bool compileOK = false;
    bool downloadOK = false;
    bool downloadFinished = false;

    QWidget* fraStep[7] = {};
    QLabel* lblStep[7] = {};
    QLabel* imgStep[7] = {};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QCheckBox* chkShowIntro = nullptr;
    QPushButton* cmdCompile = nullptr;
    QPushButton* cmdDownload = nullptr;
    // 1 "Cancel", 2 "< &Back", 3 "&Next >", 4 "&Finish" (0 is Help: F1).
    QPushButton* cmdNav[5] = {};
    QTimer Timer1;

    // The load: false when it ended early (the tutorial then closes).
    bool Form_Load();
    void ShowStep(int step, int direction);
    // 0 help, 1 cancel, 2 back, 3 next, 4 finish; any other index does nothing.
    void cmdNav_Click(int index);
    void cmdCompile_Click();
    void cmdDownload_Click();

    // The notices of the compile and download dialogs.
    void CompileClosed(bool noErrors);
    void DownloadDone(bool succeeded);

    int CurrentStep() const { return currentStep_; }
    bool Finished() const { return finished_; }
    bool HelpShown() const { return helpShown_; }
    // Where the tutorial sits, in the workspace's coordinates.
    core::TutorialPlacement Placement() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    ITableWindow* tableWindow(qint16 tableId) const;
    void PlaceTableWindow(ITableWindow* w);
    void showTable(qint16 tableId);
    void hideTable(qint16 tableId);
    void focusTutorial();
    void UpdateCaption();
    void UpdateNavButtons(int step);
    void Form_Unload();
    // Whether the main window's tool is enabled: the tutorial runs no command
    // the user could not run.
    bool toolEnabled(QLatin1StringView toolId) const;

    frmMDIMain* main_;
    int currentStep_ = 0;
    bool helpShown_ = false;
    bool finished_ = false;
    bool unloaded_ = false;
    bool openingTemplate_ = false;
};
