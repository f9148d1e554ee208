// The check of a sequence line's parameter, by the command's type in the
// built-in command list, and the netlist names a netlist command accepts:
// the program's netlists in any case, the manual netlists of the code table
// exactly as written.
#include "model/CCodeTable.h"
#include "model/CNetList.h"
#include "model/CSequenceTable.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <gtest/gtest.h>

namespace {

// The ports member is built with the fixture object, so the fake ports exist before SetUp runs and
// last until after TearDown.
class SequenceCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model is global, so what an earlier test left has to go first. The main netlist must
        // exist before the command list is loaded, because loading fills that netlist's table and
        // fails without it.
        modGlobals::ResetState();
        testsupport::MakeMainNetlist();
        // 6 reports success. A failed ASSERT here ends SetUp, and GoogleTest then skips the test
        // body, so no parameter is checked against a missing command list.
        ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 6);
        testsupport::AddNetlist(QStringLiteral("HARNESS"), 1);
        CNetList* manual = testsupport::AddNetlist(QStringLiteral("MANUAL NETLISTS"), 2);
        // Relay fills two rows so that a count of rows differs from a count of names. The blank
        // after LAMPS shows that stored names are trimmed before they are compared.
        testsupport::SetRows(*manual->CodeTable, {{"Relay", "NET", "1 2"}, {"Relay", "RESM", "3"}, {"LAMPS ", "BLK", ""}});
    }
    void TearDown() override { modGlobals::ResetState(); }
    testsupport::FakePorts ports;
};

struct ParameterCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters and digits or underscores.
    const char* name;
    const char* command;
    const char* parameter;
    const char* message;  // "" = accepted
};

class ParameterCheck : public SequenceCheckTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ParameterCheck, GivesTheMessageOfItsCommandType)
{
    const ParameterCase& c = GetParam();
    EXPECT_EQ(CSequenceTable::CheckParameter(c.command, c.parameter), QString::fromLatin1(c.message));
}

// Branch targets run from 1 to 1024 in at most four characters: 1024 passes, while 01024 has the
// same value but five characters and is refused. Bounds belong to the command, not to its type, so
// DBNZS takes 0 where GOTO does not. For AUTO, a bare PATTERN and a wrong pattern number give
// different messages. A command that takes no parameter and one that the list does not hold both
// give no message.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParameterCheck,
    ::testing::Values(
        ParameterCase{"BranchBelowItsRange", "GOTO", "0", "Enter a Numeric Value From 1 to 1024"},
        ParameterCase{"BranchAtTheTop", "GOTO", "1024", ""},
        ParameterCase{"BranchNotANumber", "GOSUB", "END", "Enter a Numeric Value From 1 to 1024"},
        ParameterCase{"BranchEmpty", "GOTO", "", "Enter a Numeric Value From 1 to 1024"},
        ParameterCase{"FiveCharactersAlthoughInRange", "GOTO", "01024", "Enter a Numeric Value From 1 to 1024"},
        ParameterCase{"CountDownFromZero", "DBNZS", "0", ""},
        ParameterCase{"MessageInRange", "MESSAGE", "1023", ""},
        ParameterCase{"PrinterMessageAboveItsRange", "PMESSAGE", "128", "Enter a Numeric Value From 0 to 127"},
        ParameterCase{"NumberCommand", "DELAY", "1024", "Enter a Numeric Value From 0 to 1023"},
        ParameterCase{"CommandInOtherCase", "delay", "5", ""},
        ParameterCase{"MainInLowerCase", "TEST", "main", ""},
        ParameterCase{"TabNameInOtherCase", "SHORT", " harness ", ""},
        ParameterCase{"UnknownNetlist", "TEST", "NOWHERE", "Enter Valid Netlist name"},
        ParameterCase{"ManualNetlistAsWritten", "TEST", "Relay", ""},
        ParameterCase{"ManualNetlistTrimmed", "TEST", "LAMPS", ""},
        // A manual netlist is named only as its rows spell it.
        ParameterCase{"ManualNetlistInOtherCase", "TEST", "RELAY", "Enter Valid Netlist name"},
        ParameterCase{"ManualNetlistInOtherCaseTrimmed", "CONTINUITY", " relay ", "Enter Valid Netlist name"},
        ParameterCase{"ManualNetlistOfBlanksInOtherCase", "AUTO", "Lamps", "Enter Valid Netlist name"},
        ParameterCase{"ManualNetlistsItself", "TEST", "MANUAL NETLISTS", "Enter Valid Netlist name"},
        ParameterCase{"ThisInAnyCase", "TEST", "tHiS", ""},
        ParameterCase{"AutoPatternOneInLowerCase", "AUTO", "pattern1", ""},
        ParameterCase{"AutoPatternWithoutNumber", "AUTO", "PATTERN",
                      "Valid entry is 'Pattern'  followed by the number 1."},
        ParameterCase{"AutoPatternTwo", "AUTO", "PATTERN2", "Pattern number must be 1."},
        ParameterCase{"AutoPatternLetter", "AUTO", "PATTERNX", "Pattern number must be 1."},
        ParameterCase{"AutoMain", "AUTO", "MAIN", ""},
        ParameterCase{"LabelEmpty", "PLABEL", "", "Enter Parameter Value"},
        ParameterCase{"LabelText", "PLABEL2", "BOX", ""},
        ParameterCase{"NoParameter", "ALARMON", "", ""},
        ParameterCase{"NotInTheList", "NOSUCH", "x", "" }),
    [](const ::testing::TestParamInfo<ParameterCase>& i) { return std::string(i.param.name); });

