// The rules of a pin row against the other rows of its table (a pin used
// again, unconnected elsewhere, a wire marked unconnected on a wired pin,
// the same connector, pin and wire again, more pins than the connector
// has), and of a group row (a connector's pin in two rows, more pins than
// the connector has), asked by every road alike: a stored row judged after
// the rows before it (tablerules::Judge), and the window's row check of a
// new row and of a row in edit, answered by a scan of the rows or by the
// index a paste checks its rows against.
#include "connectiontables_fixture.h"

#include "model/CGroupTable.h"
#include "model/CPinTable.h"
#include "model/TableRules.h"
#include "model/ValidationCodes.h"
#include "model/modDataValidation.h"

#include <optional>
#include <ostream>
#include <vector>

using testsupport::ConnectionTablesTest;

namespace {

enum class Road { Judged, NewRowScanned, NewRowIndexed, EditedRowScanned, EditedRowIndexed };

struct RowsCase {
    const char* name;
    // The rows of the Pins table (connector, pin, wire), or of the Groups
    // table (group, connector, pin).
    std::vector<QVariantList> rows;
    // The last row's verdict: the column refused and its code; none when
    // the row is taken.
    int column = -1;
    qint32 code = 0;
    qint16 table = tblPin;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

const char* RoadName(Road road)
{
    switch (road) {
    case Road::Judged: return "Judged";
    case Road::NewRowScanned: return "NewRowScanned";
    case Road::NewRowIndexed: return "NewRowIndexed";
    case Road::EditedRowScanned: return "EditedRowScanned";
    case Road::EditedRowIndexed: return "EditedRowIndexed";
    }
    return "";
}

void PrintTo(Road road, std::ostream* os) { *os << RoadName(road); }

const RowsCase kCases[] = {
    {"DistinctPins", {{"J3", "1", "W1"}, {"J3", "2", "W2"}, {"j4", "1", "W3"}, {"J3", "3", "(none)"}}},
    {"UnconnectedBesideAnotherPin", {{"J3", "1", "(none)"}, {"J3", "2", "W1"}}},
    {"UnconnectedOnATwinConnector", {{"J3", "1", "(none)"}, {"J4", "1", "W1"}}},
    {"WiredBesideAnUnconnectedTwinConnector", {{"J4", "1", "W1"}, {"J3", "1", "(none)"}}},
    {"PinUnconnectedElsewhere", {{"J3", "1", "(none)"}, {"J3", "1", "W1"}}, CPinTable::colPin,
     modDataValidation::PinUnconnectedElsewhere},
    {"PinUnconnectedElsewhereInOtherLetters", {{"j3", "1", "(none)"}, {" J3", "1", "W1"}}, CPinTable::colPin,
     modDataValidation::PinUnconnectedElsewhere},
    {"PinUnconnectedElsewhereAmongWiredRows",
     {{"J3", "1", "W1"}, {"J3", "2", "(none)"}, {"J3", "1", "W2"}, {"J3", "2", "W3"}}, CPinTable::colPin,
     modDataValidation::PinUnconnectedElsewhere},
    {"UnconnectedTwice", {{"J3", "1", "(none)"}, {"J3", "1", "(none)"}}, CPinTable::colPin,
     modDataValidation::PinUnconnectedElsewhere},
    {"PinUsedAgainOnAnotherWire", {{"J3", "1", "W1"}, {"J3", "1", "W2"}}},
    {"PinUsedThriceOnWires", {{"J3", "1", "W1"}, {"J3", "1", "W2"}, {"j3", "1", "W3"}}},
    // A row's pin is counted as its own, whatever the row before it counted.
    {"UnconnectedAfterAPinUsedTwice", {{"J3", "1", "W1"}, {"J3", "1", "W2"}, {"J3", "2", "(none)"}}},
    {"WiredPinMarkedUnconnectedAfterAnotherPin", {{"J3", "1", "W1"}, {"J3", "2", "W2"}, {"J3", "1", "(none)"}},
     CPinTable::colWire, modDataValidation::PinHasWire},
    {"ConnectorPinAndWireAgain", {{"J3", "1", "W1"}, {"j3", "1", "w1"}}, CPinTable::colWire,
     modDataValidation::ConnectorPinWireExists},
    {"WiredPinMarkedUnconnected", {{"J3", "1", "W1"}, {"J3", "1", "(none)"}}, CPinTable::colWire,
     modDataValidation::PinHasWire},
    {"WiredPinMarkedUnconnectedInOtherLetters", {{"J3", "1", "W1"}, {"j3", "1", "(none)"}}, CPinTable::colWire,
     modDataValidation::PinHasWire},
    {"MorePinsThanTheConnectorHas", {{"J4", "1", "W1"}, {"J4", "2", "W2"}, {"j4", "3", "W3"}}, CPinTable::colPin,
     modDataValidation::TooManyPins},
    {"APinUsedAgainIsNoPinMore", {{"J4", "1", "W1"}, {"J4", "2", "W2"}, {"J4", "2", "W3"}}},
    {"GroupPinsOfOneConnector", {{"G1", "J3", "1"}, {"G1", "j3", "2"}, {"G2", "J4", "1"}}, -1, 0, tblGroups},
    {"GroupPinOfATwinConnector", {{"G1", "J4", "1"}, {"G2", "J3", "1"}}, -1, 0, tblGroups},
    {"GroupPinAgain", {{"G1", "J3", "1"}, {"G2", "j3", "1"}}, CGroupTable::colPin,
     modDataValidation::DuplicateConnectorPin, tblGroups},
    {"GroupPinAgainAmongOthers", {{"G1", "J3", "1"}, {"G1", "J3", "2"}, {"G1", "J4", "1"}, {"G2", "J3", "2"}},
     CGroupTable::colPin, modDataValidation::DuplicateConnectorPin, tblGroups},
    {"MoreGroupPinsThanTheConnectorHas", {{"G1", "J4", "1"}, {"G1", "J4", "2"}, {"G2", "j4", "3"}},
     CGroupTable::colPin, modDataValidation::TooManyPins, tblGroups},
};

class RowRules : public ConnectionTablesTest, public ::testing::WithParamInterface<std::tuple<RowsCase, Road>> {
protected:
    void SetUp() override
    {
        ConnectionTablesTest::SetUp();
        connectors({{"J3", 4}, {"J4", 2}});
        wires({"W1", "W2", "W3"});
    }

