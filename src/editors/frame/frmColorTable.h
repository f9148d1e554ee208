// The editor window of the wire colours (table id 4): always the colour
// table of "MAIN", whatever netlist is current. No buttons; the table holds
// at most 128 colours, enforced whenever a row would be added: typing a new
// row, inserting and pasting.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class frmColorTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmColorTable(CTable& table);

    static TableWindowDescriptor Descriptor();
    // "Maximum number of colors is 128."
    static QString LimitMessage();

    bool cmdInsert_Click() override;

protected:
    void OnActivate() override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    void BeforeUpdate(bool& cancel) override;
    bool PastedRowBeyondLimit() override;

private:
    // The rows of the store but a row inserted or pasted and not yet stored.
    int RowsKept() const;
    // The rows kept are the most the table holds.
    bool IsFull() const;
    void ShowLimit();
};
