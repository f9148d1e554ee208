// The ZEV test compile through the main window: a ".zev" program with two
// netlists and one pattern block is expanded for a feature code and saved as
// a new ".tvf"; a cancelled name dialog, or the ZEV file's own name, leaves
// the ZEV program as it was, and the ZEV file on disk is never touched. The
// expanded program is a new one: it carries no compiled image of the program
// it was made from.
#include "app_fixture.h"
#include "app/Composition.h"
#include "compile/frmCompiler.h"
#include "programfile/modNetlists.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "zevwindows/ZevTestCompile.h"
#include "zevwindows/dlgSelectFeatureCodes.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

class ZevTestCompile : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        savedHook_ = zevwindows::testCompileHooks().SelectFeatureCodes;
        zevwindows::testCompileHooks().SelectFeatureCodes = [] {
            zev::lists().SelectedFeatureCodes << "F1,H1,H2";
            return true;
        };
    }
    void TearDown() override
    {
        zevwindows::testCompileHooks().SelectFeatureCodes = savedHook_;
        AppTest::TearDown();
    }

    // Complete ZEV data for netlists H1 and H2: one feature code naming
    // both, the assembly order, and their stations.
    static void GiveZevData()
    {
        auto& z = zev::lists();
        z.FeatureCodeList = {"F1,H1,H2"};
        for (const char* n : {"MAIN", "H1", "H2"}) z.AssemblyOrderList.Add(n, true);
        z.NetlistInfoList.Add("H1", "Left", "ST1", 1, true, true);
        z.NetlistInfoList.Add("H2", "Right", "ST1", 1, true, false);
    }

    // A saved ".zev" program: netlists H1 (part of MAIN, one pin) and H2,
    // a sequence with one block of pattern 1, and complete ZEV data.
    void MakeZevProgram()
    {
        NewProgram("Harness.zev");
        auto& g = modGlobals::g();
        for (QString name : {QString("H1"), QString("H2")}) modNetlists::AddNetlist(name);
        SetRows(*g.NetlistCollection.Find("H1")->PinTable, {{"J1", "1", "W1", 1, 1}});
        CSequenceTable& s = *g.MainNetlist->SequenceTable;
        s.ReDimGrid(3, s.gridColumns);
        s.AddRecord_v1(1, 1, "PBEGIN", "1", "", "1", 0, 0);
        s.AddRecord_v1(2, 2, "TEST", "H1", "", "1", 0, 0);
        s.AddRecord_v1(3, 3, "PEND", "", "", "1", 0, 0);
        GiveZevData();
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        ASSERT_FALSE(modGlobals::g().DataChanged);
        zevFile = ReadFile(path("Programs/Harness.zev"));
        ASSERT_FALSE(zevFile.isEmpty());
        g.CurrentNetlist = g.NetlistCollection.Find("H2");
    }
    static void SetRows(CTable& t, std::initializer_list<QVariantList> rows)
    {
        t.ReDimGrid(qint16(rows.size()), t.gridColumns);
        int r = 0;
        for (const QVariantList& row : rows) {
            ++r;
            for (int c = 0; c < row.size(); ++c) t.gridarray.SetValue(r, c, row[c]);
        }
    }
    QStringList Sequence() const
    {
        QStringList out;
        const RowStore& s = modGlobals::g().MainNetlist->SequenceTable->gridarray;
        for (int r = 1; r <= s.UpperBound(1); ++r) out << s.Value(r, 1).toString() + " " + s.Value(r, 2).toString();
        return out;
    }
    void Run()
    {
        trigger("ID_ZEVTestCompile");
        QApplication::processEvents();
    }
    // The ZEV program as saved, open under its name, "MAIN" selected.
    void ExpectZevProgramAsSaved()
    {
        auto& g = modGlobals::g();
        EXPECT_EQ(g.ProgramFilePath, path("Programs/Harness.zev"));
        EXPECT_EQ(Sequence(), (QStringList{"PBEGIN 1", "TEST H1", "PEND "}));
        EXPECT_EQ(g.MainNetlist->PinTable->gridarray.UpperBound(1), 0);
        EXPECT_EQ(zev::lists().FeatureCodeList, QStringList{"F1,H1,H2"});
        EXPECT_EQ(zev::lists().NetlistInfoList.Count(), 2);
        EXPECT_EQ(zev::lists().AssemblyOrderList.Count(), 3);
        EXPECT_EQ(g.NetlistCollection.Count(), 3);
        EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
        EXPECT_FALSE(g.DataChanged);
        EXPECT_TRUE(QFileInfo::exists(modGlobals::LockFileName(path("Programs/Harness.zev"))));
        EXPECT_EQ(ReadFile(path("Programs/Harness.zev")), zevFile);
        EXPECT_FALSE(shell::state().PreCompileActive);
        EXPECT_TRUE(tools->Enabled("ID_ZEVTestCompile"));
    }

    QByteArray zevFile;