    // The last row's column refused and code, as the road answers them.
    std::pair<int, qint32> verdict(const std::vector<QVariantList>& rows, qint16 kind, Road road)
    {
        CTable& table = kind == tblPin ? static_cast<CTable&>(*net->PinTable) : *net->GroupTable;
        const int last = int(rows.size());
        const auto addRow = [&](const QVariantList& row) {
            if (kind == tblPin) {
                net->PinTable->AddRecord_v1(grow(table), row[0].toString(), row[1].toString(), row[2].toString(), 0,
                                            0);
            } else {
                QString base = QStringLiteral("(none)"), stripe = QStringLiteral("(none)");
                net->GroupTable->AddRecord_v1(grow(table), row[0].toString(), row[1].toString(), row[2].toString(),
                                              base, 0, 0, stripe);
            }
        };
        if (road == Road::Judged) {
            for (const QVariantList& row : rows) addRow(row);
            tablerules::Judge judge;
            const NetlistLookups lookups(net);
            const std::vector<tablerules::Break> breaks = judge.Rows(table, table.gridarray, lookups);
            // No earlier row breaks a rule: each case breaks one with its last.
            for (const tablerules::Break& b : breaks) EXPECT_EQ(b.row, last) << "row " << b.row << " code " << b.code;
            if (breaks.empty() || breaks.back().row != last) return {-1, 0};
            return {breaks.back().column, breaks.back().code};
        }
        const bool edited = road == Road::EditedRowScanned || road == Road::EditedRowIndexed;
        for (int r = 0; r < last - (edited ? 0 : 1); ++r) addRow(rows[size_t(r)]);
        // The row as its window holds it: the cells of its store's row, or
        // of a new row typed.
        QVariantList cells;
        if (edited) {
            for (int c = 0; c < table.CheckedColumns(); ++c) cells << table.gridarray.Value(last, c);
        } else {
            addRow(rows.back());
            for (int c = 0; c < table.CheckedColumns(); ++c) cells << table.gridarray.Value(last, c);
            table.ReDimGrid(qint16(last - 1), table.gridColumns);
        }
        auto cell = [&cells](int col) -> const QVariant& { return cells[col]; };
        std::optional<modDataValidation::MatchIndexScope> scope;
        if (road == Road::NewRowIndexed || road == Road::EditedRowIndexed) scope.emplace();
        qint32 errCol = -1;
        const qint32 code = table.CheckValues(errCol, QVariant(qint32(1)), QVariant(qint32(edited ? last : 0)),
                                              QVariant(), cell, int(cells.size()));
        // Using a pin again is the Pins window's question, which takes the row.
        if (code == 0 || (kind == tblPin && (code == CPinTable::codeDouble || code == CPinTable::codeMultiple)))
            return {-1, 0};
        return {errCol, code};
    }
};

}  // namespace

// Each rule between the rows of a pin or group table answers alike by
// every road, whether or not another row holds the connector or its pin.
TEST_P(RowRules, TheLastRowIsJudgedAsTheRowsBeforeItSay)
{
    const auto& [c, road] = GetParam();
    EXPECT_EQ(verdict(c.rows, c.table, road), std::make_pair(c.column, c.code));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowRules,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(Road::Judged, Road::NewRowScanned, Road::NewRowIndexed,
                                         Road::EditedRowScanned, Road::EditedRowIndexed)),
    [](const ::testing::TestParamInfo<std::tuple<RowsCase, Road>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + RoadName(std::get<1>(info.param));
    });

