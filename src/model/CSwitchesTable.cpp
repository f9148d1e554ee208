#include "model/CSwitchesTable.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <optional>

using modDataValidation::CountRows;
using modDataValidation::NameIn;
using modDataValidation::ValueIn;
using modGridSupport::NewFieldDef;

namespace {

bool switchTypeIs3()
{
    const CParamList* params = modGlobals::g().ParamList.get();
    const auto t = legacy::TryCLng(params ? params->Val(QStringLiteral("SwitchType")) : QVariant());
    return t && *t == 3;
}

// The number of a generated switch name ("DS" and a whole number), or
// nothing for any other name.
std::optional<qint32> switchNumber(const QString& name)
{
    if (name.size() <= 2 || !name.startsWith(QStringLiteral("DS"))) return std::nullopt;
    const QString rest = name.mid(2);
    for (const QChar ch : rest) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    const qint32 n = rest.toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

}  // namespace

CSwitchesTable::CSwitchesTable() : CTable(tblSwitches, 120, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 6));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 6));
    FieldDefs.push_back(NewFieldDef(0, false, 0));  // the switch number: read-only
    CreateWindows(false);
}

void CSwitchesTable::AddRecord_v1(qint16 iRowNumber, const QString& Connector, const QString& SwitchName,
                                  const QString& CommonName, const QVariant& sequenceNum, const QVariant& netlist)
{
    gridarray.SetValue(iRowNumber, colConnector, legacy::Trim(Connector));
    gridarray.SetValue(iRowNumber, colSwitchName, legacy::Trim(SwitchName));
    gridarray.SetValue(iRowNumber, colCommonName, legacy::Trim(CommonName));
    gridarray.SetValue(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetValue(iRowNumber, colNetlist, netlist);
}

qint32 CSwitchesTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                  const QVariant& optData1, const QVariant& optData2)
{
    if (code != 0) return code;
    const QString value = legacy::ToText(fldData);
    if (fld == colConnector) {
        std::optional<NetlistLookups> window;
        if (!Lookups(window).HoldsConnector(value)) return modDataValidation::UnknownConnector;
    } else if (fld == colSwitchName) {
        if (CountRows(Compared(), {ValueIn(colSwitchName, value), NameIn(colConnector, legacy::ToText(optData2))},
                      SkipRow(optData1))
            > 0)
            return modDataValidation::DuplicateSwitchName;
    }
    return code;
}

qint32 CSwitchesTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1,
                                   const QVariant&, const RowValues& value, int columns)
{
    const legacy::TextCell connector(value(colConnector));
    return CTable::CheckValues(errCol, options, optData1, connector.get(), value, columns);
}

void CSwitchesTable::AddNewSwitch(const QString& ConnectorID, qint16 numSwitches)
{
    if (gridarray.ColumnCount() == 0) return;
    const QString connector = legacy::Trim(ConnectorID);
    auto isOfConnector = [&](int r) {
        return modNames::SameName(modDataValidation::CellText(gridarray, r, colConnector), connector);
    };
    qint32 count = 0;
    for (int r = gridarray.UpperBound(1); r >= gridarray.LowerBound(1); --r) {
        if (isOfConnector(r)) ++count;
    }
    const qint32 surplus = count - numSwitches;
    if (surplus > 0) {
        for (qint32 i = 0; i < surplus; ++i) {
            for (int r = gridarray.UpperBound(1); r >= gridarray.LowerBound(1); --r) {
                if (isOfConnector(r)) {
                    gridarray.DeleteRow(r);
                    break;
                }
            }
        }
    } else if (count < numSwitches) {
        GetExtraSwitchNames(connector, qint16(numSwitches - count), nullptr);
    }
}

bool CSwitchesTable::TakeSwitchesOf(const QStringList& connectors, const RowStore& from, qint16 netlist)
{
    auto copied = [&connectors](const RowStore& rows, int r) {
        const QString name = modDataValidation::CellText(rows, r, colConnector);
        for (const QString& c : connectors)
            if (modNames::SameName(name, c)) return true;
        return false;
    };
    // The connectors copied that from brings rows for: only their rows here
    // give way (a connector from brings none for keeps its own).
    QStringList bringing;
    if (from.ColumnCount() > 0)
        for (int r = from.LowerBound(1); r <= from.UpperBound(1); ++r)
            if (copied(from, r)) bringing << modDataValidation::CellText(from, r, colConnector);
    auto replaced = [&bringing](const RowStore& rows, int r) {
        const QString name = modDataValidation::CellText(rows, r, colConnector);
        for (const QString& c : bringing)
            if (modNames::SameName(name, c)) return true;
        return false;
    };
    bool changed = false;
    if (gridarray.ColumnCount() > 0) {
        for (int r = gridarray.UpperBound(1); r >= gridarray.LowerBound(1); --r) {
            if (!replaced(gridarray, r)) continue;
            gridarray.DeleteRow(r);
            changed = true;
        }
    }
    const int columns = std::min(from.ColumnCount(), int(gridColumns));
    for (int r = from.LowerBound(1); r <= from.UpperBound(1); ++r) {
        if (!copied(from, r)) continue;
        const int to = gridarray.RowCount() + 1;
        ReDimGrid(qint16(to), gridColumns);
        for (int c = 0; c < columns; ++c)
            if (c != colNetlist) gridarray.SetValue(to, c, from.Value(r, from.LowerBound(2) + c));
        gridarray.SetValue(to, colNetlist, netlist);
        changed = true;
    }
    return changed;
}

void CSwitchesTable::GetExtraSwitchNames(const QString& Connector, qint16 numSwitches, QStringList* collNames)
{
    if (gridarray.ColumnCount() == 0) return;
    const QString connector = legacy::Trim(Connector);
    qint32 maxNum = 0;
    int insertRow = 0;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        if (!modNames::SameName(modDataValidation::CellText(gridarray, r, colConnector), connector)) continue;
        // Names that are not "DS" and a number do not take part in the numbering.
        if (const auto n = switchNumber(legacy::ToText(gridarray.Value(r, colSwitchName)))) maxNum = qMax(maxNum, *n);
        insertRow = r;
    }
    ++maxNum;
    if (insertRow == 0) insertRow = gridarray.UpperBound(1);
    for (qint16 i = 0; i < numSwitches; ++i) {
        ++insertRow;
        const QString name = QStringLiteral("DS") + QString::number(maxNum);
        const QString common = switchTypeIs3() ? name + QStringLiteral("-") : QStringLiteral("COM");
        if (collNames) {
            collNames->append(name);
        } else {
            gridarray.InsertRow(insertRow);
            gridarray.SetValue(insertRow, colConnector, connector);
            gridarray.SetValue(insertRow, colSwitchName, name);
            gridarray.SetValue(insertRow, colCommonName, common);
            gridarray.SetValue(insertRow, colSequenceNum, qint32(maxNum));
        }
        ++maxNum;
    }
}
