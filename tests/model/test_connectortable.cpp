// The connector table: its cell checks, pin counts, display texts and the
// "Add New Connector" dialog with the switch rows it brings.
#include "connectiontables_fixture.h"
#include "scripteddetaildialog.h"

#include "model/CConnectorTable.h"

using testsupport::ConnectionTablesTest;
using testsupport::ScriptedDetailDialog;
using testsupport::ScriptedDetailDialogs;

namespace {

// Runs the connector table's checks, lookups and storage, then its dialog flow with a scripted
// dialog in place of a user. A test sets the typed fields and the confirm flag, and ShowDetail
// then either drops everything or stores a row and, if the Switches parameter is 1, switch rows
// too. The scripted dialog is fetched by its table, so it has to be fetched after the SetUp that
// makes that table.
class ConnectorTableTest : public ConnectionTablesTest {
protected:
    CConnectorTable& ct() { return *net->ConnectorTable; }
    ScriptedDetailDialogs dialogs;  // installed before SetUp makes the tables
};

struct ConnectorCase {
    const char* name;
    qint32 fld;
    // CheckField takes the value by reference and may rewrite it, hence the separate expected
    // value after the call.
    QVariant value;
    QVariant editedRow;
    qint32 code;
    QString valueAfter;  // the caller's variable after the call
};

}  // namespace

TEST_F(ConnectorTableTest, CellChecksAnswerTheirCodesAndFillEmptyNumbers)
{
    connectors({{"J1", 10}});
    // An empty text in the number columns and the grid location becomes "0". For the pin count the
    // answer is still 13, so a caller can get an error and a changed value at once. An empty name
    // stays empty and gives 12.
    const ConnectorCase cases[] = {
        {"empty switches", 2, QString(""), {}, 0, "0"},
        {"empty grid location", 5, QString(""), {}, 0, "0"},
        {"empty pin count still required", 1, QString(""), {}, 13, "0"},
        {"empty connector name", 0, QString(""), {}, 12, ""},
        {"connector held by another row", 0, QString("J1"), {}, 11, "J1"},
        {"connector held by the edited row", 0, QString("J1"), 1, 0, "J1"},
        {"new connector", 0, QString("J2"), {}, 0, "J2"},
        {"pins 1000", 1, QString("1000"), {}, 15, "1000"},
        {"pins 999", 1, QString("999"), {}, 0, "999"},
        {"switches 129", 2, QString("129"), {}, 15, "129"},
        {"lamp board 16", 3, QString("16"), {}, 15, "16"},
        {"lamp point 128", 4, QString("128"), {}, 15, "128"},
        {"grid location of 7", 5, QString("ABCDEFG"), {}, 10, "ABCDEFG"},
        {"column without a rule", 6, QString(""), {}, 0, ""},
    };
    for (const auto& c : cases) {
        // A fresh copy, as the check may write into it and the cases are const.
        QVariant value = c.value;
        EXPECT_EQ(ct().CheckField(c.fld, value, 1, c.editedRow), c.code) << c.name;
        EXPECT_EQ(value.toString(), c.valueAfter) << c.name;
    }
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
    QVariant value = QString("J1");
    EXPECT_EQ(ct().CheckField(0, value, 0), 11);
    EXPECT_EQ(fakes.prompts->lastText(), "Value already Exists! Enter a unique value.");
    EXPECT_EQ(fakes.prompts->lastTitle(), "TAVO Error - 11");
}

TEST_F(ConnectorTableTest, GetMaxPinsTakesTheFirstRowOfTheName)
{
    // J1 appears twice, with 10 and 20 pins: the first row wins, so the answer is 10. An unknown
    // name gives 0, not an error.
    connectors({{"J1", 10}, {"J2", 4}, {"J1", 20}});
    EXPECT_EQ(ct().GetMaxPins("J1"), 10);
    EXPECT_EQ(ct().GetMaxPins("J2"), 4);
    EXPECT_EQ(ct().GetMaxPins("J3"), 0);
}

TEST_F(ConnectorTableTest, FormatFieldUsesTheColumnRule)
{
    // The number column drops leading zeros and turns an empty text into "0"; the name column
    // leaves its text alone, case included.
    EXPECT_EQ(ct().FormatField(1, "007"), "7");
    EXPECT_EQ(ct().FormatField(1, ""), "0");
    EXPECT_EQ(ct().FormatField(0, "j1"), "j1");
}

