// A MAIN netlist (and, on request, a second netlist) with the real windows
// of the simple tables, for the tests of those windows and the table tools.
#pragma once

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/RegisterTableWindows.h"
#include "frametestsupport.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "support/fakeports.h"

#include <gtest/gtest.h>

namespace simpletest {

class SimpleTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        modGlobals::hooks() = ShellHooks{};
        editors::registerSimpleTableWindows();
        editors::installTableWindows();
        main = frametest::MakeMain();
    }
    void TearDown() override
    {
        modGlobals::ResetState();
        modGlobals::hooks() = ShellHooks{};
        tablewindows::installWindowFactory(nullptr);
    }

    // A further netlist after MAIN, with its own tables and windows.
    CNetList* AddNetlist(const QString& name, int index)
    {
        auto n = main->GetNewNetlist(qint16(index));
        n->setNetlistName(name);
        n->setNetlistIndex(index);
        return modGlobals::g().NetlistCollection.Add(std::move(n), name);
    }

    static void AddRow(CTable& t, const QVariantList& values)
    {
        const int r = t.gridarray.RowCount() + 1;
        t.ReDimGrid(qint16(r), t.gridColumns);
        for (int c = 0; c < values.size(); ++c) t.gridarray.SetValue(r, c, values[c]);
    }

    static QStringList Column(const CTable& t, int col)
    {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << t.gridarray.Value(r, col).toString();
        return out;
    }

    template <class W>
    static W* WindowOf(const CTable& t)
    {
        return dynamic_cast<W*>(t.TableForm.get());
    }

    // Makes w the main window's active table window.
    static void Activate(TableEditorTemplate* w)
    {
        modGlobals::hooks().ActiveChild = [w]() -> ITableWindow* { return w; };
    }

    // Types text into a cell (the cell stays in edit until the next move).
    static void Type(TableEditorTemplate& w, int bookmark, int col, const QString& text)
    {
        w.grid().moveTo(bookmark, col);
        w.grid().setText(text);
    }

    // Escape, then the next key the user presses (which ends Escape's hold
    // on the cell checks).
    static void PressEscape(TableEditorTemplate& w)
    {
        w.SendEscape();
        int key = 'A';
        w.TDBGrid1_KeyDown(key, 0);
    }

    QStringList Texts() const
    {
        QStringList out;
        for (const auto& m : ports.prompts->shown) out << m.text;
        return out;
    }

    testsupport::FakePorts ports;
    CNetList* main = nullptr;
};

}  // namespace simpletest
