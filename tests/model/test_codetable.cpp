// The manual-netlist code table: its column rules and its rows.
#include "connectiontables_fixture.h"

#include "model/CCodeTable.h"

using testsupport::ConnectionTablesTest;

namespace {
class CodeTableTest : public ConnectionTablesTest {
protected:
    // Looks the table up through `net` at each call, so it may be used only after SetUp.
    CCodeTable& ct() { return *net->CodeTable; }
};
}  // namespace

TEST_F(CodeTableTest, CellChecksAreTheColumnRules)
{
    struct Case {
        const char* name;
        qint32 fld;
        QString value;
        qint32 code;
    };
    // Code 12 stands for a blank value where one is needed, 10 for one that is too long. The note
    // pair fixes the exact edge: 50 characters pass and 51 do not, while a blank note is allowed.
    const Case cases[] = {
        {"blank name", 0, "  ", 12},
        {"name of 13", 0, QString(13, QChar('N')), 10},
        {"blank command", 1, "", 12},
        {"parameters of 25", 2, QString(25, QChar('P')), 10},
        {"blank note", 3, "", 0},
        {"note of 51", 3, QString(51, QChar('n')), 10},
        {"note of 50", 3, QString(50, QChar('n')), 0},
        {"sequence column", 4, "x", 0},
        {"netlist column", 5, "x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ct().CheckField(c.fld, c.value, 1), c.code) << c.name;
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
    // With this setting the same 13-character name that gave 10 above is accepted, so the length
    // rule for names depends on the parameter.
    setParam("SwitchType", 3);
    EXPECT_EQ(ct().CheckField(0, QString(13, QChar('N')), 1), 0);
}

TEST_F(CodeTableTest, RowsAreStoredTrimmedAndMayRepeat)
{
    // Both rows must exist before they are written, since AddRecord_v1 is given a row number and
    // is not asked to append.
    ct().ReDimGrid(2, ct().gridColumns);
    ct().AddRecord_v1(1, " NET1 ", " CMD ", " P1 ", " note ", 4, 2);
    ct().AddRecord_v1(2, "NET1", "CMD", "", "", 5, 2);
    EXPECT_EQ(column(ct(), CCodeTable::colNetName), QStringList({"NET1", "NET1"}));
    EXPECT_EQ(column(ct(), CCodeTable::colCommand), QStringList({"CMD", "CMD"}));
    EXPECT_EQ(column(ct(), CCodeTable::colNotes), QStringList({"note", ""}));

    // The cast to a reference throws if the window is of another type, so the test fails here and
    // does not go on with a wrong object.
    auto& w = dynamic_cast<NullTableWindow&>(*ct().TableForm);
    w.columnCount = 4;
    w.currentRow = {"NET1", "CMD", "", ""};
    qint32 errCol = -1;
    EXPECT_EQ(ct().CheckRecord(errCol, 1), 0) << "the class does not refuse a repeated row";
    // The command is blank, so the check must give 12 and set `errCol` to 1, the zero-based column
    // of the command.
    w.currentRow = {"NET1", "", "", ""};
    EXPECT_EQ(ct().CheckRecord(errCol, 1), 12);
    EXPECT_EQ(errCol, 1);
}
