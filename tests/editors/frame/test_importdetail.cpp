// "Copy Table from Other File": the command's refusals and file question,
// the dialog run through the command as a user runs it, and what a failed
// import leaves.
#include "editors/frame/frmImportDetail.h"
#include "editors/frame/frmSpliceTable.h"
#include "core/CommandRegistry.h"
#include "programfile/ProgramFileFormat.h"
#include "simpletablestest.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using simpletest::SimpleTablesTest;
using namespace programfile;

// A program file of MAIN and OTHER (netlist row 1) whose OTHER has two
// splices; more records can follow before the end record.
QByteArray OtherProgram(bool withSplices = true)
{
    QByteArray out;
    RecordWriter w(out);
    // The comma operator evaluates from left to right, so the values reach the file in the order
    // written here.
    w.String("TAVO 6.0"), w.String("2"), w.Integer(0), w.Double(0), w.Integer(0), w.String("");
    // The 2 is the number of rows that follow, and for the splices the last argument, 1, is the
    // row of the netlist they belong to. Adding a row means raising the count.
    w.Header(recNetlist, 1, 2, 0);
    // MAIN has no row of its own here, yet the dialog lists it ahead of OTHER.
    w.Integer(1), w.Integer(0), w.String("OTHER");
    w.Integer(2), w.Integer(1), w.String("MANUAL NETLISTS");
    // Without the record the file is still well formed, but OTHER has no splice table to import.
    if (withSplices) {
        w.Header(recSplice, 1, 2, 1);
        w.Long(1), w.Integer(5), w.String("SW1");
        w.Long(2), w.Integer(6), w.String("SW2");
    }
    w.Header(recEnd, 1, 0, 0);
    return out;
}

// Holds a temporary folder for program files, a MAIN splice window as the destination and what the
// import dialog showed. Tests write a file with File and hand its path to RunCommand, which
// answers the file question, waits for the dialog, notes its texts and lets the test press a
// button.
class ImportDetailTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The linked fixture case below needs a window for NET1's fixture table.
        editors::registerTableWindow(tblFixture, [](CTable& t) -> std::unique_ptr<ITableWindow> {
            TableWindowDescriptor d;
            d.objectName = "frmFixtureTable";
            d.caption = "Fixture Connections";
            return std::make_unique<TableEditorTemplate>(t, d);
        });
        net1 = AddNetlist("NET1", 1);
        // Three rows against two in the file, with other wire names, so replaced and kept rows
        // cannot be confused.
        for (const char* wire : {"M1", "M2", "M3"}) AddRow(*main->SpliceTable, {1, wire, 0, 0});
        dest = WindowOf<frmSpliceTable>(*main->SpliceTable);
        ASSERT_NE(dest, nullptr);
        dest->Show();
        // The command works on the active window, so this decides where an import goes.
        Activate(dest);
    }
    void TearDown() override
    {
        editors::registerTableWindow(tblFixture, nullptr);
        SimpleTablesTest::TearDown();
    }

    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT_TRUE, because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Runs the command with path as the chosen file; act is done to the
    // import dialog once it is shown (none shown: act never runs).
    void RunCommand(const QString& path, std::function<void(frmImportDetail&)> act)
    {
        // Queued before the command runs, since the command asks for the file on its way; an empty
        // path stands for Cancel.
        ports.prompts->fileNames.enqueue(path);
        // Reset per run, as a test may run the command twice and get a dialog just the first time.
        shownDialog = false;
        // The command does not return while the modal dialog is open, so the test cannot act after
        // it. The timer fires inside the dialog's own event loop instead, where the active modal
        // widget is the import dialog.
        QTimer::singleShot(0, [this, act] {
            if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) {
                shownDialog = true;
                warning = d->lblTable->text();
                title = d->windowTitle();
                for (int i = 0; i < d->lstTab->count(); ++i) listed << d->lstTab->item(i)->text();
                // act has to close the dialog, by OK or Cancel; otherwise commands::run does not
                // come back. The texts are read before it for that reason.
                act(*d);
            }
        });
        commands::run("ID_CopyTablefromOtherFile");
        QCoreApplication::processEvents();  // a dialog never shown leaves no timer behind
    }

    QTemporaryDir dir;
    CNetList* net1 = nullptr;
    frmSpliceTable* dest = nullptr;
    bool shownDialog = false;
    // Copies of the dialog's texts, checked after the dialog has gone.
    QString warning, title;
    QStringList listed;
};

