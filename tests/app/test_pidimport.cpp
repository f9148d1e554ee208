// "Import PID..." as a user meets it: a new program, its wire and message
// windows open, a PID file imported into it, the windows showing the new
// rows, the program saved and read back; a damaged PID file changes nothing.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CParamList.h"
#include "platform/grid/TableGridModel.h"
#include "platform/legacy.h"
#include "programfile/modNetlists.h"
#include "shell/MainWorkspace.h"
#include "shell/modNetlistTabs.h"

#include <QAction>
#include <QApplication>
#include <QFile>

using namespace shelltest;

namespace {

// Drives the PID import through the main window's menu actions and compares what the open windows
// show, what the tables hold and what the user is told. A test makes a program, writes a PID file,
// queues its path as the answer to the file dialog and triggers the import. Expected results are
// then read from the global program state and from the recorded prompts. The import tests also
// save, and most then close and reopen the program to compare the tables again. Order matters: the
// path has to be queued before the import is triggered, and colours can be added only once a
// program's main netlist exists.
class PIDImportEndToEnd : public apptest::AppTest {
protected:
    // Every call writes to the same path and truncates it, so a test with two imports must run the
    // first before it writes the second file. The checks are EXPECT, not ASSERT, because ASSERT
    // needs a function returning void and this one returns the path. The file is closed when f
    // goes out of scope, which puts the bytes on disk before the caller queues the path.
    QString WritePid(const QByteArray& text)
    {
        const QString p = path("Pid/harness.pid");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(text), text.size());
        return p;
    }
    // The colours the files name, held by the program before they come (an
    // import adds and names a colour the program lacks).
    static void HoldColours(const QStringList& names)
    {
        // The colours go into the table of the program open now, so call this after NewProgram; a
        // later NewProgram needs them added again.
        for (const QString& name : names) modGlobals::g().MainNetlist->ColorTable->AddNewColor(name);
    }
    // The texts of column col as the table holds them.
    static QStringList Stored(CTable& t, int col)
    {
        // Table rows count from 1 to RowCount() inclusive, columns from 0. The returned list
        // counts from 0, so table row 2 is entry 1, which is why later checks use value(1) for the
        // second line.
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
    HoldColours({"RED", "BLUE"});
    trigger("ID_Wires");
    trigger("ID_Messages");
    // m refers to a netlist of the program now open. After the close and reopen below, the checks
    // go through g.MainNetlist again instead of using m.
    CNetList& m = *g.MainNetlist;
    ASSERT_TRUE(m.WireTable->TableForm->IsVisible());

    // Wire rows hold the name in column 0 and the colour in column 1, so "W1 X RED" is expected as
    // W1 and RED. Both windows are already open here, so the checks on Shown prove that an import
    // refreshes a window it did not open.
    prompts().fileNames.enqueue(WritePid("[wires]\nW1 X RED\nW2 X BLUE ---\n[messages]\n1 Insert cable\n"));
    trigger("ID_ImportPID");
    // The list keeps growing through the test, so the import's dialog is the last of three. It has
    // to be an ASSERT because last() needs a list that is not empty.
    ASSERT_EQ(prompts().fileDialogs.size(), 3);
    // The capital H tells this name from harness.pid, the path queued as the answer: it follows
    // the open program, Harness.tvf, with the extension changed.
    EXPECT_EQ(prompts().fileDialogs.last().fileName, "Harness.pid");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Shown(*m.WireTable, 0), QStringList({"W1", "W2"}));
    EXPECT_EQ(Shown(*m.MessageTable, 1), QStringList({"Insert cable"}));
    EXPECT_TRUE(g.DataChanged);
    ASSERT_TRUE(tools->Tool("ID_Save")->isEnabled());

    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    // Without this check, the ProgramOpen test after the reopen could pass on a program that was
    // never closed.
    ASSERT_FALSE(g.ProgramOpen);
    // The program is reopened by way of the command line: the path is set first, then the timer
    // handler is called directly, so the test need not wait for a timer to fire.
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
    // Taken after the edit and before the import, so it is the exact state a failed import has to
    // leave behind.
    const QStringList wires = Stored(*g.MainNetlist->WireTable, 0);

