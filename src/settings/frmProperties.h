// "File Properties": the facts of the open program's file (name, folder,
// size, dates, attributes; read each time it opens, never written) and the
// program's descriptive texts (summary and eight custom title and comment
// pairs). OK stores the texts as typed and marks the program changed; Cancel
// writes nothing.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmProperties(QWidget* parent = nullptr);

    // The dialog for the open program, modally.
    static void ShowProperties(QWidget* parent);

    QTabWidget* tabSetup = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblCreated = nullptr;
    QLabel* lblModified = nullptr;
    QLabel* lblAccessed = nullptr;
    QCheckBox* chkReadOnly = nullptr;
    QCheckBox* chkHidden = nullptr;
    QCheckBox* chkArchive = nullptr;
    QCheckBox* chkSystem = nullptr;

    QLineEdit* txtPartNumber = nullptr;
    QLineEdit* txtRevision = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLineEdit* txtManager = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtCompanyLocation = nullptr;
    QLineEdit* txtCustomer = nullptr;
    QLineEdit* txtCustomerLocation = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    // Index 1 to 8 (0 unused).
    std::array<QLineEdit*, 9> txtCustomTitle{};
    std::array<QLineEdit*, 9> txtCustomComment{};

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void tabSetup_Click(int page);

private:
    void Form_Load();
};
