// The switches table: generated switch rows per connector and the checks of
// connector and switch names.
#include "connectiontables_fixture.h"

#include "model/CSwitchesTable.h"

using testsupport::ConnectionTablesTest;

namespace {

// Checks how the table generates and removes a connector's switch rows, and which connector and
// switch names it accepts. Tests put rows in through switches(), call the table, and compare the
// outcome through rows(), which flattens the grid to "connector/name" texts so that order is
// checked along with content. Generated names continue the DS numbering of one connector, and
// duplicates are judged within one connector too, so the same name under J1 and J2 is no conflict.
struct SwitchRow {
    QString connector, name;
};

class SwitchesTableTest : public ConnectionTablesTest {
protected:
    CSwitchesTable& st() { return *net->SwitchesTable; }
    void switches(std::initializer_list<SwitchRow> rows)
    {
        for (const auto& s : rows) st().AddRecord_v1(grow(st()), s.connector, s.name, "COM", 0, 0);
    }
    // "connector/name" of every row, top to bottom.
    QStringList rows() const
    {
        QStringList out;
        const auto& a = net->SwitchesTable->gridarray;
        // Data rows run from 1 to RowCount() inclusive; starting at 0 would take in a row that is
        // not data.
        for (int r = 1; r <= net->SwitchesTable->RowCount(); ++r)
            out << a.Value(r, 0).toString() + "/" + a.Value(r, 1).toString();
        return out;
    }
};

}  // namespace

TEST_F(SwitchesTableTest, AddNewSwitchBringsTheConnectorToItsCount)
{
    struct Case {
        const char* name;
        std::vector<SwitchRow> before;
        qint16 count;
        QStringList after;
    };
    // The count covers all rows of the connector, while the numbering looks just at names of DS
    // plus digits. In the third case J1 has four rows and needs six, so two are added; DS2 is the
    // one numbered name, so they become DS3 and DS4. They go below J1's last row, DSA, and above
    // J2.
    const Case cases[] = {
        {"new connector at the end", {{"J0", "DS1"}}, 3, {"J0/DS1", "J1/DS1", "J1/DS2", "J1/DS3"}},
        {"numbering goes on after the highest, before the next connector",
         {{"J1", "DS1"}, {"J1", "DS4"}, {"J2", "DS1"}},
         4,
         {"J1/DS1", "J1/DS4", "J1/DS5", "J1/DS6", "J2/DS1"}},
        {"other names do not count but place the new rows",
         {{"J1", "DS2"}, {"J1", "SW9"}, {"J1", "DS"}, {"J1", "DSA"}, {"J2", "DS1"}},
         6,
         {"J1/DS2", "J1/SW9", "J1/DS", "J1/DSA", "J1/DS3", "J1/DS4", "J2/DS1"}},
        {"surplus rows go from the bottom",
         {{"J1", "DS1"}, {"J2", "DS1"}, {"J1", "DS2"}, {"J1", "DS3"}, {"J1", "DS4"}},
         1,
         {"J1/DS1", "J2/DS1"}},
        {"a count of 0 removes every row", {{"J1", "DS1"}, {"J2", "DS1"}, {"J1", "DS2"}}, 0, {"J2/DS1"}},
        {"the same count changes nothing", {{"J1", "DS1"}, {"J1", "DS7"}, {"J2", "DS1"}}, 2,
         {"J1/DS1", "J1/DS7", "J2/DS1"}},
    };
    for (const auto& c : cases) {
        SetUp();
        // switches() takes an initializer_list, which a vector cannot be turned into, so the rows
        // go in one at a time, in order.
        for (const auto& s : c.before) switches({s});
        st().AddNewSwitch("J1", c.count);
        EXPECT_EQ(rows(), c.after) << c.name;
        // Repeating the call must neither add nor remove rows, since the connector already has its
        // count.
        st().AddNewSwitch("J1", c.count);
        EXPECT_EQ(rows(), c.after) << c.name << " (called a second time)";
    }
}

TEST_F(SwitchesTableTest, NewRowsCarryCommonAndNumberBySwitchType)
{
    for (const int type : {1, 2, 3}) {
        // Without fresh tables the second type would find three J1 rows already there and generate
        // none. The type is set before AddNewSwitch because it decides the common name of the new
        // rows.
        SetUp();
        setParam("SwitchType", type);
        st().AddNewSwitch("J1", 3);
        // Type 3 gives each switch a common of its own, its name plus "-", so DS2 gets "DS2-";
        // types 1 and 2 share COM.
        EXPECT_EQ(column(st(), CSwitchesTable::colCommonName),
                  type == 3 ? QStringList({"DS1-", "DS2-", "DS3-"}) : QStringList({"COM", "COM", "COM"}))
            << type;
        EXPECT_EQ(column(st(), CSwitchesTable::colSequenceNum), QStringList({"1", "2", "3"})) << type;
        EXPECT_EQ(column(st(), CSwitchesTable::colNetlist), QStringList({"", "", ""})) << type;
    }
}

TEST_F(SwitchesTableTest, GetExtraSwitchNamesWithAListInsertsNothing)
{
    switches({{"J1", "DS2"}, {"J2", "DS1"}});
    QStringList names;
    // The 2 is the number of further names wanted, not the total: J1 already holds DS2, so the
    // list gets DS3 and DS4. J2's DS1 plays no part.
    st().GetExtraSwitchNames("J1", 2, &names);
    EXPECT_EQ(names, QStringList({"DS3", "DS4"}));
    EXPECT_EQ(rows(), QStringList({"J1/DS2", "J2/DS1"}));
}

TEST_F(SwitchesTableTest, CellChecks)
{
    // Column 0 is checked against the connectors table, so J2 passes and J9 gives 30 because of
    // these rows.
    connectors({{"J1", 10}, {"J2", 10}});
    switches({{"J1", "DS2"}, {"J2", "DS5"}});
    struct Case {
        const char* name;
        qint32 fld;
        QString value;
        QVariant editedRow;
        // Connector whose switch names the value is compared with: DS5 passes for J1 although J2
        // holds it.
        QString connector;
        qint32 code;
    };
    const Case cases[] = {
        {"unknown connector", 0, "J9", {}, "", 30},
        {"blank connector: the rule only", 0, "", {}, "", 12},
        {"known connector", 0, "J2", {}, "", 0},
        {"name held by the same connector", 1, "DS2", {}, "J1", 37},
        {"name held by the edited row", 1, "DS2", 1, "J1", 0},
        {"name held by another connector only", 1, "DS5", {}, "J1", 0},
        {"switch name of 7", 1, "DS12345", {}, "J1", 10},
        {"read-only number column", 3, "anything", {}, "", 0},
        {"netlist column", 4, "x", {}, "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(st().CheckField(c.fld, c.value, 1, c.editedRow, c.connector), c.code) << c.name;
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());

    // Changed after the loop, so that the cases above run under the fixture's own switch type.
    setParam("SwitchType", 3);
    EXPECT_EQ(st().CheckField(2, QString("DS123-"), 1), 0);
    EXPECT_EQ(st().CheckField(2, QString("DS1234-"), 1), 0) << "over-long texts pass under SwitchType 3";
    // Duplicate names are still refused under SwitchType 3; the third argument 0 makes the message
    // appear for the next line to read.
    EXPECT_EQ(st().CheckField(1, QString("DS2"), 0, QVariant(), "J1"), 37);
    EXPECT_EQ(fakes.prompts->lastText(), "No Duplicate Switch Names!");
}
