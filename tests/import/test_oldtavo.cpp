// The import of older ".tav" archives, through the open command as a user
// starts it: archives made here with libzip, one per member kind or fault.
#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "core/ProgramLocks.h"
#include "core/ProgressSink.h"
#include "import/dlgEditProgramLabel.h"
#include "import/OldImportState.h"
#include "import/modOldTavo.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "model/modPropertyRules.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"
#include "platform/settingsstore.h"
#include "programfile/FileLimits.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "support/zipbuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::Lines;
using testsupport::WriteZip;
using testsupport::ZipEntry;

namespace {

QString Cell(const RowStore& s, int row, int col) { return legacy::ToText(s.Value(row, col)); }

class RecordingSink : public core::HeadlessProgressSink {
public:
    explicit RecordingSink(int* open) : open_(open) {}
    void Show(const QString& c) override { HeadlessProgressSink::Show(c), ++*open_, captions << c, Log(); }
    void SetRange(int lo, int hi) override { HeadlessProgressSink::SetRange(lo, hi); }
    void SetValue(int v) override
    {
        HeadlessProgressSink::SetValue(v);
        Log();
        statuses << modGlobals::StatusPanelText(3);
    }
    // The status bar's text as each value is shown (a member's own value
    // comes as it is opened: the text the member before it left).
    static inline QStringList statuses;
    // "range <minimum> <maximum> value <value>" at each shown value.
    void Log() { log << QString("range %1 %2 value %3").arg(minimum).arg(maximum).arg(value); }
    static inline QStringList log;
    void Close() override
    {
        if (shown) --*open_;
        HeadlessProgressSink::Close();
    }
    static inline QStringList captions;

private:
    int* open_;
};

class OldImport : public ::testing::Test {
protected:
    QTemporaryDir root;
    testsupport::FakePorts ports;
    int labelDialogs = 0;
    QString labelAnswer;  // empty: the dialog is closed without a label
    int openProgress = 0;

    QString folder() const { return root.path() + "/progs"; }
    QString backup() const { return root.path() + "/backup"; }

    void SetUp() override
    {
        modGlobals::ResetState();
        ASSERT_TRUE(QDir().mkpath(folder()));
        modFileManagement::installOldProgramImporter([](QString& p) { return modOldTavo::ImportOldProgram(p); });
        modOldTavo::installLabelEditor([this] {
            ++labelDialogs;
            if (labelAnswer.isEmpty()) return false;
            modGlobals::g().ProgramFilePath = folder() + "/" + labelAnswer + ".tvf";
            return true;
        });
        RecordingSink::captions.clear();
        RecordingSink::statuses.clear();
        core::installProgressSinkFactory([this] { return std::make_unique<RecordingSink>(&openProgress); });
        commands::clearHandlers();
    }
    void TearDown() override
    {
        modFileManagement::CloseProgram();
        modFileManagement::installOldProgramImporter(nullptr);
        modOldTavo::installLabelEditor(nullptr);
        core::installProgressSinkFactory(nullptr);
        core::installProgramLockServices({});
        commands::clearHandlers();
    }

    int Import(const QString& name, const QList<ZipEntry>& entries)
    {
        const QString a = folder() + "/" + name;
        EXPECT_TRUE(WriteZip(a, entries));
        return OpenArchive(a);
    }
    int OpenArchive(const QString& a)
    {
        QString p = a;
        auto& g = modGlobals::g();
        modFileManagement::CloseProgram();
        settingsstore::SaveSetting("TAVO 6.0", "User Settings", "BackupFilesDirectory", backup());
        g.ParamList->LoadDirectoryParameters(0);
        // OpenProgram as the open command runs it, the backup folder kept.
        g.ProgramOpen = true;
        modGlobals::ClearDataChanged();
        const int r = modOldTavo::ImportOldProgram(p);
        g.ProgramOpen = r == 6;
        return r;
    }
    QStringList Texts() const
    {
        QStringList out;
        for (const auto& m : ports.prompts->shown) out << m.text;
        return out;
    }
    QStringList FilesBelowRoot() const
    {
        QStringList out;
        std::function<void(const QString&)> walk = [&](const QString& f) {
            for (const QFileInfo& fi : QDir(f).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                fi.isDir() ? walk(fi.filePath()) : void(out << fi.filePath().mid(root.path().size() + 1));
        };
        walk(root.path());
        out.sort();
        return out;
    }
    // The end report of the last import; empty when none was shown.
    QString EndReport() const
    {
        QString report;
        for (const QString& t : Texts())
            if (t.startsWith("The import of ")) report = t;
        return report;
    }
    static CNetList& Main() { return *modGlobals::g().MainNetlist; }
    static QString Param(const char* name) { return legacy::ToText(modGlobals::g().ParamList->Val(name)); }
};

ZipEntry Con(const QByteArray& base, const QList<QByteArray>& lines) { return {base + ".con", Lines(lines)}; }

// Why an archive holding a member of this name is refused.
QString UnsafeName(const QString& name)
{
    return "The member name \"" + name +
           "\" is no plain file name: a member name may hold no folder (/ or \\), no drive (:) and no control "
           "character, and may not be empty, \".\" or \"..\". Nothing was unpacked.";
}

TEST_F(OldImport, ControlMemberNamesTheProgramAndSetsTheSwitchTypeAndDwell)
{
    ASSERT_EQ(Import("prog1.tav", {Con("prog1", {"3", "0", "0", "NEW PROG", "2.5"})}), 6);
    auto& g = modGlobals::g();
    EXPECT_EQ(g.ProgramFilePath, folder() + "/NEW PROG.tvf");
    EXPECT_TRUE(QFileInfo::exists(folder() + "/NEW PROG.tvf"));
    EXPECT_EQ(Param("SwitchType"), "2");
    EXPECT_EQ(Param("DwellTime"), "2.5");
    // The archive moved to the backup folder.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/prog1.tav"));
    EXPECT_TRUE(QFileInfo::exists(backup() + "/DOS/prog1.tav"));
    EXPECT_EQ(ports.prompts->lastText(), "prog1.tav was moved to backup folder");
    EXPECT_EQ(ports.prompts->lastTitle(), "Import Completed");
    EXPECT_FALSE(g.DataChanged);
    // Notes: "02:05 PM" form.
    EXPECT_TRUE(QRegularExpression("^Imported from \\.TAV file on .+ at \\d\\d:\\d\\d (AM|PM)\\.$")
                    .match(Param("Notes"))
                    .hasMatch())
        << Param("Notes").toStdString();
    // The progress window and the busy pointer ended.
    EXPECT_EQ(RecordingSink::captions, QStringList{"Importing prog1.tav..."});
    EXPECT_EQ(openProgress, 0);
    EXPECT_EQ(ports.cursor->depth, 0);
}

TEST_F(OldImport, SwitchTypeFromLinesOneAndSix)
{
    const struct {
        QList<QByteArray> lines;
        const char* switchType;
    } cases[] = {
        {{"3", "0", "0", "P"}, "2"},
        {{"1", "0", "0", "P", "1", "2"}, "2"},
        {{"3", "0", "0", "P", "1", "0"}, "2"},
        {{"3", "0", "0", "P", "1", "4"}, "2"},
        // Line 6 rounds to 4, which the switch-type options do not offer:
        // the program's switch type stays (the end report names the line).
        {{"1", "0", "0", "P", "1", "3.7"}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join('/').toStdString());
        QDir(folder()).removeRecursively();
        QDir(backup()).removeRecursively();
        QDir().mkpath(folder());
        // The settings of a new program, as the open command starts it.
        modGlobals::g().ParamList->LoadFilePropertyParameters();
        ASSERT_EQ(Import("a.tav", {Con("a", c.lines)}), 6);
        EXPECT_EQ(Param("SwitchType"), c.switchType);
    }
}

// The pending values of one import do not leak into the next: a switch
// type or dwell time the control member does not give is the new program's.
TEST_F(OldImport, PendingSettingsStartFromTheNewProgramsForEachImport)
{
    ASSERT_EQ(Import("one.tav", {Con("one", {"3", "0", "0", "ONE", "2.5"}), {"one.bft", "J1 24 2 0 0 A1 0 130\r\n"}}), 6);
    EXPECT_EQ(Param("LampPin"), "1");
    EXPECT_EQ(Param("GridLocation"), "1");
    modGlobals::g().ParamList->LoadFilePropertyParameters();
    ASSERT_EQ(Import("two.tav", {Con("two", {"x", "0", "0", "TWO"}), {"two.bft", "J1 24 0 0 0 - 0 0\r\n"}}), 6);
    EXPECT_EQ(Param("SwitchType"), "1");
    EXPECT_EQ(Param("DwellTime"), "0.1");
    EXPECT_EQ(Param("LampPin"), "0");
    EXPECT_EQ(Param("GridLocation"), "0");
    EXPECT_EQ(Param("Switches"), "0");
}

// A switch type or dwell time the control member does not give, or gives in
// a form its box refuses, keeps the new program's value, one the File
// Settings take, and the end report names it; so do the test settings a
// parameter member's head does not give.
TEST_F(OldImport, SettingsTheArchiveDoesNotGiveOrGivesRefusedKeepTheProgramsValues)
{
    const QString given = "Settings the archive does not give (they keep their values):\r\n   ";
    const QString refused = "Settings the File Settings refuse (the settings keep their values):\r\n   ";
    const QString type = "Switch Type Must Be 1, 2 or 3";
    const struct {
        const char* what;
        QList<QByteArray> con;
        QList<QByteArray> par;  // none: no parameter member
        const char* switchType;
        const char* dwell;
        QString named;  // in the end report; empty: no report
    } cases[] = {
        {"all given", {"3", "0", "0", "P", "2.5"}, {}, "2", "2.5", ""},
        {"no fifth line", {"3", "0", "0", "P"}, {}, "2", "0.1", given + "DwellTime (p.con line 5)"},
        {"a dwell time below the box", {"3", "0", "0", "P", "0.09"}, {}, "2", "0.1",
         refused + "p.con line 5 (DwellTime \"0.09\": Enter Value Between 0.1 - 5.0)"},
        {"an empty dwell time", {"3", "0", "0", "P", " "}, {}, "2", "0.1",
         refused + "p.con line 5 (DwellTime \"\": Enter Positive Real Number)"},
        {"an old switch type of no number", {"x", "0", "0", "P", "1"}, {}, "1", "1",
         refused + "p.con line 1 (SwitchType \"x\": " + type + ")"},
        {"an old switch type of 0", {"0", "0", "0", "P", "1"}, {}, "1", "1",
         refused + "p.con line 1 (SwitchType \"0\": " + type + ")"},
        {"an old switch type of 9", {"9", "0", "0", "P", "1"}, {}, "1", "1",
         refused + "p.con line 1 (SwitchType \"8\": " + type + ")"},
        {"line 6 rounding to 4", {"3", "0", "0", "P", "1", "3.7"}, {}, "1", "1",
         refused + "p.con line 6 (SwitchType \"4\": " + type + ")"},
        {"a short parameter head", {"3", "0", "0", "P", "1"}, {" 12", ""}, "2", "1",
         given + "Threshold (p.par line 3), TestCurrent (p.par line 4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ports.prompts->shown.clear();
        // The settings of a new program, as the open command starts it.
        modGlobals::g().ParamList->LoadFilePropertyParameters();
        QList<ZipEntry> members{Con("p", c.con)};
        if (!c.par.isEmpty()) members.push_back({"p.par", Lines(c.par)});
        ASSERT_EQ(Import("p.tav", members), 6);
        EXPECT_EQ(Param("SwitchType"), c.switchType);
        EXPECT_EQ(Param("DwellTime"), c.dwell);
        for (const char* name : {"SwitchType", "DwellTime", "TestVoltage", "Threshold", "TestCurrent"})
            EXPECT_EQ(modPropertyRules::CheckProperty(name, modGlobals::g().ParamList->Val(name)), QString()) << name;
        const QString report = EndReport();
        if (QString(c.named).isEmpty())
            EXPECT_TRUE(report.isEmpty()) << report.toStdString();
        else
            EXPECT_TRUE(report.contains(c.named)) << report.toStdString();
    }
}

// A control member that names no program label refuses the archive by name,
// before anything is unpacked or written; asked first, the check says so
// before the open command touches the open program.
TEST_F(OldImport, ArchivesNamingNoLabelAreRefusedByName)
{
    const struct {
        const char* what;
        QList<QByteArray> lines;
    } cases[] = {
        {"no line 4", {"3", "0", "0"}},
        {"empty line 4", {"3", "0", "0", ""}},
        {"empty line 4 before a dwell time", {"3", "0", "0", "", "2.5"}},
        {"empty member", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = folder() + "/s.tav";
        const QString refusal = a + " cannot be imported: line 4 of its control member, the program label, is "
                                    "missing or empty.";
        ASSERT_TRUE(WriteZip(a, {Con("s", c.lines), {"s.sqf", Lines({"TEST"})}}));
        ports.prompts->shown.clear();
        EXPECT_FALSE(modOldTavo::CheckOldArchive(a));
        EXPECT_EQ(Texts(), QStringList{refusal});
        EXPECT_EQ(ports.prompts->lastTitle(), "Abort Import Operation");

        ports.prompts->shown.clear();
        EXPECT_EQ(OpenArchive(a), 7);
        EXPECT_EQ(Texts(), QStringList{refusal});
        EXPECT_TRUE(modGlobals::g().ProgramFilePath.isEmpty());
        EXPECT_EQ(FilesBelowRoot(), QStringList{"progs/s.tav"});
    }
    // A label passes.
    ports.prompts->shown.clear();
    ASSERT_TRUE(WriteZip(folder() + "/g.tav", {Con("G", {"3", "0", "0", "G"})}));
    EXPECT_TRUE(modOldTavo::CheckOldArchive(folder() + "/g.tav"));
    EXPECT_TRUE(Texts().isEmpty());
}

// Every check that can refuse an archive runs before the open program is
// closed: one that cannot be read, holds an unsafe member, unpacks beyond the
// limits or has no control member is refused by the check, with the message
// its import would give.
TEST_F(OldImport, TheCheckBeforeClosingRefusesWhatTheImportWould)
{
    const QString a = folder() + "/x.tav";
    QByteArray truncated;
    {
        ASSERT_TRUE(WriteZip(a, {Con("x", {"3", "0", "0", "X"}), {"x.sqf", Lines({"TEST"})}}));
        truncated = testsupport::ReadAll(a);
        truncated.chop(30);
    }
    const QString noZip = a + " Error\r\n\r\nIt is no ZIP archive, or it is cut short: the list of its members "
                              "that ends a ZIP archive is missing. Nothing was unpacked.";
    const struct {
        const char* what;
        std::function<bool()> write;
        QString message;
    } cases[] = {
        {"not a zip at all", [&] { return testsupport::WriteAll(a, "not a zip at all"); }, noZip},
        {"a truncated archive", [&] { return testsupport::WriteAll(a, truncated); }, noZip},
        {"a member reaching the parent folder",
         [&] { return WriteZip(a, {Con("x", {"3", "0", "0", "X"}), {"../x", "evil"}}); },
         a + " Error\r\n\r\n" + UnsafeName("../x")},
        {"a link", [&] { return WriteZip(a, {Con("x", {"3", "0", "0", "X"}), {"x.sqf", "/etc/passwd", true}}); },
         a + " Error\r\n\r\nThe member \"x.sqf\" is a link to another file. Nothing was unpacked."},
        {"no control member", [&] { return WriteZip(a, {{"x.sqf", "TEST\r\n"}}); },
         a + " cannot be imported: its control member X.CON is missing or cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write());
        ports.prompts->shown.clear();
        EXPECT_FALSE(modOldTavo::CheckOldArchive(a));
        EXPECT_EQ(Texts(), QStringList{c.message});
        EXPECT_EQ(ports.prompts->lastTitle(), "Abort Import Operation");
        // The import itself refuses it as well, writing nothing.
        ports.prompts->shown.clear();
        EXPECT_EQ(OpenArchive(a), 7);
        EXPECT_EQ(FilesBelowRoot(), QStringList{"progs/x.tav"});
    }
}

// Members whose names differ only in letter case: the later is imported, and
// the end report names the one left out.
TEST_F(OldImport, AMemberLeftOutForAnotherOfItsNameInAnotherCaseIsNamed)
{
    ASSERT_EQ(Import("c.tav", {Con("c", {"3", "0", "0", "C"}), {"c.cir", Lines({"W1 1 RED BLU"})},
                               {"C.CIR", Lines({"W2 1 GRN BLU"})}}),
              6);
    EXPECT_EQ(Main().WireTable->RowCount(), 1);
    EXPECT_EQ(legacy::ToText(Main().WireTable->gridarray.Value(1, 0)), "W2");
    const QStringList t = Texts();
    ASSERT_GE(t.size(), 2);
    EXPECT_TRUE(t[t.size() - 2].contains("Members left out for a later member whose name differs only in letter case "
                                         "(imported in their place):\r\n   c.cir (C.CIR)"))
        << t[t.size() - 2].toStdString();
}

// A refused archive is refused with why, as the over-size member is.
// Members beginning with the UTF-8 byte-order mark are UTF-8 text without
// the mark, as a PID file and a feature-code list are read: the first name,
// command, message and setting of each member come in as it holds them, and
// the program written holds them.
TEST_F(OldImport, MembersBeginningWithTheUtf8MarkAreReadAsUtf8)
{
    const QByteArray mark("\xEF\xBB\xBF");
    const QList<ZipEntry> members = {
        Con("u", {mark + "3", "0", "0", "U", "0.5"}),
        {"u.sqf", mark + Lines({"MESSAGE 1", "END"})},
        {"u.mes", mark + Lines({"1 Stecker \xC3\xA4\xC3\xB6 \xE2\x82\xAC", "2 two"})},
        {"u.col", mark + Lines({"RED 1", "BLU 2"})},
        {"u.bft", mark + Lines({"J1 2 0 0 0 - 0 0"})},
        {"u.cir", mark + Lines({"W1 1 RED BLU"})},
        {"u.end", mark + Lines({"J1 1 W1", "J1 2 W1"})},
        {"M1.MAN", mark + Lines({"UNET 3 4"})},
    };
    ASSERT_EQ(Import("u.tav", members), 6);
    EXPECT_TRUE(EndReport().isEmpty()) << EndReport().toStdString();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        CNetList& m = Main();
        EXPECT_EQ(Param("SwitchType"), "2");
        ASSERT_EQ(m.SequenceTable->RowCount(), 2);
        EXPECT_EQ(Cell(m.SequenceTable->gridarray, 1, 1), "MESSAGE");
        EXPECT_EQ(Cell(m.SequenceTable->gridarray, 1, 2), "1");
        ASSERT_EQ(m.MessageTable->RowCount(), 2);
        EXPECT_EQ(Cell(m.MessageTable->gridarray, 1, 0), "1");
        EXPECT_EQ(Cell(m.MessageTable->gridarray, 1, 1), QString::fromUtf8("Stecker äö €"));
        EXPECT_EQ(Cell(m.ColorTable->gridarray, 1, 1), "RED");
        EXPECT_EQ(Cell(m.ConnectorTable->gridarray, 1, 0), "J1");
        EXPECT_EQ(Cell(m.WireTable->gridarray, 1, 0), "W1");
        EXPECT_EQ(Cell(m.PinTable->gridarray, 1, 0), "J1");
        const RowStore& code = modNetlists::GetNetlist(modNetlists::ManualName)->CodeTable->gridarray;
        ASSERT_EQ(code.RowCount(), 1);
        EXPECT_EQ(Cell(code, 1, 1), "UNET");
    };
    check("imported");
    modFileManagement::CloseProgram();
    QString written = folder() + "/U.tvf";
    ASSERT_EQ(modFileManagement::ReadProgramFile(written), 6) << Texts().join('\n').toStdString();
    check("read back");
}

// A marked member that is no UTF-8 is named as a member that could not be
// read; a text of a marked member that a program file cannot hold is left
// out by member and line, as an over-long one is, and the program is written.
TEST_F(OldImport, MarkedMembersAProgramFileCannotHoldAreNamed)
{
    const QByteArray mark("\xEF\xBB\xBF");
    const QByteArray omega("\xCE\xA9");
    ASSERT_TRUE(WriteZip(folder() + "/NETW.TAV", {{"NETW.wep", mark + Lines({"J" + omega + " PIN 24"})}}));
    ASSERT_EQ(Import("u.tav", {Con("u", {"3", "0", "0", "U"}),
                               {"u.mes", mark + Lines({"1 one", "2 t\xFF\xFEo"})},
                               {"u.sqf", mark + Lines({"TEST N" + omega, "TEST NETW", "END"})},
                               {"u.cir", mark + Lines({"W1 1 RED BLU", "W" + omega + " 1 RED BLU"})},
                               {"u.col", mark + Lines({"RED 1", "R" + omega + " 2", "BLU 3"})}}),
              6);
    CNetList& m = Main();
    EXPECT_EQ(m.MessageTable->RowCount(), 0);
    EXPECT_EQ(m.SequenceTable->RowCount(), 2);
    EXPECT_EQ(Cell(m.WireTable->gridarray, 1, 0), "W1");
    EXPECT_EQ(m.WireTable->RowCount(), 1);
    EXPECT_EQ(m.ColorTable->RowCount(), 2);
    EXPECT_EQ(modNetlists::GetNetlist("NETW")->ConnectorTable->RowCount(), 0);
    const QString report = EndReport();
    EXPECT_TRUE(report.contains("Members that could not be read:\r\n   u.mes (no UTF-8 text, as its first bytes say)"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Lines with a character a program file cannot hold (left empty or left out):\r\n"
                                "   u.sqf line 1, u.cir line 2, u.col line 2"))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("NETW.wep could not be converted (the connector JΩ holds a "
                                                  "character a program file cannot hold)")))
        << report.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder() + "/U.tvf"));
    EXPECT_FALSE(modGlobals::g().DataChanged);
    EXPECT_EQ(ports.prompts->lastText(), "u.tav was moved to backup folder");
}

