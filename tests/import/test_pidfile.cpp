// The import of PID files into the open program: small PID files written
// here, each with the tables it must give, and damaged ones that must change
// nothing.
#include "core/CommandRegistry.h"
#include "core/ProgramCommands.h"
#include "import/ImportPIDFile.h"
#include "import/RegisterImport.h"
#include "import/modPIDFile.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "zev/ZevLists.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Cell(const CTable& t, int row, int col) { return legacy::ToText(t.gridarray.Value(row, col)); }

// The sequence's lines, each as "number command parameter".
QStringList SequenceLines(const CNetList& main)
{
    QStringList lines;
    const CTable& t = *main.SequenceTable;
    for (int r = 1; r <= t.RowCount(); ++r)
        lines << legacy::Trim(Cell(t, r, 0) + " " + Cell(t, r, 1) + " " + Cell(t, r, 2));
    return lines;
}

// The rows of a table, each as "cell|cell|..." over the given columns.
QStringList Rows(const CTable& t, int columns) { return testsupport::JoinedRows(t.gridarray, columns); }

// Everything an import may change, as text: netlists with their type, every
// table's cells, the fixture link, the program-file properties, the current
// netlist and the flags.
QStringList Snapshot()
{
    auto& g = modGlobals::g();
    QStringList out;
    for (CNetList* n : g.NetlistCollection.Items()) {
        out << "netlist " + n->NetlistName() + " type " + QString::number(n->netlistType);
        for (qint16 id = 1; id <= 15; ++id) {
            const CTable* t = n->GetTable(id);
            if (!t) continue;
            out << QString("table %1 rows %2").arg(id).arg(t->RowCount());
            out << Rows(*t, t->gridColumns);
        }
        out << QString("gridMain %1").arg(n->FixtureTable->gridMain);
        for (int r = 1; r <= n->gridarray.RowCount(); ++r)
            out << legacy::ToText(n->gridarray.Value(r, 0)) + "|" + legacy::ToText(n->gridarray.Value(r, 1));
    }
    for (const CParameter* p : g.ParamList->FileProperties()) out << p->Name + "=" + legacy::ToText(p->Value);
    out << "current " + (g.CurrentNetlist ? g.CurrentNetlist->NetlistName() : QString("-"));
    out << QString("open %1 changed %2 since %3").arg(g.ProgramOpen).arg(g.DataChanged).arg(g.ChangedSinceCompile);
    return out;
}

// A window that counts how often it was asked to show its rows again.
class CountingWindow : public NullTableWindow {
public:
    using NullTableWindow::NullTableWindow;
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class PIDImport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    testsupport::FakePorts ports;

    void SetUp() override
    {
        modGlobals::ResetState();
        tablewindows::installWindowFactory(
            [](CTable& t) -> std::unique_ptr<ITableWindow> { return std::make_unique<CountingWindow>(&t); });
        commands::clearHandlers();
        OpenProgram("/work/Harness7.tvf");
    }
    void TearDown() override
    {
        modFileManagement::CloseProgram();
        modGlobals::ResetState();
        tablewindows::installWindowFactory(nullptr);
        core::installProgramCommands(nullptr);
        commands::clearHandlers();
    }

    // An open program of "MAIN" with a few rows, unchanged.
    static void OpenProgram(const QString& path)
    {
        modGlobals::ResetState();
        auto& g = modGlobals::g();
        CNetList* main = testsupport::MakeMainNetlist();
        g.ParamList->LoadDirectoryParameters(0);
        g.ProgramFilePath = path;
        g.ProgramOpen = true;
        modFileManagement::LoadSystemSequenceList(path);
        testsupport::SetRows(*main->ColorTable, {{1, "RED", 0, 0}, {2, "BLUE", 0, 0}});
        testsupport::SetRows(*main->WireTable, {{"OLD1", "RED", "(none)", 0, 0}});
        // The connectors the pin, switch and fixture lines name.
        testsupport::SetRows(*main->ConnectorTable,
                             {{"J1", 24, 0, 0, 0, "", 0, 0}, {"J2", 24, 0, 0, 0, "", 0, 0}, {"J3", 24, 0, 0, 0, "", 0, 0}});
        g.ParamList->SetVal("Notes", QString("first note"));
        modGlobals::ClearDataChanged();
        g.ChangedSinceCompile = false;
    }

    QString Write(const QByteArray& text, const QString& name = "t.pid")
    {
        const QString p = dir.path() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(text), text.size());
        f.close();
        return p;
    }
    int Import(const QByteArray& text) { return modPIDFile::ImportPIDFile(Write(text)); }

    static CNetList& Main() { return *modGlobals::g().MainNetlist; }
    static CNetList* Net(const QString& name) { return modNetlists::GetNetlist(name); }
    static QString Param(const char* name) { return legacy::ToText(modGlobals::g().ParamList->Val(name)); }
    // The texts shown, the lines refused given each as its own (the import
    // tells them in one message, every one in its details).
    QStringList Texts() const { return ports.prompts->TextsListedOut(); }
};

// ---------------------------------------------------------------- the sections

TEST_F(PIDImport, EachSectionFillsItsTable)
{
    ASSERT_EQ(Import("; a PID file\n"
                     "[wires]\n"
                     "W1 X RED ---\n"
                     "W2\tX\tBLUE\tGREEN\n"
                     "W3 X RED\n"
                     "[PINS]\n"
                     "J1 1 W1\n"
                     "J1 2 *UNC*\n"
                     "J1 3 *unc*\n"
                     "[Connectors]\n"
                     "J1 24 1 0 0 - x -1\n"
                     "J2 12 2 1 0 A3 x 1-5\n"
                     "[wirecolor]\n"
                     "RED 2\n"
                     "WHITE 7\n"
                     "[testparameters]\n"
                     "3 11.5 0.1 2 4\n"
                     "16 1 1 1 1\n"
                     "[messages]\n"
                     "12 Insert cable\n"
                     "  13\tPress  start  \n"
                     "[components]\n"
                     "diom 1 W1 W2 3\n"
                     "resm 2 W2 W3 4\n"
                     "[splices]\n"
                     "4 W3\n"
                     "[groups]\n"
                     "G1 J1 1 x RED\n"
                     "[fixture]\n"
                     "main\n"
                     "5 J1 1\n"
                     "[switches]\n"
                     "J1 S1 C1\n"
                     "[reverse]\n"
                     "1 J1 1 J2 2\n"
                     "[sequence]\n"
                     "1 CONT\n"
                     "[end]\n"
                     "[wires]\n"
                     "LOST X RED\n"),
              modPIDFile::Imported);
    CNetList& m = Main();
    EXPECT_EQ(Rows(*m.WireTable, 3), QStringList({"W1|RED|(none)", "W2|BLUE|GREEN", "W3|RED|(none)"}));
    EXPECT_EQ(Rows(*m.PinTable, 3), QStringList({"J1|1|W1", "J1|2|(none)", "J1|3|*unc*"}));
    EXPECT_EQ(Rows(*m.ConnectorTable, 6), QStringList({"J1|24|1|0|0|", "J2|12|3|1|5|A3"}));
    // The colours the wires name that the colour section lacks are added,
    // with the next free numbers.
    EXPECT_EQ(Rows(*m.ColorTable, 2), QStringList({"2|RED", "7|WHITE", "1|BLUE", "3|GREEN"}));
    ASSERT_EQ(m.TestParameterTable->RowCount(), 15);
    for (int r = 1; r <= 15; ++r)
        EXPECT_EQ(Cell(*m.TestParameterTable, r, 0), r == 3 ? "3" : "") << "row " << r;
    EXPECT_EQ(Rows(*m.TestParameterTable, 5)[2], "3|11.5|0.1|2|4");
    EXPECT_EQ(Rows(*m.MessageTable, 2), QStringList({"12|Insert cable", "13|Press  start"}));
    EXPECT_EQ(Rows(*m.ComponentTable, 8),
              QStringList({"DIODE|1|W1|W2|0|0|0|3", "RESISTOR|2|W2|W3|0|0|0|4"}));
    EXPECT_EQ(Rows(*m.SpliceTable, 2), QStringList({"4|W3"}));
    EXPECT_EQ(Rows(*m.GroupTable, 5), QStringList({"G1|J1|1|RED|(none)"}));
    // "MAIN" cannot use its own fixture: the line is ignored, the row kept.
    EXPECT_FALSE(m.FixtureTable->gridMain);
    ASSERT_EQ(m.FixtureTable->RowCount(), 1);
    EXPECT_EQ(Cell(*m.FixtureTable, 1, 0), "0-005");
    // J2's three switches, which no line gives, are made as the Connectors
    // window makes them.
    EXPECT_EQ(Rows(*m.SwitchesTable, 3), QStringList({"J1|S1|C1", "J2|DS1|COM", "J2|DS2|COM", "J2|DS3|COM"}));
    EXPECT_EQ(Rows(*m.ReverseTable, 5), QStringList({"1|J1|1|J2|2"}));
    EXPECT_EQ(Rows(*m.SequenceTable, 2), QStringList({"1|CONT"}));
    // The connector and switch sections set their parameters.
    EXPECT_EQ(Param("LampPin"), "1");
    EXPECT_EQ(Param("GridLocation"), "1");
    EXPECT_EQ(Param("Switches"), "1");
    // The notes end with the import line; MAIN is current, the program changed since its compile.
    EXPECT_TRUE(Param("Notes").startsWith("first note\r\nImported from .PID file on ")) << Param("Notes").toStdString();
    EXPECT_TRUE(Param("Notes").contains(QRegularExpression(" at \\d\\d:\\d\\d [AP]M\\.$")));
    EXPECT_EQ(modGlobals::g().CurrentNetlist, &Main());
    EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);
    // The lines no table takes are named: a test parameter beyond 15, and
    // what follows the end; and the colours added.
    EXPECT_EQ(Texts(), QStringList({"Line 18 of the PID file (section [testparameters]) is not imported: the test "
                                    "parameter number 16 is not one of 1 to 15.",
                                    "The wire and group lines of the PID file name colors the color table did not "
                                    "hold; they were added to it:\r\n   BLUE, GREEN",
                                    "The PID file was imported; these lines of it were left out:\r\n\r\n"
                                    "Section [fixture] (line 29): the line \"MAIN\" (line 30), as \"MAIN\" cannot "
                                    "use its own fixture.\r\n"
                                    "After [end] (line 38): 1 data line."}))
        << Texts().join("\n").toStdString();
}

TEST_F(PIDImport, ConnectorWithoutLampOrGridLeavesTheirParameters)
{
    ASSERT_EQ(Import("[block]\nJ1 24 0 0 0 - x -1\n"), modPIDFile::Imported);
    EXPECT_EQ(Param("LampPin"), "0");
    EXPECT_EQ(Param("GridLocation"), "0");
    EXPECT_EQ(Param("Switches"), "0");
}

TEST_F(PIDImport, HeaderLinesBecomeMessagesFrom101AndAMessageSectionReplacesThem)
{
    ASSERT_EQ(Import("[header]\nFirst line\n  second  line\n\n"), modPIDFile::Imported);
    // A blank line is a message without its text, which the window refuses.
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList({"101|First line", "102|second  line"}));
    EXPECT_EQ(Texts(), QStringList({"Line 4 of the PID file (section [header]) is not imported: a required value is "
                                    "missing: Valid value must be entered!"}));
    ASSERT_EQ(Import("[header]\nFirst line\n[message]\n5 five\n"), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList({"5|five"}));
}

TEST_F(PIDImport, PropertiesSetProgramFileParametersOnly)
{
    const QString pidFolder = Param("PIDDirectory");
    const QString switchType = Param("SwitchType");
    ASSERT_EQ(Import("[properties]\n"
                     "   PartNumber \t  PN 100-A  \n"
                     "Customer\tACME Corp\n"
                     "TestVoltage 11.5\n"
                     "group True\n"
                     "DwellTime 3\n"
                     "SwitchType abc\n"
                     "NoSuchName 5\n"
                     "PIDDirectory /tmp/x\n"
                     "\n"
                     "Notes from PID\n"),
              modPIDFile::Imported);
    EXPECT_EQ(Param("PartNumber"), "PN 100-A");
    EXPECT_EQ(Param("Customer"), "ACME Corp");
    EXPECT_EQ(Param("TestVoltage"), "11.5");
    EXPECT_EQ(Param("Group"), "True");
    EXPECT_EQ(Param("DwellTime"), "3");
    EXPECT_EQ(Param("SwitchType"), switchType);  // not a number: unchanged
    EXPECT_EQ(Param("PIDDirectory"), pidFolder);
    EXPECT_TRUE(Param("Notes").startsWith("from PID\r\nImported from .PID file on "));
}

// The dwell time is a decimal, as the file settings keep it: a whole number
// would make 0.5 a 0 and the default 0.1 a 0, which the settings refuse.
TEST_F(PIDImport, TheDwellTimeKeepsItsDecimals)
{
    for (const char* dwell : {"0.5", "0.1", "4.5"}) {
        ASSERT_EQ(Import(QByteArray("[properties]\nDwellTime ") + dwell + "\n"), modPIDFile::Imported) << dwell;
        EXPECT_EQ(modGlobals::g().ParamList->Val("DwellTime").toFloat(), QString(dwell).toFloat()) << dwell;
    }
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(" / ").toStdString();
}

TEST_F(PIDImport, NetsFillTheManualNetlistOnly)
{
    ASSERT_EQ(Import("[nets]\nNET1 WCM 1 2\n"
                     "[netlist]\nMANUAL NETLISTS\n"
                     "[nets]\n"
                     "NET1 WCM 1 2 3 4 5 ' x\n"
                     "NET2\tWCM\t'only a note\n"
                     "NET3 WCM 7 'it's here\n"),
              modPIDFile::Imported);
    EXPECT_EQ(Main().CodeTable->RowCount(), 0);
    CNetList* manual = Net("MANUAL NETLISTS");
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->netlistType, 1);
    EXPECT_EQ(Param("ManualNet"), "1");
    EXPECT_EQ(Rows(*manual->CodeTable, 4),
              QStringList({"NET1|WCM|1 2 3 4|x", "NET2|WCM||only a note", "NET3|WCM|7|it's here"}));
}

TEST_F(PIDImport, ReaderRulesOfLinesHeadersAndComments)
{
    struct Case {
        const char* name;
        QByteArray file;
        QStringList wires;
    };
    const Case cases[] = {
        {"header in capitals", "[WIRES]\nA X R\n", {"A"}},
        {"header in mixed case", "[Wires]\nA X R\n", {"A"}},
        {"a comment swallows the data lines after it", "[wires]\nA X R\n; note\nB X R\n", {"A"}},
        {"a comment before the section is skipped", ";x\n[wires]\nA X R\n", {"A"}},
        {"data lines before the first header are ignored", "B X R\n[wires]\nA X R\n", {"A"}},
        {"a header on the last line is ignored", "[wires]\nA X R\n[pins]", {"A"}},
        {"the second wire section replaces the first", "[wires]\nA X R\n[wire]\nB X R\nC X R\n", {"B", "C"}},
        {"everything after [end] is ignored", "[wires]\nA X R\n[end]\n[wires]\nB X R\n", {"A"}},
        {"a header followed by a header empties the table", "[wires]\n[pins]\nJ 1 W\n", {}},
        {"CR line ends", "[wires]\rA X R\rB X R", {"A", "B"}},
        {"CR LF line ends", "[wires]\r\nA X R\r\nB X R\r\n", {"A", "B"}},
        {"a blank line is a wire without its name, refused", "[wires]\nA X R\n\n", {"A"}},
    };
    for (const Case& c : cases) {
        OpenProgram("/work/Harness7.tvf");
        ASSERT_EQ(Import(c.file), modPIDFile::Imported) << c.name;
        QStringList wires;
        for (int r = 1; r <= Main().WireTable->RowCount(); ++r) wires << Cell(*Main().WireTable, r, 0);
        EXPECT_EQ(wires, c.wires) << c.name;
    }
}

