#include "model/TableRules.h"

#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CGroupTable.h"
#include "model/CParamList.h"
#include "model/CPinTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "model/modWireEnds.h"
#include "platform/legacy.h"

#include <optional>

namespace tablerules {

const QString ReservedConnectorText = QStringLiteral(
    "Connector 0 is reserved for designating a common\r\n"
    "(with the Pin named \"COM\") when using One Common for All Switches.\r\n"
    "Please enter a different Connector name.");

namespace {

// The whole-number value of a program parameter; 0 when unset.
long ParamValue(const char* name)
{
    const CParamList* params = modGlobals::g().ParamList.get();
    return params ? legacy::TryCLng(params->Val(QString::fromLatin1(name))).value_or(0) : 0;
}

const QString kCommon = QStringLiteral("0");
// A cell outside the rows' store.
const QVariant kNoCell;

// The column of a table's rows naming the connector that "0" may not be
// (-1: none).
int ReservedColumn(qint16 table)
{
    switch (table) {
    case tblConnector: return CConnectorTable::colConnector;
    case tblGroups: return CGroupTable::colConnector;
    case tblPin: return CPinTable::colConnector;
    default: return -1;
    }
}

// The lookups of a judge: the names as given, the wire ends as counted.
class CountedEnds final : public RuleLookups {
public:
    CountedEnds(const RuleLookups& names, const modNames::NameMap<qint32>& ends) : names_(names), ends_(ends) {}
    bool HoldsConnector(const QString& name) const override { return names_.HoldsConnector(name); }
    std::optional<qint32> MaxPins(const QString& connector) const override { return names_.MaxPins(connector); }
    bool HoldsWire(const QString& name) const override { return names_.HoldsWire(name); }
    bool HoldsDevice(const QString& type) const override { return names_.HoldsDevice(type); }
    qint32 WireEnds(const QString& wire, const modWireEnds::Skip&) const override
    {
        const qint32* ends = ends_.find(wire);
        return ends ? *ends : 0;
    }

private:
    const RuleLookups& names_;
    const modNames::NameMap<qint32>& ends_;
};

Break Broken(int column, qint32 code, const QString& value, const QString& why)
{
    Break b;
    b.column = column;
    b.code = code;
    b.value = value;
    b.why = why;
    return b;
}

// The reserved text as one line of a list.
QString OneLine(const QString& text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return line;
}

// The rule a row breaks, checked as its window checks a new row typed
// after the rows the table is compared with.
std::optional<Break> RowBreak(CTable& table, const CTable::RowValues& value, int columns,
                              const SwitchSettings& settings)
{
    const qint16 kind = table.TableIndex;
    auto text = [&value](int col) { return legacy::Trim(legacy::ToText(value(col))); };
    // Without switches the common's connector is asked of no row.
    const bool switches = settings.switches != 0;
    if (const int col = ReservedColumn(kind); switches && col >= 0 && IsReservedConnector(text(col), settings))
        return Broken(col, modDataValidation::ValueRequired, text(col), OneLine(ReservedConnectorText));
    const bool fixture = kind == tblFixture;
    if (fixture && switches) {
        const QString connector = text(CFixtureTable::colConnector);
        const Common common = FixtureCommonRule(connector, settings);
        // One common for all switches: the row is the common with the pin
        // "COM" only; the window asks for no other.
        if (common == Common::Refused ||
            (common == Common::Asked && legacy::UCase(text(CFixtureTable::colPin)) != CommonPin))
            return Broken(CFixtureTable::colConnector, modDataValidation::ValueRequired, connector,
                          OneLine(ReservedConnectorText));
    }
    // No message, a new row, nothing more.
    static const QVariant quiet(qint32(1)), newRow(qint32(0)), none;
    qint32 errCol = 0;
    const qint32 code = table.CheckValues(errCol, quiet, newRow, none, value, columns);
    if (code == 0) return std::nullopt;
    // A cell the program fills is not judged.
    if (!value(errCol).isValid()) return std::nullopt;
    // The common "0" is no connector of the fixture's netlist.
    if (fixture && code == modDataValidation::UnknownConnector && errCol == CFixtureTable::colConnector &&
        text(errCol) == kCommon)
        return std::nullopt;
    const QVariant cell = value(errCol);
    return Broken(errCol, code, legacy::ToText(cell),
                  modDataValidation::FieldErrorText(code, table.FieldDef(errCol), legacy::ToText(cell)));
}

}  // namespace

SwitchSettings SwitchSettings::OfProgram()
{
    return {ParamValue("Switches"), ParamValue("SwitchType")};
}

bool IsReservedConnector(const QString& connector, const SwitchSettings& settings)
{
    return legacy::Trim(connector) == kCommon && settings.switches != 0;
}

Common FixtureCommonRule(const QString& connector, const SwitchSettings& settings)
{
    if (legacy::Trim(connector) != kCommon || settings.switches == 0) return Common::NotAsked;
    if (settings.type == 2 || settings.type == 3) return Common::Refused;
    return settings.type == 1 ? Common::Asked : Common::NotAsked;
}

std::vector<Break> Judge::Rows(CTable& table, const RowStore& rows, const RuleLookups& lookups,
                               const std::function<Take(int)>& take)
{
    std::vector<Break> out;
    if (rows.ColumnCount() == 0 || rows.RowCount() == 0) return out;
    const qint16 kind = table.TableIndex;
    // The rows are compared where they stand, each with those admitted
    // before it.
    modDataValidation::AdmittedRows admitted(rows);
    const CountedEnds counted(lookups, ends_);
    const CTable::RulesAgainst against(table, rows, counted);
    const int columns = std::min(table.CheckedColumns(), rows.UpperBound(2) + 1);
    const std::vector<int>& ends = modWireEnds::EndColumns(kind);
    if (!ends.empty()) ends_.reserve(ends_.size() + rows.RowCount() * int(ends.size()));
    // The columns as the store keeps them, read in place (again should the
    // store change).
    std::vector<RowStore::ColumnCells> kept;
    quint64 keptRevision = 0;
    const auto keep = [&] {
        kept.clear();
        for (int c = rows.LowerBound(2); c <= rows.UpperBound(2); ++c) kept.push_back(rows.CellsOf(c));
        keptRevision = rows.Revision();
    };
    keep();
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        if (Stopped()) break;
        const Take what = take ? take(r) : Take::Judged;
        if (what == Take::LeftOut) continue;
        if (what == Take::Judged) {
            if (rows.Revision() != keptRevision) keep();
            const int at = r - rows.LowerBound(1), firstCol = rows.LowerBound(2);
            auto cell = [&kept, at, firstCol](int col) -> const QVariant& {
                const size_t c = size_t(col - firstCol);
                if (c >= kept.size() || at >= kept[c].count) return kNoCell;
                return kept[c].stored ? kept[c].cells[at] : *kept[c].cells;
            };
            if (std::optional<Break> b = RowBreak(table, cell, columns, settings_)) {
                b->row = r - rows.LowerBound(1) + 1;
                out.push_back(*b);
                continue;
            }
        }
        admitted.Admit(r);
        addEnds(ends, rows, r);
    }
    return out;
}

void Judge::CountEnds(qint16 tableKind, const RowStore& rows)
{
    if (rows.ColumnCount() == 0) return;
    const std::vector<int>& ends = modWireEnds::EndColumns(tableKind);
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) addEnds(ends, rows, r);
}

void Judge::addEnds(const std::vector<int>& endColumns, const RowStore& rows, int r)
{
    for (const int col : endColumns) {
        if (!rows.Contains(r, col)) continue;
        const QVariant& cell = rows.Value(r, col);
        const QString* held = legacy::HeldText(cell);
        ++ends_.insert(held ? *held : legacy::ToText(cell), 0);
    }
}

const std::vector<qint16>& JudgedTables()
{
    static const std::vector<qint16> tables{tblConnector, tblSwitches, tblFixture, tblGroups, tblWire,  tblPin,
                                            tblSplice,    tblComponent, tblReversible, tblColor, tblMessage};
    return tables;
}

}  // namespace tablerules