TEST_F(OldImport, HostileOrUnreadableArchivesAreRefusedAndWriteNothing)
{
    const struct {
        const char* what;
        QList<ZipEntry> entries;
        QString why;
    } cases[] = {
        {"parent", {Con("h", {"3", "0", "0", "H"}), {"../x", "evil"}}, UnsafeName("../x")},
        {"absolute",
         {Con("h", {"3", "0", "0", "H"}), {"/tmp/tavo-import-abs-test", "evil"}},
         UnsafeName("/tmp/tavo-import-abs-test")},
        {"link",
         {Con("h", {"3", "0", "0", "H"}), {"h.sqf", "/etc/passwd", true}},
         "The member \"h.sqf\" is a link to another file. Nothing was unpacked."},
        {"folder", {{"sub/h.con", Lines({"3", "0", "0", "H"})}}, UnsafeName("sub/h.con")},
        {"drive", {Con("h", {"3", "0", "0", "H"}), {"C:h.sqf", "x"}}, UnsafeName("C:h.sqf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ports.prompts->shown.clear();
        const QString a = folder() + "/h.tav";
        ASSERT_TRUE(WriteZip(a, c.entries));
        EXPECT_EQ(OpenArchive(a), 7);
        EXPECT_EQ(Texts(), QStringList{a + " Error\r\n\r\n" + c.why});
        EXPECT_EQ(FilesBelowRoot(), QStringList{"progs/h.tav"});
        EXPECT_FALSE(QFileInfo::exists("/tmp/tavo-import-abs-test"));
        QFile::remove(a);
    }
    // Not an archive, or one cut short: the list of members at its end is
    // missing, or does not agree with the data before it.
    const QString good = folder() + "/g.tav";
    ASSERT_TRUE(WriteZip(good, {Con("g", {"3", "0", "0", "G"}), {"g.sqf", Lines({"TEST"})}}));
    const QByteArray bytes = testsupport::ReadAll(good);
    QFile::remove(good);
    const QString noZip = "It is no ZIP archive, or it is cut short: the list of its members that ends a ZIP archive "
                          "is missing. Nothing was unpacked.";
    QByteArray shifted = bytes;
    shifted.remove(10, 4);  // the data no longer where the list says
    const struct {
        const char* what;
        QByteArray data;
        QString why;
    } unreadable[] = {
        {"text", "not a zip", noZip},
        {"cut short", bytes.left(bytes.size() - 30), noZip},
        {"cut in half", bytes.left(bytes.size() / 2), noZip},
        {"empty", "", noZip},
        {"bytes missing before its list", shifted,
         "It is damaged or cut short: its list of members does not agree with its data. Nothing was unpacked."},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.what);
        const QString text = folder() + "/t.tav";
        ASSERT_TRUE(testsupport::WriteAll(text, c.data));
        ports.prompts->shown.clear();
        EXPECT_EQ(OpenArchive(text), 7);
        EXPECT_EQ(Texts(), QStringList{text + " Error\r\n\r\n" + c.why});
        EXPECT_EQ(FilesBelowRoot(), QStringList{"progs/t.tav"});
        QFile::remove(text);
    }
    // A netlist archive beside it that cannot be read is named with why.
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/NETX.TAV", "not a zip"));
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {"p.sqf", Lines({"TEST NETX"})}}), 6);
    EXPECT_TRUE(EndReport().contains("Other problems:\r\n   NETX.TAV could not be read: " + noZip))
        << EndReport().toStdString();
    // No control member.
    ports.prompts->shown.clear();
    EXPECT_EQ(Import("n.tav", {{"n.sqf", "TEST\r\n"}}), 7);
    EXPECT_EQ(Texts(), QStringList{folder() + "/n.tav cannot be imported: its control member N.CON is missing or "
                                              "cannot be read."});
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort Import Operation");
}

// A label that would leave the archive's folder brings up the label dialog;
// closing it abandons the import.
TEST_F(OldImport, LabelsThatAreNoPlainNameAskForALabel)
{
    const QByteArray labels[] = {"../x", "../../etc/evil", "a/b", "a\\b", ".", "..", "x?",
                                 QByteArray("AB\0CD", 5), "AB\tCD", "   ", "\x7f"};
    for (const QByteArray& label : labels) {
        SCOPED_TRACE(label.toStdString());
        labelDialogs = 0;
        EXPECT_EQ(Import("l.tav", {Con("l", {"3", "0", "0", label})}), 7);
        EXPECT_EQ(labelDialogs, 1);
        EXPECT_EQ(FilesBelowRoot(), QStringList{"progs/l.tav"});
    }
    labelAnswer = "GOOD";
    EXPECT_EQ(Import("l.tav", {Con("l", {"3", "0", "0", "../x"})}), 6);
    EXPECT_TRUE(QFileInfo::exists(folder() + "/GOOD.tvf"));
}

TEST_F(OldImport, LabelDialogAcceptsOnlyAPlainLabel)
{
    modOldTavo::ImportArchivePath() = folder() + "/l.tav";
    modGlobals::g().ProgramFilePath = folder() + "/../x.tvf";
    dlgEditProgramLabel dlg;
    EXPECT_EQ(dlg.windowTitle(), "Edit Program Label");
    EXPECT_TRUE(dlg.Label1->text().startsWith("The Program Label '" + folder() + "/../x.tvf' is invalid."));
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    for (const QString& bad : {QString("../x"), QString("a/b"), QString(".."), QString("."), QString("   "),
                              QString("AB") + QChar(0) + "CD"}) {
        dlg.txtPgmLabel->setText(bad);
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_TRUE(dlg.txtPgmLabel->text().isEmpty());
        EXPECT_TRUE(dlg.Label1->text().startsWith("The Program Label '" + bad + "' is invalid."));
        EXPECT_FALSE(dlg.btnOK->isEnabled());
    }
    dlg.txtPgmLabel->setText("NEW PROG");
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(modGlobals::g().ProgramFilePath, folder() + "/NEW PROG.tvf");
}

// The label dialog names every kind of label it refuses: each kind its text
// names is refused, and a label of none of them is taken.
TEST_F(OldImport, TheLabelDialogNamesWhatItRefuses)
{
    modOldTavo::ImportArchivePath() = folder() + "/l.tav";
    modGlobals::g().ProgramFilePath = folder() + "/a\tb.tvf";
    dlgEditProgramLabel dlg;
    EXPECT_EQ(dlg.Label1->text(),
              "The Program Label '" + folder() + "/a\tb.tvf' is invalid.\r\n\r\n"
              "A valid Program Label must be less than 215 characters in length, may not be blanks only, \".\" or "
              "\"..\", and may not contain a control character (such as a tab), another character that prints "
              "nothing (such as a no-break space) or any of the following characters: "
              "/\\:*?\"<>|\r\n\r\nPlease enter a valid Program Label for this file:");
    QStringList refused{QString(215, 'x'), "   ", ".", "..", "a\tb", "a\x7f" "b", QString("a") + QChar(0x1b)};
    // Characters that print nothing: controls above 0x7F, a line separator,
    // a zero-width and a no-break space.
    for (const char16_t u : {u'\u0081', u'\u0085', u'\u2028', u'\u200B', u'\u00A0'})
        refused << QString("a") + QChar(u) + "b";
    for (const QChar c : QString("/\\:*?\"<>|")) refused << QString("a") + c + "b";
    for (const QString& label : refused)
        EXPECT_FALSE(modOldTavo::IsUsableProgramLabel(folder(), label)) << label.toStdString();
    for (const QString& label : {QString(214, 'x'), QString(" a "), QString("a.b"), QString("...")})
        EXPECT_TRUE(modOldTavo::IsUsableProgramLabel(folder(), label)) << label.toStdString();
}

