// An older ".tav" archive opened through File > Open of the main window, as a
// user opens one: an archive naming no program label leaves the open program
// as it was; an archive with a left-out sequence line, a test setting that
// is no number and a manual-netlist file beside it becomes a program whose
// tables hold what the archive holds, named where it could not. Its manual
// netlists window shows every row from the start.
#include "app_fixture.h"
#include "core/SettingsServices.h"
#include "import/dlgEditProgramLabel.h"
#include "model/CCodeTable.h"
#include "model/CParamList.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "shell/MainWorkspace.h"
#include "shell/modNetlistTabs.h"
#include "support/filetimes.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "support/zipbuilder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;
using testsupport::Lines;
using testsupport::WriteZip;

namespace {

class ArchiveImport : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }
    // File > Open of the archive: the import ends in File Settings, which the
    // user closes with Cancel.
    void OpenArchive(const QString& archive)
    {
        settingsClosed = false;
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<frmSettings*>(w);
                if (!d || !d->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                settingsClosed = true;
                d->cmdCancel->click();
                return;
            }
        });
        timer->start();
        prompts().fileNames.enqueue(archive);
        trigger("ID_Open");
        if (!settingsClosed) {
            timer->stop();
            timer->deleteLater();
        }
    }
    bool settingsClosed = false;

    // Columns of a table's rows, each row's cells joined by "|".
    static QStringList Rows(const CTable& t, const std::vector<int>& columns) { return testsupport::JoinedRows(t, columns); }
    static QStringList Rows(const RowStore& s, const std::vector<int>& columns) { return testsupport::JoinedRows(s, columns); }
    static QString Param(const char* name) { return legacy::ToText(modGlobals::g().ParamList->Val(name)); }
    // The end report among the messages shown; empty when none was.
    QString EndReport()
    {
        QString report;
        for (const auto& m : prompts().shown)
            if (m.text.startsWith("The import of ")) report = m.text;
        return report;
    }
};

}  // namespace

// Every archive the import would refuse leaves the open program as it was:
// one naming no label, one that is no archive, a truncated one, one with an
// unsafe member and one without its control member.
TEST_F(ArchiveImport, AnArchiveTheImportRefusesLeavesTheOpenProgramAsItWas)
{
    auto& g = modGlobals::g();
    const QString bad = path("Programs/x.tav");
    ASSERT_TRUE(WriteZip(bad, {{"x.con", Lines({"3", "0", "0", "X"})}, {"x.sqf", Lines({"TEST"})}}));
    QByteArray truncated = testsupport::ReadAll(bad);
    truncated.chop(30);
    const QString noZip = " Error\r\n\r\nIt is no ZIP archive, or it is cut short: the list of its members that ends "
                          "a ZIP archive is missing. Nothing was unpacked.";
    const struct {
        const char* what;
        std::function<bool()> write;
        QString refusal;
    } cases[] = {
        {"no label", [&] { return WriteZip(bad, {{"x.con", Lines({"3", "0", "0"})}, {"x.sqf", Lines({"TEST"})}}); },
         bad + " cannot be imported: line 4 of its control member, the program label, is missing or empty."},
        {"not a zip at all", [&] { return testsupport::WriteAll(bad, "not a zip at all"); }, bad + noZip},
        {"a truncated archive", [&] { return testsupport::WriteAll(bad, truncated); }, bad + noZip},
        {"an unsafe member name",
         [&] { return WriteZip(bad, {{"x.con", Lines({"3", "0", "0", "X"})}, {"../x.sqf", Lines({"TEST"})}}); },
         bad + " Error\r\n\r\nThe member name \"../x.sqf\" is no plain file name: a member name may hold no folder "
               "(/ or \\), no drive (:) and no control character, and may not be empty, \".\" or \"..\". Nothing "
               "was unpacked."},
        {"no control member", [&] { return WriteZip(bad, {{"x.sqf", Lines({"TEST"})}}); },
         bad + " cannot be imported: its control member X.CON is missing or cannot be read."},
    };
    NewProgram("Open.tvf");
    trigger("ID_Messages");
    EditMessage("MY UNSAVED EDIT");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write());
        prompts().shown.clear();
        prompts().answers.enqueue(ports::Answer::No);  // "Save Changes to 'Open' ?"
        prompts().fileNames.enqueue(bad);
        trigger("ID_Open");
        ASSERT_EQ(prompts().shown.size(), 2);
        EXPECT_EQ(prompts().shown[1].text, c.refusal);
        EXPECT_EQ(prompts().shown[1].title, "Abort Import Operation");
        // The program stays open as it was: its edit, its window, its lock.
        EXPECT_TRUE(g.ProgramOpen);
        EXPECT_EQ(g.ProgramFilePath, path("Programs/Open.tvf"));
        EXPECT_EQ(Messages().last(), "MY UNSAVED EDIT");
        EXPECT_TRUE(g.MainNetlist->MessageTable->TableForm->IsVisible());
        EXPECT_TRUE(QFileInfo::exists(modGlobals::LockFileName(path("Programs/Open.tvf"))));
        EXPECT_FALSE(QFileInfo::exists(modGlobals::LockFileName(bad)));
        EXPECT_TRUE(QFileInfo::exists(bad));
        EXPECT_FALSE(QFileInfo::exists(path("Programs/X.tvf")));
    }
    // Nothing was lost: the edit is saved with the program.
    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    main->CommandLine = path("Programs/Open.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Messages().last(), "MY UNSAVED EDIT");
}

