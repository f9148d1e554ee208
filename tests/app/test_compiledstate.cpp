// What a compile leaves with the program — the stored labels, the compile
// date, the compiled image — read back after Save and reopen as it was, and
// never taken for another program's. Another instance that opens the
// program too, anyway, takes neither this one's image nor its lock along
// when it goes, and leaves what this one wrote.
#include "app_fixture.h"
#include "compile/frmCompiler.h"
#include "compile/frmDownload.h"
#include "compile/modDownload.h"
#include "core/SettingsServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "platform/compiler/AnalyzerImage.h"
#include "programfile/CompiledImage.h"
#include "platform/seriallink/FakeLink.h"
#include "settings/frmSettings.h"
#include "shell/frmFileInUse.h"
#include "model/CMessageTable.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "support/zipbuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace shelltest;

namespace {

// The end record of a program file that carries no compiled image.
const QByteArray kEndWithoutImage("\xE7\x03\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
// The lock another instance, on another computer, wrote.
const QByteArray kForeignLock = "\"OTHER-PC\"\r\n\"01/02/26 3:04:05 PM\"\r\n";

class CompiledState : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }
    // A MAIN netlist that compiles without errors, its sequence sequence.
    static void FillProgram(std::initializer_list<QVariantList> sequence)
    {
        CNetList& n = *modGlobals::g().MainNetlist;
        testsupport::SetRows(*n.ConnectorTable, {{"C1", 2, 0, "", "", ""}});
        testsupport::SetRows(*n.WireTable, {{"W1", "(none)", "(none)"}});
        testsupport::SetRows(*n.PinTable, {{"C1", "1", "W1"}, {"C1", "2", "W1"}});
        testsupport::SetRows(*n.FixtureTable, {{"1-001", "C1", "1"}, {"1-002", "C1", "2"}});
        testsupport::SetRows(*n.SequenceTable, sequence);
        modGlobals::SetDataChanged(true);
    }
    // Compile, as the user starts it; the results window's text, then closed.
    QString Compile()
    {
        trigger("ID_Compile");
        QString text;
        if (frmCompiler* f = CompilerResults()) {
            text = f->txtCompilerStatus->toPlainText();
            f->close();
        }
        QApplication::processEvents();
        return text;
    }
    // A new program s1.tvf, filled and compiled without errors: its image.
    QByteArray CompiledS1()
    {
        NewProgram("s1.tvf");
        showMainWindow();
        FillProgram({{1, "TEST", "MAIN"}, {2, "END", ""}});
        EXPECT_TRUE(Compile().endsWith("Errors: 0"));
        EXPECT_TRUE(tools->Enabled("ID_Download"));
        return ReadFile(path("Programs/s1.bin"));
    }
    // Download, as the user starts it (OK to the question of a program
    // changed since its compile), on a scripted line: what the line got,
    // and what the dialog said when the run ended.
    std::pair<QByteArray, QString> Download()
    {
        seriallink::FakeLinkScope fake;
        QString status;
        auto* timer = new QTimer(main.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [&status, timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<frmDownload*>(w);
                if (!d || !d->isVisible()) continue;
                const modDownload::Outcome o = d->run().outcome();
                if (o == modDownload::Outcome::NotStarted || o == modDownload::Outcome::Running) return;
                status = d->lblStatus->text();
                timer->stop();
                d->reject();
            }
        });
        timer->start();
        if (modGlobals::g().ChangedSinceCompile) prompts().answers.enqueue(ports::Answer::OK);
        trigger("ID_Download");
        delete timer;
        return {fake.line->sent, status};
    }
    // Close (saving nothing) and open name again from the command line.
    void Reopen(const QString& name)
    {
        if (modGlobals::g().ProgramOpen) {
            if (modGlobals::g().DataChanged) prompts().answers.enqueue(ports::Answer::No);
            trigger("ID_Close");
            ASSERT_FALSE(modGlobals::g().ProgramOpen);
        }
        main->CommandLine = path("Programs/" + name);
        main->Timer2_Timer();
        ASSERT_TRUE(modGlobals::g().ProgramOpen);
    }
};

}  // namespace