// An archive in a folder whose name holds a ":" is imported under its label
// (the label dialog took no label there before).
TEST_F(OldImport, AFolderWhoseNameHoldsAColonTakesTheLabel)
{
    const QString inColon = root.path() + "/a:b";
    ASSERT_TRUE(QDir().mkpath(inColon));
    ASSERT_TRUE(WriteZip(inColon + "/c.tav", {Con("c", {"3", "0", "0", "COLON"})}));
    labelDialogs = 0;
    ASSERT_EQ(OpenArchive(inColon + "/c.tav"), 6);
    EXPECT_EQ(labelDialogs, 0);
    EXPECT_EQ(modGlobals::g().ProgramFilePath, inColon + "/COLON.tvf");
    EXPECT_TRUE(QFileInfo::exists(inColon + "/COLON.tvf"));
}

TEST_F(OldImport, OverwriteQuestionAndAnotherInstancesLock)
{
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/P.tvf", "old"));
    ports.prompts->answers.enqueue(ports::Answer::Cancel);
    EXPECT_EQ(Import("o.tav", {Con("o", {"3", "0", "0", "P"})}), 7);
    EXPECT_EQ(Texts().value(0), "File P.tvf already exists.  File will be overwritten, Proceed?");
    EXPECT_EQ(testsupport::ReadAll(folder() + "/P.tvf"), QByteArray("old"));

    QStringList movedTo;
    core::installProgramLockServices({[](const QString& p) { return p.endsWith("/P.tvf"); },
                                      [&](const QString& p) { movedTo << p; }});
    ports.prompts->shown.clear();
    EXPECT_EQ(Import("o.tav", {Con("o", {"3", "0", "0", "P"})}), 7);
    EXPECT_EQ(ports.prompts->lastText(), "P.tvf is locked for editing.");
    EXPECT_EQ(testsupport::ReadAll(folder() + "/P.tvf"), QByteArray("old"));
    EXPECT_TRUE(movedTo.isEmpty());
    EXPECT_EQ(Import("o.tav", {Con("o", {"3", "0", "0", "Q"})}), 6);
    EXPECT_EQ(movedTo, QStringList{folder() + "/Q.tvf"});
}

TEST_F(OldImport, WepBecomesAConnectorFileInQuotes)
{
    QTemporaryDir d;
    const QString wep = d.path() + "/N.WEP";
    ASSERT_TRUE(testsupport::WriteAll(wep, Lines({"J1 PIN 24", "J1 WED 2", "J2 LMP 130", "J1 LMP 5", "J3 XYZ 1"})));
    modOldTavo::ConvertWepToBft(wep);
    EXPECT_EQ(testsupport::ReadAll(d.path() + "/N.bft"),
              QByteArray("\"J1 24 2 -1 -1 - -1 5\"\r\n\"J2 -1 -1 -1 -1 - -1 130\"\r\n\"J3 -1 -1 -1 -1 - -1 -1\"\r\n"));
    // A line it cannot read leaves the connector file as it was.
    for (const char* bad : {"J1 PIN", "J1", "", "J1 PIN x", "J1 PIN 40000"}) {
        ASSERT_TRUE(testsupport::WriteAll(wep, Lines({"J1 PIN 1", bad})));
        EXPECT_THROW(modOldTavo::ConvertWepToBft(wep), std::runtime_error) << bad;
        EXPECT_TRUE(testsupport::ReadAll(d.path() + "/N.bft").startsWith("\"J1 24"));
    }
}

// A connector name is the user's text, written as it stands whatever it
// holds.
TEST_F(OldImport, WepNamesAreWrittenAsTheyStand)
{
    QTemporaryDir d;
    const QString wep = d.path() + "/N.WEP";
    const struct {
        const char* name;
    } cases[] = {{"J%1"}, {"%2%3"}, {"J%L1"}, {"100%"}, {"%1%2%3%4%5%6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray n(c.name);
        ASSERT_TRUE(testsupport::WriteAll(wep, Lines({n + " PIN 24", n + " WED 2", n + " LMP 130"})));
        modOldTavo::ConvertWepToBft(wep);
        EXPECT_EQ(testsupport::ReadAll(d.path() + "/N.bft"), "\"" + n + " 24 2 -1 -1 - -1 130\"\r\n");
    }
}

// Connectors, switches and fixture commons of a netlist, the ".wep" read in
// place of the ".bft".
TEST_F(OldImport, NetlistMembersFillTheirTables)
{
    ASSERT_EQ(Import("n.tav",
                     {Con("n", {"3", "0", "0", "N"}),  // SwitchType 2
                      {"n.wep", Lines({"J1 PIN 24", "J1 WED 1", "J1 POL 1", "J2 PIN 3"})},
                      {"n.asn", Lines({"1 J1 WED", "2 J1 POL", "3 J2 COM", "4 J1 7"})},
                      {"n.bar", Lines({"G1 J1 5 X RED ---"})},
                      {"n.cir", Lines({"W7 1 RED ---"})},
                      {"n.spl", Lines({"1 W7", "S1 W8", "1 W9"})},
                      {"n.end", Lines({"J1 3 *UNC*"})},
                      {"n.dev", Lines({"DIOM 4 W1 W2 3", "LOHM 5 W3 W4 2"})},
                      {"n.rev", Lines({"1 J1 1 J2 2"})}}),
              6);
    CNetList& m = Main();
    const RowStore& con = m.ConnectorTable->gridarray;
    ASSERT_EQ(con.RowCount(), 2);
    EXPECT_EQ(Cell(con, 1, 0), "J1");
    EXPECT_EQ(Cell(con, 1, 1), "24");
    EXPECT_EQ(Cell(con, 1, 2), "2");
    EXPECT_EQ(Cell(con, 2, 1), "3");
    // One common per connector: the first WED/POL/COM of a connector is its
    // common, the next one an "OLD-" name.
    const RowStore& fx = m.FixtureTable->gridarray;
    ASSERT_EQ(fx.RowCount(), 4);
    EXPECT_EQ(Cell(fx, 1, 2), "COM");
    EXPECT_EQ(Cell(fx, 2, 2), "OLD-POL");
    EXPECT_EQ(Cell(fx, 3, 2), "COM");
    EXPECT_EQ(Cell(fx, 4, 2), "7");
    EXPECT_TRUE(Texts().contains(
        "TAVO no longer supports multiple switch types with 'One Common per Connector'.\r\n"
        "Commons names in the Fixture table beginning with 'OLD-' will need to be rewired."));
    const RowStore& sw = m.SwitchesTable->gridarray;
    ASSERT_EQ(sw.RowCount(), 2);
    EXPECT_EQ(Cell(sw, 1, 1), "W01");
    EXPECT_EQ(Cell(sw, 1, 2), "COM");
    EXPECT_EQ(Cell(sw, 2, 1), "P01");
    EXPECT_EQ(Cell(m.WireTable->gridarray, 1, 1), "RED");
    EXPECT_EQ(Cell(m.PinTable->gridarray, 1, 2), "(none)");
    EXPECT_EQ(Cell(m.ComponentTable->gridarray, 1, 0), "DIODE");
    EXPECT_EQ(Cell(m.ComponentTable->gridarray, 2, 0), "LOHM");
    // The splice line without a number gives no row and is reported.
    const RowStore& sp = m.SpliceTable->gridarray;
    ASSERT_EQ(sp.RowCount(), 2);
    EXPECT_EQ(Cell(sp, 1, 1), "W7");
    EXPECT_EQ(Cell(sp, 2, 1), "W9");
    EXPECT_EQ(Param("Group"), "False");
    bool reported = false;
    for (const QString& t : Texts()) reported = reported || t.contains("n.spl line 2");
    EXPECT_TRUE(reported);
}

// A connector spelt in other letters is the one connector it names: the
// ".wep" lines of j1 describe J1, and the first common of j1 is J1's common.
TEST_F(OldImport, AConnectorSpeltInOtherLettersIsOneConnector)
{
    QTemporaryDir d;
    const QString wep = d.path() + "/N.WEP";
    ASSERT_TRUE(testsupport::WriteAll(wep, Lines({"J1 PIN 24", "j1 WED 2", "J2 PIN 3"})));
    modOldTavo::ConvertWepToBft(wep);
    EXPECT_EQ(testsupport::ReadAll(d.path() + "/N.bft"),
              QByteArray("\"J1 24 2 -1 -1 - -1 -1\"\r\n\"J2 3 -1 -1 -1 - -1 -1\"\r\n"));

    ASSERT_EQ(Import("n.tav", {Con("n", {"3", "0", "0", "N"}),  // SwitchType 2
                               {"n.wep", Lines({"J1 PIN 24", "J1 WED 1"})},
                               {"n.asn", Lines({"1 j1 WED", "2 J1 POL"})}}),
              6);
    const RowStore& fx = Main().FixtureTable->gridarray;
    ASSERT_EQ(fx.RowCount(), 2);
    EXPECT_EQ(Cell(fx, 1, 2), "COM");
    EXPECT_EQ(Cell(fx, 2, 2), "OLD-POL");
}

// A member line whose number cannot be read (an empty line, "1e309", "x")
// gives no row: it is left out and named by member and line, and the lines
// after it take its row; so is a line holding a value its column does not
// take (a tab in a connector name). The program file written holds no empty
// row, which it would keep as zeros.
TEST_F(OldImport, LinesWhoseNumberCannotBeReadGiveNoRowAndAreNamed)
{
    ASSERT_EQ(Import("b.tav", {Con("b", {"3", "0", "0", "B"}),
                               {"b.bft", Lines({"J1 2 0 0 0 - 0 0", "J2 x 0 0 0 - 0 0", "J3 1e309 0 0 0 - 0 0",
                                                "J\t4 2 0 0 0 - 0 0", "J5 3 0 0 0 - 0 0"})},
                               {"b.cir", Lines({"W1 1 RED BLU", "W2 1 RED BLU"})},
                               {"b.spl", Lines({"", "1e309 W1", "x W1", "4 W2"})},
                               {"b.dev", Lines({"RESM x W1 W2 2", "RESM 5 W1 W2 2"})},
                               {"b.rev", Lines({"", "2 J1 1 J5 2"})}}),
              6);
    const QString report = EndReport();
    EXPECT_TRUE(report.contains("Lines whose number could not be read (left out):\r\n   b.bft line 2, b.bft line 3, "
                                "b.spl line 1, b.spl line 2, b.spl line 3, b.dev line 1, b.rev line 1"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Lines with a value its column does not take (left out):\r\n   b.bft line 4 (a tab "
                                "in \"J\t4\")"))
        << report.toStdString();
    auto rows = [] {
        CNetList& m = Main();
        QStringList out;
        const std::pair<const RowStore*, int> tables[] = {{&m.ConnectorTable->gridarray, 2},
                                                          {&m.SpliceTable->gridarray, 2},
                                                          {&m.ComponentTable->gridarray, 4},
                                                          {&m.ReverseTable->gridarray, 5}};
        for (const auto& [t, columns] : tables) {
            QStringList table;
            for (int r = 1; r <= t->RowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < columns; ++c) cells << Cell(*t, r, c);
                table << cells.join(' ');
            }
            out << table.join(", ");
        }
        return out;
    };
    const QStringList imported{"J1 2, J5 3", "4 W2", "RESISTOR 5 W1 W2", "2 J1 1 J5 2"};
    EXPECT_EQ(rows(), imported);
    // The program file holds those rows and no other.
    modFileManagement::CloseProgram();
    QString p = folder() + "/B.tvf";
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6) << Texts().join('\n').toStdString();
    EXPECT_EQ(rows(), imported);
}

