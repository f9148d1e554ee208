// The page header and the fifteen table reports, checked on their pages.
#include "reports_fixture.h"

#include "model/ITableWindow.h"
#include "reports/TableReports.h"
#include "reports/rptSummary.h"
#include "platform/reportengine/ReportOutput.h"

#include <QFontMetricsF>

using namespace reportstest;
using reportengine::Align;

namespace {

// Previews the table's report and gives its pages.
const reportengine::Document& Preview(RecordingOutput& out, CTable& table)
{
    modReports::PreviewReport(table, 1);
    return out.previews.back().doc;
}

// The texts of the detail field of column source, in the order placed.
QStringList Column(const reportengine::Document& doc, int source)
{
    QStringList t;
    for (const auto& page : doc.pages)
        for (const auto* item : page.find(reports::FieldName(source))) t << item->text;
    return t;
}

QString HeaderText(const reportengine::Page& page, const char* name)
{
    const auto found = page.find(QString::fromLatin1(name));
    return found.empty() ? QStringLiteral("<missing>") : found.front()->text;
}

}  // namespace

TEST_F(ReportsTest, HeaderCarriesTheProgramBuildTitlePathAndDates)
{
    testsupport::SetRows(*main->ConnectorTable, {{"J1", 10, 0, 0, 0, "A1"}});
    modGlobals::g().LastCompileDate = QDateTime(QDate(2004, 11, 23), QTime(9, 7));
    const auto& doc = Preview(*output, *main->ConnectorTable);
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& page = doc.pages[0];
    struct Expect {
        const char* name;
        const char* text;
        int left, top, width;
        Align align;
    };
    const Expect expected[] = {
        {"lblHeader1", "Velkora TAVO-ZEV", 3960, 0, 2880, Align::Center},
        {"lblHeader2", "(Build 6.2.458)", 4455, 270, 1890, Align::Center},
        {"lblHeader3", "Connectors", 7290, 0, 3510, Align::Right},
        {"lblHeader4", "/home/user/progs/HARNESS", 0, 900, 6660, Align::Left},
        {"lblheader5", "HARNESS", 0, 0, 3690, Align::Left},
        {"lblHeader6", "Compiled: 11/23/04  9:07 AM", 0, 630, 3420, Align::Left},
        {"lblHeader7", "Printed: 3/7/05  2:05 PM", 8100, 630, 2700, Align::Right},
        {"lblPage", "Page", 8910, 900, 540, Align::Right},
        {"txtPageNumber", "1", 9450, 900, 540, Align::Right},
        {"lblOf", "of", 9990, 900, 270, Align::Right},
        {"txtPageCount", "1", 10260, 900, 540, Align::Right},
    };
    for (const Expect& e : expected) {
        const auto found = page.find(QString::fromLatin1(e.name));
        ASSERT_EQ(found.size(), 1u) << e.name;
        EXPECT_EQ(found[0]->text, QString::fromLatin1(e.text)) << e.name;
        EXPECT_EQ(found[0]->left, e.left) << e.name;
        EXPECT_EQ(found[0]->top, e.top) << e.name;
        EXPECT_EQ(found[0]->width, e.width) << e.name;
        EXPECT_EQ(found[0]->align, e.align) << e.name;
    }
    EXPECT_EQ(doc.page.marginLeft, 720);
    EXPECT_EQ(doc.page.marginTop, 720);
    EXPECT_EQ(doc.page.marginRight, 720);
    EXPECT_EQ(doc.page.marginBottom, 720);
    // The header rule: black weight 3 with a silver weight-2 line on it.
    ASSERT_GE(page.rules.size(), 2u);
    EXPECT_EQ(page.rules[0].y, 1260);
    EXPECT_EQ(page.rules[0].x2, 10800);
    EXPECT_EQ(page.rules[1].color, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(output->previews.back().windowTitle, "Connector Table Report");
    EXPECT_TRUE(output->previews.back().modal);
}

TEST_F(ReportsTest, HeaderNamesTheCurrentNetlistAndCutsThePathAtItsLastDot)
{
    CNetList* n1 = testsupport::AddNetlist("N1", 1);
    testsupport::SetRows(*main->MessageTable, {{1, "HELLO"}});
    struct Case {
        const char* name;
        CNetList* current;
        const char* path;
        QDateTime compiled;
        const char* header5;
        const char* header4;
        const char* header6;
    };
    const Case cases[] = {
        {"MAIN: the bare name", main, "/p/HARNESS.tvf", {}, "HARNESS", "/p/HARNESS",
         "Compiled: 12/30/99  12:00 AM"},
        // A table of MAIN printed while N1 is selected names N1.
        {"another netlist", n1, "/p/HARNESS.tvf", QDateTime(QDate(2010, 1, 2), QTime(23, 59)), "HARNESS (N1)",
         "/p/HARNESS", "Compiled: 1/2/10  11:59 PM"},
        {"dot in a folder", main, "/p/v1.2/HARNESS", {}, "v1", "/p/v1", "Compiled: 12/30/99  12:00 AM"},
        {"untitled", main, "", {}, "", "", "Compiled: 12/30/99  12:00 AM"},
    };
    for (const Case& c : cases) {
        modGlobals::g().CurrentNetlist = c.current;
        modGlobals::g().ProgramFilePath = QString::fromLatin1(c.path);
        modGlobals::g().LastCompileDate = c.compiled;
        const auto& page = Preview(*output, *main->MessageTable).pages.at(0);
        EXPECT_EQ(HeaderText(page, "lblheader5"), QString::fromLatin1(c.header5)) << c.name;
        EXPECT_EQ(HeaderText(page, "lblHeader4"), QString::fromLatin1(c.header4)) << c.name;
        EXPECT_EQ(HeaderText(page, "lblHeader6"), QString::fromLatin1(c.header6)) << c.name;
    }
    // A path longer than its box gives way in its middle: the page keeps its
    // start and the folder the program is in, within the box.
    modGlobals::g().CurrentNetlist = main;
    modGlobals::g().ProgramFilePath = "/p/Customer harness programs of the northern assembly plant/"
                                      "Line 4 door harnesses for model year 2027/Released/HARNESS.tvf";
    const auto& page = Preview(*output, *main->MessageTable).pages.at(0);
    const auto found = page.find("lblHeader4");
    ASSERT_EQ(found.size(), 1u);
    const reportengine::TextItem& location = *found.front();
    EXPECT_TRUE(location.text.startsWith("/p/Customer harness")) << location.text.toStdString();
    EXPECT_TRUE(location.text.endsWith("/Released/HARNESS")) << location.text.toStdString();
    EXPECT_TRUE(location.text.contains(QChar(0x2026))) << location.text.toStdString();
    EXPECT_LE(QFontMetricsF(reportengine::DrawingFont(location)).horizontalAdvance(location.text), location.width);
    EXPECT_TRUE(prompts().shown.isEmpty());
}

// Without a current netlist the header cannot be finished: every designer
// reports it through its error message (once) and still prints its rows,
// the labels after the failing step keeping their placeholders.
TEST_F(ReportsTest, AHeaderFailureIsReportedAndTheReportStillRuns)
{
    testsupport::SetRows(*main->WireTable, {{"W1", "RED", "0"}});
    testsupport::SetRows(*main->FixtureTable, {{"0-001", "J1", "1"}});
    modGlobals::g().CurrentNetlist = nullptr;

    const auto& wires = Preview(*output, *main->WireTable);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "No netlist is selected.");
    EXPECT_EQ(prompts().lastTitle(), "TAVO 6.0");
    EXPECT_EQ(HeaderText(wires.pages[0], "lblHeader3"), "Wires");
    EXPECT_EQ(HeaderText(wires.pages[0], "lblheader5"), "Filename (Header5)");
    EXPECT_EQ(HeaderText(wires.pages[0], "lblHeader7"), "Printed Date (Header7)");
    EXPECT_EQ(Column(wires, 0), QStringList{"W1"});

    // The fixture report shows "ARERROR", the number and the description first.
    prompts().shown.clear();
    const auto& fixture = Preview(*output, *main->FixtureTable);
    ASSERT_EQ(prompts().shown.size(), 2);
    EXPECT_EQ(prompts().shown[0].text, "ARERROR91No netlist is selected.");
    EXPECT_EQ(prompts().shown[1].text, "No netlist is selected.");
    EXPECT_EQ(Column(fixture, 1), QStringList{"J1"});
}

