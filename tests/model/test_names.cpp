// Names of one kind are the same name trimmed and whatever their letters, as
// the compiler takes them: every look-up of a connector, wire, colour or
// device finds it so, and no table holds one name twice in other letters.
#include "connectiontables_fixture.h"

#include "model/CColorTable.h"
#include "model/CComponentTable.h"
#include "model/CFixtureTable.h"
#include "model/CGroupTable.h"
#include "model/CPinTable.h"
#include "model/CReverseTable.h"
#include "model/CSpliceTable.h"
#include "model/CSwitchesTable.h"
#include "model/ValidationCodes.h"
#include "model/modDataValidation.h"
#include "model/modDeviceFiles.h"

#include <optional>

using testsupport::ConnectionTablesTest;

namespace {

class NameLookups : public ConnectionTablesTest {
protected:
    void SetUp() override
    {
        ConnectionTablesTest::SetUp();
        connectors({{"J3", 2}});
        wires({QString::fromUtf8("W€1"), "W2"});
    }
};

}  // namespace

// A connector or wire named in other letters is found by every table that
// looks one up: no "does not exist" (which opened Add New Connector or Add
// New Wire, and that refused the name as existing: a dead end), and the pin
// count of J3 holds for j3.
TEST_F(NameLookups, EveryTableFindsAConnectorOrWireInOtherLetters)
{
    const QString w1 = QString::fromUtf8("w€1");
    const struct {
        const char* what;
        std::function<qint32()> check;
    } cases[] = {
        {"pin's connector", [&] { return net->PinTable->CheckField(CPinTable::colConnector, QString("j3"), 1); }},
        {"pin of j3 within J3's count",
         [&] { return net->PinTable->CheckField(CPinTable::colPin, QString("2"), 1, QVariant(), QString("j3")); }},
        {"pin's wire",
         [&] {
             return net->PinTable->CheckField(CPinTable::colWire, w1, 1, QVariant(), QString("J3"), QString("1"));
         }},
        {"group's connector", [&] { return net->GroupTable->CheckField(CGroupTable::colConnector, QString(" j3 "), 1); }},
        {"group's pin of j3",
         [&] { return net->GroupTable->CheckField(CGroupTable::colPin, QString("1"), 1, QVariant(), QString("j3")); }},
        {"reversible pair's connector",
         [&] { return net->ReverseTable->CheckField(CReverseTable::colConnector1, QString("j3"), 1); }},
        {"switch's connector",
         [&] { return net->SwitchesTable->CheckField(CSwitchesTable::colConnector, QString("j3"), 1); }},
        {"splice's wire", [&] { return net->SpliceTable->CheckField(CSpliceTable::colWire, w1, 1); }},
        {"component's wire", [&] { return net->ComponentTable->CheckField(CComponentTable::colWire1, w1, 1); }},
        {"fixture's connector",
         [&] {
             return net->FixtureTable->CheckField(CFixtureTable::colConnector, QString("j3"), 1, QVariant(),
                                                  QString("0-001"));
         }},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(), 0) << c.what;
    EXPECT_EQ(net->ConnectorTable->GetMaxPins("j3"), 2);
    EXPECT_TRUE(net->WireTable->HoldsWire(" w€1 "));
    EXPECT_FALSE(net->WireTable->HoldsWire("W 1"));
    // A name that is no connector is still unknown.
    EXPECT_EQ(net->PinTable->CheckField(CPinTable::colConnector, QString("J33"), 1),
              modDataValidation::UnknownConnector);
}

// The ends of a wire are counted whatever letters each end spells it in.
TEST_F(NameLookups, AWireInOtherLettersCountsItsEnds)
{
    pins({{"J3", "1", "W2"}});
    splices({{1, "w2"}});
    EXPECT_EQ(net->PinTable->CheckField(CPinTable::colWire, QString(" W2"), 1, QVariant(), QString("J3"), QString("2")),
              modDataValidation::TooManyWireEnds);
}

// A colour is one name whatever its letters: the colour table refuses "red"
// beside RED, as the connector and wire tables refuse "j3" beside J3.
TEST_F(NameLookups, AColourNameIsTakenWhateverItsLetters)
{
    CColorTable& colors = *net->ColorTable;
    testsupport::SetRows(colors, {{1, "RED", 0, 0}, {2, "BLUE", 0, 0}});
    EXPECT_EQ(colors.CheckField(1, QString("red"), 1), modDataValidation::DuplicateValue);
    EXPECT_EQ(colors.CheckField(1, QString(" Blue "), 1, 1), modDataValidation::DuplicateValue);
    EXPECT_EQ(colors.CheckField(1, QString("Blue"), 1, 2), 0) << "its own row";
    EXPECT_EQ(colors.CheckField(1, QString("GREEN"), 1), 0);
    EXPECT_EQ(colors.GetColorID(" blue"), 2);
}

// A component type is a device of the device list whatever its letters: the
// one look-up the Components window and the compile share.
TEST_F(NameLookups, ADeviceIsFoundWhateverItsLetters)
{
    CComponent resistor;
    resistor.ComponentName = "RESISTOR";
    resistor.Side1 = "A";
    modGlobals::g().DeviceList = {resistor};
    ASSERT_NE(modFileManagement::FindDevice(" resistor "), nullptr);
    EXPECT_EQ(modFileManagement::FindDevice("Resistor")->ComponentName, "RESISTOR");
    EXPECT_EQ(modFileManagement::FindDevice("RESISTORS"), nullptr);
    EXPECT_TRUE(CComponentTable::ComponentExists("resistor"));
    EXPECT_EQ(modGlobals::GetDeviceSideName("resistor", 1), "A");
}