TEST_F(ArchiveImport, EveryTableHoldsWhatTheArchiveHolds)
{
    auto& g = modGlobals::g();
    const QString archive = path("Programs/prog.tav");
    ASSERT_TRUE(WriteZip(archive,
                         {{"prog.con", Lines({"1", "0", "0", QByteArray("HAR\0NESS", 8), "0.5"})},
                          {"prog.sqf", Lines({"MESSAGE 1",   // 1
                                              "BOGUS 9",     // 2: no such command, left out
                                              "GOTO 5",      // 3: to TEST NET1
                                              "GOTO 1",      // 4
                                              "TEST NET1",   // 5
                                              "GOTO 2",      // 6: to the line left out
                                              "TEST PROG",   // 7: the program's own netlist
                                              "END"})},      // 8
                          {"prog.mes", Lines({"1 Insert harness", "2 Harness passed"})},
                          {"prog.mm1", Lines({"1 LABEL ONE"})},
                          {"prog.par", Lines({"abc", "", " 4.5", " 1.5", "", "12", "3", "2", "1", ""})},
                          {"prog.col", Lines({"RED 1", "BLU 2"})},
                          {"prog.bft", Lines({"J1 4 0 0 0 A1 0 0"})},
                          {"prog.asn", Lines({"1 J1 1", "2 J1 2"})},
                          {"prog.cir", Lines({"LOST 1 GRN BLU"})},  // left out for PROG.CIR
                          {"PROG.CIR", Lines({"W1 1 RED BLU"})},
                          {"prog.end", Lines({"J1 1 W1", "J1 2 W1"})},
                          {"prog.spl", Lines({"1 W1"})},
                          {"prog.dev", Lines({"RESM 1 J1-1 J1-2 2"})},
                          {"prog.rev", Lines({"1 J1 1 J1 2"})},
                          {"a.man", Lines({"DIOM 1 2"})}}));
    ASSERT_TRUE(WriteZip(path("Programs/NET1.TAV"), {{"NET1.cir", Lines({"N1 1 GRN YEL"})}}));
    WriteFile(path("Programs/X2.MAN"), Lines({"UNET 5 6"}));

    // The label holds a control character: the user gives one.
    bool labelAsked = false;
    WhenShown<dlgEditProgramLabel>([&labelAsked](dlgEditProgramLabel& d) {
        labelAsked = true;
        QTest::keyClicks(d.txtPgmLabel, "HARNESS");
        d.btnOK->click();
    });
    OpenArchive(archive);
    EXPECT_TRUE(labelAsked);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(settingsClosed);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/HARNESS.tvf"));
    EXPECT_TRUE(QFileInfo::exists(path("Programs/HARNESS.tvf")));
    EXPECT_TRUE(QFileInfo::exists(path("Backups/DOS/prog.tav")));
    EXPECT_EQ(prompts().lastText(), "prog.tav was moved to backup folder");

    // What could not be imported as it stands, by member and line.
    EXPECT_EQ(EndReport(),
              "The import of prog.tav is incomplete.\r\n\r\n"
              "Members left out for a later member whose name differs only in letter case (imported in their "
              "place):\r\n   prog.cir (PROG.CIR)\r\n\r\n"
              // The splice is a third end of W1, which both pin lines end on:
              // typing it is refused, and so is importing it.
              "Lines that break a rule against the lines before them, as typing them would (left out):\r\n"
              "   prog.spl line 1 (\"W1\": Wire Can Not Appear More than Twice!)\r\n\r\n"
              "Settings the File Settings refuse (the settings keep their values):\r\n   prog.par line 1 "
              "(TestVoltage \"abc\": Enter Real Number)\r\n\r\n"
              "Sequence lines whose command is not known (left out):\r\n   prog.sqf line 2: BOGUS\r\n\r\n"
              "Sequence branches to a line left out:\r\n"
              "   prog.sqf line 6: GOTO 2 (it now branches to the line after it)\r\n\r\n"
              "Files beside the archive imported as manual netlists (they are no part of the archive):\r\n"
              "   X2.MAN");

    const auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    CNetList& m = *g.MainNetlist;
    // Sequence: line number, command, parameter, sequence number. The lines
    // after the one left out move up, and so do the branches to them.
    EXPECT_EQ(Rows(*m.SequenceTable, {0, 1, 2, 5}),
              (QStringList{"1|MESSAGE|1|1", "2|GOTO|4|2", "3|GOTO|1|3", "4|TEST|NET1|4", "5|GOTO|2|5",
                           "6|TEST|MAIN|6", "7|END||7"}));
    EXPECT_EQ(Rows(*m.MessageTable, {0, 1, 2}), (QStringList{"1|Insert harness|10", "2|Harness passed|20"}));
    EXPECT_EQ(Rows(m.MessageTable->plabelarray, {0, 1}).first(), "1|LABEL ONE");
    // The test settings: the one that is no number keeps its value.
    EXPECT_EQ((QStringList{Param("TestVoltage"), Param("Threshold"), Param("TestCurrent")}),
              (QStringList{"5", "4.5", "1.5"}));
    EXPECT_EQ(Param("DwellTime"), "0.5");
    // Test parameters: index, drive voltage, sink current, threshold 1 and 2.
    const QStringList parameters = Rows(*m.TestParameterTable, {0, 1, 2, 3, 4});
    ASSERT_EQ(parameters.size(), 15);
    EXPECT_EQ(parameters[0], "1|12|1|2|3");
    EXPECT_EQ(parameters[14], "14|0|0|0|0");
    EXPECT_EQ(Rows(*m.ColorTable, {0, 1}), (QStringList{"1|RED", "2|BLU"}));
    // MAIN's netlist tables.
    EXPECT_EQ(Rows(*m.ConnectorTable, {0, 1, 2}), QStringList{"J1|4|0"});
    EXPECT_EQ(Rows(*m.FixtureTable, {0, 1, 2}), (QStringList{"0-001|J1|1", "0-002|J1|2"}));  // test points
    EXPECT_EQ(Rows(*m.WireTable, {0, 1}), QStringList{"W1|RED"});
    EXPECT_EQ(Rows(*m.PinTable, {0, 1, 2}), (QStringList{"J1|1|W1", "J1|2|W1"}));
    EXPECT_EQ(Rows(*m.SpliceTable, {0, 1}), QStringList{});
    EXPECT_EQ(Rows(*m.ComponentTable, {0, 1}), QStringList{"RESISTOR|1"});
    EXPECT_EQ(Rows(*m.ReverseTable, {0, 1, 2, 3, 4}), QStringList{"1|J1|1|J1|2"});
    // The netlist the sequence names, from its archive beside the program's.
    CNetList* net1 = modNetlists::GetNetlist("NET1");
    ASSERT_NE(net1, nullptr);
    EXPECT_EQ(Rows(*net1->WireTable, {0, 1}), QStringList{"N1|GRN"});
    // The manual netlists: the archive's own, then the file beside it.
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(Rows(*manual->CodeTable, {0, 1, 2}), (QStringList{"a|DIOM|1 2", "X2|UNET|5 6"}));
    EXPECT_EQ(SequenceLines(), (QStringList{"1 MESSAGE 1", "2 GOTO 4", "3 GOTO 1", "4 TEST NET1", "5 GOTO 2",
                                            "6 TEST MAIN", "7 END"}));
    };
    compare("imported");

    // The written program gives every table back.
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/HARNESS.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    compare("saved and opened again");
}

