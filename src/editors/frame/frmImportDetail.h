// "Copy Table from Other File": the command's checks and the dialog that
// lists the netlists of another program file able to hold the active
// window's table and reads the chosen netlist's table into it, overwriting
// it. The reading is programfile::TableImportFile's.
#pragma once

#include "programfile/TableImport.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class TableEditorTemplate;

class frmImportDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmImportDetail(TableEditorTemplate* target, QWidget* parent = nullptr);

    // The main window's CopyTableFromOtherFile for the active child window
    // (null: none): the checks, the file question, then SelectTab.
    static void CopyTableFromOtherFile(QWidget* active);
    // The checks alone: false after the refusal was shown.
    static bool ImportAllowed(QWidget* active);

    // Reads ImportFile's netlists into lstTab and shows the dialog modally;
    // a file that cannot be used gives its message ("Abort File Read") and
    // the dialog is not shown.
    void SelectTab();
    // SelectTab's list alone: false after the message was shown.
    bool FillTabs();
    void OKButton_Click();
    void CancelButton_Click();

    QString ImportFile;
    int ImportTable = 0;

    QListWidget* lstTab = nullptr;
    QLabel* lblTable = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Cancel, Esc and the window frame: nothing is imported, the file is closed.
    void reject() override;

private:
    QPointer<TableEditorTemplate> target_;
    programfile::TableImportFile file_;
};
