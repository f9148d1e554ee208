// Copy Table from Other Tab and Copy Table from Other File into MAIN's
// Connectors window, as a user meets them: the connectors copied in take the
// place of J1, J7 and J5, and the rows of the other tables naming those go
// with them. Both copies ask once before they change anything, with every
// row in the question's details; Cancel leaves the program as it was, OK
// takes the same rows away by either road.
#include "app_fixture.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CFixtureTable.h"
#include "programfile/modNetlists.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

class ConnectorCopies : public apptest::AppTest {
protected:
    // MAIN holds J1, J7 and J5 and rows of every table that names a
    // connector; NETLIST1 holds J2. Saved as Harness.tvf, and as Other.tvf
    // to copy from.
    void SetUp() override
    {
        AppTest::SetUp();
        auto& g = modGlobals::g();
        NewProgram("Harness.tvf");
        CNetList& m = *g.MainNetlist;
        testsupport::SetRows(*m.ConnectorTable, {{"J1", 24, 1, 0, 0, ""}, {"J7", 24, 0, 0, 0, ""}, {"J5", 24, 0, 0, 0, ""}});
        testsupport::SetRows(*m.SwitchesTable, {{"J1", "W01", "COM"}});
        testsupport::SetRows(*m.PinTable, {{"J1", "1", "W1"}, {"J7", "2", "W2"}, {"J5", "1", "W3"}});
        testsupport::SetRows(*m.FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "J7", "2"}});
        testsupport::SetRows(*m.GroupTable, {{"G1", "J5", "1", "RED", "(none)"}});
        testsupport::SetRows(*m.ReverseTable, {{1, "J1", "1", "J7", "2"}});
        QString name = QStringLiteral("NETLIST1");
        modNetlistTabs::AddNetlist(name);
        CNetList* n1 = modNetlists::GetNetlist(name);
        ASSERT_NE(n1, nullptr);
        testsupport::SetRows(*n1->ConnectorTable, {{"J2", 4, 0, 0, 0, ""}});
        ChooseMain();
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        ASSERT_FALSE(g.DataChanged);
        QString other = path("Programs/Other.tvf");
        ASSERT_EQ(modFileManagement::WriteProgramFile(other), 6);
        showMainWindow();
        prompts().shown.clear();
    }

    void ChooseMain()
    {
        QString main = modNetlists::MainName;
        modNetlists::SelectNetlist(main);
    }

    // The whole program as its file would hold it (the program stays
    // changed as it was).
    QByteArray ProgramBytes()
    {
        const bool changed = modGlobals::g().DataChanged;
        QString file = path("Snapshot.tvf");
        EXPECT_EQ(modFileManagement::WriteProgramFile(file), 6);
        if (changed) modGlobals::SetDataChanged(true);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // MAIN's Connectors window, active.
    void OpenConnectors()
    {
        trigger("ID_Connectors");
        auto* w = dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->ConnectorTable->TableForm.get());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsVisible());
        w->TDBGrid1_GotFocus();
    }

public:
    // Copy Table from Other Tab from NETLIST1, the question answered so.
    void CopyFromTab(ports::Answer answer) { Copy<frmCopyDetail>("ID_CopyTablefromOtherTab", answer); }

    // Copy Table from Other File from NETLIST1 of Other.tvf, the question
    // answered so.
    void CopyFromFile(ports::Answer answer)
    {
        prompts().fileNames.enqueue(path("Programs/Other.tvf"));
        Copy<frmImportDetail>("ID_CopyTablefromOtherFile", answer);
    }

