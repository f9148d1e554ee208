/*
 * Owns one netlist's tables and manages their windows, their creation and their release; it also
 * keeps the list of netlists as rows of index and name. Code that handles the tables as a group
 * goes through GetTable by id, so the ids 1 to 15 are what ties the separate members together. The
 * tables are not there after construction: InitMainTables or GetNewNetlist has to create them, and
 * Destroy releases them again. New list rows get their index from a cached set of used indexes,
 * which is counted again whenever countedRows_ no longer matches the store.
 */
#include "model/CNetList.h"

#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

// The index stays 0 unless no netlist is current yet, in which case it starts at -1.
CNetList::CNetList()
{
    if (!modGlobals::g().CurrentNetlist) index_ = -1;
    ReDimGrid(0, 2);
}

CNetList::~CNetList() { Destroy(); }

bool CNetList::IsNetlistTable(qint16 id)
{
    switch (id) {
    case tblGroups:
    case tblFixture:
    case tblConnector:
    case tblWire:
    case tblPin:
    case tblSplice:
    case tblComponent:
    case tblSwitches:
    case tblReversible: return true;
    default: return false;
    }
}

bool CNetList::IsMainOnlyTable(qint16 id)
{
    return id == tblColor || id == tblMessage || id == tblTestParameter || id == tblSequence || id == tblSequenceList;
}

// Null means an unknown id or a table not created or already released, so callers that may run in
// those states test the result.
CTable* CNetList::GetTable(qint16 id) const
{
    switch (id) {
    case 1: return GroupTable.get();
    case 2: return FixtureTable.get();
    case 3: return ConnectorTable.get();
    case 4: return ColorTable.get();
    case 5: return WireTable.get();
    case 6: return PinTable.get();
    case 7: return SpliceTable.get();
    case 8: return ComponentTable.get();
    case 9: return MessageTable.get();
    case 10: return TestParameterTable.get();
    case 11: return SequenceTable.get();
    case 12: return SwitchesTable.get();
    case 13: return SequenceListTable.get();
    case 14: return ReverseTable.get();
    case 15: return CodeTable.get();
    default: return nullptr;
    }
}

QString CNetList::GetTableName(qint16 id)
{
    static const char* const names[] = {"Groups", "Fixture", "Connector", "Color", "Wire", "Pin", "Splice",
                                        "Component", "Message", "TestParameter", "Sequence", "Switches",
                                        "SequenceList", "Reversible"};
    if (id >= 1 && id <= 14) return QString::fromLatin1(names[id - 1]);
    return QString();
}

// The owner test matters because a table can exist here without being linked to this netlist:
// GetNewNetlist does not link the MAIN-only tables of the netlist it builds.
QList<ITableWindow*> CNetList::Windows() const
{
    QList<ITableWindow*> out;
    for (qint16 id = 1; id <= 15; ++id) {
        CTable* t = GetTable(id);
        if (t && t->TableForm && t->netlist() == this) out.append(t->TableForm.get());
    }
    return out;
}

// The count is for the current netlist, whichever object is asked; this object stands in only when
// none is current. With two counted windows visible there and the colour window of "MAIN" visible
// too, the answer is 3. When "MAIN" is itself current the second pass is skipped, since its own
// windows are already counted.
qint16 CNetList::VisibleCount() const
{
    auto& g = modGlobals::g();
    const CNetList* current = g.CurrentNetlist ? g.CurrentNetlist : this;
    qint16 count = 0;
    for (ITableWindow* w : current->Windows())
        if (w->IsVisible() && w->CountsOnNetlist()) ++count;
    if (g.MainNetlist && g.MainNetlist != current) {
        for (qint16 id : {tblColor, tblMessage, tblTestParameter, tblSequence, tblSequenceList}) {
            CTable* t = g.MainNetlist->GetTable(id);
            if (t && t->TableForm && t->TableForm->IsVisible() && t->TableForm->CountsOnNetlist()) ++count;
        }
    }
    return count;
}

QVariant CNetList::AddToVisibleCount() { return QVariant(); }
void CNetList::RemoveFromVisibleCount() {}

void CNetList::HideVisibleTables()
{
    hidden_.clear();
    activeHidden_ = 0;
    modGlobals::DisableLineTools();
    // The active window is read before the loop, as hiding windows can change which one is active.
    ITableWindow* active = modGlobals::hooks().ActiveChild ? modGlobals::hooks().ActiveChild() : nullptr;
    for (ITableWindow* w : Windows()) {
        const int id = w->TableIndex();
        // The sequence window stays as it is, and a window already out of sight is not recorded,
        // so ShowVisibleTables will not bring it up.
        if (id <= 0 || id == tblSequence || !w->IsVisible()) continue;
        hidden_.append(qint16(id));
        if (w == active && activeHidden_ == 0) activeHidden_ = qint16(id);
        w->Hide();
    }
}

