// "Delete Wire": deletes the current row of a wire window and, with optMulti,
// first takes the wire out of the netlist's pin table (its wire cells become
// "(none)") and splice table (its rows go). Component rows that name the wire
// stay: "(none)" is no valid component wire, so the component window and the
// compile report the row whose wire is gone. One instance serves the program;
// it is hidden after use, so a Cancel keeps the option chosen, while an OK
// puts optSingle back.
#pragma once

#include <QDialog>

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
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Takes wire out of the pin and splice tables of the current netlist
    // (names compared with case) and refreshes their windows.
    static void RemoveWireFromOtherTables(const QString& wire);

private:
    frmWireDelete();
    frmWireTable* wires_ = nullptr;
};