    // The [wires] section is good and comes first; the failure is the "x" where [splices] wants a
    // number. So W1 has already been read when the import gives up, and the comparison of wires
    // below shows whether it was left in the table.
    prompts().fileNames.enqueue(WritePid("[wires]\nW1 X RED\n[splices]\nx W1\n"));
    trigger("ID_ImportPID");
    // Two prompts are expected, the reason and then the outcome. ASSERT stops the test before
    // shown[0] and shown[1] are indexed in a shorter list.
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

// One PID file holding every kind of line the import must take with care,
// imported through the main window: what lands in each table is compared
// with the file, and again after the program was saved and opened anew.
TEST_F(PIDImportEndToEnd, EveryCaseOfOneFileLandsWhereTheFileSays)
{
    auto& g = modGlobals::g();
    NewProgram("Harness.tvf");
    HoldColours({"RED", "BLUE"});
    // Opened before the import, as the check on Shown for MAIN's fixture rows further down reads
    // this window.
    trigger("ID_Fixture");
    CNetList& m = *g.MainNetlist;
    // Turns each row into one string of its first columns, trimmed and joined by "|", for example
    // "A1|RED|(none)". A failed comparison then prints whole rows, and an extra or missing row
    // shows up as well as a wrong cell.
    const auto texts = [](CTable& t, int columns) {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) cells << legacy::Trim(legacy::ToText(t.gridarray.Value(r, c)));
            out << cells.join('|');
        }
        return out;
    };
    // The file gives MAIN no wires, components or switches, so these must be the same after the
    // import. They also catch rows that stray into MAIN, such as the wire LOST, whose own netlist
    // is refused. Being plain string copies, they stay valid after the program is closed.
    const QStringList mainWires = texts(*m.WireTable, 3);
    const QStringList mainComponents = texts(*m.ComponentTable, 4);
    const QStringList mainSwitches = texts(*m.SwitchesTable, 3);
    // The three properties the file sets to refused values. Their values before the import are
    // kept to show that a refusal leaves the old value in place.
    const QString param = "SwitchType DwellTime TestVoltage";
    QStringList before;
    for (const QString& name : param.split(' ')) before << legacy::ToText(g.ParamList->Val(name));

    // The numbers at the right are the line numbers the expected messages quote, so a line
    // inserted in the middle shifts every number after it. The sections at the end have no numbers
    // because no message quotes them; they name N1, N2 and MAIN a second time, and this must add
    // connectors without emptying the tables filled earlier. The literal is split after \x9F
    // because the "e" that follows would otherwise be read as part of the hex escape.
    const QByteArray file = "\xEF\xBB\xBF[netlist]\n"                 // 1: begins with the UTF-8 mark
                            "N1\n"                                    // 2
                            "[wires]\n"                               // 3
                            "A1 X RED\n"                              // 4
                            "A2 X BLUE ---\n"                         // 5
                            "; A3 is left out\n"                      // 6
                            "A3 X RED\n"                              // 7
                            "[pins]\n"                                // 8
                            "J1 1 A1\n"                               // 9
                            "J1 2 *UNC*\n"                            // 10
                            "[components]\n"                          // 11
                            "RESISTOR 1 A1 A2 1\n"                    // 12
                            "[switches]\n"                            // 13
                            "J1 S1 C1\n"                              // 14
                            "[fixture]\n"                             // 15
                            "1 J1 1\n"                                // 16
                            "MAIN\n"                                  // 17: N1 has rows of its own
                            "[netlist]\n"                             // 18
                            "N2\n"                                    // 19
                            "[components]\n"                          // 20
                            "diom 2 B1 B2 1\n"                        // 21
                            "RESISTOR -1 B1 B2 1\n"                   // 22: refused
                            "[switches]\n"                            // 23
                            "J2 S2 C2\n"                              // 24
                            "[fixture]\n"                             // 25
                            "MAIN\n"                                  // 26: N2 uses MAIN's fixture
                            "[netlist]\n"                             // 27
                            "MAIN\n"                                  // 28
                            "[fixture]\n"                             // 29
                            "3 J9 1\n"                                // 30
                            "MAIN\n"                                  // 31: MAIN never uses itself
                            "[netlist]\n"                             // 32
                            "BAD,NAME\n"                              // 33: refused
                            "[wires]\n"                               // 34
                            "LOST X RED\n"                            // 35: with its netlist
                            "[netlist]\n"                             // 36
                            "A NAME LONGER THAN TWENTY\n"             // 37: refused
                            "[netlist]\n"                             // 38
                            "Small_Caps\n"                            // 39
                            "[connectors]\n"                          // 40
                            "J1 -2 0 0 0 - x -1\n"                    // 41: refused
                            "J2 10 0 0 0 - x 1-999\n"                 // 42: refused
                            "J3 10 0 0 0 - x 1-5\n"                   // 43
                            "[splices]\n"                             // 44
                            "-1 W1\n"                                 // 45: refused
                            "2 W2\n"                                  // 46
                            "[properties]\n"                          // 47
                            "SwitchType 99\n"                         // 48: refused
                            "DwellTime -5\n"                          // 49: refused
                            "TestVoltage 1e300\n"                     // 50: refused
                            "Customer Gr\xC3\xBC\xC3\x9F" "e GmbH\n"  // 51: UTF-8 text
                            // The connectors the pins, switches and
                            // fixture rows above name.
                            "[netlist]\nN1\n[connectors]\nJ1 2 1 0 0 - x -1\n"
                            "[netlist]\nN2\n[connectors]\nJ2 2 1 0 0 - x -1\n"
                            "[netlist]\nMAIN\n[connectors]\nJ9 2 0 0 0 - x -1\n";
    prompts().fileNames.enqueue(WritePid(file));
    trigger("ID_ImportPID");

    const QString chars = "holds a character no netlist name may hold (! \" ' , ~ a control character or one "
                          "a program file cannot hold).";
    const QString rest = " The table sections up to the next netlist section are not imported either.";
    const std::pair<int, QString> refused[] = {
        {22, "[components]) is not imported: the value -1 is refused: Number must be Greater Than or Equal To 1!"},
        {33, "[netlist]) is not imported: the netlist name \"BAD,NAME\" " + chars + rest},
        {37, "[netlist]) is not imported: the netlist name \"A NAME LONGER THAN TWENTY\" is longer than the 20 "
             "characters a netlist name may have." + rest},
        {41, "[connectors]) is not imported: the value -2 is refused: Number must be Greater Than or Equal To 0!"},
        {42, "[connectors]) is not imported: the value 999 is refused: Number must be Less Than or Equal To 127!"},
        {45, "[splices]) is not imported: the value -1 is refused: Number must be Greater Than or Equal To 1!"},
        {48, "[properties]) is not imported: SwitchType 99 is refused: Switch Type Must Be 1, 2 or 3"},
        {49, "[properties]) is not imported: DwellTime -5 is refused: Enter Positive Real Number"},
        // "1e300" is no number the box's keys type.
        {50, "[properties]) is not imported: TestVoltage 1e300 is refused: Enter Real Number"},
    };
    QStringList expected;
    for (const auto& [line, text] : refused) expected << QString("Line %1 of the PID file (section ").arg(line) + text;
    expected << "The PID file was imported; these lines of it were left out:\r\n\r\n"
                "Section [wires] (line 3): 1 data line after a comment line.\r\n"
                "Section [fixture] (line 15): the line \"MAIN\" (line 17), as the section holds fixture rows of its "
                "own.\r\n"
                "Section [fixture] (line 29): the line \"MAIN\" (line 31), as \"MAIN\" cannot use its own fixture.";
    QStringList shown;
    // The lines refused are told in one message: each as its details list it.
    shown = prompts().TextsListedOut();
    EXPECT_EQ(shown, expected);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
    // Tabs follow the order in which the file first names the netlists. The two refused names get
    // no tab, and Small_Caps appears in capitals.
    EXPECT_EQ(shell::tabStrip().Captions(), QStringList({"MAIN", "N1", "N2", "SMALL_CAPS"}));
    // MAIN's fixture window shows its rows, MAIN's own.
    EXPECT_EQ(Shown(*m.FixtureTable, 0), QStringList({"0-003"}));

    // A wire without a stripe colour holds "(none)", which the program file
    // writes as 0 and gives back as "(none)".
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        QStringList netlists;
        for (CNetList* n : g.NetlistCollection.Items()) netlists << n->NetlistName();
        ASSERT_EQ(netlists, QStringList({"MAIN", "N1", "N2", "SMALL_CAPS"}));
        // Inside this lambda main is the MAIN netlist and hides the fixture's main, the window
        // whose CommandLine is set further down.
        CNetList& main = *g.MainNetlist;
        CNetList& n1 = *modNetlists::GetNetlist("N1");
        CNetList& n2 = *modNetlists::GetNetlist("N2");
        CNetList& blanks = *modNetlists::GetNetlist("SMALL_CAPS");
        EXPECT_EQ(texts(*main.WireTable, 3), mainWires);
        EXPECT_EQ(texts(*main.ComponentTable, 4), mainComponents);
        EXPECT_EQ(texts(*main.SwitchesTable, 3), mainSwitches);
        EXPECT_FALSE(main.FixtureTable->gridMain);
        EXPECT_EQ(texts(*main.FixtureTable, 3), QStringList({"0-003|J9|1"}));

        EXPECT_EQ(texts(*n1.WireTable, 3), QStringList({"A1|RED|(none)", "A2|BLUE|(none)"}));
        // The file's *UNC* in place of a wire name is held as "(none)".
        EXPECT_EQ(texts(*n1.PinTable, 3), QStringList({"J1|1|A1", "J1|2|(none)"}));
        EXPECT_EQ(texts(*n1.ComponentTable, 4), QStringList({"RESISTOR|1|A1|A2"}));
        EXPECT_EQ(texts(*n1.SwitchesTable, 3), QStringList({"J1|S1|C1"}));
        EXPECT_FALSE(n1.FixtureTable->gridMain);
        // N1's section has a row and the line "MAIN". The row wins: it is the only one in the
        // table, and gridMain stays false.
        EXPECT_EQ(texts(*n1.FixtureTable, 3), QStringList({"0-001|J1|1"}));

        EXPECT_EQ(texts(*n2.ComponentTable, 4), QStringList({"DIODE|2|B1|B2"}));
        EXPECT_EQ(texts(*n2.SwitchesTable, 3), QStringList({"J2|S2|C2"}));
        // The counterpart of N1: a fixture section holding only "MAIN" sets gridMain.
        EXPECT_TRUE(n2.FixtureTable->gridMain);
        EXPECT_EQ(n2.WireTable->RowCount(), 0);

        // The range "1-5" is split over the last two columns. J1 and J2 are refused for a value
        // out of range, yet J3 after them still comes in.
        EXPECT_EQ(texts(*blanks.ConnectorTable, 5), QStringList({"J3|10|0|1|5"}));
        EXPECT_EQ(texts(*blanks.SpliceTable, 2), QStringList({"2|W2"}));
        EXPECT_EQ(blanks.WireTable->RowCount(), 0);

        QStringList after;
        for (const QString& name : param.split(' ')) after << legacy::ToText(g.ParamList->Val(name));
        EXPECT_EQ(after, before);
        // Customer follows three refused lines in the same section, so this also shows that a
        // refusal does not end the section. The two-byte letters must arrive as single characters,
        // both now and after the program file was read back.
        EXPECT_EQ(legacy::ToText(g.ParamList->Val("Customer")), QString::fromUtf8("Grüße GmbH"));
        // No line of the file sets LampPin; it has to read 1 both times.
        EXPECT_EQ(legacy::ToText(g.ParamList->Val("LampPin")), "1");
    };
    compare("imported");

    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/Harness.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    compare("saved and opened again");
}