// Two older archives of one file name, each opened by File > Open: the
// second moved into the backup folder keeps the first one's backup and takes
// a free name, which its message names; both archives are on disk after,
// each with its own modification time (the only record of when it was made).
TEST_F(ArchiveImport, ASecondArchiveOfTheSameNameKeepsTheFirstOnesBackup)
{
    auto& g = modGlobals::g();
    ASSERT_TRUE(QDir().mkpath(path("Programs/oldA")));
    ASSERT_TRUE(QDir().mkpath(path("Programs/oldB")));
    const QString a = path("Programs/oldA/PROG.tav");
    const QString b = path("Programs/oldB/PROG.tav");
    ASSERT_TRUE(WriteZip(a, {{"PROG.con", Lines({"1", "0", "0", "FIRST", "0.5"})},
                             {"PROG.mes", Lines({"1 From the first"})}}));
    ASSERT_TRUE(WriteZip(b, {{"PROG.con", Lines({"1", "0", "0", "SECOND", "0.5"})},
                             {"PROG.mes", Lines({"1 From the second"})}}));
    const QByteArray bytesA = ReadFile(a);
    const QByteArray bytesB = ReadFile(b);
    const testsupport::FileTime madeA{983500000LL, 123456789L}, madeB{1015000000LL, 987654321L};
    ASSERT_TRUE(testsupport::SetModifiedAt(a, madeA));
    ASSERT_TRUE(testsupport::SetModifiedAt(b, madeB));

    OpenArchive(a);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/oldA/FIRST.tvf"));
    EXPECT_EQ(prompts().lastText(), "PROG.tav was moved to backup folder");
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(ReadFile(path("Backups/DOS/PROG.tav")), bytesA);

    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    OpenArchive(b);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/oldB/SECOND.tvf"));
    EXPECT_EQ(Messages(), QStringList{"From the second"});
    EXPECT_EQ(prompts().lastText(), "PROG.tav was moved to backup folder as PROG (2).tav");
    EXPECT_EQ(prompts().lastTitle(), "Import Completed");
    EXPECT_FALSE(QFileInfo::exists(b));
    // Both archives, whole, in the backup folder.
    EXPECT_EQ(ReadFile(path("Backups/DOS/PROG.tav")), bytesA);
    EXPECT_EQ(ReadFile(path("Backups/DOS/PROG (2).tav")), bytesB);
    EXPECT_EQ(testsupport::ModifiedAt(path("Backups/DOS/PROG.tav")), madeA);
    EXPECT_EQ(testsupport::ModifiedAt(path("Backups/DOS/PROG (2).tav")), madeB);
    EXPECT_EQ(QDir(path("Backups/DOS")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"PROG (2).tav", "PROG.tav"}));
}

