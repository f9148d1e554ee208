/*
 * Tests the ZEV lists kept in the global state: records found by position, key or netlist name,
 * the splitting of feature code strings, and the clearing of the lists. Renaming and removing a
 * netlist are checked across feature codes, assembly order and netlist information together, with
 * the count of changes returned. The fixture resets the global state before each test, and the
 * table tests reset it again before each case. Names are compared without regard to case or outer
 * blanks.
 */
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "zev/ZevLists.h"
#include "zev/modZEV.h"

#include <gtest/gtest.h>

namespace {

// The lists are shared by the whole process, so records of one test would show up in the next
// without this reset.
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
    // The reference returned by the first Add is read after a second Add, so a growing list must
    // not move its records.
    EXPECT_TRUE(a.m_bComplete);
    EXPECT_FALSE(a.m_bPartOfMain);
    EXPECT_EQ(list.Item(2).m_sNetlistName, "N2");
    // A number selects by position, counted from 1; a QVariant holding text selects by key. The
    // key was given as "k2".
    EXPECT_EQ(list.Item(QVariant("K2")).m_sStationID, "ST2");  // keys ignore case
    EXPECT_TRUE(list.Item(2).m_bPartOfMain);
    list.Remove(1);
    EXPECT_EQ(list.Item(1).m_sNetlistName, "N2");  // the items after move up
}

TEST_F(ZevLists_, OutOfRangeAndDuplicateKeysRaise)
{
    auto& list = zev::AssemblyOrderList();
    list.Add("A", true, "x");
    // Valid positions run from 1 to Count, here 1 alone, so both 0 and 2 must raise.
    EXPECT_THROW(list.Item(0), ZevListError);
    EXPECT_THROW(list.Item(2), ZevListError);
    EXPECT_THROW(list.Remove(5), ZevListError);
    EXPECT_THROW(list.Item(QVariant("nokey")), ZevListError);
    // "X" is the same key as "x". The refused record must not stay in the list, as the count below
    // shows.
    EXPECT_THROW(list.Add("B", false, "X"), ZevListError);
    EXPECT_EQ(list.Count(), 1);
}

// A netlist is found by its name whatever its letters (h1 is H1).
TEST_F(ZevLists_, FindNetlistComparesNamesAndFirstWins)
{
    auto& info = zev::NetlistInfoList();
    info.Add("H1", "first", "", 0, true, false);
    info.Add("h1", "second", "", 0, true, false);
    ASSERT_NE(info.FindNetlist("H1"), nullptr);
    EXPECT_EQ(info.FindNetlist("H1")->m_sPartID, "first");
    // Blanks around the name are ignored too. Both records match, and the earlier one is returned.
    ASSERT_NE(info.FindNetlist(" h1"), nullptr);
    EXPECT_EQ(info.FindNetlist(" h1")->m_sPartID, "first");
    // Whole names are compared: H1 is not found as the beginning of H11.
    EXPECT_EQ(info.FindNetlist("H11"), nullptr);
    zev::AssemblyOrderList().Add("H1", true);
    EXPECT_NE(zev::AssemblyOrderList().FindNetlist("H1"), nullptr);
    EXPECT_NE(zev::AssemblyOrderList().FindNetlist("h1"), nullptr);
    EXPECT_EQ(zev::AssemblyOrderList().FindNetlist("H2"), nullptr);
}