TEST_F(SequenceCheckTest, ManualNetlistsAreNamesOnlyWhileTheCodeTableHoldsThem)
{
    // Items count from 1 in the order SetUp adds them: main, HARNESS, MANUAL NETLISTS.
    CNetList* manual = modGlobals::g().NetlistCollection.Item(3);
    ASSERT_NE(manual, nullptr);
    // Names compared as every name is: trimmed, whatever their letters.
    EXPECT_TRUE(manual->CodeTable->HoldsManualNetlist(" Relay"));
    EXPECT_TRUE(manual->CodeTable->HoldsManualNetlist("relay"));
    EXPECT_FALSE(manual->CodeTable->HoldsManualNetlist("Relays"));
    // Rows are counted, not distinct names: Relay stands in a NET row and a RESM row, which gives
    // 2.
    EXPECT_EQ(manual->CodeTable->RowsNamed("Relay"), 2);
    EXPECT_EQ(manual->CodeTable->RowsNamed("RELAY"), 2);
    EXPECT_EQ(manual->CodeTable->RowsNamed("LAMPS"), 1);
    // A sequence line names one only as a row spells it.
    EXPECT_TRUE(manual->CodeTable->SpellsManualNetlist(" Relay "));
    // Surrounding blanks are dropped here too, but letter case counts, so relay is held by the
    // table and yet not spelled by it.
    EXPECT_FALSE(manual->CodeTable->SpellsManualNetlist("relay"));
    EXPECT_TRUE(manual->CodeTable->SpellsManualNetlist("LAMPS"));
    EXPECT_TRUE(CSequenceTable::NamesNetlist("Relay"));
    // Follows the exact spelling rule of manual names. The next line passes in lower case because
    // HARNESS is a netlist of the program itself.
    EXPECT_FALSE(CSequenceTable::NamesNetlist("RELAY"));
    EXPECT_TRUE(CSequenceTable::NamesNetlist("harness"));
    // A code table row named "MANUAL NETLISTS" makes it a manual netlist name.
    testsupport::SetRows(*manual->CodeTable, {{"MANUAL NETLISTS", "NET", ""}});
    EXPECT_TRUE(CSequenceTable::NamesNetlist("MANUAL NETLISTS"));
    // SetRows replaced the earlier rows, so Relay lost its place as a valid name at once; the
    // answer comes from the table's present rows.
    EXPECT_FALSE(CSequenceTable::NamesNetlist("Relay"));
}

}  // namespace