// Shows again what HideVisibleTables recorded, as far as those windows are still loaded. The
// record is not cleared, so it stays valid until the next hide.
void CNetList::ShowVisibleTables()
{
    ITableWindow* remembered = nullptr;
    for (ITableWindow* w : Windows()) {
        const int id = w->TableIndex();
        if (id <= 0 || id == tblSequence || !w->IsLoaded()) continue;
        if (activeHidden_ != 0 && activeHidden_ == id) remembered = w;
        if (hidden_.contains(qint16(id))) w->Show();
    }
    const CNetList* current = modGlobals::g().CurrentNetlist ? modGlobals::g().CurrentNetlist : this;
    if (current->VisibleCount() < 1) modGlobals::DisableWindowTools();
    else modGlobals::EnableWindowTools();
    // Focus comes last, because showing further windows could take it away again.
    if (remembered) remembered->SetFocus();
}

void CNetList::DeleteFromNetlistTable(qint32 index)
{
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        if (legacy::TryCLng(gridarray.Value(r, 0)).value_or(-1) == index) {
            gridarray.DeleteRow(r);
            // Forces a recount. Otherwise a row inserted directly into the public store could
            // restore the old row count and leave the freed index marked as used.
            countedRows_ = -1;
            return;
        }
    }
}

// Only the first row with the name changes. Its index stays the same, so the cached indexes remain
// valid.
void CNetList::RenameNetlist(const QString& oldName, const QString& NewName)
{
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        if (modNames::SameName(legacy::ToText(gridarray.Value(r, 1)), oldName)) {
            gridarray.SetValue(r, 1, NewName);
            return;
        }
    }
}

// The netlist is looked up in the global collection, not in this object. The pointer returned is
// not owned by the caller and ends with the table's window.
ITableWindow* CNetList::GetForm(qint16 formIndex, qint16 netlistIndex) const
{
    if (formIndex < 1 || formIndex > 15) return nullptr;
    CNetList* n = modGlobals::g().NetlistCollection.FindByIndex(netlistIndex);
    if (!n) return nullptr;
    CTable* t = n->GetTable(formIndex);
    return t ? t->TableForm.get() : nullptr;
}

std::unique_ptr<CNetList> CNetList::GetNewNetlist(qint16 index) const
{
    auto n = std::make_unique<CNetList>();
    n->setNetlistIndex(index);
    n->FixtureTable = std::make_unique<CFixtureTable>();
    n->ConnectorTable = std::make_unique<CConnectorTable>();
    n->ColorTable = std::make_unique<CColorTable>();
    n->MessageTable = std::make_unique<CMessageTable>();
    n->TestParameterTable = std::make_unique<CTestParameterTable>();
    n->SequenceListTable = std::make_unique<CSystemSequenceTable>();
    n->SequenceTable = std::make_unique<CSequenceTable>();
    n->SwitchesTable = std::make_unique<CSwitchesTable>();
    n->GroupTable = std::make_unique<CGroupTable>();
    n->WireTable = std::make_unique<CWireTable>();
    n->PinTable = std::make_unique<CPinTable>();
    n->ComponentTable = std::make_unique<CComponentTable>();
    n->ReverseTable = std::make_unique<CReverseTable>();
    n->SpliceTable = std::make_unique<CSpliceTable>();
    n->CodeTable = std::make_unique<CCodeTable>();
    // Every table must exist before this loop, which uses GetTable's result without a null test.
    // The link to n stays valid after the return, since moving the unique_ptr does not move the
    // netlist itself.
    for (qint16 id = 1; id <= 15; ++id) {
        CTable* t = n->GetTable(id);
        t->ReDimGrid(0, t->gridColumns);
        if (IsNetlistTable(id) || id == tblCode) t->setNetlist(n.get());
    }
    return n;
}

// Empties six of the nine netlist tables and the code table, keeping their columns; fixture,
// connector and switches keep their rows.
void CNetList::ClearAllNetlistArrays()
{
    for (qint16 id : {tblGroups, tblWire, tblPin, tblComponent, tblReversible, tblSplice, tblCode}) {
        CTable* t = GetTable(id);
        if (t) t->ReDimGrid(0, t->gridColumns);
    }
}

void CNetList::CountIndexes()
{
    // A new row's index is at most the row count + 1, so no larger index matters.
    usedIndex_.assign(size_t(MaxNetlistRows) + 2, false);
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        const QVariant& cell = gridarray.Value(r, 0);
        const qint32 index =
            cell.typeId() == QMetaType::Int ? cell.toInt() : legacy::TryCLng(cell).value_or(-1);
        // Cells that are not numbers read as -1 and fall out here, as do indexes too large to
        // matter. Rows holding 1, 2 and 4 mark just those three, which leaves 3 as the first free
        // index.
        if (index >= 1 && index <= MaxNetlistRows + 1) usedIndex_[size_t(index)] = true;
    }
    firstFreeIndex_ = 1;
    countedRows_ = gridarray.RowCount();
}

