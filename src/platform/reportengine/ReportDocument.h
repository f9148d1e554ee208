// The report engine's display list and its page layout. A banded report (a
// page header band, one detail band per row in one or two columns, a page
// footer band) is laid out into pages of positioned texts and horizontal
// rules, all measured in twips (1/1440 inch) from the top-left corner of the
// printable area. Painting (ReportPainter.h) only draws a finished document,
// so the layout can be checked without a printer or a screen.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace reportengine {

inline constexpr int TwipsPerInch = 1440;
inline constexpr int TwipsPerPoint = 20;
// Line weights count screen pixels of 15 twips.
inline constexpr int TwipsPerWeight = 15;

enum class Align { Left, Center, Right };

// What a text item shows: its own text, or the page number or page count
// that the layout fills in.
enum class Field { Text, PageNumber, PageCount };

struct TextItem {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 270;
    QString text;
    QString family = QStringLiteral("Arial");
    double pointSize = 9;
    bool bold = false;
    Align align = Align::Left;
    Field field = Field::Text;
    // False: a text wider than its box runs past it (column captions).
    // True: in a detail row, a text wider than its box is broken into lines
    // inside it and the row grows to hold them.
    bool clip = true;
    // The text shown when the row is the first on a page and its own text is
    // empty (a name printed only where it changes is repeated at the top of
    // each page).
    QString pageTopText;
    // Set by the layout: the lines a text too wide for its box is drawn in
    // (empty: the text on one line).
    QStringList lines;
    // The control's name in its report (e.g. "lblHeader3"); empty for none.
    QString name;
};

// A horizontal rule from x1 to x2 at y.
struct RuleItem {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    int weight = 1;
    QColor color = Qt::black;
};

struct Band {
    int height = 0;
    std::vector<TextItem> texts;
    std::vector<RuleItem> rules;
};

struct Page {
    std::vector<TextItem> texts;
    std::vector<RuleItem> rules;
    // The texts of the item named name on this page (several for the repeated
    // captions of a two-column report), in the order they were placed.
    std::vector<const TextItem*> find(const QString& name) const;
    // The first text item at exactly this position, or null.
    const TextItem* at(int left, int top) const;
};

struct PageSetup {
    // The paper the layout is made for (Letter), in twips.
    int paperWidth = 12240;
    int paperHeight = 15840;
    bool landscape = false;
    int marginLeft = 720;
    int marginTop = 720;
    int marginRight = 720;
    int marginBottom = 720;

    int orientedWidth() const { return landscape ? paperHeight : paperWidth; }
    int orientedHeight() const { return landscape ? paperWidth : paperHeight; }
    // The printable area between the margins.
    int bodyWidth() const { return orientedWidth() - marginLeft - marginRight; }
    int bodyHeight() const { return orientedHeight() - marginTop - marginBottom; }
};

// A banded report ready for layout.
struct BandedReport {
    PageSetup page;
    // The width the layout needs (10800, 14220 for the wire summary); a
    // narrower printable area is scaled to fit when painted.
    int layoutWidth = 10800;
    Band pageHeader;
    Band pageFooter;
    // One detail band per row: the band height and the fields of each row
    // (positions relative to the band and the left edge of its column).
    int detailHeight = 270;
    std::vector<Band> rows;
    // 2: the detail band runs in two columns, the second columnOffset to the
    // right; the rows fill the left column of a page first, then the right.
    int columns = 1;
    int columnOffset = 5400;
};

struct Document {
    PageSetup page;
    int layoutWidth = 10800;
    // The height the pages were laid out for (the printable height).
    int layoutHeight = 14400;
    std::vector<Page> pages;
    // Rows placed on each page (tests and the page count).
    std::vector<int> rowsOnPage;
};

// Detail rows of the standard height that fit one column of a page.
int RowsPerColumn(const BandedReport& report);

// The text broken into the lines that fit width twips in the item's font:
// at spaces where it can, else after a comma, semicolon, slash or hyphen,
// else inside a word. A text that fits stays one line.
QStringList WrapLines(const TextItem& item, const QString& text, int width);
// The height of one line of the item's font, in twips.
int LineHeight(const TextItem& item);

// Puts text in the item's box as it prints: on one line when it fits its
// width, else broken into lines (WrapLines) when they fit its height. A text
// the item's own size does not hold is tried a half point smaller at a time,
// down to smallestPointSize; accept (when given) may refuse a set of lines
// (a name it must not see broken). True: the item shows text, in the lines
// and size found. False: the item is left as it was.
bool FitInBox(TextItem& item, const QString& text, double smallestPointSize,
              const std::function<bool(const QStringList&)>& accept = {});

// Lays the report out into pages: the page header on every page, then the
// detail rows (the left column first in two-column reports), the page footer
// at the foot. A field of a row too long for its box is broken into lines
// and its row grows by the lines added, keeping the room below its text that
// a row of one line has (the rows after it and the page breaks follow). A
// report without rows is one page with its header. The page number and page
// count fields receive their decimal texts.
Document Layout(const BandedReport& report);

}  // namespace reportengine
