// The report designers of the fifteen tables. All follow one pattern: the
// common page header with the table's report title, a line of centred column
// captions, and one detail line per table row (in two columns for the wire,
// colour, splice, switch and fixture reports). What differs from designer to
// designer (titles, columns, widths, alignments, treatments) is the
// designer's entry in the table of designers.
#pragma once

#include "model/ITableWindow.h"
#include "model/modFixturePoints.h"
#include "platform/reportengine/ReportDocument.h"
#include "reports/Report.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class CTable;

namespace reports {

// How a column's cell becomes the field's text.
enum class Treatment {
    Text,              // the cell as text
    ZeroIsNone,        // "0" prints "(none)"
    TwoDecimals,       // a number in the form "0.00"; anything else unchanged
    WhereItChanges,    // printed only when it differs from the last printed
    PinTestPoints,     // the fixture test points of the row's connector (column 0) and pin (column 1)
};

struct ColumnSpec {
    QString caption;
    int source;  // the table's column
    int left;
    int width;
    reportengine::Align align;
    Treatment treatment = Treatment::Text;
    double pointSize = 8.5;
};

struct DesignerSpec {
    int tableId;
    QString name;         // rptGroupTable ...
    QString title;        // the report title (lblHeader3)
    QString windowTitle;  // the preview window's caption
    bool twoColumns = false;
    int detailHeight = 270;
    std::vector<ColumnSpec> columns;
    // The error step shows "ARERROR", the number and the description first.
    bool errorCodeBox = false;
};

// The designer of a table id (1..15); null for any other id.
const DesignerSpec* Designer(int tableId);

// A report designer of one table: the report object that the table's
// ReportForm makes.
class TableReport : public Report, public IReportDesigner {
public:
    explicit TableReport(const DesignerSpec& spec);

    // The table whose rows the report prints; set before the report runs.
    CTable* Table = nullptr;

    const DesignerSpec& Spec() const { return spec_; }
    void Unload() override {}

protected:
    void ReportStart() override;
    bool DetailFormat() override;
    void ReportError(int number, const QString& description) override;

private:
    const DesignerSpec& spec_;
    int row_ = 0;
    QString lastNetlist_;
    // The test points of the pins of the table's netlist, read at the first
    // row that prints them.
    std::optional<modFixturePoints::PinTestPoints> pinPoints_;
};

// The designer of the table's own id (the report factory of the tables).
std::unique_ptr<TableReport> MakeTableReport(CTable& table);

// The detail fields' names: "txt" and the table column ("txt0").
QString FieldName(int source);

}  // namespace reports