TEST_F(ReportsTest, EveryDesignerHasItsTitlesAndCaptions)
{
    struct Case {
        int id;
        const char* title;
        const char* window;
        QStringList captions;
        bool twoColumns;
    };
    const Case cases[] = {
        {1, "Groups", "Group Table Report", {"Group", "Connector", "Pin", "Base Color(s)", "Stripe Color(s)"}, false},
        {2, "Fixture Connections", "FixtureTable Report", {"Test Point", "Connector   ", "Pin"}, true},
        {3, "Connectors", "Connector Table Report",
         {"Connector", "Pins Qty", "Switches Qty", "Lamp Board", "Lamp Point", "Grid"}, false},
        {4, "Wire Colors", "Color Table Report", {"Number", "Color(s)"}, true},
        {5, "Wires", "Wire Table Report", {"Wire", "Base Color(s)", "Stripe Color(s)"}, true},
        {6, "Pins", "PinTable Report", {"Connector", "Pin", "Wire", "Test Point"}, false},
        {7, "Splices", "Splice Table Report", {"Number", "Wire"}, true},
        {8, "Components", "ComponentTable Report", {"Type", "Number", "Wire 1", "Wire 2", "Parameter"}, false},
        {9, "Messages", "Message Table Report", {"Number", " Message"}, false},
        {10, "Component Parameters", "Test Parameter Table Report",
         {"  Number  ", " Test Voltage ", " Test Current ", "Threshhold 1", "Threshhold 2"}, false},
        {11, "Sequence", "Sequence Table Report", {"Number", "Command", "Parameter", "Description/Notes/Message"},
         false},
        {12, "Switches", "Switches Table Report", {"Connector", "Switch Name"}, true},
        {13, "Sequence Instruction List", "Instruction List Table Report",
         {"Command", "Type 1", "Type 2", "Low Value", "High Value", "Description", "Version"}, false},
        {14, "Reversible Pairs", "Reverse Table Report", {"Number", "Connector 1", "Pin 1", "Connector 2", "Pin 2"},
         false},
        {15, "Manual Netlists", "Manual Netlists", {"Netlist", "Command", "Parameter(s)", "Notes"}, false},
    };
    for (const Case& c : cases) {
        CTable* table = main->GetTable(qint16(c.id));
        ASSERT_NE(table, nullptr) << c.id;
        // An empty table: one page with the header and the captions only.
        const auto& doc = Preview(*output, *table);
        EXPECT_EQ(output->previews.back().windowTitle, QString::fromLatin1(c.window)) << c.id;
        ASSERT_EQ(doc.pages.size(), 1u) << c.id;
        const auto& page = doc.pages[0];
        EXPECT_EQ(HeaderText(page, "lblHeader3"), QString::fromLatin1(c.title)) << c.id;
        QStringList captions;
        std::vector<const reportengine::TextItem*> items = page.find("lblCaption");
        for (const auto* item : items) captions << item->text;
        QStringList expected = c.captions;
        if (c.twoColumns) expected += c.captions;
        EXPECT_EQ(captions, expected) << c.id;
        // Captions are centred at 1350 and underlined at 1620 as wide as they are;
        // the right half repeats them 5400 to the right.
        const reports::DesignerSpec* spec = reports::Designer(c.id);
        ASSERT_NE(spec, nullptr);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& col = spec->columns[i % spec->columns.size()];
            const int shift = i >= spec->columns.size() ? 5400 : 0;
            EXPECT_EQ(items[i]->left, col.left + shift) << c.id << " " << i;
            EXPECT_EQ(items[i]->top, 1350);
            EXPECT_EQ(items[i]->align, Align::Center);
        }
        EXPECT_EQ(doc.rowsOnPage, std::vector<int>{0}) << c.id;
    }
    EXPECT_TRUE(prompts().shown.isEmpty());
}

