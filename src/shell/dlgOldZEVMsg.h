// The notice shown while reading a program or template that carries ZEV data
// in the older form. Its answer is left in ConvertOldZEVFile.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class dlgOldZEVMsg : public QDialog {
    Q_OBJECT
public:
    explicit dlgOldZEVMsg(QWidget* parent = nullptr);

    static QString NoticeText();
    // Shows the notice modally; True when the user chose "Convert Now".
    // Closing it any other way is Cancel.
    static bool Ask(QWidget* parent);

    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
