// The assembly order tree without widgets: building it from the program and
// the ZEV lists, saving it back, and the node operations and commands.
#include "model/CNetList.h"
#include "support/netlists.h"
#include "zev/CAssemblyOrderList.h"
#include "zev/CNetlistInfoList.h"
#include "zevwindows/AssemblyTree.h"

#include <gtest/gtest.h>

namespace {

// "Station/Image[netlist text|image, ...]" per station, in order.
QString Shape(const AssemblyTree& t)
{
    QStringList parts;
    for (const auto& s : t.Stations()) {
        QStringList kids;
        for (const auto& n : s->Children) kids << n->Text + "|" + n->Image;
        parts << s->Text + "/" + s->Image + "[" + kids.join(",") + "]";
    }
    return parts.join(" ");
}

// Only the station names, in order.
QString StationOrder(const AssemblyTree& t)
{
    QStringList names;
    for (const auto& s : t.Stations()) names << AssemblyTree::GetNodeName(s.get());
    return names.join(",");
}

AssemblyNode* Node(const AssemblyTree& t, const QString& name)
{
    if (AssemblyNode* n = t.Find("StaNode:" + name)) return n;
    return t.Find("NetNode:" + name);
}

// A tree of the netlists and named stations (name, pattern, netlists).
struct StationSpec {
    QString name;
    int pattern;
    QStringList netlists;
};
void Arrange(AssemblyTree& t, const std::vector<StationSpec>& stations)
{
    AssemblyNode* after = t.General();
    for (const StationSpec& s : stations) {
        after = t.AddStationNode(after, s.name, s.pattern);
        for (const QString& n : s.netlists) t.MoveNode(Node(t, n), after, true);
    }
}

QString Records(const CAssemblyOrderList& order)
{
    QStringList r;
    for (const CAssemblyRec& a : order) r << a.m_sNetlist + (a.m_bOrdered ? "+" : "-");
    return r.join(",");
}

QString Records(const CNetlistInfoList& info)
{
    QStringList r;
    for (const CNetlistInfo& i : info)
        r << QStringLiteral("%1:%2:%3:%4:%5:%6")
                 .arg(i.m_sNetlistName, i.m_sStationID)
                 .arg(i.m_nMacroID)
                 .arg(i.m_sPartID)
                 .arg(i.m_bPartOfMain)
                 .arg(i.m_bComplete);
    return r.join(" ");
}

}  // namespace

TEST(AssemblyTree, SavesStationsInOrderAndReopensToTheSameTree)
{
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"a", "b", "c", "d"});
    Arrange(t, {{"S1", 1, {"a", "b"}}, {"S2", 2, {"c"}}});
    t.SetNetlistDescription(Node(t, "a"), "x y");
    t.SetPartOfMain(Node(t, "b"), true);
    CAssemblyOrderList order;
    CNetlistInfoList info;
    t.SaveAssemblyOrder(order);
    t.SaveNetlistInfo(info);
    EXPECT_EQ(Records(order), "a+,b+,c+,d-");
    // The last station first; "General" writes no information.
    EXPECT_EQ(Records(info), "c:S2:2::0:1 a:S1:1:x y:0:1 b:S1:1::1:1");

    AssemblyTree again;
    again.BuildDefaultTree(QStringList{"a", "b", "c", "d"});
    again.LoadTree(order, info);
    EXPECT_EQ(Shape(again), Shape(t));
    EXPECT_EQ(Shape(again), "General/Pattern0[d|NetlistOnly] S1/Pattern1[a - x y|NetlistDescribed,b|NetlistOnly+] "
                            "S2/Pattern2[c|NetlistOnly]");
    EXPECT_EQ(Node(again, "a")->Tag, "x y");
    EXPECT_TRUE(again.Skipped.isEmpty());
}