namespace {

// A cell checked alone after the check of a row: what it answers is its
// own pin's, never what the row counted.
struct CellAfterRowCase {
    const char* name;
    // The new row checked first: connector, pin, wire.
    QVariantList row;
    // The wire cell checked next: connector, pin, wire.
    QVariantList cell;
    qint32 code;
};

void PrintTo(const CellAfterRowCase& c, std::ostream* os) { *os << c.name; }

class CellAfterRow : public ConnectionTablesTest, public ::testing::WithParamInterface<CellAfterRowCase> {};

const CellAfterRowCase kCellCases[] = {
    {"UnconnectedPinAfterAPinUsedTwice", {"J3", "1", "W3"}, {"J3", "4", "(none)"}, 0},
    {"WiredPinMarkedUnconnectedAfterAnUnusedPin", {"J3", "4", "(none)"}, {"J3", "1", "(none)"},
     modDataValidation::PinHasWire},
    {"WireAgainAfterAnUnusedPin", {"J3", "4", "(none)"}, {"j3", "1", "W2"}, modDataValidation::ConnectorPinWireExists},
};

}  // namespace

TEST_P(CellAfterRow, CountsItsOwnPin)
{
    const CellAfterRowCase& c = GetParam();
    connectors({{"J3", 4}});
    wires({"W1", "W2", "W3"});
    pins({{"J3", "1", "W1"}, {"J3", "1", "W2"}, {"J3", "2", "W3"}});
    CPinTable& table = *net->PinTable;
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "scanned");
        std::optional<modDataValidation::MatchIndexScope> scope;
        if (indexed) scope.emplace();
        auto cell = [&c](int col) -> const QVariant& { return c.row[col]; };
        qint32 errCol = -1;
        table.CheckValues(errCol, QVariant(qint32(1)), QVariant(qint32(0)), QVariant(), cell, 3);
        EXPECT_EQ(table.CheckField(CPinTable::colWire, c.cell[2], QVariant(qint32(1)), QVariant(), c.cell[0], c.cell[1]),
                  c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CellAfterRow, ::testing::ValuesIn(kCellCases),
                         [](const ::testing::TestParamInfo<CellAfterRowCase>& info) {
                             return std::string(info.param.name);
                         });