// The data lines a comment line leaves out of a section are counted, section
// by section, in the closing message, as are the data lines no section reads
// (before the first header, after the end); blank lines are not.
TEST_F(PIDImport, TheClosingMessageCountsTheDataLinesCommentsLeftOut)
{
    ASSERT_EQ(Import("; a PID file\n"         // 1
                     "B X RED\n"              // 2: before the first header
                     "[wires]\n"              // 3
                     "W1 X RED\n"             // 4
                     "; W2 and W3 are out\n"  // 5
                     "W2 X RED\n"             // 6
                     "W3 X RED\n"             // 7
                     "\n"                     // 8: blank
                     "; and W4\n"             // 9
                     "W4 X RED\n"             // 10
                     "[pins]\n"               // 11
                     "J1 1 W1\n"              // 12
                     ";\n"                    // 13
                     "J1 2 W2\n"              // 14
                     "[netlist]\n"            // 15
                     "N1\n"                   // 16
                     "; a note\n"             // 17
                     "more of the netlist\n"  // 18: the netlist section reads one line
                     "[nets]\n"               // 19: N1 is no manual netlist
                     "; c\n"                  // 20
                     "N WCM 1\n"              // 21
                     "[end]\n"                // 22
                     "; after the end\n"      // 23
                     "W9 X RED\n"),           // 24
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"W1"}));
    EXPECT_EQ(Rows(*Main().PinTable, 3), QStringList({"J1|1|W1"}));
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join(" / ").toStdString();
    const ports::Message& m = ports.prompts->shown[0];
    EXPECT_EQ(m.text, "The PID file was imported; these lines of it were left out:\r\n\r\n"
                      "Before the first section header: 1 data line.\r\n"
                      "Section [wires] (line 3): 3 data lines after a comment line.\r\n"
                      "Section [pins] (line 11): 1 data line after a comment line.\r\n"
                      "Section [netlist] (line 15): 1 data line after a comment line.\r\n"
                      "Section [nets] (line 19): 1 data line after a comment line.\r\n"
                      "After [end] (line 22): 1 data line.");
    EXPECT_EQ(m.buttons, ports::Buttons::OK);
    EXPECT_EQ(m.icon, ports::Icon::Information);
}

// Every data line lands in a table or setting, or is named: lines a section
// does not read are counted in the closing message, and property lines that
// set nothing are refused by line.
TEST_F(PIDImport, DataLinesNoSectionTakesAreNamed)
{
    const QString switchType = Param("SwitchType");
    ASSERT_EQ(Import("[netlist]\n"            // 1
                     "N1\n"                   // 2
                     "a second name\n"        // 3
                     "[nets]\n"               // 4: N1 is no manual netlist
                     "N WCM 1\n"              // 5
                     "[properties]\n"         // 6
                     "NoSuchName 5\n"         // 7
                     "PIDDirectory /tmp/x\n"  // 8
                     "SwitchType abc\n"),     // 9
              modPIDFile::Imported);
    EXPECT_EQ(Param("SwitchType"), switchType);
    const QString refused = QStringLiteral("Line %1 of the PID file (section [properties]) is not imported: %2");
    EXPECT_EQ(Texts(),
              QStringList({refused.arg(7).arg("NoSuchName is no setting a program file keeps."),
                           refused.arg(8).arg("PIDDirectory is no setting a program file keeps."),
                           refused.arg(9).arg("SwitchType abc is no number."),
                           "The PID file was imported; these lines of it were left out:\r\n\r\n"
                           "Section [netlist] (line 1): 1 data line after the netlist's name.\r\n"
                           "Section [nets] (line 4): 1 data line of nets, which only the netlist \"MANUAL "
                           "NETLISTS\" takes."}));
}

// Values the windows and the file settings refuse are refused line by line,
// by the same rules: the column rules of the tables, the checks of the file
// settings and the New Netlist dialog's name rule (a name may hold blanks).
// A refused netlist name leaves the tables of that netlist out as well.
TEST_F(PIDImport, ValuesTheWindowsRefuseAreRefusedByLine)
{
    const QString dwell = Param("DwellTime");
    const QString voltage = Param("TestVoltage");
    ASSERT_EQ(Import("[netlist]\n"                   // 1
                     "A,B\n"                         // 2
                     "[wires]\n"                     // 3
                     "AW X RED\n"                    // 4
                     "[netlist]\n"                   // 5
                     "N\"Q\n"                        // 6
                     "[netlist]\n"                   // 7
                     "TWENTY-ONE-CHARACTERS\n"       // 8
                     "[netlist]\n"                   // 9
                     "my_net\n"                      // 10
                     "[connectors]\n"                // 11
                     "J1 -3 0 0 0 - x -1\n"          // 12
                     "J2 10 0 0 0 - x 1-999\n"       // 13
                     "J3 10 0 0 0 - x 1-5\n"         // 14
                     "[splices]\n"                   // 15
                     "-1 W1\n"                       // 16
                     "2 W2\n"                        // 17
                     "[components]\n"                // 18
                     "RESISTOR -4 W1 W2 1\n"         // 19
                     "RESISTOR 4 W1 W2 1\n"          // 20
                     "[properties]\n"                // 21
                     "SwitchType 99\n"               // 22
                     "DwellTime -5\n"                // 23
                     "TestVoltage 1e300\n"           // 24
                     "SwitchType 2\n"                // 25
                     "AutoStartTestPoint 16-000\n"   // 26
                     "AutoStartTestPoint 3-7\n"      // 27
                     "[netlist]\n"                   // 28
                     "N'1\n"                         // 29
                     "[pins]\n"                      // 30
                     "J1 1 W1\n"                     // 31
                     "[testparameters]\n"            // 32
                     "1 5 0.5 2 3\n"                 // 33
                     "2 5 7 2 3\n"),                 // 34
              modPIDFile::Imported);
    const QString chars = "holds a character no netlist name may hold (! \" ' , ~ a control character or one "
                          "a program file cannot hold).";
    const QString rest = " The table sections up to the next netlist section are not imported either.";
    const struct {
        int line;
        const char* section;
        QString why;
    } refused[] = {
        {2, "[netlist]", "the netlist name \"A,B\" " + chars + rest},
        {6, "[netlist]", "the netlist name \"N\"Q\" " + chars + rest},
        {8, "[netlist]",
         "the netlist name \"TWENTY-ONE-CHARACTERS\" is longer than the 20 characters a netlist name may have." + rest},
        {12, "[connectors]", "the value -3 is refused: Number must be Greater Than or Equal To 0!"},
        {13, "[connectors]", "the value 999 is refused: Number must be Less Than or Equal To 127!"},
        {16, "[splices]", "the value -1 is refused: Number must be Greater Than or Equal To 1!"},
        {19, "[components]", "the value -4 is refused: Number must be Greater Than or Equal To 1!"},
        {22, "[properties]", "SwitchType 99 is refused: Switch Type Must Be 1, 2 or 3"},
        // The box's keys type no "-": no number of the box.
        {23, "[properties]", "DwellTime -5 is refused: Enter Positive Real Number"},
        // "1e300" is no number the box's keys type.
        {24, "[properties]", "TestVoltage 1e300 is refused: Enter Real Number"},
        {26, "[properties]", "AutoStartTestPoint 16-000 is refused: Invalid Test Pin Format or Number"},
        {29, "[netlist]", "the netlist name \"N'1\" " + chars + rest},
        {34, "[testparameters]", "the value 7 is refused: Number must be Less Than or Equal To 6!"},
    };
    QStringList expected;
    for (const auto& r : refused)
        expected << QString("Line %1 of the PID file (section %2) is not imported: %3")
                        .arg(QString::number(r.line), r.section, r.why);
    EXPECT_EQ(Texts(), expected);

    QStringList netlists;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) netlists << n->NetlistName();
    EXPECT_EQ(netlists, QStringList({"MAIN", "MY_NET"}));
    CNetList* mine = Net("MY_NET");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(Rows(*mine->ConnectorTable, 5), QStringList({"J3|10|0|1|5"}));
    EXPECT_EQ(Rows(*mine->SpliceTable, 2), QStringList({"2|W2"}));
    EXPECT_EQ(Rows(*mine->ComponentTable, 2), QStringList({"RESISTOR|4"}));
    EXPECT_EQ(mine->PinTable->RowCount(), 0);
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"OLD1"}));
    EXPECT_EQ(Main().PinTable->RowCount(), 0);
    EXPECT_EQ(Param("SwitchType"), "2");
    EXPECT_EQ(Param("AutoStartTestPoint"), "3-7");
    EXPECT_EQ(Param("DwellTime"), dwell);
    EXPECT_EQ(Param("TestVoltage"), voltage);
    EXPECT_EQ(Rows(*Main().TestParameterTable, 5)[0], "1|5|0.5|2|3");
    EXPECT_EQ(Rows(*Main().TestParameterTable, 5)[1], "||||");
}

TEST_F(PIDImport, TextIsReadAsWindows1252)
{
    ASSERT_EQ(Import("[messages]\n1 Stecker \xe4\xf6\xfc \x80\n"), modPIDFile::Imported);
    EXPECT_EQ(Cell(*Main().MessageTable, 1, 1), QString::fromUtf8("Stecker äöü €"));
}

// A file that begins with the UTF-8 byte-order mark is UTF-8 text, and the
// mark is no part of its first line: the netlist header it stands before is
// read as one.
TEST_F(PIDImport, AFileBeginningWithTheUtf8MarkIsReadAsUtf8)
{
    ASSERT_EQ(Import("\xEF\xBB\xBF[netlist]\nN1\n[wires]\nW1 X RED\n[connectors]\nJ1 2 0 0 0 - x -1\n[pins]\nJ1 1 W1\n"
                     "[netlist]\nMAIN\n[messages]\n1 Stecker \xC3\xA4\xC3\xB6 \xE2\x82\xAC\n"),
              modPIDFile::Imported);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(" / ").toStdString();
    ASSERT_NE(Net("N1"), nullptr);
    EXPECT_EQ(Rows(*Net("N1")->WireTable, 1), QStringList({"W1"}));
    EXPECT_EQ(Rows(*Net("N1")->PinTable, 3), QStringList({"J1|1|W1"}));
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"OLD1"}));
    EXPECT_EQ(Main().PinTable->RowCount(), 0);
    EXPECT_EQ(Cell(*Main().MessageTable, 1, 1), QString::fromUtf8("Stecker äö €"));

    // Without the mark the same bytes are Windows-1252 text.
    OpenProgram("/work/Harness7.tvf");
    ASSERT_EQ(Import("[messages]\n1 Stecker \xC3\xA4\n"), modPIDFile::Imported);
    EXPECT_EQ(Cell(*Main().MessageTable, 1, 1), QString::fromUtf8("Stecker Ã¤"));
}

TEST_F(PIDImport, FieldsSplitOnRunsOfBlanksAndTabsUpTo31)
{
    QStringList f;
    EXPECT_EQ(modPIDFile::SplitPIDFields(" \t a\t \tbb  c \t", f), 2);
    EXPECT_EQ(f, QStringList({"a", "bb", "c"}));
    EXPECT_EQ(modPIDFile::SplitPIDFields("", f), -1);
    EXPECT_EQ(modPIDFile::SplitPIDFields(QString("x ").repeated(31), f), 30);
    EXPECT_THROW(modPIDFile::SplitPIDFields(QString("x ").repeated(32), f), modPIDFile::PIDReadError);
}

// ---------------------------------------------------------------- netlists

TEST_F(PIDImport, NetlistSectionsMakeTheNamedNetlistCurrent)
{
    QString n1 = "N1";
    modNetlists::AddNetlist(n1);
    QString main = "MAIN";
    modNetlists::SelectNetlist(main);
    ASSERT_EQ(Import("[netlist]\nN1 \n[wires]\nW1 X RED\n"
                     "[netlist]\nn2\n[wires]\nW2 X RED\n"
                     "[netlist]\nMAIN\n[pins]\nJ1 1 W1\n"),
              modPIDFile::Imported);
    ASSERT_NE(Net("N1"), nullptr);
    ASSERT_NE(Net("N2"), nullptr);
    EXPECT_EQ(Rows(*Net("N1")->WireTable, 1), QStringList({"W1"}));
    EXPECT_EQ(Rows(*Net("N2")->WireTable, 1), QStringList({"W2"}));
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"OLD1"}));
    EXPECT_EQ(Rows(*Main().PinTable, 3), QStringList({"J1|1|W1"}));
    EXPECT_EQ(Main().netlistType, 0);
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 3);
}

// Each field meets the whole rule of the column it fills, as written: a
// number as its keys type it ("1,5", "2.5", "&H10", "1e2" are refused, not
// read as another number), a text without a character no key types (a
// control character, a NUL, a tab inside a message), a component's parameter
// the number of a test-parameter set as the window and the compile take it.
// Each line refused is named; with "Use UPPER CASE Only" on, the texts come
// in as capitals, as typed ones do ("(none)" stays).
TEST_F(PIDImport, EachFieldMeetsTheWholeRuleOfItsColumn)
{
    modGlobals::g().ParamList->SetVal("UpperCase", 1);
    QByteArray file("[wires]\n"                  // 1
                    "W\x01X X RED\n"             // 2
                    "<NUL> X RED\n"              // 3: a wire named NUL alone
                    "w9 X red\n"                 // 4
                    "[wirecolor]\n"              // 5
                    "R\x01X 4\n"                 // 6
                    "RED 2\n"                    // 7
                    "[messages]\n"               // 8
                    "5 Tab\there\n"              // 9
                    "6 fine\n"                   // 10
                    "[connectors]\n"             // 11
                    "J1 1,5 0 0 0 - x -1\n"      // 12
                    "J2 2.5 0 0 0 - x -1\n"      // 13
                    "J3 &H10 0 0 0 - x -1\n"     // 14
                    "J4 1e2 0 0 0 - x -1\n"      // 15
                    "J5 12 0 0 0 - x -1\n"       // 16
                    "[splices]\n"                // 17
                    "1e2 W9\n"                   // 18
                    "[components]\n"             // 19
                    "RESISTOR 1 W9 W9 P\n"       // 20
                    "RESISTOR 2 W9 W9 3\n");     // 21
    file.replace("<NUL>", QByteArray(1, '\0'));
    ASSERT_EQ(Import(file), modPIDFile::Imported);
    const QString character = "the value %1 is refused: Entered data holds %2, which can not be entered here!";
    const QString number = "the value %1 is refused: Numeric value must be Entered!";
    const struct {
        int line;
        const char* section;
        QString why;
    } refused[] = {
        {2, "[wires]", character.arg("W\x01X", "the control character 0x01")},
        {3, "[wires]", character.arg(QString(QChar(u'\0')), "the control character 0x00")},
        {6, "[wirecolor]", character.arg("R\x01X", "the control character 0x01")},
        {9, "[messages]", character.arg("TAB\tHERE", "a tab")},
        {12, "[connectors]", number.arg("1,5")},
        {13, "[connectors]", number.arg("2.5")},
        {14, "[connectors]", number.arg("&H10")},
        {15, "[connectors]", number.arg("1e2")},
        {18, "[splices]", number.arg("1e2")},
        {20, "[components]", number.arg("P")},
    };
    QStringList expected;
    for (const auto& r : refused)
        expected << QString("Line %1 of the PID file (section %2) is not imported: %3")
                        .arg(QString::number(r.line), r.section, r.why);
    EXPECT_EQ(Texts(), expected) << Texts().join("\n").toStdString();
    CNetList& m = Main();
    EXPECT_EQ(Rows(*m.WireTable, 3), QStringList{"W9|RED|(none)"});
    EXPECT_EQ(Rows(*m.ColorTable, 2), QStringList{"2|RED"});
    EXPECT_EQ(Rows(*m.MessageTable, 2), QStringList{"6|FINE"});
    EXPECT_EQ(Rows(*m.ConnectorTable, 2), QStringList{"J5|12"});
    EXPECT_EQ(m.SpliceTable->RowCount(), 0);
    EXPECT_EQ(Rows(*m.ComponentTable, 8), QStringList{"RESISTOR|2|W9|W9|0|0|0|3"});
}

