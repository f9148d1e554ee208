// The pin table: its cell checks over the connector, wire, splice and
// component tables of the current netlist, and its record walk.
#include "connectiontables_fixture.h"

#include "model/CPinTable.h"

using testsupport::ConnectionTablesTest;

namespace {

// One CheckField call and the code it must answer. The rows and spliceRows are stored first, then
// value is checked as a cell of column fld. An empty editedRow means the cell belongs to a new
// row; a number is the 1-based stored row being edited, which the counts leave out.
struct PinCase {
    const char* name;
    std::vector<testsupport::Pin> rows;
    std::vector<testsupport::Splice> spliceRows;
    qint32 fld;
    QString value;
    QVariant editedRow;  // optData1
    QString connector;   // optData2
    QString pin;         // optData3
    qint32 code;
};

// X and Y take two pins each, so a third distinct pin on either is one too many, and W1 to W3 are
// the known wires, so W9 can serve as an unknown one. Changing these numbers changes the codes
// expected below.
class PinTableTest : public ConnectionTablesTest {
protected:
    void SetUp() override
    {
        ConnectionTablesTest::SetUp();
        connectors({{"X", 2}, {"Y", 2}});
        wires({"W1", "W2", "W3"});
    }
    CPinTable& pt() { return *net->PinTable; }
    // The cast is to a reference, so a TableForm of another type throws std::bad_cast here instead
    // of handing a test a null window.
    NullTableWindow& window() { return dynamic_cast<NullTableWindow&>(*pt().TableForm); }
};

}  // namespace

// Pin counts go by distinct pins of the other rows plus the new one. With X/1, X/1, X/2 stored,
// giving row 1 the pin 3 leaves 1 and 2 elsewhere and makes three on a two-pin connector: 20. With
// X/1, X/2 stored, giving row 2 the pin 3 leaves only 1 elsewhere and makes two: 0.
TEST_F(PinTableTest, CellChecksAnswerTheirCodes)
{
    // Thirteen characters, too long for the wire column. Two rows already carry this name, so a
    // count of ends would answer 72; the expected 10 shows that the length rule comes first.
    const QString longWire(13, QChar('W'));
    const PinCase cases[] = {
        {"new pin beyond the pin count", {{"X", "1", "W1"}, {"X", "2", "W2"}}, {}, 1, "3", {}, "X", "", 20},
        {"pin used once", {{"X", "1", "W1"}, {"X", "2", "W2"}}, {}, 1, "1", {}, "X", "", 113},
        {"pin used twice", {{"X", "1", "W1"}, {"X", "1", "W2"}, {"X", "2", "W3"}}, {}, 1, "1", {}, "X", "", 112},
        {"names differing in case are one pin", {{"Y", "A1", "W1"}, {"Y", "B", "W2"}}, {}, 1, "a1", {}, "Y", "", 0},
        {"edited row does not count against itself", {{"X", "1", "W1"}, {"X", "2", "W2"}}, {}, 1, "1", 1, "X", "",
         0},
        // An edited row meets the pin count as a new row does: with its
        // pin, on the connector it now names.
        {"edited row moved to a connector whose pins are all used", {{"X", "1", "W1"}, {"X", "2", "W2"}, {"Y", "1", "W3"}},
         {}, 1, "3", 3, "X", "", 20},
        {"edited row given a new pin whose old pin stays with another row",
         {{"X", "1", "W1"}, {"X", "1", "W2"}, {"X", "2", "W3"}}, {}, 1, "3", 1, "X", "", 20},
        {"edited row given a new pin in place of its own", {{"X", "1", "W1"}, {"X", "2", "W2"}}, {}, 1, "3", 2, "X",
         "", 0},
        {"edited row whose old pin stays with another row", {{"X", "1", "W1"}, {"X", "2", "W2"}, {"X", "2", "W3"}},
         {}, 1, "1", 3, "X", "", 113},
        {"pin marked unconnected elsewhere", {{"X", "1", "(none)"}}, {}, 1, "1", {}, "X", "", 116},
        {"empty pin: the rule alone", {{"X", "1", "(none)"}}, {}, 1, "", {}, "X", "", 12},
        {"unknown connector", {}, {}, 0, "Q", {}, "", "", 30},
        {"known connector", {}, {}, 0, "X", {}, "", "", 0},
        {"connector/pin/wire exists", {{"X", "1", "W1"}}, {}, 2, "W1", {}, "X", "1", 114},
        {"wired pin marked unconnected", {{"X", "1", "W1"}}, {}, 2, "(none)", {}, "X", "1", 115},
        {"wire with a pin and a splice end", {{"X", "1", "W1"}}, {{5, "W1"}}, 2, "W1", {}, "Y", "1", 72},
        {"wire with two ends, edited row left out", {{"X", "1", "W1"}, {"Y", "1", "W1"}}, {}, 2, "W1", 2, "Y", "1",
         0},
        {"(none) never has too many ends", {{"X", "1", "(none)"}, {"X", "2", "(none)"}}, {}, 2, "(none)", {}, "Y",
         "1", 0},
        {"unknown wire", {}, {}, 2, "W9", {}, "X", "1", 70},
        {"too long a wire counts no ends", {{"X", "1", longWire}, {"Y", "1", longWire}}, {}, 2, longWire, {}, "Y",
         "2", 10},
        {"sequence column has no rule", {}, {}, 3, "anything", {}, "", "", 0},
    };
    for (const auto& c : cases) {
        // The framework has run SetUp once already; it runs again for each case because pins() and
        // splices() add to the rows present, and rows left from one case would shift the counts of
        // the next.
        SetUp();
        for (const auto& p : c.rows) pins({p});
        for (const auto& s : c.spliceRows) splices({s});
        // The third argument 1 keeps the check silent, which the prompt check after the loop
        // relies on; the tests that expect a message pass 0.
        EXPECT_EQ(pt().CheckField(c.fld, c.value, 1, c.editedRow, c.connector, c.pin), c.code) << c.name;
    }
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
}

