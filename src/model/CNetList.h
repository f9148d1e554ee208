// One netlist of the open program: "MAIN", a named netlist, or
// "MANUAL NETLISTS". It owns one object of each of the fifteen table classes.
#pragma once

#include "model/CCodeTable.h"
#include "model/CColorTable.h"
#include "model/CComponentTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CGroupTable.h"
#include "model/CMessageTable.h"
#include "model/CPinTable.h"
#include "model/CReverseTable.h"
#include "model/CSequenceTable.h"
#include "model/CSpliceTable.h"
#include "model/CSwitchesTable.h"
#include "model/CSystemSequenceTable.h"
#include "model/CTestParameterTable.h"
#include "model/CWireTable.h"
#include "platform/rowstore.h"

#include <QList>
#include <QString>
#include <memory>

class CNetList {
public:
    CNetList();
    ~CNetList();
    CNetList(const CNetList&) = delete;
    CNetList& operator=(const CNetList&) = delete;

    std::unique_ptr<CGroupTable> GroupTable;
    std::unique_ptr<CColorTable> ColorTable;
    std::unique_ptr<CFixtureTable> FixtureTable;
    std::unique_ptr<CConnectorTable> ConnectorTable;
    std::unique_ptr<CWireTable> WireTable;
    std::unique_ptr<CPinTable> PinTable;
    std::unique_ptr<CComponentTable> ComponentTable;
    std::unique_ptr<CReverseTable> ReverseTable;
    std::unique_ptr<CTestParameterTable> TestParameterTable;
    std::unique_ptr<CMessageTable> MessageTable;
    std::unique_ptr<CSpliceTable> SpliceTable;
    std::unique_ptr<CSequenceTable> SequenceTable;
    std::unique_ptr<CSystemSequenceTable> SequenceListTable;
    std::unique_ptr<CSwitchesTable> SwitchesTable;
    std::unique_ptr<CCodeTable> CodeTable;

    // Scratch reference of the copy-table dialog: the source table it reads.
    CTable* copyTable = nullptr;

    // The netlist table ("MAIN" only): column 0 the index, column 1 the name.
    RowStore gridarray;
    qint16 gridColumns = 2;
    // 1 for "MANUAL NETLISTS", else 0.
    qint16 netlistType = 0;

    QString NetlistName() const { return name_; }
    void setNetlistName(const QString& n) { name_ = n; }
    qint32 netlistIndex() const { return index_; }
    void setNetlistIndex(qint32 i) { index_ = i; }

    // The table windows of this netlist open in the current tab, counted from
    // the windows themselves (never from increments that could drift): for the
    // current netlist, its own visible table windows plus the visible windows
    // of the MAIN-only tables of "MAIN".
    qint16 VisibleCount() const;
    // Kept for the windows that report their loading; the count is computed.
    QVariant AddToVisibleCount();
    void RemoveFromVisibleCount();

    void HideVisibleTables();
    void ShowVisibleTables();
    void DeleteFromNetlistTable(qint32 index);
    void RenameNetlist(const QString& oldName, const QString& NewName);
    // The window of table formIndex of the netlist whose netlistIndex is
    // netlistIndex; null when either is unknown.
    ITableWindow* GetForm(qint16 formIndex, qint16 netlistIndex) const;
    CTable* GetTable(qint16 id) const;
    qint16 GetTableCount() const { return 14; }
    static QString GetTableName(qint16 id);
    std::unique_ptr<CNetList> GetNewNetlist(qint16 index) const;
    void ClearAllNetlistArrays();
    // The most rows the netlist table holds: the netlists besides "MAIN" that
    // one netlist record of a program file can list.
    static constexpr int MaxNetlistRows = 32767;
    // Appends a row with the smallest index from 1 up that no row holds and
    // returns that index; 0, changing nothing, when the table is full.
    qint16 AddToNetlistTable(const QString& name);
    // Releases all fifteen tables after unloading their windows; a second
    // call does nothing.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    void UnloadAllTables();
    void InitMainTables();
    void ReDimGrid(qint16 rows, qint16 columns);

    // The table ids recorded by the last HideVisibleTables, and the one that
    // was active.
    const QList<qint16>& HiddenTables() const { return hidden_; }

    // Whether table id is used in every netlist (not MAIN-only, not the code table).
    static bool IsNetlistTable(qint16 id);
    static bool IsMainOnlyTable(qint16 id);

    // The windows that belong to this netlist's tables (existing ones only).
    QList<ITableWindow*> Windows() const;

private:
    QString name_;
    qint32 index_ = 0;
    QList<qint16> hidden_;
    qint16 activeHidden_ = 0;
    bool destroyed_ = false;

    // The indexes the netlist table holds, kept while its rows change only
    // through the members above (another row count counts them again):
    // usedIndex_[i] for index i, and the first index that may be free.
    void CountIndexes();
    std::vector<bool> usedIndex_;
    int firstFreeIndex_ = 1;
    int countedRows_ = -1;
};