// Every netlist has its own components and switches: the sections fill the
// tables of the netlist a netlist section made current, each its own.
TEST_F(PIDImport, ComponentsAndSwitchesFillTheNetlistOfTheirSection)
{
    ASSERT_EQ(Import("[components]\nRESISTOR 1 M1 M2 1\n[connectors]\nJM 2 1 0 0 - x -1\n[switches]\nJM S1 C1\n"
                     "[netlist]\nN1\n[components]\ndiom 1 A1 A2 1\n[connectors]\nJA 2 1 0 0 - x -1\n"
                     "[switch]\nJA S1 C1\n"
                     "[netlist]\nN2\n[device]\nresm 2 B1 B2 2\nRESISTOR 3 B2 B3 2\n[connectors]\nJB 2 1 0 0 - x -1\n"
                     "[switches]\nJB S2 C2\n"),
              modPIDFile::Imported);
    ASSERT_NE(Net("N1"), nullptr);
    ASSERT_NE(Net("N2"), nullptr);
    const struct {
        CNetList* netlist;
        QStringList components;
        QStringList switches;
    } expected[] = {
        {&Main(), {"RESISTOR|1|M1|M2"}, {"JM|S1|C1"}},
        {Net("N1"), {"DIODE|1|A1|A2"}, {"JA|S1|C1"}},
        {Net("N2"), {"RESISTOR|2|B1|B2", "RESISTOR|3|B2|B3"}, {"JB|S2|C2"}},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(Rows(*e.netlist->ComponentTable, 4), e.components) << e.netlist->NetlistName().toStdString();
        EXPECT_EQ(Rows(*e.netlist->SwitchesTable, 3), e.switches) << e.netlist->NetlistName().toStdString();
    }

    // A file without a netlist section fills the netlist on screen, every
    // section alike, and the closing message names it.
    OpenProgram("/work/Harness7.tvf");
    testsupport::SetRows(*Main().ComponentTable, {{"RESISTOR", 1, "OLD1", "OLD1"}});
    QString n1 = "N1";
    modNetlists::AddNetlist(n1);
    ASSERT_EQ(modGlobals::g().CurrentNetlist, Net("N1"));
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[components]\nRESISTOR 1 W1 W2 1\n[connectors]\nJ1 2 1 0 0 - x -1\n[switches]\nJ1 S1 C1\n"
                     "[wires]\nW9 X RED\n"),
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Net("N1")->ComponentTable, 4), QStringList({"RESISTOR|1|W1|W2"}));
    EXPECT_EQ(Rows(*Net("N1")->SwitchesTable, 3), QStringList({"J1|S1|C1"}));
    EXPECT_EQ(Rows(*Net("N1")->WireTable, 1), QStringList({"W9"}));
    EXPECT_EQ(Rows(*Main().ComponentTable, 2), QStringList({"RESISTOR|1"}));
    EXPECT_EQ(Main().SwitchesTable->RowCount(), 0);
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"OLD1"}));
    EXPECT_EQ(Texts(), QStringList({"The PID file was imported into the netlist \"N1\", the netlist on screen: its "
                                    "sections before any netlist section filled that netlist's tables."}));
}

// A netlist header without a name fills no netlist: the table sections up to
// the next netlist section are not imported, and the message says so.
TEST_F(PIDImport, ANetlistHeaderWithoutANameFillsNoNetlist)
{
    const QString refused = "Line 1 of the PID file (section [netlist]) is not imported: the netlist section names "
                            "no netlist (its next line is no data line). The table sections up to the next netlist "
                            "section are not imported either.";
    const struct {
        const char* name;
        QByteArray file;
        QStringList messages;
    } cases[] = {
        {"a comment after the header", "[netlist]\n; harness B\nNB\n[wires]\nB1 X RED\n",
         {refused, "The PID file was imported; these lines of it were left out:\r\n\r\n"
                   "Section [netlist] (line 1): 1 data line after a comment line."}},
        {"a header after the header", "[netlist]\n[wires]\nB1 X RED\n", {refused}},
        {"up to the next netlist section", "[netlist]\n[wires]\nB1 X RED\n[netlist]\nMAIN\n[pins]\nJ1 1 B2\n",
         {refused}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        ASSERT_EQ(Import(c.file), modPIDFile::Imported);
        EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"OLD1"}));
        EXPECT_EQ(Texts(), c.messages);
        EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 1);
    }
    EXPECT_EQ(Rows(*Main().PinTable, 3), QStringList({"J1|1|B2"}));
}

