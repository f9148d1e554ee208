/*
 * Builds the wire summary from the netlist's tables and hands it to the report one row at a time.
 * BuildWireSummary finds up to two ends for each wire, then numbers the groups with a union-find
 * over wires and points. ReportStart fills rows_ from it and puts row_ back to 0, DetailFormat
 * steps through the rows, and ReportTerminate empties them. The constructor adds the fields that
 * DetailFormat fills by name, so the names in both places must agree.
 */
#include "reports/rptSummary.h"

#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/modFixturePoints.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "reports/modReports.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <optional>

namespace reports {

using reportengine::Align;

namespace {

QString Cell(const CTable& t, int row, int col) { return legacy::ToText(t.gridarray.Value(row, col)); }

// Union-find over the wires and the points their ends reach.
class Sets {
public:
    int add()
    {
        parent_.push_back(static_cast<int>(parent_.size()));
        return parent_.back();
    }
    // Each step points x at its grandparent, so chains shorten as they are read. With the chain 3,
    // 2, 1, 0, find(3) hangs 3 on 1, moves to 1, and returns 0. x must be an index that add()
    // returned.
    int find(int x)
    {
        while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
        return x;
    }
    // The smaller root wins, so the root of a set is its lowest index. Joining a set with itself
    // changes nothing.
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

}  // namespace

std::vector<SummaryRow> BuildWireSummary(const CNetList& netlist)
{
    std::vector<SummaryRow> rows;
    const CTable* wires = netlist.WireTable.get();
    if (!wires) return rows;
    const CTable* pins = netlist.PinTable.get();
    const CTable* components = netlist.ComponentTable.get();
    const CTable* splices = netlist.SpliceTable.get();
    const int wireCount = wires->gridarray.UpperBound(1);
    // Table rows count from 1 and rows from 0, so table row r is kept at rows[r - 1]. The max
    // keeps a negative bound from becoming a huge size.
    rows.resize(std::max(0, wireCount));
    // The ends found of each row (0, 1 or 2).
    std::vector<int> ends(rows.size(), 0);
    // Made when the first pin end is found and then used for all later wires; a netlist without
    // such an end does without it.
    std::optional<modFixturePoints::PinTestPoints> testPoints;
    for (int r = 1; r <= wireCount; ++r) {
        SummaryRow& s = rows[r - 1];
        s.wire = Cell(*wires, r, 0);
        s.colour = CColorTable::ShownColor(wires->gridarray.Value(r, 1));
        int& found = ends[r - 1];
        // Writes the first end, then the second. A third call would overwrite the second end, so
        // callers check found < 2 before each call.
        auto take = [&](const QString& place, const QString& point, const QString& detail) {
            if (found == 0) {
                s.place1 = place;
                s.point1 = point;
                s.detail1 = detail;
            } else {
                s.place2 = place;
                s.point2 = point;
                s.detail2 = detail;
            }
            ++found;
        };
        if (pins) {
            for (int p = 1; p <= pins->gridarray.UpperBound(1) && found < 2; ++p) {
                if (!modNames::SameName(Cell(*pins, p, 2), s.wire)) continue;
                if (!testPoints) testPoints.emplace(netlist);
                const QString connector = Cell(*pins, p, 0);
                const QString pin = Cell(*pins, p, 1);
                take(connector, pin, testPoints->Text(connector, pin));
            }
        }
        if (components) {
            for (int c = 1; c <= components->gridarray.UpperBound(1) && found < 2; ++c) {
                if (modNames::SameName(Cell(*components, c, 2), s.wire))
                    take(Cell(*components, c, 0), Cell(*components, c, 1), QStringLiteral("Side 1"));
                // found is tested again because side 1 of this same row may just have filled the
                // second end. A wire on both sides of one component takes both ends here.
                if (found < 2 && modNames::SameName(Cell(*components, c, 3), s.wire))
                    take(Cell(*components, c, 0), Cell(*components, c, 1), QStringLiteral("Side 2"));
            }
        }
        if (splices) {
            for (int p = 1; p <= splices->gridarray.UpperBound(1) && found < 2; ++p)
                if (modNames::SameName(Cell(*splices, p, 1), s.wire)) take(QStringLiteral("SPLICE"), Cell(*splices, p, 0), QString());
        }
    }

    // Groups: each wire is joined with the points of the ends it has (a
    // connector's pin whatever letters the connector is spelt in); an end not
    // found meets nothing.
    Sets sets;
    // The wires come before any point, so a wire's set index equals its row index; the joins and
    // find() below rely on that.
    for (std::size_t i = 0; i < rows.size(); ++i) sets.add();
    QHash<QPair<QString, QString>, int> points;
    auto point = [&](const QString& place, const QString& pt) {
        // The detail is not part of the key, so wires on side 1 and side 2 of the same component
        // entry fall into one group.
        const auto key = qMakePair(modNames::NameKey(place), pt);
        auto it = points.find(key);
        if (it == points.end()) it = points.insert(key, sets.add());
        return it.value();
    };
    // Say A runs from J1/1 to J2/1, B from J2/1 to J3/1, and C has only J4/1. The wires are sets
    // 0, 1 and 2, and J2/1 is set 4. A and B both join set 4 and end with root 0, while C keeps
    // root 2, so the groups are 1, 1 and 2.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (ends[i] > 0) sets.join(int(i), point(rows[i].place1, rows[i].point1));
        if (ends[i] > 1) sets.join(int(i), point(rows[i].place2, rows[i].point2));
    }
    // Numbered in the order of each group's first row.
    QHash<int, int> numbers;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int root = sets.find(int(i));
        auto it = numbers.find(root);
        if (it == numbers.end()) it = numbers.insert(root, int(numbers.size()) + 1);
        rows[i].group = it.value();
    }
    return rows;
}

