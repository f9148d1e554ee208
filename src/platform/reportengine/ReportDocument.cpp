#include "platform/reportengine/ReportDocument.h"

#include "platform/reportengine/ReportOutput.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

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

int LineHeight(const TextItem& item)
{
    return static_cast<int>(std::ceil(QFontMetricsF(DrawingFont(item)).lineSpacing()));
}

QStringList WrapLines(const TextItem& item, const QString& text, int width)
{
    const QFontMetricsF metrics(DrawingFont(item));
    // A little room kept for the printer's own rounding of the widths.
    const double room = std::max(1.0, width * 0.98);
    auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= room; };
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        while (!fits(rest)) {
            // The longest start of rest that fits, at least one character.
            qsizetype n = 1;
            while (n < rest.size() && fits(rest.left(n + 1))) ++n;
            if (n >= rest.size()) break;
            // Back to the last place a line may end: after a space, else
            // after a comma, semicolon, slash or hyphen.
            qsizetype cut = -1;
            for (qsizetype i = n; i > 0 && cut < 0; --i)
                if (rest.at(i) == QLatin1Char(' ') || rest.at(i - 1) == QLatin1Char(' ')) cut = i;
            for (qsizetype i = n; i > 0 && cut < 0; --i) {
                const QChar c = rest.at(i - 1);
                if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('/') || c == QLatin1Char('-'))
                    cut = i;
            }
            if (cut <= 0) cut = n;
            QString line = rest.left(cut);
            while (line.endsWith(QLatin1Char(' ')) && line.size() > 1) line.chop(1);
            lines << line;
            rest = rest.mid(cut);
            while (rest.startsWith(QLatin1Char(' ')) && rest.size() > 1) rest.remove(0, 1);
        }
        lines << rest;
    }
    return lines;
}

bool FitInBox(TextItem& item, const QString& text, double smallestPointSize,
              const std::function<bool(const QStringList&)>& accept)
{
    TextItem trial = item;
    for (double size = item.pointSize; size >= smallestPointSize - 1e-9; size -= 0.5) {
        trial.pointSize = size;
        const QStringList lines = WrapLines(trial, text, trial.width);
        if (int(lines.size()) * LineHeight(trial) > std::max(trial.height, LineHeight(trial))) continue;
        if (accept && !accept(lines)) continue;
        item.pointSize = size;
        item.text = text;
        item.lines = lines.size() > 1 ? lines : QStringList();
        return true;
    }
    return false;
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

// A detail row as it prints: first on its page or not, its long texts
// broken into lines inside their boxes, and its height grown to hold them.
Band Prepared(const Band& row, int detailHeight, bool pageTop)
{
    Band band = row;
    band.height = detailHeight;
    for (TextItem& t : band.texts) {
        if (pageTop && t.text.isEmpty()) t.text = t.pageTopText;
        if (t.field != Field::Text || !t.clip || t.text.isEmpty() || t.width <= 0) continue;
        const QStringList lines = WrapLines(t, t.text, t.width);
        if (lines.size() < 2) continue;
        t.lines = lines;
        const int lineHeight = LineHeight(t);
        t.height = std::max(t.height, int(lines.size()) * lineHeight);
        // The row keeps below its last line the room a row of one line keeps
        // below its text, so that the next row does not read as its next line.
        band.height = std::max(band.height, t.top + t.height + std::max(0, detailHeight - t.top - lineHeight));
    }
    // Rules at the foot of the row stay at its foot.
    const int grown = band.height - detailHeight;
    if (grown > 0)
        for (RuleItem& r : band.rules)
            if (r.y >= detailHeight) r.y += grown;
    return band;
}

}  // namespace

Document Layout(const BandedReport& report)
{
    Document doc;
    doc.page = report.page;
    doc.layoutWidth = report.layoutWidth;
    doc.layoutHeight = report.page.bodyHeight();

    const int columns = std::max(1, report.columns);
    const int detailHeight = std::max(1, report.detailHeight);
    const int room = report.page.bodyHeight() - report.pageHeader.height - report.pageFooter.height;
    const std::size_t rowCount = report.rows.size();
    const int footerTop = report.page.bodyHeight() - report.pageFooter.height;

    std::size_t next = 0;
    do {
        Page page;
        Place(page, report.pageHeader, 0, 0);
        int placed = 0;
        for (int c = 0; c < columns && next < rowCount; ++c) {
            // Rows go down the column while they fit; at least one per column.
            int used = 0;
            while (next < rowCount) {
                const Band band = Prepared(report.rows[next], detailHeight, placed == 0);
                if (used > 0 && used + band.height > room) break;
                Place(page, band, c * report.columnOffset, report.pageHeader.height + used);
                used += band.height;
                ++next;
                ++placed;
            }
        }
        Place(page, report.pageFooter, 0, footerTop);
        doc.rowsOnPage.push_back(placed);
        doc.pages.push_back(std::move(page));
    } while (next < rowCount);

    const std::size_t pageCount = doc.pages.size();
    for (std::size_t p = 0; p < pageCount; ++p) {
        for (TextItem& t : doc.pages[p].texts) {
            if (t.field == Field::PageNumber)
                t.text = QString::number(p + 1);
            else if (t.field == Field::PageCount)
                t.text = QString::number(pageCount);
        }
    }
    return doc;
}

}  // namespace reportengine