// The sequence's lines are kept as 1, 2, ... in file order, and each branch
// follows the line its target named in the file. A target naming no line of
// the section, or a number two lines carry, stays as written, as a program
// file read keeps it: the line is kept and named, quoted as it is stored
// (a target its command does not take is refused as a value).
TEST_F(PIDImport, BranchTargetsFollowTheLinesTheyNamed)
{
    const QString note = "Line %1 of the PID file (section [sequence]): sequence line %2.";
    const QString nowhere = "%1 branches to a line the sequence does not have; it is kept as it is";
    const QString byPlace = "%1 branches to a line number %2; the lines are numbered by their places and its branch "
                            "is kept as it was";
    const QString refused = "Line %1 of the PID file (section [sequence]) is not imported: the value %2 is refused: %3";
    const struct {
        const char* name;
        QByteArray sequence;  // from line 4 of the file
        QStringList lines;
        QStringList said;
    } cases[] = {
        {"a number skipped", "1 CONTINUITY MAIN\n2 GOTO 5\n3 BEEP\n5 MESSAGE 1\n6 END\n",
         {"1 CONTINUITY MAIN", "2 GOTO 4", "3 BEEP", "4 MESSAGE 1", "5 END"}, {}},
        {"numbered by tens", "10 CONTINUITY MAIN\n20 GOTO 40\n30 BEEP\n40 MESSAGE 1\n50 END\n",
         {"1 CONTINUITY MAIN", "2 GOTO 4", "3 BEEP", "4 MESSAGE 1", "5 END"}, {}},
        {"a branch back", "10 BEEP\n20 MESSAGE 1\n30 GOTO 10\n",
         {"1 BEEP", "2 MESSAGE 1", "3 GOTO 1"}, {}},
        {"a target beyond the section", "1 BEEP\n2 GOTO 9\n", {"1 BEEP", "2 GOTO 9"},
         {note.arg(5).arg(nowhere.arg("2 (GOTO 9)"))}},
        {"a target naming no line, numbered by tens", "10 BEEP\n20 GOTO 25\n30 END\n",
         {"1 BEEP", "2 GOTO 25", "3 END"}, {note.arg(5).arg(nowhere.arg("2 (GOTO 25)"))}},
        {"a target naming no line, within the lines' places", "10 BEEP\n20 GOSUB 2\n30 END\n",
         {"1 BEEP", "2 GOSUB 2", "3 END"}, {note.arg(5).arg(byPlace.arg("2 (GOSUB 2)", "no line carried"))}},
        {"a number two lines carry", "1 BEEP\n2 GOTO 3\n3 BEEP\n3 END\n",
         {"1 BEEP", "2 GOTO 3", "3 BEEP", "4 END"},
         {note.arg(5).arg(byPlace.arg("2 (GOTO 3)", "more than one line carried"))}},
        {"a target naming no line after a line refused", "1 DELAY 99999\n2 BER 9\n3 END\n",
         {"1 BER 9", "2 END"},
         {refused.arg(4).arg("99999", "Enter a Numeric Value From 0 to 1023"),
          note.arg(5).arg(nowhere.arg("1 (BER 9)"))}},
        // 0, which DBNZS takes, names no line: it stays 0.
        {"a target of 0 the command takes", "1 BEEP\n2 DBNZS 0\n3 DBNZS 1\n",
         {"1 BEEP", "2 DBNZS 0", "3 DBNZS 1"}, {}},
        {"a target of 0 the command takes, numbered by tens", "10 BEEP\n20 DBNZS 0\n30 DBNZS 10\n",
         {"1 BEEP", "2 DBNZS 0", "3 DBNZS 1"}, {}},
        {"a target of 0 the command takes, numbered from 0", "0 BEEP\n1 DBNZS 0\n2 DBNZS 1\n3 GOTO 0\n",
         {"1 BEEP", "2 DBNZS 0", "3 DBNZS 2", "4 GOTO 1"}, {}},
        {"a target of 0 the command does not take", "1 BEEP\n2 GOTO 0\n", {"1 BEEP"},
         {refused.arg(5).arg("0", "Enter a Numeric Value From 1 to 1024")}},
        {"a target below what the command takes", "1 BEEP\n2 DBNZS -1\n", {"1 BEEP"},
         {refused.arg(5).arg("-1", "Enter a Numeric Value From 0 to 1023")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        testsupport::SetRows(*Main().SequenceTable, {{1, "BEEP", ""}});
        ports.prompts->shown.clear();
        ASSERT_EQ(Import("[messages]\n1 Insert\n[sequence]\n" + c.sequence), modPIDFile::Imported);
        EXPECT_EQ(SequenceLines(Main()), c.lines);
        EXPECT_EQ(Texts(), c.said) << Texts().join('\n').toStdString();
    }
}

// A branch to a line not imported goes on to the line after it, and is
// named with the line it names now; when no line is imported after the one
// it named (whatever lines before it are left out too) it is stored as
// written, as the note says, for every branch command. The note follows the
// refusal of the line the branch named.
TEST_F(PIDImport, ABranchToALineNotImportedIsStoredAsItsNoteSays)
{
    const QString refused = "Line %1 of the PID file (section [sequence]) is not imported: the value 99999 is "
                            "refused: Enter a Numeric Value From 0 to 1023";
    const QString note = "Line %1 of the PID file (section [sequence]): its branch %2 named a line not imported: %3.";
    const QString none = "no line follows it, so the branch is kept as it was and names no line";
    const struct {
        const char* name;
        QByteArray sequence;  // from line 2 of the file
        QStringList lines;
        QStringList said;
    } cases[] = {
        {"the two last lines", "1 GOTO 3\n2 DELAY 99999\n3 DELAY 99999\n", {"1 GOTO 3"},
         {refused.arg(3), refused.arg(4), note.arg(2).arg("GOTO 3", none)}},
        {"every line after the branch", "1 GOSUB 5\n2 DELAY 99999\n3 DELAY 99999\n4 DELAY 99999\n5 DELAY 99999\n",
         {"1 GOSUB 5"}, {refused.arg(3), refused.arg(4), refused.arg(5), refused.arg(6), note.arg(2).arg("GOSUB 5", none)}},
        {"a line before the target and the target", "1 BEEP\n2 DELAY 99999\n3 BER 4\n4 DELAY 99999\n",
         {"1 BEEP", "2 BER 4"}, {refused.arg(3), refused.arg(5), note.arg(4).arg("BER 4", none)}},
        {"a branch back to the last line", "1 DBNZS 4\n2 BKEY 4\n3 BNOP 4\n4 BSS 4\n5 DELAY 99999\n",
         {"1 DBNZS 4", "2 BKEY 4", "3 BNOP 4", "4 BSS 4"}, {refused.arg(6)}},
        {"each branch command to the lines left out at the end",
         "1 BER 5\n2 DBNZS 6\n3 BKEY 5\n4 BNOP 6\n5 DELAY 99999\n6 DELAY 99999\n",
         {"1 BER 5", "2 DBNZS 6", "3 BKEY 5", "4 BNOP 6"},
         {refused.arg(6), note.arg(2).arg("BER 5", none), note.arg(4).arg("BKEY 5", none), refused.arg(7),
          note.arg(3).arg("DBNZS 6", none), note.arg(5).arg("BNOP 6", none)}},
        {"the target and the line before it, a line after", "1 BSS 3\n2 DELAY 99999\n3 DELAY 99999\n4 END\n",
         {"1 BSS 2", "2 END"},
         {refused.arg(3), refused.arg(4), note.arg(2).arg("BSS 3", "it now branches to line 2, the line after it")}},
        {"a branch to the line kept after two left out", "1 GOTO 4\n2 DELAY 99999\n3 DELAY 99999\n4 END\n",
         {"1 GOTO 2", "2 END"}, {refused.arg(3), refused.arg(4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        ASSERT_EQ(Import("[sequence]\n" + c.sequence), modPIDFile::Imported);
        EXPECT_EQ(SequenceLines(Main()), c.lines);
        EXPECT_EQ(Texts(), c.said) << Texts().join('\n').toStdString();
    }
}

// A branch to a line not imported is named as the file writes it, with the
// line it names now; where the file numbers its lines otherwise than by
// their places, a branch naming no line is stored as the places number it,
// and the note says so.
TEST_F(PIDImport, ABranchToALineNotImportedIsQuotedAsTheFileWritesIt)
{
    const QString refused = "Line %1 of the PID file (section [sequence]) is not imported: the value 99999 is "
                            "refused: Enter a Numeric Value From 0 to 1023";
    const QString note = "Line %1 of the PID file (section [sequence]): its branch %2 named a line not imported: %3.";
    const struct {
        const char* name;
        QByteArray sequence;  // from line 2 of the file
        QStringList lines;
        QStringList said;
    } cases[] = {
        {"numbered by tens, no line after", "10 GOTO 40\n20 BEEP\n30 DELAY 99999\n40 DELAY 99999\n",
         {"1 GOTO 4", "2 BEEP"},
         {refused.arg(4), refused.arg(5),
          note.arg(2).arg("GOTO 40", "no line follows it, so the branch names no line; it is stored as GOTO 4")}},
        {"numbered by tens, a line after", "10 GOTO 30\n20 BEEP\n30 DELAY 99999\n40 END\n",
         {"1 GOTO 3", "2 BEEP", "3 END"},
         {refused.arg(4), note.arg(2).arg("GOTO 30", "it now branches to line 3, the line after it")}},
        {"numbered from 5", "5 BSS 7\n6 BEEP\n7 DELAY 99999\n", {"1 BSS 3", "2 BEEP"},
         {refused.arg(4),
          note.arg(2).arg("BSS 7", "no line follows it, so the branch names no line; it is stored as BSS 3")}},
        {"numbered by places", "1 GOTO 3\n2 BEEP\n3 DELAY 99999\n", {"1 GOTO 3", "2 BEEP"},
         {refused.arg(4),
          note.arg(2).arg("GOTO 3", "no line follows it, so the branch is kept as it was and names no line")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        ASSERT_EQ(Import("[sequence]\n" + c.sequence), modPIDFile::Imported);
        EXPECT_EQ(SequenceLines(Main()), c.lines);
        EXPECT_EQ(Texts(), c.said) << Texts().join('\n').toStdString();
    }
}

// The sequence's limit of 1024 lines counts the lines the import keeps: the
// lines refused for their values leave room for those after them, a line
// kept past the limit is refused in the table's words among the others in
// the file's order, and a branch follows its line.
TEST_F(PIDImport, TheSequenceLimitCountsTheLinesKept)
{
    const QString line = "Line %1 of the PID file (section [sequence]) is not imported: %2";
    const QString value = "the value 99999 is refused: Enter a Numeric Value From 0 to 1023";
    const QString limit = "Record:1025 not added. Maximum number of commands is 1024.";
    // The sequence's lines numbered by their places, from line 2 of the file.
    const auto file = [](const QStringList& lines) {
        QByteArray text = "[sequence]\n";
        for (qsizetype i = 0; i < lines.size(); ++i) text += QByteArray::number(i + 1) + " " + lines[i].toLatin1() + "\n";
        return text;
    };
    const auto said = [&line](const QString& why, int from, int to) {
        QStringList out;
        for (int l = from; l <= to; ++l) out << line.arg(l).arg(why);
        return out;
    };
    const auto repeat = [](const char* text, int n) { return QStringList(n, QString::fromLatin1(text)); };
    const struct {
        const char* name;
        QStringList sequence;
        int kept;
        QStringList last;  // the last lines kept
        QStringList said;
    } cases[] = {
        {"the lines refused before the line that fits", QStringList{"BEEP"} + repeat("DELAY 99999", 2000) +
                                                             QStringList{"END"},
         2, {"1 BEEP", "2 END"}, said(value, 3, 2002)},
        {"a line refused after the limit", repeat("BEEP", 1030) + QStringList{"DELAY 99999"}, 1024,
         {"1024 BEEP"}, said(limit, 1026, 1031) + said(value, 1032, 1032)},
        {"a branch over the lines refused to the line kept after them",
         QStringList{"GOTO 1024"} + repeat("DELAY 99999", 1028) + QStringList{"END"}, 2, {"1 GOTO 2", "2 END"},
         said(value, 3, 1025) +
             QStringList{"Line 2 of the PID file (section [sequence]): its branch GOTO 1024 named a line not imported: "
                         "it now branches to line 2, the line after it."} +
             said(value, 1026, 1030)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        ASSERT_EQ(Import(file(c.sequence)), modPIDFile::Imported);
        const CTable& s = *Main().SequenceTable;
        ASSERT_EQ(s.RowCount(), c.kept);
        QStringList lines;
        for (int r = s.RowCount() - int(c.last.size()) + 1; r <= s.RowCount(); ++r)
            lines << legacy::Trim(Cell(s, r, 0) + " " + Cell(s, r, 1) + " " + Cell(s, r, 2));
        EXPECT_EQ(lines, c.last);
        EXPECT_EQ(Texts(), c.said) << Texts().mid(0, 5).join('\n').toStdString();
    }
}

// The limits of the messages (1024) and the colours (128) count the lines the
// import keeps: the lines refused for their values and rules leave room for
// those after them, a message number past the limit is refused for its
// number, and a line kept past the limit is refused in the table's words,
// named by its line among the others in the file's order.
TEST_F(PIDImport, TheMessageAndColourLimitsCountTheLinesKept)
{
    // Lines numbered from..to: a message "<n> M<n>", a colour "C<n> <n>".
    const auto messages = [](int from, int to) {
        QByteArray lines;
        for (int n = from; n <= to; ++n) lines += QByteArray::number(n) + " M" + QByteArray::number(n) + "\n";
        return lines;
    };
    const auto colours = [](int from, int to) {
        QByteArray lines;
        for (int n = from; n <= to; ++n) lines += "C" + QByteArray::number(n) + " " + QByteArray::number(n) + "\n";
        return lines;
    };
    const QString line = "Line %1 of the PID file (section %2) is not imported: %3";
    const QString messageNumber = line.arg("%1", "[messages]", "the value 2001 is refused: Number must be Less Than or "
                                                               "Equal To 1023!");
    const QString colourNumber = line.arg("%1", "[color]", "the value 1000 is refused: Number must be Less Than or "
                                                           "Equal To 999!");
    const QString twin = line.arg("%1", "%2", "the value %3 is refused: Value already Exists! Enter a unique value.");
    const QString colourLimit = line.arg("%1", "[color]", "Record:129 not added. Maximum number of colors is 128.");
    const struct {
        const char* name;
        QByteArray file;  // the section from line 1 of the file
        int kept;
        QStringList first, last;  // the rows kept ("number|text"), at each end
        QStringList said;
    } cases[] = {
        {"a message number past the limit", "[messages]\n2001 BIG\n5 FIVE\n", 1, {"5|FIVE"}, {},
         {messageNumber.arg(2)}},
        {"messages refused before the limit leave room for those after them",
         "[messages]\n0 ZERO\n0 TWIN\n2001 BIG\n" + messages(1, 1023), 1024, {"0|ZERO", "1|M1"}, {"1023|M1023"},
         {twin.arg(3).arg("[messages]", "0"), messageNumber.arg(4)}},
        {"colours refused before the limit leave room for those after them",
         "[color]\nC1 1\nC1 2\nBIG 1000\n" + colours(2, 128), 128, {"1|C1", "2|C2"}, {"128|C128"},
         {twin.arg(3).arg("[color]", "C1"), colourNumber.arg(4)}},
        {"colours past the limit of the colours kept", "[color]\nBIG 1000\n" + colours(1, 130), 128, {"1|C1"},
         {"128|C128"}, {colourNumber.arg(2), colourLimit.arg(131), colourLimit.arg(132)}},
        {"a colour refused after the colours past the limit", "[color]\n" + colours(1, 130) + "BIG 1000\n", 128,
         {"1|C1"}, {"128|C128"}, {colourLimit.arg(130), colourLimit.arg(131), colourNumber.arg(132)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        ASSERT_EQ(Import(c.file), modPIDFile::Imported);
        const CTable& t = c.file.startsWith("[messages]") ? static_cast<const CTable&>(*Main().MessageTable)
                                                         : *Main().ColorTable;
        ASSERT_EQ(t.RowCount(), c.kept);
        QStringList stored;
        for (int r = 1; r <= t.RowCount(); ++r) stored << Cell(t, r, 0) + "|" + Cell(t, r, 1);
        EXPECT_EQ(stored.mid(0, c.first.size()), c.first);
        EXPECT_EQ(stored.mid(stored.size() - c.last.size()), c.last);
        EXPECT_EQ(Texts(), c.said) << Texts().mid(0, 5).join('\n').toStdString();
    }
}

// An import judges its rows by the switch settings it leaves, those its
// sections imply among them: a switch line kept, or a connector line
// counting switches, turns switch programming on as "Switches 1" does, and a
// fixture row on the connector "0" is the common "0 COM" or refused; lines
// refused imply nothing.
TEST_F(PIDImport, RowsAreJudgedByTheSwitchSettingsTheImportLeaves)
{
    const QString common = "Line %1 of the PID file (section [fixture]) is not imported: the value 0 is refused: "
                           "Connector 0 is reserved for designating a common (with the Pin named \"COM\") when using "
                           "One Common for All Switches. Please enter a different Connector name.";
    const struct {
        const char* name;
        QByteArray file;  // the fixture section last, its one line last
        const char* switches;  // as the import leaves it
        bool refused;
    } cases[] = {
        {"a switch section", "[switches]\nJ1 S1 C1\n[fixture]\n0-001 0 1\n", "1", true},
        {"the setting", "[properties]\nSwitches 1\n[fixture]\n0-001 0 1\n", "1", true},
        {"a connector counting switches", "[connectors]\nJ1 24 2 0 0 - x -1\n[fixture]\n0-001 0 1\n", "1", true},
        {"a switch section, the common", "[switches]\nJ1 S1 C1\n[fixture]\n0-001 0 COM\n", "1", false},
        {"a switch section, the setting after it off", "[switches]\nJ1 S1 C1\n[properties]\nSwitches 0\n"
                                                       "[fixture]\n0-001 0 1\n",
         "0", false},
        {"the setting, a switch section after it", "[properties]\nSwitches 0\n[switches]\nJ1 S1 C1\n"
                                                   "[fixture]\n0-001 0 1\n",
         "1", true},
        {"a switch line refused", "[switches]\nJ9 S1 C1\n[fixture]\n0-001 0 1\n", "0", false},
        {"no switches", "[fixture]\n0-001 0 1\n", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        // J1 has the switch the switch lines give it.
        Main().ConnectorTable->gridarray.SetValue(1, CConnectorTable::colNumSwitches, qint16(1));
        modGlobals::g().ParamList->SetVal("Switches", 0);
        modGlobals::g().ParamList->SetVal("SwitchType", 1);
        ports.prompts->shown.clear();
        ASSERT_EQ(Import(c.file), modPIDFile::Imported);
        EXPECT_EQ(legacy::ToText(modGlobals::g().ParamList->Val("Switches")), c.switches);
        const int lastLine = int(c.file.count('\n'));
        EXPECT_EQ(Texts().filter("section [fixture]"), c.refused ? QStringList{common.arg(lastLine)} : QStringList())
            << Texts().join('\n').toStdString();
        EXPECT_EQ(Main().FixtureTable->RowCount(), c.refused ? 0 : 1);
    }
}

// A test parameter signed as no key types it (a minus where the range does
// not go below zero, a plus anywhere) is refused for its sign, named, where it
// is in range all the same ("-0", "+5"); below the range, for the range.
TEST_F(PIDImport, ATestParameterSignedIsRefusedForItsSign)
{
    const QString line = "Line 2 of the PID file (section [testparameters]) is not imported: the value %1 is refused: %2";
    const QString sign = "Entered data holds \"-\", which can not be entered here!";
    const QString plus = "Entered data holds \"+\", which can not be entered here!";
    const struct {
        QByteArray threshold;
        QString said;  // empty: imported
    } cases[] = {
        {"-0", line.arg("-0", sign)},
        {"-0.0", line.arg("-0.0", sign)},
        {"-0.5", line.arg("-0.5", "Number must be Greater Than or Equal To 0!")},
        {"0", {}},
        {"+5", line.arg("+5", plus)},
        {"+0", line.arg("+0", plus)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold.toStdString());
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        ASSERT_EQ(Import("[testparameters]\n1 5 1 " + c.threshold + " 2\n"), modPIDFile::Imported);
        EXPECT_EQ(Texts(), c.said.isEmpty() ? QStringList() : QStringList{c.said});
    }
}

// The lines a PID file's import refuses are told once, in one message whose
// details hold every one of them, whatever their count and sections.
TEST_F(PIDImport, TheLinesRefusedAreToldInOneMessage)
{
    QByteArray file = "[wires]\n";
    for (int i = 1; i <= 12; ++i) file += "W" + QByteArray::number(i) + "~ X RED\n";
    file += "[splices]\n-1 W1\n";
    ASSERT_EQ(Import(file), modPIDFile::Imported);
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join('\n').toStdString();
    const ports::Message& m = ports.prompts->shown.first();
    EXPECT_EQ(m.buttons, ports::Buttons::OK);
    EXPECT_TRUE(m.text.startsWith("The PID file was imported, but the program refused lines of it:\r\n\r\n"
                                  "   Line 2 of the PID file (section [wires]) is not imported: the value W1~ is "
                                  "refused"))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith("\r\n   Line 15 of the PID file (section [splices]) is not imported: the value -1 is "
                                "refused: Number must be Greater Than or Equal To 1!\r\n\r\nThe details list every "
                                "one."))
        << m.text.toStdString();
    const QStringList listed = Texts();
    ASSERT_EQ(listed.size(), 13) << listed.join('\n').toStdString();
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(listed[i].startsWith(QString("Line %1 of the PID file (section [wires]) is not imported: the value "
                                                 "W%2~ is refused")
                                             .arg(i + 2)
                                             .arg(i + 1)))
            << listed[i].toStdString();
    // A list longer than the text shows is whole in the details.
    OpenProgram("/work/Harness7.tvf");
    ports.prompts->shown.clear();
    file = "[wires]\n";
    for (int i = 1; i <= 30; ++i) file += "W" + QByteArray::number(i) + "~ X RED\n";
    ASSERT_EQ(Import(file), modPIDFile::Imported);
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_TRUE(ports.prompts->shown.first().text.contains("\r\n   ... and 10 more\r\n\r\nThe details list every one."))
        << ports.prompts->shown.first().text.toStdString();
    EXPECT_EQ(Texts().size(), 30);
    EXPECT_TRUE(Texts().last().startsWith("Line 31 of the PID file (section [wires])")) << Texts().last().toStdString();
}

// A header line is the message its place numbers from 101, and meets the
// message number rule as a messages line does: a section of more lines than
// the numbers up to 1023 leave room for has those after them refused, named
// with the real limit in one message, and every message stored can be typed.
TEST_F(PIDImport, HeaderLinesBeyondTheMessageNumbersAreRefusedByLine)
{
    const QString refused = "Line %1 of the PID file (section [header]) is not imported: its place would make it "
                            "message %2, and messages are numbered up to 1023: a header section takes at most 923 "
                            "lines (messages 101 to 1023).";
    const struct {
        int lines;
        QStringList said;
    } cases[] = {
        {923, {}},
        {924, {refused.arg(925).arg(1024)}},
        {926, {refused.arg(925).arg(1024), refused.arg(926).arg(1025), refused.arg(927).arg(1026)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        OpenProgram("/work/Harness7.tvf");
        ports.prompts->shown.clear();
        QByteArray file = "[header]\n";
        for (int i = 1; i <= c.lines; ++i) file += "line " + QByteArray::number(i) + "\n";
        ASSERT_EQ(Import(file), modPIDFile::Imported);
        const CTable& messages = *Main().MessageTable;
        ASSERT_EQ(messages.RowCount(), 923);
        EXPECT_EQ(Cell(messages, 1, 0) + "|" + Cell(messages, 1, 1), "101|line 1");
        EXPECT_EQ(Cell(messages, 923, 0) + "|" + Cell(messages, 923, 1), "1023|line 923");
        for (int r = 1; r <= messages.RowCount(); ++r)
            ASSERT_EQ(messages.FieldDefs[0].Check(messages.gridarray.Value(r, 0)), 0) << r;
        EXPECT_EQ(Texts(), c.said) << Texts().join('\n').toStdString();
        EXPECT_LE(ports.prompts->shown.size(), 1);
    }
    // A line refused keeps the numbers of the lines after it.
    OpenProgram("/work/Harness7.tvf");
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[header]\nFirst\n\nThird\n"), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList({"101|First", "103|Third"}));
}

// A netlist a PID file takes off MAIN's fixture (it gives the netlist a
// fixture of its own) keeps its connectors: the rows of MAIN's fixture that
// named them are deleted for that, and the one message says so, beside the
// rows of connectors the file took away.
TEST_F(PIDImport, RowsOfMainsFixtureGoingWithANetlistLeavingItAreNamedForThat)
{
    const QString netlistLeft = "With the import, the netlist NL left MAIN's fixture for a fixture of its own. The rows "
                                "of MAIN's fixture that named its connectors were deleted:";
    const QString both = "The import took away connectors that rows of other tables named, and the netlist NL left "
                         "MAIN's fixture for a fixture of its own, whose rows named its connectors. These rows were "
                         "deleted:";
    const QString takenAway = "The import took away connectors that rows of other tables named. These rows were "
                              "deleted with them:";
    const QString left = "Netlist NL, which left MAIN's fixture";
    const struct {
        const char* name;
        QByteArray file;
        QString heading;
        QStringList summary;
        QString detail;
    } cases[] = {
        {"the netlist leaves MAIN's fixture", "[netlist]\nNL\n[fixture]\n0-003 JL 1\n", netlistLeft,
         {"   " + left + ": 1 row (connector JL)"},
         left + " (connector JL):\r\n   Fixture row 2 of netlist MAIN (0-002 JL 1)"},
        {"and MAIN's connector is taken away",
         "[connectors]\nJ2 24 0 0 0 - x -1\n[netlist]\nNL\n[fixture]\n0-003 JL 1\n", both,
         {"   Netlist MAIN: 1 row (connector J1)", "   " + left + ": 1 row (connector JL)"},
         "Netlist MAIN (connector J1):\r\n   Fixture row 1 (0-001 J1 1)\r\n" + left +
             " (connector JL):\r\n   Fixture row 2 of netlist MAIN (0-002 JL 1)"},
        {"and its connector is taken away",
         "[netlist]\nNL\n[connectors]\nJM 2 0 0 0 - x -1\n[fixture]\n0-003 JM 1\n", takenAway,
         {"   Netlist NL: 1 row (connector JL)"}, "Netlist NL (connector JL):\r\n   Fixture row 2 of netlist MAIN (0-002 JL 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        ASSERT_EQ(Import("[netlist]\nNL\n[fixture]\nMAIN\n[connectors]\nJL 2 0 0 0 - x -1\n"), modPIDFile::Imported);
        testsupport::SetRows(*Main().FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "JL", "1"}});
        ports.prompts->shown.clear();
        ASSERT_EQ(Import(c.file), modPIDFile::Imported);
        EXPECT_FALSE(Net("NL")->FixtureTable->gridMain);
        EXPECT_FALSE(Rows(*Main().FixtureTable, 3).contains("0-002|JL|1"));
        ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join('\n').toStdString();
        const ports::Message& m = ports.prompts->shown.first();
        EXPECT_EQ(m.text.toStdString(), (c.heading + "\r\n\r\n" + c.summary.join("\r\n") +
                                         "\r\n\r\nThe details list every row.")
                                            .toStdString());
        EXPECT_EQ(m.detail.toStdString(), c.detail.toStdString());
    }
}

// The message lines of the sequence show the texts of the messages the file
// brought, whichever of the sequence and the messages it holds and in
// whichever order.
TEST_F(PIDImport, MessageLinesOfTheSequenceFollowTheMessagesTheFileBrought)
{
    const struct {
        const char* name;
        QByteArray file;
        QStringList descriptions;
    } cases[] = {
        {"messages only", "[messages]\n1 New one\n2 New two\n", {"New two", "New one", ""}},
        {"the sequence before the messages", "[sequence]\n1 MESSAGE 1\n2 MESSAGE 2\n[messages]\n1 A\n2 B\n",
         {"A", "B"}},
        {"the messages before the sequence", "[messages]\n1 A\n[sequence]\n1 MESSAGE 1\n2 MESSAGE 2\n", {"A", ""}},
        {"header lines", "[header]\nFirst\nSecond\n", {"", "", ""}},
        {"no messages", "[wires]\nW1 X RED\n", {"Old two", "Old one", "Old nine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenProgram("/work/Harness7.tvf");
        CNetList& m = Main();
        testsupport::SetRows(*m.MessageTable, {{1, "Old one", 10, 0}, {2, "Old two", 20, 0}, {9, "Old nine", 30, 0}});
        m.SequenceTable->ReDimGrid(3, m.SequenceTable->gridColumns);
        m.SequenceTable->AddRecord_v1(1, 1, "MESSAGE", "2", "", "0", 0, 0);
        m.SequenceTable->AddRecord_v1(2, 2, "MESSAGE", "1", "", "0", 0, 0);
        m.SequenceTable->AddRecord_v1(3, 3, "MESSAGE", "9", "", "0", 0, 0);
        ASSERT_EQ(Rows(*m.SequenceTable, 4),
                  QStringList({"1|MESSAGE|2|Old two", "2|MESSAGE|1|Old one", "3|MESSAGE|9|Old nine"}));
        ASSERT_EQ(Import(c.file), modPIDFile::Imported) << Texts().join('\n').toStdString();
        QStringList descriptions;
        for (int r = 1; r <= m.SequenceTable->RowCount(); ++r) descriptions << Cell(*m.SequenceTable, r, 3);
        EXPECT_EQ(descriptions, c.descriptions);
    }
}

// MAIN's own fixture section: the line "MAIN" links nothing and is named; a
// section of no rows of its own leaves the fixture as it was.
TEST_F(PIDImport, MainsOwnFixtureSectionOfTheLineMainOnlyLeavesTheFixture)
{
    testsupport::SetRows(*Main().FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "J1", "2"}});
    ASSERT_EQ(Import("[fixture]\nMAIN\n"), modPIDFile::Imported);
    EXPECT_FALSE(Main().FixtureTable->gridMain);
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList({"0-001|J1|1", "0-002|J1|2"}));
    EXPECT_EQ(Texts(), QStringList({"The PID file was imported; these lines of it were left out:\r\n\r\n"
                                    "Section [fixture] (line 1): the line \"MAIN\" (line 2), as \"MAIN\" cannot use "
                                    "its own fixture."}));
    // With rows of its own the section replaces them; the line is named.
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[fixture]\nMAIN\n3 J2 1\n"), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList({"0-003|J2|1"}));
    EXPECT_EQ(Texts(), QStringList({"The PID file was imported; these lines of it were left out:\r\n\r\n"
                                    "Section [fixture] (line 1): the line \"MAIN\" (line 2), as \"MAIN\" cannot use "
                                    "its own fixture."}));
}

// A later section filling the same table replaces the earlier one's rows,
// and the closing message names the lines replaced.
TEST_F(PIDImport, ARepeatedSectionReplacesTheEarlierAndNamesItsLines)
{
    ASSERT_EQ(Import("[wires]\n"      // 1
                     "W1 X RED\n"     // 2
                     "W2 X RED\n"     // 3
                     "; skipped\n"    // 4
                     "W3 X RED\n"     // 5
                     "[pins]\n"       // 6
                     "J1 1 W9\n"      // 7
                     "[wires]\n"      // 8
                     "W9 X BLUE\n"    // 9
                     "[header]\n"     // 10
                     "Title\n"        // 11
                     "[messages]\n"   // 12
                     "1 Insert\n"     // 13
                     "[netlist]\n"    // 14
                     "N1\n"           // 15
                     "[wires]\n"      // 16
                     "A1 X RED\n"),   // 17: another netlist's table
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().WireTable, 2), QStringList({"W9|BLUE"}));
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList({"1|Insert"}));
    EXPECT_EQ(Rows(*Net("N1")->WireTable, 1), QStringList({"A1"}));
    EXPECT_EQ(Texts(), QStringList({"The PID file was imported; these lines of it were left out:\r\n\r\n"
                                    "Section [wires] (line 1): 1 data line after a comment line.\r\n"
                                    "Section [wires] (line 8): it replaces the rows of section [wires] (line 1) "
                                    "(lines 2-3).\r\n"
                                    "Section [messages] (line 12): it replaces the rows of section [header] (line 10) "
                                    "(line 11)."}));
}

// "MAIN" in a fixture section links a netlist to MAIN's fixture only when
// the section holds no rows; MAIN is never linked to itself. Rows imported
// are rows saved.
TEST_F(PIDImport, AFixtureSectionKeepsItsRowsWhateverItsMainLine)
{
    QString n3 = "N3";
    modNetlists::AddNetlist(n3);
    Net("N3")->FixtureTable->gridMain = true;
    QString main = "MAIN";
    modNetlists::SelectNetlist(main);
    ASSERT_EQ(Import("[fixture]\n"     // 1
                     "1 J1 1\n"        // 2
                     "MAIN\n"          // 3
                     "2 J1 2\n"        // 4
                     "[netlist]\n"     // 5
                     "N1\n"            // 6
                     "[fixture]\n"     // 7
                     "3 J2 1\n"        // 8
                     "main\n"          // 9
                     "[connectors]\n"  // 10
                     "J2 2 0 0 0 - x -1\n"
                     "[netlist]\n"     // 12
                     "N2\n"            // 13
                     "[fixtures]\n"    // 14
                     "MAIN\n"          // 15
                     "[netlist]\n"     // 16
                     "N3\n"            // 17
                     "[fixture]\n"     // 18
                     "4 J3 1\n"        // 19
                     "[connectors]\n"  // 20
                     "J3 2 0 0 0 - x -1\n"),
              modPIDFile::Imported);
    const struct {
        const char* netlist;
        bool linked;
        QStringList rows;
    } expected[] = {
        {"MAIN", false, {"0-001|J1|1", "0-002|J1|2"}},
        {"N1", false, {"0-003|J2|1"}},
        {"N2", true, {}},
        {"N3", false, {"0-004|J3|1"}},
    };
    const auto check = [&](const char* when) {
        for (const auto& e : expected) {
            CNetList* n = Net(e.netlist);
            ASSERT_NE(n, nullptr) << e.netlist << " " << when;
            EXPECT_EQ(n->FixtureTable->gridMain, e.linked) << e.netlist << " " << when;
            if (!e.linked) {
                EXPECT_EQ(Rows(*n->FixtureTable, 3), e.rows) << e.netlist << " " << when;
            }
        }
    };
    check("imported");
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join(" / ").toStdString();
    EXPECT_EQ(ports.prompts->shown[0].text.toStdString(),
              "The PID file was imported; these lines of it were left out:\r\n\r\n"
              "Section [fixture] (line 1): the line \"MAIN\" (line 3), as \"MAIN\" cannot use its own fixture.\r\n"
              "Section [fixture] (line 7): the line \"MAIN\" (line 9), as the section holds fixture rows of its own.");
    EXPECT_EQ(ports.prompts->shown[0].icon, ports::Icon::Information);

    QString saved = dir.path() + "/Fixtures.tvf";
    ASSERT_EQ(modFileManagement::WriteProgramFile(saved), modFileManagement::Success);
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(saved), 6);
    check("saved and read back");
}

TEST_F(PIDImport, AReservedNameWithBlanksIsTheManualNetlist)
{
    ASSERT_EQ(Import("[netlists]\n  MANUAL NETLISTS \n[nets]\nN1 WCM 1\n"), modPIDFile::Imported);
    CNetList* manual = Net("MANUAL NETLISTS");
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->NetlistName(), "MANUAL NETLISTS");
    EXPECT_EQ(manual->netlistType, 1);
    EXPECT_EQ(manual->CodeTable->RowCount(), 1);
    EXPECT_EQ(Main().netlistType, 0);
}

TEST_F(PIDImport, AGroupSectionLeavesTheColoursAlone)
{
    ASSERT_EQ(Import("[groups]\nG1 J1 1 x RED BLUE\n"), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().ColorTable, 2), QStringList({"1|RED", "2|BLUE"}));
}

TEST_F(PIDImport, TheCommandListKeepsThePatternCommandsOfAZevProgram)
{
    OpenProgram("/work/Harness7.zev");
    const auto commandsListed = [] {
        QStringList names;
        const CTable& t = *Main().SequenceListTable;
        for (int r = 1; r <= t.RowCount(); ++r) names << legacy::Trim(Cell(t, r, 0));
        return names;
    };
    ASSERT_TRUE(commandsListed().contains("PBEGIN"));
    ASSERT_EQ(Import("[sequence]\n1 PBEGIN 1\n2 PEND\n"), modPIDFile::Imported);
    EXPECT_TRUE(commandsListed().contains("PBEGIN"));
    EXPECT_TRUE(commandsListed().contains("PEND"));
}

// ---------------------------------------------------------------- the admission

// A number the file writes is read only as its keys type it: a sequence
// parameter by its command's rule, a setting by its box of the File
// Settings, a test point by the test points. "1,5", "&H10", "0,2", "1e2",
// "+5" are refused by line, never stored as 15, 16, 2, 100 or 5.
TEST_F(PIDImport, NumbersAreReadOnlyAsTheirKeysTypeThem)
{
    const QString voltage = Param("TestVoltage"), dwell = Param("DwellTime"), threshold = Param("Threshold");
    ASSERT_EQ(Import("[sequence]\n"           // 1
                     "1 DELAY 1,5\n"          // 2
                     "2 DELAY &H10\n"         // 3
                     "3 MESSAGE 0,2\n"        // 4
                     "4 DELAY 2\n"            // 5
                     "[properties]\n"         // 6
                     "TestVoltage &H7\n"      // 7
                     "DwellTime 0,3\n"        // 8
                     "Threshold 1,5\n"        // 9
                     "TestCurrent 0.5\n"      // 10
                     "[fixture]\n"            // 11
                     "0x10 J1 1\n"            // 12
                     "w1 J1 2\n"              // 13
                     "99999 J1 3\n"           // 14
                     "1e2 J1 4\n"             // 15
                     "+5 J1 5\n"              // 16
                     "5 J1 6\n"),             // 17
              modPIDFile::Imported);
    const QString line = "Line %1 of the PID file (section %2) is not imported: %3";
    const QString number = "the value %1 is refused: Enter a Numeric Value From 0 to 1023";
    const QString point = "the value %1 is refused: Invalid Test Pin Format or Value!";
    EXPECT_EQ(Texts(), (QStringList{line.arg(2).arg("[sequence]", number.arg("1,5")),
                                    line.arg(3).arg("[sequence]", number.arg("&H10")),
                                    line.arg(4).arg("[sequence]", number.arg("0,2")),
                                    line.arg(7).arg("[properties]", "TestVoltage &H7 is refused: Enter Real Number"),
                                    line.arg(8).arg("[properties]",
                                                    "DwellTime 0,3 is refused: Enter Positive Real Number"),
                                    line.arg(9).arg("[properties]", "Threshold 1,5 is refused: Enter Real Number"),
                                    line.arg(12).arg("[fixture]", point.arg("0x10")),
                                    line.arg(13).arg("[fixture]", point.arg("w1")),
                                    line.arg(14).arg("[fixture]", point.arg("99999")),
                                    line.arg(15).arg("[fixture]", point.arg("1e2")),
                                    line.arg(16).arg("[fixture]", point.arg("+5"))}))
        << Texts().join("\n").toStdString();
    EXPECT_EQ(Rows(*Main().SequenceTable, 3), QStringList{"1|DELAY|2"});
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList{"0-005|J1|6"});
    EXPECT_EQ(Param("TestVoltage"), voltage);
    EXPECT_EQ(Param("DwellTime"), dwell);
    EXPECT_EQ(Param("Threshold"), threshold);
    EXPECT_EQ(Param("TestCurrent"), "0.5");
}

// "Use UPPER CASE Only" as the program has it when the import ends: a file
// that turns it on in its own properties brings its rows in capitals, as
// their keys type them ("(none)" stays).
TEST_F(PIDImport, UpperCaseOnlyIsTheProgramsWhenTheImportEnds)
{
    ASSERT_EQ(Param("UpperCase"), "0");
    ASSERT_EQ(Import("[wires]\nw1 X red\n[messages]\n5 insert harness\n[properties]\nUpperCase 1\n"),
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().WireTable, 3), QStringList{"W1|RED|(none)"});
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList{"5|INSERT HARNESS"});
}

// "Use UPPER CASE Only", on before the import or turned on by the file's own
// properties, puts the sequence commands into capitals too, as the sequence
// window's keys do.
TEST_F(PIDImport, UpperCaseOnlyPutsTheSequenceCommandsIntoCapitals)
{
    const QByteArray sequence = "[messages]\n1 insert harness\n[sequence]\n1 message 1\n2 delay 5\n3 end\n";
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        OpenProgram("/work/Harness7.tvf");
        modGlobals::g().ParamList->SetVal("UpperCase", qint16(before ? 1 : 0));
        ASSERT_EQ(Import(sequence + (before ? "" : "[properties]\nUpperCase 1\n")), modPIDFile::Imported);
        EXPECT_EQ(Rows(*Main().SequenceTable, 3), (QStringList{"1|MESSAGE|1", "2|DELAY|5", "3|END|"}));
    }
    // Off, a command comes in as the file writes it.
    OpenProgram("/work/Harness7.tvf");
    ASSERT_EQ(Import(sequence), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().SequenceTable, 3), (QStringList{"1|message|1", "2|delay|5", "3|end|"}));
}

