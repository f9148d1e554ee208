// The About box: product and version; its place is kept between showings.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    int TableIndex = -1;
    QLabel* lblProductVersion = nullptr;
    QLabel* lblWithZEV = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    // Shows a new About box, modeless and without owner.
    static frmAbout* showAbout();

    void StartSysInfo();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void savePlace();
    bool saved_ = false;
};