private:
    // The copy by its tool, NETLIST1 chosen in its dialog (of type Dialog).
    template <class Dialog>
    void Copy(const char* tool, ports::Answer answer)
    {
        prompts().answers.enqueue(answer);
        bool chosen = false;
        ChooseNetlistWhenShown<Dialog>("NETLIST1", &chosen);
        trigger(tool);
        EXPECT_TRUE(chosen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

protected:
    static QStringList Rows(const CTable& t, int columns) { return testsupport::JoinedRows(t.gridarray, columns); }
};

const char* const kQuestion =
    "The copy takes away connectors that rows of other tables name. These rows would be deleted with them:\r\n\r\n"
    "   Netlist MAIN: 8 rows (connectors J1, J7, J5)\r\n\r\n"
    "The details list every row. Copy the table and delete these rows?";

const char* const kDetail =
    "Netlist MAIN (connectors J1, J7, J5):\r\n"
    "   Switches row 1 (J1 W01 COM)\r\n"
    "   Pin row 1 (J1 1 W1)\r\n"
    "   Pin row 2 (J7 2 W2)\r\n"
    "   Pin row 3 (J5 1 W3)\r\n"
    "   Fixture row 1 (0-001 J1 1)\r\n"
    "   Fixture row 2 (0-002 J7 2)\r\n"
    "   Groups row 1 (G1 J5 1)\r\n"
    "   Reversible row 1 (1 J1 1 J7 2)";

}  // namespace

TEST_F(ConnectorCopies, BothCopiesAskOnceAndTakeTheSameRowsAwayOrNothingOnCancel)
{
    auto& g = modGlobals::g();
    const QByteArray saved = ProgramBytes();
    struct Road {
        const char* name;
        void (ConnectorCopies::*copy)(ports::Answer);
    };
    QByteArray copied;
    for (const Road& road : {Road{"from other tab", &ConnectorCopies::CopyFromTab},
                             Road{"from other file", &ConnectorCopies::CopyFromFile}}) {
        SCOPED_TRACE(road.name);
        OpenConnectors();
        prompts().shown.clear();
        (this->*road.copy)(ports::Answer::Cancel);
        ASSERT_EQ(prompts().shown.size(), 1) << prompts().lastText().toStdString();
        const ports::Message question = prompts().shown.first();
        EXPECT_EQ(question.buttons, ports::Buttons::OKCancel);
        EXPECT_EQ(question.text.toStdString(), kQuestion);
        EXPECT_EQ(question.detail.toStdString(), kDetail);
        EXPECT_EQ(ProgramBytes(), saved) << "Cancel changed the program";
        EXPECT_FALSE(g.DataChanged);
        EXPECT_EQ(Shown(*g.MainNetlist->ConnectorTable, 0), (QStringList{"J1", "J7", "J5"}));

        prompts().shown.clear();
        (this->*road.copy)(ports::Answer::OK);
        ASSERT_EQ(prompts().shown.size(), 1) << prompts().lastText().toStdString();
        EXPECT_EQ(prompts().shown.first().text.toStdString(), kQuestion);
        const CNetList& m = *g.MainNetlist;
        EXPECT_EQ(Rows(*m.ConnectorTable, 1), QStringList{"J2"});
        EXPECT_EQ(Shown(*g.MainNetlist->ConnectorTable, 0), QStringList{"J2"});
        for (const CTable* t : {(const CTable*)m.SwitchesTable.get(), (const CTable*)m.PinTable.get(),
                                (const CTable*)m.FixtureTable.get(), (const CTable*)m.GroupTable.get(),
                                (const CTable*)m.ReverseTable.get()})
            EXPECT_EQ(t->RowCount(), 0) << CNetList::GetTableName(t->TableIndex).toStdString();
        EXPECT_TRUE(g.DataChanged);
        const QByteArray after = ProgramBytes();
        if (copied.isEmpty()) copied = after;
        else EXPECT_EQ(after, copied) << "the two copies left different programs";

        // Back to the program as saved for the other road.
        prompts().answers.enqueue(ports::Answer::No);  // save the changes? No
        trigger("ID_Close");
        ASSERT_FALSE(g.ProgramOpen);
        main->CommandLine = path("Programs/Harness.tvf");
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
        ASSERT_EQ(ProgramBytes(), saved);
    }
}
