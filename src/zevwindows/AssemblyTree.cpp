/*
 * Models the assembly order as a two-level tree: stations in a vector, "General" first, each
 * owning its netlists as children. A node's strings are its data: the key carries the name, the
 * image key carries the node type, the station's pattern and the part-of-MAIN mark.
 * BuildDefaultTree puts the netlists under "General"; LoadTree must come after it, since it only
 * moves nodes that already exist. The Save methods write the tree back to the two lists. Moving a
 * node makes a new one and destroys the old, so callers must go on with the returned pointer.
 */
#include "zevwindows/AssemblyTree.h"

#include "model/CNetList.h"
#include "model/CNetlistCollection.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "zev/CAssemblyOrderList.h"
#include "zev/CNetlistInfoList.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kPattern = QStringLiteral("Pattern");
const QString kNetlistOnly = QStringLiteral("NetlistOnly");
const QString kNetlistDescribed = QStringLiteral("NetlistDescribed");
const QString kDescriptionSeparator = QStringLiteral(" - ");

std::unique_ptr<AssemblyNode> MakeNode(const QString& key, const QString& text, const QString& image)
{
    auto node = std::make_unique<AssemblyNode>();
    node->Key = key;
    node->Text = text;
    node->Image = image;
    return node;
}

QString PatternImage(int pattern) { return kPattern + QString::number(pattern); }

}  // namespace

// "General" takes index 0 and Remove refuses to delete it, which is why the loops over named
// stations can start at index 1.
AssemblyTree::AssemblyTree()
{
    stations_.push_back(MakeNode(StationPrefix + GeneralName, GeneralName, PatternImage(0)));
}

// ---- Building and saving ----

AssemblyNode* AssemblyTree::AddDefaultNetlist(const QString& name)
{
    if (name.isEmpty() || FindNetlist(name)) {
        Skipped << QStringLiteral("Netlist \"%1\" is named twice; it is shown once.").arg(name);
        return nullptr;
    }
    AssemblyNode* general = General();
    auto node = MakeNode(NetlistPrefix + name, name, kNetlistOnly);
    node->Parent = general;
    general->Children.push_back(std::move(node));
    return general->Children.back().get();
}

// "MANUAL NETLISTS" gets no node of its own; the names in column 0 of its code table are added
// after the other netlists instead.
void AssemblyTree::BuildDefaultTree(const CNetlistCollection& netlists)
{
    QStringList names;
    const CNetList* manual = nullptr;
    for (const CNetList* n : netlists.Items()) {
        if (modNames::SameName(n->NetlistName(), QStringLiteral("MANUAL NETLISTS")))
            manual = n;
        else
            names << n->NetlistName();
    }
    if (manual && manual->CodeTable) {
        const RowStore& rows = manual->CodeTable->gridarray;
        QString before;
        for (int r = 1; r <= rows.UpperBound(1); ++r) {
            const QString name = legacy::ToText(rows.Value(r, 0));
            // Drops only repeats in adjacent rows. Rows A, A, B, A give the names A, B, A, and
            // AddDefaultNetlist then reports the last A in Skipped.
            if (!modNames::SameName(name, before)) names << name;
            before = name;
        }
    }
    BuildDefaultTree(names);
}

void AssemblyTree::BuildDefaultTree(const QStringList& netlistNames)
{
    for (const QString& name : netlistNames) AddDefaultNetlist(name);
}