// A check box of the File Settings holds 0 or 1: any other number is refused
// by its line, as a bad number is, and an "Use UPPER CASE Only" so refused
// turns no capitals on. A test-parameter set of zeros the file gives is held
// to its columns as any other set (0 V is below the 2 to 12 its column takes).
TEST_F(PIDImport, CheckBoxesTakeOnlyTheirTwoValuesAndAZeroSetItsColumns)
{
    const QString lamp = Param("LampPin");
    ASSERT_EQ(Import("[properties]\n"       // 1
                     "UpperCase 5\n"        // 2
                     "LampPin 7\n"          // 3
                     "SeqBuild -1\n"        // 4
                     "CompWarningsAllowed 2\n"  // 5
                     "GridLocation 1\n"     // 6
                     "ManualNetAllowed 0\n" // 7
                     "[messages]\n"         // 8
                     "5 insert harness\n"   // 9
                     "[testparameters]\n"   // 10
                     "9 0 0 0 0\n"          // 11
                     "10 5 2 2 1\n"),       // 12
              modPIDFile::Imported);
    const QString line = QStringLiteral("Line %1 of the PID file (section %2) is not imported: %3");
    const QString box = QStringLiteral("A check box holds 0 or 1");
    EXPECT_EQ(Texts(), (QStringList{line.arg(2).arg("[properties]", "UpperCase 5 is refused: " + box),
                                    line.arg(3).arg("[properties]", "LampPin 7 is refused: " + box),
                                    line.arg(4).arg("[properties]", "SeqBuild -1 is refused: " + box),
                                    line.arg(5).arg("[properties]", "CompWarningsAllowed 2 is refused: " + box),
                                    line.arg(11).arg("[testparameters]", "the value 0 is refused: Number must be "
                                                                         "Greater Than or Equal To 2!")}));
    EXPECT_EQ(Param("UpperCase"), "0");
    EXPECT_EQ(Param("LampPin"), lamp);
    EXPECT_EQ(Param("SeqBuild"), "0");
    EXPECT_EQ(Param("CompWarningsAllowed"), "1");
    EXPECT_EQ(Param("GridLocation"), "1");
    EXPECT_EQ(Param("ManualNetAllowed"), "0");
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList{"5|insert harness"});
    EXPECT_EQ(Rows(*Main().TestParameterTable, 5)[8], "||||");
    EXPECT_EQ(Rows(*Main().TestParameterTable, 5)[9], "10|5|2|2|1");
}

