// The netlist-name dialog: a new netlist's name (with the "Link to MAIN"
// choice for its fixture table) or a new name for an existing netlist. It
// only returns what was typed; the rules are modNetlists'.
#pragma once

#include "programfile/ProgramFileShell.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmRenameNetlist : public QDialog {
    Q_OBJECT
public:
    explicit frmRenameNetlist(QWidget* parent = nullptr);

    // New-netlist mode: the typed name trimmed (empty when cancelled); sets
    // LinkFixtureToMain from the option either way.
    QString AddNetlist(QString& name);

    // Rename mode on a dialog of its own, showing name selected: the text
    // as typed (empty when cancelled); modNetlists::RenameNetlistResult
    // judges it.
    static QString AskRename(QWidget* parent, const QString& name);
    // New-netlist mode (AddNetlist) on a dialog of its own.
    static programfile::NetlistNameAnswer AskNew(QWidget* parent, const QString& proposed);

    QLabel* lblInstructions = nullptr;
    QLineEdit* txtNetlist = nullptr;
    QGroupBox* frmOption = nullptr;
    QRadioButton* optUnique = nullptr;
    QRadioButton* optMain = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdCancel_Click();
};
