// The reader rules of an image (docs/analyzer-image.md): what Decode checks
// once the bytes are read.
#include "platform/compiler/AnalyzerImageParts.h"

#include "platform/legacy.h"

#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace analyzerimage {

namespace {

// The test points a netlist's fixture gives, each once.
QString checkPoints(const Netlist& n, std::vector<char>& isFixture)
{
    // One flag for each number 0 to 2047, so the later checks ask whether a test point belongs to
    // the fixture with a single lookup. The table is complete only when the result is empty; an
    // early return leaves it half filled.
    isFixture.assign(size_t(kTestPoints), 0);
    for (size_t i = 0; i < n.points.size(); ++i) {
        const quint16 tp = n.points[i].testPoint;
        // The range test has to come before the lookup: a quint16 reaches 65535, far past the 2048
        // flags.
        if (!isPoint(tp)) return QStringLiteral("point %1: test point %2 is outside 0 to 2047").arg(i).arg(tp);
        if (isFixture[tp]) return QStringLiteral("point %1: test point %2 is given twice").arg(i).arg(tp);
        isFixture[tp] = 1;
    }
    return QString();
}

// A wire end holds the fields of its kind and no others.
QString checkWireEnds(const Netlist& n, size_t i, const std::vector<char>& isFixture)
{
    const WireEnd* ends = n.wires[i].ends;
    for (const WireEnd& e : n.wires[i].ends) {
        const bool named = !e.connector.isEmpty() || !e.pin.isEmpty();
        bool fits = false;
        switch (e.kind) {
        case endNone:
            fits = !named && e.testPoint == -1 && e.number == -1;
            break;
        case endPin:
            // The range is tested before the cast, since a test point of -1 would otherwise become
            // a huge index into the flags.
            if (!isPoint(e.testPoint) || !isFixture[size_t(e.testPoint)])
                return QStringLiteral("wire %1: the test point %2 of a pin end is not a fixture point")
                    .arg(i)
                    .arg(e.testPoint);
            // The component or splice number is the one field foreign to a pin end, so it must
            // still hold its -1.
            fits = e.number == -1;
            break;
        case endSplice:
            // A splice number may be any value, so only the pin fields are tested here, not the
            // number itself.
            fits = !named && e.testPoint == -1;
            break;
        case endComponent:
            if (!within(e.number, n.components.size()))
                return QStringLiteral("wire %1: an end of kind 3 refers outside its list").arg(i);
            fits = !named && e.testPoint == -1;
            break;
        default:
            return QStringLiteral("wire %1: an end of kind %2 is not of kind 0 to 3").arg(i).arg(e.kind);
        }
        if (!fits)
            return QStringLiteral("wire %1: an end of kind %2 holds a field its kind does not have").arg(i).arg(e.kind);
    }
    // This relies on the enum values rising in the order pin 1, splice 2, component 3. A pin then
    // a component (1, 3) passes, as do two ends of one kind; (3, 1) fails. A single end must sit
    // in the first slot, so (0, 1) fails and (1, 0) passes.
    const bool ordered = ends[1].kind == endNone || (ends[0].kind != endNone && ends[0].kind <= ends[1].kind);
    if (!ordered)
        return QStringLiteral("wire %1: its ends are not in the order pin, splice, component").arg(i);
    return QString();
}

// One list of a net: strictly ascending and each item in no earlier net.
// Wires and groups are indices within a list of size items, and netOf
// records their net; splice numbers are any numbers, recorded in seen.
template <class List>
QString checkNetList(const List& list, const char* what, size_t net, size_t size,
                     std::vector<int>* netOf, std::unordered_set<qint32>* seen)
{
    for (size_t k = 0; k < list.size(); ++k) {
        const qint32 v = list[k];
        // For indices this must come before netOf is read at v below. Splices pass no netOf, so
        // their size argument is never looked at.
        if (netOf && !within(v, size))
            return QStringLiteral("net %1: %2 %3 does not exist").arg(net).arg(QLatin1String(what)).arg(v);
        // The strict comparison also catches a repeat within one list: 3, 5, 5 fails here at the
        // second 5. What the next test finds was therefore recorded by an earlier net.
        if (k > 0 && v <= list[k - 1])
            return QStringLiteral("net %1: %2s not ascending").arg(net).arg(QLatin1String(what));
        // Exactly one of the two records is used: without netOf, seen must not be null. The insert
        // both asks and records, its second being false when the number was already there.
        const bool again = netOf ? (*netOf)[size_t(v)] >= 0 : !seen->insert(v).second;
        if (again) return QStringLiteral("net %1: %2 %3 is in two nets").arg(net).arg(QLatin1String(what)).arg(v);
        if (netOf) (*netOf)[size_t(v)] = int(net);
    }
    return QString();
}

// The nets: each holds test points of the fixture, and no test point, wire,
// splice or group is in two nets. wireNet gives the net of each wire, -1
// for none.
QString checkNets(const Netlist& n, const std::vector<char>& isFixture, std::vector<int>& wireNet)
{
    // The net of each test point, -1 for none.
    std::vector<int> pointNet(size_t(kTestPoints), -1);
    // A wire that no net lists keeps -1, and the component check later compares against that
    // value.
    wireNet.assign(n.wires.size(), -1);
    std::vector<int> groupNet(n.groups.size(), -1);
    std::unordered_set<qint32> splices;
    // Starting at -1 lets the first net begin at test point 0.
    int previousLowest = -1;
    for (size_t i = 0; i < n.nets.size(); ++i) {
        const Net& net = n.nets[i];
        // An empty net is refused first because front() is read further down.
        if (net.points.empty()) return QStringLiteral("net %1 holds no test point").arg(i);
        for (size_t k = 0; k < net.points.size(); ++k) {
            const quint16 tp = net.points[k];
            if (!isPoint(tp) || (k > 0 && tp <= net.points[k - 1]))
                return QStringLiteral("net %1: test points not ascending within 0 to 2047").arg(i);
            if (!isFixture[tp]) return QStringLiteral("net %1: test point %2 is not a fixture point").arg(i).arg(tp);
            if (pointNet[tp] >= 0) return QStringLiteral("net %1: test point %2 is in two nets").arg(i).arg(tp);
            pointNet[tp] = int(i);
        }
        // The points are known to ascend by now, so the first is the lowest. Nets whose lowest
        // points are 3, 10 and 7 fail at net 2.
        if (net.points.front() <= previousLowest)
            return QStringLiteral("net %1: the nets are not ordered by their lowest test point").arg(i);
        previousLowest = net.points.front();
        QString broken = checkNetList(net.wires, "wire", i, n.wires.size(), &wireNet, nullptr);
        if (broken.isEmpty()) broken = checkNetList(net.splices, "splice", i, 0, nullptr, &splices);
        if (broken.isEmpty()) broken = checkNetList(net.groups, "group", i, n.groups.size(), &groupNet, nullptr);
        if (!broken.isEmpty()) return broken;
    }
    // A pin end's test point (a fixture point: the wire ends are checked
    // first) is in the net of its wire: the pin joins them.
    for (size_t i = 0; i < n.wires.size(); ++i) {
        for (const WireEnd& e : n.wires[i].ends) {
            if (e.kind != endPin) continue;
            const int net = pointNet[size_t(e.testPoint)];
            // The test for a negative net is needed on its own: a point in no net and a wire in no
            // net are both -1, and would otherwise count as agreeing.
            if (net < 0 || net != wireNet[i])
                return QStringLiteral("wire %1: the test point %2 of a pin end is in no net that lists the wire")
                    .arg(i)
                    .arg(e.testPoint);
        }
    }
    return QString();
}

// Returns the first broken rule, prefixed with the netlist's name, or an empty text. The order of
// the steps matters: checkPoints fills the flags that all later steps read, checkWireEnds proves
// the pin ends that checkNets uses as indices, and checkNets fills wireNet for the components. The
// whole image is passed because components refer to its test-parameter sets.
QString checkNetlist(const Image& image, const Netlist& n)
{
    auto where = [&](const QString& what) { return QStringLiteral("netlist %1, %2").arg(quoted(n.name), what); };
    if (n.kind > kindManual) return where(QStringLiteral("kind %1 is not 0, 1 or 2").arg(n.kind));
    const bool manual = n.kind == kindManual;
    const bool tables = !n.points.empty() || !n.connectors.empty() || !n.wires.empty() || !n.groups.empty() ||
                        !n.nets.empty() || !n.components.empty() || !n.switches.empty() || !n.reversePairs.empty();
    if (manual && tables) return where(QStringLiteral("a manual netlist holds rows other than code rows"));
    if (!manual && !n.codeRows.empty()) return where(QStringLiteral("code rows outside a manual netlist"));
    // A manual netlist has only code rows, and the tests above have shown its tables to be empty,
    // so nothing is left to check.
    if (manual) return QString();

    std::vector<char> isFixture;
    QString broken = checkPoints(n, isFixture);
    if (!broken.isEmpty()) return where(broken);
    auto fixturePoint = [&](qint32 tp) { return isPoint(tp) && isFixture[size_t(tp)]; };

    for (size_t i = 0; i < n.connectors.size(); ++i) {
        const Connector& c = n.connectors[i];
        // -1 means no lamp and is let through; -2 and 16 are refused. Board and point are judged
        // separately, so one may be given without the other.
        if (c.lampBoard != -1 && (c.lampBoard < 0 || c.lampBoard > kLastLampBoard))
            return where(QStringLiteral("connector %1: lamp board %2 is outside 0 to %3")
                             .arg(i)
                             .arg(c.lampBoard)
                             .arg(kLastLampBoard));
        if (c.lampPoint != -1 && (c.lampPoint < 0 || c.lampPoint > kLastLampPoint))
            return where(QStringLiteral("connector %1: lamp point %2 is outside 0 to %3")
                             .arg(i)
                             .arg(c.lampPoint)
                             .arg(kLastLampPoint));
    }
    for (size_t i = 0; i < n.wires.size(); ++i) {
        broken = checkWireEnds(n, i, isFixture);
        if (!broken.isEmpty()) return where(broken);
    }
    for (size_t i = 0; i < n.groups.size(); ++i)
        for (const GroupMember& m : n.groups[i].members)
            if (!fixturePoint(m.testPoint))
                return where(QStringLiteral("group %1: test point %2 is not a fixture point").arg(i).arg(m.testPoint));
    std::vector<int> wireNet;
    broken = checkNets(n, isFixture, wireNet);
    if (!broken.isEmpty()) return where(broken);
    for (size_t i = 0; i < n.components.size(); ++i) {
        const Component& c = n.components[i];
        // A side may have no net (-1), but both of its wires must exist, as the next test demands.
        if (!withinOrNone(c.netA, n.nets.size()) || !withinOrNone(c.netB, n.nets.size()))
            return where(QStringLiteral("component %1: a net that does not exist").arg(i));
        if (!within(c.wireA, n.wires.size()) || !within(c.wireB, n.wires.size()))
            return where(QStringLiteral("component %1: a wire that does not exist").arg(i));
        if (!within(c.parameter, image.testParameters.size()))
            return where(QStringLiteral("component %1: test-parameter set %2 does not exist").arg(i).arg(c.parameter));
        // wireNet is indexed here, so the wire range test above must come first. If wireA is 4 and
        // net 2 lists wire 4, netA must be 2; if no net lists it, netA must be -1.
        if (c.netA != wireNet[size_t(c.wireA)] || c.netB != wireNet[size_t(c.wireB)])
            return where(QStringLiteral("component %1: a side's net is not the net of its wire").arg(i));
    }
    // Both points are required here: the default -1 is not accepted as "none".
    for (size_t i = 0; i < n.switches.size(); ++i)
        if (!fixturePoint(n.switches[i].point) || !fixturePoint(n.switches[i].commonPoint))
            return where(QStringLiteral("switch %1: a test point that is not a fixture point").arg(i));
    for (size_t i = 0; i < n.reversePairs.size(); ++i)
        if (!fixturePoint(n.reversePairs[i].point1) || !fixturePoint(n.reversePairs[i].point2))
            return where(QStringLiteral("reversible pair %1: a test point that is not a fixture point").arg(i));
    return QString();
}

// Checks one line against the command it names and the lists its value refers to. Only list sizes,
// message numbers and label ids are consulted, so the netlists need not have been checked yet.
QString checkSequenceLine(const Image& image, size_t i, const SequenceLine& l)
{
    // Lines are reported counting from 1, the way the type 3 values count them.
    auto where = [&](const QString& what) { return QStringLiteral("sequence line %1: %2").arg(i + 1).arg(what); };
    if (l.command >= image.commands.size())
        return where(QStringLiteral("command %1 is not in the command list").arg(l.command));
    const Command& c = image.commands[l.command];
    // The line carries its own copy of the type; the two must agree before the switch below can
    // choose the rule by it.
    if (l.type != c.type) return where(QStringLiteral("type %1 is not the command's type %2").arg(l.type).arg(c.type));
    bool ok = true;
    switch (l.type) {
    case 1:
        ok = l.value >= c.low && l.value <= c.high;
        break;
    case 2:
    case 5:
        ok = within(l.value, image.netlists.size());
        break;
    case 3:
        // Targets count from 1, so the upper bound is inclusive: with 10 lines, 10 is accepted and
        // 11 refused. The command's own limits narrow the range further.
        ok = l.value >= 0 && size_t(l.value) <= image.sequence.size() && l.value >= c.low && l.value <= c.high;
        break;
    case 4:
        // The value may match either a message number or a label id, so both lists are searched.
        ok = std::any_of(image.messages.begin(), image.messages.end(),
                         [&](const Message& m) { return m.number == l.value; }) ||
             std::any_of(image.labels.begin(), image.labels.end(), [&](const Label& m) { return m.id == l.value; });
        break;
    case 6:
        ok = within(l.value, image.macros.size());
        break;
    case 7:
        ok = l.value == 1 || l.value == 2;
        break;
    default:
        // Types without a rule of their own carry no value, so anything but 0 is refused.
        ok = l.value == 0;
        break;
    }
    return ok ? QString() : where(QStringLiteral("value %1 is not valid for a command of type %2").arg(l.value).arg(l.type));
}

}  // namespace

