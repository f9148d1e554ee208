// Rows pasted from the row clipboard meet what rows typed meet: in every
// window that pastes rows, a row typing refuses is refused pasted, with the
// same words, and stays in edit where the user can mend or drop it; only
// what a paste did not store waits on the clipboard, whatever program is
// open meanwhile.
#include "app_fixture.h"
#include "support/netlists.h"
#include "model/CColorTable.h"
#include "model/CComponentTable.h"
#include "model/CConnectorTable.h"
#include "model/CParamList.h"
#include "model/CPinTable.h"
#include "platform/grid/RowClipboardText.h"
#include "editors/tables/frmConnectorDetail.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;

namespace {

// What the user is told: the messages (scripted) and the dialogs that come
// up (an Add New dialog, closed by its Cancel as the user closes it, named
// by its title).
class Told {
public:
    explicit Told(testsupport::ScriptedPrompts& prompts) : prompts_(prompts)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs_ << d->windowTitle();
                d->reject();
            }
        });
        timer_.start();
    }
    // Everything told since the last Clear: the messages, then the dialogs.
    QStringList Said() const
    {
        QStringList out;
        for (const ports::Message& m : prompts_.shown) out << m.text;
        return out + dialogs_;
    }
    void Clear()
    {
        prompts_.shown.clear();
        dialogs_.clear();
    }

private:
    testsupport::ScriptedPrompts& prompts_;
    QStringList dialogs_;
    QTimer timer_;
};

QStringList StoredRows(const CTable& t)
{
    QStringList out;
    const RowStore& rows = t.gridarray;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        QStringList cells;
        for (int c = rows.LowerBound(2); c <= rows.UpperBound(2); ++c) cells << legacy::ToText(rows.Value(r, c));
        out << cells.join('|');
    }
    return out;
}

QString RowText(int table, const QStringList& values)
{
    QStringList data{rowclipboard::Marker, QString::number(table), QString::number(values.size())};
    return rowclipboard::ToClipboardText(data + values + QStringList{QString(), QString()});
}

// A row that typing refuses, typed and then pasted into the same window.
struct RefusedRowCase {
    const char* name;
    const char* tool;
    std::function<CTable&(CNetList&)> table;
    // The program around it (settings, other tables) and the window's rows.
    std::function<void(CNetList&)> prepare;
    // The row as typed, its visible cells one by one.
    QStringList typed;
    // What typing it tells the user, and the grid column it stops in.
    QStringList told;
    int column;
    // The row on the clipboard: the window's row copied (its bookmark), or,
    // when 0, these values as another program puts rows there (after a row
    // of the window was copied, which turns Paste on).
    int copied;
    QStringList pasted = {};
    // The grid column a paste stops in where it differs: a row pasted is
    // checked whole, a row typed cell by cell as it is typed.
    int pastedColumn = -1;
};

void PrintTo(const RefusedRowCase& c, std::ostream* os) { *os << c.name; }

class PastedRows : public apptest::AppTest {};

class PastedLikeTyped : public PastedRows, public ::testing::WithParamInterface<RefusedRowCase> {};

}  // namespace

TEST_P(PastedLikeTyped, ARowTypingRefusesIsRefusedPastedWithTheSameWords)
{
    const RefusedRowCase& c = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Refused.tvf");
    showMainWindow();
    c.prepare(*g.MainNetlist);
    modGlobals::ClearDataChanged();
    CTable& table = c.table(*g.MainNetlist);
    const QStringList before = StoredRows(table);
    trigger(c.tool);
    auto* w = dynamic_cast<TableEditorTemplate*>(table.TableForm.get());
    ASSERT_NE(w, nullptr);
    Told told(prompts());

    // Typed into the add-new row, cell by cell, until the program says no.
    w->TDBGrid1->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    for (const QString& cell : c.typed) {
        Type(cell);
        Press(Qt::Key_Tab);
        if (!told.Said().isEmpty()) break;
    }
    const QStringList typedSaid = told.Said();
    EXPECT_EQ(typedSaid, c.told) << "typed";
    EXPECT_EQ(w->grid().col(), c.column) << "typed";
    MainWindowActiveAgain();
    for (int i = 0; i < 3 && w->EditPending(); ++i) Press(Qt::Key_Escape);
    ASSERT_FALSE(w->EditPending());
    ASSERT_EQ(StoredRows(table), before);

    // The same row pasted at the add-new row.
    told.Clear();
    ClickRowSelector(w, c.copied > 0 ? c.copied : 1);
    trigger("ID_Copy");
    if (c.copied == 0) ports_->clipboard->text = RowText(table.TableIndex, c.pasted);
    w->TDBGrid1->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    trigger("ID_Paste");
    EXPECT_EQ(told.Said(), typedSaid) << "pasted";
    // The refused row stays in edit at the cell refused, and on the clipboard.
    EXPECT_TRUE(w->EditPending());
    EXPECT_EQ(w->grid().col(), c.pastedColumn >= 0 ? c.pastedColumn : c.column) << "pasted";
    EXPECT_TRUE(tools->Tool("ID_Paste")->isEnabled());
    MainWindowActiveAgain();
    for (int i = 0; i < 3 && w->EditPending(); ++i) Press(Qt::Key_Escape);
    EXPECT_FALSE(w->EditPending());
    EXPECT_EQ(StoredRows(table), before);
    EXPECT_TRUE(tools->Tool("ID_Paste")->isEnabled());
}