// An archive leaves each connector with as many switch rows as its switch
// count (switch programming on): the counts make the rows, and a switch
// member's row beyond the count is refused and named in the end report,
// as the compile would refuse it.
TEST_F(OldImport, EachConnectorKeepsAsManySwitchRowsAsItsCount)
{
    const struct {
        const char* name;
        QList<QByteArray> connectors, switches;
        QStringList held;
        QString named;  // in the end report (none: the report names no rule)
    } cases[] = {
        {"the counts make the rows", {"J1 4 2 0 0 - 0 0", "J2 4 1 0 0 - 0 0"}, {},
         {"J1|W01|COM", "J1|W02|COM", "J2|W01|COM"}, {}},
        {"a switch member's row beyond the count", {"J1 4 1 0 0 - 0 0"}, {"J1 x S9 COM"}, {"J1|W01|COM"},
         "c.dlb line 1 (\"S9\": connector \"J1\" has more switch rows than its Switches Qty 1)"},
        {"a switch member's rows beyond a count of none", {"J1 4 0 0 0 - 0 0", "J2 4 1 0 0 - 0 0"},
         {"J1 x S8 COM", "J1 x S9 COM"}, {"J2|W01|COM"},
         "c.dlb line 2 (\"S9\": connector \"J1\" has more switch rows than its Switches Qty 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ZipEntry> members{Con("c", {"1", "0", "0", "C"}), {"c.bft", Lines(c.connectors)}};
        if (!c.switches.isEmpty()) members.push_back({"c.dlb", Lines(c.switches)});
        ASSERT_EQ(Import("c.tav", members), 6);
        EXPECT_EQ(Param("Switches"), "1");
        EXPECT_EQ(testsupport::JoinedRows(Main().SwitchesTable->gridarray, 3), c.held);
        const QString report = EndReport();
        if (c.named.isEmpty()) {
            EXPECT_FALSE(report.contains("Switches Qty")) << report.toStdString();
        } else {
            EXPECT_TRUE(report.contains(c.named)) << report.toStdString();
        }
    }
}

TEST_F(OldImport, OneCommonPerSwitchNames)
{
    ASSERT_EQ(Import("s.tav", {Con("s", {"4", "0", "0", "S"}),  // SwitchType 3
                               {"s.bft", Lines({"J1 1 2 0 0 - 0 0"})},
                               {"s.asn", Lines({"1 J1 WC7", "2 J1 PC1", "3 J1 WC12", "4 J1 wed"})}}),
              6);
    const RowStore& fx = Main().FixtureTable->gridarray;
    EXPECT_EQ(Cell(fx, 1, 2), "W07-");
    EXPECT_EQ(Cell(fx, 2, 2), "P01-");
    EXPECT_EQ(Cell(fx, 3, 2), "WC12");
    EXPECT_EQ(Cell(fx, 4, 2), "wed");
    const RowStore& sw = Main().SwitchesTable->gridarray;
    EXPECT_EQ(Cell(sw, 2, 2), "W02-");
}

// Netlists named by the sequence come from their own archives beside the
// main one, in sequence order; a command in another letter case counts.
TEST_F(OldImport, NetlistsNamedByTheSequence)
{
    ASSERT_TRUE(WriteZip(folder() + "/NET1.TAV", {{"NET1.cir", Lines({"A1 1 RED BLU"})}}));
    ASSERT_TRUE(WriteZip(folder() + "/net2.tav", {{"NET2.CIR", Lines({"B1 1 RED BLU", "B2 1 RED BLU"})}}));
    ASSERT_EQ(Import("prog1.tav", {Con("prog1", {"3", "0", "0", "P"}),
                                   {"prog1.sqf", Lines({"CONTINUITY PROG1", "continuity NET1", "FOO 3", "TEST NET2",
                                                        "TEST NET1", "GOTO 1", "TEST NET3"})},
                                   {"prog1.cir", Lines({"M1 1 RED BLU"})}}),
              6);
    auto& g = modGlobals::g();
    QStringList names;
    for (CNetList* n : g.NetlistCollection.Items()) names << n->NetlistName();
    EXPECT_EQ(names, (QStringList{"MAIN", "NET1", "NET2"}));
    EXPECT_EQ(modNetlists::GetNetlist("NET1")->WireTable->gridarray.RowCount(), 1);
    EXPECT_EQ(modNetlists::GetNetlist("NET2")->WireTable->gridarray.RowCount(), 2);
    EXPECT_EQ(Main().WireTable->gridarray.RowCount(), 1);
    const RowStore& seq = Main().SequenceTable->gridarray;
    ASSERT_EQ(seq.RowCount(), 6);
    EXPECT_EQ(Cell(seq, 1, 2), "MAIN");
    EXPECT_EQ(Cell(seq, 3, 0), "3");  // FOO on line 3 is left out: TEST NET2 takes its line
    EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
    // Both are named in the end report.
    const QStringList t = Texts();
    ASSERT_GE(t.size(), 2);
    EXPECT_TRUE(t[t.size() - 2].contains("Sequence lines whose command is not known (left out):\r\n"
                                         "   prog1.sqf line 3: FOO"))
        << t[t.size() - 2].toStdString();
    EXPECT_TRUE(t[t.size() - 2].contains("Netlists named by the sequence that have neither an archive nor a .NTO or "
                                         ".MAN file (not imported):\r\n   NET3"))
        << t[t.size() - 2].toStdString();
}

// Members the archive holds more than once (a.cir and a.mes each twice, and
// NETA.cir twice in the netlist archive beside it): the last copy of each is
// imported, and the end report names them.
TEST_F(OldImport, AMemberWrittenTwiceIsImportedFromItsLastCopyAndNamed)
{
    ASSERT_TRUE(testsupport::WriteZipRepeatingNames(
        folder() + "/NETA.TAV", {{"NETA.cir", Lines({"A1 1 RED BLU"})}, {"NETA.cir", Lines({"A2 1 RED BLU", "A3 1 RED BLU"})}}));
    const QString a = folder() + "/a.tav";
    ASSERT_TRUE(testsupport::WriteZipRepeatingNames(
        a, {Con("a", {"3", "0", "0", "A"}), {"a.cir", Lines({"W1 1 RED BLU"})}, {"a.mes", Lines({"1 old"})},
            {"a.sqf", Lines({"TEST NETA"})}, {"a.cir", Lines({"W2 1 GRN BLU"})}, {"a.mes", Lines({"1 new"})}}));
    ASSERT_EQ(OpenArchive(a), 6) << Texts().join("\n").toStdString();
    ASSERT_EQ(Main().WireTable->RowCount(), 1);
    EXPECT_EQ(Cell(Main().WireTable->gridarray, 1, 0), "W2");
    EXPECT_EQ(Cell(Main().MessageTable->gridarray, 1, 1), "new");
    CNetList* neta = modNetlists::GetNetlist("NETA");
    ASSERT_NE(neta, nullptr);
    EXPECT_EQ(neta->WireTable->RowCount(), 2);
    EXPECT_EQ(Cell(neta->WireTable->gridarray, 1, 0), "A2");
    EXPECT_TRUE(EndReport().contains("Members the archive holds more than once: each is imported from its last copy, "
                                     "the earlier left out:\r\n   a.cir, a.mes, NETA.cir"))
        << EndReport().toStdString();
}

// A member the archive holds twice with one copy damaged, in either order:
// the other copy is imported, and the end report says which copy was
// imported and which could not be read.
TEST_F(OldImport, AMemberHeldTwiceWithACopyDamagedNamesTheCopyImported)
{
    const struct {
        const char* damaged;
        const char* imported;
        const char* named;
    } cases[] = {
        {"1 later", "early", "GOLDT.mes: copy 1 of 2 imported; copy 2 could not be read"},
        {"1 early", "later", "GOLDT.mes: copy 2 of 2 imported; copy 1 could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        ports.prompts->shown.clear();
        QFile::remove(folder() + "/GOLDT.tvf");
        const QString a = folder() + "/GOLDT.tav";
        ASSERT_TRUE(testsupport::WriteZipRepeatingNames(
            a, {Con("GOLDT", {"3", "0", "0", "GOLDT", "0.5"}), {"GOLDT.mes", Lines({"1 early"})},
                {"GOLDT.mes", Lines({"1 later"})}}));
        QByteArray bytes = testsupport::ReadAll(a);
        bytes[bytes.indexOf(c.damaged) + 2] = 'X';
        ASSERT_TRUE(testsupport::WriteAll(a, bytes));
        ASSERT_EQ(OpenArchive(a), 6) << Texts().join("\n").toStdString();
        ASSERT_EQ(Main().MessageTable->RowCount(), 1);
        EXPECT_EQ(Cell(Main().MessageTable->gridarray, 1, 1), c.imported);
        EXPECT_EQ(EndReport(), QString("The import of GOLDT.tav is incomplete.\r\n\r\n"
                                       "Members the archive holds more than once, a copy of which could not be "
                                       "read:\r\n   ") +
                                   c.named)
            << EndReport().toStdString();
    }
}

// Two netlist archives beside the program's whose names differ only in
// letter case: the netlist comes from the one found first, the other is
// named as left out, and a name of the sequence in another letter case takes
// nothing from it.
TEST_F(OldImport, ANetlistArchiveLeftOutForAnotherOfItsNameInAnotherCaseIsNamed)
{
    const QString twin = "Netlist archives beside the archive left out for another whose name differs only in "
                         "letter case (imported in their place):\r\n   net1.TAV (NET1.TAV)";
    const struct {
        const char* what;
        QList<QByteArray> sequence;
    } cases[] = {
        {"both names", {"TEST NET1", "TEST net1"}},
        {"the other name first", {"TEST net1", "TEST NET1"}},
        {"one name", {"TEST Net1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        ASSERT_TRUE(WriteZip(folder() + "/NET1.TAV", {{"NET1.cir", Lines({"A1 1 RED BLU"})}}));
        ASSERT_TRUE(WriteZip(folder() + "/net1.TAV", {{"net1.cir", Lines({"B1 1 RED BLU", "B2 1 RED BLU"})}}));
        ports.prompts->shown.clear();
        RecordingSink::statuses.clear();
        ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {"p.sqf", Lines(c.sequence)}}), 6);
        EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 2);
        const QString which = QString(c.what) == "the other name first" ? "net1" : "NET1";
        const QString left = which == "NET1" ? "net1.TAV (NET1.TAV)" : "NET1.TAV (net1.TAV)";
        ASSERT_NE(modNetlists::GetNetlist("NET1"), nullptr);
        EXPECT_EQ(Cell(modNetlists::GetNetlist("NET1")->WireTable->gridarray, 1, 0), which == "NET1" ? "A1" : "B1");
        EXPECT_EQ(modNetlists::GetNetlist("NET1")->WireTable->RowCount(), which == "NET1" ? 1 : 2);
        QString expected = twin;
        expected.replace("net1.TAV (NET1.TAV)", left);
        EXPECT_TRUE(EndReport().contains(expected)) << EndReport().toStdString();
    }
}

// A netlist the sequence names that a manual-netlist member brings is no
// netlist "not imported": only the one nothing brings is named.
TEST_F(OldImport, ANetlistAManualNetlistFileBringsIsNotNamedAsLeftOut)
{
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/X2.MAN", Lines({"UNET 5 6"})));
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P", "0.1"}),
                               {"p.sqf", Lines({"TEST X1", "TEST x2", "TEST X3"})},
                               {"X1.MAN", Lines({"UNET 1 2"})}}),
              6);
    const RowStore& code = modNetlists::GetNetlist(modNetlists::ManualName)->CodeTable->gridarray;
    ASSERT_EQ(code.RowCount(), 2);
    EXPECT_EQ(Cell(code, 1, 0), "X1");
    EXPECT_EQ(Cell(code, 2, 0), "X2");
    EXPECT_EQ(EndReport(), "The import of p.tav is incomplete.\r\n\r\n"
                           "Netlists named by the sequence that have neither an archive nor a .NTO or .MAN file (not "
                           "imported):\r\n   X3\r\n\r\n"
                           "Files beside the archive imported as manual netlists (they are no part of the archive):"
                           "\r\n   X2.MAN");
}

// A manual-netlist file takes the name of its file only as the Manual
// Netlists window would take it: a netlist archive's own ".MAN" member of the
// netlist's name (in whatever letters) is left out and named, and no manual
// netlist shares a netlist's name.
TEST_F(OldImport, AManualNetlistFileOfANetlistsNameIsLeftOutAndNamed)
{
    ASSERT_TRUE(WriteZip(folder() + "/XB.TAV",
                         {{"XB.cir", Lines({"A1 1 RED BLU"})}, {"XB.MAN", Lines({"UNET 1 2"})}}));
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/xb.man", Lines({"UNET 3 4"})));
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {"p.sqf", Lines({"TEST XB"})},
                               {"M1.MAN", Lines({"UNET 5 6"})}}),
              6);
    QStringList names;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) names << n->NetlistName();
    EXPECT_EQ(names, (QStringList{"MAIN", "XB", "MANUAL NETLISTS"}));
    const RowStore& code = modNetlists::GetNetlist(modNetlists::ManualName)->CodeTable->gridarray;
    ASSERT_EQ(code.RowCount(), 1);
    EXPECT_EQ(Cell(code, 1, 0), "M1");
    EXPECT_TRUE(EndReport().contains("Other problems:\r\n   XB.MAN not imported: the name \"XB\" is taken by the "
                                     "netlist \"XB\".\r\n   xb.man not imported: the name \"xb\" is taken by the "
                                     "netlist \"XB\"."))
        << EndReport().toStdString();
}

// A netlist name is only a plain name: it never builds a path elsewhere.
TEST_F(OldImport, NetlistNamesThatAreNoPlainNamesImportNothing)
{
    QDir().mkpath(root.path() + "/outside");
    ASSERT_TRUE(WriteZip(root.path() + "/outside/X.TAV", {{"X.cir", Lines({"A1 1 RED BLU"})}}));
    ASSERT_TRUE(testsupport::WriteAll(root.path() + "/outside/Y.NTO", Lines({"RESM 1 2 100"})));
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.sqf", Lines({"TEST ../outside/X", "TEST ../outside/Y"})}}),
              6);
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 1);
}

// A netlist of a name that differs only in letter case takes its tables;
// they do not land in whichever netlist is current.
TEST_F(OldImport, TablesOfAnExistingNetlistGoIntoIt)
{
    ASSERT_TRUE(WriteZip(folder() + "/A.TAV", {{"A.cir", Lines({"A1 1 RED BLU"})}}));
    ASSERT_TRUE(WriteZip(folder() + "/B.TAV", {{"B.cir", Lines({"B1 1 RED BLU", "B2 1 RED BLU"})}}));
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {"p.sqf", Lines({"TEST a", "TEST B", "TEST A"})}}),
              6);
    EXPECT_EQ(modNetlists::GetNetlist("B")->WireTable->gridarray.RowCount(), 2);
    EXPECT_EQ(modNetlists::GetNetlist("a")->WireTable->gridarray.RowCount(), 1);
}

TEST_F(OldImport, ManualNetlistFiles)
{
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/X2.MAN", Lines({"UNET 5 6"})));
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/X3.nto", Lines({"KELG 9"})));
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.sqf", Lines({"TEST X1", "TEST X3"})},
                               {"X1.NTO", Lines({"RESM 1 2 100 7 8", "UNET 3 4"})},
                               {"a.man", Lines({"DIOM 1 2"})}}),
              6);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->netlistType, 1);
    EXPECT_TRUE(manual->FixtureTable->gridMain);
    EXPECT_EQ(Param("ManualNet"), "1");
    const RowStore& code = manual->CodeTable->gridarray;
    ASSERT_EQ(code.RowCount(), 5);
    EXPECT_EQ(Cell(code, 1, 0), "X1");
    EXPECT_EQ(Cell(code, 1, 2), "1 2 100 7");
    EXPECT_EQ(Cell(code, 2, 2), "3 4");
    EXPECT_EQ(Cell(code, 3, 0), "X3");
    EXPECT_EQ(Cell(code, 4, 0), "a");   // the private folder's ".MAN" first
    EXPECT_EQ(Cell(code, 5, 0), "X2");  // then those beside the archive

    // The file beside the archive is named: it was no part of the archive.
    EXPECT_TRUE(EndReport().contains("Files beside the archive imported as manual netlists (they are no part of "
                                     "the archive):\r\n   X2.MAN"))
        << EndReport().toStdString();
    EXPECT_FALSE(EndReport().contains("a.man"));

    // A file that cannot be opened leaves the rows of the files before it.
    modOldTavo::ImportManualNetlistFile(folder() + "/missing.MAN");
    EXPECT_EQ(manual->CodeTable->gridarray.RowCount(), 5);
}

// A manual netlist line whose command no manual netlist takes is left out
// and named, as a sequence line of an unknown command is; a command of the
// list in small letters is taken as its column takes it.
TEST_F(OldImport, AManualNetlistLineWhoseCommandIsNotKnownIsLeftOutAndNamed)
{
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.sqf", Lines({"TEST X1"})},
                               {"X1.NTO", Lines({"NET 1 2", "NM 3 4", "dio 5 6", "CONT 7"})}}),
              6);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    const RowStore& code = manual->CodeTable->gridarray;
    ASSERT_EQ(code.RowCount(), 2);
    EXPECT_EQ(Cell(code, 1, 1), "NET");
    EXPECT_EQ(Cell(code, 2, 1).toUpper(), "DIO");
    EXPECT_EQ(Cell(code, 2, 2), "5 6");
    EXPECT_TRUE(EndReport().contains("Manual netlist lines whose command is not known (left out):\r\n   X1.NTO line "
                                     "2: NM\r\n   X1.NTO line 4: CONT"))
        << EndReport().toStdString();
}

TEST_F(OldImport, AManualNetlistFileFindsNoRoomInAProgramHoldingAllItCan)
{
    testsupport::MakeMainNetlist();
    for (int i = 1; i <= 32767; ++i) {
        QString name = QString("NL%1").arg(i);
        modNetlists::AddNetlistHeadless(name);
    }
    ASSERT_TRUE(testsupport::WriteAll(folder() + "/X2.MAN", Lines({"UNET 5 6"})));
    modOldTavo::ResetState();
    ports.prompts->shown.clear();
    modOldTavo::ImportManualNetlistFile(folder() + "/X2.MAN");
    // Left out whole, listed for the end report, without a box of its own.
    EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 32768);
    EXPECT_EQ(modOldTavo::state().OtherProblems,
              QStringList{"X2.MAN not imported: No more netlists can be added: a program holds at most 32767 "
                          "netlists besides MAIN."});
    EXPECT_TRUE(Texts().isEmpty());
}