TEST(AssemblyTree, DefaultTreeListsTheNetlistsThenTheManualNetlistsOnce)
{
    modGlobals::ResetState();
    testsupport::MakeMainNetlist();
    testsupport::AddNetlist("DOORS", 1);
    CNetList* manual = testsupport::AddNetlist("Manual Netlists", 2);
    testsupport::AddNetlist("SEATS", 3);
    // N1 twice in a row is one netlist; N1 again after N2, and a manual
    // netlist named like a netlist, cannot be a second node.
    testsupport::SetRows(*manual->CodeTable, {{"N1", "C"}, {"N1", "C"}, {"N2", "C"}, {"N1", "C"}, {"DOORS", "C"}});
    AssemblyTree t;
    t.BuildDefaultTree(modGlobals::g().NetlistCollection);
    EXPECT_EQ(Shape(t), "General/Pattern0[MAIN|NetlistOnly,DOORS|NetlistOnly,SEATS|NetlistOnly,N1|NetlistOnly,"
                        "N2|NetlistOnly]");
    EXPECT_EQ(t.Skipped.size(), 2);
    modGlobals::ResetState();
}

TEST(AssemblyTree, RecordsTheTreeCannotHoldAreSkippedAndReportedOnce)
{
    struct Case {
        const char* name;
        QStringList order;  // netlist names of the assembly order
        std::vector<std::tuple<QString, QString, int>> info;  // netlist, station, pattern
        QString shape;
        int skipped;
    };
    const Case cases[] = {
        {"netlist without node", {"gone", "a"}, {{"gone", "S1", 1}, {"a", "S1", 1}}, "General[b] S1[a]", 1},
        {"two information records", {"a"}, {{"a", "S1", 1}, {"a", "S2", 2}}, "General[b] S1[a]", 1},
        {"two assembly records", {"a", "a", "b"}, {{"a", "S1", 1}, {"b", "S1", 1}}, "General[] S1[a,b]", 1},
        {"pattern above 50", {"a", "b"}, {{"a", "S1", 51}, {"b", "S2", 2}}, "General[a] S2[b]", 1},
        {"negative pattern", {"a"}, {{"a", "S1", -1}}, "General[a,b]", 1},
        {"station named General", {"a"}, {{"a", "General", 1}}, "General[a,b]", 1},
        {"station with two patterns", {"a", "b"}, {{"a", "S1", 1}, {"b", "S1", 3}}, "General[b] S1[a]", 1},
        {"empty netlist name", {"", "a"}, {{"a", "S1", 1}}, "General[b] S1[a]", 1},
        {"information of a missing netlist", {"a"}, {{"a", "S1", 1}, {"zz", "S1", 1}}, "General[b] S1[a]", 1},
        {"empty station stays under General", {"a"}, {{"a", "", 0}}, "General[a,b]", 0},
    };
    for (const Case& c : cases) {
        CAssemblyOrderList order;
        CNetlistInfoList info;
        for (const QString& n : c.order) order.Add(n, true);
        for (const auto& [n, s, p] : c.info) info.Add(n, "", s, qint16(p), true, false);
        AssemblyTree t;
        t.BuildDefaultTree(QStringList{"a", "b"});
        t.LoadTree(order, info);
        QStringList parts;
        for (const auto& s : t.Stations()) {
            QStringList kids;
            for (const auto& n : s->Children) kids << AssemblyTree::GetNodeName(n.get());
            parts << s->Text + "[" + kids.join(",") + "]";
        }
        EXPECT_EQ(parts.join(" "), c.shape) << c.name;
        EXPECT_EQ(t.Skipped.size(), c.skipped) << c.name << ": " << t.Skipped.join("; ").toStdString();
    }
}