TEST_F(ReportsTest, ColumnTreatments)
{
    // Wire and group colours stored as 0 print "(none)", as their windows show them.
    testsupport::SetRows(*main->WireTable, {{"W1", "0", "RED"}, {"W2", "BLU", "0"}});
    testsupport::SetRows(*main->GroupTable, {{"1", "J1", "1", "0", "0"}});
    // Test parameters: "0.00", rounded; not a number unchanged; the number as is.
    testsupport::SetRows(*main->TestParameterTable,
                         {{"007", 2.456, 5, "n/a", 0.004}, {"8", "1.5", -1.005, "", 1234.5}});
    // The component report prints column 7, not the value and tolerances.
    testsupport::SetRows(*main->ComponentTable, {{"DIODE", 1, "W1", "W2", "VAL", "LO", "HI", "1N4148"}});
    // Manual netlists: the name only where it changes (exact comparison).
    testsupport::SetRows(*main->CodeTable,
                         {{"A", "CMD1"}, {"A", "CMD2"}, {"B", "CMD3"}, {"A", "CMD4"}, {"a", "CMD5"}});

    const auto& wires = Preview(*output, *main->WireTable);
    EXPECT_EQ(Column(wires, 1), (QStringList{"(none)", "BLU"}));
    EXPECT_EQ(Column(wires, 2), (QStringList{"RED", "(none)"}));
    const auto& groups = Preview(*output, *main->GroupTable);
    EXPECT_EQ(Column(groups, 3), QStringList{"(none)"});
    EXPECT_EQ(Column(groups, 4), QStringList{"(none)"});

    const auto& params = Preview(*output, *main->TestParameterTable);
    EXPECT_EQ(Column(params, 0), (QStringList{"007", "8"}));
    // Two places, as the window shows them; a value of more places (which
    // the columns no longer take) as it is held, never another number.
    EXPECT_EQ(Column(params, 1), (QStringList{"2.456", "1.50"}));
    EXPECT_EQ(Column(params, 2), (QStringList{"5.00", "-1.005"}));
    EXPECT_EQ(Column(params, 3), (QStringList{"n/a", ""}));
    EXPECT_EQ(Column(params, 4), (QStringList{"0.004", "1234.50"}));

    const auto& components = Preview(*output, *main->ComponentTable);
    EXPECT_EQ(Column(components, 7), QStringList{"1N4148"});
    EXPECT_TRUE(Column(components, 4).isEmpty());
    EXPECT_TRUE(Column(components, 5).isEmpty());

    const auto& codes = Preview(*output, *main->CodeTable);
    EXPECT_EQ(Column(codes, 0), (QStringList{"A", "", "B", "A", "a"}));
    EXPECT_EQ(Column(codes, 1), (QStringList{"CMD1", "CMD2", "CMD3", "CMD4", "CMD5"}));
    // The switch names print smaller.
    EXPECT_EQ(reports::Designer(12)->columns[1].pointSize, 7.5);
}

