/*
 * Draws a row of tabs hanging below their content and turns mouse, wheel and key input into a
 * change of the current tab. Each tab's width is measured when its text is set, while left edges
 * are worked out only when a rectangle or hit test asks for them. Code that alters widths or order
 * must lower laidOut_ through changed, since tabRect, tabAt and painting rely on the edges below
 * it. Whenever there are tabs, one is current; current_ is -1 only for an empty strip.
 */
#include "shell/TabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

TabStrip::TabStrip(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int TabStrip::addTab(const QString& text)
{
    Tab tab;
    tab.text = text;
    tab.width = measure(text);
    totalWidth_ += tab.width;
    tabs_.push_back(std::move(tab));
    const int index = count() - 1;
    if (current_ < 0) {
        // The first tab becomes current by itself. Listeners get the signal before the caller has
        // the returned index.
        current_ = index;
        emit currentChanged(index);
    }
    // The tab before keeps its place; it may lose its place as the last.
    update(tabRect(std::max(0, index - 1)).united(tabRect(index)));
    return index;
}

void TabStrip::removeTab(int index)
{
    if (index < 0 || index >= count()) return;
    totalWidth_ -= tabs_[size_t(index)].width;
    tabs_.erase(tabs_.begin() + index);
    changed(index);
    if (tabs_.empty()) {
        current_ = -1;
        emit currentChanged(-1);
    } else if (index < current_ || current_ >= count()) {
        // With tabs 0 to 2 and tab 2 current, removing 0 or 2 makes 1 current: either the current
        // tab moved down, or the last one is gone and its neighbour takes over.
        --current_;
        emit currentChanged(current_);
    } else if (index == current_) {
        // The number stays the same but the next tab has moved into it, so listeners must still be
        // told.
        emit currentChanged(current_);
    }
}

QString TabStrip::tabText(int index) const
{
    return index >= 0 && index < count() ? tabs_[size_t(index)].text : QString();
}

void TabStrip::setTabText(int index, const QString& text)
{
    if (index < 0 || index >= count()) return;
    Tab& tab = tabs_[size_t(index)];
    tab.text = text;
    totalWidth_ -= tab.width;
    tab.width = measure(text);
    totalWidth_ += tab.width;
    changed(index);
}

void TabStrip::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == current_) return;
    const int before = current_;
    current_ = index;
    // The margin covers the overlap of the current tab onto its neighbours.
    update(tabRect(before).united(tabRect(index)).adjusted(-4, 0, 4, 0));
    emit currentChanged(index);
}

QColor TabStrip::tabTextColor(int index) const
{
    return index >= 0 && index < count() ? tabs_[size_t(index)].color : QColor();
}

void TabStrip::setTabTextColor(int index, const QColor& color)
{
    if (index < 0 || index >= count()) return;
    tabs_[size_t(index)].color = color;
    update(tabRect(index));
}

void TabStrip::layOutTo(int index) const
{
    // Edges below laidOut_ are valid and kept. With widths 50, 60 and 40, asking for tab 2 fills
    // in 0, 50 and 110.
    if (index < laidOut_) return;
    left_.resize(tabs_.size());
    for (int i = laidOut_; i <= index; ++i)
        left_[size_t(i)] = i == 0 ? 0 : left_[size_t(i - 1)] + tabs_[size_t(i - 1)].width;
    laidOut_ = index + 1;
}

QRect TabStrip::tabRect(int index) const
{
    if (index < 0 || index >= count()) return QRect();
    layOutTo(index);
    return QRect(left_[size_t(index)], 0, tabs_[size_t(index)].width, tabHeight());
}

int TabStrip::tabAt(const QPoint& position) const
{
    if (tabs_.empty() || position.y() < 0 || position.y() >= tabHeight() || position.x() < 0) return -1;
    layOutTo(count() - 1);
    // The last tab whose left edge is at or before the point.
    const auto it = std::upper_bound(left_.begin(), left_.begin() + count(), position.x());
    // With edges 0, 50 and 110, x = 50 finds 110 as the first edge beyond it, which gives index 1.
    // left_ can be longer than the tab list after a removal, hence the search ends at count().
    const int index = int(it - left_.begin()) - 1;
    return index >= 0 && position.x() < left_[size_t(index)] + tabs_[size_t(index)].width ? index : -1;
}

QSize TabStrip::sizeHint() const
{
    // The sum of the widths can exceed the largest size a widget may have, so it is capped before
    // the cast to int.
    return tabs_.empty() ? QSize(0, 0) : QSize(int(std::min<qint64>(totalWidth_, QWIDGETSIZE_MAX)), tabHeight());
}

