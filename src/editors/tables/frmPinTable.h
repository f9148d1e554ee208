// The editor window of a netlist's pins (table id 6): which wire ends on
// which pin of which connector. A connector or wire the netlist lacks is
// added on the spot through "Add New Connector" or "Add New Wire"; a
// connector and pin used again is accepted with a status text. New Pin (F7),
// Same Pin (F6) and Next Pin (F5) start a row from the table's last row.
// Every focus of the grid (but the first after loading and the first after
// an Add New dialog) re-reads the pin grids of all netlists; the fixture
// auto-generation and the fixture window re-read it through IBoundGrid.
#pragma once

#include "editors/frame/TableEditorTemplate.h"
#include "model/CFixtureTable.h"

class QPushButton;

class frmPinTable : public TableEditorTemplate, public IBoundGrid {
    Q_OBJECT
public:
    explicit frmPinTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    void cmdNewPin_Click();
    void cmdSamePin_Click();
    void cmdNextPin_Click();
    void cmdFind_Click();

    // The grid got the focus (hides the frame's: the pin window rebinds the
    // pin grids of every netlist here).
    void TDBGrid1_GotFocus();
    // A mouse release on the window: keeps its top above a tab bar that lies
    // over the workspace (nothing while the tab bar's top is unknown or 0).
    void Form_MouseUp();

    // IBoundGrid (and ITableWindow::Refresh): an edit under way keeps its row.
    void ReBind() override;
    void Refresh() override { TableEditorTemplate::Refresh(); }

    // The row the last New/Same/Next Pin started (1-based), 0 before any.
    int NewRowIndex() const { return newRow_; }
    bool RebindOnFocus() const { return rebindOnFocus_; }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNextPin = nullptr;
    QPushButton* cmdSamePin = nullptr;
    QPushButton* cmdNewPin = nullptr;
    QPushButton* cmdFind = nullptr;

protected:
    void OnLoad() override;
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    bool FunctionKey(int keyCode) override;
    void OnBeforeRowColChange(bool& cancel) override;

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    // The row's checks with its connector and pin, Add New Connector and
    // Add New Wire for what the netlist lacks.
    qint32 RowRefusal(qint32& errCol, bool& declined) override;
    void RowColChange(int lastBookmark, int lastCol) override;
    void AfterDelete() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Opens "Add New Connector" (code 30) or "Add New Wire" (code 70) for
    // name; true when the user added it, name then holds the name as stored.
    // CheckFailed is set while the dialog is open.
    bool AddNew(qint32 code, QString& name, bool fromCellCheck);
    // The text of a store cell of the last row ("" when absent).
    QString LastRowCell(int col) const;
    // Moves to column col of the started row; a proposed connector that the
    // connector table lacks is left to the row check.
    void ProposalMoveTo(int col);
    bool ConnectorExists(const QString& name) const;

    bool skipNextCheck_ = false;
    bool rebindOnFocus_ = false;
    int newRow_ = 0;
};
