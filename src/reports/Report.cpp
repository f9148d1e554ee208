/*
 * Collects the rows of a report and turns them with its bands into pages for preview or printing.
 * A derived report fills PageHeader and Detail through the Add methods; Run then calls ReportStart
 * once and DetailFormat row by row, keeping a copy of Detail for each row. Layout makes document_
 * from these copies and the bands, and Show and PrintReport hand it to the output. Both call Run
 * themselves while ran_ is false. Header and margin changes count only if made before Run copies
 * them, at the latest in ReportTerminate.
 */
#include "reports/Report.h"

#include "core/MainWindowCore.h"
#include "platform/ports.h"

#include <cmath>

namespace reports {

using reportengine::Align;
using reportengine::Field;
using reportengine::RuleItem;
using reportengine::TextItem;

Report::Report() = default;
Report::~Report() = default;

namespace {

// Gives the first match, or null. The pointer goes into band.texts, so adding an item to that band
// can leave it dangling; the same holds for the references that Label, Field and AddField return.
TextItem* Find(reportengine::Band& band, const QString& name)
{
    for (TextItem& t : band.texts)
        if (t.name == name) return &t;
    return nullptr;
}

TextItem MakeText(const QString& name, const QString& text, int left, int top, int width, int height,
                  double pointSize, bool bold, Align align)
{
    TextItem t;
    t.name = name;
    t.text = text;
    t.left = left;
    t.top = top;
    t.width = width;
    t.height = height;
    t.pointSize = pointSize;
    t.bold = bold;
    t.align = align;
    return t;
}

}  // namespace

TextItem& Report::Label(const QString& name)
{
    if (TextItem* t = Find(PageHeader, name)) return *t;
    // Thrown from a start or detail step, this ends in Run's handlers and so in ReportError.
    throw ReportFailure(438, QStringLiteral("The report has no label ") + name + QStringLiteral("."));
}

TextItem& Report::Field(const QString& name)
{
    if (TextItem* t = Find(Detail, name)) return *t;
    throw ReportFailure(438, QStringLiteral("The report has no field ") + name + QStringLiteral("."));
}

bool Report::HasLabel(const QString& name) const
{
    for (const TextItem& t : PageHeader.texts)
        if (t.name == name) return true;
    return false;
}

// SetReportHeader finds these labels by their exact, case-sensitive names, lblheader5 with its
// small h included. The right-hand labels end at the layout width, as lblHeader3 does with 7290 +
// 3510 = 10800.
void Report::AddCommonHeader()
{
    auto& h = PageHeader.texts;
    h.push_back(MakeText("lblheader5", "Filename (Header5)", 0, 0, 3690, 630, HeaderNamePointSize, true,
                         Align::Left));
    h.push_back(MakeText("lblHeader1", "Program Title (Header1)", 3960, 0, 2880, 270, 10, true, Align::Center));
    // Centred under lblHeader1.
    h.push_back(MakeText("lblHeader2", "Rev # (Header2)", 3960 + (2880 - 1890) / 2, 270, 1890, 270, 9, false,
                         Align::Center));
    h.push_back(MakeText("lblHeader3", "__ Table/List (Header3)", 7290, 0, 3510, 630, 10, true, Align::Right));
    h.push_back(MakeText("lblHeader6", "Compile Date (Header6)", 0, 630, 3420, 270, 9, false, Align::Left));
    h.push_back(MakeText("lblHeader7", "Printed Date (Header7)", 8100, 630, 2700, 270, 9, false, Align::Right));
    h.push_back(MakeText("lblHeader4", "Filename: (header4)", 0, 900, 6660, 270, 9, false, Align::Left));
    // The four page-count items join without gaps: 8910 + 540 = 9450, + 540 = 9990, + 270 = 10260,
    // + 540 = 10800.
    h.push_back(MakeText("lblPage", "Page", 8910, 900, 540, 270, 9, false, Align::Right));
    TextItem number = MakeText("txtPageNumber", "", 9450, 900, 540, 270, 9, false, Align::Right);
    // Before "::" name lookup passes over functions, so Field is the engine's type here and not
    // the method Report::Field.
    number.field = Field::PageNumber;
    h.push_back(number);
    h.push_back(MakeText("lblOf", "of", 9990, 900, 270, 270, 9, false, Align::Right));
    TextItem count = MakeText("txtPageCount", "", 10260, 900, 540, 270, 9, false, Align::Right);
    count.field = Field::PageCount;
    h.push_back(count);
    PageHeader.rules.push_back(RuleItem{0, 10800, 1260, 3, Qt::black});
    PageHeader.rules.push_back(RuleItem{0, 10800, 1260, 2, QColor(0xC0, 0xC0, 0xC0)});
}

// The captions share one name, so Label("lblCaption") reaches only the first.
void Report::AddCaption(const QString& caption, int left, int width, int top, int ruleTop, double pointSize)
{
    PageHeader.texts.push_back(MakeText(QStringLiteral("lblCaption"), caption, left, top, width, 270, pointSize,
                                        false, Align::Center));
    // A caption wider than its column stays whole, centred over it.
    PageHeader.texts.back().clip = false;
    PageHeader.rules.push_back(RuleItem{left, left + width, ruleTop, 1, Qt::black});
}

TextItem& Report::AddField(const QString& name, int left, int width, Align align, double pointSize, int height)
{
    Detail.texts.push_back(MakeText(name, QString(), left, 0, width, height, pointSize, false, align));
    return Detail.texts.back();
}

reportengine::PageSetup Report::PageSetupNow() const
{
    reportengine::PageSetup page;
    page.landscape = Landscape;
    page.marginLeft = static_cast<int>(std::lround(LeftMargin));
    page.marginRight = static_cast<int>(std::lround(RightMargin));
    page.marginTop = static_cast<int>(std::lround(TopMargin));
    page.marginBottom = static_cast<int>(std::lround(BottomMargin));
    return page;
}

void Report::ReportError(int /*number*/, const QString& description)
{
    ports::MsgBox(description, ports::Buttons::OK, ports::Icon::None, ports::applicationTitle());
}

void Report::Run()
{
    reportengine::BandedReport banded;
    // A failed start does not end the run: the rows are still formatted, under the header as far
    // as it was filled.
    try {
        ReportStart();
    } catch (const ReportFailure& e) {
        // ReportFailure is a std::exception too, so its handler stands first to keep the number;
        // the general one can only pass 0.
        ReportError(e.Number(), e.Description());
    } catch (const std::exception& e) {
        ReportError(0, QString::fromStdString(e.what()));
    }
    // A row that fails halfway is not added, since push_back needs a true return first.
    try {
        while (DetailFormat()) banded.rows.push_back(Detail);
    } catch (const ReportFailure& e) {
        ReportError(e.Number(), e.Description());
    } catch (const std::exception& e) {
        ReportError(0, QString::fromStdString(e.what()));
    }
    ReportTerminate();

    // Read after the steps, so margins set in ReportStart count.
    banded.page = PageSetupNow();
    banded.layoutWidth = LayoutWidth;
    banded.pageHeader = PageHeader;
    banded.pageFooter = PageFooter;
    banded.detailHeight = Detail.height;
    banded.columns = DetailColumns;
    banded.columnOffset = 5400;
    document_ = reportengine::Layout(banded);
    ran_ = true;
}

void Report::Show(int modal)
{
    if (!ran_) Run();
    reportengine::output().Preview(document_, WindowTitle, modal != 0, core::MainWidget());
}

reportengine::PrintResult Report::PrintReport(bool showDialog)
{
    // Without FormatOnEveryPrint a second print reuses the pages of the last run.
    if (!ran_ || FormatOnEveryPrint) Run();
    return reportengine::output().Print(document_, Title, showDialog, core::MainWidget());
}

}  // namespace reports
