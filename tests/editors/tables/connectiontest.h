// A MAIN netlist with the real windows of the simple and connection tables.
// The detail dialogs are the real ones, or scripted ones on request.
#pragma once

#include "editors/frame/simpletablestest.h"
#include "editors/tables/RegisterConnectionWindows.h"
#include "editors/tables/frmWireDelete.h"
#include "model/CParamList.h"
#include "model/scripteddetaildialog.h"

#include <QCoreApplication>
#include <QTimer>
#include <optional>

namespace connectiontest {

class ConnectionTest : public simpletest::SimpleTablesTest {
protected:
    // true: every detail dialog is a testsupport::ScriptedDetailDialog.
    virtual bool ScriptedDialogs() const { return false; }

    void SetUp() override
    {
        editors::RegisterConnectionWindows();
        if (ScriptedDialogs()) scripted.emplace();
        SimpleTablesTest::SetUp();
    }
    void TearDown() override
    {
        frmWireDelete::Release();
        SimpleTablesTest::TearDown();
        scripted.reset();
        tablewindows::installDetailFactory(nullptr);
    }

    void SetParam(const char* name, int value) { modGlobals::g().ParamList->SetVal(QString::fromLatin1(name), value); }

    // Runs f once the next modal loop (a dialog's) is running.
    static void WhenShown(std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }
    static void Drain()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    std::optional<testsupport::ScriptedDetailDialogs> scripted;
};

}  // namespace connectiontest
