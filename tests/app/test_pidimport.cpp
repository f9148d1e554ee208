// "Import PID..." as a user meets it: a new program, its wire and message
// windows open, a PID file imported into it, the windows showing the new
// rows, the program saved and read back; a damaged PID file changes nothing.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/TableEditorTemplate.h"
#include "platform/grid/TableGridModel.h"

#include <QAction>
#include <QApplication>
#include <QFile>

using namespace shelltest;

namespace {

class PIDImportEndToEnd : public apptest::AppTest {
protected:
    QString WritePid(const QByteArray& text)
    {
        const QString p = path("Pid/harness.pid");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(text), text.size());
        return p;
    }
    // The texts of column col as the table holds them.
    static QStringList Stored(CTable& t, int col)
    {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << t.gridarray.Value(r, col).toString();
        return out;
    }
};

}  // namespace

TEST_F(PIDImportEndToEnd, ImportedRowsShowInTheOpenWindowsAndAreSaved)
{
    auto& g = modGlobals::g();
    NewProgram("Harness.tvf");
    trigger("ID_Wires");
    trigger("ID_Messages");
    CNetList& m = *g.MainNetlist;
    ASSERT_TRUE(m.WireTable->TableForm->IsVisible());

    prompts().fileNames.enqueue(WritePid("[wires]\nW1 X RED\nW2 X BLUE ---\n[messages]\n1 Insert cable\n"));
    trigger("ID_ImportPID");
    ASSERT_EQ(prompts().fileDialogs.size(), 3);
    EXPECT_EQ(prompts().fileDialogs.last().fileName, "Harness.pid");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Shown(*m.WireTable, 0), QStringList({"W1", "W2"}));
    EXPECT_EQ(Shown(*m.MessageTable, 1), QStringList({"Insert cable"}));
    EXPECT_TRUE(g.DataChanged);
    ASSERT_TRUE(tools->Tool("ID_Save")->isEnabled());

    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/Harness.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Stored(*g.MainNetlist->WireTable, 0), QStringList({"W1", "W2"}));
    EXPECT_EQ(Stored(*g.MainNetlist->WireTable, 1), QStringList({"RED", "BLUE"}));
    EXPECT_EQ(Messages(), QStringList({"Insert cable"}));
}

TEST_F(PIDImportEndToEnd, ADamagedFileSaysWhereAndChangesNothing)
{
    auto& g = modGlobals::g();
    NewProgram("Kept.tvf");
    EditMessage("MY UNSAVED EDIT");
    const QStringList wires = Stored(*g.MainNetlist->WireTable, 0);

    prompts().fileNames.enqueue(WritePid("[wires]\nW1 X RED\n[splices]\nx W1\n"));
    trigger("ID_ImportPID");
    ASSERT_EQ(prompts().shown.size(), 2);
    EXPECT_EQ(prompts().shown[0].text, "Failure reading PID file at [splices]");
    EXPECT_EQ(prompts().shown[0].title, "Abort Operation");
    EXPECT_EQ(prompts().shown[1].text, "PID File Not Imported");
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Stored(*g.MainNetlist->WireTable, 0), wires);
    EXPECT_EQ(Messages(), QStringList({"MY UNSAVED EDIT"}));
    // The program can still be saved, the unsaved edit with it.
    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
}