namespace {

CTable& Pins(CNetList& n) { return *n.PinTable; }
CTable& Groups(CNetList& n) { return *n.GroupTable; }
CTable& Fixture(CNetList& n) { return *n.FixtureTable; }
CTable& Connectors(CNetList& n) { return *n.ConnectorTable; }
CTable& Wires(CNetList& n) { return *n.WireTable; }
CTable& Splices(CNetList& n) { return *n.SpliceTable; }
CTable& Components(CNetList& n) { return *n.ComponentTable; }
CTable& Reversible(CNetList& n) { return *n.ReverseTable; }
CTable& Messages(CNetList& n) { return *n.MessageTable; }
CTable& Colours(CNetList& n) { return *n.ColorTable; }

void TwoConnectors(CNetList& n)
{
    testsupport::SetRows(*n.ConnectorTable, {{"J1", 4, 0, "", "", ""}, {"J2", 4, 0, "", "", ""}});
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Windows, PastedLikeTyped,
    ::testing::Values(
        RefusedRowCase{"PinsRowThere", "ID_Pins", Pins,
                       [](CNetList& n) {
                           TwoConnectors(n);
                           testsupport::SetRows(*n.WireTable, {{"W2", "(none)", "(none)"}});
                           testsupport::SetRows(*n.PinTable, {{"J1", "2", "W2"}});
                       },
                       {"J1", "2", "W2"}, {"Connector/Pin/Wire Exists!"}, CPinTable::colWire, 1},
        RefusedRowCase{"PinsWireEndedTwice", "ID_Pins", Pins,
                       [](CNetList& n) {
                           TwoConnectors(n);
                           testsupport::SetRows(*n.WireTable, {{"W2", "(none)", "(none)"}});
                           testsupport::SetRows(*n.PinTable, {{"J1", "1", "W2"}, {"J1", "2", "W2"}});
                       },
                       {"J2", "3", "W2"}, {"Wire Can Not Appear More than Twice!"}, CPinTable::colWire, 0,
                       {"J2", "3", "W2"}},
        RefusedRowCase{"PinsPinUnconnectedElsewhere", "ID_Pins", Pins,
                       [](CNetList& n) {
                           TwoConnectors(n);
                           testsupport::SetRows(*n.WireTable, {{"W4", "(none)", "(none)"}});
                           testsupport::SetRows(*n.PinTable, {{"J1", "3", "(none)"}});
                       },
                       {"J1", "3", "W4"}, {"Connector/Pin is Unconnected Elsewhere!"}, CPinTable::colPin, 0,
                       {"J1", "3", "W4"}},
        RefusedRowCase{"GroupsConnectorPinThere", "ID_Groups", Groups,
                       [](CNetList& n) {
                           TwoConnectors(n);
                           n.ColorTable->AddNewColor("RED");
                           testsupport::SetRows(*n.GroupTable, {{"G1", "J1", "1", "RED", "RED"}});
                       },
                       {"G2", "J1", "1"}, {"No Duplicate Connector/Pin Designations!"}, 2, 0,
                       {"G2", "J1", "1", "RED", "RED"}},
        RefusedRowCase{"FixtureConnectorPinThere", "ID_Fixture", Fixture,
                       [](CNetList& n) {
                           TwoConnectors(n);
                           testsupport::SetRows(*n.FixtureTable, {{"0-001", "J1", "1"}});
                       },
                       {"0-002", "J1", "1"}, {"No Duplicate Connector/Pin Designations!"}, 2, 0,
                       {"0-002", "J1", "1"}},
        RefusedRowCase{"ConnectorsTheCommonsName", "ID_Connectors", Connectors,
                       [](CNetList& n) {
                           modGlobals::g().ParamList->SetVal("Switches", 1);
                           TwoConnectors(n);
                       },
                       {"0"},
                       {"Connector 0 is reserved for designating a common\r\n"
                        "(with the Pin named \"COM\") when using One Common for All Switches.\r\n"
                        "Please enter a different Connector name."},
                       CConnectorTable::colConnector, 0, {"0", "4", "0", "", "", ""}},
        RefusedRowCase{"WiresNameThere", "ID_Wires", Wires,
                       [](CNetList& n) { testsupport::SetRows(*n.WireTable, {{"W1", "(none)", "(none)"}}); },
                       {"W1"}, {"Value already Exists! Enter a unique value."}, 0, 1},
        RefusedRowCase{"SplicesWireMissing", "ID_Splices", Splices,
                       [](CNetList& n) { testsupport::SetRows(*n.SpliceTable, {{1, "W9"}}); }, {"1", "W9"},
                       {"Add New Wire"}, 1, 1},
        RefusedRowCase{"ComponentsWireMissing", "ID_Components", Components,
                       [](CNetList& n) {
                           CComponent device;
                           device.ComponentName = "RES";
                           modGlobals::g().DeviceList.append(device);
                           testsupport::SetRows(*n.WireTable, {{"W1", "(none)", "(none)"}});
                           testsupport::SetRows(*n.ComponentTable, {{"RES", 1, "W1", "W8", "", "", "", 1, 0, 0}});
                       },
                       {"RES", "2", "W1", "W8"}, {"Add New Wire"}, 3, 1},
        // The row's own two wire ends count with the others: W1 ends on a
        // pin already, and a component from W1 to W1 would give it three.
        // Typed, the second wire is refused; pasted, the row stands whole
        // and its first wire meets the second.
        RefusedRowCase{"ComponentsBothEndsOnAWireEndedOnce", "ID_Components", Components,
                       [](CNetList& n) {
                           CComponent device;
                           device.ComponentName = "RES";
                           modGlobals::g().DeviceList.append(device);
                           TwoConnectors(n);
                           testsupport::SetRows(*n.WireTable, {{"W1", "(none)", "(none)"}, {"W2", "(none)", "(none)"}});
                           testsupport::SetRows(*n.PinTable, {{"J1", "1", "W1"}});
                           testsupport::SetRows(*n.ComponentTable, {{"RES", 1, "W2", "W2", "", "", "", 1, 0, 0}});
                       },
                       {"RES", "2", "W1", "W1"}, {"Wire Can Not Appear More than Twice!"}, 3, 0,
                       {"RES", "2", "W1", "W1", "", "", "", "1"}, 2},
        RefusedRowCase{"ReversiblePairsConnectorPinThere", "ID_ReversiblePairs", Reversible,
                       [](CNetList& n) {
                           TwoConnectors(n);
                           testsupport::SetRows(*n.ReverseTable, {{1, "J1", "1", "J2", "1"}});
                       },
                       {"2", "J1", "1"}, {"No Duplicate Connector/Pin Designations!"}, 2, 0,
                       {"2", "J1", "1", "J2", "2"}},
        RefusedRowCase{"MessagesNumberThere", "ID_Messages", Messages,
                       [](CNetList& n) { testsupport::SetRows(*n.MessageTable, {{10, "START"}}); }, {"10"},
                       {"Value already Exists! Enter a unique value."}, 0, 1},
        RefusedRowCase{"ColoursNameThere", "ID_Colors", Colours,
                       [](CNetList& n) {
                           n.ColorTable->ReDimGrid(0, n.ColorTable->gridColumns);
                           n.ColorTable->AddNewColor("RED");
                       },
                       {"2", "RED"}, {"Value already Exists! Enter a unique value."}, 1, 0, {"2", "RED"}}),
    [](const ::testing::TestParamInfo<RefusedRowCase>& i) { return std::string(i.param.name); });

namespace {

// Rows pasted into a Pins window.
class PinRowsPasted : public PastedRows {
protected:
    // MAIN's Pins window with connector J1, wires W1 to W3 and pins rows.
    TableEditorTemplate* PinsWindow(std::initializer_list<QVariantList> rows)
    {
        CNetList& m = *modGlobals::g().MainNetlist;
        testsupport::SetRows(*m.ConnectorTable, {{"J1", 8, 0, "", "", ""}});
        testsupport::SetRows(*m.WireTable,
                             {{"W1", "(none)", "(none)"}, {"W2", "(none)", "(none)"}, {"W3", "(none)", "(none)"}});
        testsupport::SetRows(*m.PinTable, rows);
        trigger("ID_Pins");
        return dynamic_cast<TableEditorTemplate*>(m.PinTable->TableForm.get());
    }
    void PasteAtTheEnd(TableEditorTemplate* w)
    {
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        trigger("ID_Paste");
    }
    static QStringList PinRows()
    {
        QStringList out;
        const CTable& t = *modGlobals::g().MainNetlist->PinTable;
        for (int r = 1; r <= t.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << legacy::ToText(t.gridarray.Value(r, c));
            out << cells.join(' ');
        }
        out.sort();
        return out;
    }
};

}  // namespace
namespace {

class PastedIntoAnotherNetlist : public apptest::InMainWindowFrame<PinRowsPasted> {};

}  // namespace

// A row cut and pasted into another netlist lacking its connector, where
// Add New Connector stores the connector under another name the user gave
// it: the row pasted takes that name, as a typed one does; the row cut is
// not that row, and it stays on the clipboard, Paste on, for MAIN's window.
TEST_F(PastedIntoAnotherNetlist, ARowStoredUnderAnotherNameLeavesTheRowCutOnTheClipboard)
{
    auto& g = modGlobals::g();
    NewProgram("Renamed.tvf");
    showMainWindow();
    TableEditorTemplate* w = PinsWindow({{"J1", "1", "W1"}, {"J1", "2", "(none)"}});
    ASSERT_NE(w, nullptr);
    ClickRowSelector(w, 2);
    trigger("ID_Cut");
    const QString cut = ports_->clipboard->text;
    ASSERT_EQ(PinRows(), QStringList{"J1 1 W1"});

    QString other = "OTHER";
    ASSERT_NE(modNetlistTabs::AddNetlist(other), nullptr);
    trigger("ID_Pins");
    auto* t = dynamic_cast<TableEditorTemplate*>(g.CurrentNetlist->PinTable->TableForm.get());
    ASSERT_NE(t, nullptr);
    WhenShown<frmConnectorDetail>([](frmConnectorDetail& d) {
        d.txtDataBox[CConnectorTable::colConnector]->setText("J9");
        d.txtDataBox[CConnectorTable::colNumPins]->setText("4");
        d.cmdOK->click();
    });
    prompts().shown.clear();
    PasteAtTheEnd(t);
    MainWindowActiveAgain();
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    ASSERT_EQ(g.CurrentNetlist->PinTable->RowCount(), 1);
    EXPECT_EQ(legacy::ToText(g.CurrentNetlist->PinTable->gridarray.Value(1, CPinTable::colConnector)), "J9");
    EXPECT_FALSE(t->EditPending());
    EXPECT_TRUE(tools->Tool("ID_Paste")->isEnabled());
    EXPECT_EQ(ports_->clipboard->text, cut);

    ClickTab("MAIN");
    w->TDBGrid1->setFocus();
    PasteAtTheEnd(w);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(PinRows(), (QStringList{"J1 1 W1", "J1 2 (none)"}));
    EXPECT_FALSE(tools->Tool("ID_Paste")->isEnabled());
}


namespace {

class RowsLeftByAPaste : public PinRowsPasted {};

}  // namespace

// Three rows pasted (put on the clipboard by another program: a window
// copies one row at a time), the second refused: the first is stored, and
// only the second and third wait on the clipboard; Escape gives the refused
// row up, and the next Paste stores those two, the first not a second time.
TEST_F(RowsLeftByAPaste, OnlyTheRowsNotStoredWaitForTheNextPaste)
{
    auto& g = modGlobals::g();
    NewProgram("Partial.tvf");
    showMainWindow();
    // J1 2 W2 is there, where a pasted J1 2 W2 is refused.
    TableEditorTemplate* w = PinsWindow({{"J1", "2", "W2"}});
    ASSERT_NE(w, nullptr);
    ClickRowSelector(w, 1);
    trigger("ID_Copy");
    ports_->clipboard->text = RowText(tblPin, {"J1", "1", "W1", "J1", "2", "W2", "J1", "3", "W3"});

    prompts().shown.clear();
    PasteAtTheEnd(w);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "Connector/Pin/Wire Exists!");
    EXPECT_TRUE(w->EditPending());
    EXPECT_TRUE(tools->Tool("ID_Paste")->isEnabled());
    EXPECT_EQ(ports_->clipboard->text, RowText(tblPin, {"J1", "2", "W2", "J1", "3", "W3"}));
    Press(Qt::Key_Escape);
    ASSERT_FALSE(w->EditPending());
    EXPECT_EQ(PinRows(), (QStringList{"J1 1 W1", "J1 2 W2"}));
    EXPECT_TRUE(tools->Tool("ID_Paste")->isEnabled());