// A record names its netlist whatever the letters it spells it in: the tree
// places the netlist with its station, description and part-of-MAIN mark,
// and saving writes the netlist's own spelling (before, "X1" found no netlist
// x1: it was skipped as no such netlist and OK dropped its records).
TEST(AssemblyTree, RecordsFindTheirNetlistWhateverTheirLetters)
{
    CAssemblyOrderList order;
    CNetlistInfoList info;
    order.Add("X1", true);
    order.Add(" n2 ", false);
    info.Add("X1", "relay", "S1", 1, true, true);
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"x1", "N2"});
    t.LoadTree(order, info);
    EXPECT_TRUE(t.Skipped.isEmpty()) << t.Skipped.join("; ").toStdString();
    EXPECT_EQ(Shape(t), "General/Pattern0[N2|NetlistOnly] S1/Pattern1[x1 - relay|NetlistDescribed+]");
    EXPECT_EQ(t.FindNetlist("X1"), Node(t, "x1"));
    t.SaveAssemblyOrder(order);
    t.SaveNetlistInfo(info);
    EXPECT_EQ(Records(order), "x1+,N2-");
    EXPECT_EQ(Records(info), "x1:S1:1:relay:1:1");

    // Two records of one netlist in other letters are two records.
    CAssemblyOrderList twice;
    twice.Add("X1", true);
    twice.Add("x1", true);
    AssemblyTree u;
    u.BuildDefaultTree(QStringList{"x1"});
    u.LoadTree(twice, CNetlistInfoList());
    EXPECT_EQ(u.Skipped, QStringList{"Netlist \"x1\": a second assembly-order record."});
}

TEST(AssemblyTree, NewStationTakesTheFirstFreeNumberAndThePatternOfTheSelection)
{
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"a"});
    Arrange(t, {{"Station1", 7, {"a"}}, {"Station3", 9, {}}});
    // Nothing selected: right after "General", with pattern 1.
    AssemblyNode* made = t.NewStation();
    EXPECT_EQ(AssemblyTree::GetNodeName(made), "Station2");
    EXPECT_EQ(StationOrder(t), "General,Station2,Station1,Station3");
    EXPECT_EQ(made->Image, "Pattern1");
    EXPECT_EQ(t.Selected, made);
    // A netlist of a station with pattern 7: right after that station.
    t.Selected = Node(t, "a");
    made = t.NewStation();
    EXPECT_EQ(AssemblyTree::GetNodeName(made), "Station4");
    EXPECT_EQ(made->Image, "Pattern7");
    EXPECT_EQ(StationOrder(t), "General,Station2,Station1,Station4,Station3");

    AssemblyTree u;
    Arrange(u, {{"Station2", 1, {}}, {"Station1", 1, {}}});
    EXPECT_EQ(u.NextStationName(), "Station3");
}

TEST(AssemblyTree, AssigningAPatternKeepsTheStationsInPatternOrder)
{
    struct Case {
        std::vector<int> patterns;  // of S1, S2, ...
        QString station;
        int pattern;
        QString order;
    };
    const Case cases[] = {
        {{1, 3, 4, 5}, "S4", 2, "General,S1,S4,S2,S3"},
        {{2, 3, 4}, "S3", 2, "General,S1,S3,S2"},
        {{1, 2, 3, 5}, "S1", 3, "General,S2,S1,S3,S4"},
        {{4}, "S1", 9, "General,S1"},
        {{2, 3}, "S2", 1, "General,S2,S1"},
        {{1, 2, 3}, "S1", 9, "General,S2,S3,S1"},
    };
    for (const Case& c : cases) {
        AssemblyTree t;
        QStringList netlists;
        for (size_t i = 0; i < c.patterns.size(); ++i) netlists << QStringLiteral("n%1").arg(i + 1);
        t.BuildDefaultTree(netlists);
        std::vector<StationSpec> specs;
        for (size_t i = 0; i < c.patterns.size(); ++i)
            specs.push_back({QStringLiteral("S%1").arg(i + 1), c.patterns[i], {netlists[int(i)]}});
        Arrange(t, specs);
        t.SetNetlistDescription(Node(t, "n1"), "first");
        t.SetPartOfMain(Node(t, "n1"), true);
        AssemblyNode* moved = t.AssignPattern(Node(t, c.station), c.pattern);
        EXPECT_EQ(StationOrder(t), c.order) << c.station.toStdString() << " " << c.pattern;
        EXPECT_EQ(moved->Image, QStringLiteral("Pattern%1").arg(c.pattern));
        // The moved station keeps its netlist with its description and mark.
        EXPECT_EQ(Node(t, "n1")->Text, "n1 - first");
        EXPECT_EQ(Node(t, "n1")->Image, "NetlistDescribed+");
        EXPECT_EQ(moved->Children.size(), 1u);
    }
    // "General" takes no pattern.
    AssemblyTree t;
    t.AssignPattern(t.General(), 3);
    EXPECT_EQ(t.General()->Image, "Pattern0");
}