// An archive whose members begin with the UTF-8 mark, whose sequence names
// a netlist by two names that differ only in letter case, each with an
// archive of its own beside it, and a netlist of a manual-netlist member:
// every first line comes in as the member holds it, the netlist comes from
// one archive and the other is named, the manual netlist is not named as
// left out, and the sequence window shows the message texts on the message
// lines, before and after Save and reopen.
TEST_F(ArchiveImport, MarkedMembersTwinArchivesAndManualNetlistsComeInAsTheyStand)
{
    auto& g = modGlobals::g();
    const QByteArray mark("\xEF\xBB\xBF");
    const QString archive = path("Programs/prog.tav");
    ASSERT_TRUE(WriteZip(archive, {{"prog.con", mark + Lines({"1", "0", "0", "HARNESS", "0.5"})},
                                   {"prog.sqf", mark + Lines({"MESSAGE 1", "TEST NET1", "TEST net1", "TEST X1",
                                                              "MESSAGE 2", "END"})},
                                   {"prog.mes", mark + Lines({"1 Insert harness", "2 Gr\xC3\xBC\xC3\x9F" "e"})},
                                   {"prog.bft", mark + Lines({"J1 2 0 0 0 - 0 0"})},
                                   {"prog.cir", mark + Lines({"W1 1 RED BLU"})},
                                   {"prog.end", mark + Lines({"J1 1 W1", "J1 2 W1"})},
                                   {"X1.MAN", mark + Lines({"UNET 3 4"})}}));
    ASSERT_TRUE(WriteZip(path("Programs/NET1.TAV"), {{"NET1.cir", mark + Lines({"N1 1 GRN YEL"})}}));
    ASSERT_TRUE(WriteZip(path("Programs/net1.TAV"), {{"net1.cir", Lines({"LOST1 1 RED BLU", "LOST2 1 RED BLU"})}}));
    OpenArchive(archive);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/HARNESS.tvf"));
    EXPECT_EQ(EndReport(), "The import of prog.tav is incomplete.\r\n\r\n"
                           "Netlist archives beside the archive left out for another whose name differs only in "
                           "letter case (imported in their place):\r\n   net1.TAV (NET1.TAV)");
    trigger("ID_Sequence");
    ASSERT_TRUE(g.MainNetlist->SequenceTable->TableForm->IsVisible());
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        CNetList& m = *g.MainNetlist;
        EXPECT_EQ(SequenceLines(), (QStringList{"1 MESSAGE 1", "2 TEST NET1", "3 TEST net1", "4 TEST X1",
                                                "5 MESSAGE 2", "6 END"}));
        const QStringList descriptions = Rows(*m.SequenceTable, {3});
        ASSERT_EQ(descriptions.size(), 6);
        EXPECT_EQ(descriptions[0], "Insert harness");
        EXPECT_EQ(descriptions[4], QString::fromUtf8("Grüße"));
        EXPECT_EQ(Rows(*m.MessageTable, {0, 1}), (QStringList{"1|Insert harness", QString::fromUtf8("2|Grüße")}));
        EXPECT_EQ(Param("SwitchType"), "1");  // the first line of the control member
        EXPECT_EQ(Rows(*m.ConnectorTable, {0, 1}), QStringList{"J1|2"});
        EXPECT_EQ(Rows(*m.WireTable, {0, 1}), QStringList{"W1|RED"});
        EXPECT_EQ(Rows(*m.PinTable, {0, 1, 2}), (QStringList{"J1|1|W1", "J1|2|W1"}));
        CNetList* net1 = modNetlists::GetNetlist("NET1");
        ASSERT_NE(net1, nullptr);
        EXPECT_EQ(Rows(*net1->WireTable, {0, 1}), QStringList{"N1|GRN"});
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        ASSERT_NE(manual, nullptr);
        EXPECT_EQ(Rows(*manual->CodeTable, {0, 1, 2}), QStringList{"X1|UNET|3 4"});
    };
    compare("imported");
    EXPECT_EQ(Shown(*g.MainNetlist->SequenceTable, 3).value(0), "Insert harness");
    CloseReopen();
    compare("opened again");
}

