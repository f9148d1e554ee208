// The privilege login ("TAVO Privilege Mode:"): a user name and an access
// word; when both match, PrivilegeMode is set. A wrong entry closes the
// window silently.
#pragma once

#include <QDialog>

class QFont;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPrivilege : public QDialog {
    Q_OBJECT
public:
    explicit frmPrivilege(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    // The width a window needs to show caption whole in its title bar.
    static int CaptionRoom(const QString& caption, const QFont& font);
    // The settings file checked against (the installed one by default).
    QString settingsFile;
};