// Sequence lines left out (an unknown command, a parameter longer than a
// program file holds, a branch target that is no line number) take no line
// number: the lines after them move up and every branch target follows the
// line it named; a branch to a line left out goes to the next line imported
// and is named.
TEST_F(OldImport, LeftOutSequenceLinesKeepBranchesOnTheirLines)
{
    const QByteArray longName(40000, 'N');
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.sqf", Lines({"MESSAGE 1",       // 1
                                                "FOO 3",           // 2, left out
                                                "GOTO 5",          // 3
                                                "GOTO 1",          // 4
                                                "TEST NET1",       // 5
                                                "TEST " + longName,  // 6, left out
                                                "gosub 8",         // 7
                                                "BER 2",           // 8
                                                "DELAY 7",         // 9
                                                "GOTO ahead"})}}),  // 10
              6);
    QStringList lines;
    const RowStore& seq = Main().SequenceTable->gridarray;
    for (int r = 1; r <= seq.RowCount(); ++r) {
        lines << QString("%1 %2 %3").arg(Cell(seq, r, 0), Cell(seq, r, 1), Cell(seq, r, 2));
        EXPECT_EQ(Cell(seq, r, 5), Cell(seq, r, 0));
    }
    EXPECT_EQ(lines, (QStringList{"1 MESSAGE 1", "2 GOTO 4", "3 GOTO 1", "4 TEST NET1", "5 gosub 6", "6 BER 2",
                                  "7 DELAY 7"}));
    EXPECT_TRUE(EndReport().contains("p.sqf line 10 (\"ahead\": Enter a Numeric Value From 1 to 1024)"))
        << EndReport().toStdString();
    EXPECT_TRUE(EndReport().contains("Sequence lines whose command is not known (left out):\r\n   p.sqf line 2: FOO"))
        << EndReport().toStdString();
    EXPECT_TRUE(EndReport().contains("Sequence branches to a line left out:\r\n   p.sqf line 8: BER 2 (it now "
                                     "branches to line 2, the line after it)"))
        << EndReport().toStdString();
}

// A test setting of the parameter member is held to its box of the File
// Settings as the line writes it: one the box refuses (no number as its
// keys type it: "1e2", "1,5", "abc", nothing; or outside its range) is left
// out (the setting keeps its value) and named with the box's message; a
// record value is held to its column.
TEST_F(OldImport, TestSettingsThatAreNoNumbersAreLeftOutAndNamed)
{
    const QString real = "Enter Real Number";
    const struct {
        const char* what;
        QList<QByteArray> lines;  // the head, then records
        QStringList settings;     // TestVoltage, Threshold, TestCurrent
        QStringList named;
    } cases[] = {
        {"numbers", {" 12", "x", " 4.5", " 3", "x"}, {"12", "4.5", "3"}, {}},
        {"an exponent", {" 12", "x", " 4.5", "1e2", "x"}, {"12", "4.5", "2"},
         {"p.par line 4 (TestCurrent \"1e2\": " + real + ")"}},
        {"text", {"abc", "", "4.5", "2x5", ""}, {"5", "4.5", "2"},
         {"p.par line 1 (TestVoltage \"abc\": " + real + ")", "p.par line 4 (TestCurrent \"2x5\": " + real + ")"}},
        {"empty", {"", "", " ", "3", ""}, {"5", "2", "3"},
         {"p.par line 1 (TestVoltage \"\": " + real + ")", "p.par line 3 (Threshold \"\": " + real + ")"}},
        {"beyond a single", {"1e39", "", "-1e39", "1e-3", ""}, {"5", "2", "2"},
         {"p.par line 1 (TestVoltage \"1e39\": " + real + ")", "p.par line 3 (Threshold \"-1e39\": " + real + ")",
          "p.par line 4 (TestCurrent \"1e-3\": " + real + ")"}},
        {"out of their boxes' ranges, a comma", {"99", "", "1,5", "99", ""}, {"5", "2", "2"},
         {"p.par line 1 (TestVoltage \"99\": Voltage Value Must Be Between 2 and 12)",
          "p.par line 3 (Threshold \"1,5\": " + real + ")",
          "p.par line 4 (TestCurrent \"99\": Current Value Must Be Between 0.04 and 6)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ports.prompts->shown.clear();
        // The settings of a new program, as the open command starts it.
        modGlobals::g().ParamList->LoadFilePropertyParameters();
        ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P", "0.1"}), {"p.par", Lines(c.lines)}}), 6);
        EXPECT_EQ((QStringList{Param("TestVoltage"), Param("Threshold"), Param("TestCurrent")}), c.settings);
        const QString report = EndReport();
        if (c.named.isEmpty())
            EXPECT_TRUE(report.isEmpty()) << report.toStdString();
        else
            EXPECT_TRUE(report.contains("Settings the File Settings refuse (the settings keep their values):\r\n   " +
                                        c.named.join(", ")))
                << report.toStdString();
    }
    // A record value beyond a single is no number its column takes.
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.par", Lines({" 12", "", " 4.5", "1", "", "1e39", "1", "1", "1", "", "2", "2", "2",
                                                "2", ""})}}),
              6);
    EXPECT_EQ((QStringList{Param("TestVoltage"), Param("Threshold"), Param("TestCurrent")}),
              (QStringList{"12", "4.5", "1"}));
    EXPECT_TRUE(EndReport().contains("Lines with a value its column does not take (left out):\r\n   p.par line 6 "
                                     "(\"1e39\": Numeric value must be Entered!)"))
        << EndReport().toStdString();
    // The dwell time of the control member is its box's too: "0,3" is no 3.
    ports.prompts->shown.clear();
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P", "0,3"})}), 6);
    EXPECT_EQ(Param("DwellTime"), "0.1");
    EXPECT_TRUE(EndReport().contains("Settings the File Settings refuse (the settings keep their values):\r\n   "
                                     "p.con line 5 (DwellTime \"0,3\": Enter Positive Real Number)"))
        << EndReport().toStdString();
}

// The test-parameter records are held to their columns as written: a drive
// voltage of 99 (2 to 12), a threshold of 12 (at most 10), 2.12345 (two
// places), 0.039 (at least 0.04), "1,5" are named and their sets left empty,
// never stored as another number; the sets of zeros after the records are the
// program's own, and a record of zeros is no set either.
TEST_F(OldImport, TestParameterRecordsMeetTheirColumnsRules)
{
    const QList<QByteArray> records[] = {
        {"5", "2", "2", "1", ""},        // 1: kept
        {"99", "2", "2", "1", ""},       // 2: drive voltage out of range
        {"5", "12", "2", "1", ""},       // 3: threshold 2 out of range
        {"2.12345", "2", "2", "1", ""},  // 4: more places than the column takes
        {"5", "2", "2", "0.03", ""},     // 5: test current below its range
        {"1,5", "2", "2", "1", ""},      // 6: no number
        {"0", "0", "0", "0", ""},        // 7: no set
        {"12", "10", "0", "6", ""},      // 8: kept
    };
    QList<QByteArray> lines{" 12", "", " 4.5", " 2", ""};
    for (const auto& r : records) lines += r;
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {"p.par", Lines(lines)}}), 6);
    const RowStore& par = Main().TestParameterTable->gridarray;
    ASSERT_EQ(par.RowCount(), 15);
    QStringList sets;
    for (int r = 1; r <= 9; ++r) sets << QStringList{Cell(par, r, 1), Cell(par, r, 2), Cell(par, r, 3), Cell(par, r, 4)}.join(' ');
    EXPECT_EQ(sets, (QStringList{"5 1 2 2", "   ", "   ", "   ", "   ", "   ", "0 0 0 0", "12 6 0 10", "0 0 0 0"}));
    const QString report = EndReport();
    for (const char* refused :
         {"p.par line 11 (\"99\": Number must be Less Than or Equal To 12!)",
          "p.par line 16 (\"12\": Number must be Less Than or Equal To 10!)",
          "p.par line 21 (\"2.12345\": Number must have no more than 2 Decimal Places!)",
          "p.par line 26 (\"0.03\": Number must be Greater Than or Equal To 0.04!)",
          "p.par line 31 (\"1,5\": Numeric value must be Entered!)"})
        EXPECT_TRUE(report.contains(refused)) << refused << "\n" << report.toStdString();
    // The program file holds the sets kept, and no set in place of those
    // refused.
    modFileManagement::CloseProgram();
    QString p = folder() + "/P.tvf";
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6) << Texts().join('\n').toStdString();
    const RowStore& read = Main().TestParameterTable->gridarray;
    EXPECT_EQ(Cell(read, 1, 1).toStdString(), "5");
    for (int r = 2; r <= 6; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(Cell(read, r, c).toStdString(), "0") << r;
}

TEST_F(OldImport, ProgramWideMembers)
{
    QList<QByteArray> mm1;
    for (int i = 1; i <= 23; ++i) mm1 << QByteArray::number(i) + " L" + QByteArray::number(i);
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.mes", Lines({"12   Insert harness", "13", "x bad", "14 ready"})},
                               {"p.mm1", Lines(mm1)},
                               {"p.par", Lines({" 12", "", " 5", " 2", "", "11.5", "2", "3", "4", ""})},
                               {"p.col", Lines({"RED 1", "BLK 2", "BAD", "GRN 3"})}}),
              6);
    CNetList& m = Main();
    const RowStore& mes = m.MessageTable->gridarray;
    ASSERT_EQ(mes.RowCount(), 2);
    EXPECT_EQ(Cell(mes, 1, 1), "Insert harness");
    // The line refused ("13", no text) kept its sequence number's place.
    EXPECT_EQ(Cell(mes, 2, 2), "30");
    EXPECT_EQ(m.MessageTable->plabelarray.RowCount(), 20);
    EXPECT_EQ(Param("TestVoltage"), "12");
    const RowStore& par = m.TestParameterTable->gridarray;
    ASSERT_EQ(par.RowCount(), 15);
    EXPECT_EQ(Cell(par, 1, 1), "11.5");
    EXPECT_EQ(Cell(par, 1, 4), "2");
    EXPECT_EQ(Cell(par, 2, 0), "1");  // filler rows: index i - 1
    EXPECT_EQ(Cell(par, 15, 0), "14");
    // The colours that stop early shrink to the rows read.
    EXPECT_EQ(m.ColorTable->gridarray.RowCount(), 2);
    // Label messages beyond the 20th and the unreadable lines are reported.
    bool labels = false, numbers = false, empty = false;
    for (const QString& t : Texts()) {
        labels = labels || t.contains("p.mm1: 3 line(s) beyond the 20th label message not imported");
        numbers = numbers || (t.contains("p.mes line 3") && t.contains("p.col line 3"));
        // A message without its text, which its window refuses.
        empty = empty || t.contains("p.mes line 2 (\"\": Valid value must be entered!)");
    }
    EXPECT_TRUE(labels);
    EXPECT_TRUE(numbers);
    EXPECT_TRUE(empty);
    // The command list: every built-in row, at fixed widths.
    const RowStore& list = m.SequenceListTable->gridarray;
    bool pbegin = false, pend = false;
    for (int r = 1; r <= list.RowCount(); ++r) {
        EXPECT_EQ(Cell(list, r, 0).size(), 15);
        pbegin = pbegin || Cell(list, r, 0) == "PBEGIN         ";
        pend = pend || Cell(list, r, 0).trimmed() == "PEND";
    }
    EXPECT_TRUE(pbegin && pend);
}

// The message lines of the sequence show the texts of the messages the
// archive brought, though the sequence is read before them.
TEST_F(OldImport, MessageLinesOfTheSequenceShowTheirMessages)
{
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}),
                               {"p.sqf", Lines({"MESSAGE 2", "BEEP", "MESSAGE 1", "MESSAGE 9"})},
                               {"p.mes", Lines({"1 Insert harness", "2 Harness passed"})}}),
              6);
    QStringList descriptions;
    for (int r = 1; r <= Main().SequenceTable->RowCount(); ++r)
        descriptions << Cell(Main().SequenceTable->gridarray, r, 3);
    ASSERT_EQ(descriptions.size(), 4);
    EXPECT_EQ(descriptions[0], "Harness passed");
    EXPECT_EQ(descriptions[2], "Insert harness");
    EXPECT_EQ(descriptions[3], "");
    EXPECT_EQ(descriptions[1], CSequenceTable::DescriptionFor("BEEP", ""));
}

TEST_F(OldImport, MissingParameterMemberIsReported)
{
    ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"})}), 6);
    EXPECT_TRUE(Texts().contains("Test Parameter Table Not Found"));
    EXPECT_EQ(Main().TestParameterTable->gridarray.RowCount(), 0);
}

// A damaged member is named before the import is reported complete.
TEST_F(OldImport, DamagedMembersAreNamedInTheEndReport)
{
    const QString a = folder() + "/d.tav";
    ASSERT_TRUE(WriteZip(a, {Con("d", {"3", "0", "0", "D"}), {"d.cir", Lines({"W1 1 RED BLU"}), false, true}}));
    QByteArray bytes = testsupport::ReadAll(a);
    bytes[bytes.indexOf("W1 1 RED")] = 'X';
    ASSERT_TRUE(testsupport::WriteAll(a, bytes));
    ASSERT_EQ(OpenArchive(a), 6);
    const QStringList t = Texts();
    ASSERT_GE(t.size(), 2);
    EXPECT_TRUE(t[t.size() - 2].contains("Members that could not be read:\r\n   d.cir")) << t[t.size() - 2].toStdString();
    EXPECT_EQ(t.last(), "d.tav was moved to backup folder");
}

// The archive moved into the backup folder never replaces a file there: an
// older backup of its name (letter case aside) is kept, and the archive takes
// the first free name "<name> (n).<ext>", which the message names. It keeps
// the archive's permissions.
TEST_F(OldImport, BackupMove)
{
    QDir().mkpath(backup() + "/DOS");
    ASSERT_TRUE(testsupport::WriteAll(backup() + "/DOS/b.tav", "older"));
    ASSERT_TRUE(testsupport::WriteAll(backup() + "/DOS/B (2).TAV", "older in capitals"));
    const struct {
        const char* control;
        const char* became;
        const char* message;
    } cases[] = {
        {"B", "b (3).tav", "b.tav was moved to backup folder as b (3).tav"},
        {"C", "b (4).tav", "b.tav was moved to backup folder as b (4).tav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.became);
        const QString a = folder() + "/b.tav";
        ASSERT_TRUE(WriteZip(a, {Con("b", {"3", "0", "0", c.control})}));
        const QByteArray archive = testsupport::ReadAll(a);
        const QFile::Permissions readable =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
            QFile::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(a, readable));
        ASSERT_EQ(OpenArchive(a), 6);
        EXPECT_FALSE(QFileInfo::exists(a));
        EXPECT_EQ(testsupport::ReadAll(backup() + "/DOS/" + c.became), archive);
        // Readable as the archive was.
        EXPECT_EQ(QFile::permissions(backup() + "/DOS/" + c.became), readable);
        EXPECT_EQ(ports.prompts->lastText(), c.message);
    }
    EXPECT_EQ(testsupport::ReadAll(backup() + "/DOS/b.tav"), QByteArray("older"));
    EXPECT_EQ(testsupport::ReadAll(backup() + "/DOS/B (2).TAV"), QByteArray("older in capitals"));
    // Nothing else: no temporary file is left.
    EXPECT_EQ(QDir(backup() + "/DOS").entryList(QDir::Files | QDir::Hidden),
              (QStringList{"B (2).TAV", "b (3).tav", "b (4).tav", "b.tav"}));

    // A backup folder that cannot be made: the archive stays, and says so.
    QDir(backup()).removeRecursively();
    ASSERT_TRUE(testsupport::WriteAll(backup(), "a file, not a folder"));
    ASSERT_EQ(Import("c.tav", {Con("c", {"3", "0", "0", "C"})}), 6);
    EXPECT_TRUE(QFileInfo::exists(folder() + "/c.tav"));
    EXPECT_TRUE(ports.prompts->lastText().startsWith("c.tav could not be moved to backup folder"));
    EXPECT_TRUE(ports.prompts->lastText().endsWith("it stayed where it was"));
}

