/*
 * Draws and runs a single row of buttons that are real child widgets placed by hand, without a Qt
 * layout. The button list and the separator list run in parallel, so one index reaches both, and
 * they grow and shrink together. Refresh walks the row from left to right, sets each button
 * against its predecessor and hides what does not fit; a resize runs it again. A click goes from
 * the QToolButton through buttonClicked to the Click signal. The stored properties are applied
 * through the same setters a holder calls.
 */
#include "shell/HomemadeToolbar.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <qdrawutil.h>

#include <cmath>

namespace {

// The etched line of a separator: 2 pixels wide, centred.
class SeparatorLine : public QWidget {
public:
    // The line lies over its disabled button, so mouse events pass through it as if it were not
    // there.
    explicit SeparatorLine(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // At the usual 6 pixels (90 twips) this gives 3 - 1 = 2, so the line fills columns 2 and 3
        // with two free on either side.
        const int left = int(std::lround(width() / 2.0 - 1));
        // The extra row of height pushes the rectangle's bottom edge outside the widget, where it
        // is clipped.
        qDrawShadeRect(&p, QRect(left, 0, 2, height() + 1), palette(), true, 1);
    }
};

QPixmap chevronPicture()
{
    QPixmap pm(8, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    // Two strokes 4 pixels apart, each going from (x, 2) to (x + 2, 5) and back to (x, 8), form a
    // ">>".
    for (int x : {0, 4}) {
        p.drawLine(x, 2, x + 2, 5);
        p.drawLine(x + 2, 5, x, 8);
    }
    return pm;
}

}  // namespace

HomemadeToolbar::HomemadeToolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomemadeToolbar"));
    backColor_ = palette().color(QPalette::Button);
    imgChevron = new QLabel(this);
    imgChevron->setObjectName(QStringLiteral("imgChevron"));
    imgChevron->setPixmap(chevronPicture());
    imgChevron->setFixedSize(8, 10);
    imgChevron->move(0, 2);
    imgChevron->hide();
    // Button 1 and separator picture 1 exist from the start.
    QToolButton* first = makeButton();
    first->hide();
    buttons_ << first;
    // The null entry keeps both lists the same length, which every access by a shared index relies
    // on.
    separators_ << nullptr;
}

// Rounds to the nearest pixel: 90 twips give 6, and 100 give 6.67 and so 7.
int HomemadeToolbar::px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

QToolButton* HomemadeToolbar::makeButton()
{
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Leaves 2 pixels above and below the button; the lower bound of 1 matters while the toolbar
    // is less than 5 pixels high.
    b->setFixedHeight(std::max(1, height() - 4));
    // The connection ends when the button is deleted, so the captured pointer is not used after
    // that.
    connect(b, &QToolButton::clicked, this, [this, b] { buttonClicked(b); });
    return b;
}

QToolButton* HomemadeToolbar::ButtonAdd(const QString& key, const QString& caption, const QIcon& picture,
                                        const QString& toolTipText, double widthTwips)
{
    QToolButton* b = nullptr;
    // The first call gives out the button made in the constructor and later calls make new ones.
    // The list is therefore never empty, and first() and last() need no check.
    const bool first = !firstButtonUsed_;
    if (first) {
        b = buttons_.first();
        b->move(2, 2);
        firstButtonUsed_ = true;
    } else {
        QToolButton* prev = buttons_.last();
        b = makeButton();
        b->setFixedHeight(prev->height());
        // The new button starts where the last one ends: after one at x = 2 that is 24 wide, it
        // goes to x = 26.
        b->move(prev->x() + prev->width(), prev->y());
        buttons_ << b;
        separators_ << nullptr;
    }
    b->setProperty("Tag", key);
    b->setText(caption);
    b->setVisible(true);
    b->setToolTip(toolTipText);
    b->setFixedWidth(std::max(1, px(widthTwips)));
    if (!first && key == kSeparatorKey) {
        b->setEnabled(false);
        // Replaces the width the caller passed, which a separator ignores.
        b->setFixedWidth(px(kSeparatorTwips));
        // The line is a child of the toolbar, not of its button, so Refresh has to move and hide
        // it separately and ButtonsClear has to delete it separately.
        auto* line = new SeparatorLine(this);
        line->setGeometry(b->x(), b->y() + 1, b->width(), b->height() - 2);
        // Filling the background covers the disabled button underneath, leaving just the etched
        // line to be seen.
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, backColor_);
        line->setPalette(pal);
        line->show();
        line->raise();
        line->repaint();
        separators_.last() = line;
    }
    b->setIcon(picture);
    return b;
}

// Deletes from the end, line and button of the same index together. Pointers to those buttons that
// ButtonAdd or Button returned are invalid afterwards. Button 1 keeps its font and colours, so
// Font and ForeColor still have a button to read.
void HomemadeToolbar::ButtonsClear()
{
    while (buttons_.size() > 1) {
        delete separators_.takeLast();
        delete buttons_.takeLast();
    }
    QToolButton* first = buttons_.first();
    first->hide();
    first->setProperty("Tag", QString());
    first->setText(QString());
    first->setIcon(QIcon());
    first->setChecked(false);
    first->setEnabled(true);
    firstButtonUsed_ = false;
    imgChevron->hide();
}