// The labels of a 2-label file, stored by a compile, are used by a compile
// after Save and reopen while the file is missing: the rows no label filled
// stay empty and are no messages.
TEST_F(CompiledState, StoredLabelsServeACompileAfterAReopen)
{
    auto& g = modGlobals::g();
    NewProgram("Labels.tvf");
    showMainWindow();
    FillProgram({{1, "PLABEL", "LBL"}, {2, "TEST", "MAIN"}, {3, "END", ""}});
    WriteFile(path("Labels/LBL.ejf"), "80 Part A\n81 Part B\n");
    ASSERT_TRUE(Compile().endsWith("Errors: 0"));
    trigger("ID_Save");
    ASSERT_TRUE(QFile::remove(path("Labels/LBL.ejf")));
    Reopen("Labels.tvf");

    const RowStore& labels = g.MainNetlist->MessageTable->plabelarray;
    EXPECT_EQ(legacy::ToText(labels.Value(2, 1)), "Part B");
    for (int r = 3; r <= labels.UpperBound(1); ++r) EXPECT_TRUE(legacy::IsEmpty(labels.Value(r, 0))) << r;

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    const QString results = Compile();
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_TRUE(prompts().lastText().endsWith("Label data from previous session will be used!"));
    EXPECT_TRUE(results.endsWith("Errors: 0")) << results.toStdString();
    EXPECT_TRUE(tools->Enabled("ID_Download"));
}

// A program never compiled, or whose compile date is damaged, has no date;
// Save writes no date and the reopened program has none.
TEST_F(CompiledState, NoCompileDateStaysNoDate)
{
    auto& g = modGlobals::g();
    NewProgram("Dated.tvf");
    Reopen("Dated.tvf");
    EXPECT_FALSE(g.LastCompileDate.isValid());

    QByteArray bytes = ReadFile(path("Programs/Dated.tvf"));
    bytes[22] = char(0xD8);
    trigger("ID_Close");
    WriteFile(path("Programs/Dated.tvf"), bytes);
    Reopen("Dated.tvf");
    EXPECT_FALSE(g.LastCompileDate.isValid());
    EditMessage("CHANGED");
    trigger("ID_Save");
    EXPECT_EQ(ReadFile(path("Programs/Dated.tvf")).mid(15, 8), QByteArray(8, '\0'));
    Reopen("Dated.tvf");
    EXPECT_FALSE(g.LastCompileDate.isValid()) << g.LastCompileDate.toString(Qt::ISODate).toStdString();
}

// A compile date stays what it was through open and Save, a date at day 0
// itself (30 December 1899, what a tiny non-zero date in a file is) too: it
// is not saved as "no date".
TEST_F(CompiledState, ACompileDateStaysWhatItWas)
{
    auto& g = modGlobals::g();
    NewProgram("Dated.tvf");
    trigger("ID_Close");
    const QByteArray made = ReadFile(path("Programs/Dated.tvf"));
    for (const double date : {1e-300, -1e-12, 2e-9, 45000.25, 1.5}) {
        SCOPED_TRACE(date);
        QByteArray bytes = made;
        const QByteArray raw(reinterpret_cast<const char*>(&date), 8);
        bytes.replace(15, 8, raw);
        WriteFile(path("Programs/Dated.tvf"), bytes);
        Reopen("Dated.tvf");
        ASSERT_TRUE(g.LastCompileDate.isValid());
        const QDateTime opened = g.LastCompileDate;
        EditMessage("CHANGED");
        trigger("ID_Save");
        EXPECT_NE(ReadFile(path("Programs/Dated.tvf")).mid(15, 8), QByteArray(8, '\0'));
        Reopen("Dated.tvf");
        EXPECT_EQ(g.LastCompileDate, opened) << g.LastCompileDate.toString(Qt::ISODateWithMs).toStdString();
        trigger("ID_Close");
    }
}

