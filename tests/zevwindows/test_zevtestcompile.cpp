// The ZEV test compile command and its feature-code dialog, with the main
// window's file commands scripted: the ways it ends, the program put back
// after a failed run or an unsaved result, and the dialog's marks.
#include "core/CommandRegistry.h"
#include "core/ProgramCommands.h"
#include "model/modSequenceList.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "zev/ZevLists.h"
#include "zevwindows/RegisterZevTestCompile.h"
#include "zevwindows/ZevTestCompile.h"
#include "zevwindows/dlgSelectFeatureCodes.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window's file commands as scripted answers.
struct ScriptedProgram : core::IProgramCommands {
    int QuerySaveChanges(bool, bool&, bool) override
    {
        ++questions;
        return saveAnswer;
    }
    int SaveAsForPreCompile() override
    {
        // What the expanded program looked like when it was saved.
        const RowStore& s = modGlobals::g().MainNetlist->SequenceTable->gridarray;
        for (int r = 1; r <= s.UpperBound(1); ++r)
            savedSequence << s.Value(r, 1).toString() + " " + s.Value(r, 2).toString();
        savedFeatureCodes = zev::lists().FeatureCodeList.size();
        busyWhileSaving = cursor->depth;
        if (saveAsAnswer == 6) modGlobals::g().ProgramFilePath = "/programs/NEW.tvf";
        return saveAsAnswer;
    }
    void ShowOpenedProgram() override { ++shownOpened; }

    int saveAnswer = 7;
    int saveAsAnswer = 6;
    int questions = 0;
    int shownOpened = 0;
    QStringList savedSequence;
    qsizetype savedFeatureCodes = -1;
    int busyWhileSaving = 0;
    testsupport::CountingCursor* cursor = nullptr;
};

class TestCompile : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        commands::clearHandlers();
        zevwindows::RegisterZevTestCompile();
        program = std::make_shared<ScriptedProgram>();
        program->cursor = ports.cursor.get();
        core::installProgramCommands(program);
        savedHook = zevwindows::testCompileHooks().SelectFeatureCodes;
        zevwindows::testCompileHooks().SelectFeatureCodes = [this] {
            ++dialogs;
            selectedAtDialog = zev::lists().SelectedFeatureCodes;
            namesAtDialog = zev::lists().CompileNetlistNames;
            if (!choose) return false;
            zev::lists().SelectedFeatureCodes << choose;
            return true;
        };

        auto& g = modGlobals::g();
        g.ProgramFilePath = "/programs/HARNESS.zev";
        g.ProgramOpen = true;
        main = testsupport::MakeMainNetlist();
        ASSERT_EQ(modFileManagement::LoadSystemSequenceList(g.ProgramFilePath), 6);
        auto& z = zev::lists();
        for (const char* n : {"H1", "H2"}) {
            testsupport::AddNetlist(n, g.NetlistCollection.Count());
            z.NetlistInfoList.Add(n, "", "ST", 1, true, QString(n) == "H1");
        }
        z.AssemblyOrderList.Add("MAIN", true);
        z.AssemblyOrderList.Add("H2", true);
        z.AssemblyOrderList.Add("H1", true);
        z.FeatureCodeList = {"F1,H1,H2"};
        testsupport::SetRows(*g.NetlistCollection.Find("H1")->PinTable, {{"J1", "1", "W1", 1, 1}});
        Sequence({"PBEGIN", "1"}, {"TEST", "X"});
    }
    void TearDown() override
    {
        zevwindows::testCompileHooks().SelectFeatureCodes = savedHook;
        core::installProgramCommands(nullptr);
        commands::clearHandlers();
        modGlobals::ResetState();
    }
    // A sequence of one pattern block: PBEGIN, the body row, PEND.
    void Sequence(std::pair<const char*, const char*> begin, std::pair<const char*, const char*> body)
    {
        CSequenceTable& t = *main->SequenceTable;
        t.ReDimGrid(3, t.gridColumns);
        t.AddRecord_v1(1, 1, begin.first, begin.second, "", "1", 0, 0);
        t.AddRecord_v1(2, 2, body.first, body.second, "", "1", 0, 0);
        t.AddRecord_v1(3, 3, "PEND", "", "", "1", 0, 0);
    }
    QStringList SequenceText() const
    {
        QStringList out;
        const RowStore& s = main->SequenceTable->gridarray;
        for (int r = 1; r <= s.UpperBound(1); ++r) out << s.Value(r, 1).toString() + " " + s.Value(r, 2).toString();
        return out;
    }
    void Run() { commands::run("ID_ZEVTestCompile"); }
    // The program is the ZEV program as it was before the run.
    void ExpectUnchanged()
    {
        EXPECT_EQ(SequenceText(), (QStringList{"PBEGIN 1", "TEST X", "PEND "}));
        EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 0);
        EXPECT_EQ(zev::lists().FeatureCodeList, QStringList{"F1,H1,H2"});
        EXPECT_EQ(zev::lists().AssemblyOrderList.Count(), 3);
        EXPECT_EQ(zev::lists().NetlistInfoList.Count(), 2);
        EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 3);
        EXPECT_EQ(zev::lists().SavedNetlists.Count(), 0);
        EXPECT_EQ(ports.cursor->depth, 0);
    }

    testsupport::FakePorts ports;
    std::shared_ptr<ScriptedProgram> program;
    std::function<bool()> savedHook;
    CNetList* main = nullptr;
    const char* choose = "F1,H1,H2";
    int dialogs = 0;
    QStringList selectedAtDialog, namesAtDialog;
};

