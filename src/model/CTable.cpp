#include "model/CTable.h"

#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CWireTable.h"
#include "model/modDataValidation.h"
#include "model/modDeviceFiles.h"
#include "model/modGlobals.h"
#include "model/modWireEnds.h"
#include "platform/legacy.h"

#include <map>

bool NetlistLookups::HoldsConnector(const QString& name) const
{
    return !netlist_ || !netlist_->ConnectorTable || netlist_->ConnectorTable->HoldsConnector(name);
}

std::optional<qint32> NetlistLookups::MaxPins(const QString& connector) const
{
    if (!netlist_ || !netlist_->ConnectorTable) return std::nullopt;
    return netlist_->ConnectorTable->GetMaxPins(connector);
}

bool NetlistLookups::HoldsWire(const QString& name) const
{
    return !netlist_ || !netlist_->WireTable || netlist_->WireTable->HoldsWire(name);
}

qint32 NetlistLookups::WireEnds(const QString& wire, const modWireEnds::Skip& skip) const
{
    return modWireEnds::CountWireEnds(netlist_, wire, skip);
}

bool NetlistLookups::HoldsDevice(const QString& type) const
{
    return modFileManagement::FindDevice(type) != nullptr;
}

CTable::CTable(qint16 tableIndex, qint16 recordIndex, qint16 columns) : TableIndex(tableIndex), RecordIndex(recordIndex)
{
    ReDimGrid(0, columns);
}

CTable::~CTable() = default;

void DetailDialogSlot::Provide(bool withDetail)
{
    dialog_.reset();
    due_ = withDetail;
}

void DetailDialogSlot::reset()
{
    dialog_.reset();
    due_ = false;
}

IDetailDialog* DetailDialogSlot::get() const
{
    if (due_ && !dialog_) {
        due_ = false;
        dialog_ = tablewindows::makeDetail(*table_);
    }
    return dialog_.get();
}

void CTable::CreateWindows(bool withDetail)
{
    if (!TableForm) TableForm = tablewindows::makeWindow(*this);
    DetailForm.Provide(withDetail);
}

void CTable::Destroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    if (TableForm) TableForm->Unload();
    TableForm.reset();
    DetailForm.reset();
    if (report_) {
        report_->Unload();
        report_.reset();
    }
    netlist_ = nullptr;
    FieldDefs.clear();
    FieldDefs.shrink_to_fit();
    gridarray.Clear();
}

IReportDesigner* CTable::ReportForm()
{
    if (report_) {
        report_->Unload();
        report_.reset();
    }
    report_ = tablewindows::makeReport(*this);
    return report_.get();
}

int CTable::RefusedColumn(int row, qint32* code, QString* named) const
{
    const int columns = std::min(int(FieldDefs.size()), gridarray.UpperBound(2) + 1);
    for (int c = std::max(0, gridarray.LowerBound(2)); c < columns; ++c) {
        if (!gridarray.Contains(row, c)) continue;
        const CFieldDef& rule = FieldDefs[size_t(c)];
        const QVariant& value = gridarray.Value(row, c);
        const qint32 refusal = rule.Check(value);
        if (refusal == 0) continue;
        if (code) *code = refusal;
        if (named && (refusal == modDataValidation::RefusedCharacter || refusal == modDataValidation::UnstorableCharacter))
            rule.CheckCharacters(value, named);
        return c;
    }
    return -1;
}

const QVariant& CTable::NoRow()
{
    static const QVariant none(qint32(-1));
    return none;
}

qint32 CTable::CheckField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                          const QVariant& optData2)
{
    const CFieldDef* rule = FieldDef(fld);
    if (!rule) return 0;
    qint32 code = 0;
    try {
        code = rule->Check(fldData);
        // An Integer column is compared by value: "077" is the 77 already held.
        if (code == 0 && rule->IsNumber())
            code = TableRules(fld, rule->StoredValue(fldData), code, options, optData1, optData2);
        else
            code = TableRules(fld, fldData, code, options, optData1, optData2);
    } catch (const std::exception&) {
        // A failing step is skipped: the code reached so far stands.
    }
    if (code != 0 && modDataValidation::WantsMessage(options)) ShowFieldError(code, fld, fldData);
    return code;
}

qint32 CTable::TableRules(qint32, const QVariant&, qint32 code, const QVariant&, const QVariant&, const QVariant&)
{
    return code;
}

void CTable::ShowFieldError(qint32 code, qint32 fld, const QVariant& fldData)
{
    modDataValidation::ShowFieldError(code, FieldDef(fld), fldData);
}

qint32 CTable::CheckRecord(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2)
{
    if ((legacy::TryCLng(options).value_or(0) & 2) > 0) return 0;
    if (!TableForm) return 0;
    const ITableWindow* window = TableForm.get();
    // Each read asks the window again; the cells read stay where they are
    // while the check runs.
    std::map<int, QVariant> cells;
    auto read = [window, &cells](int col) -> const QVariant& { return cells[col] = window->GridColumnValue(col); };
    return CheckValues(errCol, options, optData1, optData2, read, window->GridColumnCount());
}

namespace {
// Points a table at the row being checked while it lives.
class CheckedRow {
public:
    CheckedRow(const CTable::RowValues*& slot, const CTable::RowValues& value) : slot_(slot), old_(slot)
    {
        slot_ = &value;
    }
    ~CheckedRow() { slot_ = old_; }
    CheckedRow(const CheckedRow&) = delete;
    CheckedRow& operator=(const CheckedRow&) = delete;

private:
    const CTable::RowValues*& slot_;
    const CTable::RowValues* old_;
};
}  // namespace

qint32 CTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1,
                           const QVariant& optData2, const RowValues& value, int columns)
{
    const CheckedRow checked(rowValues_, value);
    for (int i = 0; i < columns; ++i) {
        const legacy::TextCell cell(value(i));
        const qint32 code = CheckField(i, cell.get(), options, optData1, optData2);
        if (code != 0) {
            errCol = i;
            return code;
        }
    }
    return 0;
}

const RuleLookups& CTable::Lookups(std::optional<NetlistLookups>& window) const
{
    if (comparedLookups_) return *comparedLookups_;
    if (!window) window.emplace(modGlobals::g().CurrentNetlist);
    return *window;
}

QVariant CTable::RowValue(int col) const
{
    if (rowValues_) return (*rowValues_)(col);
    return TableForm ? TableForm->GridColumnValue(col) : QVariant();
}

CTable::RulesAgainst::RulesAgainst(CTable& table, const RowStore& rows, const RuleLookups& lookups)
    : table_(table), rows_(&rows), lookups_(&lookups), oldRows_(table.comparedRows_),
      oldLookups_(table.comparedLookups_)
{
    table_.comparedRows_ = rows_;
    table_.comparedLookups_ = lookups_;
}

CTable::RulesAgainst::~RulesAgainst()
{
    table_.comparedRows_ = oldRows_;
    table_.comparedLookups_ = oldLookups_;
}

void CTable::ReDimGrid(qint16 rows, qint16 columns)
{
    gridarray.ReDim(1, rows, 0, columns - 1);
    gridColumns = columns;
}
