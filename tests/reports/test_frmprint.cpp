// The print dialog: which boxes it offers for each kind of netlist, the
// reports it previews or prints, in table-id order with the summary last,
// and the button Return presses.
#include "reports_fixture.h"

#include "core/ButtonKeys.h"
#include "reports/TableReports.h"
#include "reports/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace reportstest;

namespace {

// Enabled table ids, and whether the summary box is enabled.
std::pair<std::vector<int>, bool> Enabled(const frmPrint& f)
{
    std::vector<int> ids;
    for (int id = 1; id <= 15; ++id)
        if (f.chkTable[id]->isEnabled()) ids.push_back(id);
    return {ids, f.chkSummary[0]->isEnabled()};
}

void FillEveryTable(CNetList& n)
{
    for (int id = 1; id <= 15; ++id) {
        CTable* t = n.GetTable(qint16(id));
        t->ReDimGrid(1, t->gridColumns);
        t->gridarray.SetValue(1, 0, QStringLiteral("R%1").arg(id));
    }
}

}  // namespace

TEST_F(ReportsTest, PrintDialogOffersTheTablesWithRowsAndTheSummaryOutsideManualNetlists)
{
    CNetList* n1 = testsupport::AddNetlist("N1", 1);
    CNetList* manual = testsupport::AddNetlist("MANUAL NETLISTS", 2);
    manual->netlistType = 1;
    // MAIN: the program-wide tables and a few of its own; never the manual netlists.
    for (CTable* t : std::initializer_list<CTable*>{main->ConnectorTable.get(), main->WireTable.get(),
                                                    main->MessageTable.get(), main->SequenceTable.get(),
                                                    main->SequenceListTable.get(), main->ColorTable.get()})
        testsupport::SetRows(*t, {{"X"}});
    testsupport::SetRows(*n1->PinTable, {{"J1", "1", "W1"}});
    testsupport::SetRows(*manual->CodeTable, {{"M1", "CMD"}});
    testsupport::SetRows(*manual->FixtureTable, {{"0-001", "J1", "1"}});
    struct Case {
        const char* name;
        CNetList* current;
        std::vector<int> tables;
        bool summary;
    };
    const Case cases[] = {
        {"MAIN", main, {3, 4, 5, 9, 11, 13}, true},
        {"an ordinary netlist", n1, {6}, true},
        {"MANUAL NETLISTS", manual, {2, 15}, false},
    };
    for (const Case& c : cases) {
        modGlobals::g().CurrentNetlist = c.current;
        frmPrint f;
        EXPECT_EQ(f.windowTitle(), "Print Reports");
        const auto [tables, summary] = Enabled(f);
        EXPECT_EQ(tables, c.tables) << c.name;
        EXPECT_EQ(summary, c.summary) << c.name;
        for (int id = 1; id <= 15; ++id) EXPECT_FALSE(f.chkTable[id]->isChecked());
    }
    frmPrint f;
    EXPECT_EQ(f.chkTable[11]->text(), "Sequence ");
    EXPECT_EQ(f.chkTable[15]->text(), "Manual Netlist");
    EXPECT_EQ(f.chkSummary[0]->text(), "Wire Summary (by wire)");
    EXPECT_TRUE(f.cmdPreview->isDefault());
}

TEST_F(ReportsTest, PreviewShowsTheChosenReportsInTableIdOrderWithTheSummaryLast)
{
    FillEveryTable(*main);
    frmPrint f;
    // Ticked in screen order; a disabled box counts for nothing.
    for (int id : {3, 12, 5, 14, 1, 9}) f.chkTable[id]->setChecked(true);
    f.chkSummary[0]->setChecked(true);
    f.cmdPreview->click();
    EXPECT_EQ(output->previewTitles(),
              (QStringList{"Group Table Report", "Connector Table Report", "Wire Table Report",
                           "Message Table Report", "Switches Table Report", "Reverse Table Report",
                           "Summary Report"}));
    for (const auto& p : output->previews) EXPECT_TRUE(p.modal);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(output->prints.empty());
}

