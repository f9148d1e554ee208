// The netlist-delete dialog: the user picks one of the offered netlists.
// "MAIN" is never offered; Cancel and closing the window both give nothing.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class frmDeleteNetlist : public QDialog {
    Q_OBJECT
public:
    explicit frmDeleteNetlist(QWidget* parent = nullptr);

    // The result: the chosen name, or empty.
    QString m_text;

    // Fills the list from modNetlists' choices and selects shown, the
    // netlist on screen, when it is among them (else the first name).
    void Form_Load(const QStringList& choices, const QString& shown = QString());

    // Shows the dialog modally over choices, the current netlist selected
    // when offered, and returns m_text.
    static QString Choose(QWidget* parent, const QStringList& choices);

    QLabel* Label1 = nullptr;
    QComboBox* cmbNetlists = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