TEST_F(OldImport, ArchiveOpenedFromTheBackupFolderStays)
{
    QDir().mkpath(backup() + "/DOS");
    const QString a = backup() + "/DOS/k.tav";
    ASSERT_TRUE(WriteZip(a, {Con("k", {"3", "0", "0", "K"})}));
    ASSERT_EQ(OpenArchive(a), 6);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(ports.prompts->lastText(), "k.tav was moved to backup folder");
}

// A failed write is reported by the writer and the program stays changed;
// File Settings comes last.
TEST_F(OldImport, FailedWriteKeepsTheProgramChangedAndSettingsComeLast)
{
    QStringList order;
    commands::registerHandler(toolid::ID_Settings, [&](int) {
        order << "settings";
        return true;
    });
    ASSERT_TRUE(QDir().mkpath(folder() + "/W.tvf"));  // a folder: the write cannot replace it
    EXPECT_EQ(Import("w.tav", {Con("w", {"3", "0", "0", "W"})}), 6);
    bool writeFailed = false;
    for (const QString& t : Texts()) writeFailed = writeFailed || t.startsWith("WRITE FAILED AT: ");
    EXPECT_TRUE(writeFailed);
    EXPECT_TRUE(modGlobals::g().DataChanged);
    EXPECT_EQ(order, QStringList{"settings"});
    // The archive stays where it was until a program file holds what it gave.
    EXPECT_TRUE(QFileInfo::exists(folder() + "/w.tav"));
    EXPECT_FALSE(QFileInfo::exists(backup() + "/DOS/w.tav"));
    EXPECT_EQ(ports.prompts->lastText(), "w.tav stayed where it was, as W.tvf could not be written");
}

// Texts longer than a program file holds and numbers outside a field's range
// are left out and named by member and line: the program is written, and
// only then does the archive move.
TEST_F(OldImport, ValuesBeyondTheProgramFileAreLeftOutAndNamed)
{
    const QByteArray longText(40000, 'x');
    ASSERT_EQ(Import("L.tav", {Con("L", {"3", "0", "0", "L"}),
                               {"L.cir", Lines({"W1 1 RED BLU", longText + " 1 RED BLU", "W3 1 RED " + longText})},
                               {"L.mes", Lines({"1 one", "2 " + longText, "70000 big", "-40000 small", "3 three"})},
                               {"L.mm1", Lines({"80 " + longText, "81 LOT"})},
                               {"L.sqf", Lines({"TEST " + longText, "CONTINUITY L"})},
                               {"L.col", Lines({longText + " 1", "RED 2"})},
                               {"L.par", Lines({longText, "", " 5", " 2", ""})},
                               {"L.bft", Lines({longText + " 2 1 0 0 - 0 0", "J1 2 0 0 0 - 0 0"})},
                               {"M1.MAN", Lines({"RESM 1 " + longText, "UNET 3 4"})}}),
              6);
    CNetList& m = Main();
    EXPECT_EQ(Cell(m.WireTable->gridarray, 1, 0), "W1");
    // The lines refused give no row.
    EXPECT_EQ(m.WireTable->gridarray.RowCount(), 1);
    const RowStore& mes = m.MessageTable->gridarray;
    ASSERT_EQ(mes.RowCount(), 2);
    EXPECT_EQ(Cell(mes, 1, 1) + "," + Cell(mes, 2, 1), "one,three");
    EXPECT_EQ(Cell(m.MessageTable->plabelarray, 2, 1), "LOT");
    EXPECT_EQ(m.SequenceTable->gridarray.RowCount(), 1);
    // RED, and BLU, which W1 names and the colours lack, added after them.
    ASSERT_EQ(m.ColorTable->gridarray.RowCount(), 2);
    EXPECT_EQ(Cell(m.ColorTable->gridarray, 1, 1) + "," + Cell(m.ColorTable->gridarray, 2, 1), "RED,BLU");
    EXPECT_NE(Param("TestVoltage").size(), longText.size());
    // No switch rows for a connector whose name was refused.
    EXPECT_EQ(m.SwitchesTable->gridarray.RowCount(), 0);
    const RowStore& code = modNetlists::GetNetlist(modNetlists::ManualName)->CodeTable->gridarray;
    ASSERT_EQ(code.RowCount(), 1);
    EXPECT_EQ(Cell(code, 1, 2), "3 4");

    const QStringList t = Texts();
    ASSERT_GE(t.size(), 2);
    const QString& report = t[t.size() - 2];
    EXPECT_TRUE(report.contains("Lines with a text longer than the 32767 bytes a program file holds (left "
                                "out):\r\n   "))
        << report.toStdString();
    for (const char* line : {"L.cir line 2", "L.cir line 3", "L.mes line 2", "L.mm1 line 1", "L.sqf line 1",
                             "L.col line 1", "L.par line 1", "L.bft line 1", "M1.MAN line 1"})
        EXPECT_TRUE(report.contains(line)) << line;
    EXPECT_TRUE(report.contains("L.mes line 3") && report.contains("L.mes line 4")) << report.toStdString();
    EXPECT_EQ(t.last(), "L.tav was moved to backup folder");
    EXPECT_TRUE(QFileInfo::exists(backup() + "/DOS/L.tav"));
    // The program file holds every row the import kept.
    const QString written = folder() + "/L.tvf";
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(modGlobals::g().DataChanged);
    modFileManagement::CloseProgram();
    QString p = written;
    ports.prompts->shown.clear();
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6) << Texts().join('\n').toStdString();
    EXPECT_EQ(Main().MessageTable->gridarray.RowCount(), 2);
}

// Every line of every member meets the whole rule of the columns it fills,
// as its window would: a number as its keys type it and within its range
// ("2.5", "&H10", "1e2" and "1,5" are no numbers there, and -3 or 5000 pins,
// splice -4 are outside), a name no longer than its column, a message, label
// message, colour or sequence parameter without a character no key types. A
// line refused is named in the end report with why, and leaves no row.
TEST_F(OldImport, EveryLineMeetsTheWholeRuleOfItsColumns)
{
    ASSERT_EQ(Import("v.tav", {Con("v", {"3", "0", "0", "V"}),
                               {"v.bft", Lines({"J1 -3 0 0 0 - 0 0", "J2 5000 0 0 0 - 0 0",
                                                "ABCDEFGHIJKLMNOPQRST 2 0 0 0 - 0 0", "J4 2.5 0 0 0 - 0 0",
                                                "J5 &H10 0 0 0 - 0 0", "J6 1e2 0 0 0 - 0 0", "J7 3 0 0 0 - 0 0"})},
                               {"v.spl", Lines({"-4 W1", "2 W2"})},
                               {"v.dev", Lines({"RESM 1 W1 W2 P", "RESM 2 W1 W2 1,5", "RESM 3 W1 W2 2"})},
                               {"v.sqf", Lines({"BEEP", "DELAY a\x01" "b", "DELAY 2"})},
                               {"v.mes", Lines({"5 Insert\tharness", "6 ok\x01" "ctl", "7 fine"})},
                               {"v.mm1", Lines({"1 ctl\x02", "2 label"})},
                               {"v.col", Lines({"R\tX 4", "RED 5"})}}),
              6);
    const QString report = EndReport();
    const QString refused[] = {
        "v.bft line 1 (\"-3\": Number must be Greater Than or Equal To 0!)",
        "v.bft line 2 (\"5000\": Number must be Less Than or Equal To 999!)",
        "v.bft line 3 (\"ABCDEFGHIJKLMNOPQRST\": Entered data exceeds Maximum allowed Length)",
        "v.bft line 4 (\"2.5\": Numeric value must be Entered!)",
        "v.bft line 5 (\"&H10\": Numeric value must be Entered!)",
        "v.bft line 6 (\"1e2\": Numeric value must be Entered!)",
        "v.spl line 1 (\"-4\": Number must be Greater Than or Equal To 1!)",
        "v.dev line 1 (\"P\": Numeric value must be Entered!)",
        "v.dev line 2 (\"1,5\": Numeric value must be Entered!)",
        "v.sqf line 2 (the control character 0x01 in \"a\x01" "b\")",
        "v.mes line 1 (a tab in \"Insert\tharness\")",
        "v.mes line 2 (the control character 0x01 in \"ok\x01" "ctl\")",
        "v.mm1 line 1 (the control character 0x02 in \"ctl\x02\")",
        "v.col line 1 (a tab in \"R\tX\")",
    };
    for (const QString& r : refused) EXPECT_TRUE(report.contains(r)) << r.toStdString() << "\n" << report.toStdString();
    const auto column = [](const RowStore& s, int col) {
        QStringList out;
        for (int r = 1; r <= s.RowCount(); ++r) out << Cell(s, r, col);
        return out;
    };
    CNetList& m = Main();
    EXPECT_EQ(column(m.ConnectorTable->gridarray, 0), QStringList{"J7"});
    EXPECT_EQ(column(m.SpliceTable->gridarray, 0), QStringList{"2"});
    EXPECT_EQ(column(m.ComponentTable->gridarray, 1), QStringList{"3"});
    EXPECT_EQ(column(m.SequenceTable->gridarray, 1), (QStringList{"BEEP", "DELAY"}));
    EXPECT_EQ(column(m.SequenceTable->gridarray, 2), (QStringList{"", "2"}));
    EXPECT_EQ(column(m.MessageTable->gridarray, 1), QStringList{"fine"});
    EXPECT_EQ(Cell(m.MessageTable->plabelarray, 1, 1), "");
    EXPECT_EQ(Cell(m.MessageTable->plabelarray, 2, 1), "label");
    EXPECT_EQ(column(m.ColorTable->gridarray, 1), QStringList{"RED"});
}

// A sequence line's parameter meets its command's rule as the line writes
// it, as the Sequence window's keys hold it: "DELAY 1,5", "DELAY 99999",
// "DELAY -5", "MESSAGE 2000" are left out and named (never 15 or a number
// outside the command's range), the branches follow their lines, and a
// branch to a line the sequence does not have is kept and named.
TEST_F(OldImport, SequenceParametersMeetTheirCommandsRules)
{
    ASSERT_EQ(Import("q.tav", {Con("q", {"3", "0", "0", "Q"}),
                               {"q.sqf", Lines({"BEEP", "DELAY 1,5", "DELAY 99999", "DELAY -5", "MESSAGE 2000",
                                                "GOTO 999", "DELAY 3", "GOTO 7"})}}),
              6);
    QStringList lines;
    const RowStore& seq = Main().SequenceTable->gridarray;
    for (int r = 1; r <= seq.RowCount(); ++r) lines << QString("%1 %2 %3").arg(Cell(seq, r, 0), Cell(seq, r, 1), Cell(seq, r, 2));
    // The branches follow their lines as the window's deletion of the lines
    // left out moves them; a branch naming no line is kept as written.
    EXPECT_EQ(lines, (QStringList{"1 BEEP ", "2 GOTO 999", "3 DELAY 3", "4 GOTO 3"}));
    const QString report = EndReport();
    const QString range = "Enter a Numeric Value From 0 to 1023";
    for (const QString& refused : {"q.sqf line 2 (\"1,5\": " + range + ")", "q.sqf line 3 (\"99999\": " + range + ")",
                                   "q.sqf line 4 (\"-5\": " + range + ")", "q.sqf line 5 (\"2000\": " + range + ")"})
        EXPECT_TRUE(report.contains(refused)) << refused.toStdString() << "\n" << report.toStdString();
    EXPECT_TRUE(report.contains("Sequence branches to a line the sequence does not have (kept as they are):\r\n"
                                "   q.sqf line 6: GOTO 999"))
        << report.toStdString();
}

// The sequence's limit of 1024 lines counts the lines the import keeps,
// once it knows those it refuses for their values: a line kept past it is
// refused in the table's words, a branch follows its line, each line is
// said one thing of, in the member's order, and the status bar's count is
// that of the lines kept.
TEST_F(OldImport, TheSequenceLimitCountsTheLinesKept)
{
    const auto repeat = [](const char* line, int n) { return QList<QByteArray>(n, QByteArray(line)); };
    const auto values = [](int from, int to) {
        QStringList lines;
        for (int l = from; l <= to; ++l)
            lines << QString("p.sqf line %1 (\"99999\": Enter a Numeric Value From 0 to 1023)").arg(l);
        return "Lines with a value its column does not take (left out):\r\n   " + lines.join(", ");
    };
    const auto limit = [](int from, int to) {
        QString part = QString("Rows the tables refused:\r\n   Sequence table: %1 rows refused").arg(to - from + 1);
        for (int l = from; l <= to; ++l)
            part += QString("\r\n      p.sqf line %1: Record:1025 not added. Maximum number of commands is 1024.").arg(l);
        return part;
    };
    const QString moved = "Sequence branches to a line left out:\r\n   p.sqf line 1: %1";
    const struct {
        const char* name;
        QList<QByteArray> sequence;
        int kept;
        QStringList first, last;  // the lines kept, at each end
        QStringList parts;        // the end report's parts about the sequence
    } cases[] = {
        {"the lines refused before the line that fits",
         QList<QByteArray>{"BEEP"} + repeat("DELAY 99999", 2000) + QList<QByteArray>{"END"}, 2, {"1 BEEP", "2 END"}, {},
         {values(2, 2001)}},
        {"a branch over the lines refused to the line kept after them",
         QList<QByteArray>{"GOTO 1024"} + repeat("DELAY 99999", 1028) + QList<QByteArray>{"END"}, 2,
         {"1 GOTO 2", "2 END"}, {},
         {values(2, 1029), moved.arg("GOTO 1024 (it now branches to line 2, the line after it)")}},
        // A line number past the limit is none a branch takes: the line is
        // refused for it, and said nothing else of.
        {"a branch to a line past the limit",
         QList<QByteArray>{"GOTO 1030"} + repeat("DELAY 99999", 1028) + QList<QByteArray>{"END"}, 1, {"1 END"}, {},
         {values(2, 1029).replace("   p.sqf line 2 ", "   p.sqf line 1 (\"1030\": Enter a Numeric Value From 1 to "
                                                     "1024), p.sqf line 2 ")}},
        {"lines past the limit of the lines kept", QList<QByteArray>{"DELAY 99999"} + repeat("BEEP", 1030), 1024,
         {"1 BEEP"}, {"1024 BEEP"}, {values(1, 1), limit(1026, 1031)}},
        {"a line refused after the lines past the limit", repeat("BEEP", 1030) + QList<QByteArray>{"DELAY 99999"},
         1024, {"1 BEEP"}, {"1024 BEEP"}, {values(1031, 1031), limit(1025, 1030)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ports.prompts->shown.clear();
        RecordingSink::statuses.clear();
        ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {"p.sqf", Lines(c.sequence)}}), 6);
        const RowStore& seq = Main().SequenceTable->gridarray;
        ASSERT_EQ(seq.RowCount(), c.kept);
        QStringList lines;
        for (int r = 1; r <= seq.RowCount(); ++r)
            lines << QString("%1 %2 %3").arg(Cell(seq, r, 0), Cell(seq, r, 1), Cell(seq, r, 2)).trimmed();
        EXPECT_EQ(lines.mid(0, c.first.size()), c.first);
        EXPECT_EQ(lines.mid(lines.size() - c.last.size()), c.last);
        // The status bar counts the lines kept, not those read.
        const QStringList sequenceStatus = RecordingSink::statuses.filter(QRegularExpression("^Sequence record"));
        ASSERT_FALSE(sequenceStatus.isEmpty());
        EXPECT_EQ(sequenceStatus.last(), QString("Sequence record %1").arg(c.kept));
        // The whole report, as its details hold it.
        QString report;
        for (const auto& m : ports.prompts->shown)
            if (m.text.startsWith("The import of ")) report = m.detail.isEmpty() ? m.text : m.detail;
        QStringList parts = report.split("\r\n\r\n").mid(1);
        parts.removeIf([](const QString& part) {
            return !part.contains("p.sqf") && !part.startsWith("Rows the tables refused");
        });
        EXPECT_EQ(parts, c.parts) << report.left(3000).toStdString();
    }
}

