#include "platform/reportengine/ReportDocument.h"

#include <algorithm>

namespace reportengine {

std::vector<const TextItem*> Page::find(const QString& name) const
{
    std::vector<const TextItem*> found;
    for (const TextItem& t : texts)
        if (t.name == name) found.push_back(&t);
    return found;
}

const TextItem* Page::at(int left, int top) const
{
    for (const TextItem& t : texts)
        if (t.left == left && t.top == top) return &t;
    return nullptr;
}

int RowsPerColumn(const BandedReport& report)
{
    const int room = report.page.bodyHeight() - report.pageHeader.height - report.pageFooter.height;
    const int height = std::max(1, report.detailHeight);
    // At least one row per column, however small the page.
    return std::max(1, room / height);
}

namespace {

void Place(Page& page, const Band& band, int dx, int dy)
{
    for (TextItem t : band.texts) {
        t.left += dx;
        t.top += dy;
        page.texts.push_back(std::move(t));
    }
    for (RuleItem r : band.rules) {
        r.x1 += dx;
        r.x2 += dx;
        r.y += dy;
        page.rules.push_back(r);
    }
}

}  // namespace

Document Layout(const BandedReport& report)
{
    Document doc;
    doc.page = report.page;
    doc.layoutWidth = report.layoutWidth;
    doc.layoutHeight = report.page.bodyHeight();

    const int perColumn = RowsPerColumn(report);
    const int columns = std::max(1, report.columns);
    const int perPage = perColumn * columns;
    const std::size_t rowCount = report.rows.size();
    const std::size_t pageCount = rowCount == 0 ? 1 : (rowCount + perPage - 1) / perPage;
    const int footerTop = report.page.bodyHeight() - report.pageFooter.height;

    std::size_t next = 0;
    for (std::size_t p = 0; p < pageCount; ++p) {
        Page page;
        Place(page, report.pageHeader, 0, 0);
        int placed = 0;
        for (int c = 0; c < columns && next < rowCount; ++c) {
            for (int r = 0; r < perColumn && next < rowCount; ++r, ++next, ++placed) {
                const int top = report.pageHeader.height + r * report.detailHeight;
                Place(page, report.rows[next], c * report.columnOffset, top);
            }
        }
        Place(page, report.pageFooter, 0, footerTop);
        for (TextItem& t : page.texts) {
            if (t.field == Field::PageNumber)
                t.text = QString::number(p + 1);
            else if (t.field == Field::PageCount)
                t.text = QString::number(pageCount);
        }
        doc.rowsOnPage.push_back(placed);
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

}  // namespace reportengine