TEST_F(ZevLists_, FeatureCodeStrings)
{
    struct Case {
        const char* text;
        const char* code;
        QStringList netlists;
    };
    // The text before the first comma is the code, the rest its netlists. Without a comma there
    // are none, while "C," has one netlist with an empty name.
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
    // The list takes over ownership of the netlist, so emptying the list also ends the object.
    z.SavedNetlists.Add(std::make_unique<CNetList>(), "N1");

    // Empties the three lists of the ZEV data and leaves the selection of the compile alone.
    modZEV::ClearZEVLists();
    EXPECT_TRUE(z.FeatureCodeList.isEmpty());
    EXPECT_EQ(z.AssemblyOrderList.Count(), 0);
    EXPECT_EQ(z.NetlistInfoList.Count(), 0);
    EXPECT_EQ(z.SelectedFeatureCodes.size(), 1);
    modZEV::ClearZEVLists();  // on empty lists: nothing changes, nothing raises

    // Empties what a compile has gathered, except CompileNetlistNames, which stay readable after
    // the release.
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

// The netlist names of the assembly order and of the netlist information.
QStringList AssemblyNames()
{
    QStringList out;
    for (const CAssemblyRec& r : zev::AssemblyOrderList()) out << r.m_sNetlist;
    return out;
}
QStringList InfoNames()
{
    QStringList out;
    for (const CNetlistInfo& r : zev::NetlistInfoList()) out << r.m_sNetlistName;
    return out;
}

TEST_F(ZevLists_, RenameNetlist)
{
    struct Case {
        const char* name;
        const char* oldName;
        const char* newName;
        // Counts across the three lists. For NL_B these are two codes, two assembly records and
        // one information record: 5. The code called NL_B is not touched.
        int changed;
        QStringList codes;
        QStringList assembly;
        QStringList info;
    };
    // The names are spelt with mixed case and blanks on purpose. A changed entry loses its blanks,
    // as " Nl_B " becomes NL_X, while an unchanged code is kept letter by letter.
    const QStringList codes{"NL_B,NL_A,nl_b", "FC2, Nl_B ,NL_C", "FC3", "NL_B", "FC4,,NL_C"};
    const QStringList assembly{" nl_b ", "NL_C", "NL_B"};
    const QStringList info{"Nl_B", "NL_C"};
    const Case cases[] = {
        // A code's own name is never one of its netlists; the other names of
        // a code keep their spelling.
        {"plain",
         "NL_B",
         "NL_X",
         5,
         {"NL_B,NL_A,NL_X", "FC2,NL_X,NL_C", "FC3", "NL_B", "FC4,,NL_C"},
         {"NL_X", "NL_C", "NL_X"},
         {"NL_X", "NL_C"}},
        {"old name in small letters and blanks",
         " nl_b ",
         "NL_X",
         5,
         {"NL_B,NL_A,NL_X", "FC2,NL_X,NL_C", "FC3", "NL_B", "FC4,,NL_C"},
         {"NL_X", "NL_C", "NL_X"},
         {"NL_X", "NL_C"}},
        {"a name that only begins like others", "NL", "NL_X", 0, codes, assembly, info},
        {"blank old name leaves the empty netlist name of a code", "  ", "NL_X", 0, codes, assembly, info},
        {"blank new name", "NL_B", " ", 0, codes, assembly, info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        zev::FeatureCodeList() = codes;
        // Only the first record is marked as ordered, so the check below would notice a rename
        // that reset the flag.
        zev::AssemblyOrderList().Add(assembly[0], true);
        zev::AssemblyOrderList().Add(assembly[1], false);
        zev::AssemblyOrderList().Add(assembly[2], false);
        zev::NetlistInfoList().Add(info[0], "P1", "S1", 2, true, false);
        zev::NetlistInfoList().Add(info[1], "P2", "S2", 0, false, true);

        EXPECT_EQ(zev::RenameNetlist(c.oldName, c.newName), c.changed);
        EXPECT_EQ(zev::FeatureCodeList(), c.codes);
        EXPECT_EQ(AssemblyNames(), c.assembly);
        EXPECT_EQ(InfoNames(), c.info);
        // Only the names change, never the rest of a record.
        EXPECT_TRUE(zev::AssemblyOrderList().Item(1).m_bOrdered);
        EXPECT_EQ(zev::NetlistInfoList().Item(1).m_sPartID, QString("P1"));
        EXPECT_EQ(zev::NetlistInfoList().Item(1).m_nMacroID, 2);
    }
}

TEST_F(ZevLists_, RemoveNetlist)
{
    struct Case {
        const char* name;
        const char* netlist;
        // Counts changed codes, not mentions. For NL_B these are FC1, FC2 and FC5, which lists it
        // twice, plus one record from each of the other lists: 5. NL_C gives two codes and one
        // information record: 3.
        int removed;
        QStringList codes;
        QStringList assembly;
        QStringList info;
        QStringList keptCodes;     // still selecting other netlists
        QStringList removedCodes;  // left with none
    };
    const QStringList codes{"FC1,NL_A,NL_B", "FC2, nl_b ", "NL_B", "FC3,NL_C", "FC4,,NL_C", "FC5,NL_B,NL_D,nl_b"};
    // The netlist stands twice in this list and in the next, spelt differently. The first match
    // leaves whatever its spelling: " nl_b " here, "NL_B" there.
    const QStringList assembly{"NL_A", " nl_b ", "NL_B"};
    const QStringList info{"NL_B", "NL_C", "nl_b"};
    const Case cases[] = {
        // The netlist leaves every code that lists it, every time it is
        // listed; a code left with no netlist goes, a code merely called so
        // stays; only the first record of the netlist leaves each of the
        // other two lists.
        {"netlist named in several places",
         "NL_B",
         5,
         {"FC1,NL_A", "NL_B", "FC3,NL_C", "FC4,,NL_C", "FC5,NL_D"},
         {"NL_A", "NL_B"},
         {"NL_C", "nl_b"},
         {"FC1", "FC5"},
         {"FC2"}},
        {"name in small letters and blanks",
         " Nl_b ",
         5,
         {"FC1,NL_A", "NL_B", "FC3,NL_C", "FC4,,NL_C", "FC5,NL_D"},
         {"NL_A", "NL_B"},
         {"NL_C", "nl_b"},
         {"FC1", "FC5"},
         {"FC2"}},
        // An empty name left in a list is no netlist.
        {"netlist without an assembly record",
         "NL_C",
         3,
         {"FC1,NL_A,NL_B", "FC2, nl_b ", "NL_B", "FC5,NL_B,NL_D,nl_b"},
         assembly,
         {"NL_B", "nl_b"},
         {},
         {"FC3", "FC4"}},
        {"unknown netlist", "NOPE", 0, codes, assembly, info, {}, {}},
        {"blank name leaves the empty netlist name of a code", " ", 0, codes, assembly, info, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        zev::FeatureCodeList() = codes;
        for (const QString& n : assembly) zev::AssemblyOrderList().Add(n, true);
        for (const QString& n : info) zev::NetlistInfoList().Add(n, "", "S1", 0, false, false);

        // Receives the names of the affected codes without their netlists, split by whether the
        // code survived. Codes that did not list the netlist appear in neither list.
        zev::FeatureCodeChanges changes;
        EXPECT_EQ(zev::RemoveNetlist(c.netlist, &changes), c.removed);
        EXPECT_EQ(zev::FeatureCodeList(), c.codes);
        EXPECT_EQ(AssemblyNames(), c.assembly);
        EXPECT_EQ(InfoNames(), c.info);
        EXPECT_EQ(changes.kept, c.keptCodes);
        EXPECT_EQ(changes.removed, c.removedCodes);
    }
}

}  // namespace
