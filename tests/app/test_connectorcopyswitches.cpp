// Copy Table from Other Tab and Copy Table from Other File of the Connectors
// table bring the switches of the connectors they copy: the other tab's (or
// the other file's netlist's) switch rows of each connector copied take the
// place of this netlist's rows of it, as a pasted connector comes with its
// switch rows. The copies used to bring "M2" with one switch and no switch
// row, which the compile took without a word, so the switch was never
// tested. The rows stay through a save and a read.
#include "app_fixture.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CParamList.h"
#include "programfile/modNetlists.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace {

struct SwitchCopy {
    const char* name;
    const char* from;  // the tab copied from
    const char* into;  // the tab copied into
    // The connectors and switches of the netlist copied from, and of the one
    // copied into, before the copy.
    std::vector<QVariantList> fromConnectors, fromSwitches, intoConnectors, intoSwitches;
    // The switch rows of the netlist copied into afterwards, "M2|W01|COM".
    QStringList switches;
};

void PrintTo(const SwitchCopy& c, std::ostream* os) { *os << c.name; }

class ConnectorCopySwitches : public apptest::InMainWindowFrame<>, public ::testing::WithParamInterface<SwitchCopy> {
protected:
    // A new program of switches with the netlists A and B.
    void SwitchesProgram(const char* name)
    {
        NewProgram(name);
        modGlobals::g().ParamList->SetVal("Switches", 1);
        for (const char* netlist : {"A", "B"}) {
            QString n = QString::fromLatin1(netlist);
            ASSERT_NE(modNetlistTabs::AddNetlist(n), nullptr);
        }
    }
    // The netlist copied into in front with its connector and switch windows
    // open (the latter shows the rows the copy brings); the user will say the
    // rows going with connectors the copy takes away may go.
    void ReadyToCopy(CNetList* into)
    {
        const SwitchCopy& c = GetParam();
        testsupport::SetRowsOf(*into->ConnectorTable, c.intoConnectors);
        testsupport::SetRowsOf(*into->SwitchesTable, c.intoSwitches);
        showMainWindow();
        ClickTab(c.into);
        ASSERT_EQ(modGlobals::g().CurrentNetlist, into);
        trigger("ID_Switches");
        trigger("ID_Connectors");
        prompts().answers.enqueue(ports::Answer::OK);
    }
    // The switch rows of the netlist copied into are the case's, shown and
    // kept through a save and a read.
    void ExpectTheCasesSwitches();
};

void ConnectorCopySwitches::ExpectTheCasesSwitches()
{
    const SwitchCopy& c = GetParam();
    CNetList* into = modNetlists::GetNetlist(c.into);
    ASSERT_NE(into, nullptr);
    const QString index = QString::number(into->netlistIndex());
    QStringList expected;
    for (const QString& row : c.switches) expected << row + "||" + index;
    const auto switchRows = [&] {
        QStringList out;
        for (const QString& row : testsupport::JoinedRows(into->SwitchesTable->gridarray, 5)) {
            QStringList cells = row.split('|');
            cells[CSwitchesTable::colSequenceNum] = QString();
            out << cells.join('|');
        }
        return out;
    };
    EXPECT_EQ(switchRows(), expected);
    QStringList shown;
    for (const QString& row : c.switches) shown << row.section('|', 1, 1);
    EXPECT_EQ(Shown(*into->SwitchesTable, CSwitchesTable::colSwitchName), shown);

    // Saved and read again, the rows are the program's.
    SaveCloseReopen();
    into = modNetlists::GetNetlist(c.into);
    ASSERT_NE(into, nullptr);
    EXPECT_EQ(switchRows(), expected);
}

}  // namespace

TEST_P(ConnectorCopySwitches, TheSwitchRowsComeWithTheirConnectors)
{
    const SwitchCopy& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SwitchesProgram("Switches.tvf"));
    CNetList* from = modNetlists::GetNetlist(c.from);
    CNetList* into = modNetlists::GetNetlist(c.into);
    ASSERT_TRUE(from && into);
    testsupport::SetRowsOf(*from->ConnectorTable, c.fromConnectors);
    testsupport::SetRowsOf(*from->SwitchesTable, c.fromSwitches);
    const QStringList fromSwitches = testsupport::JoinedRows(from->SwitchesTable->gridarray, 5);
    ASSERT_NO_FATAL_FAILURE(ReadyToCopy(into));

    bool chosen = false;
    ChooseNetlistWhenShown<frmCopyDetail>(QString::fromLatin1(c.from), &chosen);
    trigger("ID_CopyTablefromOtherTab");
    ASSERT_TRUE(chosen);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    prompts().answers.clear();
    EXPECT_EQ(testsupport::JoinedRows(from->SwitchesTable->gridarray, 5), fromSwitches)
        << "the tab copied from changed";
    ExpectTheCasesSwitches();
}

