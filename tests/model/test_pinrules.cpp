// The rules of a pin row against the other rows of its table (a pin used
// again, unconnected elsewhere, a wire marked unconnected on a wired pin,
// the same connector, pin and wire again, more pins than the connector
// has), asked by every road alike: a stored row judged after the rows
// before it (tablerules::Judge), and the window's row check of a new row
// and of a row in edit, answered by a scan of the rows or by the index a
// paste checks its rows against.
#include "connectiontables_fixture.h"

#include "model/CPinTable.h"
#include "model/TableRules.h"
#include "model/ValidationCodes.h"
#include "model/modDataValidation.h"

#include <optional>
#include <ostream>
#include <vector>

using testsupport::ConnectionTablesTest;
using testsupport::Pin;

namespace {

enum class Road { Judged, NewRowScanned, NewRowIndexed, EditedRowScanned, EditedRowIndexed };

struct PinCase {
    const char* name;
    std::vector<Pin> rows;
    // The last row's verdict: the column refused and its code; none when
    // the row is taken.
    int column = -1;
    qint32 code = 0;
};

void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }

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

const PinCase kCases[] = {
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
    {"ConnectorPinAndWireAgain", {{"J3", "1", "W1"}, {"j3", "1", "w1"}}, CPinTable::colWire,
     modDataValidation::ConnectorPinWireExists},
    {"WiredPinMarkedUnconnected", {{"J3", "1", "W1"}, {"J3", "1", "(none)"}}, CPinTable::colWire,
     modDataValidation::PinHasWire},
    {"WiredPinMarkedUnconnectedInOtherLetters", {{"J3", "1", "W1"}, {"j3", "1", "(none)"}}, CPinTable::colWire,
     modDataValidation::PinHasWire},
    {"MorePinsThanTheConnectorHas", {{"J4", "1", "W1"}, {"J4", "2", "W2"}, {"j4", "3", "W3"}}, CPinTable::colPin,
     modDataValidation::TooManyPins},
    {"APinUsedAgainIsNoPinMore", {{"J4", "1", "W1"}, {"J4", "2", "W2"}, {"J4", "2", "W3"}}},
};

class PinRules : public ConnectionTablesTest, public ::testing::WithParamInterface<std::tuple<PinCase, Road>> {
protected:
    void SetUp() override
    {
        ConnectionTablesTest::SetUp();
        connectors({{"J3", 4}, {"J4", 2}});
        wires({"W1", "W2", "W3"});
    }

    void addPin(const Pin& p) { net->PinTable->AddRecord_v1(grow(*net->PinTable), p.connector, p.pin, p.wire, 0, 0); }

    // The last row's column refused and code, as the road answers them.
    std::pair<int, qint32> verdict(const std::vector<Pin>& rows, Road road)
    {
        CPinTable& table = *net->PinTable;
        const int last = int(rows.size());
        if (road == Road::Judged) {
            for (const Pin& p : rows) addPin(p);
            tablerules::Judge judge;
            const NetlistLookups lookups(net);
            const std::vector<tablerules::Break> breaks = judge.Rows(table, table.gridarray, lookups);
            // No earlier row breaks a rule: each case breaks one with its last.
            for (const tablerules::Break& b : breaks) EXPECT_EQ(b.row, last) << "row " << b.row << " code " << b.code;
            if (breaks.empty() || breaks.back().row != last) return {-1, 0};
            return {breaks.back().column, breaks.back().code};
        }
        const bool edited = road == Road::EditedRowScanned || road == Road::EditedRowIndexed;
        for (int r = 0; r < last - (edited ? 0 : 1); ++r) addPin(rows[size_t(r)]);
        const Pin& p = rows.back();
        const QVariant cells[] = {p.connector, p.pin, p.wire};
        auto cell = [&cells](int col) -> const QVariant& { return cells[col]; };
        std::optional<modDataValidation::MatchIndexScope> scope;
        if (road == Road::NewRowIndexed || road == Road::EditedRowIndexed) scope.emplace();
        qint32 errCol = -1;
        const qint32 code = table.CheckValues(errCol, QVariant(qint32(1)), QVariant(qint32(edited ? last : 0)),
                                              QVariant(), cell, 3);
        // Using a pin again is the window's question, which takes the row.
        if (code == 0 || code == CPinTable::codeDouble || code == CPinTable::codeMultiple) return {-1, 0};
        return {errCol, code};
    }
};

}  // namespace

// Each rule between the rows of a pin table answers alike by every road,
// whether or not another row holds the connector's pin.
TEST_P(PinRules, TheLastRowIsJudgedAsTheRowsBeforeItSay)
{
    const auto& [c, road] = GetParam();
    EXPECT_EQ(verdict(c.rows, road), std::make_pair(c.column, c.code));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PinRules,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(Road::Judged, Road::NewRowScanned, Road::NewRowIndexed,
                                         Road::EditedRowScanned, Road::EditedRowIndexed)),
    [](const ::testing::TestParamInfo<std::tuple<PinCase, Road>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + RoadName(std::get<1>(info.param));
    });
