// "File Settings": the options of one program file (netlist method,
// restrictions, switch type, first test point, dwell time and the
// continuity test values) with the privilege login that unlocks the
// restriction flags. OK stores them and acts on the open program (the manual
// netlist created or removed, the table tools, the connector window's
// columns); Cancel, Escape and the window frame's close store nothing and put
// the Switches tool back as the stored setting says. PrivilegeMode is clear
// after every way out.
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);

    // The dialog, modally.
    static void ShowSettings(QWidget* parent);

    QTabWidget* tabSetup = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHotkey = nullptr;

    QRadioButton* optGroup = nullptr;
    QRadioButton* optWires = nullptr;
    QLineEdit* txtStartLocationTestPoint = nullptr;
    QCheckBox* chkLamp = nullptr;
    QCheckBox* chkGrid = nullptr;
    QCheckBox* chkSwitches = nullptr;
    QCheckBox* chkManualNet = nullptr;
    QCheckBox* chkCase = nullptr;
    std::array<QRadioButton*, 4> optSwitchType{};  // index 1 to 3

    QCheckBox* chkSequential = nullptr;
    QCheckBox* chkCompiler = nullptr;
    QLineEdit* txtDwellTime = nullptr;
    QLineEdit* txtTestVoltage = nullptr;
    QLineEdit* txtTestCurrent = nullptr;
    QLineEdit* txtThreshold = nullptr;
    QLineEdit* txtTestResistance = nullptr;
    QLabel* lblCompilerOpt = nullptr;
    QLineEdit* txtCompilerOpt = nullptr;

    QCheckBox* chkAllowLamp = nullptr;
    QCheckBox* chkAllowGrid = nullptr;
    QCheckBox* chkAllowSwitches = nullptr;
    QCheckBox* chkAllowManualNet = nullptr;
    QCheckBox* chkAllowCase = nullptr;
    QCheckBox* chkAllowSequential = nullptr;
    QCheckBox* chkAllowCompiler = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHotkey_Click();
    void chkSwitches_Click();
    void chkManualNet_Click();
    void optSwitchType_Click(int index);
    void tabSetup_Click(int page);
    // The focus leaving a checked text box: its check (a refused text keeps
    // the focus in the box, its text selected) and then its reformatting.
    // False when the text was refused.
    bool LeaveBox(QLineEdit* box);

    void done(int result) override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Refuse(QLineEdit* box);
    void ShowResistance();
    void SelectSwitchType(int type);
    int ChosenSwitchType() const;
    bool IsCheckedBox(QObject* o) const;
    // The boxes with a check, in the order of the pages.
    std::array<QLineEdit*, 5> CheckedBoxes() const;

    QButtonGroup* switchTypes_ = nullptr;
    bool loading_ = false;
    bool inSwitchesClick_ = false;
    bool inManualNetClick_ = false;
    bool inSwitchTypeClick_ = false;
    bool closing_ = false;
    bool refusing_ = false;
    bool pendingRefocus_ = false;
    // The user confirmed the deletion of the manual netlist.
    bool deleteConfirmed_ = false;
    // The box whose text was refused when the focus last left it.
    QLineEdit* refused_ = nullptr;
    // Each checked box's text as the dialog showed it from the store or as
    // its check last took it: OK stores no other text unchecked.
    QHash<const QLineEdit*, QString> passed_;
};