protected:
    std::function<bool()> savedHook_;
};

TEST_F(ZevTestCompile, SavesTheExpandedProgramAsANewTvf)
{
    MakeZevProgram();
    const QString lock = modGlobals::LockFileName(path("Programs/Harness.zev"));
    prompts().fileNames.enqueue(path("Programs/Harness_F1.tvf"));
    Run();
    auto& g = modGlobals::g();
    EXPECT_EQ(prompts().fileDialogs.last().filter, "TAVO Files (*.tvf)|*.tvf");
    EXPECT_EQ(prompts().fileDialogs.last().title, "Save As File");
    // The new program, read back from its file: expanded, without ZEV data.
    ASSERT_EQ(g.ProgramFilePath, path("Programs/Harness_F1.tvf"));
    EXPECT_EQ(Sequence(), (QStringList{"TEST H1", "TEST H2"}));
    EXPECT_EQ(g.MainNetlist->PinTable->gridarray.UpperBound(1), 1);
    EXPECT_EQ(zev::lists().FeatureCodeList.size(), 0);
    EXPECT_EQ(zev::lists().NetlistInfoList.Count(), 0);
    // The ZEV file stays as it was saved and loses its lock.
    EXPECT_EQ(ReadFile(path("Programs/Harness.zev")), zevFile);
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(shell::state().PreCompileActive);
}

TEST_F(ZevTestCompile, CancelledOrRefusedNameLeavesTheZevProgram)
{
    MakeZevProgram();
    prompts().fileNames.enqueue("");
    Run();
    EXPECT_EQ(prompts().lastTitle(), "Save New Test Program");
    ExpectZevProgramAsSaved();

    // The ZEV file's own name is refused: nothing is written over it.
    prompts().fileNames.enqueue(path("Programs/Harness.zev"));
    Run();
    EXPECT_EQ(prompts().lastText(),
              "The expanded program cannot replace the ZEV file it was made from. Please choose another name.");
    ExpectZevProgramAsSaved();
}

// After a run whose Save As was cancelled, the sequence window opens with no
// cell in edit: Open asks nothing about a row being typed, and the lines
// stay as the ZEV program holds them.
TEST_F(ZevTestCompile, TheSequenceWindowAfterACancelledNameHoldsNoEdit)
{
    MakeZevProgram();
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    prompts().fileNames.enqueue("");
    Run();
    ExpectZevProgramAsSaved();
    trigger("ID_Sequence");
    auto* w = dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->SequenceTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    EXPECT_FALSE(w->grid().editActive());
    EXPECT_EQ(w->TDBGrid1->cellEditor(), nullptr);
    EXPECT_FALSE(w->EditPending());
    EXPECT_FALSE(modGlobals::g().EditInProgress);

    prompts().shown.clear();
    prompts().fileNames.enqueue("");  // the Open dialog cancelled
    trigger("ID_Open");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    ExpectZevProgramAsSaved();
}

}  // namespace

// The Select Feature Codes dialog of the test compile imports a list file
// that begins with the UTF-8 mark: its first code is marked, a name that
// matches no code is named before OK, and the program built holds the
// netlists of the code marked.
TEST_F(ZevTestCompile, AListFileWithTheUtf8MarkMarksItsFirstCodeAndNamesWhatMatchesNone)
{
    MakeZevProgram();
    zevwindows::testCompileHooks().SelectFeatureCodes = savedHook_;
    zev::lists().FeatureCodeList = {"F1,H1", "F2,H2"};
    const QString list = path("Programs/codes.txt");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" "F1\r\nNOPE\r\n");
    f.close();

    QStringList marked;
    QStringList shownBeforeOk;
    WhenShown<dlgSelectFeatureCodes>([&](dlgSelectFeatureCodes& d) {
        prompts().answers.enqueue(ports::Answer::OK);  // "This will clear all selected Feature Codes. Proceed?"
        d.btnImport->click();
        marked = d.MarkedCodes();
        for (const auto& m : prompts().shown) shownBeforeOk << m.text;
        d.btnOK->click();
    });
    prompts().fileNames.enqueue(list);
    prompts().fileNames.enqueue(path("Programs/Harness_F1.tvf"));
    Run();
    EXPECT_EQ(marked, QStringList{"F1"});
    ASSERT_FALSE(shownBeforeOk.isEmpty());
    EXPECT_EQ(shownBeforeOk.last(), "These names of the list match no feature code and mark nothing:\r\n\r\nNOPE");
    // The program built, read back from its file, tests the netlist of F1.
    ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/Harness_F1.tvf"));
    EXPECT_EQ(Sequence(), QStringList{"TEST H1"});
}