// Works in two passes: the first checks the records and collects placements without touching the
// tree, the second moves the nodes. A netlist whose record is refused, or that has no station,
// stays under "General".
void AssemblyTree::LoadTree(const CAssemblyOrderList& order, const CNetlistInfoList& info)
{
    // Which records the tree can hold, decided from the first record on (the
    // first of two conflicting records wins).
    struct Placement {
        QString netlist;
        // Points into the caller's list, which must therefore stay unchanged until the second pass
        // is done.
        const CNetlistInfo* info;
    };
    // A record names its netlist whatever the letters it spells it in; the
    // tree shows, and saving writes, the netlist's own spelling.
    std::vector<Placement> placements;
    QSet<QString> ordered;
    QHash<QString, int> stationPatterns;
    for (const CAssemblyRec& rec : order) {
        const QString& name = rec.m_sNetlist;
        if (name.isEmpty()) {
            Skipped << QStringLiteral("An assembly-order record without a netlist name.");
            continue;
        }
        if (ordered.contains(modNames::NameKey(name))) {
            Skipped << QStringLiteral("Netlist \"%1\": a second assembly-order record.").arg(name);
            continue;
        }
        // Entered before the lookup, so that an unknown netlist is reported here once and not
        // again by the loop over the information records below.
        ordered.insert(modNames::NameKey(name));
        const AssemblyNode* node = FindNetlist(name);
        if (!node) {
            Skipped << QStringLiteral("Netlist \"%1\": no such netlist in the program.").arg(name);
            continue;
        }
        const CNetlistInfo* taken = nullptr;
        // Runs on after the first match so that each further record for the same netlist is
        // reported; the first one is used.
        for (const CNetlistInfo& i : info) {
            if (!modNames::SameName(i.m_sNetlistName, name)) continue;
            if (!taken)
                taken = &i;
            else
                Skipped << QStringLiteral("Netlist \"%1\": a second netlist-information record.").arg(name);
        }
        if (!taken || taken->m_sStationID.isEmpty()) continue;
        const QString& station = taken->m_sStationID;
        const int pattern = taken->m_nMacroID;
        if (pattern < 0 || pattern > MaxPattern) {
            Skipped << QStringLiteral("Netlist \"%1\": pattern %2 is outside 0 to 50.").arg(name, QString::number(pattern));
            continue;
        }
        if (station == GeneralName) {
            Skipped << QStringLiteral("Netlist \"%1\": \"General\" cannot be a named station.").arg(name);
            continue;
        }
        // A station has one pattern, set by the first record accepted for it. If S1 came with
        // pattern 3, a later netlist that stores S1 with pattern 4 is reported and stays under
        // "General".
        const auto known = stationPatterns.constFind(station);
        if (known != stationPatterns.constEnd() && known.value() != pattern) {
            Skipped << QStringLiteral("Netlist \"%1\": station \"%2\" stored with patterns %3 and %4.")
                           .arg(name, station, QString::number(known.value()), QString::number(pattern));
            continue;
        }
        stationPatterns.insert(station, pattern);
        placements.push_back({GetNodeName(node), taken});
    }
    for (const CNetlistInfo& i : info) {
        if (!i.m_sNetlistName.isEmpty() && !ordered.contains(modNames::NameKey(i.m_sNetlistName)) &&
            !FindNetlist(i.m_sNetlistName))
            Skipped << QStringLiteral("Netlist \"%1\": no such netlist in the program.").arg(i.m_sNetlistName);
    }

    // From the last record to the first, each netlist goes in front of its
    // station's netlists and a new station right after "General": the
    // stations come in the order of their first netlist, the netlists in
    // list order.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        const CNetlistInfo& i = *it->info;
        AssemblyNode* station = Find(StationPrefix + i.m_sStationID);
        if (!station) station = AddStationNode(General(), i.m_sStationID, i.m_nMacroID);
        AssemblyNode* old = Find(NetlistPrefix + it->netlist);
        // Clears the key before the replacement is added, so that two nodes never carry the same
        // key. The name is still at hand because the placement holds its own copy.
        old->Key.clear();
        AddNetlistNode(station, it->netlist, i.m_sPartID, false, i.m_bPartOfMain);
        Remove(old);
    }
    Selected = nullptr;
}

bool AssemblyTree::HasEmptyStation() const
{
    return std::any_of(stations_.begin() + 1, stations_.end(), [](const auto& s) { return s->Children.empty(); });
}

// Named stations are written first, flagged true, and the netlists still under "General" last,
// flagged false.
void AssemblyTree::SaveAssemblyOrder(CAssemblyOrderList& order) const
{
    order.Clear();
    for (size_t s = 1; s < stations_.size(); ++s)
        for (const auto& n : stations_[s]->Children) order.Add(GetNodeName(n.get()), true);
    for (const auto& n : General()->Children) order.Add(GetNodeName(n.get()), false);
}

