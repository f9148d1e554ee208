// The row of buttons above a table window's grid. Laid out like a horizontal
// box (left to right, a stretch pushing what follows it to the right), but a
// window narrower than the row wraps the buttons onto further rows, so that
// no button is squeezed, overlapped or cut; the grid below moves down.
#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

class ButtonRowLayout : public QLayout {
public:
    explicit ButtonRowLayout(QWidget* parent = nullptr);
    ~ButtonRowLayout() override;

    // Takes over every item of row, in order (widgets, spacings, stretches),
    // and its spacing when it has one.
    void takeItemsOf(QBoxLayout& row);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect (or only measures, when apply is false);
    // returns the height the rows take.
    int arrange(const QRect& rect, bool apply) const;
    int gap() const;

    QList<QLayoutItem*> items_;
};
