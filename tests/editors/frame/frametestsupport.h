// A MAIN netlist with the real table windows, for the frame's tests.
#pragma once

#include "core/MainWindowCore.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/frmMessageTable.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace frametest {

// Gives the frame tests a MAIN netlist whose tables own their real windows, and a main window to
// host them. FakeMainWindow puts itself in the global main-window slot while it lives and forwards
// workspace activation. FrameTest clears the globals, installs the window factory and only then
// makes MAIN, since the messages table must come out with a real frmMessageTable.
inline CNetList* MakeMain() { return testsupport::MakeMainNetlist(); }

// A main window with a workspace, installed as the windows' main window for
// as long as it lives; it dispatches activation as the program's does.
class FakeMainWindow : public QMainWindow, public core::IMainWindow {
public:
    FakeMainWindow()
    {
        setObjectName("frmMDIMain");
        area_ = new QMdiArea;
        setCentralWidget(area_);
        core::DispatchActivation(area_);
        core::installMainWindow(this);
    }
    ~FakeMainWindow() override
    {
        // Clears the slot only while it still holds this window, so one installed later is not
        // removed by mistake.
        if (core::mainWindow() == this) core::installMainWindow(nullptr);
    }
    QWidget* Widget() const override { return const_cast<FakeMainWindow*>(this); }
    QMdiArea* Workspace() const override { return area_; }
    QWidget* ActiveChild() const override
    {
        // Null when no subwindow is active, which callers receive as a null child.
        QMdiSubWindow* sub = area_->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    void PaintStatusPanel(int, const QString&) override {}

private:
    QMdiArea* area_ = nullptr;
};

inline void AddMessage(CMessageTable& t, int number, const QString& text)
{
    // Rows count from 1, so the first message of an empty table lands in row 1; the grid is
    // enlarged before the cells are written.
    const int r = t.gridarray.RowCount() + 1;
    t.ReDimGrid(qint16(r), t.gridColumns);
    t.gridarray.SetValue(r, 0, number);
    t.gridarray.SetValue(r, 1, text);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        modGlobals::hooks() = ShellHooks{};
        editors::installTableWindows();
        main = MakeMain();
        table = main->MessageTable.get();
        w = dynamic_cast<frmMessageTable*>(table->TableForm.get());
        ASSERT_NE(w, nullptr) << "the messages table gets its real window";
    }
    void TearDown() override
    {
        // The globals are reset while the factory is still installed, and the factory is removed
        // last.
        modGlobals::ResetState();
        tablewindows::installWindowFactory(nullptr);
    }
    QStringList storeColumn(int col) const
    {
        QStringList out;
        for (int r = 1; r <= table->gridarray.RowCount(); ++r) out << table->gridarray.Value(r, col).toString();
        return out;
    }
    testsupport::FakePorts ports;
    // These three pointers are borrowed from the global netlist and its table, so they must not be
    // used after ResetState.
    CNetList* main = nullptr;
    CMessageTable* table = nullptr;
    frmMessageTable* w = nullptr;
};

}  // namespace frametest