// Netlists under "General" get no record, and LoadTree leaves a netlist without one there. Writing
// the stations from last to first does not affect loading, which takes positions from the order
// list.
void AssemblyTree::SaveNetlistInfo(CNetlistInfoList& info) const
{
    info.Clear();
    // Stops at 1, which leaves out "General" and keeps the unsigned counter from wrapping below
    // zero.
    for (size_t s = stations_.size() - 1; s >= 1; --s) {
        const AssemblyNode* station = stations_[s].get();
        for (const auto& n : station->Children)
            info.Add(GetNodeName(n.get()), GetTextDescription(n.get()), station->Text,
                     qint16(GetPatternNumber(station)), true, IsPartOfMain(n.get()));
    }
}

// ---- Reading rules ----

int AssemblyTree::GetNodeType(const AssemblyNode* node)
{
    // The type is read from the image key: 0 for no node or "Pattern0", 2 for another pattern
    // image, 1 for a netlist. Changing an image can therefore change what a node counts as.
    if (!node || node->Image == PatternImage(0)) return 0;
    return node->Image.startsWith(kPattern) ? 2 : 1;
}

// Cuts off eight characters, so station and netlist prefixes must both be exactly that long. A
// cleared key gives an empty name.
QString AssemblyTree::GetNodeName(const AssemblyNode* node) { return node ? node->Key.mid(8) : QString(); }

int AssemblyTree::GetPatternNumber(const AssemblyNode* node)
{
    if (!node) return 0;
    // A netlist has the pattern of its station, so the number is read from the parent: under a
    // station with image "Pattern12" it is 12.
    if (node->Parent) node = node->Parent;
    if (!node->Image.startsWith(kPattern)) return 0;
    bool ok = false;
    const int n = node->Image.mid(kPattern.size()).toInt(&ok);
    return ok ? n : 0;
}

bool AssemblyTree::IsPartOfMain(const AssemblyNode* node) { return node && node->Image.endsWith(QLatin1Char('+')); }

QString AssemblyTree::GetNodeDescription(const AssemblyNode* node) { return node ? node->Tag : QString(); }

QString AssemblyTree::GetTextDescription(const AssemblyNode* node)
{
    if (!node) return QString();
    const QString name = GetNodeName(node);
    // Text no longer than the name has no description. Otherwise name and separator are cut off:
    // "W1 - left door" with the name "W1" loses 2 + 3 characters and gives "left door".
    if (node->Text.size() <= name.size()) return QString();
    return node->Text.mid(name.size() + kDescriptionSeparator.size());
}

AssemblyNode* AssemblyTree::StationOf(AssemblyNode* node)
{
    if (!node) return nullptr;
    return node->Parent ? node->Parent : node;
}

// ---- Node operations ----

void AssemblyTree::SetStationPattern(AssemblyNode* station, int pattern)
{
    // Pattern 0 is refused because its image is what marks a node as type 0.
    if (!IsStation(station) || station == General() || pattern < 1 || pattern > MaxPattern) return;
    station->Image = PatternImage(pattern);
}

// The mark is a trailing "+" on the image key; testing for it first keeps a repeated call from
// adding a second one or cutting off a letter.
void AssemblyTree::SetPartOfMain(AssemblyNode* netlist, bool flag)
{
    if (!netlist) return;
    const bool marked = netlist->Image.endsWith(QLatin1Char('+'));
    if (flag && !marked) netlist->Image += QLatin1Char('+');
    if (!flag && marked) netlist->Image.chop(1);
}

void AssemblyTree::SetNetlistDescription(AssemblyNode* netlist, const QString& text)
{
    if (!IsNetlist(netlist)) return;
    // Read before the image is replaced, because the new image key has no "+"; the mark is put
    // back at the end.
    const bool partOfMain = IsPartOfMain(netlist);
    const QString name = GetNodeName(netlist);
    if (text.isEmpty()) {
        netlist->Text = name;
        netlist->Tag.clear();
        netlist->Image = kNetlistOnly;
    } else {
        netlist->Text = name + kDescriptionSeparator + text;
        netlist->Tag = text;
        netlist->Image = kNetlistDescribed;
    }
    if (partOfMain) netlist->Image += QLatin1Char('+');
}

