// A program file opened through File > Open whose records contradict each
// other as a damaged file may: what it holds is kept, and what it repeats
// without rows changes nothing. A program whose netlists were deleted is
// saved as it reads back.
#include "app_fixture.h"
#include "platform/legacy.h"
#include "programfile/modNetlists.h"
#include "shell/frmDeleteNetlist.h"
#include "support/netlists.h"
#include "support/zipbuilder.h"

#include <QComboBox>
#include <QFile>

using namespace shelltest;

namespace {

class ProgramFileOpen : public apptest::AppTest {};

QStringList FixtureRows(const CTable& t)
{
    QStringList out;
    for (int r = 1; r <= t.gridarray.RowCount(); ++r)
        out << legacy::ToText(t.gridarray.Value(r, 0)) + "|" + legacy::ToText(t.gridarray.Value(r, 1)) + "|" +
                   legacy::ToText(t.gridarray.Value(r, 2));
    return out;
}

}  // namespace

// A second fixture record of MAIN that holds only the link of MAIN to itself
// (the link record of another netlist whose netlist field names MAIN): MAIN
// keeps its rows, also after Save and opening again.
TEST_F(ProgramFileOpen, ASecondFixtureRecordOfMainHoldingOnlyTheSelfLinkKeepsMainsRows)
{
    auto& g = modGlobals::g();
    NewProgram("Fix.tvf");
    const QString pid = path("Pid/fix.pid");
    ASSERT_TRUE(testsupport::WriteAll(pid, "[connectors]\nJ1 3 0 0 0 - x -1\n[fixture]\n1 J1 1\n2 J1 2\n3 J1 3\n[netlist]\nN1\n"
                                             "[fixture]\nMAIN\n"));
    prompts().fileNames.enqueue(pid);
    trigger("ID_ImportPID");
    ASSERT_TRUE(modNetlists::GetNetlist("N1")->FixtureTable->gridMain);
    trigger("ID_Save");
    trigger("ID_Close");

    // N1's link record: type 10, its version, 0, one row, netlist 1; its
    // netlist field set to MAIN's 0.
    const QString file = path("Programs/Fix.tvf");
    QByteArray bytes = testsupport::ReadAll(file);
    int found = -1, matches = 0;
    for (int i = 0; i + 10 <= bytes.size(); ++i) {
        if (bytes.mid(i, 2) != QByteArray("\x0a\x00", 2) || bytes.mid(i + 4, 6) != QByteArray("\x00\x00\x01\x00\x01\x00", 6))
            continue;
        found = i;
        ++matches;
    }
    ASSERT_EQ(matches, 1);
    bytes[found + 8] = 0;
    ASSERT_TRUE(testsupport::WriteAll(file, bytes));

    const QStringList rows{"0-001|J1|1", "0-002|J1|2", "0-003|J1|3"};
    prompts().shown.clear();
    prompts().fileNames.enqueue(file);
    trigger("ID_Open");
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(FixtureRows(*g.MainNetlist->FixtureTable), rows);
    EXPECT_FALSE(g.MainNetlist->FixtureTable->gridMain);

    EditMessage("SAVED AGAIN");
    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    main->CommandLine = file;
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(FixtureRows(*g.MainNetlist->FixtureTable), rows);
    EXPECT_EQ(Messages().last(), "SAVED AGAIN");
}

// Two netlists deleted by Delete Netlist Tab and one added after: Save, open
// the file again and save it once more, and the two files are the same bytes;
// each netlist read back holds its own rows.
TEST_F(ProgramFileOpen, AProgramWhoseNetlistsWereDeletedIsSavedAsItReadsBack)
{
    auto& g = modGlobals::g();
    NewProgram("Deleted.tvf");
    showMainWindow();
    const auto add = [](const QString& name) {
        QString n = name;
        modNetlists::AddNetlist(n);
        CNetList* netlist = modNetlists::GetNetlist(name);
        ASSERT_NE(netlist, nullptr);
        testsupport::SetRows(*netlist->ConnectorTable, {{name + "C", 2, 0, "", "", ""}});
    };
    for (const char* name : {"N1", "N2", "N3", "N4"}) add(name);
    for (const char* name : {"N1", "N2"}) {
        WhenShown<frmDeleteNetlist>([name](frmDeleteNetlist& d) {
            d.cmbNetlists->setCurrentText(QString::fromLatin1(name));
            QTest::keyClick(d.cmbNetlists, Qt::Key_Return);
        });
        trigger("ID_DeleteNetlistTab");
        ASSERT_EQ(modNetlists::GetNetlist(name), nullptr);
    }
    add("N5");
    trigger("ID_Save");
    const QByteArray saved = ReadFile(path("Programs/Deleted.tvf"));

    trigger("ID_Close");
    main->CommandLine = path("Programs/Deleted.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    for (const char* name : {"N3", "N4", "N5"}) {
        CNetList* n = modNetlists::GetNetlist(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_EQ(n->ConnectorTable->RowCount(), 1) << name;
        EXPECT_EQ(legacy::ToText(n->ConnectorTable->gridarray.Value(1, 0)), QString(name) + "C");
    }
    prompts().fileNames.enqueue(path("Programs/Again.tvf"));
    trigger("ID_SaveAs");
    ASSERT_EQ(g.ProgramFilePath, path("Programs/Again.tvf"));
    EXPECT_EQ(ReadFile(path("Programs/Again.tvf")).toHex(' ').toStdString(), saved.toHex(' ').toStdString());
}
