// Resolving one netlist when it is closed: its rows become the test points,
// connectors, wires, groups, nets, components, switches and reversible pairs
// of the image, with every finding reported as its rows are met.
#include "platform/compiler/WPCompRun.h"

#include "platform/legacy.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>
#include <unordered_map>

namespace ai = analyzerimage;
using namespace wpcomp;

namespace {

// Union-find over the test points, wires, splices and groups of a netlist.
class Joins {
public:
    explicit Joins(int n) : parent_(size_t(n)) { std::iota(parent_.begin(), parent_.end(), 0); }
    int add()
    {
        parent_.push_back(int(parent_.size()));
        return parent_.back();
    }
    int find(int x)
    {
        while (parent_[size_t(x)] != x) {
            parent_[size_t(x)] = parent_[size_t(parent_[size_t(x)])];
            x = parent_[size_t(x)];
        }
        return x;
    }
    int size() const { return int(parent_.size()); }
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b) parent_[size_t(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

// The name of a text, kept for the next text if that is the same text
// (where it is and how long): consecutive rows often share one text, which
// the program reader keeps once. The texts looked at must stay where they
// are, unchanged, while the memo is used (the rows' texts do: a text moved
// into the image keeps its place).
class NameMemo {
public:
    Name operator()(const QString& s)
    {
        same_ = s.constData() == data_ && s.size() == size_;
        if (!same_) {
            data_ = s.constData();
            size_ = s.size();
            name_ = nameOf(s);
        }
        return name_;
    }
    // The last text was the same as the one before.
    bool same() const { return same_; }

private:
    bool same_ = false;
    const QChar* data_ = nullptr;
    qsizetype size_ = -1;
    Name name_;
};

}  // namespace

// The steps run in the order of Resolve; each reports what it finds in the
// rows it reads. The names of the rows are looked at, not copied: the rows
// outlive the resolver.
// The netlist resolved into is empty, or as WPComp's spares are: no rows,
// but emptied nets and groups, which it makes again in place.
class NetlistResolver {
public:
    NetlistResolver(WPComp& comp, WPComp::NetlistRows& rows, ai::Netlist& out);
    void Resolve();

private:
    using Rows = WPComp::NetlistRows;

    void connectors();
    void fixture();
    void wires();
    void pins();
    void splices();
    void groups();
    void components();
    void wireEndCounts();
    void pinQuantities();
    void nets();
    void switches();
    void reversiblePairs();
    void unusedConnectorsAndPoints();
    void sequentialBuild();

    void error(const QString& table, int row, const QString& text) { comp_.error(nl_, table, row, text); }
    int connectorOf(const QString& connector) const { return connectorRow_.find(nameOf(connector)); }
    int checkConnector(const QString& table, int row, const QString& connector, const Name& name, const QString& what);
    int findWire(const QString& table, int row, const QString& wire, const Name& name);
    int findPoint(const QString& table, int row, int c, const QString& connector, const QString& pin,
                  const PinName& pinName, bool counting);
    int findPoint(const QString& table, int row, int c, const QString& connector, const QString& pin, bool counting)
    {
        return findPoint(table, row, c, connector, pin, {nameOf(connector), nameOf(pin)}, counting);
    }
    void joinPin(int tp);
    void addEnd(int w, ai::WireEnd end);
    // The first end of wire w not yet given, or null (none, or no wire).
    ai::WireEnd* freeEnd(int w);
    int wireNode(int w) const { return maxPoints_ + w; }
    int netOfWire(int w) { return w < 0 ? -1 : netOfRoot_[size_t(joins_.find(wireNode(w)))]; }
    int outWire(int w) const { return w < 0 ? -1 : wireOut_[size_t(w)]; }
    // The name of wire row i as the row gave it: a row that made a wire
    // moved a name without blanks around it there.
    const QString& wireName(size_t i) const
    {
        const QString& row = rows_.wires[i].name;
        return (wireOut_[i] < 0 || legacy::HasOuterBlanks(row)) ? row : out_.wires[size_t(wireOut_[i])].name;
    }

    WPComp& comp_;
    Rows& rows_;
    ai::Netlist& out_;
    const QString& nl_;
    const int maxPoints_;
    const QString fixtureTable_;

    // Connectors: the first row of each name.
    NameTable<Name> connectorRow_;
    std::vector<char> connectorUsed_;
    std::vector<int> distinctPins_;
    std::vector<char> pinCounted_;  // by the pin's first test point
    NameTable<PinName> pinsSeen_;   // pins without a test point

    // Test points: the fixture row of each, the first test point of each pin
    // and the pin's further points chained from it, the fixture rows refused.
    std::vector<int> pointRow_;
    NameTable<PinName> pointOf_;
    std::vector<int> fixturePoint_;
    std::vector<int> fixtureOut_;  // the place of each row's point in the image's, or -1
    std::vector<int> nextPointOfPin_;
    std::vector<int> lastPointOfPin_;
    NameTable<PinName> refusedFixtureRow_;

    // Wires: the first row of each name, its place in the image's wires.
    NameTable<Name> wireIndex_;
    std::vector<int> wireOut_;
    std::vector<int> wireEnds_;
    std::vector<int> wireLowestPoint_;

    Joins joins_;
    std::vector<char> inNet_;
    std::vector<char> pointUsed_;
    std::unordered_map<qint32, int> spliceNode_;
    std::vector<int> groupNode_;  // aligned with the image's groups
    std::vector<std::pair<int, int>> componentWires_;
    std::vector<int> netOfRoot_;
};

NetlistResolver::NetlistResolver(WPComp& comp, WPComp::NetlistRows& rows, ai::Netlist& out)
    : comp_(comp),
      rows_(rows),
      out_(out),
      nl_(out.name),
      maxPoints_((comp.fixturePoints_ > 0 && comp.fixturePoints_ <= 2048) ? comp.fixturePoints_ : 2048),
      fixtureTable_(rows.fixtureOfMain ? QStringLiteral("Fixture of MAIN") : QStringLiteral("Fixture")),
      connectorRow_(rows.connectors.size()),
      connectorUsed_(rows.connectors.size(), 0),
      distinctPins_(rows.connectors.size(), 0),
      pinCounted_(size_t(maxPoints_), 0),
      pinsSeen_(0),
      pointRow_(size_t(maxPoints_), 0),
      pointOf_(rows.fixture.size()),
      fixturePoint_(rows.fixture.size(), -1),
      fixtureOut_(rows.fixture.size(), -1),
      nextPointOfPin_(size_t(maxPoints_), -1),
      lastPointOfPin_(size_t(maxPoints_), -1),
      wireIndex_(rows.wires.size()),
      wireOut_(rows.wires.size(), -1),
      wireEnds_(rows.wires.size(), 0),
      wireLowestPoint_(rows.wires.size(), std::numeric_limits<int>::max()),
      joins_(maxPoints_ + int(rows.wires.size())),
      inNet_(size_t(maxPoints_), 0),
      pointUsed_(size_t(maxPoints_), 0),
      componentWires_(rows.components.size(), {-1, -1})
{
}

void NetlistResolver::Resolve()
{
    connectors();
    fixture();
    wires();
    pins();
    splices();
    groups();
    components();
    wireEndCounts();
    pinQuantities();
    nets();
    switches();
    reversiblePairs();
    unusedConnectorsAndPoints();
    if (comp_.SequentialBuild()) sequentialBuild();
}

// Connectors, by the first row of each name: a name given twice and a lamp
// the analyzer does not have are errors.
void NetlistResolver::connectors()
{
    out_.connectors.reserve(rows_.connectors.size());
    for (size_t i = 0; i < rows_.connectors.size(); ++i) {
        auto& c = rows_.connectors[i];
        const int row = int(i) + 1;
        const Name key = nameOf(c.name);
        const QString name = trimmed(c.name, key);
        const auto [first, inserted] = connectorRow_.insert(key, int(i));
        if (!inserted)
            error(QStringLiteral("Connector"), row,
                  QStringLiteral("connector %1 is listed twice (also in row %2)").arg(q(name), QString::number(first + 1)));
        // -1 is no lamp (and every lamp while "LampPin" is 0).
        if (c.lampBoard != -1 && (c.lampBoard < 0 || c.lampBoard > ai::kLastLampBoard))
            error(QStringLiteral("Connector"), row,
                  QStringLiteral("the lamp board %1 of connector %2 is outside 0 to %3")
                      .arg(QString::number(c.lampBoard), q(name), QString::number(ai::kLastLampBoard)));
        if (c.lampPoint != -1 && (c.lampPoint < 0 || c.lampPoint > ai::kLastLampPoint))
            error(QStringLiteral("Connector"), row,
                  QStringLiteral("the lamp point %1 of connector %2 is outside 0 to %3")
                      .arg(QString::number(c.lampPoint), q(name), QString::number(ai::kLastLampPoint)));
        // The grid of a row is read no more.
        out_.connectors.push_back({name, c.pins, c.switches, c.lampBoard, c.lampPoint, takeTrimmed(c.grid)});
    }
}

// Test points. A fixture linked to MAIN's is MAIN's rows: their findings are
// MAIN's, reported when MAIN is closed; here they only leave their pins
// without a test point.
void NetlistResolver::fixture()
{
    const int lastModule = (maxPoints_ - 1) / 128;
    out_.points.reserve(rows_.fixture.size());
    NameMemo connectorName;
    NameTable<Name> shared(rows_.sharedConnectors.size());
    for (const QString& c : rows_.sharedConnectors) shared.insert(nameOf(c), 0);
    for (size_t i = 0; i < rows_.fixture.size(); ++i) {
        auto& f = rows_.fixture[i];
        const int row = int(i) + 1;
        const PinName pin{connectorName(f.connector), nameOf(f.pin)};
        auto refuse = [&](const QString& text) {
            refusedFixtureRow_.insert(pin, row);
            if (!rows_.fixtureOfMain) error(QStringLiteral("Fixture"), row, text);
        };
        // A row names a connector of the netlist, or of a netlist sharing
        // its fixture; "0" is the common of one common for all switches.
        if (!rows_.fixtureOfMain && !pin.connector.text.isEmpty() && pin.connector.text != u"0" &&
            connectorRow_.find(pin.connector) < 0 && shared.find(pin.connector) < 0) {
            refuse(QStringLiteral("connector %1 is not defined").arg(q(legacy::Trim(f.connector))));
            continue;
        }
        if (f.module < 0 || f.point < 0) {
            refuse(QStringLiteral("the test point is empty or not of the form module-point"));
            continue;
        }
        auto tpText = [&] { return QStringLiteral("%1-%2").arg(f.module).arg(f.point, 3, 10, QLatin1Char('0')); };
        if (f.module > lastModule) {
            refuse(QStringLiteral("test point %1 is beyond module %2").arg(tpText()).arg(lastModule));
            continue;
        }
        if (f.point > 127) {
            refuse(QStringLiteral("test point %1 is beyond point 127").arg(tpText()));
            continue;
        }
        const int tp = f.module * 128 + f.point;
        if (tp >= maxPoints_) {
            refuse(QStringLiteral("test point %1 is beyond the %2 points of the fixture")
                       .arg(tpText())
                       .arg(maxPoints_));
            continue;
        }
        if (pointRow_[size_t(tp)] != 0) {
            refuse(QStringLiteral("test point %1 is used twice (also in row %2)")
                       .arg(tpText())
                       .arg(pointRow_[size_t(tp)]));
            continue;
        }
        pointRow_[size_t(tp)] = row;
        fixturePoint_[i] = tp;
        const auto [first, inserted] = pointOf_.insert(pin, tp);
        if (inserted) {
            lastPointOfPin_[size_t(tp)] = tp;
        } else {
            int& last = lastPointOfPin_[size_t(first)];
            nextPointOfPin_[size_t(last)] = tp;
            last = tp;
        }
        // The texts of a row given a point move into the point (the names
        // looked at stay where they are, now held by the point).
        fixtureOut_[i] = int(out_.points.size());
        out_.points.emplace_back(quint16(tp), takeTrimmed(f.connector, pin.connector), takeTrimmed(f.pin, pin.pin));
    }
}

// Wires; a name given twice is an error, and its first row counts.
void NetlistResolver::wires()
{
    out_.wires.reserve(rows_.wires.size());
    for (size_t i = 0; i < rows_.wires.size(); ++i) {
        auto& w = rows_.wires[i];
        const Name name = nameOf(w.name);
        const auto [first, inserted] = wireIndex_.insert(name, int(i));
        if (!inserted) {
            error(QStringLiteral("Wire"), int(i) + 1,
                  QStringLiteral("wire %1 is listed twice (also in row %2)")
                      .arg(q(trimmed(w.name, name)), QString::number(first + 1)));
            continue;
        }
        wireOut_[i] = int(out_.wires.size());
        // The texts of the row move into the wire; its name is read from
        // there on (wireName).
        out_.wires.emplace_back(takeTrimmed(w.name, name), takeTrimmed(w.base), takeTrimmed(w.stripe));
    }
}

// The first row of a defined connector, or -1 after the error is reported.
int NetlistResolver::checkConnector(const QString& table, int row, const QString& connector, const Name& name,
                                    const QString& what)
{
    const int c = connectorRow_.find(name);
    if (c >= 0)
        connectorUsed_[size_t(c)] = 1;
    else
        error(table, row, QStringLiteral("%1 %2 is not defined").arg(what, q(legacy::Trim(connector))));
    return c;
}

// A wire named by a pin, splice or component row: its index, or -1 after
// the error is reported.
int NetlistResolver::findWire(const QString& table, int row, const QString& wire, const Name& name)
{
    const int w = wireIndex_.find(name);
    if (w < 0) {
        error(table, row, QStringLiteral("wire %1 is not in the Wire table").arg(q(legacy::Trim(wire))));
        return -1;
    }
    ++wireEnds_[size_t(w)];
    return w;
}

// A pin of connector c (its first row): counted among the connector's
// distinct pins when counting; its (first) test point, or -1 after the error
// is reported.
int NetlistResolver::findPoint(const QString& table, int row, int c, const QString& connector, const QString& pin,
                               const PinName& pk, bool counting)
{
    const int tp = pointOf_.find(pk);
    // A pin with a test point is known by its first point; only a pin
    // without one needs a table of its own.
    if (counting && c >= 0) {
        const bool first = tp >= 0 ? !std::exchange(pinCounted_[size_t(tp)], char(1)) : pinsSeen_.insert(pk, 0).second;
        if (first) ++distinctPins_[size_t(c)];
    }
    if (tp < 0) {
        QString text = QStringLiteral("connector %1 pin %2 has no fixture test point")
                           .arg(q(legacy::Trim(connector)), q(legacy::Trim(pin)));
        const int refused = refusedFixtureRow_.find(pk);
        if (refused >= 0)
            text += QStringLiteral(" (%1 row %2 that gives it is refused)").arg(fixtureTable_).arg(refused);
        error(table, row, text);
        return -1;
    }
    for (int more = tp; more >= 0; more = nextPointOfPin_[size_t(more)]) pointUsed_[size_t(more)] = 1;
    return tp;
}

// A pin of a Pin or Groups row is in a net with every test point it is given.
void NetlistResolver::joinPin(int tp)
{
    inNet_[size_t(tp)] = 1;
    for (int more = nextPointOfPin_[size_t(tp)]; more >= 0; more = nextPointOfPin_[size_t(more)]) {
        inNet_[size_t(more)] = 1;
        joins_.join(more, tp);
    }
}

// The first two ends of a wire (a third is an error).
void NetlistResolver::addEnd(int w, ai::WireEnd end)
{
    if (ai::WireEnd* slot = freeEnd(w)) *slot = std::move(end);
}

ai::WireEnd* NetlistResolver::freeEnd(int w)
{
    if (w < 0) return nullptr;
    for (ai::WireEnd& slot : out_.wires[size_t(wireOut_[size_t(w)])].ends)
        if (slot.kind == ai::endNone) return &slot;
    return nullptr;
}

void NetlistResolver::pins()
{
    const QString table = QStringLiteral("Pin");
    NameMemo connectorName;
    int lastConnector = -1;
    for (size_t i = 0; i < rows_.pins.size(); ++i) {
        auto& p = rows_.pins[i];
        const int row = int(i) + 1;
        const PinName pin{connectorName(p.connector), nameOf(p.pin)};
        int tp = -1;
        // The connector of the row before, found then, is found again.
        const int c = (connectorName.same() && lastConnector >= 0)
                          ? lastConnector
                          : checkConnector(table, row, p.connector, pin.connector, QStringLiteral("connector"));
        lastConnector = c;
        if (c >= 0) {
            tp = findPoint(table, row, c, p.connector, p.pin, pin, true);
            if (tp >= 0) joinPin(tp);
        }
        const Name wire = nameOf(p.wire);
        if (wire.text == QLatin1String("*UNC*")) continue;
        const int w = findWire(table, row, p.wire, wire);
        if (w < 0) continue;
        // The row is read no more: its texts move into the end (the names
        // looked at stay where they are, now held by the end).
        if (ai::WireEnd* end = freeEnd(w))
            *end = {ai::endPin, takeTrimmed(p.connector, pin.connector), takeTrimmed(p.pin, pin.pin), tp, -1};
        if (tp >= 0) {
            joins_.join(tp, wireNode(w));
            wireLowestPoint_[size_t(w)] = std::min(wireLowestPoint_[size_t(w)], tp);
        }
    }
}

// The wires of one splice number are one net.
void NetlistResolver::splices()
{
    for (size_t i = 0; i < rows_.splices.size(); ++i) {
        const auto& s = rows_.splices[i];
        const int w = findWire(QStringLiteral("Splice"), int(i) + 1, s.wire, nameOf(s.wire));
        if (w < 0) continue;
        addEnd(w, {ai::endSplice, QString(), QString(), -1, s.number});
        auto it = spliceNode_.find(s.number);
        if (it == spliceNode_.end()) it = spliceNode_.emplace(s.number, joins_.add()).first;
        joins_.join(it->second, wireNode(w));
    }
}

// The pins of a group are one net. The groups are made first, by the first
// row of each name, then filled row by row.
void NetlistResolver::groups()
{
    const QString table = QStringLiteral("Groups");
    NameTable<Name> groupIndex(rows_.groups.size());
    std::vector<int> groupOfRow(rows_.groups.size());
    std::vector<int> members;
    // At most a group a row. The emptied groups the netlist holds are made
    // again in place, and keep the room of their members.
    const size_t emptied = out_.groups.size();
    out_.groups.reserve(rows_.groups.size());
    groupNode_.reserve(rows_.groups.size());
    members.reserve(rows_.groups.size());
    NameMemo groupName, connectorName;
    for (size_t i = 0; i < rows_.groups.size(); ++i) {
        const auto& g = rows_.groups[i];
        const Name name = groupName(g.group);
        const size_t made = members.size();
        const auto [group, inserted] = groupIndex.insert(name, int(made));
        if (inserted) {
            if (made < emptied)
                out_.groups[made].name = trimmed(g.group, name);
            else
                out_.groups.push_back({trimmed(g.group, name), {}});
            groupNode_.push_back(joins_.add());
            members.push_back(0);
        }
        groupOfRow[i] = group;
        ++members[size_t(group)];
    }
    out_.groups.resize(members.size());
    for (size_t g = 0; g < out_.groups.size(); ++g) out_.groups[g].members.reserve(size_t(members[g]));
    for (size_t i = 0; i < rows_.groups.size(); ++i) {
        auto& g = rows_.groups[i];
        const int row = int(i) + 1;
        const int group = groupOfRow[i];
        const PinName pin{connectorName(g.connector), nameOf(g.pin)};
        const int c = checkConnector(table, row, g.connector, pin.connector, QStringLiteral("connector"));
        const int tp = c < 0 ? -1 : findPoint(table, row, c, g.connector, g.pin, pin, true);
        // The row is read no more: its texts move into the member.
        out_.groups[size_t(group)].members.push_back({takeTrimmed(g.connector, pin.connector),
                                                      takeTrimmed(g.pin, pin.pin), tp, takeTrimmed(g.base),
                                                      takeTrimmed(g.stripe)});
        if (tp < 0) continue;
        joinPin(tp);
        joins_.join(groupNode_[size_t(group)], tp);
    }
}

void NetlistResolver::components()
{
    const QString table = QStringLiteral("Component");
    const auto& devices = comp_.run_->devices;
    const qint32 sets = qint32(comp_.run_->testParameters.size());
    for (size_t i = 0; i < rows_.components.size(); ++i) {
        const auto& c = rows_.components[i];
        const int row = int(i) + 1;
        const QString code = legacy::Trim(c.code);
        if (code.isEmpty())
            error(table, row, QStringLiteral("the component type is empty"));
        else if (!isBuiltInCode(code) && !devices.contains(key(code)))
            error(table, row, QStringLiteral("unknown component type or device %1").arg(q(code)));
        if (c.parameter < 0 || c.parameter >= sets)
            error(table, row,
                  sets == 0 ? QStringLiteral("test-parameter set %1 does not exist (there is none)").arg(c.parameter)
                            : QStringLiteral("test-parameter set %1 does not exist (sets 0 to %2)")
                                  .arg(c.parameter)
                                  .arg(sets - 1));
        componentWires_[i].first = findWire(table, row, c.sideA, nameOf(c.sideA));
        componentWires_[i].second = findWire(table, row, c.sideB, nameOf(c.sideB));
        addEnd(componentWires_[i].first, {ai::endComponent, QString(), QString(), -1, qint32(i)});
        addEnd(componentWires_[i].second, {ai::endComponent, QString(), QString(), -1, qint32(i)});
    }
}

// A wire has at most two ends; one without any is worth a warning.
void NetlistResolver::wireEndCounts()
{
    for (size_t i = 0; i < rows_.wires.size(); ++i) {
        if (wireEnds_[i] > 2)
            error(QStringLiteral("Wire"), int(i) + 1,
                  QStringLiteral("wire %1 has %2 ends; a wire has at most two")
                      .arg(q(legacy::Trim(wireName(i))), QString::number(wireEnds_[i])));
        else if (wireEnds_[i] == 0 && wireOut_[i] >= 0)
            comp_.warning(WPComp::kWarnWireNoEnds, nl_, QStringLiteral("Wire"), int(i) + 1,
                          QStringLiteral("wire %1 has no ends").arg(q(legacy::Trim(wireName(i)))));
    }
}

void NetlistResolver::pinQuantities()
{
    for (size_t i = 0; i < rows_.connectors.size(); ++i) {
        const auto& c = rows_.connectors[i];
        if (distinctPins_[i] > c.pins)
            error(QStringLiteral("Connector"), int(i) + 1,
                  QStringLiteral("connector %1 has %2 distinct pins, more than its pin quantity %3")
                      .arg(q(legacy::Trim(c.name)), QString::number(distinctPins_[i]), QString::number(c.pins)));
    }
}

// Nets: every test point of a pin or group row, joined through wires,
// splices and groups, ordered by their lowest test point; then the nets of
// the components and what joins each net, each ascending.
void NetlistResolver::nets()
{
    netOfRoot_.assign(size_t(joins_.size()), -1);
    int nets = 0;
    std::vector<int> netOfPoint(size_t(maxPoints_), -1);
    std::vector<int> pointCount;
    for (int tp = 0; tp < maxPoints_; ++tp) {
        if (!inNet_[size_t(tp)]) continue;
        int& net = netOfRoot_[size_t(joins_.find(tp))];
        if (net < 0) {
            net = nets++;
            pointCount.push_back(0);
        }
        netOfPoint[size_t(tp)] = net;
        ++pointCount[size_t(net)];
    }
    // The emptied nets the netlist holds are used again (their lists keep
    // their room).
    out_.nets.resize(size_t(nets));
    for (int n = 0; n < nets; ++n) out_.nets[size_t(n)].points.reserve(size_t(pointCount[size_t(n)]));
    for (int tp = 0; tp < maxPoints_; ++tp)
        if (netOfPoint[size_t(tp)] >= 0) out_.nets[size_t(netOfPoint[size_t(tp)])].points.push_back(quint16(tp));
    const auto& devices = comp_.run_->devices;
    out_.components.reserve(rows_.components.size());
    for (size_t i = 0; i < rows_.components.size(); ++i) {
        const auto& c = rows_.components[i];
        const auto [a, b] = componentWires_[i];
        ai::Component comp{legacy::Trim(c.code), c.number, netOfWire(a), netOfWire(b), c.parameter,
                           outWire(a),           outWire(b), {},          {},          {}};
        if (!devices.isEmpty()) {
            auto device = devices.constFind(key(c.code));
            if (device != devices.constEnd()) {
                comp.side1 = device->side1;
                comp.side2 = device->side2;
                comp.description = device->description;
            }
        }
        out_.components.push_back(std::move(comp));
    }
    std::vector<int> netOfWireRow(rows_.wires.size(), -1);
    std::vector<int> wireCount(size_t(nets), 0);
    for (size_t i = 0; i < rows_.wires.size(); ++i) {
        if (wireOut_[i] < 0) continue;
        const int net = netOfWire(int(i));
        netOfWireRow[i] = net;
        if (net >= 0) ++wireCount[size_t(net)];
    }
    for (int n = 0; n < nets; ++n) out_.nets[size_t(n)].wires.reserve(size_t(wireCount[size_t(n)]));
    for (size_t i = 0; i < rows_.wires.size(); ++i)
        if (netOfWireRow[i] >= 0) out_.nets[size_t(netOfWireRow[i])].wires.push_back(wireOut_[i]);
    for (const auto& [number, node] : spliceNode_) {
        const int net = netOfRoot_[size_t(joins_.find(node))];
        if (net >= 0) out_.nets[size_t(net)].splices.push_back(number);
    }
    for (ai::Net& net : out_.nets) std::sort(net.splices.begin(), net.splices.end());
    for (size_t g = 0; g < groupNode_.size(); ++g) {
        const int net = netOfRoot_[size_t(joins_.find(groupNode_[g]))];
        if (net >= 0) out_.nets[size_t(net)].groups.push_back(qint32(g));
    }
}

// Switches: tested between their own test point and their common's ("0"
// pin "COM" under switch type 1, else the common of their connector).
void NetlistResolver::switches()
{
    const QString table = QStringLiteral("Switches");
    if (!rows_.switches.empty()) comp_.run_->switchRows = true;
    const std::optional<qint32> switchType = switchTypeOf(comp_.switchType_);
    if (!rows_.switches.empty() && (!switchType || *switchType < 1 || *switchType > 3))
        error(table, 0, QStringLiteral("switch type %1 is not 1, 2 or 3").arg(q(legacy::ToText(comp_.switchType_))));
    std::vector<int> switchCount(rows_.connectors.size(), 0);
    out_.switches.reserve(rows_.switches.size());
    for (size_t i = 0; i < rows_.switches.size(); ++i) {
        const auto& s = rows_.switches[i];
        const int row = int(i) + 1;
        ai::Switch sw{trimmed(s.connector), trimmed(s.name), trimmed(s.common), s.occurrence, -1, -1};
        const int c = checkConnector(table, row, s.connector, nameOf(s.connector), QStringLiteral("connector"));
        if (c >= 0) {
            const int quantity = rows_.connectors[size_t(c)].switches;
            if (++switchCount[size_t(c)] > quantity)
                error(table, row, WPComp::SwitchRowsBeyondText(sw.connector, quantity));
            sw.point = findPoint(table, row, c, s.connector, s.name, false);
            if (switchType && *switchType == 1)
                sw.commonPoint = findPoint(table, row, -1, QStringLiteral("0"), QStringLiteral("COM"), false);
            else
                sw.commonPoint = findPoint(table, row, c, s.connector, s.common, false);
        }
        out_.switches.push_back(sw);
    }
    // Every switch a connector counts has its row, or it is never tested.
    if (!rows_.switchesTested) return;
    for (size_t c = 0; c < rows_.connectors.size(); ++c)
        if (switchCount[c] < rows_.connectors[c].switches)
            error(QStringLiteral("Connector"), int(c) + 1,
                  WPComp::SwitchRowsShortText(rows_.connectors[c].name, rows_.connectors[c].switches));
}

void NetlistResolver::reversiblePairs()
{
    const QString table = QStringLiteral("Reversible");
    out_.reversePairs.reserve(rows_.reverse.size());
    for (size_t i = 0; i < rows_.reverse.size(); ++i) {
        const auto& p = rows_.reverse[i];
        const int row = int(i) + 1;
        ai::ReversePair pair{p.number, -1, -1};
        const int c1 = checkConnector(table, row, p.connector1, nameOf(p.connector1), QStringLiteral("connector 1"));
        if (c1 >= 0) pair.point1 = findPoint(table, row, c1, p.connector1, p.pin1, false);
        const int c2 = checkConnector(table, row, p.connector2, nameOf(p.connector2), QStringLiteral("connector 2"));
        if (c2 >= 0) pair.point2 = findPoint(table, row, c2, p.connector2, p.pin2, false);
        out_.reversePairs.push_back(pair);
    }
}

// Warnings: connectors and test points nothing uses. A fixture row of a
// connector that this netlist does not define belongs to another netlist
// sharing the fixture, and is not reported.
void NetlistResolver::unusedConnectorsAndPoints()
{
    if (!(comp_.optionMask_ & WPComp::kWarnUnusedConnectorsAndPoints)) return;
    for (size_t i = 0; i < rows_.connectors.size(); ++i) {
        // A connector used is the first row of its name; a later row of
        // the name is never reported.
        if (connectorUsed_[i] || connectorOf(rows_.connectors[i].name) != int(i)) continue;
        comp_.warning(WPComp::kWarnUnusedConnectorsAndPoints, nl_, QStringLiteral("Connector"), int(i) + 1,
                      QStringLiteral("connector %1 is not used").arg(q(legacy::Trim(rows_.connectors[i].name))));
    }
    for (size_t i = 0; i < rows_.fixture.size(); ++i) {
        const int tp = fixturePoint_[i];
        if (tp < 0 || pointUsed_[size_t(tp)]) continue;
        // A row given a point moved its texts into the point.
        const ai::Point& point = out_.points[size_t(fixtureOut_[i])];
        if (connectorOf(point.connector) < 0) continue;
        comp_.warning(WPComp::kWarnUnusedConnectorsAndPoints, nl_, fixtureTable_, int(i) + 1,
                      QStringLiteral("test point %1 (%2 pin %3) is not used")
                          .arg(ai::TestPointText(tp), q(legacy::Trim(point.connector)), q(legacy::Trim(point.pin))));
    }
}

// The wires by the lowest test point of their ends, then by name: the list
// the feeding reads back, and the order of the image's wires.
void NetlistResolver::sequentialBuild()
{
    std::vector<int> order(rows_.wires.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<QString> names(rows_.wires.size());
    std::vector<int> lowest(rows_.wires.size());
    for (size_t i = 0; i < rows_.wires.size(); ++i) {
        names[i] = legacy::Trim(wireName(i));
        lowest[i] = wireLowestPoint_[size_t(wireIndex_.find(nameOf(wireName(i))))];
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (lowest[size_t(a)] != lowest[size_t(b)]) return lowest[size_t(a)] < lowest[size_t(b)];
        return names[size_t(a)] < names[size_t(b)];
    });
    for (int i : order) comp_.run_->built.append(wireName(size_t(i)));

    // The image holds the wires in the order built: the order the feeding
    // writes back into the Wire table, so that the image is the one the
    // table as the build leaves it compiles to. The wires of the nets and
    // the components follow them to their new places.
    std::vector<qint32> movedTo(out_.wires.size(), -1);
    std::vector<ai::Wire> built;
    built.reserve(out_.wires.size());
    for (int i : order) {
        const int w = wireOut_[size_t(i)];
        if (w < 0) continue;
        movedTo[size_t(w)] = qint32(built.size());
        built.push_back(std::move(out_.wires[size_t(w)]));
    }
    out_.wires = std::move(built);
    for (int& w : wireOut_)
        if (w >= 0) w = movedTo[size_t(w)];
    for (ai::Component& c : out_.components) {
        if (c.wireA >= 0) c.wireA = movedTo[size_t(c.wireA)];
        if (c.wireB >= 0) c.wireB = movedTo[size_t(c.wireB)];
    }
    for (ai::Net& net : out_.nets) {
        for (qint32& w : net.wires) w = movedTo[size_t(w)];
        std::sort(net.wires.begin(), net.wires.end());
    }
}

void WPComp::resolveNetlist(NetlistRows& rows, ai::Netlist& out)
{
    NetlistResolver(*this, rows, out).Resolve();
}