TEST_F(TestCompile, SavesTheExpandedProgramWithoutItsZevLists)
{
    Run();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(program->questions, 1);
    // H2 comes first in the assembly order.
    EXPECT_EQ(program->savedSequence, (QStringList{"TEST H2", "TEST H1"}));
    EXPECT_EQ(program->savedFeatureCodes, 0);
    EXPECT_EQ(program->busyWhileSaving, 1);
    EXPECT_EQ(ports.prompts->lastTitle(), "Save New Test Program");
    EXPECT_EQ(ports.prompts->lastText(),
              "ZEV Test Compile has expanded all patterns within your sequence table.\r\nTo save and use this data, "
              "please select or enter a name for the new test program that will be created.");
    EXPECT_EQ(program->shownOpened, 0);
    EXPECT_EQ(ports.cursor->depth, 0);
    EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 1);  // H1 is part of MAIN
    EXPECT_EQ(zev::lists().CompileNetlistNames, (QStringList{"H2", "H1"}));
}

TEST_F(TestCompile, WaysThatEndBeforeThePreCompile)
{
    // Not a ZEV program.
    modGlobals::g().ProgramFilePath = "/programs/HARNESS.tvf";
    Run();
    EXPECT_EQ(ports.prompts->lastTitle(), "Unable To Run ZEV Test Compile");
    EXPECT_EQ(ports.prompts->shown.last().buttons, ports::Buttons::OKCancel);
    EXPECT_EQ(program->questions, 0);
    // The extension is compared in capitals.
    modGlobals::g().ProgramFilePath = "/programs/HARNESS.Zev";
    // Cancel at the save question.
    program->saveAnswer = 2;
    Run();
    EXPECT_EQ(program->questions, 1);
    EXPECT_EQ(dialogs, 0);
    // Cancel (or closing) the feature-code dialog: no pre-compile runs; what
    // an earlier run selected or gathered is gone before the dialog opens.
    program->saveAnswer = 7;
    choose = nullptr;
    zev::lists().SelectedFeatureCodes = {"OLD,H9"};
    zev::lists().CompileNetlistNames = {"H9"};
    Run();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(selectedAtDialog.isEmpty());
    EXPECT_TRUE(namesAtDialog.isEmpty());
    EXPECT_TRUE(program->savedSequence.isEmpty());
    ExpectUnchanged();
    EXPECT_EQ(ports.cursor->pushes, 0);
}

TEST_F(TestCompile, FailedRunOrUnsavedResultPutsTheProgramBack)
{
    // An invalid pattern number stops the run after its message; nothing is saved.
    Sequence({"PBEGIN", "51"}, {"TEST", "X"});
    Run();
    EXPECT_TRUE(ports.prompts->lastText().startsWith("Invalid Pattern number: 51"));
    EXPECT_TRUE(program->savedSequence.isEmpty());
    EXPECT_EQ(SequenceText(), (QStringList{"PBEGIN 51", "TEST X", "PEND "}));

    // A branch without a number, after the combination appended H1's pins.
    Sequence({"PBEGIN", "1"}, {"GOTO", "X"});
    Run();
    EXPECT_EQ(ports.prompts->lastText(), "Invalid parameter in line 2: GOTO X");
    EXPECT_TRUE(program->savedSequence.isEmpty());
    EXPECT_EQ(main->PinTable->gridarray.UpperBound(1), 0);
    EXPECT_EQ(SequenceText(), (QStringList{"PBEGIN 1", "GOTO X", "PEND "}));

    // The name dialog cancelled (or the write refused or failed).
    Sequence({"PBEGIN", "1"}, {"TEST", "X"});
    modGlobals::g().DataChanged = false;
    program->saveAsAnswer = 2;
    Run();
    EXPECT_EQ(program->savedSequence.size(), 2);
    ExpectUnchanged();
    EXPECT_EQ(program->shownOpened, 1);
    EXPECT_EQ(modGlobals::g().ProgramFilePath, "/programs/HARNESS.zev");
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

// ---- the dialog ------------------------------------------------------------

class SelectDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        zev::lists().FeatureCodeList = {"A12,H1", "BARE", "B7,H2,H3", "C 1,H4"};
    }
    void TearDown() override { modGlobals::ResetState(); }
    testsupport::FakePorts ports;
    QTemporaryDir dir;
};

