// "TAVO Settings": the five data folders ("User Settings") and the serial
// port of the download ("Comm Settings"), with a page that previews table
// fonts and colours (nothing chosen there is kept). Each opening reloads both
// groups; OK tests the folders, writes and saves both groups; Cancel,
// Escape and the window frame's close write nothing. PrivilegeMode is clear
// after every way out.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmTavoSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmTavoSettings(QWidget* parent = nullptr);

    // The dialog, modally.
    static void ShowSettings(QWidget* parent);

    QTabWidget* tabSetup = nullptr;
    // Index 1 to 5 (0 unused): Files, Templates, Backups, Labels, PID Files.
    std::array<QLineEdit*, 6> txtDirectory{};
    std::array<QPushButton*, 6> cmdSelectDirectory{};
    QLineEdit* txtTempDir = nullptr;
    QComboBox* cmbCOMPort = nullptr;
    QRadioButton* rad2400Baud = nullptr;
    QRadioButton* rad4800Baud = nullptr;
    QRadioButton* rad9600Baud = nullptr;
    QRadioButton* rad38400Baud = nullptr;
    std::array<QFrame*, 2> Picture1{};
    std::array<QLabel*, 2> lblSampleText{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSelectDirectory_Click(int index);
    void tabSetup_Click(int page);
    void lblSampleText_Click(int index);
    void Picture1_Click(int index);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
};