// A compiled image belongs to the program it was compiled from: Save As
// carries it to the new name, and the ".bin" this instance wrote under the
// old name goes; one that lies there all the same (another instance's) is
// neither offered for Download nor embedded by a Save of the old program.
TEST_F(CompiledState, TheCompiledImageStaysWithItsProgram)
{
    auto& g = modGlobals::g();
    const QByteArray image = CompiledS1();
    ASSERT_FALSE(image.isEmpty());

    prompts().fileNames.enqueue(path("Programs/s2.tvf"));
    trigger("ID_SaveAs");
    ASSERT_EQ(g.ProgramFilePath, path("Programs/s2.tvf"));
    EXPECT_TRUE(ReadFile(path("Programs/s2.tvf")).endsWith(image));
    EXPECT_EQ(ReadFile(path("Programs/s2.bin")), image);
    EXPECT_FALSE(Exists("Programs/s1.bin"));
    EXPECT_TRUE(tools->Enabled("ID_Download"));

    // s1 as last saved: no connectors, never compiled.
    WriteFile(path("Programs/s1.bin"), image);
    prompts().fileNames.enqueue(path("Programs/s1.tvf"));
    trigger("ID_Open");
    ASSERT_EQ(g.ProgramFilePath, path("Programs/s1.tvf"));
    ASSERT_EQ(g.MainNetlist->ConnectorTable->RowCount(), 0);
    ASSERT_EQ(ReadFile(path("Programs/s1.bin")), image);
    EXPECT_FALSE(tools->Enabled("ID_Download"));
    EditMessage("CHANGED");
    trigger("ID_Save");
    EXPECT_TRUE(ReadFile(path("Programs/s1.tvf")).endsWith(kEndWithoutImage));
    EXPECT_FALSE(tools->Enabled("ID_Download"));
}

// A template saved from a compiled program carries no compiled image, and a
// program made from a template that does (an older one) starts without it:
// its Download never sends the image of the program the template came from,
// not even after it is saved and opened again.
TEST_F(CompiledState, AProgramMadeFromATemplateHasNoCompiledImage)
{
    auto& g = modGlobals::g();
    const QByteArray image = CompiledS1();
    ASSERT_FALSE(image.isEmpty());
    trigger("ID_Save");
    ASSERT_TRUE(ReadFile(path("Programs/s1.tvf")).endsWith(image));

    prompts().fileNames.enqueue(path("Templates/T1.tvt"));
    trigger("ID_SaveAsTemplate");
    ASSERT_EQ(g.ProgramFilePath, path("Templates/T1.tvt"));
    EXPECT_TRUE(ReadFile(path("Templates/T1.tvt")).endsWith(kEndWithoutImage));

    // An older template that carries an image: s1's own file, as a template.
    ASSERT_TRUE(QFile::copy(path("Programs/s1.tvf"), path("Templates/Old.tvt")));
    for (const char* name : {"Templates/T1.tvt", "Templates/Old.tvt"}) {
        SCOPED_TRACE(name);
        const QString made = QString("Programs/From%1.tvf").arg(QFileInfo(name).baseName());
        prompts().fileNames.enqueue(path(name));
        prompts().fileNames.enqueue(path(made));
        trigger("ID_New");
        ASSERT_EQ(g.ProgramFilePath, path(made));
        EXPECT_FALSE(tools->Enabled("ID_Download"));
        EXPECT_TRUE(ReadFile(path(made)).endsWith(kEndWithoutImage));
        // Nothing is written beside the template for the image it holds.
        EXPECT_FALSE(Exists(QString(name).replace(".tvt", ".bin")));
        trigger("ID_Close");
        main->CommandLine = path(made);
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
        EXPECT_FALSE(tools->Enabled("ID_Download"));
    }
}

// An Open or New given up (no file chosen, a missing file, the File In Use
// dialog's Cancel) leaves the program open as it was, its Download too.
TEST_F(CompiledState, AnOpenGivenUpLeavesDownloadOn)
{
    const QByteArray image = CompiledS1();
    trigger("ID_Save");
    WriteFile(path("Programs/Held.tvf"), ReadFile(path("Programs/s1.tvf")));
    WriteFile(path("Programs/Held.lck"), kForeignLock);
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"Open, no file chosen", [this] { trigger("ID_Open"); }},
        {"New, no template chosen", [this] { trigger("ID_New"); }},
        {"Open of a missing file",
         [this] {
             prompts().fileNames.enqueue(path("Programs/Missing.tvf"));
             trigger("ID_Open");
         }},
        {"Open of a held program, Cancel",
         [this] {
             WhenShown<frmFileInUse>([](frmFileInUse& d) { d.cmdCancel->click(); });
             prompts().fileNames.enqueue(path("Programs/Held.tvf"));
             trigger("ID_Open");
         }},
    };
    for (const auto& [name, giveUp] : roads) {
        SCOPED_TRACE(name);
        giveUp();
        ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/s1.tvf"));
        EXPECT_TRUE(tools->Enabled("ID_Download"));
        EXPECT_EQ(ReadFile(path("Programs/s1.bin")), image);
    }
    EXPECT_EQ(Download().first, image);
}