    // The row in the way goes; the next Paste stores the two rows left.
    ClickRowSelector(w, 1);
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_DeleteLine");
    ASSERT_EQ(PinRows(), QStringList{"J1 1 W1"});
    prompts().shown.clear();
    PasteAtTheEnd(w);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_FALSE(w->EditPending());
    EXPECT_EQ(PinRows(), (QStringList{"J1 1 W1", "J1 2 W2", "J1 3 W3"}));
    EXPECT_FALSE(tools->Tool("ID_Paste")->isEnabled());
    EXPECT_TRUE(g.DataChanged);
}

namespace {

struct OpenRoad {
    const char* name;
    // Opens a program after the one the row was cut from was closed.
    std::function<void(apptest::AppTest&)> open;
};

void PrintTo(const OpenRoad& r, std::ostream* os) { *os << r.name; }

class ACutRowOverClose : public PinRowsPasted, public ::testing::WithParamInterface<OpenRoad> {
public:
    using PinRowsPasted::NewProgram;
    using PinRowsPasted::path;
    using PinRowsPasted::prompts;
    using PinRowsPasted::trigger;
};

}  // namespace

// A row cut, and the program saved and closed: with no program open Paste
// is off; once a program is open again (New, or Open of the program the row
// was cut from) Paste is on and puts the row into its Pins window.
TEST_P(ACutRowOverClose, WaitsForThePasteInTheNextProgram)
{
    auto& g = modGlobals::g();
    NewProgram("Cut.tvf");
    showMainWindow();
    TableEditorTemplate* w = PinsWindow({{"J1", "1", "W1"}, {"J1", "2", "W2"}});
    ASSERT_NE(w, nullptr);
    ClickRowSelector(w, 2);
    trigger("ID_Cut");
    ASSERT_EQ(PinRows(), QStringList{"J1 1 W1"});
    ASSERT_TRUE(tools->Tool("ID_Paste")->isEnabled());

    prompts().answers.enqueue(ports::Answer::Yes);  // save the changes
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    EXPECT_FALSE(tools->Tool("ID_Paste")->isEnabled());

    GetParam().open(*this);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(tools->Tool("ID_Paste")->isEnabled());
    if (!tools->Tool("ID_Paste")->isEnabled()) return;
    w = PinsWindow({{"J1", "1", "W1"}});
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();
    PasteAtTheEnd(w);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(PinRows(), (QStringList{"J1 1 W1", "J1 2 W2"}));
    EXPECT_FALSE(tools->Tool("ID_Paste")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ACutRowOverClose,
    ::testing::Values(OpenRoad{"New", [](apptest::AppTest& a) { static_cast<ACutRowOverClose&>(a).NewProgram("Next.tvf"); }},
                      OpenRoad{"Open",
                               [](apptest::AppTest& a) {
                                   auto& t = static_cast<ACutRowOverClose&>(a);
                                   t.prompts().fileNames.enqueue(t.path("Programs/Cut.tvf"));
                                   t.trigger("ID_Open");
                               }}),
    [](const ::testing::TestParamInfo<OpenRoad>& i) { return std::string(i.param.name); });

