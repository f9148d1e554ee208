// A MAIN netlist that is also the current one, with helpers that append rows
// to its connection tables through their AddRecord_v1, and fake ports.
#pragma once

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace testsupport {

// Rows of the connection tables, as the helpers below take them.
struct Conn {
    // Kept as text and passed on unchanged as the record's name argument.
    QString name;
    qint16 pins;
    // May be left out of a row's braces; `{"J1", 4}` then has 0 here.
    qint16 switches = 0;
};
struct Pin {
    QString connector, pin, wire;
};
struct Splice {
    qint16 number;
    QString wire;
};
struct Component {
    QString type;
    qint16 number;
    QString wire1, wire2;
};

// `net` is null until SetUp has run, so a derived fixture that overrides SetUp must call this one
// before it uses any helper.
class ConnectionTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the netlist is made, so that nothing a former test left in the
        // globals reaches it and the set-up is not undone.
        modGlobals::ResetState();
        net = testsupport::MakeMainNetlist();
    }

    // The returned value is passed straight on as the row number for AddRecord_v1, so the grid has
    // its new row before that row is written.
    static qint16 grow(CTable& t) { return testsupport::AppendRow(t); }

    void connectors(std::initializer_list<Conn> rows)
    {
        for (const auto& c : rows)
            net->ConnectorTable->AddRecord_v1(grow(*net->ConnectorTable), c.name, c.pins, c.switches, 0, 0, "", 0, 0);
    }
    void pins(std::initializer_list<Pin> rows)
    {
        for (const auto& p : rows)
            net->PinTable->AddRecord_v1(grow(*net->PinTable), p.connector, p.pin, p.wire, 0, 0);
    }
    void wires(std::initializer_list<QString> names)
    {
        for (const auto& w : names) {
            // Both texts are made anew in each pass, so every wire starts with "(none)" even if
            // the call changes its arguments.
            QString base = QStringLiteral("(none)"), stripe = QStringLiteral("(none)");
            net->WireTable->AddRecord_v1(grow(*net->WireTable), w, base, 0, 0, stripe);
        }
    }
    void splices(std::initializer_list<Splice> rows)
    {
        for (const auto& s : rows) net->SpliceTable->AddRecord_v1(grow(*net->SpliceTable), s.number, s.wire, 0, 0);
    }
    void components(std::initializer_list<Component> rows)
    {
        for (const auto& c : rows)
            net->ComponentTable->AddRecord_v1(grow(*net->ComponentTable), c.type, c.number, c.wire1, c.wire2, 0, 0,
                                              0, "0", 0, 0);
    }
    void setParam(const char* name, const QVariant& value) { modGlobals::g().ParamList->SetVal(name, value); }

    // The texts of one column, top to bottom.
    static QStringList column(const CTable& t, int col)
    {
        // Rows count from 1 but columns from 0. A cell without a value gives an empty string, and
        // a table without rows an empty list.
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << t.gridarray.Value(r, col).toString();
        return out;
    }

    // Built together with the fixture, hence before SetUp runs, and new for each test, so recorded
    // prompts do not carry over.
    FakePorts fakes;
    // Nothing in this fixture deletes it.
    CNetList* net = nullptr;
};

}  // namespace testsupport
