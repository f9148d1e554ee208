// What a compile leaves with the program — the stored labels, the compile
// date, the compiled image — read back after Save and reopen as it was, and
// never taken for another program's.
#include "app_fixture.h"
#include "compile/frmCompiler.h"
#include "model/CMessageTable.h"
#include "support/netlists.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

using namespace shelltest;

namespace {

// The end record of a program file that carries no compiled image.
const QByteArray kEndWithoutImage("\xE7\x03\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);

class CompiledState : public apptest::AppTest {
protected:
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
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<frmCompiler*>(top);
            if (!f || !f->isVisible()) continue;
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
// carries it to the new name; the old name's ".bin" left behind is neither
// offered for Download nor embedded by a Save of the old program.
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
    EXPECT_TRUE(tools->Enabled("ID_Download"));

    // s1 as last saved: no connectors, never compiled.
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