// The limits of the messages (1024) and the colours (128) count the lines
// the import keeps, once it knows those it refuses for their values and
// rules: a line refused before the limit leaves room for those after it, a
// message number past the limit is refused for its number, and a line kept
// past the limit is refused in the table's words; each line is said one
// thing of, in the member's order.
TEST_F(OldImport, TheMessageAndColourLimitsCountTheLinesKept)
{
    // Lines numbered from..to: a message "<n> M<n>", a colour "C<n> <n>".
    const auto messages = [](int from, int to) {
        QList<QByteArray> lines;
        for (int n = from; n <= to; ++n) lines << QByteArray::number(n) + " M" + QByteArray::number(n);
        return lines;
    };
    const auto colours = [](int from, int to) {
        QList<QByteArray> lines;
        for (int n = from; n <= to; ++n) lines << "C" + QByteArray::number(n) + " " + QByteArray::number(n);
        return lines;
    };
    const auto values = [](const QStringList& lines) {
        return "Lines with a value its column does not take (left out):\r\n   " + lines.join(", ");
    };
    const auto rules = [](const QStringList& lines) {
        return "Lines that break a rule against the lines before them, as typing them would (left out):\r\n   " +
               lines.join(", ");
    };
    const auto limit = [](int from, int to) {
        QString part = QString("Rows the tables refused:\r\n   Color table: %1 rows refused").arg(to - from + 1);
        for (int l = from; l <= to; ++l)
            part += QString("\r\n      p.col line %1: Record:129 not added. Maximum number of colors is 128.").arg(l);
        return part;
    };
    const QString messageNumber = "p.mes line %1 (\"2001\": Number must be Less Than or Equal To 1023!)";
    const QString colourNumber = "p.col line %1 (\"1000\": Number must be Less Than or Equal To 999!)";
    const QString twin = "p.%1 line %2 (\"%3\": Value already Exists! Enter a unique value.)";
    const struct {
        const char* name;
        const char* member;  // "p.mes" or "p.col"
        QList<QByteArray> lines;
        int kept;
        QStringList first, last;  // the rows kept ("number|text"), at each end
        QStringList parts;        // the end report's parts about the member
    } cases[] = {
        {"a message number past the limit", "p.mes", {"2001 BIG", "5 FIVE"}, 1, {"5|FIVE"}, {},
         {values({messageNumber.arg(1)})}},
        {"messages refused before the limit leave room for those after them", "p.mes",
         QList<QByteArray>{"0 ZERO", "0 TWIN", "2001 BIG"} + messages(1, 1023), 1024, {"0|ZERO", "1|M1"},
         {"1023|M1023"}, {values({messageNumber.arg(3)}), rules({twin.arg("mes").arg(2).arg("0")})}},
        {"colours refused before the limit leave room for those after them", "p.col",
         QList<QByteArray>{"C1 1", "C1 2", "BIG 1000"} + colours(2, 128), 128, {"1|C1", "2|C2"}, {"128|C128"},
         {values({colourNumber.arg(3)}), rules({twin.arg("col").arg(2).arg("C1")})}},
        {"colours past the limit of the colours kept", "p.col", QList<QByteArray>{"BIG 1000"} + colours(1, 130), 128,
         {"1|C1"}, {"128|C128"}, {values({colourNumber.arg(1)}), limit(130, 131)}},
        {"a colour refused after the colours past the limit", "p.col",
         colours(1, 130) + QList<QByteArray>{"BIG 1000"}, 128, {"1|C1"}, {"128|C128"},
         {values({colourNumber.arg(131)}), limit(129, 130)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ports.prompts->shown.clear();
        ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {c.member, Lines(c.lines)}}), 6);
        const bool messagesMember = QByteArray(c.member) == "p.mes";
        const RowStore& rows = messagesMember ? Main().MessageTable->gridarray : Main().ColorTable->gridarray;
        ASSERT_EQ(rows.RowCount(), c.kept);
        QStringList stored;
        for (int r = 1; r <= rows.RowCount(); ++r) stored << Cell(rows, r, 0) + "|" + Cell(rows, r, 1);
        EXPECT_EQ(stored.mid(0, c.first.size()), c.first);
        EXPECT_EQ(stored.mid(stored.size() - c.last.size()), c.last);
        // The whole report, as its details hold it.
        QString report;
        for (const auto& m : ports.prompts->shown)
            if (m.text.startsWith("The import of ")) report = m.detail.isEmpty() ? m.text : m.detail;
        QStringList parts = report.split("\r\n\r\n").mid(1);
        parts.removeIf([&c](const QString& part) {
            return !part.contains(QString(c.member) + " line") && !part.startsWith("Rows the tables refused");
        });
        EXPECT_EQ(parts, c.parts) << report.left(3000).toStdString();
    }
}