// This instance holds a program opened with its compiled image; another
// instance opened it anyway and went, taking its own lock and the ".bin"
// beside the program along. The image stays with the program here: Save
// writes it into the file without a word and Download sends it. The lock
// comes back as this instance wrote it, at the Save or within two seconds
// (the main window's timer), so that a third opener is warned.
TEST_F(CompiledState, AnotherInstancesExitTakesNeitherTheImageNorTheLock)
{
    auto& g = modGlobals::g();
    const QByteArray image = CompiledS1();
    ASSERT_FALSE(image.isEmpty());
    trigger("ID_Save");
    Reopen("s1.tvf");
    ASSERT_EQ(ReadFile(path("Programs/s1.bin")), image);
    const QByteArray ourLock = ReadFile(path("Programs/s1.lck"));
    ASSERT_FALSE(ourLock.isEmpty());

    for (const char* road : {"the timer", "Save"}) {
        SCOPED_TRACE(road);
        // The other instance: Open Anyway wrote its lock over ours (which
        // stays its own meanwhile), its exit took that lock and the ".bin".
        WriteFile(path("Programs/s1.lck"), kForeignLock);
        main->LockTimer_Timer();
        ASSERT_EQ(ReadFile(path("Programs/s1.lck")), kForeignLock);
        ASSERT_TRUE(QFile::remove(path("Programs/s1.lck")));
        QFile::remove(path("Programs/s1.bin"));  // gone since the first round
        ASSERT_FALSE(Exists("Programs/s1.bin"));

        EditMessage(QStringLiteral("CHANGED BY %1").arg(road));
        prompts().shown.clear();
        if (QString(road) == "Save") trigger("ID_Save");
        else main->LockTimer_Timer();
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        EXPECT_EQ(ReadFile(path("Programs/s1.lck")), ourLock);
        EXPECT_EQ(g.LockedFilePath, path("Programs/s1.tvf"));
    }
    EXPECT_TRUE(ReadFile(path("Programs/s1.tvf")).endsWith(image));
    EXPECT_FALSE(Exists("Programs/s1.bin"));
    ASSERT_TRUE(tools->Enabled("ID_Download"));
    const auto [sent, status] = Download();
    EXPECT_EQ(sent, image) << status.toStdString();

    // Opened again, the program has its image; the exit leaves no lock.
    Reopen("s1.tvf");
    EXPECT_EQ(ReadFile(path("Programs/s1.bin")), image);
    EXPECT_TRUE(tools->Enabled("ID_Download"));
    EXPECT_FALSE(main->MDIForm_QueryUnload());
    main->MDIForm_Unload();
    EXPECT_FALSE(Exists("Programs/s1.lck"));
    EXPECT_FALSE(Exists("Programs/s1.bin"));
}

// This instance opens, anyway, a program another instance holds, whose
// ".bin" that instance wrote: the Close and the Exit here remove only what
// this instance wrote, never the other's ".bin" (nor a newer one its compile
// wrote since). A ".bin" this instance wrote itself goes with the program.
TEST_F(CompiledState, AProgramOpenedAnywayLeavesTheOtherInstancesImage)
{
    auto& g = modGlobals::g();
    const QByteArray image = CompiledS1();
    trigger("ID_Save");
    trigger("ID_Close");
    ASSERT_FALSE(Exists("Programs/s1.bin"));
    const QByteArray newer = image + "NEWER";

    struct Case {
        const char* name;
        QByteArray besideBefore;  // the .bin the other instance left beside the program ("": none)
        QByteArray writtenMeanwhile;  // what the other instance's compile writes there while open here
        bool exit;                    // File > Exit, else File > Close
        QByteArray besideAfter;       // "": none
    };
    // The exit last: the main window is gone after it.
    const Case cases[] = {
        {"their image, closed", image, "", false, image},
        {"their newer compile, closed", image, newer, false, newer},
        {"none there: ours, closed", "", "", false, ""},
        {"their image, exit", image, "", true, image},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.besideBefore.isEmpty()) WriteFile(path("Programs/s1.bin"), c.besideBefore);
        WriteFile(path("Programs/s1.lck"), kForeignLock);
        bool askedInUse = false;
        WhenShown<frmFileInUse>([&askedInUse](frmFileInUse& d) {
            askedInUse = true;
            d.cmdOpen->click();
        });
        prompts().fileNames.enqueue(path("Programs/s1.tvf"));
        trigger("ID_Open");
        ASSERT_TRUE(askedInUse);
        ASSERT_EQ(g.ProgramFilePath, path("Programs/s1.tvf"));
        EXPECT_EQ(ReadFile(path("Programs/s1.bin")), image);
        EXPECT_TRUE(tools->Enabled("ID_Download"));
        if (!c.writtenMeanwhile.isEmpty()) WriteFile(path("Programs/s1.bin"), c.writtenMeanwhile);

        if (c.exit) {
            EXPECT_FALSE(main->MDIForm_QueryUnload());
            main->MDIForm_Unload();
        } else {
            trigger("ID_Close");
        }
        if (c.besideAfter.isEmpty()) EXPECT_FALSE(Exists("Programs/s1.bin"));
        else EXPECT_EQ(ReadFile(path("Programs/s1.bin")), c.besideAfter);
        // Our own lock, written over theirs, goes with us.
        EXPECT_FALSE(Exists("Programs/s1.lck"));
        QFile::remove(path("Programs/s1.bin"));
    }
}