// A compiled program saved under a new name as ".zev" keeps its image; the
// program its ZEV test compile makes has none, nor the compile date: its file
// ends without an image, nothing is written beside it, and Download stays off
// for it, read from its file and opened again. The ".bin" the ZEV program's
// open wrote goes with that program. A run whose name dialog is cancelled
// leaves the ZEV program with its image and Download.
TEST_F(ZevTestCompile, TheExpandedProgramCarriesNoImageOfTheProgramItWasMadeFrom)
{
    auto& g = modGlobals::g();
    const QByteArray endWithoutImage("\xE7\x03\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    NewProgram("small.tvf");
    showMainWindow();
    CNetList& m = *g.MainNetlist;
    testsupport::SetRows(*m.ConnectorTable, {{"C1", 2, 0, "", "", ""}});
    testsupport::SetRows(*m.WireTable, {{"W1", "(none)", "(none)"}});
    testsupport::SetRows(*m.PinTable, {{"C1", "1", "W1"}, {"C1", "2", "W1"}});
    testsupport::SetRows(*m.FixtureTable, {{"1-001", "C1", "1"}, {"1-002", "C1", "2"}});
    testsupport::SetRows(*m.SequenceTable, {{1, "TEST", "MAIN"}, {2, "END", ""}});
    modGlobals::SetDataChanged(true);
    trigger("ID_Compile");
    QString results;
    if (frmCompiler* f = CompilerResults()) {
        results = f->txtCompilerStatus->toPlainText();
        f->close();
    }
    QApplication::processEvents();
    ASSERT_TRUE(results.endsWith("Errors: 0")) << results.toStdString();
    const QByteArray image = ReadFile(path("Programs/small.bin"));
    ASSERT_FALSE(image.isEmpty());

    // Saved under a new name, the program keeps its image.
    prompts().fileNames.enqueue(path("Programs/small.zev"));
    trigger("ID_SaveAs");
    ASSERT_EQ(g.ProgramFilePath, path("Programs/small.zev"));
    EXPECT_TRUE(ReadFile(path("Programs/small.zev")).endsWith(image));
    EXPECT_TRUE(tools->Enabled("ID_Download"));
    const QDateTime compiled = g.LastCompileDate;
    ASSERT_TRUE(compiled.isValid());

    // The ZEV data and a pattern block.
    for (QString name : {QString("H1"), QString("H2")}) modNetlists::AddNetlist(name);
    testsupport::SetRows(*g.NetlistCollection.Find("H1")->PinTable, {{"J1", "1", "W1", 1, 1}});
    testsupport::SetRows(*g.MainNetlist->SequenceTable,
                         {{1, "TEST", "MAIN"}, {2, "PBEGIN", "1"}, {3, "TEST", "THIS"}, {4, "PEND", ""}, {5, "END", ""}});
    GiveZevData();
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    ASSERT_TRUE(ReadFile(path("Programs/small.zev")).endsWith(image));
    ASSERT_EQ(ReadFile(path("Programs/small.bin")), image);

    // The name dialog cancelled: the ZEV program as it was, image and all.
    prompts().fileNames.enqueue("");
    Run();
    ASSERT_EQ(g.ProgramFilePath, path("Programs/small.zev"));
    EXPECT_TRUE(tools->Enabled("ID_Download"));
    EXPECT_EQ(g.LastCompileDate, compiled);
    EXPECT_EQ(ReadFile(path("Programs/small.bin")), image);
    EditMessage("CHANGED");
    trigger("ID_Save");
    EXPECT_TRUE(ReadFile(path("Programs/small.zev")).endsWith(image));

    prompts().fileNames.enqueue(path("Programs/expanded.tvf"));
    Run();
    ASSERT_EQ(g.ProgramFilePath, path("Programs/expanded.tvf"));
    ASSERT_FALSE(Sequence().contains("PBEGIN 1"));
    const QByteArray expanded = ReadFile(path("Programs/expanded.tvf"));
    EXPECT_TRUE(expanded.endsWith(endWithoutImage));
    EXPECT_FALSE(expanded.contains(image));
    EXPECT_EQ(expanded.mid(15, 8), QByteArray(8, '\0')) << "no compile date";
    EXPECT_FALSE(g.LastCompileDate.isValid());
    EXPECT_FALSE(tools->Enabled("ID_Download"));
    EXPECT_FALSE(Exists("Programs/expanded.bin"));
    EXPECT_FALSE(Exists("Programs/small.bin"));
    EXPECT_TRUE(ReadFile(path("Programs/small.zev")).endsWith(image));

    trigger("ID_Close");
    main->CommandLine = path("Programs/expanded.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_FALSE(tools->Enabled("ID_Download"));
    EXPECT_FALSE(Exists("Programs/expanded.bin"));
}
