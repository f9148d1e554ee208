// The shared helpers of the shell: numbers, device sides, the status bar,
// the record count and releasing the open program.
#include "mainwindow_fixture.h"
#include "shell/frmA.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace shelltest;

namespace {

// Checks the global helper functions against small inputs, and then the two that act on the child
// windows of the main window. The plain helpers need only the shared shell set-up, while the
// RecordCount tests use the main window fixture because their results depend on its child windows.
// The device list and the netlists are part of the global state, which the tests fill before they
// call a helper.
class Helpers : public ShellTest {};

TEST_F(Helpers, ShortNumbers)
{
    struct Case {
        const char* text;
        bool shortNumber;
    };
    // Among these inputs 9999 passes and 10000 does not. A leading blank is accepted, but an empty
    // text is no number.
    const Case cases[] = {{"123", true},   {"-12", true}, {"9999", true}, {"10000", false},
                          {"A1", false},   {"", false},   {" 12", true},  {" 123", true}};
    for (const Case& c : cases) EXPECT_EQ(modGlobals::IsShortNumber(c.text), c.shortNumber) << '"' << c.text << '"';
}

TEST_F(Helpers, IntegerHelpers)
{
    // One step leads from 32766 to 32767, the largest qint16; the next has to throw instead of
    // wrapping round to a negative number.
    qint16 v = 32766;
    modGlobals::IncrementInteger(v);
    EXPECT_EQ(v, 32767);
    EXPECT_THROW(modGlobals::IncrementInteger(v), std::overflow_error);
    EXPECT_EQ(modGlobals::MinInteger(3, -2), -2);
    EXPECT_EQ(modGlobals::MaxInteger(3, -2), 3);
}

TEST_F(Helpers, DeviceSideNames)
{
    CComponent d;
    // The trailing blank matters: " DIODE" and "diode" must both find this entry, so outer blanks
    // and case do not count in the look-up.
    d.ComponentName = "Diode ";
    d.Side1 = "ANODE";
    d.Side2 = "CATHODE";
    modGlobals::g().DeviceList.append(d);
    EXPECT_EQ(modGlobals::GetDeviceSideName(" DIODE", 1), QString("ANODE"));
    EXPECT_EQ(modGlobals::GetDeviceSideName("diode", 2), QString("CATHODE"));
    // Side 7 gives the name of the second side; an unknown device gives an empty text.
    EXPECT_EQ(modGlobals::GetDeviceSideName("diode", 7), QString("CATHODE"));
    EXPECT_EQ(modGlobals::GetDeviceSideName("RESISTOR", 1), QString());
}

TEST_F(Helpers, StatusPanels)
{
    modGlobals::SetStatusText("busy");
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString("busy"));
    modGlobals::SetStatusPanelText(4, "ignored");
    EXPECT_EQ(modGlobals::StatusPanelText(4), QString());
    modGlobals::ClearStatusText();
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString());
}

TEST_F(Helpers, DestroyGlobalsTracesAndReleasesLastFirst)
{
    auto& g = modGlobals::g();
    AddNetlist("MAIN");
    AddNetlist("N1");
    g.CopyData = {"$CopyData", "9", "1", "X"};
    zev::FeatureCodeList() << "FC,N1";
    // Switched on after the netlists are added, so the first line in the list comes from the
    // release: N1, the one added last.
    frmA::instance()->Toolbar1_ButtonClick("On");
    modGlobals::DestroyGlobals();
    EXPECT_EQ(frmA::instance()->Lines().mid(0, 1), QStringList{"Destroying: N1"});
    EXPECT_TRUE(frmA::instance()->Lines().contains("Destroying: MAIN"));
    EXPECT_EQ(g.NetlistCollection.Count(), 0);
    EXPECT_EQ(g.MainNetlist, nullptr);
    // The released state is a list with one empty string, not an empty list.
    EXPECT_EQ(g.CopyData, QStringList{QString()});
    EXPECT_TRUE(zev::FeatureCodeList().isEmpty());
    frmA::unloadInstance();
}

class RecordCount : public MainWindowTest {};

TEST_F(RecordCount, FollowsTheActiveChildWindow)
{
    main->show();
    modGlobals::ShowRecordCount(true);
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString());
    struct Case {
        const char* caption;
        const char* status;
    };
    for (const Case& c : {Case{"Compiler - Errors", "Compiler - Errors"}, Case{"Tabs", ""}}) {
        auto* w = new QWidget;
        w->setWindowTitle(c.caption);
        QMdiSubWindow* sub = main->AddChildWindow(w);
        main->MDIArea()->setActiveSubWindow(sub);
        // A known text goes in first, to show that the call with false leaves the panel alone
        // while the call with true replaces it.
        modGlobals::SetStatusText("old");
        modGlobals::ShowRecordCount(false);
        EXPECT_EQ(modGlobals::StatusPanelText(3), QString("old"));
        modGlobals::ShowRecordCount(true);
        EXPECT_EQ(modGlobals::StatusPanelText(3), QString(c.status)) << c.caption;
        delete sub;
    }
}

TEST_F(RecordCount, UnloadChildFormsGoesOnceOverTheWindows)
{
    main->show();
    // A window that refuses to close cannot hold the loop.
    class Stubborn : public QWidget {
    protected:
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    main->AddChildWindow(new Stubborn);
    main->AddChildWindow(new QWidget);
    modGlobals::UnloadChildForms();
    int visible = 0;
    for (QMdiSubWindow* s : main->MDIArea()->subWindowList()) visible += s->isVisible() ? 1 : 0;
    // The plain window is closed although the one before it refused, and the refusing one is the
    // only one left visible.
    EXPECT_EQ(visible, 1);
}

}  // namespace
