// The feature codes' working copy and the Feature Codes dialog without
// widgets: reading FeatureCodeList, the commands, and the strings OK writes.
#include "model/CNetList.h"
#include "support/netlists.h"
#include "zevwindows/FeatureCodes.h"

#include <gtest/gtest.h>

namespace {

const QStringList kNetlists{"MAIN", "DOORS", "SEATS"};

}  // namespace

TEST(FeatureCodes, NamesDifferingOnlyInCaseAreTwoCodes)
{
    FeatureCodes codes;
    codes.Add("abc", nullptr, "abc");
    codes.Add("ABC", nullptr, "ABC");
    codes.Add("", nullptr);
    EXPECT_EQ(codes.Count(), 3);
    codes.Item("abc").GetNetlists().Add("MAIN", "MAIN");
    EXPECT_EQ(codes.Item("ABC").GetNetlists().Count(), 0);
    // The same empty set on every later read.
    EXPECT_EQ(&codes.Item("ABC").GetNetlists(), &codes.Item("ABC").GetNetlists());
    codes.Rename("abc", "x");
    EXPECT_EQ(codes.Item(3).Name, "x");
    EXPECT_EQ(codes.Item("x").GetNetlists().Count(), 1);
    codes.Remove("ABC");
    EXPECT_EQ(codes.Count(), 2);
    EXPECT_EQ(codes.Item(1).Name, "");
    EXPECT_THROW(codes.Item("abc"), FeatureCodeError);
    EXPECT_THROW(codes.Add("x", nullptr, "x"), FeatureCodeError);
    EXPECT_THROW(codes.Rename("x", "x"), FeatureCodeError);
}

TEST(FeatureCodes, OkWritesEachCodeWithItsMarkedNetlists)
{
    FeatureCodeEditor e;
    e.Load({}, kNetlists);
    EXPECT_EQ(e.Current(), -1);
    EXPECT_TRUE(e.ToList().isEmpty());
    EXPECT_EQ(e.AddNew(), "FeatureCode1");
    EXPECT_TRUE(e.SetMark(0, true));
    EXPECT_TRUE(e.SetMark(1, true));
    EXPECT_FALSE(e.SetMark(1, true));
    EXPECT_EQ(e.ToList(), QStringList{"FeatureCode1,MAIN,DOORS"});
    e.CheckAll();
    EXPECT_EQ(e.ToList(), QStringList{"FeatureCode1,MAIN,DOORS,SEATS"});
    e.UncheckAll();
    EXPECT_EQ(e.ToList(), QStringList{"FeatureCode1"});
}

TEST(FeatureCodes, LoadingCleansTheNetlistsAndSkipsCodesItCannotHold)
{
    FeatureCodeEditor e;
    e.Load({"A,MAIN,MAIN,GONE,,DOORS", "ENGINE", "main,SEATS", ",MAIN", "A,SEATS"}, kNetlists + QStringList{"ENGINE"});
    EXPECT_EQ(e.FeatureRows(), (QStringList{"A", "ENGINE", "main"}));
    EXPECT_EQ(e.Skipped.size(), 2);
    // The first code is current, with its marks.
    EXPECT_EQ(e.Current(), 0);
    EXPECT_TRUE(e.Marked(0));
    EXPECT_TRUE(e.Marked(1));
    EXPECT_FALSE(e.Marked(2));
    // A code without netlists marks none, even a netlist of its own name.
    e.SetCurrent(1);
    EXPECT_FALSE(e.Marked(3));
    EXPECT_EQ(e.ToList(), (QStringList{"A,MAIN,DOORS", "ENGINE", "main,SEATS"}));
}

// A code selects a netlist whatever letters the stored string spells it in:
// the netlist's row is marked, and OK writes the netlist's own spelling
// (before, "doors" marked no row and OK dropped it from the code).
TEST(FeatureCodes, ACodeFindsItsNetlistsWhateverTheirLetters)
{
    FeatureCodeEditor e;
    e.Load({"A,doors, Seats ,main", "B,DOORS,Doors"}, kNetlists);
    EXPECT_TRUE(e.Skipped.isEmpty()) << e.Skipped.join("; ").toStdString();
    EXPECT_TRUE(e.Marked(0));
    EXPECT_TRUE(e.Marked(1));
    EXPECT_TRUE(e.Marked(2));
    EXPECT_EQ(e.ToList(), (QStringList{"A,DOORS,SEATS,MAIN", "B,DOORS"}));
}

TEST(FeatureCodes, AddTakesTheFirstFreeNumberFromOneMoreThanTheRows)
{
    FeatureCodeEditor e;
    e.Load({"FeatureCode4", "FeatureCode3"}, kNetlists);
    EXPECT_EQ(e.AddNew(), "FeatureCode5");
    FeatureCodeEditor f;
    f.Load({"FeatureCode1", "FeatureCode2"}, kNetlists);
    EXPECT_EQ(f.AddNew(), "FeatureCode3");
    EXPECT_EQ(f.Current(), 2);
    f.SetCurrent(0);
    EXPECT_TRUE(f.DeleteCurrent());
    EXPECT_EQ(f.ToList(), (QStringList{"FeatureCode2", "FeatureCode3"}));
}

TEST(FeatureCodes, RenamingJudgesTheNameAndMovesTheCodeLast)
{
    using R = FeatureCodeEditor::RenameResult;
    struct Case {
        QString text;
        R result;
        QStringList list;
    };
    const Case cases[] = {
        {"", R::Restored, {"A,MAIN", "B", "C"}},
        {"A", R::Unchanged, {"A,MAIN", "B", "C"}},
        {"B", R::Duplicate, {"A,MAIN", "B", "C"}},
        {"b", R::Renamed, {"B", "C", "b,MAIN"}},
        {"A,DOORS", R::Comma, {"A,MAIN", "B", "C"}},
        {" A ", R::Renamed, {"B", "C", " A ,MAIN"}},
    };
    for (const Case& c : cases) {
        FeatureCodeEditor e;
        e.Load({"A,MAIN", "B", "C"}, kNetlists);
        EXPECT_EQ(e.Rename(0, c.text), c.result) << c.text.toStdString();
        EXPECT_EQ(e.ToList(), c.list) << c.text.toStdString();
        // The row keeps its place in the grid.
        EXPECT_EQ(e.FeatureRows()[0], c.result == R::Renamed ? c.text : QString("A"));
    }
}

TEST(FeatureCodes, MarksWithoutACurrentCodeChangeNoCode)
{
    FeatureCodeEditor e;
    e.Load({}, kNetlists);
    EXPECT_FALSE(e.SetMark(0, true));
    EXPECT_TRUE(e.Marked(0));
    e.AddNew();
    // The new code's own (empty) set shows.
    EXPECT_FALSE(e.Marked(0));
    EXPECT_EQ(e.ToList(), QStringList{"FeatureCode1"});
}

TEST(FeatureCodes, NetlistRowsListEachNetlistOnceWithoutManualNetlists)
{
    modGlobals::ResetState();
    testsupport::MakeMainNetlist();
    CNetList* manual = testsupport::AddNetlist("MANUAL NETLISTS", 1);
    testsupport::AddNetlist("DOORS", 2);
    testsupport::SetRows(*manual->CodeTable, {{"N1", "C"}, {"N1", "C"}, {"N2", "C"}, {"N1", "C"}, {"DOORS", "C"}});
    EXPECT_EQ(FeatureCodeEditor::NetlistRowsOf(modGlobals::g().NetlistCollection),
              (QStringList{"MAIN", "DOORS", "N1", "N2"}));
    modGlobals::ResetState();
}
