// The group table: its columns, its cell checks against the connector table
// of the current netlist, and the last colour of a group.
#include "connectiontables_fixture.h"

#include "model/CGroupTable.h"

using testsupport::ConnectionTablesTest;

namespace {

struct GroupRow {
    QString group, connector, pin, base;
};

class GroupTableTest : public ConnectionTablesTest {
protected:
    CGroupTable& gt() { return *net->GroupTable; }
    void groups(std::initializer_list<GroupRow> rows)
    {
        for (const auto& g : rows) {
            // AddRecord_v1 takes both colours by reference and may rewrite them, so it gets local
            // copies and the case's row stays unchanged.
            QString base = g.base, stripe = "(none)";
            gt().AddRecord_v1(grow(gt()), g.group, g.connector, g.pin, base, 0, 0, stripe);
        }
    }
};

}  // namespace

TEST_F(GroupTableTest, CellChecks)
{
    connectors({{"X", 2}});
    struct Case {
        const char* name;
        std::vector<GroupRow> rows;
        qint32 fld;
        QString value;
        QVariant editedRow;
        QString connector;
        qint32 code;
    };
    // X has room for 2 pins. With two rows on it, even in different groups, a further pin gives 20
    // whatever its name. Leaving out row 2 brings the count to one and frees pin 2, so the answer
    // is 0.
    const Case cases[] = {
        {"connector full, any pin name", {{"G1", "X", "1", ""}, {"G2", "X", "2", ""}}, 2, "7", {}, "X", 20},
        {"connector full but edited row left out", {{"G1", "X", "1", ""}, {"G2", "X", "2", ""}}, 2, "2", 2, "X", 0},
        {"same pin in another group", {{"G1", "X", "1", ""}}, 2, "1", {}, "X", 36},
        {"free pin", {{"G1", "X", "1", ""}}, 2, "2", {}, "X", 0},
        {"empty connector allows 999", {{"G1", "", "1", ""}, {"G1", "", "2", ""}}, 2, "3", {}, "", 0},
        {"unknown connector", {}, 1, "Q", {}, "", 30},
        {"known connector", {}, 1, "X", {}, "", 0},
        {"empty group", {}, 0, "", {}, "", 12},
        {"empty pin", {}, 2, "", {}, "X", 12},
    };
    for (const auto& c : cases) {
        // Sets up again for each case, so that rows and connectors do not carry over into the
        // next; the connectors must therefore be added after it.
        SetUp();
        connectors({{"X", 2}});
        for (const auto& r : c.rows) groups({r});
        EXPECT_EQ(gt().CheckField(c.fld, c.value, 1, c.editedRow, c.connector), c.code) << c.name;
    }
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
    // Options 0 shows the message for code 30, which the fixture table's connector check does not
    // do.
    EXPECT_EQ(gt().CheckField(1, QString("Q"), 0), 30);
    EXPECT_EQ(fakes.prompts->lastText(), "Connector Name Does Not Exist!");
    EXPECT_EQ(fakes.prompts->lastTitle(), "TAVO Error - 30");
}

TEST_F(GroupTableTest, AddRecordStoresTheOldBlankColourAsNone)
{
    gt().ReDimGrid(1, gt().gridColumns);
    QString base = "---", stripe = "---";
    gt().AddRecord_v1(1, " G1 ", " X ", " 1 ", base, 9, 1, stripe);
    // The caller's own variables are changed as well as the stored cells.
    EXPECT_EQ(base, "(none)");
    EXPECT_EQ(stripe, "(none)");
    // In the store the stripe stands right after the base, ahead of the 9 and the 1, though it is
    // passed last.
    const QStringList expected{"G1", "X", "1", "(none)", "(none)", "9", "1"};
    for (int c = 0; c < CGroupTable::ColumnCount; ++c) EXPECT_EQ(gt().gridarray.Value(1, c).toString(), expected[c]);
}

TEST_F(GroupTableTest, GetLastColorAnswersTheStoredColourOfTheGroupsLastRow)
{
    // G1 has rows 1 and 3, so GRN replaces RED even with G2 between them. The colour "0", an empty
    // one and "---" are answered as (none), but "12" comes back as stored. G9 has no row and also
    // gives (none).
    groups({{"G1", "X", "1", "RED"}, {"G2", "X", "2", "BLU"}, {"G1", "X", "3", "GRN"}, {"G3", "X", "4", "0"},
            {"G4", "X", "5", ""}, {"G5", "X", "6", "(none)"}, {"G6", "X", "7", "---"}, {"G7", "X", "8", "12"}});
    struct Case {
        const char* group;
        const char* color;
    };
    const Case cases[] = {{"G1", "GRN"}, {"G2", "BLU"}, {"G3", "(none)"}, {"G4", "(none)"},
                          {"G5", "(none)"}, {"G6", "(none)"}, {"G7", "12"}, {"G9", "(none)"}};
    for (const auto& c : cases) EXPECT_EQ(gt().GetLastColor(c.group, -1), c.color) << c.group;
}