// A program made by any road carries nothing of the compile of the program
// before it: neither its compile date (a program read has its own file's;
// an archive, a template's copy and a program never compiled have none),
// nor its changes since, nor its results window left open. Each Compile
// starts with a fresh results window: one stands on screen, not two.
TEST_F(CompiledState, AProgramMadeByAnyRoadCarriesNothingOfTheCompileBefore)
{
    auto& g = modGlobals::g();
    const auto resultsOnScreen = [] {
        int shown = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmCompiler*>(top) && top->isVisible()) ++shown;
        return shown;
    };
    ASSERT_FALSE(CompiledS1().isEmpty());
    trigger("ID_Save");
    // A program never compiled, a template saved from the compiled one, and
    // an older archive.
    NewProgram("Never.tvf");
    ASSERT_FALSE(g.LastCompileDate.isValid());
    Reopen("s1.tvf");
    ASSERT_TRUE(g.LastCompileDate.isValid());
    prompts().fileNames.enqueue(path("Templates/Compiled.tvt"));
    trigger("ID_SaveAsTemplate");
    ASSERT_TRUE(testsupport::WriteZip(path("Programs/old.tav"), {{"old.con", testsupport::Lines({"1", "0", "0", "OLD", "0.5"})},
                                                                  {"old.sqf", testsupport::Lines({"END"})}}));

    const struct {
        const char* name;
        std::function<void()> make;
        const char* file;  // the program made
    } roads[] = {
        {"Open of a program never compiled",
         [&] {
             prompts().fileNames.enqueue(path("Programs/Never.tvf"));
             trigger("ID_Open");
         },
         "Programs/Never.tvf"},
        {"New from a template saved from the compiled program",
         [&] {
             prompts().fileNames.enqueue(path("Templates/Compiled.tvt"));
             prompts().fileNames.enqueue(path("Programs/FromTemplate.tvf"));
             trigger("ID_New");
         },
         "Programs/FromTemplate.tvf"},
        {"Open of an older archive",
         [&] {
             // The import ends in File Settings, which the user closes.
             WhenShown<frmSettings>([](frmSettings& d) { d.cmdCancel->click(); });
             prompts().fileNames.enqueue(path("Programs/old.tav"));
             trigger("ID_Open");
         },
         "Programs/OLD.tvf"},
        {"Close, then New",
         [&] {
             trigger("ID_Close");
             ASSERT_FALSE(g.ProgramOpen);
             EXPECT_EQ(resultsOnScreen(), 0);
             NewProgram("AfterClose.tvf");
         },
         "Programs/AfterClose.tvf"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // s1 compiled again, its results left on screen, then compiled once more.
        Reopen("s1.tvf");
        trigger("ID_Compile");
        ASSERT_EQ(resultsOnScreen(), 1);
        trigger("ID_Compile");
        EXPECT_EQ(resultsOnScreen(), 1);
        ASSERT_TRUE(g.LastCompileDate.isValid());
        ASSERT_FALSE(g.ChangedSinceCompile);
        if (g.DataChanged) prompts().answers.enqueue(ports::Answer::No);

        road.make();
        ASSERT_TRUE(g.ProgramOpen) << prompts().lastText().toStdString();
        ASSERT_EQ(g.ProgramFilePath, path(road.file));
        EXPECT_FALSE(g.LastCompileDate.isValid()) << g.LastCompileDate.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(resultsOnScreen(), 0);
        // Saved, the program's file says it was never compiled.
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        EXPECT_EQ(ReadFile(path(road.file)).mid(15, 8), QByteArray(8, '\0'));
        prompts().shown.clear();
    }
}

