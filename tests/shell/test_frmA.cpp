// The debug trace window and the trace lines of the netlist tear-down.
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "shell/frmA.h"
#include "shell/frmProgress.h"

#include <QProgressBar>
#include <gtest/gtest.h>

namespace {
// Exercises the trace window through its toolbar handler and through the model code that writes to
// it. The tracing flag sits in the global state and the window is a shared instance, so both would
// outlive a test; the fixture therefore unloads the window and resets the state around its tests.
// One test switches the flag and watches the list, another destroys a netlist and reads the lines
// it left.
class DebugTraceTest : public ::testing::Test {
protected:
    void SetUp() override { modGlobals::ResetState(); }
    void TearDown() override
    {
        frmA::unloadInstance();
        modGlobals::ResetState();
    }
};
}  // namespace

TEST_F(DebugTraceTest, ButtonsSwitchTracingAndClearTheList)
{
    frmA* w = frmA::instance();
    EXPECT_EQ(w->windowTitle(), "Debug Window");
    EXPECT_EQ(w->TableIndex, -1);
    // A line is put in before tracing starts, so that the empty list after On proves a clearing.
    w->AddLine("old");
    w->Toolbar1_ButtonClick("On");
    EXPECT_TRUE(modGlobals::g().DebugTraceOn);
    EXPECT_TRUE(w->Lines().isEmpty()) << "On clears the list";
    modGlobals::Trace("one");
    w->Toolbar1_ButtonClick("Off");
    EXPECT_FALSE(modGlobals::g().DebugTraceOn);
    modGlobals::Trace("not traced");
    EXPECT_EQ(w->Lines(), QStringList{"one"}) << "Off keeps the lines";
    w->Toolbar1_ButtonClick("Clear");
    EXPECT_TRUE(w->Lines().isEmpty());
}

TEST_F(DebugTraceTest, NetlistTearDownIsTracedWhileTracingIsOn)
{
    frmA* w = frmA::instance();
    w->Toolbar1_ButtonClick("On");
    CNetList main;
    main.setNetlistIndex(0);
    main.InitMainTables();
    main.Destroy();
    const QStringList lines = w->Lines();
    // ASSERT ends the test on a wrong count, because first() and last() need a list that is not
    // empty.
    ASSERT_EQ(lines.size(), 13) << "MAIN destroys tables 1 to 13";
    EXPECT_EQ(lines.first(), "DESTROY: Groups");
    EXPECT_EQ(lines.last(), "DESTROY: SequenceList");
    frmA::unloadInstance();
    CNetList other;
    other.InitMainTables();
    other.Destroy();  // no window: nothing to trace into, nothing breaks
}

TEST(ProgressWindow, IsNotATableWindow)
{
    frmProgress p;
    EXPECT_EQ(p.TableIndex, -1);
    EXPECT_EQ(p.windowTitle(), "Loading Data Tables...");
    p.SetRange(0, 10);
    p.SetValue(4);
    EXPECT_EQ(p.progressBar->value(), 4);
}
