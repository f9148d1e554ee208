// The splice table: numbers, and the ends a wire may have over the pin,
// splice and component tables.
#include "connectiontables_fixture.h"

#include "model/CSpliceTable.h"

using testsupport::ConnectionTablesTest;

namespace {
// Checks which numbers and wire names a splice row accepts, and how a new row is stored. The wire
// cases first fill the fixture's wire, pin, splice and component tables, then ask CheckField for a
// code, where 0 means accepted. Ends already in use are counted across those tables, so the rows
// must be in place before the call.
class SpliceTableTest : public ConnectionTablesTest {};
}  // namespace

TEST_F(SpliceTableTest, CellChecks)
{
    const QString longWire(13, QChar('W'));
    struct Case {
        const char* name;
        std::vector<testsupport::Pin> pinRows;
        std::vector<testsupport::Splice> spliceRows;
        qint32 fld;
        QString value;
        // Row left out of the count because it is being edited; an empty QVariant leaves out none.
        // With W1 on one pin and in splice row 1, passing 1 counts one end and gives 0, while
        // passing nothing counts two and gives 72.
        QVariant editedRow;
        qint32 code;
    };
    const Case cases[] = {
        {"number 0", {}, {}, 0, "0", {}, 14},
        {"number 2048", {}, {}, 0, "2048", {}, 15},
        {"number 2047", {}, {}, 0, "2047", {}, 0},
        {"empty number", {}, {}, 0, "", {}, 13},
        {"wire on two pins", {{"X", "1", "W1"}, {"X", "2", "W1"}}, {}, 1, "W1", {}, 72},
        {"wire on one pin", {{"X", "1", "W1"}}, {}, 1, "W1", {}, 0},
        {"wire on a pin and another splice row", {{"X", "1", "W1"}}, {{1, "W1"}}, 1, "W1", {}, 72},
        {"wire on a pin and the edited splice row", {{"X", "1", "W1"}}, {{1, "W1"}}, 1, "W1", 1, 0},
        {"too long a wire with two ends", {{"X", "1", longWire}, {"X", "2", longWire}}, {}, 1, longWire, {}, 72},
        {"too long a wire otherwise", {}, {}, 1, longWire, {}, 10},
        {"(none) with two ends", {{"X", "1", "(none)"}, {"X", "2", "(none)"}}, {}, 1, "(none)", {}, 70},
        {"unknown wire", {}, {}, 1, "W9", {}, 70},
        {"column without a rule", {}, {}, 2, "x", {}, 0},
    };
    for (const auto& c : cases) {
        // Fresh tables for each case: the two W1 pins of one case would otherwise turn the next,
        // which expects 0 for a single pin, into 72.
        SetUp();
        // With longWire known, code 70 stays out of its cases and they show the order of the
        // checks: two ends give 72 before the length gives 10.
        wires({"W1", longWire});
        for (const auto& p : c.pinRows) pins({p});
        for (const auto& s : c.spliceRows) splices({s});
        EXPECT_EQ(net->SpliceTable->CheckField(c.fld, c.value, 1, c.editedRow), c.code) << c.name;
    }
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
}

TEST_F(SpliceTableTest, NumberAboveLimitShowsItsMessage)
{
    // A third argument of 0 also shows the message; the cases above pass 1 and get the code alone.
    EXPECT_EQ(net->SpliceTable->CheckField(0, QString("2048"), 0), 15);
    ASSERT_EQ(fakes.prompts->shown.size(), 1);
    EXPECT_EQ(fakes.prompts->lastText(), "Number must be Less Than or Equal To 2047!");
    EXPECT_EQ(fakes.prompts->lastTitle(), "TAVO Error - 15");
}

TEST_F(SpliceTableTest, WireEndsCountComponentColumns)
{
    wires({"W1"});
    // W1 stands once in each wire column, so a count that skipped either column would find one end
    // and miss the 72.
    components({{"R", 1, "W1", "W2"}, {"D", 1, "W3", "W1"}});
    EXPECT_EQ(net->SpliceTable->CheckField(1, QString("W1"), 1), 72);
}

TEST_F(SpliceTableTest, AddRecord)
{
    // Makes row 1 for AddRecord_v1 to fill; the wire name is stored without its outer blanks.
    net->SpliceTable->ReDimGrid(1, 4);
    net->SpliceTable->AddRecord_v1(1, 12, " W1 ", 3, 0);
    EXPECT_EQ(column(*net->SpliceTable, 0), QStringList{"12"});
    EXPECT_EQ(column(*net->SpliceTable, 1), QStringList{"W1"});
    EXPECT_EQ(column(*net->SpliceTable, 2), QStringList{"3"});
}
