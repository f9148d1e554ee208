// The row of netlist tabs along the bottom of the workspace: tabs drawn by
// the style as a tab bar below a document draws them, one per netlist, with a
// current tab and a text colour per tab. A program may hold thousands of
// netlists: adding a tab, finding a tab's place and drawing take time for the
// tab concerned and the tabs in view only, never for all tabs at once.
// Its members are named as those of a tab bar.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QStyleOptionTab;

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int count() const { return int(tabs_.size()); }
    // Appends a tab; its index.
    int addTab(const QString& text);
    void removeTab(int index);
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    // -1 while there is no tab.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // An invalid colour: the style's.
    QColor tabTextColor(int index) const;
    void setTabTextColor(int index, const QColor& color);
    // In the strip's own coordinates; empty for an index out of range.
    QRect tabRect(int index) const;
    // The tab at a point, -1 when none.
    int tabAt(const QPoint& position) const;

    // Every tab side by side.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A mouse button went down on the strip (index -1: off the tabs).
    void tabBarClicked(int index);
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tab {
        QString text;
        QColor color;
        int width = 0;
    };
    void initStyleOption(QStyleOptionTab* option, int index) const;
    // A tab's size for its text, as the style makes it.
    QSize tabSize(const QString& text) const;
    int measure(const QString& text) const;
    int tabHeight() const;
    // The left edges are known for the tabs before laidOut_.
    void layOutTo(int index) const;
    void changed(int from);
    void remeasure();

    std::vector<Tab> tabs_;
    mutable std::vector<int> left_;
    mutable int laidOut_ = 0;
    qint64 totalWidth_ = 0;
    mutable int height_ = -1;
    int current_ = -1;
};