// "Compile Using Sequential Build": a compile rewrites the Wire table in the
// order built, and the image it writes holds the wires in that order. That
// image is the one kept with the program, the ".bin" beside it, what Save
// embeds and what Download sends, asking nothing; a second compile of the
// program as it stands writes the same bytes.
TEST_F(CompiledState, ASequentialBuildsImageIsTheProgramItsWindowsShow)
{
    auto& g = modGlobals::g();
    NewProgram("Seq.tvf");
    showMainWindow();
    WhenShown<frmSettings>([](frmSettings& d) {
        d.chkSequential->setChecked(true);
        d.cmdOK->click();
    });
    trigger("ID_Settings");
    ASSERT_EQ(legacy::ToText(g.ParamList->Val("SeqBuild")), "1");

    // The wires not in test-point order: W2's lowest test point is 1-002.
    CNetList& n = *g.MainNetlist;
    testsupport::SetRows(*n.ConnectorTable, {{"C1", 4, 0, "", "", ""}});
    testsupport::SetRows(*n.WireTable, {{"W2", "RED", "(none)"}, {"W1", "BLU", "(none)"}});
    testsupport::SetRows(*n.PinTable, {{"C1", "1", "W1"}, {"C1", "2", "W2"}, {"C1", "3", "W1"}, {"C1", "4", "W2"}});
    testsupport::SetRows(*n.FixtureTable,
                         {{"1-001", "C1", "1"}, {"1-002", "C1", "2"}, {"1-003", "C1", "3"}, {"1-004", "C1", "4"}});
    testsupport::SetRows(*n.SequenceTable, {{1, "TEST", "MAIN"}, {2, "END", ""}});
    modGlobals::SetDataChanged(true);
    trigger("ID_Wires");
    auto* wires = dynamic_cast<TableEditorTemplate*>(n.WireTable->TableForm.get());
    ASSERT_NE(wires, nullptr);

    const QString results = Compile();
    ASSERT_TRUE(results.endsWith("Errors: 0")) << results.toStdString();
    // The window shows the wires in the order built.
    QStringList shown;
    for (int r = 0; r < wires->gridModel().rowCount(); ++r) {
        const QString wire = wires->gridModel().index(r, 0).data(Qt::DisplayRole).toString();
        if (!wire.isEmpty()) shown << wire;
    }
    EXPECT_EQ(shown, (QStringList{"W1", "W2"}));

    // The image holds them so, and is the program's, the file's and Save's.
    const QByteArray image = ReadFile(path("Programs/Seq.bin"));
    analyzerimage::Image decoded;
    QString why;
    ASSERT_TRUE(analyzerimage::Decode(image, decoded, &why)) << why.toStdString();
    QStringList compiled;
    for (const analyzerimage::Wire& w : decoded.netlists.back().wires) compiled << w.name;
    EXPECT_EQ(compiled, (QStringList{"W1", "W2"}));
    EXPECT_EQ(compiledimage::Bytes(), std::optional<QByteArray>(image));
    trigger("ID_Save");
    EXPECT_TRUE(ReadFile(path("Programs/Seq.tvf")).endsWith(image));

    // Download sends it without a question.
    EXPECT_FALSE(g.ChangedSinceCompile);
    prompts().shown.clear();
    EXPECT_EQ(Download().first, image);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();

    // Compiled again, nothing changed, and again after the program is
    // opened from its file: the same bytes.
    ASSERT_TRUE(Compile().endsWith("Errors: 0"));
    EXPECT_EQ(ReadFile(path("Programs/Seq.bin")), image);
    EXPECT_EQ(compiledimage::Bytes(), std::optional<QByteArray>(image));
    Reopen("Seq.tvf");
    ASSERT_TRUE(Compile().endsWith("Errors: 0"));
    EXPECT_EQ(ReadFile(path("Programs/Seq.bin")), image);
    EXPECT_EQ(compiledimage::Bytes(), std::optional<QByteArray>(image));
}