// Makes no check of its own; CheckStationName tells whether a name is free. The key takes the bare
// name, so a description in the text never becomes part of it.
void AssemblyTree::SetStationName(AssemblyNode* station, const QString& name)
{
    if (!station) return;
    station->Key = StationPrefix + name;
    station->Text = station->Tag.isEmpty() ? name : name + kDescriptionSeparator + station->Tag;
}

AssemblyNode* AssemblyTree::AddStationNode(AssemblyNode* relative, const QString& name, int pattern)
{
    AssemblyNode* after = relative ? StationOf(relative) : General();
    // The node must belong to this tree: a position of -1 would put the new station in front of
    // "General".
    const int position = StationPosition(after);
    auto node = MakeNode(StationPrefix + name, name, PatternImage(pattern));
    AssemblyNode* raw = node.get();
    stations_.insert(stations_.begin() + (position + 1), std::move(node));
    return raw;
}

AssemblyNode* AssemblyTree::AddNetlistNode(AssemblyNode* relative, const QString& name, const QString& description,
                                           bool appendLast, bool partOfMain)
{
    if (!relative) relative = General();
    auto node = MakeNode(NetlistPrefix + name, name, kNetlistOnly);
    AssemblyNode* raw = node.get();
    // Next to a netlist the new node goes directly behind it and appendLast has no effect; that
    // flag only chooses between front and end when a station is given.
    if (IsNetlist(relative)) {
        AssemblyNode* station = relative->Parent;
        auto& children = station->Children;
        const auto at = std::find_if(children.begin(), children.end(),
                                     [relative](const auto& c) { return c.get() == relative; });
        node->Parent = station;
        children.insert(at + 1, std::move(node));
    } else {
        node->Parent = relative;
        if (!appendLast && !relative->Children.empty())
            relative->Children.insert(relative->Children.begin(), std::move(node));
        else
            relative->Children.push_back(std::move(node));
    }
    SetNetlistDescription(raw, description);
    SetPartOfMain(raw, partOfMain);
    return raw;
}

// Rebuilds the node at its new place and destroys the source, so pointers to the source or its
// children are invalid afterwards. Returns null, with nothing changed, for a missing node, a move
// onto itself or a move of "General".
AssemblyNode* AssemblyTree::MoveNode(AssemblyNode* source, AssemblyNode* target, bool appendLast)
{
    if (!source || !target || source == target || source == General()) return nullptr;
    // Name and description must be taken before the key is overwritten, since GetNodeName reads
    // the key and GetTextDescription needs the name's length.
    const QString name = GetNodeName(source);
    const QString shown = GetTextDescription(source);
    if (!shown.isEmpty()) source->Tag = shown;
    source->Key = QStringLiteral("This Here Node is Slated to Die");
    const bool intoGeneral = target == General() || target->Parent == General();
    // Only the selected netlist loses its description and mark on the way into "General". Drop
    // selects the dragged node and so triggers this; DeleteStation selects the station, so its
    // netlists keep both.
    if (IsNetlist(source) && intoGeneral && Selected == source) {
        SetPartOfMain(source, false);
        SetNetlistDescription(source, QString());
    }
    AssemblyNode* made = nullptr;
    if (IsStation(source))
        made = AddStationNode(target, name, GetPatternNumber(source));
    else
        made = AddNetlistNode(target, name, GetNodeDescription(source), appendLast, IsPartOfMain(source));
    // Takes the children from the back and puts each in front, which keeps their order: A, B, C
    // arrives as C, then B, C, then A, B, C.
    while (!source->Children.empty()) {
        AssemblyNode* last = source->Children.back().get();
        const QString childName = GetNodeName(last);
        const QString description = GetNodeDescription(last);
        const bool mark = IsPartOfMain(last);
        last->Key = QStringLiteral("This Here Child of a Node is Slated to Die");
        AddNetlistNode(made, childName, description, false, mark);
        Remove(last);
    }
    made->Expanded = source->Expanded;
    // Must be noted before Remove, which clears Selected when it points to the removed node.
    const bool wasSelected = Selected == source;
    Remove(source);
    if (wasSelected) Selected = made;
    return made;
}