// A sequence branch of 0 (DBNZS takes it: it names no line) comes in as 0;
// a later file that replaces the messages changes the texts the sequence
// window shows on its message lines at once. Both stay through Save and
// reopen.
TEST_F(PIDImportEndToEnd, ABranchOfZeroStaysAndMessageLinesShowTheNewMessages)
{
    auto& g = modGlobals::g();
    NewProgram("Harness.tvf");
    // The file numbers its sequence lines from 0, the table from 1, so a branch moves with its
    // target: DBNZS 1 names the second line and becomes DBNZS 2. DBNZS 0 must stay 0 even though
    // the file has a line numbered 0, which would otherwise turn it into 1.
    prompts().fileNames.enqueue(
        WritePid("[messages]\n1 Old text\n[sequence]\n0 BEEP\n1 MESSAGE 1\n2 DBNZS 0\n3 DBNZS 1\n"));
    trigger("ID_ImportPID");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    // Opened between the two imports, so that the second one has to change a window already on
    // screen.
    trigger("ID_Sequence");
    CNetList& m = *g.MainNetlist;
    ASSERT_TRUE(m.SequenceTable->TableForm && m.SequenceTable->TableForm->IsVisible());
    EXPECT_EQ(SequenceLines(), QStringList({"1 BEEP", "2 MESSAGE 1", "3 DBNZS 0", "4 DBNZS 2"}));
    // Column 3 of the sequence table holds the message's text. value(1) gives an empty string if
    // the row is missing, so the check fails without indexing past the end.
    EXPECT_EQ(Shown(*m.SequenceTable, 3).value(1), "Old text");

    // This file has no [sequence] section, so the sequence lines must stay while the text they
    // show changes. Table and window are checked separately below, as one could be updated without
    // the other.
    prompts().fileNames.enqueue(WritePid("[messages]\n1 New text\n"));
    trigger("ID_ImportPID");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Stored(*m.SequenceTable, 3).value(1), "New text");
    EXPECT_EQ(Shown(*m.SequenceTable, 3).value(1), "New text");

    SaveCloseReopen();
    EXPECT_EQ(SequenceLines(), QStringList({"1 BEEP", "2 MESSAGE 1", "3 DBNZS 0", "4 DBNZS 2"}));
    EXPECT_EQ(Stored(*g.MainNetlist->SequenceTable, 3).value(1), "New text");
}

