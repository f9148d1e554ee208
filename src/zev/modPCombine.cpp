/*
 * Checks the pattern numbers in MAIN's sequence and appends rows of the selected part-of-main
 * netlists to MAIN's own tables. CombinePatterns leads: GetPatternNumbers validates the "PBEGIN"
 * rows and hands back the first parameter, and if that is 1, CombineTables runs once per existing
 * table kind. The netlists come from CompileNetlistInfo, so modPCompile::GetNetlists has to fill
 * that list first. Rows are added to what MAIN already holds, so a second run on the same tables
 * would append them again.
 */
#include "zev/modPCombine.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "zev/ZevLists.h"
#include "zev/modPCompile.h"

namespace modPCombine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The status text of each combined table.
QString statusText(qint16 tableId)
{
    switch (tableId) {
    case tblGroups: return QStringLiteral("Combining Group Tables ...");
    case tblWire: return QStringLiteral("Combining Wire Tables ...");
    case tblReversible: return QStringLiteral("Combining Reverse Tables ...");
    case tblPin: return QStringLiteral("Combining Pin Tables ...");
    case tblComponent: return QStringLiteral("Combining Component Tables ...");
    case tblSplice: return QStringLiteral("Combining Splice Tables ...");
    default: return QString();
    }
}

}  // namespace

bool GetPatternNumbers(QString& firstPattern)
{
    firstPattern.clear();
    const CNetList* main = modGlobals::g().MainNetlist;
    // Without a sequence there is no number to refuse; firstPattern stays empty, which
    // CombinePatterns takes as nothing to combine.
    if (!main || !main->SequenceTable) return true;
    const RowStore& s = main->SequenceTable->gridarray;
    bool stored = false;
    for (int r = 1; r <= s.UpperBound(1); ++r) {
        const QString command = legacy::UCase(legacy::Trim(legacy::ToText(s.Value(r, 1))));
        if (command != QLatin1String("PBEGIN")) continue;
        const QString parameter = legacy::UCase(legacy::ToText(s.Value(r, 2)));
        const bool empty = legacy::Trim(parameter).isEmpty();
        // A blank parameter becomes 0 and fails the range test below, while text such as "A1"
        // gives no number at all. The message then shows 0 for the first and the typed text for
        // the second.
        const std::optional<qint16> number = empty ? std::optional<qint16>(0) : modPCompile::WholeNumber(parameter);
        if (!number || *number < 1 || *number > 50) {
            ports::MsgBox(QStringLiteral("Invalid Pattern number: ") +
                              (number ? QString::number(*number) : legacy::Trim(parameter)) + kCrLf +
                              QStringLiteral("Line Number: ") + QString::number(r) + kCrLf +
                              QStringLiteral("Sequence Command: ") + command + kCrLf + QStringLiteral("Parameter: ") +
                              parameter,
                          ports::Buttons::OK);
            return false;
        }
        // The loop goes on after the first number is stored, so that a bad number in a later block
        // is still reported before anything is combined.
        if (!stored) {
            firstPattern = parameter;
            stored = true;
        }
    }
    return true;
}

bool CombinePatterns(zev::IPreCompileProgress& progress)
{
    QString first;
    if (!GetPatternNumbers(first)) return false;
    // The order of the blocks decides: patterns 1 then 3 combine, 3 then 1 do not. A non-empty
    // first also proves that MAIN exists, since it was read from MAIN's sequence, so main needs no
    // null test below.
    if (first.isEmpty() || modPCompile::WholeNumber(first) != std::optional<qint16>(1)) return true;
    CNetList* main = modGlobals::g().MainNetlist;
    for (CTable* t : {static_cast<CTable*>(main->GroupTable.get()), static_cast<CTable*>(main->WireTable.get()),
                      static_cast<CTable*>(main->ReverseTable.get()), static_cast<CTable*>(main->PinTable.get()),
                      static_cast<CTable*>(main->ComponentTable.get()), static_cast<CTable*>(main->SpliceTable.get())})
        if (t) CombineTables(*t, progress);
    return true;
}

void CombineTables(CTable& mainTable, zev::IPreCompileProgress& progress)
{
    auto& g = modGlobals::g();
    const bool manualExist = ManualNetlistsExist();
    for (const CNetlistInfo& info : zev::lists().CompileNetlistInfo) {
        if (info.m_sNetlistName == QLatin1String("MAIN")) continue;
        if (manualExist && IsManualNetlist(info.m_sNetlistName)) continue;
        if (!info.m_bPartOfMain) continue;
        const CNetList* netlist = g.NetlistCollection.Find(info.m_sNetlistName);
        // MAIN must not be its own source: appending would grow the very grid the row loop is
        // reading, and its upper bound would move ahead of r.
        if (!netlist || netlist == g.MainNetlist) continue;
        const CTable* source = netlist->GetTable(mainTable.TableIndex);
        if (!source) continue;
        progress.Status(statusText(mainTable.TableIndex) + netlist->NetlistName());

        const RowStore& from = source->gridarray;
        // The narrower table sets the width, so neither the read nor the write leaves its grid.
        const int columns = std::min(from.ColumnCount(), int(mainTable.gridColumns));
        for (int r = from.LowerBound(1); r <= from.UpperBound(1); ++r) {
            // A pin that no wire ends on is not combined.
            if (mainTable.TableIndex == tblPin && legacy::Trim(legacy::ToText(from.Value(r, 2))) == "(none)")
                continue;
            // The new row number is taken from the grid for each row, so rows of successive
            // netlists follow one another without a separate counter.
            const int row = mainTable.gridarray.UpperBound(1) + 1;
            mainTable.ReDimGrid(qint16(row), mainTable.gridColumns);
            for (int c = 0; c < columns; ++c) {
                const QVariant& v = from.Value(r, c);
                // Text is trimmed on the way in; numbers and other values keep their stored type.
                mainTable.gridarray.SetValue(row, c,
                                             v.typeId() == QMetaType::QString ? QVariant(legacy::Trim(v.toString())) : v);
            }
        }
    }
}

bool ManualNetlistsExist()
{
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n->NetlistName() == QLatin1String("MANUAL NETLISTS")) return true;
    return false;
}

bool IsManualNetlist(const QString& name)
{
    const CNetList* manual = modGlobals::g().NetlistCollection.Find(QStringLiteral("MANUAL NETLISTS"));
    if (!manual || !manual->CodeTable) return false;
    return manual->CodeTable->HoldsManualNetlist(name);
}

}  // namespace modPCombine
