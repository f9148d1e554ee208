// The wire table: its columns, the blank colour of older files, the name
// check and the "Add New Wire" dialog.
#include "connectiontables_fixture.h"
#include "scripteddetaildialog.h"

#include "model/CWireTable.h"

using testsupport::ConnectionTablesTest;
using testsupport::ScriptedDetailDialogs;

namespace {

// Checks how wire rows are stored, which names and colours are accepted, and how ShowDetail adds a
// wire through its dialog. A scripted dialog stands in for the user: a test sets the typed texts
// and whether to confirm, calls ShowDetail, then looks at the return code, the name handed back
// and the grid. Cancelling is the script's starting state, so confirm must be set before a row can
// be added.
class WireTableTest : public ConnectionTablesTest {
protected:
    CWireTable& wt() { return *net->WireTable; }
    ScriptedDetailDialogs dialogs;
};

}  // namespace

TEST_F(WireTableTest, AddRecordTakesTheStripeLastAndTurnsTheOldBlankIntoNone)
{
    wt().ReDimGrid(2, wt().gridColumns);
    // Variables, not literals, because AddRecord_v1 writes "(none)" back into the caller's base
    // and stripe when it meets "---".
    QString base = "---", stripe = "---";
    wt().AddRecord_v1(1, " W1 ", base, 11, 2, stripe);
    EXPECT_EQ(base, "(none)");
    EXPECT_EQ(stripe, "(none)");
    QString base2 = " RED ", stripe2 = "BLK";
    // Other colours pass through unchanged, in the grid and in the caller's variable; of the
    // texts, the wire name alone is trimmed.
    wt().AddRecord_v1(2, "W2", base2, 12, 2, stripe2);
    EXPECT_EQ(base2, " RED ");
    EXPECT_EQ(column(wt(), CWireTable::colWire), (QStringList{"W1", "W2"}));
    EXPECT_EQ(column(wt(), CWireTable::colBaseColor), (QStringList{"(none)", " RED "})) << "colours stay untrimmed";
    EXPECT_EQ(column(wt(), CWireTable::colStripeColor), (QStringList{"(none)", "BLK"}));
    EXPECT_EQ(column(wt(), CWireTable::colSequenceNum), (QStringList{"11", "12"}));
    EXPECT_EQ(column(wt(), CWireTable::colNetlist), (QStringList{"2", "2"}));
}

TEST_F(WireTableTest, CellChecks)
{
    wires({"W1"});
    struct Case {
        const char* name;
        qint32 fld;
        QString value;
        // Row left out of the duplicate search, so that a wire can keep its own name: W1 against
        // row 1 gives 0, and with no edited row 11.
        QVariant editedRow;
        qint32 code;
    };
    const Case cases[] = {
        {"name held by another row", 0, "W1", {}, 11},
        {"name held by the edited row", 0, "W1", 1, 0},
        {"new name", 0, "W2", {}, 0},
        {"empty name", 0, "", {}, 12},
        {"colour of 13", 1, QString(13, QChar('R')), {}, 10},
        {"empty colour", 2, "", {}, 0},
        {"column without a rule", 3, "x", {}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(wt().CheckField(c.fld, c.value, 1, c.editedRow), c.code) << c.name;
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
}

TEST_F(WireTableTest, ShowDetailAppendsTheConfirmedWire)
{
    wires({"W1"});
    // The new row takes its netlist column from this index, not from the dialog, hence the "4"
    // expected in column 4.
    net->setNetlistIndex(4);
    auto& dlg = ScriptedDetailDialogs::of(wt());
    // Pairs of column and typed text. Column 0 is left out, so the name passed in is the one
    // stored; the text for column 3 must not reach the grid.
    dlg.typed = {{1, "RED"}, {2, "(none)"}, {3, "ignored"}};
    QString name = "W7";
    // 2 reports a cancelled dialog, and the table keeps its single row; 1 below reports a stored
    // wire.
    EXPECT_EQ(wt().ShowDetail(name), 2);
    EXPECT_EQ(wt().RowCount(), 1);

    dlg.confirm = true;
    EXPECT_EQ(wt().ShowDetail(name), 1);
    EXPECT_EQ(dlg.shownName, "W7");
    // One unload for the cancelled call and one for the confirmed call: the dialog is released
    // either way.
    EXPECT_EQ(dlg.unloads, 2);
    ASSERT_EQ(wt().RowCount(), 2);
    EXPECT_EQ(column(wt(), 0).last(), "W7");
    EXPECT_EQ(column(wt(), 1).last(), "RED");
    EXPECT_EQ(column(wt(), 2).last(), "(none)");
    EXPECT_EQ(column(wt(), 3).last(), "") << "the sequence column is not filled from the dialog";
    EXPECT_EQ(column(wt(), 4).last(), "4");
}

// The caller learns the name the dialog stored, also when the user changed it.
TEST_F(WireTableTest, ShowDetailHandsBackTheStoredName)
{
    auto& dlg = ScriptedDetailDialogs::of(wt());
    // Column 0 is the wire name, so this plays a user who overwrites the proposed W1 with W9.
    dlg.typed = {{0, "W9"}};
    QString name = "W1";
    EXPECT_EQ(wt().ShowDetail(name), 2);
    EXPECT_EQ(name, "W1") << "cancelled: the name stays";
    dlg.confirm = true;
    EXPECT_EQ(wt().ShowDetail(name), 1);
    EXPECT_EQ(name, "W9");
    EXPECT_EQ(column(wt(), 0), QStringList{"W9"});
}