namespace {

// The same with the main window's frame: its tab bar and workspace.
class ArchiveImportOnScreen : public apptest::InMainWindowFrame<ArchiveImport> {};

}  // namespace

// The manual netlists of an archive: their window, once its tab is chosen,
// shows every row the table holds, from the start.
TEST_F(ArchiveImportOnScreen, TheManualNetlistsWindowShowsEveryRow)
{
    const QString archive = path("Programs/prog.tav");
    ASSERT_TRUE(WriteZip(archive, {{"prog.con", Lines({"1", "0", "0", "HARNESS", "0.5"})},
                                   {"prog.sqf", Lines({"END"})},
                                   {"a.man", Lines({"DIOM 1 2", "UNET 3 4", "NET 5 6", "RESM 7 8"})}}));
    OpenArchive(archive);
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    showMainWindow();
    ClickTab(modNetlists::ManualName);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    ASSERT_EQ(manual->CodeTable->RowCount(), 4);
    auto* w = dynamic_cast<TableEditorTemplate*>(manual->CodeTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    // The rows the grid lays out: the four and the add-new row.
    EXPECT_EQ(w->TDBGrid1->verticalHeader()->count(), 5);
    QStringList shown;
    for (int r = 0; r < w->TDBGrid1->verticalHeader()->count() - 1; ++r)
        shown << w->TDBGrid1->model()->index(r, 1).data().toString();
    EXPECT_EQ(shown, (QStringList{"DIOM", "UNET", "NET", "RESM"}));
}
