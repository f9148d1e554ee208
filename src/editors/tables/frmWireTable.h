// The editor window of a netlist's wires (table id 5): name, base colour and
// stripe colour. Next (F5) proposes the name after the last one; the colour
// cells complete names while they are typed and add new colours on the spot;
// Delete on a single row opens "Delete Wire", which can also take the wire
// out of the pin and splice tables. The compile's sequential build rewrites
// the table and re-reads the grid through IBoundGrid.
#pragma once

#include "editors/tables/NamedTableWindow.h"
#include "editors/tables/ColorCells.h"
#include "model/CFixtureTable.h"

class frmWireTable : public NamedTableWindow, public IBoundGrid {
    Q_OBJECT
public:
    explicit frmWireTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    void cmdEdit_Click() override;
    bool cmdDelete_Click() override;

    // IBoundGrid (and ITableWindow::Refresh)
    void ReBind() override;
    void Refresh() override { TableEditorTemplate::Refresh(); }

    ColorCells& colorCells() { return colors_; }
protected:
    void OnLoad() override;
    void OnActivate() override;
    void FilterKeyPress(int& keyAscii) override;
    void GridKeyDown(int& keyCode, int shift) override;
    void OnBeforeRowColChange(bool& cancel) override;

    void OnAddNew() override;
    void AfterColUpdate(int col) override;
    void OnRowPasted(int b) override;
    void BeforeUpdate(bool& cancel) override;
    void BeforeDelete(bool& cancel) override;
    void AfterDelete() override;
    void PostEvent(int msgId) override;

private:
    void SetEmptyColorsToNone();
    ColorCells colors_;
};