// ---- Commands ----

QString AssemblyTree::NextStationName() const
{
    int n = 1;
    // Starts over after each hit, so the lowest free number is found whatever the order of the
    // stations. With Station2 before Station1, n goes to 2, then 3, and the result is "Station3".
    for (size_t s = 0; s < stations_.size(); ++s) {
        if (GetNodeName(stations_[s].get()) == QStringLiteral("Station%1").arg(n)) {
            ++n;
            // The loop's increment wraps this to 0, which is well defined for an unsigned type.
            s = size_t(-1);  // from the first station again
        }
    }
    return QStringLiteral("Station%1").arg(n);
}

AssemblyNode* AssemblyTree::NewStation()
{
    AssemblyNode* after = Selected ? StationOf(Selected) : General();
    int pattern = Selected ? GetPatternNumber(Selected) : 0;
    // Without a selection, or with one in "General", there is no pattern to take over, and the new
    // station starts with 1.
    if (pattern == 0) pattern = 1;
    AssemblyNode* made = AddStationNode(after, NextStationName(), pattern);
    Selected = made;
    return made;
}

// Sets the pattern and moves the station so that patterns keep rising along the list. The result
// may be a new node, in which case the one passed in is gone.
AssemblyNode* AssemblyTree::AssignPattern(AssemblyNode* station, int pattern)
{
    if (!IsStation(station) || station == General() || pattern < 1 || pattern > MaxPattern) return station;
    SetStationPattern(station, pattern);
    const int at = StationPosition(station);
    const int last = int(stations_.size()) - 1;
    auto patternAt = [this, last](int i) {
        return i < 0 || i > last ? 0 : GetPatternNumber(stations_[size_t(i)].get());
    };
    AssemblyNode* target = nullptr;
    if (patternAt(at - 1) > pattern) {
        // Walks back to the last station whose pattern is not higher; "General" at 0 ends the
        // walk. With patterns 0, 2, 4, 6, changing the 6 to 3 targets the 2, giving 0, 2, 3, 4.
        int j = at - 1;
        while (j > 0 && patternAt(j) > pattern) --j;
        target = stations_[size_t(j)].get();
    } else if (at != last && pattern > patternAt(at + 1)) {
        // Walks forward while the next pattern is lower. With 0, 2, 4, 6, changing the 2 to 5
        // stops at the 4, giving 0, 4, 5, 6.
        int j = at + 1;
        while (j != last && patternAt(j + 1) < pattern) ++j;
        target = stations_[size_t(j)].get();
    }
    if (!target) return station;
    const bool wasSelected = Selected == station;
    AssemblyNode* made = MoveNode(station, target, false);
    if (wasSelected) Selected = made;
    return made;
}

int AssemblyTree::DeleteStation(AssemblyNode* station)
{
    if (!IsStation(station) || station == General()) return 0;
    const int position = StationPosition(station);
    // Selecting the station rather than a child keeps MoveNode from stripping the netlists'
    // descriptions and marks.
    Selected = station;
    int moved = 0;
    while (!station->Children.empty()) {
        MoveNode(station->Children.front().get(), General(), true);
        ++moved;
    }
    Remove(station);
    // The old position now holds the following station; if the last one was deleted, the new last
    // one is selected, which may be "General".
    Selected = stations_[size_t(std::min<int>(position, int(stations_.size()) - 1))].get();
    return moved;
}