// A connector spelt in other letters is the same connector wherever a check
// takes it with a pin: "j3/1" beside "J3/1" is the pin used again, J3's pin
// count holds for rows of j3, and the same switch name on j3 and J3 is the
// same switch. Each check answers alike from the scan and from the index a
// paste checks its rows against.
TEST_F(NameLookups, AConnectorWithItsPinIsFoundWhateverTheConnectorsLetters)
{
    auto& pinTable = *net->PinTable;
    const QVariant newRow(0);
    const struct {
        const char* what;
        std::function<void()> rows;
        std::function<qint32()> check;
        qint32 code;
    } cases[] = {
        {"pin used again", [&] { pins({{"J3", "1", "W2"}}); },
         [&] { return pinTable.CheckField(CPinTable::colPin, QString("1"), 1, newRow, QString("j3")); },
         CPinTable::codeDouble},
        {"pin beyond J3's count", [&] { pins({{"j3", "1", "W2"}, {" J3", "2", "W2"}}); },
         [&] { return pinTable.CheckField(CPinTable::colPin, QString("3"), 1, newRow, QString("J3")); },
         modDataValidation::TooManyPins},
        {"pin unconnected elsewhere", [&] { pins({{"J3", "1", "(none)"}}); },
         [&] { return pinTable.CheckField(CPinTable::colPin, QString("1"), 1, newRow, QString(" j3")); },
         modDataValidation::PinUnconnectedElsewhere},
        {"connector, pin and wire again", [&] { pins({{"J3", "1", "W2"}}); },
         [&] {
             return pinTable.CheckField(CPinTable::colWire, QString("w2"), 1, newRow, QString("j3"), QString("1"));
         },
         modDataValidation::ConnectorPinWireExists},
        {"pin with a wire marked unconnected", [&] { pins({{"J3", "1", "W2"}}); },
         [&] {
             return pinTable.CheckField(CPinTable::colWire, QString("(none)"), 1, newRow, QString("j3"),
                                        QString("1"));
         },
         modDataValidation::PinHasWire},
        {"group pin again", [&] { testsupport::SetRows(*net->GroupTable, {{"G1", "J3", "1"}}); },
         [&] { return net->GroupTable->CheckField(CGroupTable::colPin, QString("1"), 1, newRow, QString("j3")); },
         modDataValidation::DuplicateConnectorPin},
        {"group pin beyond J3's count",
         [&] { testsupport::SetRows(*net->GroupTable, {{"G1", "J3", "1"}, {"G1", "J3", "2"}}); },
         [&] { return net->GroupTable->CheckField(CGroupTable::colPin, QString("3"), 1, newRow, QString("j3")); },
         modDataValidation::TooManyPins},
        {"fixture pin again", [&] { testsupport::SetRows(*net->FixtureTable, {{"0-000", "J3", "1"}}); },
         [&] { return net->FixtureTable->CheckField(CFixtureTable::colPin, QString("1"), 1, newRow, QString("j3")); },
         modDataValidation::DuplicateConnectorPin},
        {"switch name again", [&] { testsupport::SetRows(*net->SwitchesTable, {{"J3", "DS1", "COM"}}); },
         [&] {
             return net->SwitchesTable->CheckField(CSwitchesTable::colSwitchName, QString("DS1"), 1, newRow,
                                                   QString("j3"));
         },
         modDataValidation::DuplicateSwitchName},
        {"reversible pin again", [&] { testsupport::SetRows(*net->ReverseTable, {{1, "J3", "1", "J3", "2"}}); },
         [&] {
             return net->ReverseTable->CheckField(CReverseTable::colPin1, QString("1"), 1, newRow, QString("j3"),
                                                  QString("J3"), QString("2"));
         },
         modDataValidation::DuplicateConnectorPin},
        {"reversible pair of one pin", [] {},
         [&] {
             return net->ReverseTable->CheckField(CReverseTable::colPin1, QString("2"), 1, newRow, QString("j3"),
                                                  QString("J3"), QString("2"));
         },
         modDataValidation::DuplicateConnectorPin},
    };
    for (const bool indexed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (indexed ? " (indexed)" : ""));
            for (CTable* t : {static_cast<CTable*>(net->PinTable.get()), static_cast<CTable*>(net->GroupTable.get()),
                              static_cast<CTable*>(net->FixtureTable.get()),
                              static_cast<CTable*>(net->SwitchesTable.get()),
                              static_cast<CTable*>(net->ReverseTable.get())})
                t->ReDimGrid(0, t->gridColumns);
            c.rows();
            std::optional<modDataValidation::MatchIndexScope> scope;
            if (indexed) scope.emplace();
            EXPECT_EQ(c.check(), c.code);
        }
    }
}

// The test point of a connector pin is found whatever letters the connector
// is spelt in.
TEST_F(NameLookups, TheTestPointOfAPinIsFoundWhateverTheConnectorsLetters)
{
    testsupport::SetRows(*net->FixtureTable, {{"0-000", "J4", "1"}, {"0-007", "J3", "1"}});
    EXPECT_EQ(net->FixtureTable->GetMuxPoint(QString(" j3"), QString("1")), "0-007");
    EXPECT_EQ(net->FixtureTable->GetMuxPoint(QString("J33"), QString("1")), "NONE");
}
