// A sequence line an import leaves out (a value its rule refuses) that a
// branch names, through each reader of another file as the user starts it:
// Import PID, Copy Table from Other File into the sequence window, and an
// older archive opened by File > Open. The branch goes on to the line after
// the one left out; when no line follows, it is kept as written and names no
// line (however many lines are left out, before it too), and every reader
// says which of the two it stored, naming the line the branch names now.
#include "app_fixture.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CSequenceTable.h"
#include "settings/frmSettings.h"
#include "support/zipbuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace shelltest;

namespace {

class LeftOutBranches : public apptest::InMainWindowFrame<apptest::AppTest> {
public:
    using Line = std::pair<QByteArray, QByteArray>;  // command, parameter

    QStringList ShownTexts()
    {
        QStringList out;
        for (const auto& m : prompts().shown) out << m.text;
        return out;
    }

    // A PID file of the lines (numbered 1, 2, 3 ...) imported into a new
    // program.
    void ByPid(const QList<Line>& lines)
    {
        NewProgram("Dest.tvf");
        QByteArray pid = "[sequence]\n";
        for (qsizetype i = 0; i < lines.size(); ++i)
            pid += QByteArray::number(i + 1) + ' ' + lines[i].first + ' ' + lines[i].second + '\n';
        const QString file = path("Pid/lines.pid");
        WriteFile(file, pid);
        prompts().fileNames.enqueue(file);
        prompts().shown.clear();
        trigger("ID_ImportPID");
    }

    // The lines saved in another program, copied into a new program's
    // docked sequence window.
    void ByCopyTable(const QList<Line>& lines)
    {
        auto& g = modGlobals::g();
        NewProgram("Source.tvf");
        CSequenceTable& source = *g.MainNetlist->SequenceTable;
        source.ReDimGrid(qint16(lines.size()), source.gridColumns);
        for (int r = 1; r <= int(lines.size()); ++r)
            source.AddRecord_v1(r, qint16(r), QString::fromLatin1(lines[r - 1].first),
                                QString::fromLatin1(lines[r - 1].second), "", "0", r * 10, 0);
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        NewProgram("Dest.tvf");
        showMainWindow();
        trigger("ID_Sequence");
        auto* w = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->SequenceTable->TableForm.get());
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                          w->TDBGrid1->visualRect(w->TDBGrid1->model()->index(0, 1)).center());
        QApplication::processEvents();
        prompts().fileNames.enqueue(path("Programs/Source.tvf"));
        WhenShown<frmImportDetail>([](frmImportDetail& d) { d.OKButton->click(); });
        prompts().shown.clear();
        trigger("ID_CopyTablefromOtherFile");
    }

    // An older archive whose sequence member holds the lines, opened by
    // File > Open; the import ends in File Settings, closed by Cancel.
    void ByArchive(const QList<Line>& lines)
    {
        QByteArrayList sqf;
        for (const Line& l : lines) sqf << l.first + ' ' + l.second;
        const QString archive = path("Programs/lines.tav");
        ASSERT_TRUE(testsupport::WriteZip(
            archive, {{"lines.con", testsupport::Lines({"1", "0", "0", "LINES", "0.5"})},
                      {"lines.sqf", testsupport::Lines(sqf)}}));
        WhenShown<frmSettings>([](frmSettings& d) { d.cmdCancel->click(); });
        prompts().fileNames.enqueue(archive);
        prompts().shown.clear();
        trigger("ID_Open");
        ASSERT_TRUE(modGlobals::g().ProgramOpen);
        ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/LINES.tvf"));
    }
};

}  // namespace