// A messages or colours member of more lines than a table holds: every line
// is held for the admission up to the most rows a table carries, and the
// lines after them are named as not imported; the other lines are imported.
TEST_F(OldImport, LinesPastTheRowsATableHoldsAreNamedAsNotImported)
{
    const struct {
        const char* member;
        QList<QByteArray> unheld;  // lines that give no row, and take no room
        QByteArray refused;        // a line refused for its number
        QByteArray kept;
        int from;  // the first line not imported
    } cases[] = {{"p.mes", {"x NONUMBER", "y NONUMBER"}, "2000 BIG", "5 FIVE", 32770},
                 {"p.col", {}, "BIG 1000", "RED 5", 32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        ports.prompts->shown.clear();
        QList<QByteArray> lines = c.unheld + QList<QByteArray>{c.kept};
        lines += QList<QByteArray>(programfile::MaxRecordRows - 1, c.refused);
        lines += QList<QByteArray>{c.kept, c.refused};
        ASSERT_EQ(Import("p.tav", {Con("p", {"3", "0", "0", "P"}), {c.member, Lines(lines)}}), 6);
        const bool messages = QByteArray(c.member) == "p.mes";
        const RowStore& rows = messages ? Main().MessageTable->gridarray : Main().ColorTable->gridarray;
        ASSERT_EQ(rows.RowCount(), 1);
        EXPECT_EQ(Cell(rows, 1, 0) + " " + Cell(rows, 1, 1), messages ? "5 FIVE" : "5 RED");
        const QString report = EndReport();
        EXPECT_TRUE(report.contains(QString("Lines not imported:\r\n   %1: 2 line(s) from line %2 on not imported (a "
                                            "table holds at most 32767 rows)")
                                        .arg(c.member)
                                        .arg(c.from)))
            << report.right(1500).toStdString();
        EXPECT_FALSE(report.contains("Other problems")) << report.right(1500).toStdString();
    }
}

// A branch to a line the sequence does not have is stored as the archive
// writes it, whatever lines before it are left out (a value refused, a
// command not known), as the end report says.
TEST_F(OldImport, ABranchToNoLineIsStoredAsTheReportSays)
{
    ASSERT_EQ(Import("b.tav", {Con("b", {"3", "0", "0", "B"}),
                               {"b.sqf", Lines({"DELAY 1,5", "NOSUCH 1", "GOTO 999", "END"})}}),
              6);
    QStringList lines;
    const RowStore& seq = Main().SequenceTable->gridarray;
    for (int r = 1; r <= seq.RowCount(); ++r) lines << QString("%1 %2 %3").arg(Cell(seq, r, 0), Cell(seq, r, 1), Cell(seq, r, 2));
    EXPECT_EQ(lines, (QStringList{"1 GOTO 999", "2 END "}));
    const QString report = EndReport();
    EXPECT_TRUE(report.contains("Sequence branches to a line the sequence does not have (kept as they are):\r\n"
                                "   b.sqf line 3: GOTO 999"))
        << report.toStdString();
}

// A connector line left out (a "~" in its name, a name longer than its
// column, a pin count out of its range or no 16-bit number) takes its
// switches with it, those the counts make and those of the switch member,
// and the fixture rows naming it: no row names a connector the netlist does
// not hold, and each is named (by the value its own column refuses, or by
// the connector).
TEST_F(OldImport, TheSwitchesAndFixtureRowsOfAConnectorLeftOutGoWithIt)
{
    const QByteArray longName(51, 'L');
    ASSERT_EQ(Import("c.tav", {Con("c", {"1", "0", "0", "C"}),
                               {"c.bft", Lines({"x~y 4 2 0 0 - 0 0", longName + " 4 2 0 0 - 0 0",
                                                "J9 99999 2 0 0 - 0 0", "J1 4 1 0 0 - 0 0", "J8 5000 2 0 0 - 0 0"})},
                               {"c.dlb", Lines({"J1 x S9 COM", "x~y x S8 COM", "J8 x S7 COM"})},
                               {"c.asn", Lines({"1 x~y 1", "2 J9 1", "3 J1 1", "4 0 COM", "5 J8 1"})}}),
              6);
    const auto rows = [](const RowStore& t, int columns) { return testsupport::JoinedRows(t, columns); };
    CNetList& m = Main();
    EXPECT_EQ(rows(m.ConnectorTable->gridarray, 1), QStringList{"J1"});
    // J1 counts one switch: the switch member's S9 is one beyond it.
    EXPECT_EQ(rows(m.SwitchesTable->gridarray, 3), (QStringList{"J1|W01|COM"}));
    EXPECT_EQ(rows(m.FixtureTable->gridarray, 3), (QStringList{"0-003|J1|1", "0-004|0|COM"}));
    const QString report = EndReport();
    EXPECT_TRUE(report.contains("Switch, pin, fixture, group and reversible-pair rows naming a connector the netlist "
                                "does not hold (left out):\r\n   "))
        << report.toStdString();
    const QString tooLong = "\"" + longName + "\": Entered data exceeds Maximum allowed Length)";
    for (const QString& named :
         {QString("c.bft line 1, switch W01 (\"~\" in \"x~y\")"), QString("c.bft line 1, switch W02 (\"~\" in \"x~y\")"),
          "c.bft line 2, switch W01 (" + tooLong, "c.bft line 2, switch W02 (" + tooLong,
          QString("c.dlb line 2 (\"~\" in \"x~y\")"), QString("c.asn line 1 (\"~\" in \"x~y\")"),
          QString("c.bft line 5, switch W01 (the connector \"J8\" is left out), c.bft line 5, switch W02 (the "
                  "connector \"J8\" is left out), c.dlb line 3 (the connector \"J8\" is left out)"),
          QString("c.asn line 2 (no connector \"J9\" in the netlist)"),
          // The line whose pin count cannot be read takes its switches.
          QString("c.bft line 3, switch W01 (the connector \"J9\" is left out), c.bft line 3, switch W02 (the "
                  "connector \"J9\" is left out)"),
          QString("c.asn line 5 (the connector \"J8\" is left out)")})
        EXPECT_TRUE(report.contains(named)) << named.toStdString() << "\n" << report.toStdString();
    EXPECT_TRUE(report.contains("c.bft line 3")) << report.toStdString();
}

// The archive's rows are judged by the switch settings it leaves: those the
// connector lines it keeps imply (a connector counting switches turns switch
// programming on; one left out implies nothing) and the switch type of its
// control member. A fixture row on the connector "0" is then the common
// "0 COM" of one common for all switches, or left out.
TEST_F(OldImport, RowsAreJudgedByTheSwitchSettingsTheArchiveLeaves)
{
    const QString common = "c.asn line 1 (\"0\": Connector 0 is reserved for designating a common (with the Pin named "
                           "\"COM\") when using One Common for All Switches. Please enter a different Connector name.)";
    const struct {
        const char* name;
        QList<QByteArray> connectors;
        QByteArray fixture;
        const char* switches;  // as the import leaves it
        bool refused;
    } cases[] = {
        {"a connector counting switches", {"J1 4 2 0 0 - 0 0"}, "1 0 1", "1", true},
        {"a connector counting switches, the common", {"J1 4 2 0 0 - 0 0"}, "1 0 COM", "1", false},
        {"no switches", {"J1 4 0 0 0 - 0 0"}, "1 0 1", "0", false},
        {"the connector counting switches left out", {"x~y 4 2 0 0 - 0 0", "J1 4 0 0 0 - 0 0"}, "1 0 1", "0", false},
        {"the connector counting switches refused for its pins", {"J9 99999 2 0 0 - 0 0", "J1 4 0 0 0 - 0 0"},
         "1 0 1", "0", false},
        {"one of two connectors counting switches left out", {"x~y 4 2 0 0 - 0 0", "J1 4 1 0 0 - 0 0"}, "1 0 1",
         "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ports.prompts->shown.clear();
        ASSERT_EQ(Import("c.tav", {Con("c", {"1", "0", "0", "C"}), {"c.bft", Lines(c.connectors)},
                                   {"c.asn", Lines({c.fixture})}}),
                  6);
        EXPECT_EQ(Param("Switches"), c.switches);
        EXPECT_EQ(Main().FixtureTable->gridarray.RowCount(), c.refused ? 0 : 1);
        EXPECT_EQ(EndReport().contains(common), c.refused) << EndReport().toStdString();
    }
}

// Group and reversible-pair lines naming a connector their netlist does not
// hold are left out and named, as the switch, pin and fixture lines are; a
// line naming a connector left out goes with it.
TEST_F(OldImport, GroupAndReversiblePairLinesNamingNoConnectorHeldAreLeftOut)
{
    ASSERT_EQ(Import("g.tav", {Con("g", {"1", "0", "0", "G"}),
                               {"g.bft", Lines({"J1 4 0 0 0 - 0 0", "J2 4 0 0 0 - 0 0", "J8 5000 0 0 0 - 0 0"})},
                               {"g.bar", Lines({"G1 J9 5 X RED BLU", "G1 J1 5 X RED BLU", "G2 J8 1 X RED ---"})},
                               {"g.rev", Lines({"1 J1 1 J9 2", "2 J1 1 J2 2", "3 J8 1 J2 2"})}}),
              6);
    const auto rows = [](const RowStore& t, int columns) { return testsupport::JoinedRows(t, columns); };
    EXPECT_EQ(rows(Main().GroupTable->gridarray, 3), QStringList{"G1|J1|5"});
    EXPECT_EQ(rows(Main().ReverseTable->gridarray, 5), QStringList{"2|J1|1|J2|2"});
    const QString report = EndReport();
    for (const QString& named : {QString("g.bar line 1 (no connector \"J9\" in the netlist)"),
                                 QString("g.bar line 3 (the connector \"J8\" is left out)"),
                                 QString("g.rev line 1 (no connector \"J9\" in the netlist)"),
                                 QString("g.rev line 3 (the connector \"J8\" is left out)")})
        EXPECT_TRUE(report.contains(named)) << named.toStdString() << "\n" << report.toStdString();
}

// An end report listing more than twenty lines of a kind keeps its text
// ("... (33 in all)") and names every one in the box's details: the
// connector lines left out and the switches that went with them.
TEST_F(OldImport, TheEndReportNamesEveryLineLeftOutInItsDetails)
{
    QList<QByteArray> connectors;
    for (int i = 1; i <= 11; ++i) connectors << "X~" + QByteArray::number(i) + " 4 2 0 0 - 0 0";
    ASSERT_EQ(Import("e.tav", {Con("e", {"1", "0", "0", "E"}), {"e.bft", Lines(connectors)}}), 6);
    ports::Message report;
    for (const ports::Message& m : ports.prompts->shown)
        if (m.text.startsWith("The import of ")) report = m;
    EXPECT_TRUE(report.text.contains("... (33 in all)")) << report.text.toStdString();
    EXPECT_FALSE(report.text.contains("e.bft line 11, switch W02")) << report.text.toStdString();
    EXPECT_TRUE(report.detail.startsWith("The import of e.tav is incomplete.")) << report.detail.toStdString();
    EXPECT_FALSE(report.detail.contains("in all)")) << report.detail.toStdString();
    for (int i = 1; i <= 11; ++i)
        for (const QString& named : {QString("e.bft line %1 (").arg(i), QString("e.bft line %1, switch W01 (").arg(i),
                                     QString("e.bft line %1, switch W02 (").arg(i)})
            EXPECT_TRUE(report.detail.contains(named)) << named.toStdString() << "\n" << report.detail.toStdString();
}

// What passes is stored as its column keeps a value typed: a number as the
// number it writes ("007" is 7), as the table's own rows hold it.
TEST_F(OldImport, WhatPassesIsStoredAsItsColumnKeepsIt)
{
    ASSERT_EQ(Import("k.tav", {Con("k", {"3", "0", "0", "K"}), {"k.mes", Lines({"007 seven"})},
                               {"k.bft", Lines({"J1 004 0 0 0 - 0 0"})}, {"k.spl", Lines({"0012 W1"})},
                               {"k.col", Lines({"RED 005"})},
                               {"k.par", Lines({" 5", "", " 2", " 1", "", "05.50", "2", "3", "1", ""})}}),
              6);
    CNetList& m = Main();
    const std::tuple<const RowStore*, int, const char*> cells[] = {
        {&m.MessageTable->gridarray, 0, "7"}, {&m.ConnectorTable->gridarray, 1, "4"},
        {&m.SpliceTable->gridarray, 0, "12"}, {&m.ColorTable->gridarray, 0, "5"},
        {&m.TestParameterTable->gridarray, 1, "5.5"}};
    for (const auto& [rows, col, text] : cells) {
        EXPECT_EQ(Cell(*rows, 1, col).toStdString(), text);
        EXPECT_NE(rows->Value(1, col).typeId(), QMetaType::QString) << text;
    }
}

// With "Use UPPER CASE Only" on, the texts of the members come in as their
// keys would type them: capitals ("(none)" as it is).
TEST_F(OldImport, TextsComeInInTheLetterCaseTheirKeysType)
{
    modGlobals::g().ParamList->SetVal("UpperCase", 1);
    ASSERT_EQ(Import("u.tav", {Con("u", {"3", "0", "0", "U"}), {"u.bft", Lines({"j1 2 0 0 0 - 0 0"})},
                               {"u.end", Lines({"j1 1 *UNC*"})}, {"u.mes", Lines({"5 insert harness"})},
                               {"u.col", Lines({"red 4"})}, {"u.sqf", Lines({"message 5", "delay 5", "end"})}}),
              6);
    CNetList& m = Main();
    // The sequence commands too, as the sequence window's keys put them in.
    EXPECT_EQ(Cell(m.SequenceTable->gridarray, 1, 1) + "|" + Cell(m.SequenceTable->gridarray, 2, 1) + "|" +
                  Cell(m.SequenceTable->gridarray, 3, 1),
              "MESSAGE|DELAY|END");
    EXPECT_EQ(Cell(m.ConnectorTable->gridarray, 1, 0), "J1");
    EXPECT_EQ(Cell(m.PinTable->gridarray, 1, 0) + "|" + Cell(m.PinTable->gridarray, 1, 2), "J1|(none)");
    EXPECT_EQ(Cell(m.MessageTable->gridarray, 1, 1), "INSERT HARNESS");
    EXPECT_EQ(Cell(m.ColorTable->gridarray, 1, 1), "RED");
}

// Thousands of rows a table refuses: every one in the end report, none in a
// box of its own; the lines after them are still read.
TEST_F(OldImport, RefusedRowsOfATableGoIntoTheEndReport)
{
    QList<QByteArray> messages;
    for (int i = 1; i <= 2000; ++i) messages << "2000 M" + QByteArray::number(i);
    messages << "5 kept";
    ASSERT_EQ(Import("r.tav", {Con("r", {"3", "0", "0", "R"}), {"r.mes", Lines(messages)}}), 6);
    const RowStore& mes = Main().MessageTable->gridarray;
    ASSERT_EQ(mes.RowCount(), 1);
    EXPECT_EQ(Cell(mes, 1, 1), "kept");
    const QStringList t = Texts();
    int boxes = 0;
    for (const QString& text : t) boxes += text.startsWith("Record:") ? 1 : 0;
    EXPECT_EQ(boxes, 0);
    ASSERT_GE(t.size(), 2);
    const QString& report = t[t.size() - 2];
    // A number past the table's limit is refused for its number.
    EXPECT_TRUE(report.contains("Lines with a value its column does not take (left out):\r\n   r.mes line 1 (\"2000\": "
                                "Number must be Less Than or Equal To 1023!), r.mes line 2 (\"2000\": "))
        << report.toStdString();
    const QString details = ports.prompts->shown[t.size() - 2].detail;
    EXPECT_TRUE(details.contains("r.mes line 1999 (\"2000\": Number must be Less Than or Equal To 1023!), r.mes line "
                                 "2000 (\"2000\": Number must be Less Than or Equal To 1023!)"))
        << details.right(500).toStdString();
}

// The progress window shows while the members are unpacked, counting them,
// before the import's own steps.
TEST_F(OldImport, ProgressShowsFromTheFirstMember)
{
    QList<ZipEntry> entries{Con("g", {"3", "0", "0", "G"})};
    for (int i = 0; i < 40; ++i) entries.push_back({"x" + QByteArray::number(i) + ".txt", "x"});
    RecordingSink::log.clear();
    ASSERT_EQ(Import("g.tav", entries), 6);
    const QStringList& log = RecordingSink::log;
    const qsizetype firstMember = log.indexOf("range 0 41 value 1");
    const qsizetype lastMember = log.indexOf("range 0 41 value 41");
    ASSERT_GE(firstMember, 0) << log.join(" / ").toStdString();
    EXPECT_GT(lastMember, firstMember);
    EXPECT_GT(log.lastIndexOf("range 0 13 value 0"), lastMember);
    EXPECT_GT(log.indexOf("range 0 13 value 1"), lastMember);
    EXPECT_EQ(RecordingSink::captions, QStringList{"Importing g.tav..."});
    EXPECT_EQ(openProgress, 0);
    EXPECT_EQ(ports.cursor->depth, 0);
}

TEST_F(OldImport, StatusTextAndPause)
{
    modOldTavo::ShowRecordStatus("Connector", 12);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Connector record 12");
}

}  // namespace

// Lines that break a rule between rows are left out and named, the later of
// two that break it together, in the words typing them meets: a colour's
// name or number given again, a pin in a second group, a pair number given
// again, a pair with both ends on one pin, a switch name given again on its
// connector, a pin marked unconnected while another line wires it.
TEST_F(OldImport, LinesBreakingARuleBetweenRowsAreLeftOutAndNamed)
{
    ASSERT_EQ(Import("r.tav", {Con("r", {"1", "0", "0", "R"}),
                               {"r.col", Lines({"RED 1", "BLU 2", "RED 3", "GRN 2"})},
                               {"r.bft", Lines({"J1 4 0 0 0 - 0 0", "J2 4 0 0 0 - 0 0"})},
                               {"r.cir", Lines({"W1 1 RED BLU", "W2 1 RED BLU"})},
                               {"r.end", Lines({"J1 1 W1", "J2 1 W1", "J1 4 *UNC*", "J1 4 W2"})},
                               {"r.bar", Lines({"G1 J1 1 X RED ---", "G2 J1 1 X RED ---"})},
                               {"r.rev", Lines({"1 J1 2 J2 2", "1 J1 3 J2 3", "2 J2 4 J2 4"})},
                               {"r.dlb", Lines({"J1 x S1 COM", "J1 x S1 COM"})}}),
              6);
    const auto rows = [](const RowStore& t, int columns) { return testsupport::JoinedRows(t, columns); };
    CNetList& m = Main();
    EXPECT_EQ(rows(m.ColorTable->gridarray, 2), (QStringList{"1|RED", "2|BLU"}));
    EXPECT_EQ(rows(m.PinTable->gridarray, 3), (QStringList{"J1|1|W1", "J2|1|W1", "J1|4|(none)"}));
    EXPECT_EQ(rows(m.GroupTable->gridarray, 3), QStringList{"G1|J1|1"});
    EXPECT_EQ(rows(m.ReverseTable->gridarray, 5), QStringList{"1|J1|2|J2|2"});
    EXPECT_EQ(rows(m.SwitchesTable->gridarray, 2), QStringList{"J1|S1"});
    const QString report = EndReport();
    for (const QString& named :
         {QString("r.col line 3 (\"RED\": Value already Exists! Enter a unique value.)"),
          QString("r.col line 4 (\"2\": Value already Exists! Enter a unique value.)"),
          QString("r.end line 4 (\"4\": Connector/Pin is Unconnected Elsewhere!)"),
          QString("r.bar line 2 (\"1\": No Duplicate Connector/Pin Designations!)"),
          QString("r.rev line 2 (\"1\": Value already Exists! Enter a unique value.)"),
          QString("r.rev line 3 (\"4\": No Duplicate Connector/Pin Designations!)"),
          QString("r.dlb line 2 (\"S1\": No Duplicate Switch Names!)")})
        EXPECT_TRUE(report.contains(named)) << named.toStdString() << "\n" << report.toStdString();
}

// A pin and a group row are held to the Pins Qty the archive's connector
// line gives their connector, as their windows hold a typed row: a pin of
// its own beyond the count, and a group row past it, is left out and named
// among the lines that break a rule against the lines before them.
struct PinsQtyLines {
    const char* name;
    QList<QByteArray> connectors, pins, groups;
    QStringList keptPins, keptGroups;
    QStringList named;  // the report's lines
};

void PrintTo(const PinsQtyLines& c, std::ostream* os) { *os << c.name; }

class OldImportPinsQty : public OldImport, public ::testing::WithParamInterface<PinsQtyLines> {};

TEST_P(OldImportPinsQty, RowsBeyondTheConnectorsPinsQtyAreLeftOutAndNamed)
{
    const PinsQtyLines& c = GetParam();
    ASSERT_EQ(Import("q.tav", {Con("q", {"1", "0", "0", "Q"}), {"q.col", Lines({"RED 1", "BLU 2"})},
                               {"q.cir", Lines({"W1 1 RED BLU", "W2 1 RED BLU"})}, {"q.bft", Lines(c.connectors)},
                               {"q.end", Lines(c.pins)}, {"q.bar", Lines(c.groups)}}),
              6);
    EXPECT_EQ(testsupport::JoinedRows(Main().PinTable->gridarray, 3), c.keptPins);
    EXPECT_EQ(testsupport::JoinedRows(Main().GroupTable->gridarray, 3), c.keptGroups);
    const QString report = EndReport();
    const QString tooMany = "This Pin Exceeds the Maximum Number of Pins defined for this Connector !";
    for (const QString& line : c.named) {
        const QString named = "Lines that break a rule against the lines before them, as typing them would (left "
                              "out):\r\n   " + line.arg(tooMany);
        EXPECT_TRUE(report.contains(named)) << named.toStdString() << "\n" << report.toStdString();
    }
    if (c.named.isEmpty()) {
        EXPECT_FALSE(report.contains(tooMany)) << report.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OldImportPinsQty,
    ::testing::Values(
        PinsQtyLines{"AThirdPinOfAConnectorOfTwo",
                     {"J1 2 0 0 0 - 0 0"},
                     {"J1 1 W1", "J1 2 W2", "J1 3 W1"},
                     {},
                     {"J1|1|W1", "J1|2|W2"},
                     {},
                     {"q.end line 3 (\"3\": %1)"}},
        PinsQtyLines{"EachConnectorByItsOwnCount",
                     {"J1 1 0 0 0 - 0 0", "J2 2 0 0 0 - 0 0"},
                     {"J1 1 W1", "J2 1 W1", "J2 2 W2", "J1 2 W2"},
                     {},
                     {"J1|1|W1", "J2|1|W1", "J2|2|W2"},
                     {},
                     {"q.end line 4 (\"2\": %1)"}},
        PinsQtyLines{"AGroupRowPastTheCount",
                     {"J1 1 0 0 0 - 0 0"},
                     {},
                     {"G1 J1 1 X RED ---", "G2 J1 2 X RED ---"},
                     {},
                     {"G1|J1|1"},
                     {"q.bar line 2 (\"2\": %1)"}},
        PinsQtyLines{"RowsWithinTheCountAreKept",
                     {"J1 2 0 0 0 - 0 0"},
                     {"J1 1 W1", "J1 2 W2"},
                     {"G1 J1 1 X RED ---", "G1 J1 2 X RED ---"},
                     {"J1|1|W1", "J1|2|W2"},
                     {"G1|J1|1", "G1|J1|2"},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });
