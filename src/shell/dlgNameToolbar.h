// The toolbar name prompt of the customise dialog ("New Toolbar" or "Rename
// Toolbar"): refuses a blank name, the name of a listed toolbar (without
// regard to case) and "Netlist", each with its message, and stays open until
// a name is accepted or the user cancels.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgNameToolbar : public QDialog {
    Q_OBJECT
public:
    // listed: the toolbars of the customise dialog's list (the duplicate test).
    dlgNameToolbar(const QStringList& listed, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Left with OK and an accepted name.
    bool OKed() const { return oked_; }
    QString Name() const;

    void btnOK_Click();
    void btnCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStringList listed_;
    bool oked_ = false;
};
