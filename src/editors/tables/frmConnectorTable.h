// The editor window of a netlist's connectors (table id 3): name, pins and,
// as the file settings ask, switches, lamp board and point, grid location.
// The window keeps each connector's switch rows (switches table, table id
// 12) in step: a stored row renames them and sets their number, a pasted row
// gets them, and deleting, cutting or clearing connectors removes them.
#pragma once

#include "editors/tables/NamedTableWindow.h"

class frmConnectorTable : public NamedTableWindow {
    Q_OBJECT
public:
    explicit frmConnectorTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    // Shows the columns and buttons the settings "Switches", "LampPin" and
    // "GridLocation" ask for (only Connector and Pins Qty while the tutorial
    // runs); hidden columns can be neither entered nor resized.
    void SetVisibleColumns();

    void cmdEdit_Click() override;

    // Removes every switch row of connector name from the switches table.
    void DeleteConnectorSwitches(const QString& name);

protected:
    void OnLoad() override;
    void OnActivate() override;
    void TakeColumnsShown() override;
    void OnBeforeRowColChange(bool& cancel) override;
    void BeforeDeleteLines(const QList<int>& rows) override;
    void OnRowPasted(int b) override;
    void BeforeClearTable() override;

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    // The row's checks; the common's connector "0" is no connector's name.
    qint32 RowRefusal(qint32& errCol, bool& declined) override;
    void BeforeUpdate(bool& cancel) override;
    void BeforeDelete(bool& cancel) override;
    void AfterDelete() override;

private:
    // Each settable column and whether the settings show it.
    static std::vector<std::pair<int, bool>> WantedColumns();
    // The columns and buttons shown are those SetVisibleColumns shows now.
    bool ShowsWantedColumns() const;
    class CSwitchesTable* Switches() const;
    // The switch rows of connector name (renamed from oldName when that is
    // not empty) made to number count; the switches window re-reads.
    void SyncSwitches(const QString& oldName, const QString& name, const QString& count);
    void RefreshSwitchesWindow();
    QString StoredName(int row) const;

    bool skipCellCheck_ = false;
};
