// The compile's results as a user meets them: a run stopped at its error
// limit ends with where the list was cut, the limit reached and what it did
// not compile, whatever the results' cap cut from the list; and a manual
// netlist command no manual netlist takes, brought by a PID file and kept in
// the program file, is named at its row.
#include "app_fixture.h"
#include "compile/frmCompiler.h"
#include "compile/modCompileRun.h"
#include "model/CCodeTable.h"
#include "programfile/modNetlists.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

using namespace shelltest;

namespace {

class CompileResults : public apptest::AppTest {
protected:
    // File > Import PID of a file holding text.
    void ImportPid(const QByteArray& text)
    {
        const QString p = path("Pid/harness.pid");
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
        f.close();
        prompts().fileNames.enqueue(p);
        trigger("ID_ImportPID");
    }
    // The Compile tool: the results window left on screen when the run ends.
    frmCompiler* Compile()
    {
        trigger("ID_Compile");
        return CompilerResults();
    }
};

}  // namespace

// A PID file of 2000 pins in a netlist of their own and no fixture: 2000
// errors, the run stops at 1000, and the list is far longer than the 50000
// characters the results hold. The results still end with the line that says
// where the list was cut, the limit reached, the netlist the run stopped in
// and those it did not compile, and the summary, with that end in view. The
// lines the note counts are the errors not shown: with those shown they make
// the 1000 counted (the limit line below the note is shown, no error).
TEST_F(CompileResults, ARunStoppedAtItsErrorLimitShowsTheEndOfTheRunBelowTheCutList)
{
    NewProgram("Limit.tvf");
    showMainWindow();
    QByteArray pid = "[netlist]\nBIG\n[connectors]\n";
    for (int c = 1; c <= 20; ++c) pid += "C" + QByteArray::number(c) + " 100 0 0 0 - x -1\n";
    pid += "[pins]\n";
    for (int c = 1; c <= 20; ++c)
        for (int p = 1; p <= 100; ++p) pid += "C" + QByteArray::number(c) + " " + QByteArray::number(p) + " *UNC*\n";
    ImportPid(pid);
    ASSERT_NE(modNetlists::GetNetlist("BIG"), nullptr) << prompts().lastText().toStdString();
    ASSERT_EQ(modNetlists::GetNetlist("BIG")->PinTable->RowCount(), 2000);

    frmCompiler* results = Compile();
    ASSERT_NE(results, nullptr);
    const QString text = results->txtCompilerStatus->toPlainText();
    const qsizetype cut = text.indexOf("The list is cut here: ");
    ASSERT_GT(cut, 0) << text.right(600).toStdString();
    EXPECT_TRUE(text.left(cut).contains("Error: Netlist BIG, Pin row 597: "));
    EXPECT_FALSE(text.left(cut).contains("Error: Netlist BIG, Pin row 1000: "));
    const QString end = text.mid(cut);
    const QStringList endLines = end.split('\n');
    ASSERT_EQ(endLines.size(), 6) << end.toStdString();
    EXPECT_TRUE(endLines[0].contains(QRegularExpression(
        "^The list is cut here: \\d+ more lines are not shown \\(the results hold 50000 characters at most\\)\\.$")))
        << endLines[0].toStdString();
    EXPECT_EQ(endLines[1], "Error limit of 1000 reached: compilation stopped.");
    EXPECT_EQ(endLines[2], "Compilation stopped in netlist BIG. Netlists not compiled: MAIN. No analyzer program "
                           "written.");
    EXPECT_EQ(endLines[3], "");
    EXPECT_TRUE(endLines[4].startsWith("Warnings: "));
    EXPECT_EQ(endLines[5], "Errors: 1000");
    const qsizetype shownErrors =
        text.left(cut).count(QRegularExpression("^Error: ", QRegularExpression::MultilineOption));
    const QRegularExpressionMatch notShown = QRegularExpression("^The list is cut here: (\\d+) ").match(endLines[0]);
    ASSERT_TRUE(notShown.hasMatch());
    EXPECT_EQ(shownErrors + notShown.captured(1).toInt(), 1000) << shownErrors << " shown";
    QScrollBar* bar = results->txtCompilerStatus->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the end of the run is in view";
    EXPECT_FALSE(tools->Enabled("ID_Download"));
}

// "X9 nm 1 2" in a PID file's nets: the import keeps the line, as it keeps a
// sequence line whose command is not in the command list, and Compile names
// the command at its row; so it does for the program file that holds it.
TEST_F(CompileResults, AManualNetlistCommandNotKnownIsNamedAtItsRow)
{
    NewProgram("Nets.tvf");
    showMainWindow();
    ImportPid("[sequence]\n1 TEST X9\n2 END\n[netlist]\nMANUAL NETLISTS\n[nets]\nX9 NET 1 2\nX9 nm 1 2\n");
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr) << prompts().lastText().toStdString();
    ASSERT_EQ(manual->CodeTable->RowCount(), 2);
    const QString stored = legacy::ToText(manual->CodeTable->gridarray.Value(2, CCodeTable::colCommand));
    ASSERT_EQ(stored.toUpper(), "NM");
    const QString named = "Error: Netlist X9, Manual Netlists row 2: command \"" + stored +
                          "\" is not a manual netlist command";

    for (const char* road : {"imported", "saved and opened again"}) {
        SCOPED_TRACE(road);
        frmCompiler* results = Compile();
        ASSERT_NE(results, nullptr);
        const QString text = results->txtCompilerStatus->toPlainText();
        EXPECT_TRUE(text.contains(named + "\n")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Errors: 1")) << text.toStdString();
        EXPECT_FALSE(tools->Enabled("ID_Download"));
        results->close();
        QApplication::processEvents();
        if (std::string(road) == "imported") SaveCloseReopen();
    }
}