// A PID file with the UTF-8 mark may hold characters a program file cannot:
// their lines are refused by line and section, as any refused line, and
// what is imported saves and reads back as it was.
TEST_F(PIDImportEndToEnd, TextAProgramFileCannotHoldIsRefusedByLine)
{
    auto& g = modGlobals::g();
    NewProgram("Harness.tvf");
    HoldColours({"RED"});
    prompts().fileNames.enqueue(WritePid("\xEF\xBB\xBF"
                                         "[wires]\n"                             // 1
                                         "W\xCE\xA9" "1 X RED\n"                 // 2: refused
                                         "W\xE4\xB8\xAD" "2 X RED\n"             // 3: refused
                                         "W\xE2\x82\xAC" "3 X RED\n"             // 4
                                         "[messages]\n"                          // 5
                                         "1 R=100\xCE\xA9 end\n"                 // 6: refused
                                         "[netlist]\n"                           // 7
                                         "N\xCE\xBB\n"));                        // 8: refused
    trigger("ID_ImportPID");
    // Each arg() fills the lowest numbered marker left, so the line number goes in first and the
    // section second. The other text has a %1 of its own and is filled separately before the two
    // are joined.
    const QString prefix = "Line %1 of the PID file (section %2) is not imported: ";
    const QString text = "a text of it holds the character \"%1\", which a program file cannot hold.";
    QStringList shown;
    // The lines refused are told in one message: each as its details list it.
    shown = prompts().TextsListedOut();
    // The file spells the last name with a small lambda, while the message quotes it with a
    // capital one: the name is put in capitals before it is reported.
    EXPECT_EQ(shown, QStringList({prefix.arg(2).arg("[wires]") + text.arg(QStringLiteral("Ω")),
                                  prefix.arg(3).arg("[wires]") + text.arg(QStringLiteral("中")),
                                  prefix.arg(6).arg("[messages]") + text.arg(QStringLiteral("Ω")),
                                  prefix.arg(8).arg("[netlist]") +
                                      QStringLiteral("the netlist name \"NΛ\" holds a character no netlist name may "
                                                     "hold (! \" ' , ~ a control character or one a program file "
                                                     "cannot hold). The table sections up to the next netlist "
                                                     "section are not imported either.")}));
    // The only row: the refused wires leave neither blank rows nor names with a substituted
    // character.
    EXPECT_EQ(Stored(*g.MainNetlist->WireTable, 0), QStringList{QStringLiteral("W€3")});
    EXPECT_TRUE(Messages().isEmpty());
    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    main->CommandLine = path("Programs/Harness.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Stored(*g.MainNetlist->WireTable, 0), QStringList{QStringLiteral("W€3")});
}

// One PID file holding each case of the sequence, netlist, fixture and
// repeated sections, imported with another netlist's tab chosen: every table
// is compared with the file, and again after the program was saved and
// opened anew.
TEST_F(PIDImportEndToEnd, AFileOfEveryCaseFillsTheNetlistsItNamesAndOnlyThose)
{
    auto& g = modGlobals::g();
    NewProgram("Harness.tvf");
    HoldColours({"RED", "BLUE", "GRN"});
    // The test chooses a netlist by clicking its tab, so the window gets its frame and is shown
    // first.
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    // MAIN's rows, imported first with MAIN's tab chosen.
    prompts().fileNames.enqueue(WritePid("[wires]\nW1 X RED\nW2 X BLUE\n[components]\nRESISTOR 1 W1 W2 1\n"
                                         "[connectors]\nJ1 2 0 0 0 - x -1\n[fixture]\n1 J1 1\n2 J1 2\n"));
    trigger("ID_ImportPID");
    ASSERT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    QString n1 = "N1";
    modNetlistTabs::AddNetlist(n1);
    ClickTab("N1");
    // The second file begins with sections before any [netlist], and these fill the current
    // netlist. If the click had not switched to N1, they would go to MAIN and the later checks
    // would mislead.
    ASSERT_EQ(g.CurrentNetlist, modNetlists::GetNetlist("N1"));

    prompts().fileNames.enqueue(WritePid("[wires]\n"               // 1: the netlist on screen
                                         "A1 X RED\n"              // 2
                                         "A2 X BLUE\n"             // 3
                                         "[components]\n"          // 4: the same netlist
                                         "RESISTOR 1 A1 A2 1\n"    // 5
                                         "[wires]\n"               // 6: replaces lines 2-3
                                         "A3 X GRN\n"              // 7
                                         "[netlist]\n"             // 8: no name
                                         "; harness B\n"           // 9
                                         "NB\n"                    // 10
                                         "[wires]\n"               // 11: with the unnamed netlist
                                         "B1 X RED\n"              // 12
                                         "[netlist]\n"             // 13
                                         "MAIN\n"                  // 14
                                         "[fixture]\n"             // 15: no rows of its own
                                         "MAIN\n"                  // 16
                                         "[sequence]\n"            // 17
                                         "1 CONTINUITY MAIN\n"     // 18
                                         "2 GOTO 5\n"              // 19: to the message
                                         "3 BEEP\n"                // 20
                                         "5 MESSAGE 1\n"           // 21
                                         "6 END\n"                 // 22
                                         "[messages]\n"            // 23
                                         "1 Insert cable\n"));     // 24
    trigger("ID_ImportPID");
    QStringList shown;
    // The lines refused are told in one message: each as its details list it.
    shown = prompts().TextsListedOut();
    EXPECT_EQ(shown, QStringList({"Line 8 of the PID file (section [netlist]) is not imported: the netlist section "
                                  "names no netlist (its next line is no data line). The table sections up to the "
                                  "next netlist section are not imported either.",
                                  "The PID file was imported into the netlist \"N1\", the netlist on screen: its "
                                  "sections before any netlist section filled that netlist's tables.\r\n\r\n"
                                  "These lines of it were left out:\r\n\r\n"
                                  "Section [wires] (line 6): it replaces the rows of section [wires] (line 1) "
                                  "(lines 2-3).\r\n"
                                  "Section [netlist] (line 8): 1 data line after a comment line.\r\n"
                                  "Section [fixture] (line 15): the line \"MAIN\" (line 16), as \"MAIN\" cannot use "
                                  "its own fixture."}));
    const auto texts = [](CTable& t, int columns) {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) cells << legacy::Trim(legacy::ToText(t.gridarray.Value(r, c)));
            out << cells.join('|');
        }
        return out;
    };
    // Finds the netlists again on each call, since it is used both before the close and after the
    // reopen. The list of names also proves that no netlist NB was made.
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        QStringList netlists;
        for (CNetList* n : g.NetlistCollection.Items()) netlists << n->NetlistName();
        ASSERT_EQ(netlists, QStringList({"MAIN", "N1"}));
        CNetList& m = *g.MainNetlist;
        CNetList& n = *modNetlists::GetNetlist("N1");
        EXPECT_EQ(texts(*m.WireTable, 2), QStringList({"W1|RED", "W2|BLUE"}));
        EXPECT_EQ(texts(*m.ComponentTable, 4), QStringList({"RESISTOR|1|W1|W2"}));
        EXPECT_EQ(m.SwitchesTable->RowCount(), 0);
        EXPECT_FALSE(m.FixtureTable->gridMain);
        EXPECT_EQ(texts(*m.FixtureTable, 3), QStringList({"0-001|J1|1", "0-002|J1|2"}));
        // Only the last [wires] section counts: A3 alone, not A1, A2 and A3 together. The
        // component row keeps A1 and A2 all the same.
        EXPECT_EQ(texts(*n.WireTable, 2), QStringList({"A3|GRN"}));
        EXPECT_EQ(texts(*n.ComponentTable, 4), QStringList({"RESISTOR|1|A1|A2"}));
        // The line the file numbers 5 is the fourth of its section, so GOTO 5 becomes GOTO 4 and
        // still leads to the message.
        EXPECT_EQ(SequenceLines(), QStringList({"1 CONTINUITY MAIN", "2 GOTO 4", "3 BEEP", "4 MESSAGE 1", "5 END"}));
        EXPECT_EQ(Messages(), QStringList({"Insert cable"}));
    };
    compare("imported");
    // N1 was on screen when the import began; afterwards MAIN is the current netlist.
    EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
    trigger("ID_Sequence");
    EXPECT_EQ(Shown(*g.MainNetlist->SequenceTable, 0), QStringList({"1", "2", "3", "4", "5"}));
    // Column 2 holds what the instruction works on: the netlist of CONTINUITY in the first line
    // and the renumbered target of GOTO in the second.
    EXPECT_EQ(Shown(*g.MainNetlist->SequenceTable, 2).mid(0, 2), QStringList({"MAIN", "4"}));

    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/Harness.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    compare("saved and opened again");
}

