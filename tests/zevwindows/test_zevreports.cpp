// The ZEV print dialog and its three reports, through the display list: the
// boxes it offers, the order of previews and prints, and each report's
// title, captions and rows.
#include "reports/reports_fixture.h"
#include "support/pdfreading.h"
#include "zev/ZevLists.h"
#include "zevwindows/ZevReports.h"
#include "zevwindows/frmZEVPrint.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

using namespace reportstest;

namespace {

// Fills the shared ZEV lists, then drives either the print dialog or the report classes directly
// and checks the pages they produce. Dialog tests click Preview or Print and read what the
// fixture's output object recorded; the column test runs each report itself and needs no dialog.
// The lists must be filled before a dialog or report is created. Two later tests also write the
// previews to PDF and read the words back, so they check the printed text as well as the page
// model. Page fields are looked up by name and column captions by position.
QStringList Column(const reportengine::Page& page, const char* name)
{
    QStringList t;
    for (const auto* item : page.find(QString::fromLatin1(name))) t << item->text;
    return t;
}

class ZevReportsTest : public ReportsTest {
protected:
    // A feature code entry is split at its first comma: "A12,HARNESS1,HARNESS2" prints as code A12
    // with netlists "HARNESS1,HARNESS2", while "ENGINE" has no comma and prints an empty netlists
    // field. The two other lists each hold one entry for Yes and one for No.
    void FillLists()
    {
        auto& l = zev::lists();
        l.FeatureCodeList = QStringList{"A12,HARNESS1,HARNESS2", "ENGINE", "B7,DOORS"};
        l.AssemblyOrderList.Add("HARNESS1", true);
        l.AssemblyOrderList.Add("DOORS", false);
        // The arguments print as netlist, part, station and pattern; the last flag gives the Yes
        // or No under "Part Of Main?". The flag before it is true in both rows, so these rows do
        // not tell its effect.
        l.NetlistInfoList.Add("HARNESS1", "left side", "S1", 3, true, true);
        l.NetlistInfoList.Add("HARNESS2", "", "S0", 0, true, false);
    }
    // The three reports previewed from the ZEV print dialog.
    void PreviewAll()
    {
        frmZEVPrint f;
        // The boxes are numbered from 1 to match the reports: 1 is feature codes, 2 assembly
        // order, 3 netlist info.
        for (int i = 1; i <= 3; ++i) f.chkTable[size_t(i)]->setChecked(true);
        f.cmdPreview->click();
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE before they index the previews.
        ASSERT_EQ(output->previews.size(), 3u);
    }
};

}  // namespace

TEST_F(ZevReportsTest, BoxesAreOfferedForListsWithItems)
{
    {
        frmZEVPrint f;
        EXPECT_EQ(f.windowTitle(), "Print ZEV Data");
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.chkTable[size_t(i)]->isEnabled());
        // Nothing to print: Preview closes without output.
        f.cmdPreview->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_TRUE(output->previews.empty());
    }
    // Only the second list gets an item, and a new dialog is built afterwards, so box 2 alone
    // should be enabled.
    zev::lists().AssemblyOrderList.Add("MAIN", false);
    frmZEVPrint f;
    EXPECT_FALSE(f.chkTable[1]->isEnabled());
    EXPECT_TRUE(f.chkTable[2]->isEnabled());
    EXPECT_FALSE(f.chkTable[3]->isEnabled());
    // An enabled box still starts unmarked; having data does not choose the report.
    EXPECT_FALSE(f.chkTable[2]->isChecked());
    EXPECT_EQ(f.chkTable[3]->text(), "Netlist Info");
    EXPECT_TRUE(f.cmdPreview->isDefault());
}

