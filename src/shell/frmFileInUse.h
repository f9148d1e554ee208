// The file-in-use dialog: a program's lock file exists; it tells who holds the
// program and since when, and offers to cancel or to open anyway. Before a
// save under that program's name it only tells: nothing is written over a
// program another instance holds, and the user picks another name.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class frmFileInUse : public QDialog {
    Q_OBJECT
public:
    // SaveNew: the save that names a program just made with File > New.
    enum class Purpose { Open, Save, SaveNew };

    // path: the program being opened, or saved over (its lock file is read).
    explicit frmFileInUse(const QString& path, QWidget* parent = nullptr, Purpose purpose = Purpose::Open);

    // Shows the dialog modally for path; true when the user cancelled (the
    // Cancel button, Escape or the window frame). "Open Anyway" releases this
    // instance's own lock first.
    static bool ShowFor(const QString& path);
    // Shows the dialog modally for a save onto path: Cancel only; newProgram:
    // the save names a program File > New has just made.
    static void ShowForSave(const QString& path, bool newProgram = false);

    // The date text of a lock file shown as "m/d/yy h:mm:ss AMPM"; a text
    // that does not read as such a date is shown as it is.
    static QString ReformatDate(const QString& text);

    bool Cancelled() const { return cancelled_; }

    QLabel* lblFilename = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOpen_Click();

private:
    bool cancelled_ = true;
};
