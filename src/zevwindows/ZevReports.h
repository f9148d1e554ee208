// The three ZEV reports: the feature codes with their netlists, the assembly
// order and the netlist information, each with the common page header and
// one detail row per item of its list, read when the report runs.
#pragma once

#include "reports/Report.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace zevreports {

// The preview window's caption of the three reports.
inline const QString PreviewCaption = QStringLiteral("ActiveReport1");

class rptFeatureCodes : public reports::Report {
public:
    rptFeatureCodes();
    // The report's table: the code (column 0) and its netlists as stored
    // (column 1), one row per feature-code string.
    const std::vector<std::pair<QString, QString>>& Table() const { return table_; }

protected:
    void ReportStart() override;
    bool DetailFormat() override;

private:
    std::vector<std::pair<QString, QString>> table_;
    int row_ = 0;
};

class rptAssemblyOrder : public reports::Report {
public:
    rptAssemblyOrder();

protected:
    void ReportStart() override;
    bool DetailFormat() override;

private:
    int row_ = 0;
};

class rptNetlistInfo : public reports::Report {
public:
    rptNetlistInfo();

protected:
    void ReportStart() override;
    bool DetailFormat() override;

private:
    int row_ = 0;
};

}  // namespace zevreports