// A wire has two ends at most. W1 ends at the component and at X/1, so Y/1 would be its third: 72.
// W2 ends at the component alone, so Y/1 is its second and passes.
TEST_F(PinTableTest, WireEndsCountOverComponentsToo)
{
    components({{"R", 1, "W1", "W2"}});
    pins({{"X", "1", "W1"}});
    EXPECT_EQ(pt().CheckField(2, QString("W1"), 1, QVariant(), "Y", "1"), 72);
    EXPECT_EQ(pt().CheckField(2, QString("W2"), 1, QVariant(), "Y", "1"), 0);
}

// The steps build on each other: the second pins() call adds a row to the first two, which turns
// the answer for pin 1 from 113 (one other row uses it) to 112 (more than one does).
TEST_F(PinTableTest, MessagesAreShownExceptFor30And112And113)
{
    pins({{"X", "1", "W1"}, {"X", "2", "W2"}});
    EXPECT_EQ(pt().CheckField(0, QString("Q"), 0), 30);
    EXPECT_EQ(pt().CheckField(1, QString("1"), 0, QVariant(), "X"), 113);
    pins({{"X", "1", "W3"}});
    EXPECT_EQ(pt().CheckField(1, QString("1"), 0, QVariant(), "X"), 112);
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());

    EXPECT_EQ(pt().CheckField(1, QString("3"), 0, QVariant(), "X"), 20);
    // Exactly one prompt, the one for 20, so the three checks before it are shown to have added
    // none.
    ASSERT_EQ(fakes.prompts->shown.size(), 1);
    EXPECT_EQ(fakes.prompts->lastText(),
              "This Pin Exceeds the Maximum Number of Pins defined for this Connector !");
    EXPECT_EQ(fakes.prompts->lastTitle(), "TAVO Error - 20");
    EXPECT_EQ(pt().CheckField(2, QString("W9"), 0, QVariant(), "Y", "1"), 70);
    EXPECT_EQ(fakes.prompts->lastText(), "Wire Does Not Exist!");
}

// The window's current row is walked cell by cell, and errCol receives the column of the code that
// stops the walk: 2 for the unknown wire, 1 for the pin too many.
TEST_F(PinTableTest, CheckRecordGoesOnPastDoubleAndMultiple)
{
    pins({{"X", "1", "W1"}});
    window().currentRow = {"X", "1", "W2"};
    window().columnCount = 3;
    qint32 errCol = -1;
    EXPECT_EQ(pt().CheckRecord(errCol, 1, QVariant(), "X"), 0) << "the pin's 113 does not stop the walk";
    EXPECT_EQ(errCol, -1);

    window().currentRow = {"X", "1", "W9"};
    EXPECT_EQ(pt().CheckRecord(errCol, 1, QVariant(), "X"), 70);
    EXPECT_EQ(errCol, 2);

    window().currentRow = {"X", "3", "W2"};
    // X/2 is stored beside X/1 so that the window's pin 3 would be the third on X; without this
    // row the walk would find only two pins and no 20.
    pins({{"X", "2", "W3"}});
    EXPECT_EQ(pt().CheckRecord(errCol, 1, QVariant(), "X"), 20);
    EXPECT_EQ(errCol, 1);

    // errCol still holds 1 from the refusal above. It is set back so that the check below can tell
    // that a passing walk leaves it alone. The window's row is unchanged; only the second argument
    // differs.
    errCol = -1;
    EXPECT_EQ(pt().CheckRecord(errCol, 2, QVariant(), "X"), 0);
    EXPECT_EQ(errCol, -1);
}

TEST_F(PinTableTest, AddRecordTrimsTheTexts)
{
    // The grid is sized to one row first, the row that AddRecord_v1 is then told to fill.
    pt().ReDimGrid(1, pt().gridColumns);
    pt().AddRecord_v1(1, " X ", " 1 ", " W1 ", 7, 3);
    EXPECT_EQ(column(pt(), CPinTable::colConnector), QStringList{"X"});
    EXPECT_EQ(column(pt(), CPinTable::colPin), QStringList{"1"});
    EXPECT_EQ(column(pt(), CPinTable::colWire), QStringList{"W1"});
    EXPECT_EQ(pt().gridarray.Value(1, CPinTable::colSequenceNum).toInt(), 7);
    EXPECT_EQ(pt().gridarray.Value(1, CPinTable::colNetlist).toInt(), 3);
}