TEST_F(ImportDetailTest, RefusalsOfTheCommand)
{
    struct Case {
        const char* name;
        // Called inside the loop, after the globals are put back, so what a case changes holds for
        // that case.
        std::function<QWidget*()> active;
        const char* message;  // null: allowed
    };
    const Case cases[] = {
        {"no window", [] { return nullptr; }, "Table must be selected to import into."},
        {"colours on another tab",
         [this] {
             modGlobals::g().CurrentNetlist = net1;
             return dynamic_cast<QWidget*>(main->ColorTable->TableForm.get());
         },
         "Table selected can only be imported in MAIN tab."},
        {"test parameters on another tab",
         [this] {
             modGlobals::g().CurrentNetlist = net1;
             return dynamic_cast<QWidget*>(main->TestParameterTable->TableForm.get());
         },
         "Table selected can only be imported in MAIN tab."},
        {"linked fixture",
         [this] {
             modGlobals::g().CurrentNetlist = net1;
             net1->FixtureTable->gridMain = true;
             return dynamic_cast<QWidget*>(net1->FixtureTable->TableForm.get());
         },
         "Table selected can only be imported in MAIN tab."},
        {"colours on MAIN", [this] { return dynamic_cast<QWidget*>(main->ColorTable->TableForm.get()); }, nullptr},
        {"splices on another tab",
         [this] {
             modGlobals::g().CurrentNetlist = net1;
             return dynamic_cast<QWidget*>(net1->SpliceTable->TableForm.get());
         },
         nullptr},
    };
    for (const Case& c : cases) {
        ports.prompts->shown.clear();
        // Undoes, with the next line, what the case before may have set: another current netlist,
        // a linked fixture.
        modGlobals::g().CurrentNetlist = main;
        net1->FixtureTable->gridMain = false;
        QWidget* active = c.active();
        EXPECT_EQ(frmImportDetail::ImportAllowed(active), c.message == nullptr) << c.name;
        if (!c.message) {
            EXPECT_TRUE(ports.prompts->shown.isEmpty()) << c.name;
            // An allowed case shows no prompt, so there is no last one to look at.
            continue;
        }
        ASSERT_EQ(ports.prompts->shown.size(), 1) << c.name;
        EXPECT_EQ(ports.prompts->lastText(), c.message) << c.name;
        EXPECT_EQ(ports.prompts->lastTitle(), "Abort Operation") << c.name;
        EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Critical) << c.name;
    }
}

TEST_F(ImportDetailTest, TheFileQuestionAndItsAnswers)
{
    RunCommand(QString(), [](frmImportDetail&) {});
    ASSERT_EQ(ports.prompts->fileDialogs.size(), 1);
    EXPECT_EQ(ports.prompts->fileDialogs.last().title, "SELECT FILE TO IMPORT FROM");
    EXPECT_EQ(ports.prompts->fileDialogs.last().filter, "TAVO Files (*.tvf)|*.tvf");
    // Cancel ends the command without a word.
    EXPECT_TRUE(ports.prompts->shown.isEmpty());

    const QString missing = dir.filePath("GONE.tvf");
    RunCommand(missing, [](frmImportDetail&) {});
    EXPECT_EQ(ports.prompts->lastText(), missing + " not found");
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort Operation");
    EXPECT_FALSE(shownDialog);
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"M1", "M2", "M3"}));
}

TEST_F(ImportDetailTest, ImportsTheChosenNetlistsTableIntoTheActiveWindow)
{
    const QString path = File("OTHER.tvf", OtherProgram());
    // Cleared so that a true value at the end comes from the import.
    modGlobals::g().DataChanged = false;
    RunCommand(path, [](frmImportDetail& d) {
        // Row 0 is MAIN, row 1 OTHER.
        d.lstTab->setCurrentRow(1);
        d.OKButton->click();
    });
    ASSERT_TRUE(shownDialog);
    EXPECT_EQ(title, "Select Tab to Import");
    EXPECT_EQ(warning, "Warning: " + dest->descriptor().caption + " table will be overwritten.");
    // The manual netlists cannot hold splices.
    EXPECT_EQ(listed, (QStringList{"MAIN", "OTHER"}));
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"SW1", "SW2"}));
    // The rows belong to MAIN now.
    EXPECT_EQ(Column(*main->SpliceTable, 3), (QStringList{"0", "0"}));
    EXPECT_TRUE(modGlobals::g().DataChanged);
    // The window shows the new rows.
    EXPECT_EQ(dest->grid().model()->storeRows(), 2);
}

TEST_F(ImportDetailTest, AFailedImportTellsWhyAndKeepsTheRows)
{
    const QString path = File("OTHER.tvf", OtherProgram(false));
    modGlobals::g().DataChanged = false;
    RunCommand(path, [](frmImportDetail& d) {
        d.lstTab->setCurrentRow(1);
        d.OKButton->click();
    });
    ASSERT_TRUE(shownDialog);
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Table not found.");
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort File Read");
    EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Critical);
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"M1", "M2", "M3"}));
    // Marked changed whatever the outcome.
    EXPECT_TRUE(modGlobals::g().DataChanged);
    EXPECT_EQ(dest->grid().model()->storeRows(), 3);
}

TEST_F(ImportDetailTest, CancelAndAnUnreadableFileImportNothing)
{
    const QString path = File("OTHER.tvf", OtherProgram());
    modGlobals::g().DataChanged = false;
    // Cancel leaves the flag clear, whereas OK sets it even when the import fails.
    RunCommand(path, [](frmImportDetail& d) { d.CancelButton->click(); });
    EXPECT_TRUE(shownDialog);
    EXPECT_FALSE(modGlobals::g().DataChanged);
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"M1", "M2", "M3"}));

    // A file that is no program: its message, and no dialog.
    RunCommand(File("JUNK.tvf", "junk"), [](frmImportDetail&) {});
    // RunCommand reset shownDialog, which the first run had set; the junk file is refused before a
    // dialog opens.
    EXPECT_FALSE(shownDialog);
    EXPECT_EQ(ports.prompts->lastText(), "File Read Error");
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort File Read");
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"M1", "M2", "M3"}));
}

}  // namespace