TEST_F(ConnectorTableTest, AddRecordStoresTheRowTrimmed)
{
    ct().ReDimGrid(1, ct().gridColumns);
    ct().AddRecord_v1(1, " J1 ", 12, 3, 2, 40, " A1 ", 5, 1);
    const QStringList expected{"J1", "12", "3", "2", "40", "A1", "5", "1"};
    for (int c = 0; c < CConnectorTable::ColumnCount; ++c)
        EXPECT_EQ(ct().gridarray.Value(1, c).toString(), expected[c]) << c;
}

TEST_F(ConnectorTableTest, ShowDetailCancelledAddsNothing)
{
    // Switches are on, so the missing switch rows below come from the cancel and not from the
    // parameter.
    setParam("Switches", 1);
    auto& dlg = ScriptedDetailDialogs::of(ct());
    // Keyed by field number. The confirm flag is left unset, which makes the dialog end as
    // cancelled.
    dlg.typed = {{1, "10"}, {2, "4"}};
    QString name = "J9";
    // ShowDetail answers 2 for a cancel and 1 for a stored row.
    EXPECT_EQ(ct().ShowDetail(name), 2);
    EXPECT_EQ(name, "J9");
    EXPECT_EQ(dlg.shownName, "J9");
    EXPECT_EQ(dlg.unloads, 1);
    EXPECT_EQ(ct().RowCount(), 0);
    EXPECT_EQ(net->SwitchesTable->RowCount(), 0);
}

TEST_F(ConnectorTableTest, ShowDetailConfirmedAddsTheRowAndItsSwitches)
{
    struct Case {
        const char* name;
        int switchesParam;
        int switchRows;
    };
    for (const Case c : {Case{"switches on", 1, 4}, Case{"switches off", 0, 0}}) {
        // Both cases need new tables; the dialog is fetched again below because it belongs to the
        // new connector table.
        SetUp();
        net->setNetlistIndex(3);
        setParam("Switches", c.switchesParam);
        // J1 already fills row 1, so the added connector must land in row 2.
        connectors({{"J1", 10}});
        auto& dlg = ScriptedDetailDialogs::of(ct());
        dlg.typed = {{1, "10"}, {2, "4"}, {3, "1"}, {4, "2"}, {5, "B7"}};
        dlg.confirm = true;
        // The dialog's own OK brings the switch rows as well; the second call
        // must change nothing.
        dlg.onOK = [&](ScriptedDetailDialog& d) {
            if (c.switchesParam == 1) net->SwitchesTable->AddNewSwitch(d.txtData(0), d.txtData(2).toShort());
        };
        QString name = "J1";
        dlg.typed[0] = "J9";  // the user renames the proposed connector
        EXPECT_EQ(ct().ShowDetail(name), 1) << c.name;
        EXPECT_EQ(name, "J9") << "the caller learns the stored name";
        EXPECT_EQ(dlg.unloads, 1);
        ASSERT_EQ(ct().RowCount(), 2) << c.name;
        // Nothing is typed for column 6, so it stays empty; the last column takes the netlist
        // index 3 set above.
        const QStringList expected{"J9", "10", "4", "1", "2", "B7", "", "3"};
        for (int col = 0; col < CConnectorTable::ColumnCount; ++col)
            EXPECT_EQ(ct().gridarray.Value(2, col).toString(), expected[col]) << c.name << " column " << col;
        // Four switches were typed, so four rows named J9 are expected; eight would mean that both
        // calls had added theirs.
        EXPECT_EQ(column(*net->SwitchesTable, 0), QStringList(c.switchRows, "J9")) << c.name;
    }
}

TEST(ConnectorTableWithoutDialog, ShowDetailAnswersCancelled)
{
    // A plain TEST has no fixture to reset the globals or install a scripted dialog, so ShowDetail
    // has none to show and must answer as if cancelled.
    modGlobals::ResetState();
    CConnectorTable t;
    QString name = "J1";
    EXPECT_EQ(t.ShowDetail(name), 2);
    EXPECT_EQ(t.RowCount(), 0);
}