TEST_F(LeftOutBranches, EachReaderSaysWhatItStoredForABranchToALineLeftOut)
{
    const QString after = "it now branches to line 2, the line after it";
    const QString none = "no line follows it, so the branch is kept as it was and names no line";
    const QList<Line> lastLeftOut{{"GOTO", "3"}, {"BEEP", ""}, {"DELAY", "99999"}};
    const QList<Line> middleLeftOut{{"GOTO", "2"}, {"DELAY", "99999"}, {"BEEP", ""}};
    // More than one line left out at the end, and lines before the target
    // left out with it: the branch is kept as written all the same.
    const QList<Line> twoLastLeftOut{{"GOTO", "3"}, {"DELAY", "99999"}, {"DELAY", "99999"}};
    const QList<Line> allAfterLeftOut{
        {"GOSUB", "5"}, {"DELAY", "99999"}, {"DELAY", "99999"}, {"DELAY", "99999"}, {"DELAY", "99999"}};
    const struct {
        const char* what;
        void (LeftOutBranches::*read)(const QList<Line>&);
        QList<Line> lines;
        QStringList stored;
        QString said;  // among the messages shown
    } cases[] = {
        {"PID, the last line left out", &LeftOutBranches::ByPid, lastLeftOut, {"1 GOTO 3", "2 BEEP"},
         "Line 2 of the PID file (section [sequence]): its branch GOTO 3 named a line not imported: " + none + "."},
        {"PID, a line left out before another", &LeftOutBranches::ByPid, middleLeftOut, {"1 GOTO 2", "2 BEEP"},
         "Line 2 of the PID file (section [sequence]): its branch GOTO 2 named a line not imported: " + after + "."},
        {"PID, the two last lines left out", &LeftOutBranches::ByPid, twoLastLeftOut, {"1 GOTO 3"},
         "Line 2 of the PID file (section [sequence]): its branch GOTO 3 named a line not imported: " + none + "."},
        {"PID, every line after the branch left out", &LeftOutBranches::ByPid, allAfterLeftOut, {"1 GOSUB 5"},
         "Line 2 of the PID file (section [sequence]): its branch GOSUB 5 named a line not imported: " + none + "."},
        {"Copy Table, the last line left out", &LeftOutBranches::ByCopyTable, lastLeftOut, {"1 GOTO 3", "2 BEEP"},
         "Line 1 (GOTO 3) branched to a line left out: " + none + "."},
        {"Copy Table, a line left out before another", &LeftOutBranches::ByCopyTable, middleLeftOut,
         {"1 GOTO 2", "2 BEEP"}, "Line 1 (GOTO 2) branched to a line left out: " + after + "."},
        {"Copy Table, the two last lines left out", &LeftOutBranches::ByCopyTable, twoLastLeftOut, {"1 GOTO 3"},
         "Line 1 (GOTO 3) branched to a line left out: " + none + "."},
        {"Copy Table, every line after the branch left out", &LeftOutBranches::ByCopyTable, allAfterLeftOut,
         {"1 GOSUB 5"}, "Line 1 (GOSUB 5) branched to a line left out: " + none + "."},
        {"archive, the last line left out", &LeftOutBranches::ByArchive, lastLeftOut, {"1 GOTO 3", "2 BEEP"},
         "Sequence branches to a line left out:\r\n   lines.sqf line 1: GOTO 3 (" + none + ")"},
        {"archive, a line left out before another", &LeftOutBranches::ByArchive, middleLeftOut,
         {"1 GOTO 2", "2 BEEP"}, "Sequence branches to a line left out:\r\n   lines.sqf line 1: GOTO 2 (" + after + ")"},
        {"archive, the two last lines left out", &LeftOutBranches::ByArchive, twoLastLeftOut, {"1 GOTO 3"},
         "Sequence branches to a line left out:\r\n   lines.sqf line 1: GOTO 3 (" + none + ")"},
        {"archive, every line after the branch left out", &LeftOutBranches::ByArchive, allAfterLeftOut, {"1 GOSUB 5"},
         "Sequence branches to a line left out:\r\n   lines.sqf line 1: GOSUB 5 (" + none + ")"},
        // A command the archive does not know is left out by its reader,
        // a value by the admission: both in one removal.
        {"archive, a line of a command not known and one refused after the branch", &LeftOutBranches::ByArchive,
         {{"GOTO", "3"}, {"NOSUCH", "1"}, {"DELAY", "99999"}}, {"1 GOTO 3"},
         "Sequence branches to a line left out:\r\n   lines.sqf line 1: GOTO 3 (" + none + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (this->*c.read)(c.lines);
        if (HasFatalFailure()) return;
        EXPECT_EQ(SequenceLines(), c.stored);
        const QString shown = ShownTexts().join("\n");
        EXPECT_TRUE(shown.contains(c.said)) << shown.toStdString();
        // Never the other of the two.
        EXPECT_FALSE(shown.contains(c.said.contains(none) ? QString("it now branches") : none)) << shown.toStdString();
        // Said once: not again as a branch to a line the sequence lacks.
        EXPECT_FALSE(shown.contains("does not have")) << shown.toStdString();
        // The next case starts from no program.
        prompts().answers.enqueue(ports::Answer::No);
        trigger("ID_Close");
        ASSERT_FALSE(modGlobals::g().ProgramOpen);
        prompts().answers.clear();
        QFile::remove(path("Programs/Source.tvf"));
        QFile::remove(path("Programs/Dest.tvf"));
        QFile::remove(path("Programs/LINES.tvf"));
    }
}
