// The wire summary: the ends of every wire, the groups of wires that meet,
// and a summary built anew at every run.
#include "reports_fixture.h"

#include "reports/rptSummary.h"

using namespace reportstest;

namespace {

struct Tables {
    std::initializer_list<QVariantList> wires;
    std::initializer_list<QVariantList> pins;        // connector, pin, wire, test point
    std::initializer_list<QVariantList> components;  // type, number, wire 1, wire 2
    std::initializer_list<QVariantList> splices;     // number, wire
};

void Fill(CNetList& n, const Tables& t)
{
    testsupport::SetRows(*n.WireTable, t.wires);
    testsupport::SetRows(*n.PinTable, t.pins);
    testsupport::SetRows(*n.ComponentTable, t.components);
    testsupport::SetRows(*n.SpliceTable, t.splices);
}

std::vector<int> Groups(const CNetList& n)
{
    std::vector<int> g;
    for (const auto& row : reports::BuildWireSummary(n)) g.push_back(row.group);
    return g;
}

QStringList Column(const reportengine::Document& doc, const char* field)
{
    QStringList t;
    for (const auto& page : doc.pages)
        for (const auto* item : page.find(QString::fromLatin1(field))) t << item->text;
    return t;
}

}  // namespace

TEST_F(ReportsTest, SummaryGroupsWiresThatMeetHoweverTheyAreChained)
{
    struct Case {
        const char* name;
        Tables tables;
        std::vector<int> groups;
    };
    const Case cases[] = {
        // 1 and 3 share splice 5, 2 and 3 share D: one group.
        {"chained through a later wire",
         {{{"1"}, {"2"}, {"3"}},
          {{"A", "1", "1"}, {"C", "1", "2"}, {"D", "1", "2"}, {"D", "1", "3"}},
          {},
          {{5, "1"}, {5, "3"}}},
         {1, 1, 1}},
        {"three ends on one pin",
         {{{"1"}, {"2"}, {"3"}, {"4"}},
          {{"J1", "1", "1"}, {"J1", "1", "2"}, {"J1", "1", "3"}, {"J1", "2", "1"}, {"J1", "3", "2"},
           {"J1", "4", "3"}, {"J2", "1", "4"}, {"J2", "2", "4"}},
          {},
          {}},
         {1, 1, 1, 2}},
        // An end not found meets no other end.
        {"a wire with no end and one with a loose end",
         {{{"1"}, {"2"}, {"3"}}, {{"J1", "1", "1"}, {"J1", "2", "1"}, {"J2", "1", "3"}}, {}, {}},
         {1, 2, 3}},
        {"two wires each with one end found",
         {{{"1"}, {"2"}, {"3"}}, {{"J1", "1", "1"}, {"J2", "1", "2"}, {"J3", "1", "3"}, {"J3", "2", "3"}}, {}, {}},
         {1, 2, 3}},
        // 1 and 3 each have a loose end; what they reach stays apart.
        {"loose ends do not join what the wires reach",
         {{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}},
          {{"J1", "1", "1"}, {"J1", "1", "2"}, {"J2", "1", "2"}, {"J3", "1", "3"}, {"J3", "1", "4"}},
          {{"RES", 1, "4", "5"}},
          {}},
         {1, 1, 2, 2, 2}},
        {"unconnected wires",
         {{{"1"}, {"2"}, {"3"}}, {{"J1", "1", "2"}, {"J1", "2", "2"}}, {}, {}},
         {1, 2, 3}},
        {"a component whichever side",
         {{{"1"}, {"2"}, {"3"}},
          {{"J1", "1", "1"}, {"J1", "2", "2"}, {"J1", "3", "3"}},
          {{"RES", 4, "2", "1"}},
          {{1, "3"}}},
         {1, 1, 2}},
        {"separate wires number in table order",
         {{{"9"}, {"8"}, {"7"}},
          {{"J1", "1", "9"}, {"J1", "2", "9"}, {"J2", "1", "8"}, {"J2", "2", "8"}, {"J1", "2", "7"}, {"J3", "1", "7"}},
          {},
          {}},
         {1, 2, 1}},
        {"no wires", {{}, {{"J1", "1", "1"}}, {}, {}}, {}},
    };
    for (const Case& c : cases) {
        Fill(*main, c.tables);
        EXPECT_EQ(Groups(*main), c.groups) << c.name;
    }
}

