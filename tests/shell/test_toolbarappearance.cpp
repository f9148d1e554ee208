// Tool images and caption styles, and their keeping across a restart.
#include "tabs_fixture.h"
#include "shell/ShellSettings.h"
#include "shell/ToolbarAppearance.h"

#include <QAction>
#include <QFile>
#include <QToolBar>

using namespace shelltest;

namespace {

// Checks toolbar images and caption styles first through the ToolbarAppearance functions alone,
// from tool to key to pixmap and from stored number to button style, then on a real main window.
// There the size and text setters must reach the toolbars and survive a restart. A restart is
// played by MDIForm_Unload, destruction of the window, construction of a new one and
// InstallMainWindowFrame, in that order. The window tests share the fixture's main pointer, which
// must hold a live window again before the next unload.
TEST(ToolbarImages, EveryKeyHasALargeAndASmallImage)
{
    ASSERT_EQ(ToolbarAppearance::ImageKeys().size(), 31);
    for (const QString& key : ToolbarAppearance::ImageKeys()) {
        EXPECT_EQ(ToolbarAppearance::Image(key, true).size(), QSize(24, 24)) << key.toStdString();
        EXPECT_EQ(ToolbarAppearance::Image(key, false).size(), QSize(16, 16)) << key.toStdString();
    }
    EXPECT_TRUE(ToolbarAppearance::Image("No Such Key", true).isNull());
}

TEST(ToolbarImages, ToolsAndTheirImages)
{
    struct Case {
        const char* tool;
        const char* key;
    };
    // An empty key means the tool has no image; the loop over all definitions skips such tools.
    const Case cases[] = {{"ID_PrintFromToolbar", "Print (Quick)"}, {"id_settings", "File Settings"},
                          {"ID_Help", "TAVO Help"},                 {"ID_Sequence", "Sequence"},
                          {"ID_ViewAllTables", ""},                 {"ID_mnuFile", ""}};
    for (const Case& c : cases) EXPECT_EQ(ToolbarAppearance::ImageKeyOf(c.tool), QString(c.key)) << c.tool;

    // Every image a tool names exists.
    for (const toolbars::ToolDef& d : toolbars::toolDefinitions()) {
        const QString key = ToolbarAppearance::ImageKeyOf(d.id);
        if (!key.isEmpty()) {
            EXPECT_TRUE(ToolbarAppearance::ImageKeys().contains(key)) << d.id.toStdString();
        }
    }

    // The sequence switch shows "Sequence-Hide" while switched on.
    const QIcon seq = ToolbarAppearance::ToolIcon("ID_Sequence");
    // QPixmap has no comparison by content, so both sides are turned into QImage. The On state is
    // checked at the large size and the Off state at the small one.
    EXPECT_EQ(seq.pixmap(24, QIcon::Normal, QIcon::On).toImage(),
              ToolbarAppearance::Image("Sequence-Hide", true).toImage());
    EXPECT_EQ(seq.pixmap(16, QIcon::Normal, QIcon::Off).toImage(), ToolbarAppearance::Image("Sequence", false).toImage());
}

TEST(ToolbarImages, CaptionStyles)
{
    EXPECT_EQ(ToolbarAppearance::ButtonStyle(0), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(ToolbarAppearance::ButtonStyle(1), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(ToolbarAppearance::ButtonStyle(2), Qt::ToolButtonIconOnly);
    // A number outside the known styles, here 7, falls back to icons only, the same as 2.
    EXPECT_EQ(ToolbarAppearance::ButtonStyle(7), Qt::ToolButtonIconOnly);

    toolbars::ToolCollection tools;
    ToolbarAppearance::ApplyImages(tools);
    // Selective text: a tool's own style decides whether its caption shows.
    EXPECT_EQ(tools.Tool("ID_Connectors")->priority(), QAction::NormalPriority);
    // With text beside icons, a Qt toolbar hides the text of low-priority actions, so Cut shows
    // its icon alone while Connectors keeps its caption.
    EXPECT_EQ(tools.Tool("ID_Cut")->priority(), QAction::LowPriority);
    EXPECT_FALSE(tools.Tool("ID_Open")->icon().isNull());
    EXPECT_TRUE(tools.Tool("ID_ViewAllTables")->icon().isNull());
    EXPECT_TRUE(tools.Redraw());
}

// Adds nothing to TabsTest; it gives these tests a suite name of their own.
class Appearance : public TabsTest {};

TEST_F(Appearance, TheTabBarsToolbarFollowsTheMainNetlistToolbar)
{
    main->setLgToolbarImages(false);
    main->setToolbarTextState(2);
    // The size is set before the toolbar moves to the tab bar and changed again afterwards, so
    // both taking over the current size and following a later change are covered.
    bar->SetNetlistTlbrBelow(true);
    EXPECT_EQ(bar->NetlistToolbar->iconSize(), QSize(16, 16));
    main->setLgToolbarImages(true);
    main->setToolbarTextState(0);
    EXPECT_EQ(bar->NetlistToolbar->iconSize(), QSize(24, 24));
    EXPECT_EQ(bar->NetlistToolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(Appearance, IsKeptAcrossARestart)
{
    main->setLgToolbarImages(true);
    main->setToolbarTextState(0);
    main->MDIForm_Unload();
    main.reset();
    // No window is alive at this point, so the values can only come from the settings.
    EXPECT_EQ(shellsettings::LgTlbrImages(), true);
    EXPECT_EQ(shellsettings::TlbrTextState(), 0);

    main = std::make_unique<frmMDIMain>();
    shell::InstallMainWindowFrame(*main);
    EXPECT_TRUE(main->LgToolbarImages());
    EXPECT_EQ(main->ToolbarTextState(), 0);
    EXPECT_EQ(main->toolbar("Main")->iconSize(), QSize(24, 24));
    EXPECT_EQ(main->toolbar("Main")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(main->MainToolbars->Tool("ID_Save")->icon().isNull());
}

// The stored image size wins at every start, also at a later one that rebuilds
// the toolbars from the layout the first one kept when it shut down.
TEST_F(Appearance, TheStoredImageSizeWinsAtEveryStart)
{
    // Running both sizes keeps a fixed default from passing as the stored value.
    for (const bool large : {false, true}) {
        main->MDIForm_Unload();
        main.reset();
        // Removing the layout and storing the size must follow the unload, because shutting the
        // window down writes the layout file and keeps the window's own image size.
        QFile::remove(shellsettings::ToolbarLayoutFile());
        shellsettings::SetLgTlbrImages(large);
        const QSize expected = large ? QSize(24, 24) : QSize(16, 16);
        for (const char* start : {"first start", "later start"}) {
            main = std::make_unique<frmMDIMain>();
            shell::InstallMainWindowFrame(*main);
            EXPECT_EQ(main->LgToolbarImages(), large) << start;
            const QList<QToolBar*> bars = main->findChildren<QToolBar*>();
            ASSERT_FALSE(bars.isEmpty());
            for (QToolBar* t : bars) {
                // findChildren also searches nested widgets, so toolbars that do not sit directly
                // on the main window are left out of the comparison.
                if (t->parentWidget() == main.get()) {
                    EXPECT_EQ(t->iconSize(), expected) << start << " " << t->objectName().toStdString();
                }
            }
            // Only "first start" begins with 'f'. Its shutdown writes the layout that "later
            // start" reads; the second window stays alive because the next size begins by
            // unloading it.
            if (start[0] == 'f') {
                main->MDIForm_Unload();
                main.reset();
                ASSERT_TRUE(QFile::exists(shellsettings::ToolbarLayoutFile()));
            }
        }
    }
}

}  // namespace
