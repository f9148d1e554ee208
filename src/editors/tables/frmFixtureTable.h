// The editor window of a netlist's fixture connections (table id 2): each
// row ties a test point of the analyzer to a connector pin.
//
// The window takes one of three layouts, chosen when it loads and chosen
// again when it is shown or activated after the link to MAIN changed:
//   Main   - the "MAIN" netlist: its own rows, AutoGen offered;
//   Linked - a netlist that uses MAIN's fixture connections: MAIN's rows
//            shown read-only (no buttons, no line commands, no keys);
//   Own    - a netlist with fixture connections of its own: its rows, with
//            a second split "MAIN" showing MAIN's connector and pin at each
//            row's test point; rows that differ from MAIN are drawn red.
// Next (F5), Next Pin (F6) and New Pin (F7) start a new row from the last
// one; AutoGen (F8) hands over to the main window's auto-generation.
#pragma once

#include <functional>

#include "editors/frame/TableEditorTemplate.h"
#include "model/CFixtureTable.h"

#include <QColor>

class QPushButton;

class frmFixtureTable : public TableEditorTemplate, public IFixtureGrid {
    Q_OBJECT
public:
    enum class Layout { NotLoaded, Main, Linked, Own };

    explicit frmFixtureTable(CTable& table);

    static TableWindowDescriptor Descriptor();

    Layout CurrentLayout() const { return layout_; }
    // Shown again: first the layout the link to MAIN asks for now.
    void Show() override;
    // The fixture table whose rows the grid shows (MAIN's in the MAIN and
    // linked layouts, the window's own otherwise).
    CFixtureTable* ShownTable() const;
    const RowStore* ShownRows() const override { return model_.store(); }

    void cmdNextIO_Click();
    void cmdNextPin_Click();
    void cmdNewPin_Click();
    void cmdAutoGen_Click();
    void cmdFind_Click();

    // The text colour of a cell as the grid draws it: black or red while the
    // comparison split is shown, otherwise none (invalid).
    QColor CellTextColor(int bookmark, int col) const;

    bool SkipNextCheck() const { return skipNextCheck_; }
    // The row Next started: the upper row bound of the store plus one.
    int NewRowIndex() const { return newRowIndex_; }

    // The split captions and panes (null until the window is shown).
    QLabel* Split0Caption() const { return SplitCaption(0); }
    QLabel* Split1Caption() const { return SplitCaption(1); }
    QWidget* Split1Pane() const { return SplitPane(1); }
    TableGridView* Split1 = nullptr;

    // --- IFixtureGrid (the table's view of its window)
    void ReBind() override;
    void Refresh() override;
    // The left split's caption names the netlist by its new name.
    void NetlistRenamed() override;
    void SetGridEnabled(bool enabled) override;
    void SetGridVisible(bool visible) override;
    bool ComparisonSplitOn() const override { return comparisonOn_; }
    // 1 while the window is open (shown or hidden), 0 when it is closed: an
    // auto-generation in MAIN shows an open window again.
    int AutoShowState() const override { return IsLoaded() ? 1 : 0; }
    void SetGridColumnValue(int col, const QVariant& value) override;

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNextIO = nullptr;
    QPushButton* cmdNextPin = nullptr;
    QPushButton* cmdNewPin = nullptr;
    QPushButton* cmdAutoGen = nullptr;
    QPushButton* cmdFind = nullptr;

protected:
    void OnLoad() override;
    void OnActivate() override;
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    bool FunctionKey(int keyCode) override;
    void OnBeforeRowColChange(bool& cancel) override;

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    // The row's checks, the pin with the row's connector; the common's
    // row ("0") meets the one-common rule of its cell, and a connector the
    // netlist lacks is offered to Add New Connector.
    qint32 RowRefusal(qint32& errCol, bool& declined) override;
    void BeforeUpdate(bool& cancel) override;
    void RowColChange(int lastBookmark, int lastCol) override;

private:
    CNetList* Owner() const;
    CFixtureTable* MainFixture() const;
    bool OwnerIsMain() const;
    // The fixture table the activation rule binds: MAIN's unless the
    // netlist is not MAIN and keeps its own rows.
    CFixtureTable* BoundTable() const;
    // The layout the netlist and its link to MAIN ask for.
    Layout WantedLayout() const;
    void ApplyLayout();
    // The splits' captions: the netlist whose rows the left one shows, and MAIN.
    void NameSplits();
    // A cell of the current row as shown now (the text in edit for the
    // current column).
    QString CellNow(int col) const;
    QString LastRowText(int col) const;
    // Connector "0" while the program has switches: SwitchType 2 or 3
    // refuse it (said), SwitchType 1 asks whether the test point is the One
    // Common for All Switches.
    enum class Common { NotAsked, Refused, Taken };
    Common AskCommon();
    // Connector "0": the one-common rule on leaving the cell.
    void OneCommonRule(bool& cancel);
    void RefuseCommonCell(bool& cancel);
    // The Add New Connector dialog for the row's connector. True when a
    // connector was added; name then holds the name it was stored under.
    bool AddNewConnector(QString& name);
    void RefreshConnectorWindow();
    void RefillSplits();
    void RereadPinWindows();

    Layout layout_ = Layout::NotLoaded;
    bool comparisonOn_ = false;
    // Runs a check of the fixture (which refreshes the grid before its
    // message) with the focus moves it makes asking nothing.
    qint32 Checked(const std::function<qint32()>& check);

    bool skipNextCheck_ = false;
    // A cell check is running (its refresh of the grid may end the cell's
    // edit again: that is refused silently, the check says it once).
    bool checkingCell_ = false;
    int newRowIndex_ = 0;
};
