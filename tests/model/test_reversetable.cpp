// The reversible-pair table: pair numbers, connectors of the current
// netlist, and ends that may not repeat.
#include "connectiontables_fixture.h"

#include "model/CReverseTable.h"

using testsupport::ConnectionTablesTest;

namespace {

struct PairRow {
    qint16 id;
    QString c1, p1, c2, p2;
};

// The netlist gets connectors X and Y, which leaves Q free as a name that no connector has. Rows
// enter the table through pairs, while CheckRecord takes its row from the window.
class ReverseTableTest : public ConnectionTablesTest {
protected:
    void SetUp() override
    {
        ConnectionTablesTest::SetUp();
        connectors({{"X", 10}, {"Y", 10}});
    }
    CReverseTable& rt() { return *net->ReverseTable; }
    void pairs(std::initializer_list<PairRow> rows)
    {
        for (const auto& p : rows) rt().AddRecord_v1(grow(rt()), p.id, p.c1, p.p1, p.c2, p.p2, 0, 0);
    }
    // A reference cast throws std::bad_cast if the form has another type, so a wrong window shows
    // up as an exception and not as a null pointer.
    NullTableWindow& window() { return dynamic_cast<NullTableWindow&>(*rt().TableForm); }
};

}  // namespace

TEST_F(ReverseTableTest, CellChecks)
{
    // Row 1 now joins X pin 1 to Y pin 1 as pair 5; the duplicate cases below collide with this
    // row.
    pairs({{5, "X", "1", "Y", "1"}});
    struct Case {
        const char* name;
        qint32 fld;
        QString value;
        // An empty variant exempts no row. The value 1 names the row that holds pair 5, so its own
        // number and ends do not count as duplicates.
        QVariant editedRow;
        // The connector of the end under check, then the opposite end in full. Column 2 with value
        // 1 and sameConnector X means a first end X-1, which pair 5 already has, so the answer is
        // 36.
        QString sameConnector, otherConnector, otherPin;
        qint32 code;
    };
    const QString longName(13, QChar('Q'));
    const Case cases[] = {
        {"pair number 0", 0, "0", {}, "", "", "", 14},
        {"pair number 1000", 0, "1000", {}, "", "", "", 15},
        {"pair number held by another row", 0, "5", {}, "", "", "", 11},
        {"pair number held by the edited row", 0, "5", 1, "", "", "", 0},
        {"unknown first connector", 1, "Q", {}, "", "", "", 30},
        {"unknown second connector too long", 3, longName, {}, "", "", "", 30},
        {"known connector", 3, "Y", {}, "", "", "", 0},
        {"first end repeats another pair's", 2, "1", {}, "X", "Y", "5", 36},
        {"first end repeated by the edited row", 2, "1", 1, "X", "Y", "5", 0},
        // The rule holds both ways: a first end that is another pair's
        // second end is refused as a second end that is another's first.
        {"first end is another pair's second end", 2, "1", {}, "Y", "X", "5", 36},
        {"second end is another pair's first end", 4, "1", {}, "X", "Y", "5", 36},
        {"second end shares another pair's second end", 4, "1", {}, "Y", "X", "5", 0},
        {"both ends the same pin", 2, "3", {}, "X", "X", "3", 36},
        {"second end the same pin", 4, "3", {}, "Y", "Y", "3", 36},
        {"distinct ends", 4, "3", {}, "Y", "X", "3", 0},
        {"empty pin", 2, "", {}, "X", "Y", "", 12},
        {"sequence column", 5, "x", {}, "", "", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt().CheckField(c.fld, c.value, 1, c.editedRow, c.sameConnector, c.otherConnector, c.otherPin),
                  c.code)
            << c.name;
    // The loop passes 1 as the third argument, which returns the codes without a prompt; the next
    // call passes 0 and gets the same 30 together with a message.
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
    EXPECT_EQ(rt().CheckField(1, QString("Q"), 0), 30);
    EXPECT_EQ(fakes.prompts->lastText(), "Connector Name Does Not Exist!");
}

TEST_F(ReverseTableTest, CheckRecordStopsAtTheFirstFaultyColumn)
{
    window().columnCount = 5;
    struct Case {
        const char* name;
        QVariantList row;
        // With 1 the fields are checked; with 2 even pair number 0 and the unknown connector Q
        // pass.
        qint32 options;
        qint32 code;
        // Stays -1 for a row without a fault. With X-1 at both ends the first end's pin, column 2,
        // is reported before column 4 is reached.
        qint32 errCol;
    };
    const Case cases[] = {
        {"a sound row", {"1", "X", "1", "Y", "2"}, 1, 0, -1},
        {"same pin at both ends: first end named", {"1", "X", "1", "X", "1"}, 1, 36, 2},
        {"unknown second connector", {"1", "X", "1", "Q", "1"}, 1, 30, 3},
        {"nothing checked", {"0", "Q", "", "Q", ""}, 2, 0, -1},
    };
    for (const auto& c : cases) {
        window().currentRow = c.row;
        qint32 errCol = -1;
        EXPECT_EQ(rt().CheckRecord(errCol, c.options, QVariant()), c.code) << c.name;
        EXPECT_EQ(errCol, c.errCol) << c.name;
    }
}

TEST_F(ReverseTableTest, AddRecordKeepsTheSequenceAsText)
{
    rt().ReDimGrid(1, rt().gridColumns);
    rt().AddRecord_v1(1, 7, " X ", " 1 ", " Y ", " 2 ", 42, 0);
    // The type is tested separately because toString would turn a stored number 42 into the same
    // text.
    EXPECT_EQ(rt().gridarray.Value(1, CReverseTable::colSequenceNum).typeId(), QMetaType::QString);
    const QStringList expected{"7", "X", "1", "Y", "2", "42", "0"};
    for (int c = 0; c < CReverseTable::ColumnCount; ++c) EXPECT_EQ(rt().gridarray.Value(1, c).toString(), expected[c]);
}