// A pin's test point is the fixture's, as the compile resolves it: every
// test point of the pin's fixture rows (connector and pin matched trimmed and
// without regard to case), none for a pin without one, none from a row whose
// test point is malformed, beyond the fixture or given by an earlier row;
// MAIN's fixture for a netlist linked to it. The pins' last column (their
// sequence number) is never printed.
TEST_F(ReportsTest, PinsPrintTheirFixtureTestPointsAsTheCompileResolvesThem)
{
    testsupport::SetRows(*main->FixtureTable, {{"0-005", "J1", "1"},
                                               {"0-006", " j1 ", "1 "},
                                               {"0-005", "J1", "2"},
                                               {"16-000", "J1", "3"},
                                               {"1-128", "J1", "4"},
                                               {"1-5", "J1", "5"},
                                               {"", "J1", "6"},
                                               {" 3-007 ", "J1", "7"},
                                               {"15-127", "J2", "A"}});
    const std::initializer_list<QVariantList> pins = {
        {"J1", "1", "W1", 10}, {"J1", "2", "W1", 20}, {"J1", "3", "W2", 30}, {"J1", "4", "W2", 40},
        {"J1", "5", "W3", 50}, {"J1", "6", "W3", 60}, {"J1", "7", "W4", 70}, {"J2", "a", "W4", 80},
        {"J3", "1", "W5", 90}};
    const QStringList expected = {"0-005, 0-006", "", "", "", "", "", "3-007", "15-127", ""};
    testsupport::SetRows(*main->PinTable, pins);

    // A netlist linked to MAIN's fixture uses MAIN's rows, not its own.
    CNetList* linked = testsupport::AddNetlist("N1", 1);
    linked->FixtureTable->gridMain = true;
    testsupport::SetRows(*linked->FixtureTable, {{"0-100", "J1", "1"}, {"0-101", "J3", "1"}});
    testsupport::SetRows(*linked->PinTable, pins);
    // One with its own fixture uses its own.
    CNetList* own = testsupport::AddNetlist("N2", 2);
    testsupport::SetRows(*own->FixtureTable, {{"0-100", "J1", "1"}, {"0-101", "J3", "1"}});
    testsupport::SetRows(*own->PinTable, {{"J1", "1", "W1", 10}, {"J1", "2", "W1", 20}, {"J3", "1", "W2", 30}});

    const struct {
        const char* name;
        CNetList* netlist;
        QStringList testPoints;
    } cases[] = {
        {"MAIN", main, expected},
        {"linked to MAIN's fixture", linked, expected},
        {"its own fixture", own, {"0-100", "", "0-101"}},
    };
    for (const auto& c : cases) {
        const auto& doc = Preview(*output, *c.netlist->PinTable);
        EXPECT_EQ(Column(doc, 3), c.testPoints) << c.name;
        // Several test points stay whole: broken into lines inside the
        // column when they are wider than it, never past it.
        for (const auto* item : doc.pages.at(0).find(reports::FieldName(3))) {
            EXPECT_TRUE(item->clip) << c.name;
            if (!item->lines.isEmpty()) {
                EXPECT_EQ(item->lines.join(""), QString(item->text).remove(' ')) << c.name;
            }
        }
    }

    // The wire summary's pin ends give the same.
    testsupport::SetRows(*linked->WireTable, {{"W1"}, {"W2"}, {"W3"}, {"W4"}, {"W5"}});
    const auto rows = reports::BuildWireSummary(*linked);
    ASSERT_EQ(rows.size(), 5u);
    QStringList details;
    for (const auto& row : rows) details << row.detail1 << row.detail2;
    EXPECT_EQ(details, (QStringList{"0-005, 0-006", "", "", "", "", "", "3-007", "15-127", "", ""}));
}