TEST_F(ZevReportsTest, PreviewAndPrintRunTheChosenReportsInListOrder)
{
    FillLists();
    {
        frmZEVPrint f;
        // Box 3 is marked before box 1 to show that the order of marking has no effect: report 1
        // is still previewed first.
        for (int i : {3, 1}) f.chkTable[size_t(i)]->setChecked(true);
        f.cmdPreview->click();
        ASSERT_EQ(output->previews.size(), 2u);
        EXPECT_EQ(output->previewTitles(), (QStringList{"ActiveReport1", "ActiveReport1"}));
        EXPECT_TRUE(output->previews[0].modal);
        // Both previews carry the same window title, so only the heading on the page tells which
        // report came first.
        EXPECT_EQ(output->previews[0].doc.pages[0].find("lblHeader3").at(0)->text, "ZEV Feature Code Info");
        EXPECT_EQ(output->previews[1].doc.pages[0].find("lblHeader3").at(0)->text, "ZEV Netlist Info");
    }
    frmZEVPrint f;
    for (int i : {2, 1}) f.chkTable[size_t(i)]->setChecked(true);
    // Cancel in the first printer dialog skips that report only.
    output->answers.enqueue(reportengine::PrintResult::Cancelled);
    f.cmdPrint->click();
    // Report 1 takes the one queued answer and is cancelled without being recorded; report 2 then
    // prints, leaving a single title.
    EXPECT_EQ(output->printTitles(), QStringList{"ZEV Assembly Order"});
    ASSERT_EQ(output->prints.size(), 1u);
    EXPECT_TRUE(output->prints[0].dialog);
}

