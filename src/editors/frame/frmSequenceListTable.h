// The read-only list of the sequence instructions the program knows (table
// id 13 of "MAIN"): the grid and the layout of a table window, nothing to
// edit, copy or delete.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class frmSequenceListTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmSequenceListTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    bool SendEscape() override { return false; }

protected:
    void FilterKeyPress(int& keyAscii) override;
};
