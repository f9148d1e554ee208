// "Delete Wire": deletes the current row of a wire window and, with optMulti,
// first takes the wire out of every other table of the netlist that names
// it: the pin table (its wire cells become "(none)"), the component table
// (its wire cells are emptied: the component window and the compile then
// ask for the wire the row lacks) and the splice table (its rows go). A line
// under the option says so. One instance serves the program; it is hidden
// after use, so a Cancel keeps the option chosen, while an OK puts optSingle
// back.
#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;
class QPushButton;
class frmWireTable;

class frmWireDelete : public QDialog {
    Q_OBJECT
public:
    // The shared instance, made on first use.
    static frmWireDelete& Instance();
    // Drops the shared instance (the program's end, the tests).
    static void Release();

    // Shows the dialog modally for the current row of wires.
    void ShowFor(frmWireTable& wires);

    void OKButton_Click();
    void CancelButton_Click();

    QRadioButton* optSingle = nullptr;
    QRadioButton* optMulti = nullptr;
    // What optMulti changes, under it.
    QLabel* lblMulti = nullptr;
    static QString MultiText();
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Takes wire out of the pin, splice and component tables of the current
    // netlist (names compared with case) and refreshes their windows.
    static void RemoveWireFromOtherTables(const QString& wire);

private:
    frmWireDelete();
    frmWireTable* wires_ = nullptr;
};