bool AssemblyTree::DropAllowed(const AssemblyNode* dragged, const AssemblyNode* over) const
{
    if (!dragged || !over || GetNodeType(dragged) == 0) return false;
    if (IsNetlist(dragged)) return true;
    const int p = GetPatternNumber(dragged);
    // A station lands behind the target's station, so the drop must fit the rising patterns: equal
    // is fine, higher is refused, and after a lower one the next station must have at least the
    // dragged pattern. With no next station, 0 is compared and a pattern of 1 or more is refused.
    const AssemblyNode* t = over->Parent ? over->Parent : over;
    const int pt = GetPatternNumber(t);
    if (pt == p) return true;
    if (pt > p) return false;
    const AssemblyNode* next = NextStation(t);
    return (next ? GetPatternNumber(next) : 0) >= p;
}

AssemblyNode* AssemblyTree::Drop(AssemblyNode* dragged, AssemblyNode* target)
{
    if (!DropAllowed(dragged, target) || target == dragged) return nullptr;
    // MoveNode looks at the selection to decide whether a netlist dropped into "General" gives up
    // its description and mark.
    Selected = dragged;
    AssemblyNode* made = MoveNode(dragged, target, false);
    // In a collapsed station the netlist would be hidden, so the station is selected instead.
    if (made && IsNetlist(made) && !made->Parent->Expanded)
        Selected = made->Parent;
    else
        Selected = made;
    return made;
}

AssemblyTree::NameCheck AssemblyTree::CheckStationName(const AssemblyNode* station, const QString& text) const
{
    if (text == GetNodeName(station)) return NameCheck::Same;
    if (text.isEmpty()) return NameCheck::Empty;
    // Compares with both the shown text and the bare name, exactly as spelt. "General" is among
    // the stations, so its name is refused too.
    for (const auto& s : stations_)
        if (s.get() != station && (s->Text == text || GetNodeName(s.get()) == text)) return NameCheck::Duplicate;
    return NameCheck::Accepted;
}

// ---- Access ----

AssemblyNode* AssemblyTree::Find(const QString& key) const
{
    // Without this test an empty key would match a node whose key LoadTree has just cleared.
    if (key.isEmpty()) return nullptr;
    for (const auto& s : stations_) {
        if (s->Key == key) return s.get();
        for (const auto& n : s->Children)
            if (n->Key == key) return n.get();
    }
    return nullptr;
}

AssemblyNode* AssemblyTree::FindNetlist(const QString& name) const
{
    if (legacy::Trim(name).isEmpty()) return nullptr;
    // The prefix test skips nodes about to be removed, whose keys are cleared or overwritten.
    // Names are compared by SameName here, while Find needs the exact key.
    for (const auto& s : stations_)
        for (const auto& n : s->Children)
            if (n->Key.startsWith(NetlistPrefix) && modNames::SameName(GetNodeName(n.get()), name)) return n.get();
    return nullptr;
}

// Counts from 1, each station before its netlists, and gives 0 for a node not in the tree. If
// "General" holds two netlists, the next station has index 4.
int AssemblyTree::IndexOf(const AssemblyNode* node) const
{
    int index = 0;
    for (const auto& s : stations_) {
        ++index;
        if (s.get() == node) return index;
        for (const auto& n : s->Children) {
            ++index;
            if (n.get() == node) return index;
        }
    }
    return 0;
}

AssemblyNode* AssemblyTree::NextStation(const AssemblyNode* station) const
{
    const int at = StationPosition(station);
    if (at < 0 || at + 1 >= int(stations_.size())) return nullptr;
    return stations_[size_t(at + 1)].get();
}

int AssemblyTree::StationPosition(const AssemblyNode* station) const
{
    for (size_t i = 0; i < stations_.size(); ++i)
        if (stations_[i].get() == station) return int(i);
    return -1;
}

// Erasing the owning pointer destroys the node together with its children, so Selected is cleared
// first if it points to the node or one of them.
void AssemblyTree::Remove(AssemblyNode* node)
{
    if (!node || node == General()) return;
    if (Selected == node || (Selected && Selected->Parent == node)) Selected = nullptr;
    auto& owner = node->Parent ? node->Parent->Children : stations_;
    owner.erase(std::remove_if(owner.begin(), owner.end(), [node](const auto& c) { return c.get() == node; }),
                owner.end());
}
