/*
 * Lays items out from left to right and wraps the buttons onto further rows when the width runs
 * out. The layout owns its items through one list, which every size and placement routine walks in
 * order. A single routine, arrange, both measures for heightForWidth and places for setGeometry,
 * so the height asked for and the rows shown follow the same breaking rule. The preferred size is
 * one unbroken row, the minimum the widest button alone.
 */
#include "editors/frame/ButtonRowLayout.h"

#include <QBoxLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

bool isStretch(QLayoutItem* item)
{
    QSpacerItem* s = item->spacerItem();
    return s && (s->expandingDirections() & Qt::Horizontal);
}

// A hidden widget takes no room; a spacer (empty by nature) does.
bool takesRoom(QLayoutItem* item) { return item->spacerItem() || !item->isEmpty(); }

}  // namespace

ButtonRowLayout::ButtonRowLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// Deletes the layout items only; the widgets in them belong to their parent widget.
ButtonRowLayout::~ButtonRowLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ButtonRowLayout::takeItemsOf(QBoxLayout& row)
{
    if (row.spacing() >= 0) setSpacing(row.spacing());
    while (QLayoutItem* item = row.takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // addWidget wraps the widget in a new item and gives it this layout's parent, so the
            // old wrapper is dropped. Deleting it leaves the widget alive.
            delete item;
            addWidget(w);
        } else {
            addItem(item);
        }
    }
}

void ButtonRowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

int ButtonRowLayout::count() const { return int(items_.size()); }

QLayoutItem* ButtonRowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* ButtonRowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations ButtonRowLayout::expandingDirections() const { return {}; }

int ButtonRowLayout::gap() const
{
    if (spacing() >= 0) return spacing();
    QWidget* w = parentWidget();
    return w ? w->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal) : 6;
}

int ButtonRowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ButtonRowLayout::minimumSize() const
{
    // The widest button alone on a row.
    QSize least;
    for (QLayoutItem* item : items_)
        if (!item->spacerItem() && !item->isEmpty()) least = least.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    // The height is that of a single row; the room for wrapped rows is asked for through
    // heightForWidth.
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ButtonRowLayout::sizeHint() const
{
    // Everything on one row.
    int width = 0;
    int height = 0;
    int placed = 0;
    for (QLayoutItem* item : items_) {
        if (!takesRoom(item) || isStretch(item)) continue;
        const QSize s = item->sizeHint();
        // The gap counts only between items: widths 60, 60 and 40 with a gap of 6 add up to 60 +
        // 66 + 46 = 172.
        width += s.width() + (placed++ > 0 ? gap() : 0);
        height = std::max(height, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void ButtonRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ButtonRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int space = gap();
    struct Placed {
        QLayoutItem* item;
        int width;
        bool stretch;
    };
    // Break the items into rows: a button that would pass the right edge
    // starts a new row (unless it is the row's first).
    QList<QList<Placed>> rows(1);
    int x = 0;
    bool rowHasWidget = false;
    for (QLayoutItem* item : items_) {
        if (!takesRoom(item)) continue;
        // A stretch has no width while rows are broken, so it never forces a wrap. One just before
        // a wrapped button stays at the end of the row above, and the button starts at the left.
        if (isStretch(item)) {
            rows.last().append(Placed{item, 0, true});
            continue;
        }
        const int w = item->sizeHint().width();
        const bool widget = !item->spacerItem();
        const int needed = (x > 0 ? space : 0) + w;
        // With an area 150 wide and a gap of 6, two buttons of 60 bring x to 126; a third needs 66
        // more, and 192 passes the edge. Without rowHasWidget, a button wider than the area would
        // leave an empty row before it.
        if (widget && rowHasWidget && x + needed > area.width()) {
            rows.append(QList<Placed>());
            x = 0;
            rowHasWidget = false;
        }
        if (!widget && !rowHasWidget) continue;  // no spacing at the start of a row
        x += (x > 0 ? space : 0) + w;
        rowHasWidget = rowHasWidget || widget;
        rows.last().append(Placed{item, w, false});
    }

    int y = area.top();
    int placedRows = 0;
    for (const QList<Placed>& row : rows) {
        int height = 0;
        int used = 0;
        int stretches = 0;
        int shown = 0;
        for (const Placed& p : row) {
            if (p.stretch) {
                ++stretches;
                continue;
            }
            used += (shown++ > 0 ? space : 0) + p.width;
            height = std::max(height, p.item->sizeHint().height());
        }
        // A row of nothing but stretches takes neither height nor a gap.
        if (shown == 0) continue;
        if (placedRows++ > 0) y += space;
        if (apply) {
            // What is left of the row goes to its stretches.
            const int left = std::max(0, area.width() - used);
            int cx = area.left();
            bool first = true;
            int stretchesLeft = stretches;
            int leftToGive = left;
            for (const Placed& p : row) {
                if (p.stretch) {
                    // Dividing what is left by the stretches still to come loses no pixel to
                    // rounding: 100 over three gives 33, 33 and 34.
                    const int share = stretchesLeft > 0 ? leftToGive / stretchesLeft : 0;
                    cx += share;
                    leftToGive -= share;
                    --stretchesLeft;
                    continue;
                }
                // Stretches get no gap of their own, matching the sum in used; a gap added for
                // them would push the last button past the edge.
                if (!first) cx += space;
                first = false;
                const int h = p.item->sizeHint().height();
                // Lower items are centred in the row: a height of 24 in a row of 30 sits 3 down.
                p.item->setGeometry(QRect(cx, y + (height - h) / 2, p.width, h));
                cx += p.width;
            }
        }
        y += height;
    }
    const QMargins m = contentsMargins();
    // The margins were taken off rect at the start, so they are added back for the full height.
    return y - area.top() + m.top() + m.bottom();
}