qint16 CNetList::AddToNetlistTable(const QString& name)
{
    const int held = gridarray.RowCount();
    // Refusing at 32767 rows also keeps the new index, at most held + 1, within the 16 bits of the
    // return type.
    if (held >= MaxNetlistRows) return 0;
    if (countedRows_ != held) CountIndexes();
    // Among 1 .. held + 1 one index is free.
    while (usedIndex_[size_t(firstFreeIndex_)]) ++firstFreeIndex_;
    // With indexes 1, 2 and 4 held, the walk stops at 3. The next call goes on from there, passes
    // 3 and 4 and gives 5, so successive additions do not search from 1 again.
    const qint16 candidate = qint16(firstFreeIndex_);
    usedIndex_[size_t(candidate)] = true;
    const int row = held + 1;
    if (gridarray.ColumnCount() != gridColumns || gridarray.LowerBound(1) != 1) ReDimGrid(qint16(held), gridColumns);
    gridarray.InsertRow(row);
    gridarray.SetValue(row, 0, candidate);
    gridarray.SetValue(row, 1, name);
    // Set last, because ReDimGrid above resets it to -1. The used marks already include the new
    // index, so the next call needs no recount.
    countedRows_ = row;
    return candidate;
}

void CNetList::UnloadAllTables()
{
    modGlobals::DisableLineTools();
    for (qint16 id = 1; id <= 15; ++id) {
        CTable* t = GetTable(id);
        if (!t || !t->TableForm || t->netlist() != this) continue;
        // Windows of tables outside the netlist set, the code table's among them, are unloaded
        // here only for index 0; Destroy takes the rest.
        if (IsNetlistTable(id) || index_ == 0) t->TableForm->Unload();
    }
}

void CNetList::Destroy()
{
    if (destroyed_) return;
    // Set before any window is unloaded, so that a call coming back in during the unloading
    // returns at once.
    destroyed_ = true;
    UnloadAllTables();
    for (qint16 id = 1; id <= 15; ++id) {
        CTable* t = GetTable(id);
        if (!t) continue;
        if (t->TableForm) t->TableForm->Unload();  // every window goes, the code table's too
        if (!t->IsDestroyed() && id <= 13 && (index_ == 0 || IsNetlistTable(id)))
            modGlobals::Trace(QStringLiteral("DESTROY: ") + GetTableName(id));
        // Each table is destroyed while all the others still exist; the objects are released only
        // after the loop.
        t->Destroy();
    }
    GroupTable.reset();
    FixtureTable.reset();
    ConnectorTable.reset();
    ColorTable.reset();
    WireTable.reset();
    PinTable.reset();
    SpliceTable.reset();
    ComponentTable.reset();
    ReverseTable.reset();
    MessageTable.reset();
    TestParameterTable.reset();
    SequenceTable.reset();
    SwitchesTable.reset();
    SequenceListTable.reset();
    CodeTable.reset();
    // This pointer owns nothing and may refer to a table just released.
    copyTable = nullptr;
    hidden_.clear();
    gridarray.Clear();
    countedRows_ = -1;
}

// Assigning the new tables frees any that were held before. Unlike in GetNewNetlist, all fifteen
// are linked to this netlist, and clearing destroyed_ lets Destroy work again.
void CNetList::InitMainTables()
{
    ColorTable = std::make_unique<CColorTable>();
    SwitchesTable = std::make_unique<CSwitchesTable>();
    ConnectorTable = std::make_unique<CConnectorTable>();
    GroupTable = std::make_unique<CGroupTable>();
    FixtureTable = std::make_unique<CFixtureTable>();
    WireTable = std::make_unique<CWireTable>();
    PinTable = std::make_unique<CPinTable>();
    ComponentTable = std::make_unique<CComponentTable>();
    ReverseTable = std::make_unique<CReverseTable>();
    MessageTable = std::make_unique<CMessageTable>();
    TestParameterTable = std::make_unique<CTestParameterTable>();
    SequenceListTable = std::make_unique<CSystemSequenceTable>();
    SequenceTable = std::make_unique<CSequenceTable>();
    SpliceTable = std::make_unique<CSpliceTable>();
    CodeTable = std::make_unique<CCodeTable>();
    for (qint16 id = 1; id <= 15; ++id) GetTable(id)->setNetlist(this);
    destroyed_ = false;
}

// Rows count from 1 and columns from 0: 0 rows and 2 columns give row bounds 1 to 0, over which
// the loops do nothing, and columns 0 to 1.
void CNetList::ReDimGrid(qint16 rows, qint16 columns)
{
    gridarray.ReDim(1, rows, 0, columns - 1);
    gridColumns = columns;
    countedRows_ = -1;
}
