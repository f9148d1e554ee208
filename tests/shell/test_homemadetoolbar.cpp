// The ribbon toolbar widget: adding and clearing buttons, separators, the
// look-up by key, what fits and the chevron, the push and toggle buttons,
// and the stored properties.
#include "shell/HomemadeToolbar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr int kPx = HomemadeToolbar::kTwipsPerPixel;

class Ribbon : public ::testing::Test {
protected:
    void SetUp() override { bar.resize(400, 30); }
    // Buttons of 600 twips (40 pixels), separators where key is "separator".
    void Fill(const QStringList& keys)
    {
        bar.ButtonsClear();
        for (const QString& k : keys) bar.ButtonAdd(k, k, QIcon(), "tip " + k, 600);
        bar.Refresh();
    }
    HomemadeToolbar bar;
};

TEST_F(Ribbon, AddingClearingAndFindingButtons)
{
    EXPECT_EQ(bar.ButtonCount(), 1);  // the design-time button
    EXPECT_TRUE(bar.Button(1)->isHidden());
    Fill({"separator", "ID_Open", "separator", "ID_Save", "5"});
    EXPECT_EQ(bar.ButtonCount(), 5);

    // The first "separator" is an ordinary button with that tag.
    EXPECT_TRUE(bar.Button(1)->isEnabled());
    EXPECT_FALSE(bar.IsSeparatorShown(1));
    EXPECT_EQ(bar.Button(1)->width(), 600 / kPx);
    // A later one is a 90-twip separator, whatever width was asked.
    EXPECT_FALSE(bar.Button(3)->isEnabled());
    EXPECT_EQ(bar.Button(3)->width(), 90 / kPx);
    EXPECT_TRUE(bar.IsSeparatorShown(3));
    // Left to right in index order, from 2 pixels in.
    EXPECT_EQ(bar.Button(1)->x(), 2);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(bar.Button(i)->x(), bar.Button(i - 1)->x() + bar.Button(i - 1)->width());
    EXPECT_EQ(bar.Button(1)->height(), 30 - 4);

    struct Case {
        const char* name;
        QVariant key;
        int index;  // 0: none
    };
    const Case cases[] = {
        {"by tag", QString("ID_Open"), 2},
        {"by number", 4, 4},
        {"number as text", QString("4"), 4},
        {"number out of range", 9, 0},
        {"neither", QString("ID_None"), 0},
    };
    for (const Case& c : cases) {
        QToolButton* b = bar.Button(c.key);
        EXPECT_EQ(b, c.index ? bar.Button(c.index) : nullptr) << c.name;
    }
    EXPECT_EQ(bar.Tag(2), "ID_Open");
    EXPECT_EQ(bar.Button(2)->toolTip(), "tip ID_Open");
    // A tag that reads as a number wins over the index.
    Fill({"a", "1"});
    EXPECT_EQ(bar.Button(1), bar.Button(QString("1")));
    EXPECT_EQ(bar.Tag(2), "1");
    EXPECT_EQ(bar.Button(1)->text(), "1");

    bar.ButtonsClear();
    EXPECT_EQ(bar.ButtonCount(), 1);
    bar.Refresh();
    // A cleared toolbar shows no placeholder button.
    EXPECT_TRUE(bar.Button(1)->isHidden());
    EXPECT_FALSE(bar.ChevronShown());
}

TEST_F(Ribbon, ButtonsThatDoNotFitAreHiddenAndTheChevronShows)
{
    // Five buttons of 40 pixels from x = 2: rights 42, 82, 122, 162, 202.
    struct Case {
        const char* name;
        int width;
        int visible;  // the first buttons shown
        bool chevron;
    };
    const Case cases[] = {
        {"all fit", 204, 5, false},
        {"last fits only exactly", 203, 4, true},  // the others need room for the chevron
        {"last does not fit", 180, 4, true},
        {"room for two", 100, 2, true},
        {"nothing fits", 30, 0, true},
    };
    Fill({"a", "b", "c", "d", "e"});
    for (const Case& c : cases) {
        bar.resize(c.width, 30);
        bar.Refresh();
        int shown = 0;
        for (int i = 1; i <= 5; ++i)
            if (!bar.Button(i)->isHidden()) shown = i;
        EXPECT_EQ(shown, c.visible) << c.name;
        for (int i = 1; i <= c.visible; ++i) EXPECT_FALSE(bar.Button(i)->isHidden()) << c.name << " " << i;
        EXPECT_EQ(bar.ChevronShown(), c.chevron) << c.name;
    }
}

TEST_F(Ribbon, OnlyTheSequenceButtonStaysPressed)
{
    Fill({"ID_Open", "ID_Sequence"});
    bar.show();
    QSignalSpy clicks(&bar, &HomemadeToolbar::Click);
    QTest::mouseClick(bar.Button(1), Qt::LeftButton);
    QTest::mouseClick(bar.Button(2), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0], (QVariantList{1, QString("ID_Open"), false}));
    EXPECT_EQ(clicks[1], (QVariantList{2, QString("ID_Sequence"), true}));
    EXPECT_FALSE(bar.Button(1)->isChecked());
    EXPECT_TRUE(bar.Button(2)->isChecked());
    QTest::mouseClick(bar.Button(2), Qt::LeftButton);
    EXPECT_EQ(clicks[2], (QVariantList{2, QString("ID_Sequence"), false}));
}

TEST_F(Ribbon, EnabledReachesTheButtonsAndTheStoredPropertiesRoundTrip)
{
    Fill({"a", "b"});
    bar.SetEnabled(false);
    EXPECT_FALSE(bar.Button(1)->isEnabled());
    EXPECT_FALSE(bar.Button(2)->isEnabled());
    EXPECT_TRUE(bar.Enabled());  // the control's own state

    HomemadeToolbar::PropertyBag bag = {
        {"BackColor", 0x0000FF},  // red, stored as 0x00BBGGRR
        {"Font.Bold", true},
        {"Font.Name", "DejaVu Sans"},
        {"Font.Size", "not a size"},  // cannot be applied: skipped
        {"Font.Italic", "True"},
        {"ForeColor", 0x80000012LL},
    };
    bar.ReadProperties(bag);
    EXPECT_TRUE(bar.Button(2)->isEnabled());  // "Enabled" missing: its default
    EXPECT_EQ(bar.BackColor(), QColor(255, 0, 0));
    EXPECT_TRUE(bar.Font().bold());
    EXPECT_TRUE(bar.Font().italic());
    EXPECT_TRUE(bar.Button(2)->font().bold());
    EXPECT_EQ(bar.Font().family(), "DejaVu Sans");

    const HomemadeToolbar::PropertyBag written = bar.WriteProperties();
    QStringList keys;
    for (const auto& [k, v] : written) keys << k;
    EXPECT_EQ(keys, (QStringList{"Enabled", "BackColor", "Font.Bold", "Font.Charset", "Font.Italic", "Font.Name",
                                 "Font.Size", "Font.Strikethrough", "Font.Underline", "Font.Weight", "ForeColor"}));
    HomemadeToolbar again;
    again.ReadProperties(written);
    EXPECT_EQ(again.BackColor(), bar.BackColor());
    EXPECT_EQ(again.Font().bold(), true);
    EXPECT_EQ(again.Font().family(), bar.Font().family());
    EXPECT_EQ(again.ForeColor(), bar.ForeColor());
}

}  // namespace
