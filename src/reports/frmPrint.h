// The print dialog "Print Reports": a box per table of the current netlist
// (enabled when the table has rows) and the wire summary; Preview shows the
// chosen reports one after another, Print prints each through the printer
// dialog, both in table-id order with the summary last.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);

    QGroupBox* frmGroup = nullptr;
    // Index = table id (1..15); index 0 is unused.
    std::array<QCheckBox*, 16> chkTable{};
    // Box 0: "Wire Summary (by wire)". The summary by group is not offered.
    std::array<QCheckBox*, 1> chkSummary{};
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();

    // Shows the dialog modally over the main window ("ID_Print").
    static void ShowDialog();
    // Registers "ID_Print".
    static void RegisterCommand();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