// A sequence line naming a netlist the program does not hold when the
// import ends is kept, and the netlists are named once; one the file makes
// is held.
TEST_F(PIDImport, ASequenceNamingNoNetlistIsNamed)
{
    ASSERT_EQ(Import("[sequence]\n1 TEST NOPE\n2 TEST N1\n3 CONTINUITY nope\n4 TEST MAIN\n"
                     "[netlist]\nN1\n[wires]\nW1 X RED\n"),
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().SequenceTable, 3),
              (QStringList{"1|TEST|NOPE", "2|TEST|N1", "3|CONTINUITY|nope", "4|TEST|MAIN"}));
    EXPECT_EQ(Texts(), QStringList{"The sequence of the PID file names netlists that this program does not hold (their "
                                   "lines are kept):\r\n   NOPE"});
}

// A connector line refused takes the switch, pin and fixture lines naming it
// with it, each named; so does a line naming a connector the netlist does
// not hold. The fixture's common "0" is no connector, and MAIN's fixture may
// name the connectors of a netlist linked to it.
TEST_F(PIDImport, RowsNamingAConnectorRefusedGoWithIt)
{
    ASSERT_EQ(Import("[connectors]\n"            // 1
                     "x~y 4 2 0 0 - x -1\n"      // 2
                     "J9 5000 2 0 0 - x -1\n"    // 3
                     "J1 4 1 0 0 - x -1\n"       // 4
                     "[switches]\n"              // 5
                     "x~y W01 COM\n"             // 6
                     "J9 W01 COM\n"              // 7
                     "J1 W01 COM\n"              // 8
                     "J7 W01 COM\n"              // 9
                     "[fixture]\n"               // 10
                     "1 x~y 1\n"                 // 11
                     "2 J1 1\n"                  // 12
                     "3 0 COM\n"                 // 13
                     "4 JL 1\n"                  // 14
                     "[pins]\n"                  // 15
                     "J9 1 W1\n"                 // 16
                     "J1 1 W1\n"                 // 17
                     "[netlist]\n"               // 18
                     "NL\n"                      // 19
                     "[fixture]\n"               // 20
                     "MAIN\n"                    // 21
                     "[connectors]\n"            // 22
                     "JL 2 0 0 0 - x -1\n"),     // 23
              modPIDFile::Imported);
    const QString line = "Line %1 of the PID file (section %2) is not imported: %3";
    const QString refused = "it names the connector \"%1\", whose line is not imported.";
    const QString tilde = "the value x~y is refused: Entered data holds \"~\", which can not be entered here!";
    const QStringList shown = Texts();
    ASSERT_EQ(shown.size(), 7) << shown.join("\n").toStdString();
    EXPECT_EQ(shown.mid(2),
              (QStringList{line.arg(6).arg("[switches]", tilde),
                           line.arg(7).arg("[switches]", refused.arg("J9")),
                           line.arg(9).arg("[switches]", "it names the connector \"J7\", which the netlist does not hold."),
                           line.arg(11).arg("[fixture]", tilde),
                           line.arg(16).arg("[pins]", refused.arg("J9"))}))
        << shown.join("\n").toStdString();
    EXPECT_TRUE(shown[0].startsWith(line.arg(2).arg("[connectors]", "the value x~y is refused: Entered data holds")));
    EXPECT_EQ(shown[1], line.arg(3).arg("[connectors]", "the value 5000 is refused: Number must be Less Than or Equal "
                                                        "To 999!"));
    EXPECT_EQ(Rows(*Main().ConnectorTable, 1), QStringList{"J1"});
    EXPECT_EQ(Rows(*Main().SwitchesTable, 3), QStringList{"J1|W01|COM"});
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), (QStringList{"0-002|J1|1", "0-003|0|COM", "0-004|JL|1"}));
    EXPECT_EQ(Rows(*Main().PinTable, 3), QStringList{"J1|1|W1"});
}

// A connector section takes away the connectors it does not hold: the
// switch, pin, fixture, group and reversible-pair rows the program holds
// naming one leave with it, named in one message once the import is stored,
// under the netlist that held the connector (MAIN's fixture serves the
// netlists linked to it); a section with no lines takes every connector
// away, and the rows the same file brings are held to none. A row naming a
// connector that was missing before stays.
TEST_F(PIDImport, RowsOfTheProgramNamingAConnectorTakenAwayGoWithIt)
{
    const QString deleted = "The import took away connectors that rows of other tables named. These rows were deleted "
                            "with them:\r\n\r\n%1\r\n\r\nThe details list every row.";
    ASSERT_EQ(Import("[connectors]\nJ1 24 1 0 0 - x -1\n[switches]\nJ1 W01 COM\n[fixture]\n0-001 J1 1\n"
                     "[pins]\nJ1 2 OLD1\n[groups]\nG1 J1 2 X RED\n[reverse]\n1 J1 1 J1 2\n"),
              modPIDFile::Imported);
    ASSERT_EQ(Rows(*Main().SwitchesTable, 3), QStringList{"J1|W01|COM"});
    testsupport::SetRows(*Main().PinTable, {{"J1", "2", "OLD1"}, {"J9", "1", "OLD1"}});
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[connectors]\nJ2 4 0 0 0 - x -1\n"), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().ConnectorTable, 1), QStringList{"J2"});
    EXPECT_EQ(Main().SwitchesTable->RowCount(), 0);
    EXPECT_EQ(Rows(*Main().PinTable, 3), QStringList{"J9|1|OLD1"});
    EXPECT_EQ(Main().FixtureTable->RowCount(), 0);
    EXPECT_EQ(Main().GroupTable->RowCount(), 0);
    EXPECT_EQ(Main().ReverseTable->RowCount(), 0);
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join("\n").toStdString();
    EXPECT_EQ(Texts().first().toStdString(), deleted.arg("   Netlist MAIN: 5 rows (connector J1)").toStdString());
    EXPECT_EQ(ports.prompts->shown.first().detail.toStdString(),
              "Netlist MAIN (connector J1):\r\n"
              "   Switches row 1 (J1 W01 COM)\r\n"
              "   Pin row 1 (J1 2 OLD1)\r\n"
              "   Fixture row 1 (0-001 J1 1)\r\n"
              "   Groups row 1 (G1 J1 2)\r\n"
              "   Reversible row 1 (1 J1 1 J1 2)");

    // An empty section: the rows the file brings are held to no connector.
    OpenProgram("/work/Harness7.tvf");
    testsupport::SetRows(*Main().PinTable, {{"J3", "1", "OLD1"}});
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[connectors]\n[switches]\nJ1 S1 C1\n"), modPIDFile::Imported);
    EXPECT_EQ(Main().ConnectorTable->RowCount(), 0);
    EXPECT_EQ(Main().SwitchesTable->RowCount(), 0);
    EXPECT_EQ(Main().PinTable->RowCount(), 0);
    EXPECT_EQ(Texts(), (QStringList{"Line 3 of the PID file (section [switches]) is not imported: it names the "
                                    "connector \"J1\", which the netlist does not hold.",
                                    deleted.arg("   Netlist MAIN: 1 row (connector J3)")}))
        << Texts().join("\n").toStdString();
    EXPECT_EQ(ports.prompts->shown.last().detail.toStdString(), "Netlist MAIN (connector J3):\r\n   Pin row 1 (J3 1 OLD1)");

    // MAIN's fixture row of a netlist linked to it leaves with that
    // netlist's connector, named under that netlist; a row of MAIN's own
    // connector stays.
    OpenProgram("/work/Harness7.tvf");
    ASSERT_EQ(Import("[netlist]\nNL\n[fixture]\nMAIN\n[connectors]\nJL 2 0 0 0 - x -1\n"), modPIDFile::Imported);
    testsupport::SetRows(*Main().FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "JL", "1"}});
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[netlist]\nNL\n[connectors]\nJM 2 0 0 0 - x -1\n"), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList{"0-001|J1|1"});
    EXPECT_EQ(Texts(), QStringList{deleted.arg("   Netlist NL: 1 row (connector JL)")})
        << Texts().join("\n").toStdString();
    EXPECT_EQ(ports.prompts->shown.last().detail.toStdString(),
              "Netlist NL (connector JL):\r\n   Fixture row 2 of netlist MAIN (0-002 JL 1)");

    // The import ends the netlist's link to MAIN's fixture (it brings a
    // fixture of its own): MAIN's row of that netlist's connector, which no
    // netlist using MAIN's fixture holds now, goes with the link.
    OpenProgram("/work/Harness7.tvf");
    ASSERT_EQ(Import("[netlist]\nNL\n[fixture]\nMAIN\n[connectors]\nJL 2 0 0 0 - x -1\n"), modPIDFile::Imported);
    testsupport::SetRows(*Main().FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "JL", "1"}});
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[netlist]\nNL\n[connectors]\nJM 2 0 0 0 - x -1\n[fixture]\n0-003 JM 1\n"),
              modPIDFile::Imported);
    EXPECT_FALSE(Net("NL")->FixtureTable->gridMain);
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList{"0-001|J1|1"});
    EXPECT_EQ(Texts(), QStringList{deleted.arg("   Netlist NL: 1 row (connector JL)")})
        << Texts().join("\n").toStdString();
}

// An import deleting many rows says so in one message, whatever their count
// and tables: the text counts them by netlist, the details list every one of
// them, and nothing calls them refused.
TEST_F(PIDImport, ManyRowsDeletedAreNamedInOneMessageWithEveryRowInItsDetails)
{
    testsupport::SetRows(*Main().ConnectorTable,
                         {{"J1", 24, 0, 0, 0, "", 0, 0}, {"J7", 24, 0, 0, 0, "", 0, 0}, {"J5", 24, 0, 0, 0, "", 0, 0}});
    auto& pins = *Main().PinTable;
    pins.ReDimGrid(20, pins.gridColumns);
    for (int r = 1; r <= 20; ++r) {
        pins.gridarray.SetValue(r, 0, r % 2 ? "J1" : "J7");
        pins.gridarray.SetValue(r, 1, QString::number(r));
        pins.gridarray.SetValue(r, 2, "OLD1");
    }
    testsupport::SetRows(*Main().SwitchesTable, {{"J5", "S1", "C1"}, {"J5", "S2", "C1"}, {"J5", "S3", "C1"}});
    testsupport::SetRows(*Main().FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "J7", "2"}});
    modGlobals::ClearDataChanged();
    ASSERT_EQ(Import("[connectors]\nJ2 4 0 0 0 - x -1\n"), modPIDFile::Imported);
    EXPECT_EQ(Main().PinTable->RowCount() + Main().SwitchesTable->RowCount() + Main().FixtureTable->RowCount(), 0);
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join("\n").toStdString();
    const ports::Message& m = ports.prompts->shown.first();
    EXPECT_EQ(m.buttons, ports::Buttons::OK);
    EXPECT_TRUE(m.text.contains("These rows were deleted with them")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("   Netlist MAIN: 25 rows (connectors J5, J1, J7)")) << m.text.toStdString();
    EXPECT_FALSE(m.text.contains("refused", Qt::CaseInsensitive)) << m.text.toStdString();
    const QStringList detail = m.detail.split("\r\n");
    ASSERT_EQ(detail.size(), 26) << m.detail.toStdString();
    EXPECT_EQ(detail.first(), "Netlist MAIN (connectors J5, J1, J7):");
    for (int r = 1; r <= 20; ++r)
        EXPECT_TRUE(detail.contains(QString("   Pin row %1 (%2 %1 OLD1)").arg(r).arg(r % 2 ? "J1" : "J7"))) << r;
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(detail.contains(QString("   Switches row %1 (J5 S%1 C1)").arg(r))) << r;
    EXPECT_TRUE(detail.contains("   Fixture row 2 (0-002 J7 2)"));
}

// Group and reversible-pair lines naming a connector their netlist does not
// hold when the import ends are refused by line, as typing them is, and
// those naming a connector whose line was refused go with it.
TEST_F(PIDImport, GroupAndReversiblePairLinesNamingNoConnectorHeldAreRefused)
{
    testsupport::SetRows(*Main().ConnectorTable, {{"J1", 24, 0, 0, 0, "", 0, 0}, {"J2", 24, 0, 0, 0, "", 0, 0}});
    ASSERT_EQ(Import("[groups]\n"             // 1
                     "G1 J9 5 X RED BLUE\n"   // 2
                     "G1 J1 5 X RED BLUE\n"   // 3
                     "[reversible]\n"         // 4
                     "1 J1 1 J9 2\n"          // 5
                     "2 J9 1 J2 2\n"          // 6
                     "3 J1 1 J2 2\n"          // 7
                     "[netlist]\n"            // 8
                     "N1\n"                   // 9
                     "[connectors]\n"         // 10
                     "J8 5000 0 0 0 - x -1\n" // 11
                     "[groups]\n"             // 12
                     "G2 J8 1 X RED\n"),      // 13
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().GroupTable, 3), QStringList{"G1|J1|5"});
    EXPECT_EQ(Rows(*Main().ReverseTable, 5), QStringList{"3|J1|1|J2|2"});
    EXPECT_EQ(Net("N1")->GroupTable->RowCount(), 0);
    const QString line = "Line %1 of the PID file (section %2) is not imported: it names the connector \"J9\", which "
                         "the netlist does not hold.";
    const QStringList shown = Texts();
    ASSERT_EQ(shown.size(), 5) << shown.join("\n").toStdString();
    EXPECT_EQ(shown.mid(0, 3), (QStringList{line.arg(2).arg("[groups]"), line.arg(5).arg("[reversible]"),
                                            line.arg(6).arg("[reversible]")}))
        << shown.join("\n").toStdString();
    EXPECT_EQ(shown[4].toStdString(), "Line 13 of the PID file (section [groups]) is not imported: it names the "
                                      "connector \"J8\", whose line is not imported.");
}