// Each print comes with the printer dialog; Cancel there skips that report
// only, and a failed print is reported while the next report still prints.
TEST_F(ReportsTest, PrintRunsEveryChosenReportThroughThePrinterDialog)
{
    FillEveryTable(*main);
    frmPrint f;
    for (int id : {8, 2, 6, 10}) f.chkTable[id]->setChecked(true);
    f.chkSummary[0]->setChecked(true);
    output->answers << reportengine::PrintResult::Printed << reportengine::PrintResult::Cancelled;
    output->failing << "Components";
    f.cmdPrint->click();
    EXPECT_EQ(output->printTitles(), (QStringList{"Fixture Connections", "Component Parameters", "Wire Summary"}));
    for (const auto& p : output->prints) EXPECT_TRUE(p.dialog);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "No printer is installed.");
    EXPECT_EQ(prompts().lastTitle(), "TAVO 6.0");
    EXPECT_TRUE(output->previews.empty());
}

TEST_F(ReportsTest, NothingTickedOrCancelProducesNothing)
{
    FillEveryTable(*main);
    {
        frmPrint f;
        f.cmdPreview->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    {
        frmPrint f;
        f.cmdPrint->click();
    }
    {
        frmPrint f;
        f.chkTable[1]->setChecked(true);
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(output->previews.empty());
    EXPECT_TRUE(output->prints.empty());
}

// Return on a focused button presses that button, as Space does, and no
// other: Print prints and Cancel cancels, where both used to preview (the
// default button); Return on a box still previews.
TEST_F(ReportsTest, ReturnPressesTheFocusedButtonOnly)
{
    core::InstallReturnOnButtons();  // as the program does at its start
    FillEveryTable(*main);
    const struct {
        const char* name;
        QWidget* (*focus)(frmPrint&);
        const char* pressed;
    } cases[] = {
        {"Preview", [](frmPrint& f) -> QWidget* { return f.cmdPreview; }, "Preview"},
        {"Print", [](frmPrint& f) -> QWidget* { return f.cmdPrint; }, "Print"},
        {"Cancel", [](frmPrint& f) -> QWidget* { return f.cmdCancel; }, "Cancel"},
        {"a box", [](frmPrint& f) -> QWidget* { return f.chkTable[3]; }, "Preview"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPrint f;
        QStringList pressed;
        for (QPushButton* b : {f.cmdPreview, f.cmdPrint, f.cmdCancel})
            QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->text().remove('&'); });
        f.show();
        QApplication::setActiveWindow(&f);
        QWidget* target = c.focus(f);
        target->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(pressed, QStringList{c.pressed});
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(output->previews.empty());
    EXPECT_TRUE(output->prints.empty());
}

TEST_F(ReportsTest, PrintCommandIsRegistered)
{
    EXPECT_TRUE(commands::hasHandler(QStringLiteral("ID_Print")));
}

// Chosen in the dialog for a netlist linked to MAIN's fixture, the Pins
// report and the wire summary print the test points of MAIN's fixture; the
// wires with loose ends stay in groups of their own.
TEST_F(ReportsTest, PreviewOfALinkedNetlistPrintsTheFixtureTestPointsOfItsPins)
{
    testsupport::SetRows(*main->FixtureTable, {{"2-001", "J1", "1"}, {"2-002", "J1", "2"}, {"2-003", "J1", "2"}});
    CNetList* n1 = testsupport::AddNetlist("N1", 1);
    n1->FixtureTable->gridMain = true;
    testsupport::SetRows(*n1->WireTable, {{"W1"}, {"W2"}, {"W3"}});
    testsupport::SetRows(*n1->PinTable, {{"J1", "1", "W1", 10}, {"J1", "2", "W2", 20}, {"J1", "3", "W3", 30}});
    modGlobals::g().CurrentNetlist = n1;
    frmPrint f;
    f.show();
    // Each box clicked on its tick.
    for (QCheckBox* box : {f.chkTable[6], f.chkSummary[0]})
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QTest::mouseClick(f.cmdPreview, Qt::LeftButton);
    ASSERT_EQ(output->previewTitles(), (QStringList{"PinTable Report", "Summary Report"}));
    auto column = [&](int preview, const QString& field) {
        QStringList t;
        for (const auto* item : output->previews[size_t(preview)].doc.pages.at(0).find(field)) t << item->text;
        return t;
    };
    EXPECT_EQ(column(0, reports::FieldName(3)), (QStringList{"2-001", "2-002, 2-003", ""}));
    EXPECT_EQ(column(1, "txtFixture1"), (QStringList{"2-001", "2-002, 2-003", ""}));
    EXPECT_EQ(column(1, "txtGroup"), (QStringList{"1", "2", "3"}));
}