TEST_F(ReportsTest, SummaryFindsPinsThenComponentSidesThenSplices)
{
    testsupport::SetRows(*main->FixtureTable,
                         {{"0-017", "J1", "1"}, {"0-018", "J1", "2"}, {"0-019", "J1", "3"}, {"1-020", "J2", "9"}});
    Fill(*main, {{{"W1", "RED"}, {"W2", "BLU"}, {"W3", "GRN"}, {"W4", "0"}, {"W5"}},
                 // W1 on three pins: the first two count. The pins' last
                 // column is their sequence number, not a test point.
                 {{"J1", "1", "W1", 10}, {"J1", "2", "W1", 20}, {"J1", "3", "W1", 30}, {"J2", "9", "W2", 40}},
                 // W2: the pin first whatever the row order; W3 on both sides of one part.
                 {{"RES", 4, "X", "W2"}, {"CAP", 2, "W3", "W3"}},
                 {{7, "W4"}, {8, "W4"}, {9, "W4"}}});
    const auto rows = reports::BuildWireSummary(*main);
    ASSERT_EQ(rows.size(), 5u);
    struct Expect {
        QStringList end1, end2;
    };
    const Expect expected[] = {
        {{"J1", "1", "0-017"}, {"J1", "2", "0-018"}},
        {{"J2", "9", "1-020"}, {"RES", "4", "Side 2"}},
        {{"CAP", "2", "Side 1"}, {"CAP", "2", "Side 2"}},
        {{"SPLICE", "7", ""}, {"SPLICE", "8", ""}},
        {{"", "", ""}, {"", "", ""}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ((QStringList{rows[i].place1, rows[i].point1, rows[i].detail1}), expected[i].end1) << i;
        EXPECT_EQ((QStringList{rows[i].place2, rows[i].point2, rows[i].detail2}), expected[i].end2) << i;
    }
    // Colours as the wire window and the Wires report show them: a stored 0
    // is no colour.
    const QStringList colours = {rows[0].colour, rows[1].colour, rows[2].colour, rows[3].colour, rows[4].colour};
    EXPECT_EQ(colours, (QStringList{"RED", "BLU", "GRN", "(none)", ""}));
}

// A wire, connector or component type named in other letters is the one it
// names: the ends of W1 are found on rows naming w1, with the fixture's test
// point of J1's pin, and wires meeting at j1/1 and J1/1 are one group.
TEST_F(ReportsTest, SummaryTakesNamesWhateverTheirLetters)
{
    testsupport::SetRows(*main->FixtureTable, {{"0-017", "J1", "1"}});
    Fill(*main, {{{"W1"}, {"W2"}, {"W3"}},
                 {{" j1", "1", "w1"}, {"J1", "1", "W2"}},
                 {{"RES", 4, "W2", "W3"}, {"res", 4, "W3", "x"}},
                 {{7, " w1 "}}});
    const auto rows = reports::BuildWireSummary(*main);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ((QStringList{rows[0].place1, rows[0].point1, rows[0].detail1}), (QStringList{" j1", "1", "0-017"}));
    EXPECT_EQ((QStringList{rows[0].place2, rows[0].point2}), (QStringList{"SPLICE", "7"}));
    EXPECT_EQ((QStringList{rows[2].place1, rows[2].detail1, rows[2].place2, rows[2].detail2}),
              (QStringList{"RES", "Side 2", "res", "Side 1"}));
    EXPECT_EQ(Groups(*main), (std::vector<int>{1, 1, 1}));
}

TEST_F(ReportsTest, SummaryPagesAreLandscapeWithTheirOwnHeader)
{
    testsupport::SetRows(*main->FixtureTable, {{"0-005", "J1", "1"}, {"0-006", "J1", "1"}});
    Fill(*main, {{{"W1", "RED"}, {"W2", "BLU"}}, {{"J1", "1", "W1", 10}, {"J1", "1", "W2", 20}}, {}, {}});
    reports::rptSummary& summary = reports::SummaryReport();
    summary.Sort = false;
    summary.Run();
    summary.Show(1);
    ASSERT_EQ(output->previews.size(), 1u);
    EXPECT_EQ(output->previews[0].windowTitle, "Summary Report");
    const auto& doc = output->previews[0].doc;
    EXPECT_TRUE(doc.page.landscape);
    EXPECT_EQ(doc.layoutWidth, 14220);
    const auto& page = doc.pages.at(0);
    EXPECT_EQ(page.find("lblHeader3").at(0)->text, "Wire Summary");
    EXPECT_EQ(page.find("lblHeader3").at(0)->left, 10620);
    EXPECT_EQ(page.find("txtPageCount").at(0)->left, 13680);
    ASSERT_NE(page.at(3900, 1350), nullptr);
    EXPECT_EQ(page.at(3900, 1350)->text, "From");
    EXPECT_EQ(page.at(8790, 1350)->text, "To");
    EXPECT_EQ(page.at(13680, 1710)->text, "Group");
    EXPECT_EQ(Column(doc, "txtWire"), (QStringList{"W1", "W2"}));
    EXPECT_EQ(Column(doc, "txtPin1"), (QStringList{"1", "1"}));
    EXPECT_EQ(Column(doc, "txtFixture1"), (QStringList{"0-005, 0-006", "0-005, 0-006"}));
    // Several test points stay whole: wider than the column, they go on in
    // a second line inside it, and the row grows to hold it.
    EXPECT_TRUE(page.find("txtFixture1").at(0)->clip);
    EXPECT_EQ(page.find("txtFixture1").at(0)->lines, (QStringList{"0-005,", "0-006"}));
    EXPECT_GE(page.find("txtWire").at(1)->top, page.find("txtFixture1").at(0)->top + page.find("txtFixture1").at(0)->height);
    EXPECT_EQ(Column(doc, "txtGroup"), (QStringList{"1", "1"}));
    EXPECT_EQ(page.find("txtWire").at(0)->top, 2100);
    // Landscape Letter: (12240 - 1440 - 2100) / 270 = 32 rows a page.
    reportengine::BandedReport banded;
    banded.page = doc.page;
    banded.pageHeader.height = 2100;
    banded.detailHeight = 270;
    EXPECT_EQ(reportengine::RowsPerColumn(banded), 32);
}

// The one summary object serves every run; each run rebuilds it from the
// tables as they are (a print after a preview shows the changes) and numbers
// its groups from 1.
TEST_F(ReportsTest, EveryRunOfTheSummaryRebuildsIt)
{
    Fill(*main, {{{"W1"}, {"W2"}}, {{"J1", "1", "W1"}, {"J1", "2", "W1"}, {"J2", "1", "W2"}, {"J2", "2", "W2"}},
                 {}, {}});
    reports::rptSummary& summary = reports::SummaryReport();
    EXPECT_EQ(&summary, &reports::SummaryReport());
    summary.Sort = false;
    summary.Run();
    summary.Show(1);
    EXPECT_EQ(Column(output->previews.back().doc, "txtGroup"), (QStringList{"1", "2"}));

    testsupport::SetRows(*main->WireTable, {{"W2"}, {"W1"}, {"W3"}});
    summary.PrintReport(true);
    ASSERT_EQ(output->prints.size(), 1u);
    EXPECT_EQ(Column(output->prints[0].doc, "txtWire"), (QStringList{"W2", "W1", "W3"}));
    EXPECT_EQ(Column(output->prints[0].doc, "txtGroup"), (QStringList{"1", "2", "3"}));
    summary.PrintReport(true);
    EXPECT_EQ(Column(output->prints[1].doc, "txtGroup"), (QStringList{"1", "2", "3"}));

    // Sorted by group, rows of one group in table order.
    testsupport::SetRows(*main->WireTable, {{"W1"}, {"W2"}, {"W1"}});
    summary.Sort = true;
    summary.PrintReport(false);
    EXPECT_EQ(Column(output->prints[2].doc, "txtGroup"), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(Column(output->prints[2].doc, "txtWire"), (QStringList{"W1", "W1", "W2"}));
}
