#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "zev/ZevLists.h"
#include "zev/modZEV.h"

#include <gtest/gtest.h>

namespace {

class ZevLists_ : public ::testing::Test {
protected:
    void SetUp() override { modGlobals::ResetState(); }
};

TEST_F(ZevLists_, NetlistInfoAddKeepsFlagOrderAndPositions)
{
    auto& list = zev::NetlistInfoList();
    // The complete flag comes before the part-of-MAIN flag.
    CNetlistInfo& a = list.Add("N1", "part", "ST1", 3, true, false);
    list.Add("N2", "", "ST2", 1, false, true, "k2");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(a.m_bComplete);
    EXPECT_FALSE(a.m_bPartOfMain);
    EXPECT_EQ(list.Item(2).m_sNetlistName, "N2");
    EXPECT_EQ(list.Item(QVariant("K2")).m_sStationID, "ST2");  // keys ignore case
    EXPECT_TRUE(list.Item(2).m_bPartOfMain);
    list.Remove(1);
    EXPECT_EQ(list.Item(1).m_sNetlistName, "N2");  // the items after move up
}

TEST_F(ZevLists_, OutOfRangeAndDuplicateKeysRaise)
{
    auto& list = zev::AssemblyOrderList();
    list.Add("A", true, "x");
    EXPECT_THROW(list.Item(0), ZevListError);
    EXPECT_THROW(list.Item(2), ZevListError);
    EXPECT_THROW(list.Remove(5), ZevListError);
    EXPECT_THROW(list.Item(QVariant("nokey")), ZevListError);
    EXPECT_THROW(list.Add("B", false, "X"), ZevListError);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ZevLists_, FindNetlistComparesExactlyAndFirstWins)
{
    auto& info = zev::NetlistInfoList();
    info.Add("H1", "first", "", 0, true, false);
    info.Add("H1", "second", "", 0, true, false);
    ASSERT_NE(info.FindNetlist("H1"), nullptr);
    EXPECT_EQ(info.FindNetlist("H1")->m_sPartID, "first");
    EXPECT_EQ(info.FindNetlist("h1"), nullptr);
    zev::AssemblyOrderList().Add("H1", true);
    EXPECT_NE(zev::AssemblyOrderList().FindNetlist("H1"), nullptr);
    EXPECT_EQ(zev::AssemblyOrderList().FindNetlist("H2"), nullptr);
}

TEST_F(ZevLists_, FeatureCodeStrings)
{
    struct Case {
        const char* text;
        const char* code;
        QStringList netlists;
    };
    const Case cases[] = {
        {"A12,HARNESS1,HARNESS2", "A12", {"HARNESS1", "HARNESS2"}},
        {"BARE", "BARE", {}},
        {"C,", "C", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zev::FeatureCodeName(c.text), c.code);
        EXPECT_EQ(zev::FeatureCodeNetlists(c.text), c.netlists);
    }
}

TEST_F(ZevLists_, ClearAndReleaseKeepCompileNetlistNames)
{
    auto& z = zev::lists();
    z.FeatureCodeList << "A,N1" << "B";
    z.AssemblyOrderList.Add("N1", true);
    z.NetlistInfoList.Add("N1", "", "S", 0, true, false);
    z.SelectedFeatureCodes << "A,N1";
    z.CompileNetlistInfo.Add("N1", "", "S", 0, true, false);
    z.CompileNetlistNames << "N1";
    z.SavedNetlists.Add(std::make_unique<CNetList>(), "N1");

    modZEV::ClearZEVLists();
    EXPECT_TRUE(z.FeatureCodeList.isEmpty());
    EXPECT_EQ(z.AssemblyOrderList.Count(), 0);
    EXPECT_EQ(z.NetlistInfoList.Count(), 0);
    EXPECT_EQ(z.SelectedFeatureCodes.size(), 1);
    modZEV::ClearZEVLists();  // on empty lists: nothing changes, nothing raises

    zev::ReleaseZevGlobals();
    EXPECT_TRUE(z.SelectedFeatureCodes.isEmpty());
    EXPECT_EQ(z.CompileNetlistInfo.Count(), 0);
    EXPECT_EQ(z.SavedNetlists.Count(), 0);
    EXPECT_EQ(z.CompileNetlistNames, QStringList{"N1"});
}

TEST_F(ZevLists_, FreshStateStartsEmpty)
{
    zev::FeatureCodeList() << "A";
    modGlobals::ResetState();
    EXPECT_EQ(zev::FeatureCodeList().size(), 0);
    EXPECT_EQ(zev::NetlistInfoList().Count(), 0);
}

}  // namespace
