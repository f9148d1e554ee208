// The fixture table (table id 2, "Fixture"): each row ties one test point of
// the analyzer to one connector pin of the netlist. The analyzer has 16
// modules of 128 points; a test point is written as the module, "-" and the
// point in three digits ("0-000" to "15-127").
//
// Columns: 0 test point, 1 connector, 2 pin, 3 sequenceNum, 4 netlist, and
// 5 and 6 the connector and pin that "MAIN" wires to the same test point
// (shown in the grid's comparison split, never stored in the program file).
#pragma once

#include "model/CTable.h"
#include "model/FixtureAutoGen.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// A grid bound to a table's row store, for code that re-dimensions the store
// of a table whose window may be open (the pin windows after a fixture
// auto-generation; the wire window after a compile feed).
class IBoundGrid {
public:
    virtual ~IBoundGrid() = default;
    // Picks up a re-dimensioned row store.
    virtual void ReBind() = 0;
    virtual void Refresh() = 0;
};

// What the fixture table asks of the grid of its window. The fixture window
// implements it next to ITableWindow; a window without it (the null window)
// makes the grid steps do nothing.
class IFixtureGrid : public IBoundGrid {
public:
    virtual void SetGridEnabled(bool enabled) = 0;
    virtual void SetGridVisible(bool visible) = 0;
    // Whether the comparison split (the second split, showing columns 5 and
    // 6) is in use; the window switches it off when it loads. The splits are
    // filled only while it is on.
    virtual bool ComparisonSplitOn() const = 0;
    // The grid's state that decides whether an auto-generation in "MAIN"
    // shows the window (it is shown when this is 1 or more).
    virtual int AutoShowState() const = 0;
    // Writes a column of the grid's current row.
    virtual void SetGridColumnValue(int col, const QVariant& value) = 0;
};

class CFixtureTable : public CTable {
public:
    CFixtureTable();

    enum Column { colTestPoint = 0, colConnector, colPin, colSequenceNum, colNetlist, colMainConnector, colMainPin };

    // The most rows an auto-generation writes.
    static constexpr int MaxAutoGenPoints = 2046;

    // The netlist uses the fixture connections of "MAIN" instead of its own
    // rows. The table itself does not consult it.
    bool gridMain = false;

    // Writes row iRowNumber: the test point normalised by GetTestPoint (empty
    // when invalid), connector and pin trimmed, sequenceNum, netlist, and
    // empty comparison columns. A row beyond the store's size throws
    // RowStoreError; any other failed write ends the row silently.
    void AddRecord_v1(qint16 iRowNumber, const QString& point, const QString& Connector, const QString& pin,
                      qint32 sequenceNum, qint16 netlist);

    // Replaces the rows with ones generated from the current netlist's
    // connector, pin, group and switches tables, numbered from the parameter
    // "AutoStartTestPoint" on. Refused before the table is touched: a start
    // point that is not one (code 22), a "SwitchType" other than 1 to 3 when
    // switches are to be added, more than 2046 gathered points. More than
    // 2046 points to write keep the first 2046 rows. Every stop or failure
    // puts the grid, the pointer and the working lists back.
    void AutoGen();

    // Every grid column is checked with the row's test point as optData2,
    // the pin with the row's connector; the optData2 given is not used.
    qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2,
                       const RowValues& value, int columns) override;

    // True when the text is a test point as stored: a module 0..15 before the
    // last four characters, a point 0..127 in the last three (the separator
    // between them is not tested).
    static bool CheckTestPoint(const QVariant& TestPoint);
    // The normalised test point of a typed text ("5" -> "0-005", "3-7" ->
    // "3-007", "007-1" -> "7-001"), or "" when the text is not one.
    static QString GetTestPoint(const QString& TestPoint);
    // The test point after one in the M-PPP form (the point after M-127 is
    // (M+1)-000). Past module 15 it shows "Maximum Test Pin value exceeded"
    // and still answers the text of the next module. A text not in the M-PPP
    // form gives "".
    static QString GetNextTestPoint(const QString& TestPoint);

    // The test point of the first row wired to the connector pin (the
    // connector the same name, the pin trimmed), or "NONE".
    QString GetMuxPoint(const QVariant& ConnectorName, const QVariant& PinName) const;

    // Sorts A[Lb..Ub] ascending in place by the runtime's variant comparison.
    // Bounds outside the list sort nothing.
    static void ShellSort(QVariantList& A, qint32 Lb, qint32 Ub);

    // Fills columns 5 and 6 of every row (UpdateTableSplits) or of the grid's
    // current row (UpdateRowSplits) with the connector and pin that "MAIN"
    // wires to the same test point; the last matching row of "MAIN" wins.
    // Nothing is done while the comparison split is off.
    void UpdateTableSplits();
    void UpdateRowSplits();

    // The grid of the window, when the window has one.
    IFixtureGrid* Grid() const;

protected:
    // CheckField's own rules. Column 0: optData2 is the test point to check
    // (22 invalid, 21 held by another row). Column 1: 30 when the current
    // netlist has no such connector (returned without a message). Column 2:
    // optData2 is the row's connector; 36 when a row other than optData1
    // holds that connector with the pin.
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
    void ShowFieldError(qint32 code, qint32 fld, const QVariant& fldData) override;

private:
    // The rows by test point and by connector and pin, as the checks of
    // columns 0 and 2 match them.
    int pointIndex_ = -1;
    int connectorPinIndex_ = -1;

    // Whether a row other than skipRow holds the test point (trimmed).
    bool anotherRowHoldsPoint(const QVariant& point, const QVariant& skipRow) const;
    // Whether a row other than skipRow holds the connector (the same name:
    // j3 is J3) with the pin (exactly).
    bool holdsConnectorPin(const QString& connector, const QString& pin, const QVariant& skipRow) const;

    // The working lists of the auto-generation; one empty record each
    // between runs.
    FixturePointList workList_;
    FixturePointList pinList_;
    FixturePointList groupList_;

    void ResetWorkingLists();
    // The stages of the generation (FixtureAutoGen.cpp).
    void GatherPoints();
    void NameConnectorSlots();
    void KeepConnectorPoints();
    void AddSwitches(qint32 switchType);
    // One row per connector pin: of points of one connector and pin (as the
    // compile matches them), the first.
    void KeepOnePointPerPin();
    // Writes the rows from tp on; false when the limit stopped it.
    bool WriteRows(const QString& startPoint);
};
