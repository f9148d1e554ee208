// The detail dialogs of the connector and wire tables ("Add New Connector",
// "Add New Wire") as the tables use them. The window layer's dialogs
// implement IRecordDetailDialog and are made through
// tablewindows::installDetailFactory; until one is installed a table's
// DetailForm is a plain IDetailDialog and ShowDetail answers "cancelled".
#pragma once

#include "model/ITableWindow.h"

#include <QString>

class IRecordDetailDialog : public IDetailDialog {
public:
    // The text boxes txtData: box i holds the value of column i of the table.
    virtual bool HasTxtData(int index) const = 0;
    virtual QString txtData(int index) const = 0;
    virtual void setTxtData(int index, const QString& text) = 0;
    // The hidden result box: "OK" once the user confirmed, else "CANCEL".
    virtual QString txtResult() const = 0;
    // Shows the dialog modally; returns once it has hidden itself.
    virtual void ShowModal() = 0;
    // Closes the dialog; the next ShowModal starts from a fresh one.
    virtual void Unload() = 0;
};

namespace modDetailDialog {

// The dialog behind a table's DetailForm, or null when none is installed.
IRecordDetailDialog* RecordDialog(CTable& table);

// Appends the dialog's txtData values as a new last row of its parent table:
// the wire table takes boxes 0 to u-2, the connector table 0 to u, any other
// table 0 to u-3 (u = the last column); column u then gets the netlistIndex of
// the table's netlist. A column without a box stays empty.
void AddDetailRecord(IRecordDetailDialog& dialog);

}  // namespace modDetailDialog