// A file the import refuses (a section beyond its rows) says where and why
// and leaves the program as it was.
TEST_F(PIDImportEndToEnd, ARefusedFileNamesTheLineAndChangesNothing)
{
    const struct {
        const char* what;
        QByteArray file;
        QString failure;
    } cases[] = {
        {"5001 wires", "[messages]\n1 x\n[wires]\n" + QByteArray("W X R\n").repeated(5001),
         "Failure reading PID file at [wires], line 5004: the section holds more than the 5000 rows its table takes"},
    };
    auto& g = modGlobals::g();
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a program file of its own, Kept1.tvf for the first, so no case reads back
        // what another one saved.
        const QString name = QString("Kept%1.tvf").arg(++i);
        NewProgram(name);
        EditMessage("MY UNSAVED EDIT");
        const QStringList wires = Stored(*g.MainNetlist->WireTable, 0);
        const QStringList sequence = SequenceLines();
        // Prompts from the setup or an earlier case would upset the count of two and the indexes
        // used below.
        prompts().shown.clear();
        prompts().fileNames.enqueue(WritePid(c.file));
        trigger("ID_ImportPID");
        ASSERT_EQ(prompts().shown.size(), 2);
        EXPECT_EQ(prompts().shown[0].text, c.failure);
        EXPECT_EQ(prompts().shown[1].text, "PID File Not Imported");
        // Saving after the refusal and reading the file back shows that the program on disk, too,
        // has the old wires and sequence and the unsaved edit.
        trigger("ID_Save");
        trigger("ID_Close");
        main->CommandLine = path("Programs/" + name);
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
        EXPECT_EQ(Stored(*g.MainNetlist->WireTable, 0), wires);
        EXPECT_EQ(SequenceLines(), sequence);
        EXPECT_EQ(Messages(), QStringList({"MY UNSAVED EDIT"}));
        // Leaves no program open for the next pass of the loop, which starts with NewProgram.
        trigger("ID_Close");
    }
}