TEST_F(ZevReportsTest, EachReportFillsItsColumnsFromItsList)
{
    FillLists();
    struct Case {
        // A factory rather than a report, so each report is created inside the loop, after the
        // lists are filled.
        std::function<std::unique_ptr<reports::Report>()> make;
        const char* title;
        std::vector<std::pair<const char*, QStringList>> columns;
        std::vector<std::tuple<const char*, int, int, int>> captions;  // caption, left, top, width
    };
    const Case cases[] = {
        {[] { return std::make_unique<zevreports::rptFeatureCodes>(); },
         "ZEV Feature Code Info",
         {{"txtFeatureCode", {"A12", "ENGINE", "B7"}}, {"txtNetlists", {"HARNESS1,HARNESS2", "", "DOORS"}}},
         {{"Feature Code", 630, 1440, 1620}, {"Netlists", 2700, 1440, 2250}}},
        {[] { return std::make_unique<zevreports::rptAssemblyOrder>(); },
         "ZEV Assembly Order",
         {{"txtNetlist", {"HARNESS1", "DOORS"}}, {"txtOrdered", {"Yes", "No"}}},
         {{"Netlist Name", 1710, 1350, 3870}, {"Ordered?", 5760, 1350, 2250}}},
        {[] { return std::make_unique<zevreports::rptNetlistInfo>(); },
         "ZEV Netlist Info",
         {{"txtPattern", {"3", "0"}},
          {"txtStation", {"S1", "S0"}},
          {"txtNetlist", {"HARNESS1", "HARNESS2"}},
          {"txtPart", {"left side", ""}},
          {"txtPartOfMain", {"Yes", "No"}}},
         {{"Pattern", 0, 1350, 900},
          {"Station Name", 1080, 1350, 2250},
          {"Netlist ", 3420, 1350, 3870},
          {"Part", 7380, 1350, 1890},
          {"Part Of Main?", 9360, 1350, 1440}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<reports::Report> r = c.make();
        r->Run();
        ASSERT_EQ(r->Pages().pages.size(), 1u) << c.title;
        // This refers to a page owned by the report, so r must stay alive for the rest of the loop
        // body.
        const reportengine::Page& page = r->Pages().pages[0];
        EXPECT_EQ(page.find("lblHeader3").at(0)->text, c.title);
        // The whole column is compared, so a missing, extra or reordered row fails too.
        for (const auto& [field, texts] : c.columns) EXPECT_EQ(Column(page, field), texts) << field;
        for (const auto& [caption, left, top, width] : c.captions) {
            const reportengine::TextItem* t = page.at(left, top);
            ASSERT_NE(t, nullptr) << caption;
            EXPECT_EQ(t->text, caption);
            EXPECT_EQ(t->width, width) << caption;
        }
        // No rules under the captions: only the header's own.
        for (const auto& rule : page.rules) EXPECT_EQ(rule.y, 1260) << c.title;
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    }
}

// Long values in the three reports of the ZEV print dialog print whole,
// broken into lines inside their columns: a feature code selecting 25
// netlists, long netlist, part and station names.
TEST_F(ZevReportsTest, LongValuesPrintWholeInsideTheirColumns)
{
    QStringList netlists{"MAIN"};
    // The number is padded to two digits, NETLIST01 to NETLIST24. With MAIN in front, the joined
    // text is 4 + 24 * 10 = 244 characters.
    for (int i = 1; i <= 24; ++i) netlists << QStringLiteral("NETLIST%1").arg(i, 2, 10, QLatin1Char('0'));
    auto& l = zev::lists();
    l.FeatureCodeList = QStringList{"F25LONGFEATURECODE," + netlists.join(','), "SHORT,MAIN"};
    l.AssemblyOrderList.Add("ASSEMBLY_ORDER_NETLIST_WITH_A_LONG_NAME_0123456789", true);
    l.NetlistInfoList.Add("NETLIST_INFO_WITH_A_LONG_NAME_0123456789", "PART NUMBER 12345-67890 REVISION C LEFT SIDE",
                          "STATION NAME THAT IS LONGER THAN ITS COLUMN", 3, true, true);
    ASSERT_NO_FATAL_FAILURE(PreviewAll());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Counts the broken items on the first page of each report, added up over all three. Without
    // it, the test could pass with values that never needed breaking.
    int broken = 0;
    for (std::size_t i = 0; i < output->previews.size(); ++i) {
        const reportengine::Document& doc = output->previews[i].doc;
        const QString path = dir.filePath(QStringLiteral("zev%1.pdf").arg(i));
        ASSERT_TRUE(reportengine::WritePdf(doc, path, "ZEV"));
        const auto words = testsupport::PdfWords(path);
        ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed: scripts/install-deps";
        EXPECT_EQ(testsupport::FieldsNotWhole(doc, words), QStringList{}) << i;
        for (const auto& item : doc.pages[0].texts)
            if (!item.lines.isEmpty()) ++broken;
    }
    // The netlists, the long names, the part and the station went on in lines.
    EXPECT_GE(broken, 6);
    // Breaking fills the item's lines but leaves its text as one unbroken string. value(0) gives
    // an empty string if there is no row, so the comparison fails instead of reading out of range.
    EXPECT_EQ(Column(output->previews[0].doc.pages[0], "txtNetlists").value(0), netlists.join(','));
}

// The ZEV reports share the page header: the program and the netlist whole
// in the lines of the header's box. A netlist's name of twenty wide letters
// prints on one line in the netlist columns.
TEST_F(ZevReportsTest, TheHeaderNamesTheNetlistAndNetlistNamesFitTheirColumns)
{
    const QString name = "WWWWWWWWWWWWWWWWW001";
    auto& l = zev::lists();
    l.FeatureCodeList = QStringList{"A12," + name};
    l.AssemblyOrderList.Add(name, true);
    l.NetlistInfoList.Add(name, "left side", "S1", 3, true, true);
    // The header takes its names from these globals, so both are set before the previews are made.
    modGlobals::g().CurrentNetlist = testsupport::AddNetlist(name, 1);
    modGlobals::g().ProgramFilePath = "/p/Harness Program For Body Wiring Left Hand Drive Revision 12.tvf";
    ASSERT_NO_FATAL_FAILURE(PreviewAll());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // TAVO_KEEP_TEST_OUTPUT=1 keeps the PDFs to look at.
    testsupport::KeepWhenAsked(dir);
    int n = 0;
    for (const auto& shown : output->previews) {
        SCOPED_TRACE(shown.windowTitle.toStdString());
        const reportengine::Page& page = shown.doc.pages.at(0);
        const reportengine::TextItem* header = page.find("lblheader5").at(0);
        // The folder and the extension are dropped from the program path, and the netlist follows
        // in brackets.
        EXPECT_EQ(header->text, "Harness Program For Body Wiring Left Hand Drive Revision 12 (" + name + ")");
        // An item that fits on one line has an empty lines list, so its text is counted as that
        // single line.
        const QStringList lines = header->lines.isEmpty() ? QStringList{header->text} : header->lines;
        EXPECT_LE(lines.size() * reportengine::LineHeight(*header), header->height);
        // The bracketed name must stand whole on the last line, not be split between two.
        EXPECT_TRUE(lines.last().endsWith("(" + name + ")"));
        for (const auto* netlist : page.find("txtNetlist"))
            EXPECT_TRUE(netlist->lines.isEmpty()) << netlist->lines.join(" / ").toStdString();
        const QString path = dir.filePath(QStringLiteral("zev%1.pdf").arg(++n));
        ASSERT_TRUE(reportengine::WritePdf(shown.doc, path, "ZEV"));
        const auto words = testsupport::PdfWords(path);
        // Only the header and the txt fields are compared with the PDF's words; captions and other
        // labels are left out.
        EXPECT_EQ(testsupport::TextsNotWhole(shown.doc, words,
                                             [](const auto& t) { return t.name == "lblheader5" || t.name.startsWith("txt"); }),
                  QStringList{});
    }
}
