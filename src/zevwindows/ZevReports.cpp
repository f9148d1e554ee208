/*
 * Lays out and fills three tabular reports: feature codes, assembly order and netlist information.
 * Each constructor places captions and fields, ReportStart resets the row counter, and each
 * DetailFormat call advances it and fills one line until it returns false. Fields are found again
 * by the name given to AddField, so the names in a constructor and its DetailFormat must match.
 * The feature code report prints from a table built at the start; the other two read the ZEV lists
 * on every line.
 */
#include "zevwindows/ZevReports.h"

#include "reports/modReports.h"
#include "zev/ZevLists.h"

namespace zevreports {

using reportengine::Align;
using reportengine::TextItem;

namespace {

// A column caption of the page header: Arial 9 pt, no rule under it.
void AddHeaderCaption(reportengine::Band& header, const QString& name, const QString& caption, int left, int width,
                      int top, Align align)
{
    TextItem t;
    t.name = name;
    t.text = caption;
    t.left = left;
    // The header band has to reach top plus height: captions at 1350 end at 1620, those at 1440
    // end at 1710.
    t.top = top;
    t.width = width;
    t.height = 270;
    t.pointSize = 9;
    t.align = align;
    t.clip = false;
    header.texts.push_back(t);
}

QString YesNo(bool flag) { return flag ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace

// ---- Feature codes ----

rptFeatureCodes::rptFeatureCodes()
{
    WindowTitle = PreviewCaption;
    Title = QStringLiteral("ZEV Feature Code Info");
    AddCommonHeader();
    AddHeaderCaption(PageHeader, QStringLiteral("lblFeatureCode"), QStringLiteral("Feature Code"), 630, 1620, 1440,
                     Align::Left);
    AddHeaderCaption(PageHeader, QStringLiteral("lblNetlists"), QStringLiteral("Netlists"), 2700, 2250, 1440,
                     Align::Left);
    AddField(QStringLiteral("txtFeatureCode"), 630, 1620, Align::Left, 10);
    // Much wider than its caption, because one field takes the code's whole netlist string.
    AddField(QStringLiteral("txtNetlists"), 2700, 7650, Align::Left, 10);
    PageHeader.height = 1755;
    Detail.height = 360;
    PageFooter.height = 360;
}

void rptFeatureCodes::ReportStart()
{
    row_ = 0;
    // Emptied so that a second run of the same report does not list the codes twice.
    table_.clear();
    for (const QString& code : zev::FeatureCodeList()) {
        // Only the first comma splits: "FC1,x1,x2" becomes "FC1" and "x1,x2". An entry without a
        // comma prints an empty netlist column.
        const qsizetype comma = code.indexOf(QLatin1Char(','));
        if (comma < 0)
            table_.emplace_back(code, QString());
        else
            table_.emplace_back(code.left(comma), code.mid(comma + 1));
    }
    modReports::SetReportHeader(*this, Title);
}

bool rptFeatureCodes::DetailFormat()
{
    // Advanced before use, so row_ is the 1-based number of the line being filled; table_ counts
    // from 0, hence the row_ - 1 below.
    ++row_;
    if (row_ > int(table_.size())) return false;
    Field(QStringLiteral("txtFeatureCode")).text = table_[size_t(row_ - 1)].first;
    Field(QStringLiteral("txtNetlists")).text = table_[size_t(row_ - 1)].second;
    return true;
}

// ---- Assembly order ----

rptAssemblyOrder::rptAssemblyOrder()
{
    WindowTitle = PreviewCaption;
    Title = QStringLiteral("ZEV Assembly Order");
    AddCommonHeader();
    // A netlist's name (twenty characters) fits in wide letters.
    AddHeaderCaption(PageHeader, QStringLiteral("lblNetlist"), QStringLiteral("Netlist Name"), 1710, 3870, 1350,
                     Align::Center);
    AddHeaderCaption(PageHeader, QStringLiteral("lblOrdered"), QStringLiteral("Ordered?"), 5760, 2250, 1350,
                     Align::Center);
    // Same left and width as the caption above it, so that centred values stand under their
    // heading.
    AddField(QStringLiteral("txtNetlist"), 1710, 3870, Align::Center, 10);
    AddField(QStringLiteral("txtOrdered"), 5760, 2250, Align::Center, 10);
    PageHeader.height = 1620;
    Detail.height = 300;
    PageFooter.height = 0;
}

void rptAssemblyOrder::ReportStart()
{
    row_ = 0;
    modReports::SetReportHeader(*this, Title);
}

bool rptAssemblyOrder::DetailFormat()
{
    ++row_;
    const CAssemblyOrderList& list = zev::AssemblyOrderList();
    // The list counts from 1, so row_ equal to Count is still the last record; an empty list ends
    // the report on the first call.
    if (row_ > list.Count()) return false;
    const CAssemblyRec& rec = list.Item(row_);
    Field(QStringLiteral("txtNetlist")).text = rec.m_sNetlist;
    Field(QStringLiteral("txtOrdered")).text = YesNo(rec.m_bOrdered);
    return true;
}

// ---- Netlist information ----

rptNetlistInfo::rptNetlistInfo()
{
    WindowTitle = PreviewCaption;
    Title = QStringLiteral("ZEV Netlist Info");
    AddCommonHeader();
    // One entry describes a caption and the field below it, which keeps the two aligned when a
    // column is moved.
    struct Column {
        const char* caption;
        const char* label;
        const char* field;
        int left;
        int width;
    };
    // A netlist's name (twenty characters) fits in wide letters.
    const Column columns[] = {
        {"Pattern", "lblPattern", "txtPattern", 0, 900},
        {"Station Name", "lblStation", "txtStation", 1080, 2250},
        {"Netlist ", "lblNetlist", "txtNetlist", 3420, 3870},
        {"Part", "lblPart", "txtPart", 7380, 1890},
        {"Part Of Main?", "lblPartOfMain", "txtPartOfMain", 9360, 1440},
    };
    for (const Column& c : columns) {
        AddHeaderCaption(PageHeader, QLatin1String(c.label), QLatin1String(c.caption), c.left, c.width, 1350,
                         Align::Center);
        AddField(QLatin1String(c.field), c.left, c.width, Align::Center, 10);
    }
    PageHeader.height = 1680;
    Detail.height = 300;
    PageFooter.height = 360;
}

void rptNetlistInfo::ReportStart()
{
    row_ = 0;
    modReports::SetReportHeader(*this, Title);
}

bool rptNetlistInfo::DetailFormat()
{
    ++row_;
    const CNetlistInfoList& list = zev::NetlistInfoList();
    // Tested before Item is called, so no position past the end is asked for.
    if (row_ > list.Count()) return false;
    const CNetlistInfo& info = list.Item(row_);
    // The pattern column prints the record's m_nMacroID as a plain number, zero included.
    Field(QStringLiteral("txtPattern")).text = QString::number(info.m_nMacroID);
    Field(QStringLiteral("txtStation")).text = info.m_sStationID;
    Field(QStringLiteral("txtNetlist")).text = info.m_sNetlistName;
    Field(QStringLiteral("txtPart")).text = info.m_sPartID;
    Field(QStringLiteral("txtPartOfMain")).text = YesNo(info.m_bPartOfMain);
    return true;
}

}  // namespace zevreports