TEST(AssemblyTree, AStationMayBeDroppedOnlyWhereThePatternsStayInOrder)
{
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"a", "b", "c", "g"});
    Arrange(t, {{"S1", 1, {"a"}}, {"S2", 3, {"b"}}, {"S3", 5, {"c"}}});
    AssemblyNode* s3 = Node(t, "S3");
    struct Case {
        const char* over;
        bool allowed;
    };
    const Case cases[] = {{"General", false}, {"g", false}, {"S1", false}, {"a", false},
                          {"S2", true},       {"b", true},  {"S3", true},  {"c", true}};
    for (const Case& c : cases) EXPECT_EQ(t.DropAllowed(s3, Node(t, c.over)), c.allowed) << c.over;
    EXPECT_FALSE(t.DropAllowed(s3, nullptr));
    // "General" is never dragged; a netlist may go anywhere.
    EXPECT_FALSE(t.DropAllowed(t.General(), Node(t, "S2")));
    EXPECT_TRUE(t.DropAllowed(Node(t, "a"), t.General()));

    // Dropped on S2, S3 lands right after it: the order stays.
    AssemblyNode* made = t.Drop(s3, Node(t, "S2"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(StationOrder(t), "General,S1,S2,S3");
    EXPECT_EQ(AssemblyTree::GetNodeName(made->Children.front().get()), "c");
    // On itself: nothing.
    EXPECT_EQ(t.Drop(made, made), nullptr);

    // Only General and S1 (pattern 2): over General allowed, S1 stays put.
    AssemblyTree u;
    u.BuildDefaultTree(QStringList{"a"});
    Arrange(u, {{"S1", 2, {"a"}}});
    EXPECT_TRUE(u.DropAllowed(Node(u, "S1"), u.General()));
    u.Drop(Node(u, "S1"), u.General());
    EXPECT_EQ(Shape(u), "General/Pattern0[] S1/Pattern2[a|NetlistOnly]");
}

TEST(AssemblyTree, MovingKeepsNetlistsDescriptionsAndMarksExceptADraggedNetlistIntoGeneral)
{
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"a", "b", "c", "d", "e"});
    Arrange(t, {{"S1", 1, {"a", "b", "c"}}, {"S2", 2, {"d"}}});
    t.SetNetlistDescription(Node(t, "a"), "left");
    t.SetPartOfMain(Node(t, "b"), true);
    Node(t, "S1")->Expanded = false;
    AssemblyNode* s1 = t.MoveNode(Node(t, "S1"), Node(t, "S2"), false);
    EXPECT_EQ(StationOrder(t), "General,S2,S1");
    EXPECT_EQ(Shape(t), "General/Pattern0[e|NetlistOnly] S2/Pattern2[d|NetlistOnly] "
                        "S1/Pattern1[a - left|NetlistDescribed,b|NetlistOnly+,c|NetlistOnly]");
    EXPECT_FALSE(s1->Expanded);

    // A netlist whose text shows a description but whose tag is empty keeps it.
    Node(t, "a")->Tag.clear();
    t.MoveNode(Node(t, "a"), Node(t, "d"), false);
    EXPECT_EQ(Node(t, "a")->Text, "a - left");
    EXPECT_EQ(Node(t, "a")->Tag, "left");

    // Onto a station: first, or last with appendLast.
    t.MoveNode(Node(t, "c"), Node(t, "S2"), false);
    t.MoveNode(Node(t, "e"), Node(t, "S2"), true);
    EXPECT_EQ(Shape(t), "General/Pattern0[] S2/Pattern2[c|NetlistOnly,d|NetlistOnly,a - left|NetlistDescribed,"
                        "e|NetlistOnly] S1/Pattern1[b|NetlistOnly+]");

    // Dragged into "General" (the dragged node is the selection): bare.
    t.Drop(Node(t, "a"), t.General());
    EXPECT_EQ(Node(t, "a")->Text, "a");
    EXPECT_EQ(Node(t, "a")->Image, "NetlistOnly");
    EXPECT_EQ(Node(t, "a")->Parent, t.General());

    // A deleted station hands its netlists over with their marks, in order.
    t.SetNetlistDescription(Node(t, "c"), "kept");
    EXPECT_EQ(t.DeleteStation(Node(t, "S2")), 3);
    EXPECT_EQ(Shape(t), "General/Pattern0[a|NetlistOnly,c - kept|NetlistDescribed,d|NetlistOnly,e|NetlistOnly] "
                        "S1/Pattern1[b|NetlistOnly+]");
}