QToolButton* HomemadeToolbar::Button(const QVariant& key) const
{
    // Tags are compared before the key is tried as a number, so a button tagged "3" wins over the
    // third button. An empty key finds button 1 of a cleared toolbar, whose tag is empty.
    const QString tag = key.toString();
    for (QToolButton* b : buttons_)
        if (b->property("Tag").toString() == tag) return b;
    bool ok = false;
    const int index = key.toInt(&ok);
    if (!ok || index < 1 || index > buttons_.size()) return nullptr;
    return buttons_[index - 1];
}

QString HomemadeToolbar::Tag(int index) const
{
    return index >= 1 && index <= buttons_.size() ? buttons_[index - 1]->property("Tag").toString() : QString();
}

bool HomemadeToolbar::IsSeparatorShown(int index) const
{
    // isHidden reads the line's own state, so the answer also holds while the toolbar itself is
    // not on screen.
    return index >= 1 && index <= separators_.size() && separators_[index - 1] &&
           !separators_[index - 1]->isHidden();
}

bool HomemadeToolbar::ChevronShown() const { return !imgChevron->isHidden(); }

void HomemadeToolbar::SetEnabled(bool enabled)
{
    for (QToolButton* b : buttons_) b->setEnabled(enabled);
}

void HomemadeToolbar::SetActiveColors(bool on)
{
    activeColors_ = on;
    for (QToolButton* b : buttons_) b->setAutoRaise(on);
}

void HomemadeToolbar::SetBackColor(const QColor& c)
{
    backColor_ = c;
    // Buttons take their colour from the Button role and plain widgets from Window, so both are
    // set.
    auto paint = [&c](QWidget* w) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Button, c);
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
    };
    for (QToolButton* b : buttons_) paint(b);
    for (QWidget* s : separators_)
        if (s) paint(s);
    // With the toolbar's own palette changed, buttons made later inherit the colour.
    paint(this);
    setAutoFillBackground(true);
    update();
}

void HomemadeToolbar::SetForeColor(const QColor& c)
{
    // Set on the existing buttons and not on the toolbar, so a button added later does not get it.
    // The same holds for SetFont; call both after the last ButtonAdd.
    for (QToolButton* b : buttons_) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, c);
        b->setPalette(pal);
    }
}

QColor HomemadeToolbar::ForeColor() const { return buttons_.first()->palette().color(QPalette::ButtonText); }

void HomemadeToolbar::SetFont(const QFont& f)
{
    for (QToolButton* b : buttons_) b->setFont(f);
}

QFont HomemadeToolbar::Font() const { return buttons_.first()->font(); }

void HomemadeToolbar::Refresh()
{
    const int h = std::max(1, height() - 4);
    const int n = int(buttons_.size());
    const int chevron = px(kChevronTwips);
    for (int i = 0; i < n; ++i) {
        QToolButton* b = buttons_[i];
        b->setFixedHeight(h);
        if (i > 0) {
            QToolButton* prev = buttons_[i - 1];
            // Hidden buttons are placed too, so the row is complete when a wider toolbar shows
            // them again.
            b->move(prev->x() + prev->width(), b->y());
            if (QWidget* s = separators_[i]) s->setGeometry(b->geometry());
        }
        // A cleared toolbar shows no placeholder button.
        if (i == 0 && !firstButtonUsed_) {
            b->hide();
            imgChevron->hide();
            continue;
        }
        const int right = b->x() + b->width();
        bool fits;
        // The last button may reach to 2 pixels from the right edge, while earlier ones must also
        // leave room for the 8 pixel chevron. In a toolbar 200 wide the last may end at 198 and
        // the others at 188; the chevron goes to x = 190.
        if (i == n - 1) {
            fits = right <= width() - 2;
            if (fits) {
                imgChevron->hide();
            } else {
                imgChevron->move(width() - chevron - 2, imgChevron->y());
                imgChevron->show();
                imgChevron->raise();
            }
        } else {
            fits = right <= width() - 4 - chevron;
        }
        b->setVisible(fits);
        if (QWidget* s = separators_[i]) s->setVisible(fits);
    }
    update();
}

void HomemadeToolbar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Refresh();
}

void HomemadeToolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backColor_);
    // A raised inner edge around the whole control.
    qDrawShadeRect(&p, rect(), palette(), false, 1);
}

void HomemadeToolbar::buttonClicked(QToolButton* b)
{
    // The button has already toggled when this runs, so clearing the check undoes it, and Click
    // reports pressed as false for every tag but "ID_Sequence". setChecked does not emit clicked,
    // so this is not entered again.
    const QString tag = b->property("Tag").toString();
    if (tag != QLatin1String("ID_Sequence")) b->setChecked(false);
    emit Click(int(buttons_.indexOf(b)) + 1, tag, b->isChecked());
}

