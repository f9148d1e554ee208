/*
 * Describes the printed layout of each table as data and prints any of them with one class.
 * MakeTableReport picks the entry by the table's TableIndex, and the TableReport constructor
 * builds captions and detail fields from it. Report::Run then calls ReportStart for the header and
 * DetailFormat for each row, which turns cells into text by the column's treatment. Fields are
 * tied to table columns by FieldName, in the constructor and again in DetailFormat. Table must be
 * set before the run, and row_ and lastNetlist_ are not set back, so one object serves one run.
 */
#include "reports/TableReports.h"

#include "model/CColorTable.h"
#include "model/CTable.h"
#include "model/CTestParameterTable.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "reports/modReports.h"

namespace reports {

using reportengine::Align;

namespace {

constexpr Align L = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;

// A column of names (twelve characters; a sequence command, fourteen; a
// sequence parameter, a netlist's name, twenty) holds its longest name in
// wide letters on one line: 1980 twips at 8.5 points, 2310 for fourteen, 3330
// for twenty. The wire report's three in half a
// page have no such room and keep theirs.
const std::vector<DesignerSpec>& Designers()
{
    // Built at the first call and unchanged after it, so the pointers from Designer and the
    // reference in TableReport::spec_ stay valid. The second value of a column is the table column
    // it reads, which may skip some: Components goes from 3 to 7. It must be unique within an
    // entry, because it also names the field. In an entry with two columns each half must end by
    // 5400, as Fixture Connections does with 3240 + 1980 = 5220; the others may use the full
    // 10800, as Messages does with 990 + 9810.
    static const std::vector<DesignerSpec> designers = {
        {1, "rptGroupTable", "Groups", "Group Table Report", false, 270,
         {{"Group", 0, 0, 1980, L},
          {"Connector", 1, 2160, 1980, L},
          {"Pin", 2, 4320, 1980, L},
          {"Base Color(s)", 3, 6480, 1980, L, Treatment::ZeroIsNone},
          {"Stripe Color(s)", 4, 8640, 1980, L, Treatment::ZeroIsNone}}},
        {2, "rptFixtureTable", "Fixture Connections", "FixtureTable Report", true, 270,
         {{"Test Point", 0, 0, 990, C}, {"Connector   ", 1, 1170, 1980, L}, {"Pin", 2, 3240, 1980, L}},
         true},
        {3, "rptConnectorTable", "Connectors", "Connector Table Report", false, 270,
         {{"Connector", 0, 0, 1980, L},
          {"Pins Qty", 1, 2160, 810, C},
          {"Switches Qty", 2, 3150, 1260, C},
          {"Lamp Board", 3, 4590, 1260, C},
          {"Lamp Point", 4, 6030, 1260, C},
          {"Grid", 5, 7470, 1800, C}}},
        {4, "rptColorTable", "Wire Colors", "Color Table Report", true, 270,
         {{"Number", 0, 0, 900, C}, {"Color(s)", 1, 1080, 1980, L}}},
        {5, "rptWireTable", "Wires", "Wire Table Report", true, 270,
         {{"Wire", 0, 0, 1620, L},
          {"Base Color(s)", 1, 1800, 1620, L, Treatment::ZeroIsNone},
          {"Stripe Color(s)", 2, 3510, 1620, L, Treatment::ZeroIsNone}}},
        {6, "rptPinTable", "Pins", "PinTable Report", false, 270,
         {{"Connector", 0, 0, 1980, L},
          {"Pin", 1, 2160, 1980, L},
          {"Wire", 2, 4320, 1980, L},
          {"Test Point", 3, 6480, 990, C, Treatment::PinTestPoints}}},
        {7, "rptSpliceTable", "Splices", "Splice Table Report", true, 285,
         {{"Number", 0, 0, 810, C}, {"Wire", 1, 990, 1980, L}}},
        {8, "rptComponentTable", "Components", "ComponentTable Report", false, 270,
         {{"Type", 0, 15, 1980, L},
          {"Number", 1, 2160, 720, C},
          {"Wire 1", 2, 3060, 1980, L},
          {"Wire 2", 3, 5220, 1980, L},
          {"Parameter", 7, 7380, 990, C}}},
        {9, "rptMessageTable", "Messages", "Message Table Report", false, 270,
         {{"Number", 0, 0, 810, C}, {" Message", 1, 990, 9810, L}}},
        {10, "rptTestParameterTable", "Component Parameters", "Test Parameter Table Report", false, 270,
         {{"  Number  ", 0, 0, 900, C},
          {" Test Voltage ", 1, 1080, 810, R, Treatment::TwoDecimals},
          {" Test Current ", 2, 2430, 810, R, Treatment::TwoDecimals},
          {"Threshhold 1", 3, 3780, 810, R, Treatment::TwoDecimals},
          {"Threshhold 2", 4, 5130, 810, R, Treatment::TwoDecimals}}},
        {11, "rptSequenceTable", "Sequence", "Sequence Table Report", false, 270,
         {{"Number", 0, 0, 810, C},
          {"Command", 1, 990, 2310, L},
          {"Parameter", 2, 3480, 3330, L},
          {"Description/Notes/Message", 3, 6990, 3810, L}}},
        {12, "rptSwitchesTable", "Switches", "Switches Table Report", true, 270,
         {{"Connector", 0, 0, 1980, L}, {"Switch Name", 1, 2160, 1800, L, Treatment::Text, 7.5}}},
        {13, "rptSystemSequence", "Sequence Instruction List", "Instruction List Table Report", false, 270,
         {{"Command", 0, 0, 1980, L},
          {"Type 1", 1, 2070, 630, C},
          {"Type 2", 2, 2790, 630, C},
          {"Low Value", 3, 3600, 990, C},
          {"High Value", 4, 4770, 990, C},
          {"Description", 5, 5940, 3780, L},
          {"Version", 6, 9900, 810, C}}},
        {14, "rptReverseTable", "Reversible Pairs", "Reverse Table Report", false, 270,
         {{"Number", 0, 0, 900, C},
          {"Connector 1", 1, 1080, 1980, L},
          {"Pin 1", 2, 3240, 1980, L},
          {"Connector 2", 3, 5400, 1980, L},
          {"Pin 2", 4, 7560, 1980, L}}},
        {15, "rptCodeTable", "Manual Netlists", "Manual Netlists", false, 270,
         {{"Netlist", 0, 0, 1980, L, Treatment::WhereItChanges},
          {"Command", 1, 2160, 1980, L},
          {"Parameter(s)", 2, 4320, 1800, L},
          {"Notes", 3, 6300, 4500, C}}},
    };
    return designers;
}

// The page header band of the table reports: the captions at 1350, their
// rules at 1620.
constexpr int HeaderHeight = 1710;
// Must equal the columnOffset in Report::Run: the captions are moved by this value, the detail
// fields by that one.
constexpr int RightHalf = 5400;

}  // namespace

const DesignerSpec* Designer(int tableId)
{
    for (const DesignerSpec& d : Designers())
        if (d.tableId == tableId) return &d;
    return nullptr;
}

// Column 7 gives "txt7". Constructor and DetailFormat both build the name here, so a change of
// form keeps them in step.
QString FieldName(int source) { return QStringLiteral("txt%1").arg(source); }

// Keeps a reference to spec, not a copy, so the entry must outlive the report.
TableReport::TableReport(const DesignerSpec& spec) : spec_(spec)
{
    WindowTitle = spec.windowTitle;
    Title = spec.title;
    AddCommonHeader();
    for (const ColumnSpec& c : spec.columns) AddCaption(c.caption, c.left, c.width);
    if (spec.twoColumns) {
        // The header band is not repeated per column, so the right half needs captions of its own:
        // one at 1800 comes again at 7200. The fields below are added once, for the left half
        // only.
        for (const ColumnSpec& c : spec.columns) AddCaption(c.caption, c.left + RightHalf, c.width);
        DetailColumns = 2;
    }
    PageHeader.height = HeaderHeight;
    Detail.height = spec.detailHeight;
    // A value too long for its column is broken into lines inside it.
    for (const ColumnSpec& c : spec.columns)
        AddField(FieldName(c.source), c.left, c.width, c.align, c.pointSize, spec.detailHeight);
}

// SetReportHeader also sets the margins to 720, which on paper 12240 twips (8.5 inches) wide
// leaves just the 10800 of the layout. Without a current netlist it throws, and Run reports that
// and goes on to the rows.
void TableReport::ReportStart() { modReports::SetReportHeader(*this, spec_.title); }

bool TableReport::DetailFormat()
{
    if (!Table) throw ReportFailure(91, QStringLiteral("The report has no table."));
    // Counted up before use, so printing starts at row 1 and row 0 is left out. With an upper
    // bound of 3, three calls return true and the fourth ends the rows; with 0 the first call
    // does.
    ++row_;
    if (row_ > Table->gridarray.UpperBound(1)) return false;
    for (const ColumnSpec& c : spec_.columns) {
        const QVariant& cell = Table->gridarray.Value(row_, c.source);
        QString text = legacy::ToText(cell);
        // Stays empty except for WhereItChanges, and is assigned below in either case, so no
        // page-top text is left over from the row before.
        QString pageTop;
        switch (c.treatment) {
        case Treatment::Text:
            break;
        case Treatment::ZeroIsNone:
            text = CColorTable::ShownColor(cell);
            break;
        case Treatment::TwoDecimals:
            text = CTestParameterTable::ValueText(cell);
            break;
        case Treatment::WhereItChanges:
            // Named again on the first row of each page.
            pageTop = text;
            // Names A, A, B print as A, blank, B, while pageTop holds A, A, B. lastNetlist_ keeps
            // the name when the text is cleared, so a third A would be blank too.
            if (text == lastNetlist_)
                text.clear();
            else
                lastNetlist_ = text;
            break;
        case Treatment::PinTestPoints:
            // The cell of the column itself is not used; the text comes from columns 0 and 1 and
            // stays empty when the table has no netlist.
            text.clear();
            if (const CNetList* n = Table->netlist()) {
                // Made once per report and reused for the later rows, so changes to the netlist
                // after this point do not show in the run.
                if (!pinPoints_) pinPoints_.emplace(*n);
                text = pinPoints_->Text(legacy::ToText(Table->gridarray.Value(row_, 0)),
                                        legacy::ToText(Table->gridarray.Value(row_, 1)));
            }
            break;
        }
        // Detail is the same band for every row. Overwriting it is fine because Run has already
        // stored a copy of the row before.
        reportengine::TextItem& field = Field(FieldName(c.source));
        field.text = text;
        field.pageTopText = pageTop;
    }
    return true;
}

void TableReport::ReportError(int number, const QString& description)
{
    // The base class still shows its own box afterwards. Failure 91 without a table gives
    // "ARERROR91The report has no table." and then the description alone.
    if (spec_.errorCodeBox)
        ports::MsgBox(QStringLiteral("ARERROR") + QString::number(number) + description, ports::Buttons::OK,
                      ports::Icon::None, ports::applicationTitle());
    Report::ReportError(number, description);
}

// Gives null when the table's id has no entry. The caller owns the report, but the report does not
// own the table, which must live until the run is over.
std::unique_ptr<TableReport> MakeTableReport(CTable& table)
{
    const DesignerSpec* spec = Designer(table.TableIndex);
    if (!spec) return nullptr;
    auto report = std::make_unique<TableReport>(*spec);
    report->Table = &table;
    return report;
}

}  // namespace reports