rptSummary::rptSummary()
{
    WindowTitle = QStringLiteral("Summary Report");
    Title = QStringLiteral("Wire Summary");
    LayoutWidth = 14220;
    FormatOnEveryPrint = true;
    AddCommonHeader();
    // The header of the wide page.
    Label(QStringLiteral("lblHeader1")).left = 4140;
    Label(QStringLiteral("lblHeader2")).left = 4590;
    Label(QStringLiteral("lblHeader3")).left = 10620;
    Label(QStringLiteral("lblHeader3")).width = 3600;
    Label(QStringLiteral("lblHeader7")).left = 11520;
    Label(QStringLiteral("lblPage")).left = 12330;
    Label(QStringLiteral("txtPageNumber")).left = 12870;
    Label(QStringLiteral("lblOf")).left = 13410;
    Label(QStringLiteral("txtPageCount")).left = 13680;
    PageHeader.rules[0].x2 = 14220;
    PageHeader.rules[1].x2 = 14130;
    AddCaption(QStringLiteral("From"), 3900, 4800, 1350, 1620, 8);
    AddCaption(QStringLiteral("To"), 8790, 4800, 1350, 1620, 8);
    // One entry places both the caption and the field below it. Columns stand 90 apart (3900 +
    // 1860 + 90 = 5850), and the last ends at 13680 + 540 = 14220, the LayoutWidth.
    struct Column {
        const char* caption;
        const char* field;
        int left;
        int width;
        Align align;
    };
    // The names (twelve characters) fit their columns in wide letters.
    const Column columns[] = {
        {"Wire", "txtWire", 0, 1860, Align::Left},
        {"Color(s)", "txtColor", 1950, 1860, Align::Left},
        {"Conn/Device", "txtConnector1", 3900, 1860, Align::Left},
        {"Pin/Number", "txtPin1", 5850, 1860, Align::Left},
        {"Fixture/Side", "txtFixture1", 7800, 900, Align::Center},
        {"Conn/Dev", "txtConnector2", 8790, 1860, Align::Left},
        {"Pin/Number", "txtPin2", 10740, 1860, Align::Left},
        {"Fixture/Side", "txtFixture2", 12690, 900, Align::Center},
        {"Group", "txtGroup", 13680, 540, Align::Left},
    };
    for (const Column& c : columns) {
        AddCaption(QString::fromLatin1(c.caption), c.left, c.width, 1710, 1980, 8);
        // A pin's several test points are broken into lines inside the column.
        AddField(QString::fromLatin1(c.field), c.left, c.width, c.align, 8);
    }
    PageHeader.height = 2100;
    Detail.height = 270;
}

void rptSummary::ReportStart()
{
    // The summary goes on whatever the header step meets.
    try {
        modReports::SetReportHeader(*this, QStringLiteral("Wire Summary"));
    } catch (const std::exception&) {
    }
    Landscape = true;
    rows_.clear();
    // Without a current netlist rows_ stays empty and the first DetailFormat call ends the
    // details.
    if (const CNetList* n = modGlobals::g().CurrentNetlist) rows_ = BuildWireSummary(*n);
    if (Sort)
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const SummaryRow& a, const SummaryRow& b) { return a.group < b.group; });
    row_ = 0;
}

// row_ counts from 1 and is raised before it is used, so 0 means that no row has been given yet.
// Two rows answer true, true, false.
bool rptSummary::DetailFormat()
{
    ++row_;
    if (row_ > rows_.size()) return false;
    const SummaryRow& s = rows_[row_ - 1];
    Field(QStringLiteral("txtWire")).text = s.wire;
    Field(QStringLiteral("txtColor")).text = s.colour;
    Field(QStringLiteral("txtConnector1")).text = s.place1;
    Field(QStringLiteral("txtPin1")).text = s.point1;
    Field(QStringLiteral("txtFixture1")).text = s.detail1;
    Field(QStringLiteral("txtConnector2")).text = s.place2;
    Field(QStringLiteral("txtPin2")).text = s.point2;
    Field(QStringLiteral("txtFixture2")).text = s.detail2;
    Field(QStringLiteral("txtGroup")).text = QString::number(s.group);
    return true;
}

void rptSummary::ReportTerminate() { rows_.clear(); }

namespace {

struct SummaryHolder {
    rptSummary report;
};

}  // namespace

// Callers share this object, so a Sort they set stays in force for later runs until it is set
// again.
rptSummary& SummaryReport() { return modGlobals::LayerState<SummaryHolder>().report; }

}  // namespace reports