// A branch the file cannot place (to no line of its section) keeps its line
// as written: the file is imported, the note quotes the line as it is
// stored, and it is saved and read back so.
TEST_F(PIDImportEndToEnd, ABranchToNoLineOfTheSectionIsKeptAsTheNoteSays)
{
    auto& g = modGlobals::g();
    NewProgram("Branch.tvf");
    prompts().shown.clear();
    prompts().fileNames.enqueue(WritePid("[messages]\n1 Insert\n[sequence]\n10 BEEP\n20 GOTO 25\n30 END\n"));
    trigger("ID_ImportPID");
    ASSERT_FALSE(prompts().shown.isEmpty());
    // Only the heading is checked here; the noted line itself is compared below. The ASSERT before
    // it is needed because first() must not be called on an empty list.
    EXPECT_TRUE(prompts().shown.first().text.startsWith("The PID file was imported; these lines of it are kept as "
                                                        "noted:\r\n"))
        << prompts().shown.first().text.toStdString();
    EXPECT_EQ(prompts().TextsListedOut(),
              QStringList{"Line 5 of the PID file (section [sequence]): sequence line 2 (GOTO 25) branches to a line "
                          "the sequence does not have; it is kept as it is."});
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would split it into several macro arguments.
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 GOTO 25", "3 END"}));
    trigger("ID_Save");
    trigger("ID_Close");
    main->CommandLine = path("Programs/Branch.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    // The branch to a missing line must survive the program file as well, neither dropped nor
    // changed on reading.
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 GOTO 25", "3 END"}));
    trigger("ID_Close");
}
