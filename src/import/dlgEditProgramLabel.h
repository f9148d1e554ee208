// "Edit Program Label": asks for the label (the base name of the new program
// file) when the label an older archive carries cannot name a file. OK is
// enabled only while the box holds text; a refused label is explained and
// asked again. Closing the dialog otherwise abandons the import.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgEditProgramLabel : public QDialog {
    Q_OBJECT
public:
    explicit dlgEditProgramLabel(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtPgmLabel = nullptr;
    QPushButton* btnOK = nullptr;

    // Shows the dialog modally for the program path the import refused; true
    // with ProgramFilePath set to the accepted label's file.
    static bool Ask(QWidget* parent);

private:
    void btnOK_Click();
    QString folder_;
};