// MAIN's fixture rows are judged by the netlists on MAIN's fixture when the
// import ends: a netlist the file gives a fixture of its own is no longer
// on it (MAIN's row of its connector goes, named), and "MANUAL NETLISTS" is
// on it only when the file makes it, not because the file names the one the
// program has.
TEST_F(PIDImport, MainsFixtureIsJudgedByTheNetlistsOnItWhenTheImportEnds)
{
    ASSERT_EQ(Import("[netlist]\nNETLIST1\n[fixture]\nMAIN\n[connectors]\nP7 4 0 0 0 - x -1\n"),
              modPIDFile::Imported);
    ASSERT_TRUE(Net("NETLIST1")->FixtureTable->gridMain);
    testsupport::SetRows(*Main().FixtureTable, {{"0-001", "J1", "1"}, {"0-003", "P7", "3"}});
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[netlist]\nNETLIST1\n[fixture]\n0-021 P7 1\n"), modPIDFile::Imported);
    EXPECT_FALSE(Net("NETLIST1")->FixtureTable->gridMain);
    EXPECT_EQ(Rows(*Net("NETLIST1")->FixtureTable, 3), QStringList{"0-021|P7|1"});
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList{"0-001|J1|1"});
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join("\n").toStdString();
    // Named for the netlist leaving MAIN's fixture: its connector is still its own.
    EXPECT_TRUE(Texts().first().contains("   Netlist NETLIST1, which left MAIN's fixture: 1 row (connector P7)"))
        << Texts().first().toStdString();
    EXPECT_EQ(ports.prompts->shown.first().detail.toStdString(),
              "Netlist NETLIST1, which left MAIN's fixture (connector P7):\r\n   Fixture row 2 of netlist MAIN (0-003 P7 "
              "3)");

    // The program's manual netlists keep a fixture of their own: a file
    // naming them does not put their connectors on MAIN's fixture.
    OpenProgram("/work/Harness7.tvf");
    ASSERT_EQ(Import("[netlist]\nMANUAL NETLISTS\n[fixture]\n0-009 JM 1\n[connectors]\nJM 4 0 0 0 - x -1\n"),
              modPIDFile::Imported);
    ASSERT_FALSE(Net("MANUAL NETLISTS")->FixtureTable->gridMain);
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[fixture]\n5 JM 1\n6 J1 1\n[netlist]\nMANUAL NETLISTS\n"), modPIDFile::Imported);
    EXPECT_FALSE(Net("MANUAL NETLISTS")->FixtureTable->gridMain);
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList{"0-006|J1|1"});
    EXPECT_EQ(Texts(), QStringList{"Line 2 of the PID file (section [fixture]) is not imported: it names the "
                                   "connector \"JM\", which the netlist does not hold."})
        << Texts().join("\n").toStdString();

    // Manual netlists the file makes are on MAIN's fixture as they are made.
    OpenProgram("/work/Harness7.tvf");
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[fixture]\n5 JM 1\n[netlist]\nMANUAL NETLISTS\n[connectors]\nJM 4 0 0 0 - x -1\n"),
              modPIDFile::Imported);
    EXPECT_TRUE(Net("MANUAL NETLISTS")->FixtureTable->gridMain);
    EXPECT_EQ(Rows(*Main().FixtureTable, 3), QStringList{"0-005|JM|1"});
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join("\n").toStdString();
}

// ---------------------------------------------------------------- failures

TEST_F(PIDImport, AFailedOrCancelledImportChangesNothing)
{
    QString n1 = "N1";
    modNetlists::AddNetlist(n1);
    testsupport::SetRows(*Net("N1")->PinTable, {{"J9", "1", "W9", 0, 0}});
    modGlobals::ClearDataChanged();
    modGlobals::g().ChangedSinceCompile = false;

    struct Case {
        const char* name;
        QByteArray file;
        QString message;  // empty: no message of the reader's own
        ports::Answer answer = ports::Answer::OK;
    };
    const QByteArray good = "[properties]\nCustomer X\n[netlist]\nNEW\n[wires]\nW1 X RED\n[netlist]\nN1\n";
    // The program holds one netlist besides MAIN (its table lists N1): NEW
    // and 32766 more are one netlist too many.
    QByteArray tooMany = good;
    for (int i = 1; i <= 32766; ++i) tooMany += "[netlist]\nMORE" + QByteArray::number(i) + "\n[pins]\nJ1 1 W1\n";
    const Case cases[] = {
        {"one netlist more than a program holds", tooMany,
         "32767 netlists cannot be added: a program holds at most 32767 netlists besides MAIN, and this one has 1."},
        {"a bad number in the third section", good + "[splices]\n1 W1\nx W2\n", "Failure reading PID file at [splices]"},
        {"a 32nd field", good + "[pins]\n" + QByteArray("f ").repeated(32) + "\n",
         "Failure reading PID file at [pins]"},
        {"Cancel at the unrecognised header", good + "[wires] \nW2 X R\n", "", ports::Answer::Cancel},
        {"Cancel at a header that is no colour header", good + "[colors]\nRED 1\n", "", ports::Answer::Cancel},
        {"a blank line in a numbered section", good + "[color]\nRED 1\n\n", "Failure reading PID file at [color]"},
        {"a lamp value without a dash", good + "[Block]\nJ1 2 0 0 0 - x 15\n", "Failure reading PID file at [Block]"},
        {"a lamp value with an empty side", good + "[block]\nJ1 2 0 0 0 - x 1-\n", "Failure reading PID file at [block]"},
        {"a net line \"-\" in the manual netlist", good + "[netlist]\nMANUAL NETLISTS\n[nets]\n- X\n",
         "Failure reading PID file at [nets]"},
        {"an empty netlist name", good + "[netlist]\n \t \n[wires]\nW X R\n", "Failure reading PID file at [netlist]"},
        {"a bad Boolean property", good + "[property]\nGroup maybe\n", "Failure reading PID file at [property]"},
        {"a bad test voltage", good + "[testparameter]\n1 x 1 1 1\n", "Failure reading PID file at [testparameter]"},
        {"an integer out of range", good + "[splice]\n40000 W1\n", "Failure reading PID file at [splice]"},
        {"an empty file", "", "Failure reading PID file at Opening"},
        {"data lines only", "W1 X RED\nW2 X RED\n", "Failure reading PID file at Opening"},
        {"the only header on the last line", "W1 X RED\n[wires]", "No section header found in file"},
        {"5001 wires", "[wires]\n" + QByteArray("W X R\n").repeated(5001),
         "Failure reading PID file at [wires], line 5002: the section holds more than the 5000 rows its table takes"},
        {"a netlist name longer than a program file holds", good + "[netlist]\n" + QByteArray(32768, 'N') + "\n",
         "Failure reading PID file at [netlist]"},
        {"bytes that are no UTF-8 after the UTF-8 mark", "\xEF\xBB\xBF" + good + "[wires]\nW\xFF X RED\n",
         "Failure reading PID file at Opening"},
        {"a file after the UTF-8 mark cut inside a character", "\xEF\xBB\xBF" + good + "[wires]\nW1 X RED\xC3",
         "Failure reading PID file at Opening"},
    };
    const QStringList before = Snapshot();
    for (const Case& c : cases) {
        ports.prompts->shown.clear();
        ports.prompts->answers.clear();
        ports.prompts->answers.enqueue(c.answer);
        EXPECT_EQ(Import(c.file), modPIDFile::NotImported) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(ports.prompts->shown.isEmpty()) << c.name;
            EXPECT_EQ(ports.prompts->shown.last().text, c.message) << c.name;
            EXPECT_EQ(ports.prompts->shown.last().title, "Abort Operation") << c.name;
            EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Critical) << c.name;
        } else {
            ASSERT_EQ(ports.prompts->shown.size(), 1) << c.name;
            EXPECT_TRUE(ports.prompts->shown[0].text.endsWith(" section header not recognized, continue?")) << c.name;
        }
    }
}

TEST_F(PIDImport, TheWarningNamesTheHeaderAndOkSkipsItsSection)
{
    ASSERT_EQ(Import("[wires] ; x\nA X R\n[pins]\nJ1 1 W\n"), modPIDFile::Imported);
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    const ports::Message& m = ports.prompts->shown[0];
    EXPECT_EQ(m.text, "[wires] ; x section header not recognized, continue?");
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.buttons, ports::Buttons::OKCancel);
    EXPECT_EQ(m.icon, ports::Icon::None);
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"OLD1"}));
    EXPECT_EQ(Rows(*Main().PinTable, 3), QStringList({"J1|1|W"}));
}

TEST_F(PIDImport, RowsTheLimitedTablesRefuseAreDroppedWithTheirMessage)
{
    QByteArray colours = "[color]\n";
    for (int i = 1; i <= 130; ++i) colours += "C" + QByteArray::number(i) + " " + QByteArray::number(i) + "\n";
    ASSERT_EQ(Import(colours + "[message]\n1 one\n2000 big\n2 two\n"), modPIDFile::Imported);
    EXPECT_EQ(Main().ColorTable->RowCount(), 128);
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList({"1|one", "2|two"}));
    // In one message.
    EXPECT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(Texts().size(), 3) << Texts().join('\n').toStdString();
}

// A header of 5,000 lines: the message table takes the 923 the message
// numbers leave room for, and the lines refused are told in one message,
// every one in its details.
TEST_F(PIDImport, ThousandsOfLinesRefusedAreToldInOneMessage)
{
    QByteArray file = "[header]\n";
    for (int i = 1; i <= 5000; ++i) file += "line " + QByteArray::number(i) + "\n";
    ASSERT_EQ(Import(file), modPIDFile::Imported);
    EXPECT_EQ(Main().MessageTable->RowCount(), 923);
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_TRUE(ports.prompts->shown.first().text.contains("\r\n   ... and 4057 more\r\n"))
        << ports.prompts->shown.first().text.toStdString();
    const QStringList listed = Texts();
    ASSERT_EQ(listed.size(), 4077);
    EXPECT_TRUE(listed.first().startsWith("Line 925 of the PID file (section [header]) is not imported: its place would "
                                          "make it message 1024"))
        << listed.first().toStdString();
    EXPECT_TRUE(listed.last().startsWith("Line 5001 of the PID file (section [header]) is not imported: its place "
                                         "would make it message 5100"))
        << listed.last().toStdString();
}

// A line with a text longer than a program file holds is refused, named by
// its line and section, as the tables refuse rows; the rest is imported and
// the program can be saved.
TEST_F(PIDImport, LinesWithTextsBeyondTheFileAreRefusedByLine)
{
    const QByteArray longText(40000, 'x');
    const QByteArray file = "[wires]\n"                        // 1
                            "W1 X RED\n"                       // 2
                            + longText + " X RED\n"            // 3
                            "W2 X RED\n"                       // 4
                            "[Header]\n"                       // 5
                            + longText + "\n"                  // 6
                            "Hello\n"                          // 7
                            "[properties]\n"                   // 8
                            "Customer " + longText + "\n"      // 9
                            "PartNumber P1\n"                  // 10
                            "[netlist]\n"                      // 11
                            "MANUAL NETLISTS\n"                // 12
                            "[nets]\n"                         // 13
                            "N1 WCM 1 '" + longText + "\n"     // 14
                            "N2 WCM 2\n"                       // 15
                            "[message]\n"                      // 16
                            "7 " + longText + "\n"             // 17
                            "[end]\n";
    const QString customer = Param("Customer");
    ASSERT_EQ(Import(file), modPIDFile::Imported);
    const struct {
        int line;
        const char* section;
    } refused[] = {{3, "[wires]"}, {6, "[Header]"}, {9, "[properties]"}, {14, "[nets]"}, {17, "[message]"}};
    QStringList expected;
    for (const auto& r : refused)
        expected << QString("Line %1 of the PID file (section %2) is not imported: a text of it is longer than the "
                            "32767 bytes a program file holds.")
                        .arg(QString::number(r.line), r.section);
    expected << "The PID file was imported; these lines of it were left out:\r\n\r\n"
                "Section [message] (line 16): it replaces the rows of section [Header] (line 5) (line 7).";
    EXPECT_EQ(Texts(), expected) << Texts().join('\n').toStdString();
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList({"W1", "W2"}));
    EXPECT_EQ(Rows(*Main().MessageTable, 2), QStringList());  // the message section replaced the header's
    EXPECT_EQ(Param("Customer"), customer);
    EXPECT_EQ(Param("PartNumber"), "P1");
    EXPECT_EQ(Rows(*Net("MANUAL NETLISTS")->CodeTable, 2), QStringList({"N2|WCM"}));
    QString saved = dir.path() + "/Saved.tvf";
    EXPECT_EQ(modFileManagement::WriteProgramFile(saved), modFileManagement::Success);

    // Notes that leave no room for the import's note keep the file's text.
    const QByteArray notes(32760, 'n');
    ASSERT_EQ(Import("[properties]\nNotes " + notes + "\n"), modPIDFile::Imported);
    EXPECT_EQ(Param("Notes"), QString::fromLatin1(notes));
    EXPECT_EQ(modFileManagement::WriteProgramFile(saved), modFileManagement::Success);
}

// Truncated and mutated files: whatever the reader makes of them, it never
// crashes, and when it refuses one the program is as it was.
// ---------------------------------------------------------------- the names

// A program of the netlist N2 and the manual netlists X1 (two rows) and X2,
// with ZEV records of both and a sequence line naming X1.
class PIDNames : public PIDImport {
protected:
    void SetUp() override
    {
        PIDImport::SetUp();
        QString n2 = "N2";
        modNetlists::AddNetlist(n2);
        QString manual = modNetlists::ManualName;
        modNetlists::AddNetlist(manual);
        testsupport::SetRows(*Manual().CodeTable, {{"X1", "NET", "1 2"}, {"X1", "RESM", "3"}, {"X2", "NET", "4"}});
        testsupport::SetRows(*Main().SequenceTable, {{1, "CONTINUITY", "X1"}, {2, "TEST", "N2"}});
        QString main = modNetlists::MainName;
        modNetlists::SelectNetlist(main);
        auto& z = zev::lists();
        z.AssemblyOrderList.Add("X1", true);
        z.AssemblyOrderList.Add("X2", true);
        z.NetlistInfoList.Add("X1", "part X1", "ST1", 1, true, true);
        z.NetlistInfoList.Add("X2", "part X2", "ST1", 1, true, false);
        z.FeatureCodeList = {"F1,X1,N2", "F2,X2"};
        modGlobals::ClearDataChanged();
    }
    static CNetList& Manual() { return *modNetlists::GetNetlist(modNetlists::ManualName); }
    static QStringList Netlists()
    {
        QStringList out;
        for (CNetList* n : modGlobals::g().NetlistCollection.Items())
            out << n->NetlistName() + (n->netlistType ? "*" : "");
        return out;
    }
    static QString Zev()
    {
        const auto& z = zev::lists();
        QStringList out;
        for (const CAssemblyRec& a : z.AssemblyOrderList) out << "A:" + a.m_sNetlist;
        for (const CNetlistInfo& i : z.NetlistInfoList)
            out << "I:" + i.m_sNetlistName + ":" + i.m_sStationID + ":" + i.m_sPartID + ":" +
                       QString::number(i.m_bPartOfMain);
        out << z.FeatureCodeList;
        return out.join(' ');
    }
    static QString Refused(int line, const char* section, const QString& why)
    {
        return QString("Line %1 of the PID file (section %2) is not imported: %3").arg(line).arg(section, why);
    }
};

