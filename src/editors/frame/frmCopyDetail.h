// "Copy Table from Other Tab": the command's checks and the dialog that
// copies the whole content of one table of another netlist into the same
// table of the active table window, overwriting it.
#pragma once

#include "model/ImportAdmission.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TableEditorTemplate;

// The body both tab-choice dialogs share (copy from another tab, import from
// another file): the list of tabs with OK and Cancel beside it and the
// warning line below; OK is the default button.
void BuildTabChoice(QDialog* dialog, QListWidget*& lstTab, QPushButton*& OKButton, QPushButton*& CancelButton,
                    QLabel*& lblTable);

class frmCopyDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmCopyDetail(TableEditorTemplate* target, QWidget* parent = nullptr);

    // The main window's CopyTableFromOtherTab for the active child window
    // (null: none): refuses with its message where the copy is not allowed,
    // else sets the warning, fills the list and shows the dialog modally.
    static void CopyTableFromOtherTab(QWidget* active);
    // The checks alone: false after the refusal was shown.
    static bool CopyAllowed(QWidget* active);

    // The netlists to copy from ("MANUAL NETLISTS" never), the first chosen.
    void SelectTab();
    void OKButton_Click();
    void CancelButton_Click();

    // Copies table tableId of source into the same table of destination
    // (the destination's own rows and netlist index are replaced).
    static void CopyRows(const class CTable& source, class CTable& destination);
    // The program's rows of other tables that would go with the connectors
    // copying source into destination takes away (destination unchanged).
    static std::vector<importadmission::ProgramRow> ProgramRowsGoing(const CTable& source, CTable& destination);

    // A connector table copied brings the switches of the connectors it
    // copies: the destination netlist's switch rows of them become the
    // source netlist's (CSwitchesTable::TakeSwitchesOf). The switches table
    // when it changed, else null.
    static CTable* TakeSwitches(const CTable& source, CTable& destination);

    QListWidget* lstTab = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* lblTable = nullptr;

private:
    QPointer<TableEditorTemplate> target_;
};
