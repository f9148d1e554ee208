// Shared set-up of the fixture-table tests: windows that record what the
// fixture table asks of their grids, a MAIN netlist that is the current one,
// and helpers that append rows to its tables.
#pragma once

#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <initializer_list>

#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fixturetest {

// The fixture window's grid: records every call in order.
class FakeFixtureWindow : public NullTableWindow, public IFixtureGrid {
public:
    using NullTableWindow::NullTableWindow;
    void ReBind() override { calls << QStringLiteral("ReBind"); }
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    // The text goes into calls and the switch into enabled, so a test can check the order of the
    // calls as well as the state they leave behind.
    void SetGridEnabled(bool on) override { calls << (on ? QStringLiteral("Enable") : QStringLiteral("Disable")); enabled = on; }
    void SetGridVisible(bool on) override { calls << (on ? QStringLiteral("Show") : QStringLiteral("Hide")); gridVisible = on; }
    bool ComparisonSplitOn() const override { return splitOn; }
    int AutoShowState() const override { return autoShowState; }
    // Pads the row with null values up to the column first, so columns may arrive in any order:
    // column 3 on an empty row gives four entries, the first three null. It adds nothing to calls,
    // so lists compared with calls hold no column writes.
    void SetGridColumnValue(int col, const QVariant& value) override
    {
        while (currentRow.size() <= col) currentRow.append(QVariant());
        currentRow[col] = value;
    }

    QStringList calls;
    bool enabled = true;
    bool gridVisible = true;
    bool splitOn = true;
    // What AutoShowState answers. With 0 the auto-generation leaves the window hidden; tests set 1
    // when they expect it to be shown.
    int autoShowState = 0;
};

// A pin window's grid: counts rebinds and refreshes.
class FakePinWindow : public NullTableWindow, public IBoundGrid {
public:
    using NullTableWindow::NullTableWindow;
    void ReBind() override { ++rebinds; }
    void Refresh() override { ++refreshes; }
    int rebinds = 0;
    int refreshes = 0;
};

struct Conn {
    QString name;
    qint16 pins;
    qint16 switches = 0;
};
struct PinRow {
    QString connector, pin;
};
struct Switch {
    QString connector, name;
};

class FixtureTest : public ::testing::Test {
protected:
    // The order matters: the state is cleared first, and the factory is installed before the first
    // netlist is built, so that its tables get the fake windows that window() and pinWindow() cast
    // to.
    void SetUp() override
    {
        modGlobals::ResetState();
        tablewindows::installWindowFactory([](CTable& t) -> std::unique_ptr<ITableWindow> {
            if (t.TableIndex == tblFixture) return std::make_unique<FakeFixtureWindow>(&t);
            if (t.TableIndex == tblPin) return std::make_unique<FakePinWindow>(&t);
            return std::make_unique<NullTableWindow>(&t);
        });
        main = addNetlist(QStringLiteral("MAIN"), 0);
        modGlobals::g().MainNetlist = main;
        modGlobals::g().CurrentNetlist = main;
        net = main;
    }
    // State and factory are process-wide, so both are put back here; otherwise the next test would
    // start with this one's netlists and windows.
    void TearDown() override
    {
        modGlobals::ResetState();
        tablewindows::installWindowFactory(nullptr);
    }

    // The collection takes ownership and the caller gets a plain pointer. The new netlist does not
    // become current: a test that wants this sets CurrentNetlist and net itself.
    CNetList* addNetlist(const QString& name, qint32 index)
    {
        auto n = std::make_unique<CNetList>();
        n->setNetlistName(name);
        n->setNetlistIndex(index);
        n->InitMainTables();
        return modGlobals::g().NetlistCollection.Add(std::move(n), name);
    }

    CFixtureTable& fixture() const { return *net->FixtureTable; }
    // Without an argument this is the window of net, so it follows a test that points net
    // elsewhere. The cast holds only for windows made by the factory from SetUp.
    FakeFixtureWindow& window(CNetList* n = nullptr) const
    {
        return *dynamic_cast<FakeFixtureWindow*>((n ? n : net)->FixtureTable->TableForm.get());
    }
    FakePinWindow& pinWindow(CNetList* n) const
    {
        return *dynamic_cast<FakePinWindow*>(n->PinTable->TableForm.get());
    }

    // Returns the number of the appended row, which the helpers below pass straight on to
    // AddRecord_v1 to fill.
    static qint16 grow(CTable& t) { return testsupport::AppendRow(t); }

    void connectors(std::initializer_list<Conn> rows)
    {
        for (const auto& c : rows)
            net->ConnectorTable->AddRecord_v1(grow(*net->ConnectorTable), c.name, c.pins, c.switches, 0, 0, "", 0, 0);
    }
    void pins(std::initializer_list<PinRow> rows)
    {
        for (const auto& p : rows) net->PinTable->AddRecord_v1(grow(*net->PinTable), p.connector, p.pin, "", 0, 0);
    }
    void groups(std::initializer_list<PinRow> rows)
    {
        for (const auto& p : rows) {
            // Set anew for each row, so nothing carries over from one row to the next.
            QString base = QStringLiteral("(none)"), stripe = QStringLiteral("(none)");
            net->GroupTable->AddRecord_v1(grow(*net->GroupTable), QStringLiteral("G1"), p.connector, p.pin, base, 0, 0,
                                          stripe);
        }
    }
    void switches(std::initializer_list<Switch> rows)
    {
        for (const auto& s : rows)
            net->SwitchesTable->AddRecord_v1(grow(*net->SwitchesTable), s.connector, s.name, QStringLiteral("COM"), 0,
                                             0);
    }
    // Fixture rows: test point, connector, pin.
    void fixtureRows(CNetList* n, std::initializer_list<QStringList> rows)
    {
        // Each list needs three entries, since r[0] to r[2] are read without a check.
        for (const auto& r : rows)
            n->FixtureTable->AddRecord_v1(grow(*n->FixtureTable), r[0], r[1], r[2], 0, qint16(n->netlistIndex()));
    }

    static void setParam(const char* name, const QVariant& value)
    {
        modGlobals::g().ParamList->SetVal(QString::fromLatin1(name), value);
    }

    // The rows of a fixture table as "point connector/pin".
    static QStringList rowsOf(const CFixtureTable& t)
    {
        QStringList out;
        // Data rows count from 1 and the upper bound is included. A row without a test point
        // yields text with a leading blank, such as " J1/3".
        for (int r = 1; r <= t.gridarray.UpperBound(1); ++r)
            out << legacy::ToText(t.gridarray.Value(r, 0)) + QLatin1Char(' ') + legacy::ToText(t.gridarray.Value(r, 1)) +
                       QLatin1Char('/') + legacy::ToText(t.gridarray.Value(r, 2));
        return out;
    }

    testsupport::FakePorts ports_;
    CNetList* main = nullptr;
    // The netlist the row helpers, fixture() and window() work on. It starts out as main, and main
    // keeps pointing to MAIN when a test moves net.
    CNetList* net = nullptr;
};

}  // namespace fixturetest
