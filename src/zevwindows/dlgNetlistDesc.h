// The netlist description dialog: the caller sets the caption and the text,
// shows it modally and reads OKed and the text.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgNetlistDesc : public QDialog {
    Q_OBJECT
public:
    explicit dlgNetlistDesc(QWidget* parent = nullptr);

    // True when the dialog was closed with OK.
    bool OKed() const { return oked_; }

    QLabel* Label1 = nullptr;
    QLineEdit* TextBox1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool oked_ = false;
};