// A minimum width of 0 lets a layout make the strip narrower than its tabs.
QSize TabStrip::minimumSizeHint() const { return tabs_.empty() ? QSize(0, 0) : QSize(0, tabHeight()); }

void TabStrip::initStyleOption(QStyleOptionTab* option, int index) const
{
    option->initFrom(this);
    // initFrom copies the widget's own state; focus belongs to the current tab alone and is set
    // again below.
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->shape = QTabBar::RoundedSouth;
    option->documentMode = false;
    option->row = 0;
    option->tabIndex = index;
    // tabSize passes -1 to get the general settings without a tab.
    if (index < 0 || index >= count()) return;
    const Tab& tab = tabs_[size_t(index)];
    option->rect = tabRect(index);
    option->text = tab.text;
    if (tab.color.isValid()) option->palette.setColor(foregroundRole(), tab.color);
    const bool isCurrent = index == current_;
    if (isCurrent) option->state |= QStyle::State_Selected;
    if (isCurrent && hasFocus()) option->state |= QStyle::State_HasFocus;
    if (isActiveWindow()) option->state |= QStyle::State_Active;
    if (index > 0 && index - 1 == current_) option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (index + 1 < count() && index + 1 == current_) option->selectedPosition = QStyleOptionTab::NextIsSelected;
    else option->selectedPosition = QStyleOptionTab::NotAdjacent;
    const bool first = index == 0;
    const bool last = index == count() - 1;
    option->position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
}

QSize TabStrip::tabSize(const QString& text) const
{
    QStyleOptionTab option;
    initStyleOption(&option, -1);
    option.text = text;
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QFontMetrics fm = fontMetrics();
    const QSize contents(fm.size(Qt::TextShowMnemonic, text).width() + hframe, fm.height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int TabStrip::measure(const QString& text) const { return tabSize(text).width(); }

int TabStrip::tabHeight() const
{
    // All tabs share one height, measured from a sample letter and kept until remeasure sets it to
    // -1.
    if (height_ < 0) height_ = tabSize(QStringLiteral("X")).height();
    return height_;
}

void TabStrip::changed(int from)
{
    // Only the edges from the changed tab on are dropped: a change at 3 with 10 laid out keeps 0
    // to 2.
    laidOut_ = std::min(laidOut_, std::max(0, from));
    update();
}

void TabStrip::remeasure()
{
    height_ = -1;
    totalWidth_ = 0;
    for (Tab& tab : tabs_) {
        tab.width = measure(tab.text);
        totalWidth_ += tab.width;
    }
    changed(0);
}

void TabStrip::paintEvent(QPaintEvent* event)
{
    if (tabs_.empty()) return;
    const QRect area = event->rect();
    if (area.left() >= totalWidth_ || area.right() < 0) return;
    // The tabs in the area: from the one at its left edge to the one at its
    // right edge (or the last).
    const int first = std::max(0, tabAt(QPoint(std::max(0, area.left()), 0)));
    int last = tabAt(QPoint(area.right(), 0));
    if (last < 0) last = count() - 1;
    QStylePainter painter(this);
    // The current tab last: it overlaps its neighbours.
    for (int i = first; i <= last; ++i) {
        if (i == current_) continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    if (current_ >= first && current_ <= last) {
        QStyleOptionTab option;
        initStyleOption(&option, current_);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    // Sent for every button, and with -1 for an empty spot, before the current tab changes.
    emit tabBarClicked(index);
    if (event->button() != Qt::LeftButton) {
        // Ignoring the event lets the parent widget receive the press.
        event->ignore();
        return;
    }
    if (index >= 0) setCurrentIndex(index);
}

void TabStrip::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left && current_ > 0) setCurrentIndex(current_ - 1);
    else if (event->key() == Qt::Key_Right && current_ + 1 < count()) setCurrentIndex(current_ + 1);
    else event->ignore();
}

void TabStrip::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0 || current_ < 0) {
        event->ignore();
        return;
    }
    // A positive delta steps one tab back whatever its size. At either end the clamp gives the
    // same index, and setCurrentIndex then does nothing.
    const int next = std::clamp(current_ + (delta > 0 ? -1 : 1), 0, count() - 1);
    setCurrentIndex(next);
}

void TabStrip::changeEvent(QEvent* event)
{
    // The kept widths and height depend on font and style, so both are measured anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) remeasure();
    QWidget::changeEvent(event);
}
