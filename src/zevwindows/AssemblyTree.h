// The assembly order as a two-level tree without widgets: stations on the top
// level ("General" first, then the named stations), each holding its netlists.
// Every fact lives in a node's key, text, tag and image key, as the Assembly
// Order dialog shows them; the dialog draws this tree and calls these
// operations. Loading reads the program's netlists and the ZEV lists, saving
// writes the lists back.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CAssemblyOrderList;
class CNetlistCollection;
class CNetlistInfoList;

struct AssemblyNode {
    QString Key;
    QString Text;
    QString Tag;
    QString Image;
    bool Expanded = true;
    // The station of a netlist; null for a station.
    AssemblyNode* Parent = nullptr;
    // A station's netlists, in order.
    std::vector<std::unique_ptr<AssemblyNode>> Children;
};

class AssemblyTree {
public:
    static inline const QString StationPrefix = QStringLiteral("StaNode:");
    static inline const QString NetlistPrefix = QStringLiteral("NetNode:");
    static inline const QString GeneralName = QStringLiteral("General");
    static constexpr int MaxPattern = 50;

    AssemblyTree();

    // ---- Building and saving ----
    // "General" with every netlist of the collection in collection order, then
    // the manual netlists named in the code table of "MANUAL NETLISTS" (one
    // node per run of equal names); that netlist itself gets no node. A name
    // that already has a node is left out and reported in Skipped.
    void BuildDefaultTree(const CNetlistCollection& netlists);
    void BuildDefaultTree(const QStringList& netlistNames);
    // Places the stored netlists under their stations. A record that the tree
    // cannot hold (its netlist has no node, a second record of one netlist, a
    // pattern outside 0 to 50, an empty or reserved station name, a station
    // stored with two patterns) is left out: its netlist stays under
    // "General", and the record is reported in Skipped.
    void LoadTree(const CAssemblyOrderList& order, const CNetlistInfoList& info);
    // What loading left out, one line per record.
    QStringList Skipped;

    // Named stations without netlists (OK asks before dropping them).
    bool HasEmptyStation() const;
    // Rebuilds both lists from the tree: the netlists of the named stations
    // ordered, those under "General" not; the information of the named
    // stations' netlists, the last station first.
    void SaveAssemblyOrder(CAssemblyOrderList& order) const;
    void SaveNetlistInfo(CNetlistInfoList& info) const;

    // ---- Reading rules ----
    // 0: "Pattern0" (General, a station stored with pattern 0) or no node;
    // 1: a netlist; 2: a named station with a pattern.
    static int GetNodeType(const AssemblyNode* node);
    static QString GetNodeName(const AssemblyNode* node);
    static int GetPatternNumber(const AssemblyNode* node);
    static bool IsPartOfMain(const AssemblyNode* node);
    static QString GetNodeDescription(const AssemblyNode* node);
    static QString GetTextDescription(const AssemblyNode* node);
    static bool IsStation(const AssemblyNode* node) { return node && !node->Parent; }
    static bool IsNetlist(const AssemblyNode* node) { return node && node->Parent; }
    // The node itself for a station, its station for a netlist.
    static AssemblyNode* StationOf(AssemblyNode* node);

    // ---- Node operations ----
    // A station with a pattern (or a named station stored with pattern 0,
    // which so takes one) gets the pattern's image; "General" and netlists
    // stay as they are.
    void SetStationPattern(AssemblyNode* station, int pattern);
    void SetPartOfMain(AssemblyNode* netlist, bool flag);
    void SetNetlistDescription(AssemblyNode* netlist, const QString& text);
    void SetStationName(AssemblyNode* station, const QString& name);
    // A new station right after the relative (after its station for a netlist).
    AssemblyNode* AddStationNode(AssemblyNode* relative, const QString& name, int pattern);
    // A new netlist right after a netlist relative; before a station's first
    // netlist (appendLast false), or as its last.
    AssemblyNode* AddNetlistNode(AssemblyNode* relative, const QString& name, const QString& description,
                                 bool appendLast, bool partOfMain);
    // Re-creates the source, with all it holds, at the target and removes
    // it; gives the new node. A netlist moved into "General" while it is the
    // selected node arrives without description and part-of-MAIN mark. A
    // station stays a station, also one stored with pattern 0.
    AssemblyNode* MoveNode(AssemblyNode* source, AssemblyNode* target, bool appendLast);

    // ---- Commands ----
    // "Station<n>" with the smallest n from 1 that no station carries.
    QString NextStationName() const;
    // Adds a station after the selected node's station (after "General" when
    // nothing is selected) with the selected node's pattern (at least 1);
    // the new station becomes the selected node.
    AssemblyNode* NewStation();
    // Gives the station the pattern and moves it so that the stations stay in
    // ascending pattern order; gives the station's node afterwards.
    AssemblyNode* AssignPattern(AssemblyNode* station, int pattern);
    // Hands the station's netlists, in order, to the end of "General" and
    // removes the station; gives the number of netlists handed over.
    int DeleteStation(AssemblyNode* station);
    // Whether the dragged node may be dropped on the node under the pointer.
    bool DropAllowed(const AssemblyNode* dragged, const AssemblyNode* over) const;
    // Drops the dragged node on the target; gives the new node, or null when
    // nothing moved (no target, or the target is the dragged node itself).
    AssemblyNode* Drop(AssemblyNode* dragged, AssemblyNode* target);

    enum class NameCheck { Same, Empty, Duplicate, Accepted };
    // Judges a name typed for a station: the same name, empty, the text of
    // another station ("General" included, exact comparison), or accepted.
    NameCheck CheckStationName(const AssemblyNode* station, const QString& text) const;

    // ---- Access ----
    const std::vector<std::unique_ptr<AssemblyNode>>& Stations() const { return stations_; }
    AssemblyNode* General() const { return stations_.front().get(); }
    AssemblyNode* Find(const QString& key) const;
    // The node of the netlist of that name (names compared as modNames
    // compares them: a record of "X1" finds the netlist x1); null when none.
    AssemblyNode* FindNetlist(const QString& name) const;
    // The position of the node in the whole tree (1-based, stations and their
    // netlists in order), 0 when the tree does not hold it.
    int IndexOf(const AssemblyNode* node) const;
    // The station after this one, null after the last.
    AssemblyNode* NextStation(const AssemblyNode* station) const;

    // The selected node, or null.
    AssemblyNode* Selected = nullptr;

private:
    int StationPosition(const AssemblyNode* station) const;
    void Remove(AssemblyNode* node);
    AssemblyNode* AddDefaultNetlist(const QString& name);

    std::vector<std::unique_ptr<AssemblyNode>> stations_;
};