TEST_F(ReportsTest, RowsRunDownThePagesAndTheLeftColumnFirst)
{
    // One-column report: (14400 - 1710) / 270 = 47 rows per page.
    main->PinTable->ReDimGrid(100, main->PinTable->gridColumns);
    for (int r = 1; r <= 100; ++r) main->PinTable->gridarray.SetValue(r, 0, QStringLiteral("J%1").arg(r));
    const auto& pins = Preview(*output, *main->PinTable);
    EXPECT_EQ(pins.rowsOnPage, (std::vector<int>{47, 47, 6}));
    ASSERT_EQ(pins.pages.size(), 3u);
    EXPECT_EQ(HeaderText(pins.pages[1], "txtPageNumber"), "2");
    EXPECT_EQ(HeaderText(pins.pages[1], "txtPageCount"), "3");
    const auto first = pins.pages[1].find("txt0");
    ASSERT_EQ(first.size(), 47u);
    EXPECT_EQ(first[0]->text, "J48");
    EXPECT_EQ(first[0]->top, 1710);
    EXPECT_EQ(first[1]->top, 1980);

    // Two-column report: the left column fills first, then the right one,
    // 5400 twips further; the splice band is 285 high: 44 rows a column.
    main->SpliceTable->ReDimGrid(100, main->SpliceTable->gridColumns);
    for (int r = 1; r <= 100; ++r) main->SpliceTable->gridarray.SetValue(r, 1, QStringLiteral("W%1").arg(r));
    const auto& splices = Preview(*output, *main->SpliceTable);
    EXPECT_EQ(splices.rowsOnPage, (std::vector<int>{88, 12}));
    const auto wires = splices.pages[0].find("txt1");
    ASSERT_EQ(wires.size(), 88u);
    EXPECT_EQ(wires[43]->text, "W44");
    EXPECT_EQ(wires[43]->left, 990);
    EXPECT_EQ(wires[44]->text, "W45");
    EXPECT_EQ(wires[44]->left, 990 + 5400);
    EXPECT_EQ(wires[44]->top, 1710);
}

TEST_F(ReportsTest, EveryRunUsesANewReportObject)
{
    testsupport::SetRows(*main->MessageTable, {{1, "ONE"}, {2, "TWO"}});
    Preview(*output, *main->MessageTable);
    // A second preview of the same table prints its rows again.
    const auto& again = Preview(*output, *main->MessageTable);
    EXPECT_EQ(Column(again, 1), (QStringList{"ONE", "TWO"}));
    modReports::PrintTableReport(*main->MessageTable, false);
    ASSERT_EQ(output->prints.size(), 1u);
    EXPECT_EQ(output->prints[0].title, "Messages");
    EXPECT_FALSE(output->prints[0].dialog);
    EXPECT_EQ(output->prints[0].doc.rowsOnPage, std::vector<int>{2});
}

// The toolbar's printer: a failed print raises (the shell then says so).
TEST_F(ReportsTest, TheInstalledTablePrinterRaisesWhenThePrintFails)
{
    ASSERT_TRUE(core::tablePrinter());
    testsupport::SetRows(*main->MessageTable, {{1, "ONE"}});
    core::tablePrinter()(*main->MessageTable);
    ASSERT_EQ(output->prints.size(), 1u);
    EXPECT_FALSE(output->prints[0].dialog);
    output->failing << "Messages";
    EXPECT_THROW(core::tablePrinter()(*main->MessageTable), reportengine::PrintFailure);
}
