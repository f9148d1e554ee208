// "Print ZEV Data": a box for each ZEV list of the program (enabled when the
// list holds an item); Preview shows the chosen reports one after another,
// Print prints each through the printer dialog, both in the order feature
// codes, assembly order, netlist information.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

class frmZEVPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmZEVPrint(QWidget* parent = nullptr);

    QGroupBox* frmGroup = nullptr;
    // Index 1 feature codes, 2 assembly order, 3 netlist information; 0 unused.
    std::array<QCheckBox*, 4> chkTable{};
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdPreview_Click();
    void cmdPrint_Click();

    // Shows the dialog modally over the main window ("ID_PrintZEVData").
    static void ShowDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
