// The program's own lightweight toolbar: one row of two-state ribbon buttons
// with etched separators, a raised border, and a chevron that shows when the
// row does not fit. A holder fills it with ButtonsClear, one ButtonAdd per
// button or separator, the appearance (font, colours) and Refresh, then
// reacts to Click. Positions and widths are given in twips (15 per pixel).
//
// Buttons are numbered from 1; button 1 exists from the start (hidden until
// the first ButtonAdd gives it out). A button whose key is "separator" is a
// separator: disabled, 90 twips wide and drawn as an etched vertical line -
// except on button 1, which never is one. Only the button keyed
// "ID_Sequence" stays pressed after a click; every other pops back up.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

class QLabel;
class QToolButton;

class HomemadeToolbar : public QWidget {
    Q_OBJECT
public:
    explicit HomemadeToolbar(QWidget* parent = nullptr);

    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kSeparatorTwips = 90;
    static constexpr int kChevronTwips = 120;
    static inline const QString kSeparatorKey = QStringLiteral("separator");

    // Adds a button (or separator) after the last one and returns it.
    QToolButton* ButtonAdd(const QString& key, const QString& caption, const QIcon& picture,
                           const QString& toolTipText, double widthTwips);
    // Removes every button but button 1, which is hidden.
    void ButtonsClear();
    // The first button whose tag equals key (as text); when none does, the
    // button at key read as a number. Null when that names no button.
    QToolButton* Button(const QVariant& key) const;
    // The highest button index (1 before any ButtonAdd).
    int ButtonCount() const { return int(buttons_.size()); }
    // The key (tag) of button index.
    QString Tag(int index) const;
    // Whether the separator line of button index is drawn.
    bool IsSeparatorShown(int index) const;
    bool ChevronShown() const;

    // Every button's state; Enabled() stays the control's own state.
    void SetEnabled(bool enabled);
    bool Enabled() const { return isEnabled(); }
    void SetActiveColors(bool on);
    bool ActiveColors() const { return activeColors_; }
    void SetBackColor(const QColor& c);
    QColor BackColor() const { return backColor_; }
    void SetForeColor(const QColor& c);
    QColor ForeColor() const;
    void SetFont(const QFont& f);
    QFont Font() const;

    // Lays the buttons out again.
    void Refresh();

    // The stored properties, in order: "Enabled", "BackColor", the eight
    // "Font." keys, "ForeColor". Reading skips what is missing without a
    // default or cannot be applied.
    using PropertyBag = QList<QPair<QString, QVariant>>;
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

signals:
    void Click(int index, const QString& tag, bool pressed);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QToolButton* makeButton();
    void buttonClicked(QToolButton* b);
    static int px(double twips);

    QList<QToolButton*> buttons_;      // index 0 is button 1
    QList<QWidget*> separators_;       // same index; null where none
    QLabel* imgChevron = nullptr;
    bool firstButtonUsed_ = false;
    bool activeColors_ = false;
    QColor backColor_;
};
