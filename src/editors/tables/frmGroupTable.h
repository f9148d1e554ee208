// The editor window of a netlist's groups (table id 1): group name,
// connector, pin, and the base and stripe colour of the group's wire. A
// connector the netlist lacks is added on the spot through "Add New
// Connector". Typing an existing group name copies the colours of its first
// row; moving from Pin into an empty Base Color proposes the group's last
// base colour. Next (F5) names a new group after the last one; Same (F6)
// starts a row of the group above. Empty colours are shown as "(none)".
#pragma once

#include "editors/tables/ColorCells.h"
#include "editors/tables/NamedTableWindow.h"

class frmGroupTable : public NamedTableWindow {
    Q_OBJECT
public:
    explicit frmGroupTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    void cmdSame_Click();
    void cmdEdit_Click() override;
    // The grid got the focus: the frame's step, then the colour lists.
    void TDBGrid1_GotFocus();
    // Fills the value lists of the colour columns.
    void RefreshColorLists() { colors_.FillColorValueItems(); }

    ColorCells& colorCells() { return colors_; }
    bool SkipCellCheck() const { return skipCellCheck_; }

    QPushButton* cmdSame = nullptr;

protected:
    void OnLoad() override;
    void OnActivate() override;
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    bool FunctionKey(int keyCode) override;
    void FilterKeyPress(int& keyAscii) override;
    void GridKeyDown(int& keyCode, int shift) override;
    void OnBeforeRowColChange(bool& cancel) override;

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    void AfterColUpdate(int col) override;
    void OnRowPasted(int b) override;
    // The row's checks with its connector, Add New Connector for a
    // connector the netlist lacks.
    qint32 RowRefusal(qint32& errCol, bool& declined) override;
    void BeforeUpdate(bool& cancel) override;
    void RowColChange(int lastBookmark, int lastCol) override;
    void OnAddNew() override;
    void Error(int dataError, int& response) override;
    void PostEvent(int msgId) override;

private:
    // Opens "Add New Connector" for name; true when the user added it, name
    // then holds the name as stored. CheckFailed is set while it is open.
    bool AddNewConnector(QString& name);
    void SetEmptyColorsToNone();
    // Message 8: the group's last base colour proposed in the Base Color cell.
    void ProposeBaseColor();

    ColorCells colors_;
    bool skipCellCheck_ = false;
};