TEST_F(SelectDialog, MarksChecksAndOk)
{
    dlgSelectFeatureCodes d;
    EXPECT_EQ(d.windowTitle(), "Select Feature Codes");
    EXPECT_GE(d.minimumWidth(), 2500 / 15);
    EXPECT_GE(d.minimumHeight(), 4000 / 15);
    EXPECT_EQ(d.MarkedCodes(), (QStringList{"A12", "B7", "C 1"}));  // every offered code marked
    d.btnUncheckAll->click();
    EXPECT_TRUE(d.MarkedCodes().isEmpty());
    d.btnCheckAll->click();
    d.TDBGrid1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    zev::lists().SelectedFeatureCodes = {"EARLIER,H1"};
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(zev::lists().SelectedFeatureCodes, (QStringList{"EARLIER,H1", "A12,H1", "C 1,H4"}));

    dlgSelectFeatureCodes cancelled;
    cancelled.btnCancel->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(zev::lists().SelectedFeatureCodes.size(), 3);
}

TEST_F(SelectDialog, ImportMarksTheCodesOfAListFile)
{
    const QString list = dir.filePath("codes.txt");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"C 1\", UNKNOWN\r\na12\r\n");
    f.close();

    dlgSelectFeatureCodes d;
    // The warning answered Cancel: nothing asked, nothing changed.
    ports.prompts->answers.enqueue(ports::Answer::Cancel);
    d.btnImport->click();
    EXPECT_EQ(ports.prompts->lastText(), "This will clear all selected Feature Codes. Proceed?");
    EXPECT_EQ(ports.prompts->lastTitle(), "Warning");
    EXPECT_TRUE(ports.prompts->fileDialogs.isEmpty());
    // No file chosen: the marks stay.
    ports.prompts->fileNames.enqueue("");
    d.btnImport->click();
    EXPECT_EQ(d.MarkedCodes().size(), 3);
    // An unreadable file: its message, the marks stay.
    ports.prompts->fileNames.enqueue(dir.filePath("none.txt"));
    d.btnImport->click();
    EXPECT_EQ(ports.prompts->lastText(), "'" + dir.filePath("none.txt") + "' could not be read.");
    EXPECT_EQ(d.MarkedCodes().size(), 3);
    // Only exact names are marked ("a12" is not "A12").
    ports.prompts->fileNames.enqueue(list);
    d.btnImport->click();
    EXPECT_EQ(ports.prompts->fileDialogs.last().filter, "Text (*.txt)|*.txt");
    EXPECT_EQ(d.MarkedCodes(), QStringList{"C 1"});
    // The names that marked nothing are named before OK.
    EXPECT_EQ(ports.prompts->lastText(),
              "These names of the list match no feature code and mark nothing:\r\n\r\nUNKNOWN\r\na12");
}

// A list file beginning with the UTF-8 mark: the mark is no part of its first
// name, however many lines it has; a file of names that all match says nothing.
TEST_F(SelectDialog, AListFileBeginningWithTheUtf8MarkMarksItsFirstCode)
{
    const std::pair<QByteArray, QStringList> cases[] = {
        {"\xEF\xBB\xBF" "A12\r\nC 1\r\n", {"A12", "C 1"}},
        {"\xEF\xBB\xBF" "B7", {"B7"}},
        {"\xEF\xBB\xBF" "\"C 1\",A12", {"A12", "C 1"}},
    };
    for (const auto& [bytes, marked] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        const QString list = dir.filePath("codes.txt");
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        dlgSelectFeatureCodes d;
        ports.prompts->shown.clear();
        ports.prompts->fileNames.enqueue(list);
        d.btnImport->click();
        EXPECT_EQ(d.MarkedCodes(), marked);
        ASSERT_EQ(ports.prompts->shown.size(), 1);  // the question only
        EXPECT_EQ(ports.prompts->lastText(), "This will clear all selected Feature Codes. Proceed?");
    }
}

}  // namespace
