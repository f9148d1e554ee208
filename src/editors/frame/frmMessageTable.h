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

protected:
    void OnBeforeRowColChange(bool& cancel) override;
};
