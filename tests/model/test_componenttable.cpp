// The component table: device types from the device list, value limits and
// the ends of its wires.
#include "connectiontables_fixture.h"

#include "model/CComponentTable.h"

using testsupport::ConnectionTablesTest;

namespace {

// Runs the component table against a device list of three types and three wires that SetUp puts in
// place. CheckField is asked for the code of one value in one column: types are looked up in the
// global device list, wires among the net's pins, splices and component rows. The other tests read
// that list directly or store a row in the grid.
class ComponentTableTest : public ConnectionTablesTest {
protected:
    void SetUp() override
    {
        ConnectionTablesTest::SetUp();
        for (const char* name : {"R", "DIODE", "CAP"}) {
            CComponent c;
            c.ComponentName = name;
            modGlobals::g().DeviceList.append(c);
        }
        wires({"W1", "W2", "W3"});
    }
    CComponentTable& ct() { return *net->ComponentTable; }
};

}  // namespace

TEST_F(ComponentTableTest, CellChecks)
{
    struct Case {
        const char* name;
        std::vector<testsupport::Pin> pinRows;
        std::vector<testsupport::Splice> spliceRows;
        std::vector<testsupport::Component> componentRows;
        qint32 fld;
        QString value;
        // An empty variant means no row is being edited. A row number keeps that row's old cell
        // from counting against the value replacing it.
        QVariant editedRow;
        qint32 code;
    };
    // A wire may have two ends. With W1 on a pin and in column 2 of row 1, re-entering it there
    // leaves one other use and passes; if row 1 holds it in column 3 instead, two uses exist
    // already and the answer is 72.
    const Case cases[] = {
        {"known type in other case", {}, {}, {}, 0, " r ", {}, 0},
        {"unknown type", {}, {}, {}, 0, "XYZ", {}, 71},
        {"empty type", {}, {}, {}, 0, "", {}, 71},
        {"number 0", {}, {}, {}, 1, "0", {}, 14},
        {"number 1000", {}, {}, {}, 1, "1000", {}, 15},
        {"value 32767", {}, {}, {}, 4, "32767", {}, 0},
        {"value 32768 does not fit its field", {}, {}, {}, 4, "32768", {}, 15},
        {"empty value", {}, {}, {}, 4, "", {}, 0},
        {"empty tolerance", {}, {}, {}, 5, "", {}, 0},
        {"tolerance 100", {}, {}, {}, 6, "100", {}, 15},
        {"empty parameter", {}, {}, {}, 7, "", {}, 13},
        {"parameter 16", {}, {}, {}, 7, "16", {}, 15},
        {"wire on a pin and a splice, first column", {{"X", "1", "W1"}}, {{1, "W1"}}, {}, 2, "W1", {}, 72},
        {"wire on a pin and a splice, second column", {{"X", "1", "W1"}}, {{1, "W1"}}, {}, 3, "W1", {}, 72},
        {"wire once elsewhere", {{"X", "1", "W1"}}, {}, {}, 2, "W1", {}, 0},
        {"same wire re-entered in the edited cell", {{"X", "1", "W1"}}, {}, {{"R", 1, "W1", "W2"}}, 2, "W1", 1, 0},
        {"wire in the other column of the edited row", {{"X", "1", "W1"}}, {}, {{"R", 1, "W2", "W1"}}, 2, "W1", 1,
         72},
        {"(none) escapes 72 but not 70",
         {{"X", "1", "(none)"}, {"X", "2", "(none)"}}, {}, {}, 3, "(none)", {}, 70},
        {"unknown wire", {}, {}, {}, 2, "W9", {}, 70},
        {"sequence column", {}, {}, {}, 8, "x", {}, 0},
    };
    for (const auto& c : cases) {
        // Each case needs fresh tables: "wire once elsewhere" expects 0 and would fail if the pin
        // and splice of the cases before it still held W1.
        SetUp();
        for (const auto& p : c.pinRows) pins({p});
        for (const auto& s : c.spliceRows) splices({s});
        for (const auto& r : c.componentRows) components({r});
        EXPECT_EQ(ct().CheckField(c.fld, c.value, 1, c.editedRow), c.code) << c.name;
    }
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
    // With 0 as the third argument the code also brings up its message; the cases above pass 1 and
    // must show none.
    EXPECT_EQ(ct().CheckField(0, QString("XYZ"), 0), 71);
    EXPECT_EQ(fakes.prompts->lastText(), "Component Does Not Exist!");
    EXPECT_EQ(fakes.prompts->lastTitle(), "TAVO Error - 71");
}

TEST_F(ComponentTableTest, EmptyDeviceListRefusesEveryType)
{
    modGlobals::g().DeviceList.clear();
    EXPECT_FALSE(CComponentTable::ComponentExists("R"));
    EXPECT_EQ(ct().CheckField(0, QString("R"), 1), 71);
}

TEST_F(ComponentTableTest, FillComponentValueItemsListsTheDevicesInOrder)
{
    // The old entry must be gone afterwards: the list is replaced, not extended.
    QStringList items{"stale"};
    CComponentTable::FillComponentValueItems(items);
    EXPECT_EQ(items, QStringList({"R", "DIODE", "CAP"}));
}

TEST_F(ComponentTableTest, AddRecordStoresTheRow)
{
    ct().ReDimGrid(1, ct().gridColumns);
    // The texts carry outer blanks that the stored cells must not have.
    ct().AddRecord_v1(1, " R ", 3, " W1 ", " W2 ", 470, 5, 10, " 2 ", 8, 1);
    const QStringList expected{"R", "3", "W1", "W2", "470", "5", "10", "2", "8", "1"};
    for (int c = 0; c < CComponentTable::ColumnCount; ++c) EXPECT_EQ(ct().gridarray.Value(1, c).toString(), expected[c]);
}