namespace {

const QColor kButtonFace = QColor(0xF0, 0xF0, 0xF0);
const QColor kButtonText = QColor(0, 0, 0);

// A stored colour: a number (0x00BBGGRR, or a system colour 0x80000000 + n
// for the button face and text) or a colour name.
std::optional<QColor> colourOf(const QVariant& v)
{
    bool ok = false;
    // Numbers are tried first, including numeric text. The lowest byte is red: 0xFF8000 gives red
    // 0, green 128, blue 255.
    const qlonglong n = v.toLongLong(&ok);
    if (ok) {
        if (n == 0x8000000FLL) return kButtonFace;
        if (n == 0x80000012LL) return kButtonText;
        if (n < 0 || n > 0xFFFFFF) return std::nullopt;
        return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
    }
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid()) return std::nullopt;
    return c;
}

// The reverse of colourOf for plain colours: red 0x12, green 0x34, blue 0x56 give 0x563412.
qlonglong colourValue(const QColor& c) { return qlonglong(c.red()) | (qlonglong(c.green()) << 8) | (qlonglong(c.blue()) << 16); }

// Numbers are compared as text, so -1 is true and 0 is false. Any other value, such as 1, gives
// nullopt, and the caller then leaves the property as it is.
std::optional<bool> flagOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("-1")) return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0")) return false;
    return std::nullopt;
}

}  // namespace

void HomemadeToolbar::ReadProperties(const PropertyBag& bag)
{
    auto find = [&bag](const char* key) -> std::optional<QVariant> {
        for (const auto& [k, v] : bag)
            if (k == QLatin1String(key)) return v;
        return std::nullopt;
    };
    // Enabled and BackColor (defaults True and the button face).
    if (const auto e = flagOf(find("Enabled").value_or(QVariant(true)))) {
        // The first call sets the control's own state, which Enabled() reports; the second sets
        // each button's.
        setEnabled(*e);
        SetEnabled(*e);
    }
    if (const auto c = colourOf(find("BackColor").value_or(QVariant(0x8000000FLL)))) SetBackColor(*c);

    // The font is changed in a copy and applied once at the end. A missing flag resets to False,
    // while a missing name, size or weight keeps the present one.
    QFont f = Font();
    auto flag = [&](const char* key, auto apply) {
        if (const auto b = flagOf(find(key).value_or(QVariant(false)))) apply(*b);
    };
    flag("Font.Bold", [&f](bool b) { f.setBold(b); });
    if (const auto v = find("Font.Charset")) (void)v;  // the character set has no meaning here
    flag("Font.Italic", [&f](bool b) { f.setItalic(b); });
    if (const auto v = find("Font.Name"); v && !v->toString().isEmpty()) f.setFamily(v->toString());
    if (const auto v = find("Font.Size")) {
        bool ok = false;
        const double size = v->toDouble(&ok);
        // A font sized in pixels reports a point size of -1, which WriteProperties stores as it
        // is; the check passes over it here.
        if (ok && size > 0) f.setPointSizeF(size);
    }
    flag("Font.Strikethrough", [&f](bool b) { f.setStrikeOut(b); });
    flag("Font.Underline", [&f](bool b) { f.setUnderline(b); });
    // Read after "Font.Bold" because both set the weight: Bold True with a weight of 400 ends up
    // at 400.
    if (const auto v = find("Font.Weight")) {
        bool ok = false;
        const int w = v->toInt(&ok);
        // The stored weights run from 100 to 900, as Qt's do.
        if (ok && w >= 100 && w <= 1000) f.setWeight(QFont::Weight(w));
    }
    SetFont(f);
    if (const auto c = colourOf(find("ForeColor").value_or(QVariant(0x80000012LL)))) SetForeColor(*c);
}

// Colours are written as plain numbers, so a button face read as 0x8000000F comes back as
// 0xF0F0F0. The font and text colour are those of button 1, standing for all.
HomemadeToolbar::PropertyBag HomemadeToolbar::WriteProperties() const
{
    const QFont f = Font();
    return {
        {QStringLiteral("Enabled"), Enabled()},
        {QStringLiteral("BackColor"), colourValue(BackColor())},
        {QStringLiteral("Font.Bold"), f.bold()},
        {QStringLiteral("Font.Charset"), 0},
        {QStringLiteral("Font.Italic"), f.italic()},
        {QStringLiteral("Font.Name"), f.family()},
        {QStringLiteral("Font.Size"), f.pointSizeF()},
        {QStringLiteral("Font.Strikethrough"), f.strikeOut()},
        {QStringLiteral("Font.Underline"), f.underline()},
        {QStringLiteral("Font.Weight"), int(f.weight())},
        {QStringLiteral("ForeColor"), colourValue(ForeColor())},
    };
}