TEST(AssemblyTree, AStationStoredWithPatternZeroStaysAStationWhenMovedOrGivenAPattern)
{
    CAssemblyOrderList order;
    CNetlistInfoList info;
    order.Add("a", true);
    order.Add("b", true);
    info.Add("a", "", "Old", 0, true, false);
    info.Add("b", "", "S2", 2, true, false);
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"a", "b"});
    t.LoadTree(order, info);
    AssemblyNode* old = Node(t, "Old");
    EXPECT_EQ(AssemblyTree::GetNodeType(old), 0);
    EXPECT_FALSE(t.DropAllowed(old, Node(t, "S2")));
    // Moved (as Assign Pattern's reordering may do), it stays a station.
    old = t.MoveNode(old, Node(t, "S2"), false);
    ASSERT_TRUE(AssemblyTree::IsStation(old));
    EXPECT_EQ(StationOrder(t), "General,S2,Old");
    t.SaveAssemblyOrder(order);
    t.SaveNetlistInfo(info);
    EXPECT_EQ(Records(order), "b+,a+");
    EXPECT_EQ(Records(info), "a:Old:0::0:1 b:S2:2::0:1");
    // A pattern from the menu gives it its place.
    old = t.AssignPattern(old, 1);
    EXPECT_EQ(StationOrder(t), "General,Old,S2");
    EXPECT_EQ(AssemblyTree::GetNodeType(old), 2);
}

TEST(AssemblyTree, NodeOperationsKeepTheirMarks)
{
    AssemblyTree t;
    t.BuildDefaultTree(QStringList{"a"});
    Arrange(t, {{"S1", 4, {"a"}}});
    AssemblyNode* a = Node(t, "a");
    t.SetPartOfMain(a, true);
    t.SetPartOfMain(a, true);
    EXPECT_EQ(a->Image, "NetlistOnly+");
    t.SetNetlistDescription(a, "d");
    EXPECT_EQ(a->Image, "NetlistDescribed+");
    t.SetNetlistDescription(a, "");
    EXPECT_EQ(a->Text, "a");
    EXPECT_EQ(a->Tag, "");
    EXPECT_EQ(a->Image, "NetlistOnly+");
    t.SetPartOfMain(a, false);
    t.SetPartOfMain(a, false);
    EXPECT_EQ(a->Image, "NetlistOnly");
    EXPECT_EQ(AssemblyTree::GetPatternNumber(a), 4);
    t.SetStationPattern(a, 9);
    EXPECT_EQ(a->Image, "NetlistOnly");

    struct Case {
        QString text;
        AssemblyTree::NameCheck check;
    };
    const Case names[] = {{"S1", AssemblyTree::NameCheck::Same},
                          {"", AssemblyTree::NameCheck::Empty},
                          {"General", AssemblyTree::NameCheck::Duplicate},
                          {"S2", AssemblyTree::NameCheck::Duplicate},
                          {"s2", AssemblyTree::NameCheck::Accepted},
                          {"Bench", AssemblyTree::NameCheck::Accepted}};
    t.AddStationNode(Node(t, "S1"), "S2", 5);
    for (const Case& c : names) EXPECT_EQ(t.CheckStationName(Node(t, "S1"), c.text), c.check) << c.text.toStdString();
}