// Copy Table from Other File: the netlist of the other program file holds
// what the tab copied from holds above.
TEST_P(ConnectorCopySwitches, FromOtherFileTheSwitchRowsComeWithTheirConnectors)
{
    const SwitchCopy& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SwitchesProgram("Source.tvf"));
    CNetList* from = modNetlists::GetNetlist(c.from);
    ASSERT_NE(from, nullptr);
    testsupport::SetRowsOf(*from->ConnectorTable, c.fromConnectors);
    testsupport::SetRowsOf(*from->SwitchesTable, c.fromSwitches);
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    ASSERT_FALSE(modGlobals::g().DataChanged);

    ASSERT_NO_FATAL_FAILURE(SwitchesProgram("Switches.tvf"));
    CNetList* into = modNetlists::GetNetlist(c.into);
    ASSERT_NE(into, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReadyToCopy(into));
    prompts().shown.clear();
    prompts().fileNames.enqueue(path("Programs/Source.tvf"));
    bool chosen = false;
    ChooseNetlistWhenShown<frmImportDetail>(QString::fromLatin1(c.from), &chosen);
    trigger("ID_CopyTablefromOtherFile");
    ASSERT_TRUE(chosen);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    prompts().answers.clear();
    for (const ports::Message& m : prompts().shown)
        EXPECT_FALSE(m.text.contains("not copied")) << m.text.toStdString() << "\n" << m.detail.toStdString();
    ExpectTheCasesSwitches();
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ConnectorCopySwitches,
    ::testing::Values(
        SwitchCopy{"IntoANetlistWithoutConnectors",
                   "A",
                   "B",
                   {{"M2", 4, 1, 0, 0, ""}, {"M3", 4, 0, 0, 0, ""}},
                   {{"M2", "W01", "COM"}},
                   {},
                   {},
                   {"M2|W01|COM"}},
        SwitchCopy{"TheCopiedConnectorsRowsReplaced",
                   "A",
                   "B",
                   {{"M2", 4, 2, 0, 0, ""}, {"J1", 4, 1, 0, 0, ""}},
                   {{"J1", "S1", "C1"}, {"M2", "W01", "COM"}, {"M2", "W02", "COM"}},
                   {{"M2", 4, 1, 0, 0, ""}, {"K5", 4, 1, 0, 0, ""}},
                   {{"K5", "DS1", ""}, {"M2", "DS1", ""}},
                   {"J1|S1|C1", "M2|W01|COM", "M2|W02|COM"}},
        SwitchCopy{"OnlyTheRowsOfConnectorsCopied",
                   "A",
                   "B",
                   {{"M2", 4, 1, 0, 0, ""}},
                   {{"ZZ", "X1", ""}, {"M2", "W01", "COM"}},
                   {},
                   {},
                   {"M2|W01|COM"}},
        SwitchCopy{"NamesAsTheConnectorsSpellThem",
                   "A",
                   "B",
                   {{"M2", 4, 1, 0, 0, ""}},
                   {{"m2", "W01", "COM"}},
                   {{"M2", 4, 1, 0, 0, ""}},
                   {{"M2", "DS1", ""}},
                   {"m2|W01|COM"}},
        SwitchCopy{"ConnectorsWithoutSwitches",
                   "A",
                   "B",
                   {{"M2", 4, 0, 0, 0, ""}},
                   {},
                   {{"M2", 4, 1, 0, 0, ""}},
                   {{"M2", "DS1", ""}},
                   {}},
        SwitchCopy{"FromANetlistIntoMain",
                   "B",
                   "MAIN",
                   {{"M2", 4, 1, 0, 0, ""}},
                   {{"M2", "W01", "COM"}},
                   {{"M2", 4, 0, 0, 0, ""}},
                   {},
                   {"M2|W01|COM"}}),
    [](const auto& info) { return std::string(info.param.name); });
