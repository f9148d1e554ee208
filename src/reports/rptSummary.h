// The wire summary: every wire of the current netlist with its base colour,
// the two places its ends are connected (a connector pin, a component side
// or a splice) and the number of the group of wires that meet. It reads the
// current netlist's tables itself; one report object serves every run, and
// every run (preview or print) builds the summary anew from the tables as
// they are.
#pragma once

#include "reports/Report.h"

#include <QString>
#include <vector>

class CNetList;

namespace reports {

// One row of the summary: a wire and its two ends.
struct SummaryRow {
    QString wire;
    QString colour;
    QString place1, point1, detail1;
    QString place2, point2, detail2;
    int group = 0;
};

// Finds the ends of every wire of the netlist (pins first, then component
// sides, then splices; the first two found) and numbers the groups: wires
// whose ends meet at one place and point are in one group, however they are
// chained; an end not found meets no other end. Groups are numbered from 1
// in the order of each group's first wire-table row. A pin end's detail is
// the pin's fixture test points as the compile resolves them.
std::vector<SummaryRow> BuildWireSummary(const CNetList& netlist);

class rptSummary : public Report {
public:
    rptSummary();

    // False: the rows in wire-table order; True: sorted by group (rows of
    // one group keep their wire-table order).
    bool Sort = false;

    // The rows of the run being formatted (empty outside a run).
    const std::vector<SummaryRow>& Rows() const { return rows_; }

protected:
    void ReportStart() override;
    bool DetailFormat() override;
    void ReportTerminate() override;

private:
    std::vector<SummaryRow> rows_;
    std::size_t row_ = 0;
};

// The one wire summary report of the program, made on first use; it lives
// with the program's state.
rptSummary& SummaryReport();

}  // namespace reports
