// The editor window of the program-wide message table (table id 9, "MAIN"):
// the plainest window on the template, with no buttons. A space and "~" are
// let through in the Message column, and a started row cannot be left from
// an empty Message cell.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class CMessageTable;

class frmMessageTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmMessageTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    // Set when a message row is stored, deleted, pasted or cleared; the
    // sequence window reads it when its grid gets the focus (its message
    // lines show the texts) and sets it back.
    bool MessagesEdited = false;

protected:
    void OnBeforeRowColChange(bool& cancel) override;
    void OnRowStored() override { MessagesEdited = true; }
    void OnRowPasted(int) override { MessagesEdited = true; }
    void BeforeDeleteLines(const QList<int>&) override { MessagesEdited = true; }
    void BeforeClearTable() override { MessagesEdited = true; }
    void AfterDelete() override;
};