// Works from the small tables to the netlists and stops at the first broken rule, so the text
// names one fault even when there are several.
QString Check(const Image& image)
{
    if (image.options.switchType < 1 || image.options.switchType > 3)
        return QStringLiteral("the switch type %1 is not 1, 2 or 3").arg(image.options.switchType);
    for (size_t i = 0; i < image.labels.size(); ++i) {
        const Label& l = image.labels[i];
        // Each kind has its own range of ids, and the ranges do not overlap: id 99 fits only kind
        // 1, id 100 only kind 2.
        const bool ok = (l.kind == 1 && l.id >= 80 && l.id <= 99) || (l.kind == 2 && l.id >= 100 && l.id <= 119);
        if (!ok) return QStringLiteral("label %1: id %2 is not an id of label kind %3").arg(i).arg(l.id).arg(l.kind);
    }
    for (size_t i = 0; i < image.sequence.size(); ++i) {
        const QString broken = checkSequenceLine(image, i, image.sequence[i]);
        if (!broken.isEmpty()) return broken;
    }
    // The empty test must stand first, because back() on an empty vector is undefined.
    if (image.netlists.empty() || image.netlists.back().kind != kindMain)
        return QStringLiteral("the last netlist is not \"MAIN\"");
    // Netlists are named as the compile matches names: trimmed, whatever the case.
    QSet<QString> names;
    for (size_t i = 0; i < image.netlists.size(); ++i) {
        const Netlist& n = image.netlists[i];
        // With the last netlist already known to be the main one, refusing any earlier one leaves
        // exactly one.
        if (n.kind == kindMain && i + 1 != image.netlists.size())
            return QStringLiteral("netlist %1 is a second \"MAIN\"").arg(quoted(n.name));
        // Only the comparison uses this form, so "N1" and " n1 " collide while the messages show
        // the name as stored.
        const QString name = legacy::UCase(legacy::Trim(n.name));
        if (names.contains(name)) return QStringLiteral("netlist %1: its name is given twice").arg(quoted(n.name));
        names.insert(name);
        const QString broken = checkNetlist(image, n);
        if (!broken.isEmpty()) return broken;
    }
    return QString();
}

}  // namespace analyzerimage