// A netlist section may make a netlist only of a name New Netlist Tab would
// take, and a nets line only a manual netlist the Manual Netlists window
// would take: a name taken by the other kind (whatever its letters), or
// holding a blank, is refused by its line, with the sections it would fill.
TEST_F(PIDNames, ANameTakenOrBrokenIsRefusedByItsLine)
{
    const QString rest = " The table sections up to the next netlist section are not imported either.";
    ASSERT_EQ(Import("[netlist]\n"                 // 1
                     "x1\n"                        // 2: the manual netlist X1
                     "[wires]\n"                   // 3
                     "LOST1 X RED\n"               // 4
                     "[netlist]\n"                 // 5
                     "my net\n"                    // 6: a blank
                     "[wires]\n"                   // 7
                     "LOST2 X RED\n"               // 8
                     "[netlist]\n"                 // 9
                     "n2\n"                        // 10: N2 itself, filled
                     "[wires]\n"                   // 11
                     "KEPT X RED\n"                // 12
                     "[netlist]\n"                 // 13
                     "MANUAL NETLISTS\n"           // 14
                     "[nets]\n"                    // 15
                     "X1 NET 1 2\n"                // 16
                     "n2 RESM 0-000 0-001\n"       // 17: the netlist N2
                     "X2 NET 4\n"                  // 18
                     "x2 NET 5\n"                  // 19: X2 in other letters
                     "Main NET 6\n"                // 20
                     "A!B NET 7\n"),               // 21
              modPIDFile::Imported);
    EXPECT_EQ(Texts(), (QStringList{
                           Refused(2, "[netlist]", "the name \"X1\" is taken by the manual netlist \"X1\"." + rest),
                           Refused(6, "[netlist]",
                                   "the netlist name \"MY NET\" holds a blank, which no netlist name may hold." + rest),
                           Refused(17, "[nets]", "the name \"n2\" is taken by the netlist \"N2\"."),
                           Refused(19, "[nets]", "the name \"x2\" is the manual netlist \"X2\" in other letters."),
                           Refused(20, "[nets]", "the name \"Main\" is taken by the netlist \"MAIN\"."),
                           Refused(21, "[nets]",
                                   "the netlist name \"A!B\" holds a character no netlist name may hold (! \" ' , ~ a "
                                   "control character or one a program file cannot hold)."),
                       }));
    EXPECT_EQ(Netlists(), (QStringList{"MAIN", "N2", "MANUAL NETLISTS*"}));
    EXPECT_EQ(Rows(*Net("N2")->WireTable, 1), QStringList{"KEPT"});
    EXPECT_EQ(Rows(*Main().WireTable, 1), QStringList{"OLD1"});
    EXPECT_EQ(Rows(*Manual().CodeTable, 2), (QStringList{"X1|NET", "X2|NET"}));
}

// The manual netlists a nets section brings in other letters are the same
// manual netlists: their ZEV records follow them, and the Assembly Order
// finds them.
TEST_F(PIDNames, AManualNetlistBroughtInOtherLettersKeepsItsZevRecords)
{
    ASSERT_EQ(Import("[netlist]\nMANUAL NETLISTS\n[nets]\nx1 NET 1 2\nX2 NET 4\n"), modPIDFile::Imported);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(Rows(*Manual().CodeTable, 1), (QStringList{"x1", "X2"}));
    EXPECT_EQ(Zev(), "A:x1 A:X2 I:x1:ST1:part X1:1 I:X2:ST1:part X2:0 F1,x1,N2 F2,X2");
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

// A nets section replaces every manual netlist: one it leaves out that the
// sequence still names refuses the section, as the Manual Netlists window
// refuses to delete it, and the program keeps it. A sequence section read
// before it that no longer names it lets it go.
TEST_F(PIDNames, ANetsSectionKeepsEveryManualNetlistTheSequenceNames)
{
    ASSERT_EQ(Import("[netlist]\nMANUAL NETLISTS\n[nets]\nX2 NET 4\nX3 NET 5\n"), modPIDFile::Imported);
    EXPECT_EQ(Texts(), QStringList{Refused(3, "[nets]",
                                           "the section leaves out the manual netlist \"X1\", and the sequence still "
                                           "names \"X1\". None of its lines is imported.")});
    EXPECT_EQ(Rows(*Manual().CodeTable, 2), (QStringList{"X1|NET", "X1|RESM", "X2|NET"}));
    EXPECT_EQ(Zev(), "A:X1 A:X2 I:X1:ST1:part X1:1 I:X2:ST1:part X2:0 F1,X1,N2 F2,X2");

    ports.prompts->shown.clear();
    ASSERT_EQ(Import("[sequence]\n1 TEST N2\n[netlist]\nMANUAL NETLISTS\n[nets]\nX2 NET 4\nX3 NET 5\n"),
              modPIDFile::Imported);
    EXPECT_EQ(Rows(*Manual().CodeTable, 1), (QStringList{"X2", "X3"}));
    EXPECT_EQ(Zev(), "A:X2 I:X2:ST1:part X2:0 F1,N2 F2,X2");
}

TEST_F(PIDImport, TruncatedAndMutatedFilesNeverCrashAndNeverHalfChange)
{
    const QByteArray sample = "; sample\n[properties]\nPartNumber P-1\nTestCurrent 0.5\n[netlist]\nN1\n"
                              "[wires]\nW1 X RED ---\nW2 X BLUE\n[pins]\nJ1 1 W1\nJ1 2 *UNC*\n"
                              "[connectors]\nJ1 24 1 0 0 A1 x 2-7\n[color]\nRED 1\n[message]\n3 Hello there\n"
                              "[testparameters]\n2 1 2 3 4\n[netlist]\nMANUAL NETLISTS\n[nets]\nN WCM 1 2 'n\n"
                              "[fixture]\nMAIN\n1-5 J1 1\n[sequence]\n1 CONT\n[end]\n";
    ports.prompts->defaultAnswer = ports::Answer::Cancel;
    QRandomGenerator rng(25);
    const QByteArray alphabet = " \t\r\n[];'-*x0123456789\x80\xff";
    for (int i = 0; i < 400; ++i) {
        QByteArray f = sample;
        if (i < int(sample.size())) {
            f.truncate(i);
        } else {
            for (int k = 0; k < 1 + int(rng.bounded(6)); ++k) {
                const int at = int(rng.bounded(int(f.size())));
                switch (rng.bounded(3)) {
                case 0: f[at] = alphabet[int(rng.bounded(int(alphabet.size())))]; break;
                case 1: f.remove(at, 1 + int(rng.bounded(8))); break;
                default: f.insert(at, QByteArray(1 + int(rng.bounded(40)), alphabet[int(rng.bounded(int(alphabet.size())))]));
                }
            }
        }
        OpenProgram("/work/Harness7.tvf");
        const QStringList before = Snapshot();
        const int r = Import(f);
        ASSERT_TRUE(r == modPIDFile::Imported || r == modPIDFile::NotImported);
        if (r == modPIDFile::NotImported) {
            ASSERT_EQ(Snapshot(), before) << "file " << i << ":\n" << f.toStdString();
        }
    }
}

// ---------------------------------------------------------------- the command

// A pin and a group row are held to their connector's Pins Qty as the
// program has it when the import ends, as their windows hold a typed row:
// the file's connector lines give it when it brings them (the last section
// of them, wherever it stands in the file), else the program's connectors.
struct PinsQtyCase {
    const char* name;
    int programPins;  // J1's Pins Qty in the program before the import
    QByteArray file;
    QStringList pins, groups;  // the rows stored afterwards
    QStringList refused;       // "line|section|value" of the lines not imported
};

void PrintTo(const PinsQtyCase& c, std::ostream* os) { *os << c.name; }

class PIDImportPinsQty : public PIDImport, public ::testing::WithParamInterface<PinsQtyCase> {};

TEST_P(PIDImportPinsQty, PinAndGroupRowsMeetThePinsQtyTheImportLeaves)
{
    const PinsQtyCase& c = GetParam();
    testsupport::SetRows(*Main().ConnectorTable, {{"J1", c.programPins, 0, 0, 0, "", 0, 0}});
    ASSERT_EQ(Import(c.file), modPIDFile::Imported);
    EXPECT_EQ(Rows(*Main().PinTable, 3), c.pins);
    EXPECT_EQ(Rows(*Main().GroupTable, 3), c.groups);
    QStringList expected;
    for (const QString& r : c.refused)
        expected << QString("Line %1 of the PID file (section %2) is not imported: the value %3 is refused: This Pin "
                            "Exceeds the Maximum Number of Pins defined for this Connector !")
                        .arg(r.section('|', 0, 0), r.section('|', 1, 1), r.section('|', 2, 2));
    QStringList told;
    for (const QString& t : Texts())
        if (t.contains("Maximum Number of Pins")) told << t;
    EXPECT_EQ(told, expected) << Texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PIDImportPinsQty,
    ::testing::Values(
        PinsQtyCase{"TheProgramsCount", 1, "[pins]\nJ1 1 W1\nJ1 2 W2\n", {"J1|1|W1"}, {}, {"3|[pins]|2"}},
        PinsQtyCase{"TheFilesCountBelowTheProgramsOne", 24,
                    "[connectors]\nJ1 1 0 0 0 - x -1\n[pins]\nJ1 1 W1\nJ1 2 W2\n", {"J1|1|W1"}, {}, {"5|[pins]|2"}},
        PinsQtyCase{"TheFilesCountAboveTheProgramsOne", 1,
                    "[connectors]\nJ1 2 0 0 0 - x -1\n[pins]\nJ1 1 W1\nJ1 2 W2\n", {"J1|1|W1", "J1|2|W2"}, {},
                    {}},
        PinsQtyCase{"TheFilesConnectorsAfterItsPins", 24,
                    "[pins]\nJ1 1 W1\nJ1 2 W2\n[connectors]\nJ1 1 0 0 0 - x -1\n", {"J1|1|W1"}, {}, {"3|[pins]|2"}},
        PinsQtyCase{"TheLastConnectorSectionCounts", 1,
                    "[connectors]\nJ1 1 0 0 0 - x -1\n[pins]\nJ1 1 W1\nJ1 2 W2\n[connectors]\nJ1 2 0 0 0 - x -1\n",
                    {"J1|1|W1", "J1|2|W2"}, {}, {}},
        PinsQtyCase{"AGroupRowPastTheCount", 24,
                    "[connectors]\nJ1 1 0 0 0 - x -1\n[groups]\nG1 J1 1 - RED\nG2 J1 2 - RED\n", {}, {"G1|J1|1"},
                    {"5|[groups]|2"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ImportCommand : public PIDImport {
protected:
    struct Program : core::IProgramCommands {
        int QuerySaveChanges(bool, bool&, bool) override { return 6; }
        int SaveAsForPreCompile() override { return 6; }
        void ShowOpenedProgram() override { ++shown; }
        int shown = 0;
    };
    std::shared_ptr<Program> program = std::make_shared<Program>();

    void SetUp() override
    {
        PIDImport::SetUp();
        core::installProgramCommands(program);
        importwindows::RegisterImport();
    }
};

TEST_F(ImportCommand, TheDialogProposesTheProgramNameInThePidFolder)
{
    ports.prompts->fileNames.enqueue(QString());
    EXPECT_FALSE(commands::run(toolid::ID_ImportPID));
    ASSERT_EQ(ports.prompts->fileDialogs.size(), 1);
    const ports::FileDialogRequest& r = ports.prompts->fileDialogs[0];
    EXPECT_EQ(r.title, "Import PID File");
    EXPECT_EQ(r.filter, "PID Files (*.pid)|*.pid");
    EXPECT_EQ(r.fileName, "Harness7.pid");
    EXPECT_EQ(r.directory, Param("PIDDirectory"));
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << Texts().join(" / ").toStdString();
}

TEST_F(ImportCommand, AnotherExtensionIsNotAPidFile)
{
    const QStringList before = Snapshot();
    ports.prompts->fileNames.enqueue(Write("[wires]\nW X R\n", "t.txt"));
    EXPECT_FALSE(commands::run(toolid::ID_ImportPID));
    ASSERT_EQ(ports.prompts->shown.size(), 1) << Texts().join(" / ").toStdString();
    EXPECT_EQ(ports.prompts->shown[0].text.toStdString(), "Not a PID file");
    EXPECT_EQ(ports.prompts->shown[0].buttons, ports::Buttons::OK);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ImportCommand, ASuccessfulImportMarksTheProgramChangedAndRefreshesTheReplacedTables)
{
    CNetList& m = Main();
    for (CTable* t : {static_cast<CTable*>(m.WireTable.get()), static_cast<CTable*>(m.MessageTable.get()),
                      static_cast<CTable*>(m.SequenceTable.get()), static_cast<CTable*>(m.PinTable.get())})
        t->TableForm->Show();
    testsupport::SetRows(*m.PinTable, {{"J1", "1", "W1", 0, 0}});
    const auto refreshes = [](CTable& t) { return static_cast<CountingWindow&>(*t.TableForm).refreshes; };

    // Upper-case extension: still a PID file. The pin section is empty and
    // the message and sequence sections replace their tables.
    ports.prompts->fileNames.enqueue(Write("[wires]\nW1 X RED\n[pins]\n[message]\n1 Hi\n[sequence]\n1 CONT\n", "T.PID"));
    EXPECT_TRUE(commands::run(toolid::ID_ImportPID));
    auto& g = modGlobals::g();
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(g.DataChanged);
    EXPECT_TRUE(g.ChangedSinceCompile);
    EXPECT_EQ(program->shown, 1);
    EXPECT_EQ(m.PinTable->RowCount(), 0);
    EXPECT_GE(refreshes(*m.WireTable), 1);
    EXPECT_GE(refreshes(*m.PinTable), 1);
    EXPECT_GE(refreshes(*m.MessageTable), 1);
    EXPECT_GE(refreshes(*m.SequenceTable), 1);
}

TEST_F(ImportCommand, AFailedImportLeavesTheProgramOpenAndUnchanged)
{
    const QStringList before = Snapshot();
    ports.prompts->fileNames.enqueue(Write("[wires]\nW1 X RED\n[splice]\nx W1\n"));
    EXPECT_FALSE(commands::run(toolid::ID_ImportPID));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(program->shown, 0);
}

TEST_F(ImportCommand, AnErrorInItsOwnStepsIsNoImport)
{
    struct ThrowingPrompts : testsupport::ScriptedPrompts {
        QString GetOpenFileName(const ports::FileDialogRequest&) override { throw std::runtime_error("dialog"); }
    };
    ports::installPrompts(std::make_shared<ThrowingPrompts>());
    EXPECT_FALSE(commands::run(toolid::ID_ImportPID));
}

TEST_F(ImportCommand, NothingIsImportedWithoutAnOpenProgram)
{
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = false;
    ports.prompts->fileNames.enqueue(Write("[wires]\nW X R\n"));
    EXPECT_FALSE(commands::run(toolid::ID_ImportPID));
    EXPECT_TRUE(ports.prompts->fileDialogs.isEmpty());
}

}  // namespace
