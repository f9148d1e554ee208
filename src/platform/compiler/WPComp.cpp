#include "platform/compiler/WPComp.h"

#include "platform/compiler/LabelFile.h"
#include "platform/legacy.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace ai = analyzerimage;

namespace {

// Names (connectors, pins, wires, netlists, commands, macros) are matched
// trimmed and without regard to case, as the table checks compare them.
QString key(const QString& s)
{
    return legacy::UCase(legacy::Trim(s));
}

QString pointKey(const QString& connector, const QString& pin)
{
    return key(connector) + QChar(0x1F) + key(pin);
}

QString q(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

const QStringList& builtInCodes()
{
    static const QStringList codes = {QStringLiteral("DIOM"), QStringLiteral("RESM"), QStringLiteral("PCAP"),
                                      QStringLiteral("KEL"),  QStringLiteral("KELG"), QStringLiteral("CAP"),
                                      QStringLiteral("UNET")};
    return codes;
}

// A whole number read from a parameter text; nullopt for anything else.
std::optional<qint32> wholeNumber(const QString& text)
{
    if (legacy::Trim(text).isEmpty()) return std::nullopt;
    std::optional<double> d = legacy::ToDouble(QVariant(text));
    if (!d || !std::isfinite(*d) || std::floor(*d) != *d) return std::nullopt;
    if (*d < std::numeric_limits<qint32>::min() || *d > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(*d);
}

// A quick hash of the names (short texts) of one netlist.
struct NameHash {
    size_t operator()(const QString& s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (QChar c : s) h = (h ^ c.unicode()) * 1099511628211ull;
        return h;
    }
};
using NameMap = std::unordered_map<QString, int, NameHash>;
using NameSet = std::unordered_set<QString, NameHash>;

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

}  // namespace

struct WPComp::NetlistRows {
    struct Fixture {
        qint32 module, point;
        QString connector, pin;
    };
    struct Connector {
        QString name;
        qint32 pins, switches, lampBoard, lampPoint;
        QString grid;
    };
    struct Switch {
        QString connector, name, common;
        qint16 occurrence;
    };
    struct Group {
        QString group, connector, pin, base, stripe;
    };
    struct Wire {
        QString name, base, stripe;
    };
    struct Pin {
        QString connector, pin, wire;
    };
    struct Splice {
        qint32 number;
        QString wire;
    };
    struct Component {
        QString code;
        qint32 number;
        QString sideA, sideB;
        qint32 parameter;
    };
    struct Reverse {
        qint32 number;
        QString connector1, pin1, connector2, pin2;
    };

    std::vector<Fixture> fixture;
    std::vector<Connector> connectors;
    std::vector<Switch> switches;
    std::vector<Group> groups;
    std::vector<Wire> wires;
    std::vector<Pin> pins;
    std::vector<Splice> splices;
    std::vector<Component> components;
    std::vector<Reverse> reverse;
    std::vector<ai::CodeRow> codeRows;
    // The fixture rows are MAIN's (the netlist is linked to MAIN's fixture).
    bool fixtureOfMain = false;

    bool isEmptyOfTables() const
    {
        return fixture.empty() && connectors.empty() && switches.empty() && groups.empty() && wires.empty() &&
               pins.empty() && splices.empty() && components.empty() && reverse.empty();
    }
};

struct WPComp::Run {
    struct Message {
        QString number, text;
    };
    struct Command {
        QString name;
        qint32 type, low, high;
    };
    struct Sequence {
        QString command, parameter;
    };

    struct Device {
        QString side1, side2, description;
    };

    std::vector<Message> messages;
    // Messages fed once the program-wide data began: stored label messages.
    std::vector<Message> storedLabels;
    bool programDataBegun = false;
    std::vector<ai::Label> labels;
    std::vector<ai::TestParameterSet> testParameters;
    // Device definitions by code (key); the first definition of a code counts.
    QHash<QString, Device> devices;
    std::vector<Command> commands;
    std::vector<Sequence> sequence;
    std::vector<ai::Macro> macros;
    QHash<QString, int> macroIndex;

    NetlistRows current;
    std::vector<ai::Netlist> netlists;
    QHash<QString, int> netlistIndex;

    QStringList built;
    int builtNext = 0;
    // A netlist of the run has switch rows.
    bool switchRows = false;

    qint32 errors = 0;
    qint32 warnings = 0;
    bool stopped = false;
    bool finished = false;
};

WPComp::WPComp(QObject* parent) : QObject(parent), run_(std::make_unique<Run>()) {}

WPComp::~WPComp() = default;

// ---- options --------------------------------------------------------------

void WPComp::setProgramName(const QString& name) { programName_ = name; }
QString WPComp::ProgramName() const { return programName_; }
void WPComp::setCompileActive(bool active) { compileActive_ = active; }
qint32 WPComp::WarningCount() const { return run_->warnings; }
qint32 WPComp::ErrorCount() const { return run_->errors; }
void WPComp::setInitValue(qint16 value) { initValue_ = value; }
void WPComp::setOutputDirectory(const QString& dir) { outputDirectory_ = dir; }
QString WPComp::OutputDirectory() const { return outputDirectory_; }
void WPComp::setOptionMask(qint32 mask) { optionMask_ = mask; }
void WPComp::setLogMask(qint32 mask) { logMask_ = mask; }
void WPComp::setProgramTitle(const QString& title) { programTitle_ = title; }
void WPComp::setDwellTime(const QVariant& value) { dwellTime_ = value; }
void WPComp::setSwitchType(const QVariant& value) { switchType_ = value; }
void WPComp::setFixturePoints(qint16 points) { fixturePoints_ = points; }
void WPComp::setOptionFlag18(bool flag) { optionFlag18_ = flag; }
void WPComp::setSequentialBuild(const QVariant& value) { sequentialBuild_ = value; }

bool WPComp::SequentialBuild() const
{
    if (sequentialBuild_.typeId() == QMetaType::Bool) return sequentialBuild_.toBool();
    std::optional<double> d = legacy::ToDouble(sequentialBuild_);
    if (d) return *d != 0;
    return legacy::UCase(legacy::Trim(sequentialBuild_.toString())) == QLatin1String("TRUE");
}

QString WPComp::OutputPath() const
{
    return QDir(outputDirectory_.isEmpty() ? QStringLiteral(".") : outputDirectory_)
        .filePath(programName_ + QStringLiteral(".bin"));
}

void WPComp::Reset()
{
    run_ = std::make_unique<Run>();
    image_ = ai::Image();
}

// ---- reporting --------------------------------------------------------------

void WPComp::report(int severity, const QString& netlist, const QString& table, int row, const QString& text)
{
    Run& r = *run_;
    if (r.stopped) return;
    QString where = QStringLiteral("Netlist ") + netlist;
    if (!table.isEmpty()) {
        where += QStringLiteral(", ") + table;
        if (row > 0) where += QStringLiteral(" row ") + QString::number(row);
    }
    const QString line =
        (severity == 2 ? QStringLiteral("Error: ") : QStringLiteral("Warning: ")) + where + QStringLiteral(": ") + text;
    if (severity == 2)
        ++r.errors;
    else
        ++r.warnings;
    emit StatusText(severity, row, line);
    if (severity == 2 && initValue_ > 0 && r.errors >= initValue_) {
        r.stopped = true;
        emit StatusText(2, 0, QStringLiteral("Error limit of %1 reached: compilation stopped.").arg(initValue_));
    }
}

void WPComp::info(qint32 bit, const QString& text)
{
    if (logMask_ & bit) emit StatusText(0, 0, text);
}

qint32 WPComp::closingResult() const
{
    return run_->stopped ? 1 : 0;
}

// ---- program-wide rows ----------------------------------------------------------

qint32 WPComp::AddComponentDef(const QString& code, const QString& side1, const QString& side2,
                               const QString& description)
{
    run_->programDataBegun = true;
    if (!legacy::Trim(code).isEmpty() && !run_->devices.contains(key(code)))
        run_->devices.insert(key(code), {legacy::Trim(side1), legacy::Trim(side2), legacy::Trim(description)});
    return 0;
}

qint32 WPComp::AddTestParameter(float voltage, float threshold2, float threshold1, float current)
{
    run_->programDataBegun = true;
    run_->testParameters.push_back({voltage, threshold2, threshold1, current});
    return 0;
}

qint32 WPComp::AddSystemSequence(const QString& command, qint32 type, qint32 lowValue, qint32 highValue,
                                 const QString& description)
{
    run_->programDataBegun = true;
    run_->commands.push_back({legacy::Trim(command), type, lowValue, highValue});
    return 0;
}

qint32 WPComp::AddSequence(const QString& command, const QString& parameter)
{
    run_->programDataBegun = true;
    run_->sequence.push_back({command, parameter});
    return 0;
}

qint32 WPComp::AddMessage(const QString& number, const QString& text)
{
    (run_->programDataBegun ? run_->storedLabels : run_->messages).push_back({number, text});
    return 0;
}

qint32 WPComp::AddMacro(const QString& macroName, const QString& command, const QString& parameter)
{
    Run& r = *run_;
    r.programDataBegun = true;
    const QString k = key(macroName);
    auto it = r.macroIndex.constFind(k);
    int index;
    if (it == r.macroIndex.constEnd()) {
        index = int(r.macros.size());
        r.macros.push_back({legacy::Trim(macroName), {}});
        r.macroIndex.insert(k, index);
    } else {
        index = *it;
    }
    r.macros[size_t(index)].lines.push_back({legacy::Trim(command), legacy::Trim(parameter)});
    return 0;
}

qint32 WPComp::LoadLabelFile(qint32 kind, QString& path)
{
    const QString table = QStringLiteral("Label file ") + QFileInfo(path).fileName();
    if (kind != 1 && kind != 2) {
        error(QStringLiteral("MAIN"), table, 0, QStringLiteral("label kind %1 is neither 1 nor 2").arg(kind));
        return -1;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error(QStringLiteral("MAIN"), table, 0, QStringLiteral("cannot read %1: %2").arg(q(path), f.errorString()));
        return -1;
    }
    const labelfile::Result parsed = labelfile::Parse(f.readAll(), kind);
    for (const labelfile::Problem& p : parsed.problems) error(QStringLiteral("MAIN"), table, p.line, p.text);

    Run& r = *run_;
    // Loading the same kind again replaces its labels.
    std::erase_if(r.labels, [kind](const ai::Label& l) { return l.kind == kind; });
    for (const labelfile::Entry& e : parsed.entries) {
        r.labels.push_back({quint8(kind), e.id, e.text});
        emit LabelMessage(e.id, e.text);
    }
    return qint32(parsed.entries.size());
}

// ---- netlist rows ------------------------------------------------------------------

void WPComp::setFixtureOfMain(bool linked)
{
    run_->current.fixtureOfMain = linked;
}

void WPComp::BeginNetlist()
{
    run_->current = NetlistRows();
    run_->built.clear();
    run_->builtNext = 0;
}

qint32 WPComp::AddFixturePoint(qint32 module, qint32 point, const QString& connector, const QString& pin)
{
    run_->current.fixture.push_back({module, point, connector, pin});
    return 0;
}

qint32 WPComp::AddConnector(const QString& name, qint32 pinQuantity, qint32 switchQuantity, qint32& lampBoard,
                            qint32& lampPoint, const QString& grid)
{
    run_->current.connectors.push_back({name, pinQuantity, switchQuantity, lampBoard, lampPoint, grid});
    return 0;
}

qint32 WPComp::AddSwitch(const QString& connector, const QString& switchName, const QString& commonName,
                         qint16& occurrence)
{
    run_->current.switches.push_back({connector, switchName, commonName, occurrence});
    return 0;
}

qint32 WPComp::AddGroup(const QString& group, const QString& connector, const QString& pin, QString& baseColor,
                        QString& stripeColor)
{
    run_->current.groups.push_back({group, connector, pin, baseColor, stripeColor});
    return 0;
}

qint32 WPComp::AddWire(const QString& wire, QString& baseColor, QString& stripeColor, qint32 reserved)
{
    run_->current.wires.push_back({wire, baseColor, stripeColor});
    return 0;
}

qint32 WPComp::AddPin(const QString& connector, const QString& pin, QString& wire)
{
    run_->current.pins.push_back({connector, pin, wire});
    return 0;
}

qint32 WPComp::AddSplice(qint32 spliceNumber, const QString& wire)
{
    run_->current.splices.push_back({spliceNumber, wire});
    return 0;
}

qint32 WPComp::AddComponent(const QString& code, qint32 number, const QString& sideA, const QString& sideB,
                            qint32 parameter)
{
    run_->current.components.push_back({code, number, sideA, sideB, parameter});
    return 0;
}

qint32 WPComp::AddReversePair(qint32 number, const QString& connector1, const QString& pin1,
                              const QString& connector2, const QString& pin2)
{
    run_->current.reverse.push_back({number, connector1, pin1, connector2, pin2});
    return 0;
}

qint32 WPComp::AddCodeRow(const QString& command, const QString& parameters)
{
    run_->current.codeRows.push_back({legacy::Trim(command), legacy::Trim(parameters)});
    return 0;
}

QString WPComp::GetBuiltLine(qint32 which)
{
    Run& r = *run_;
    if (r.builtNext >= r.built.size()) return QString();
    return r.built[r.builtNext++];
}

// ---- closing a netlist ------------------------------------------------------------

qint32 WPComp::SelectNetlist(const QString& netlistName)
{
    const bool manual = !run_->current.codeRows.empty();
    return closeNetlist(netlistName, manual ? ai::kindManual : ai::kindOrdinary);
}

qint32 WPComp::closeNetlist(const QString& name, quint8 kind)
{
    Run& r = *run_;
    const QString shown = legacy::Trim(name);
    const QString k = key(name);
    r.built.clear();
    r.builtNext = 0;

    auto existing = r.netlistIndex.constFind(k);
    if (existing != r.netlistIndex.constEnd()) {
        ai::Netlist& earlier = r.netlists[size_t(*existing)];
        if (kind == ai::kindManual && earlier.kind == ai::kindManual) {
            // A manual netlist given again in a later block of rows continues it.
            for (ai::CodeRow& c : r.current.codeRows) earlier.codeRows.push_back(std::move(c));
            r.current = NetlistRows();
            return closingResult();
        }
        error(shown, QString(), 0, QStringLiteral("the netlist name %1 is used twice").arg(q(shown)));
        r.current = NetlistRows();
        return closingResult();
    }

    ai::Netlist out;
    out.name = shown;
    out.kind = kind;
    if (kind == ai::kindManual) {
        out.codeRows = std::move(r.current.codeRows);
        if (!r.current.isEmptyOfTables())
            error(shown, QString(), 0, QStringLiteral("a manual netlist holds rows of other tables"));
    } else {
        resolveNetlist(r.current, out);
    }
    info(kLogNetlistSummary,
         QStringLiteral("Netlist %1: %2 test points, %3 nets, %4 components, %5 switches, %6 reversible pairs, %7 code rows")
             .arg(shown)
             .arg(out.points.size())
             .arg(out.nets.size())
             .arg(out.components.size())
             .arg(out.switches.size())
             .arg(out.reversePairs.size())
             .arg(out.codeRows.size()));
    r.netlistIndex.insert(k, int(r.netlists.size()));
    r.netlists.push_back(std::move(out));
    r.current = NetlistRows();
    return closingResult();
}

void WPComp::resolveNetlist(NetlistRows& rows, ai::Netlist& out)
{
    const QString& nl = out.name;
    const int maxPoints = (fixturePoints_ > 0 && fixturePoints_ <= 2048) ? fixturePoints_ : 2048;
    const int lastModule = (maxPoints - 1) / 128;

    // Connectors, by the first row of each name.
    NameMap connectorRow;
    connectorRow.reserve(rows.connectors.size());
    for (size_t i = 0; i < rows.connectors.size(); ++i) {
        const auto& c = rows.connectors[i];
        const int row = int(i) + 1;
        const QString name = legacy::Trim(c.name);
        auto [first, inserted] = connectorRow.emplace(key(c.name), int(i));
        if (!inserted)
            error(nl, QStringLiteral("Connector"), row,
                  QStringLiteral("connector %1 is listed twice (also in row %2)").arg(q(name)).arg(first->second + 1));
        // -1 is no lamp (and every lamp while "LampPin" is 0).
        if (c.lampBoard != -1 && (c.lampBoard < 0 || c.lampBoard > kLastLampBoard))
            error(nl, QStringLiteral("Connector"), row,
                  QStringLiteral("the lamp board %1 of connector %2 is outside 0 to %3")
                      .arg(c.lampBoard)
                      .arg(q(name))
                      .arg(kLastLampBoard));
        if (c.lampPoint != -1 && (c.lampPoint < 0 || c.lampPoint > kLastLampPoint))
            error(nl, QStringLiteral("Connector"), row,
                  QStringLiteral("the lamp point %1 of connector %2 is outside 0 to %3")
                      .arg(c.lampPoint)
                      .arg(q(name))
                      .arg(kLastLampPoint));
        out.connectors.push_back({name, c.pins, c.switches, c.lampBoard, c.lampPoint, legacy::Trim(c.grid)});
    }
    // The first row of a connector name, or -1.
    auto connectorOf = [&](const QString& c) {
        auto it = connectorRow.find(key(c));
        return it == connectorRow.end() ? -1 : it->second;
    };
    std::vector<char> connectorUsed(rows.connectors.size(), 0);
    std::vector<int> distinctPins(rows.connectors.size(), 0);
    NameSet pinsSeen;
    pinsSeen.reserve(rows.pins.size() + rows.groups.size());

    // Test points.
    std::vector<int> pointRow(size_t(maxPoints), 0);
    NameMap pointOf;
    pointOf.reserve(rows.fixture.size());
    std::vector<int> fixturePoint(rows.fixture.size(), -1);
    // A pin given several test points: its later points, chained from the
    // first (the one pointOf gives) through nextPointOfPin.
    std::vector<int> nextPointOfPin(size_t(maxPoints), -1);
    std::vector<int> lastPointOfPin(size_t(maxPoints), -1);
    // A fixture linked to MAIN's is MAIN's rows: their findings are MAIN's,
    // reported when MAIN is closed; here they only leave their pins without
    // a test point.
    const QString fixtureTable = rows.fixtureOfMain ? QStringLiteral("Fixture of MAIN") : QStringLiteral("Fixture");
    NameMap refusedFixtureRow;
    for (size_t i = 0; i < rows.fixture.size(); ++i) {
        const auto& f = rows.fixture[i];
        const int row = int(i) + 1;
        auto refuse = [&](const QString& text) {
            refusedFixtureRow.emplace(pointKey(f.connector, f.pin), row);
            if (!rows.fixtureOfMain) error(nl, QStringLiteral("Fixture"), row, text);
        };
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
        if (tp >= maxPoints) {
            refuse(QStringLiteral("test point %1 is beyond the %2 points of the fixture").arg(tpText()).arg(maxPoints));
            continue;
        }
        if (pointRow[size_t(tp)] != 0) {
            refuse(QStringLiteral("test point %1 is used twice (also in row %2)").arg(tpText()).arg(pointRow[size_t(tp)]));
            continue;
        }
        pointRow[size_t(tp)] = row;
        fixturePoint[i] = tp;
        auto [pin, firstPoint] = pointOf.emplace(pointKey(f.connector, f.pin), tp);
        if (firstPoint) {
            lastPointOfPin[size_t(tp)] = tp;
        } else {
            int& last = lastPointOfPin[size_t(pin->second)];
            nextPointOfPin[size_t(last)] = tp;
            last = tp;
        }
        out.points.push_back({quint16(tp), legacy::Trim(f.connector), legacy::Trim(f.pin)});
    }

    // Wires; a name given twice is an error, and its first row counts.
    // wireOut gives a first row's place in the image's wires.
    NameMap wireIndex;
    wireIndex.reserve(rows.wires.size());
    std::vector<int> wireOut(rows.wires.size(), -1);
    for (size_t i = 0; i < rows.wires.size(); ++i) {
        const auto& w = rows.wires[i];
        auto [first, inserted] = wireIndex.emplace(key(w.name), int(i));
        if (!inserted) {
            error(nl, QStringLiteral("Wire"), int(i) + 1,
                  QStringLiteral("wire %1 is listed twice (also in row %2)")
                      .arg(q(legacy::Trim(w.name)))
                      .arg(first->second + 1));
            continue;
        }
        wireOut[i] = int(out.wires.size());
        out.wires.push_back({legacy::Trim(w.name), legacy::Trim(w.base), legacy::Trim(w.stripe), {}});
    }
    // The first two ends of a wire (a third is an error).
    auto addEnd = [&](int w, ai::WireEnd end) {
        if (w < 0) return;
        for (ai::WireEnd& slot : out.wires[size_t(wireOut[size_t(w)])].ends) {
            if (slot.kind == ai::endNone) {
                slot = std::move(end);
                return;
            }
        }
    };
    std::vector<int> wireEnds(rows.wires.size(), 0);
    std::vector<int> wireLowestPoint(rows.wires.size(), std::numeric_limits<int>::max());

    Joins joins(maxPoints + int(rows.wires.size()));
    auto wireNode = [&](int w) { return maxPoints + w; };
    std::vector<char> inNet(size_t(maxPoints), 0);
    std::vector<char> pointUsed(size_t(maxPoints), 0);

    // A wire named by a pin, splice or component row: its index, or -1 after
    // the error is reported.
    auto findWire = [&](const QString& table, int row, const QString& wire) {
        auto it = wireIndex.find(key(wire));
        if (it == wireIndex.end()) {
            error(nl, table, row, QStringLiteral("wire %1 is not in the Wire table").arg(q(legacy::Trim(wire))));
            return -1;
        }
        ++wireEnds[size_t(it->second)];
        return it->second;
    };
    // A pin of connector c (its first row): counted among the connector's
    // distinct pins when counting; its test point, or -1 after the error is
    // reported.
    auto findPoint = [&](const QString& table, int row, int c, const QString& connector, const QString& pin,
                         bool counting) {
        const QString pk = pointKey(connector, pin);
        if (counting && c >= 0 && pinsSeen.insert(pk).second) ++distinctPins[size_t(c)];
        auto it = pointOf.find(pk);
        if (it == pointOf.end()) {
            QString text = QStringLiteral("connector %1 pin %2 has no fixture test point")
                               .arg(q(legacy::Trim(connector)), q(legacy::Trim(pin)));
            auto refused = refusedFixtureRow.find(pk);
            if (refused != refusedFixtureRow.end())
                text += QStringLiteral(" (%1 row %2 that gives it is refused)").arg(fixtureTable).arg(refused->second);
            error(nl, table, row, text);
            return -1;
        }
        for (int tp = it->second; tp >= 0; tp = nextPointOfPin[size_t(tp)]) pointUsed[size_t(tp)] = 1;
        return it->second;
    };
    // A pin of a Pin or Groups row is in a net with every test point it is
    // given.
    auto joinPin = [&](int tp) {
        inNet[size_t(tp)] = 1;
        for (int more = nextPointOfPin[size_t(tp)]; more >= 0; more = nextPointOfPin[size_t(more)]) {
            inNet[size_t(more)] = 1;
            joins.join(more, tp);
        }
    };
    // The first row of a defined connector, or -1 after the error is reported.
    auto checkConnector = [&](const QString& table, int row, const QString& connector, const QString& what) {
        const int c = connectorOf(connector);
        if (c >= 0)
            connectorUsed[size_t(c)] = 1;
        else
            error(nl, table, row, QStringLiteral("%1 %2 is not defined").arg(what, q(legacy::Trim(connector))));
        return c;
    };

    // Pins.
    for (size_t i = 0; i < rows.pins.size(); ++i) {
        const auto& p = rows.pins[i];
        const int row = int(i) + 1;
        int tp = -1;
        const int c = checkConnector(QStringLiteral("Pin"), row, p.connector, QStringLiteral("connector"));
        if (c >= 0) {
            tp = findPoint(QStringLiteral("Pin"), row, c, p.connector, p.pin, true);
            if (tp >= 0) joinPin(tp);
        }
        if (legacy::Trim(p.wire) == QLatin1String("*UNC*")) continue;
        const int w = findWire(QStringLiteral("Pin"), row, p.wire);
        addEnd(w, {ai::endPin, legacy::Trim(p.connector), legacy::Trim(p.pin), tp, -1});
        if (w >= 0 && tp >= 0) {
            joins.join(tp, wireNode(w));
            wireLowestPoint[size_t(w)] = std::min(wireLowestPoint[size_t(w)], tp);
        }
    }

    // Splices: the wires of one splice number are one net.
    std::unordered_map<qint32, int> spliceNode;
    for (size_t i = 0; i < rows.splices.size(); ++i) {
        const auto& s = rows.splices[i];
        const int w = findWire(QStringLiteral("Splice"), int(i) + 1, s.wire);
        if (w < 0) continue;
        addEnd(w, {ai::endSplice, QString(), QString(), -1, s.number});
        auto it = spliceNode.find(s.number);
        if (it == spliceNode.end()) it = spliceNode.emplace(s.number, joins.add()).first;
        joins.join(it->second, wireNode(w));
    }

    // Groups: the pins of a group are one net. groupNode is aligned with
    // the image's groups.
    NameMap groupIndex;
    std::vector<int> groupNode;
    for (size_t i = 0; i < rows.groups.size(); ++i) {
        const auto& g = rows.groups[i];
        const int row = int(i) + 1;
        auto it = groupIndex.find(key(g.group));
        if (it == groupIndex.end()) {
            it = groupIndex.emplace(key(g.group), int(out.groups.size())).first;
            out.groups.push_back({legacy::Trim(g.group), {}});
            groupNode.push_back(joins.add());
        }
        const int group = it->second;
        const int c = checkConnector(QStringLiteral("Groups"), row, g.connector, QStringLiteral("connector"));
        const int tp = c < 0 ? -1 : findPoint(QStringLiteral("Groups"), row, c, g.connector, g.pin, true);
        out.groups[size_t(group)].members.push_back(
            {legacy::Trim(g.connector), legacy::Trim(g.pin), tp, legacy::Trim(g.base), legacy::Trim(g.stripe)});
        if (tp < 0) continue;
        joinPin(tp);
        joins.join(groupNode[size_t(group)], tp);
    }

    // Components.
    std::vector<std::pair<int, int>> componentWires(rows.components.size(), {-1, -1});
    for (size_t i = 0; i < rows.components.size(); ++i) {
        const auto& c = rows.components[i];
        const int row = int(i) + 1;
        const QString code = legacy::Trim(c.code);
        if (code.isEmpty())
            error(nl, QStringLiteral("Component"), row, QStringLiteral("the component type is empty"));
        else if (!builtInCodes().contains(code) && !run_->devices.contains(key(code)))
            error(nl, QStringLiteral("Component"), row,
                  QStringLiteral("unknown component type or device %1").arg(q(code)));
        const qint32 sets = qint32(run_->testParameters.size());
        if (c.parameter < 0 || c.parameter >= sets)
            error(nl, QStringLiteral("Component"), row,
                  sets == 0 ? QStringLiteral("test-parameter set %1 does not exist (there is none)").arg(c.parameter)
                            : QStringLiteral("test-parameter set %1 does not exist (sets 0 to %2)")
                                  .arg(c.parameter)
                                  .arg(sets - 1));
        componentWires[i].first = findWire(QStringLiteral("Component"), row, c.sideA);
        componentWires[i].second = findWire(QStringLiteral("Component"), row, c.sideB);
        addEnd(componentWires[i].first, {ai::endComponent, QString(), QString(), -1, qint32(i)});
        addEnd(componentWires[i].second, {ai::endComponent, QString(), QString(), -1, qint32(i)});
    }

    // Wire ends (a repeated name counts with its first row).
    for (size_t i = 0; i < rows.wires.size(); ++i) {
        if (wireEnds[i] > 2)
            error(nl, QStringLiteral("Wire"), int(i) + 1,
                  QStringLiteral("wire %1 has %2 ends; a wire has at most two")
                      .arg(q(legacy::Trim(rows.wires[i].name)))
                      .arg(wireEnds[i]));
        else if (wireEnds[i] == 0 && wireIndex[key(rows.wires[i].name)] == int(i))
            warning(kWarnWireNoEnds, nl, QStringLiteral("Wire"), int(i) + 1,
                    QStringLiteral("wire %1 has no ends").arg(q(legacy::Trim(rows.wires[i].name))));
    }

    // Pin quantities.
    for (size_t i = 0; i < rows.connectors.size(); ++i) {
        const auto& c = rows.connectors[i];
        if (distinctPins[i] > c.pins)
            error(nl, QStringLiteral("Connector"), int(i) + 1,
                  QStringLiteral("connector %1 has %2 distinct pins, more than its pin quantity %3")
                      .arg(q(legacy::Trim(c.name)))
                      .arg(distinctPins[i])
                      .arg(c.pins));
    }

    // Nets: every test point of a pin or group row, joined through wires,
    // splices and groups; ordered by their lowest test point.
    std::vector<int> netOfRoot(size_t(joins.size()), -1);
    for (int tp = 0; tp < maxPoints; ++tp) {
        if (!inNet[size_t(tp)]) continue;
        int& net = netOfRoot[size_t(joins.find(tp))];
        if (net < 0) {
            net = int(out.nets.size());
            out.nets.emplace_back();
        }
        out.nets[size_t(net)].points.push_back(quint16(tp));
    }
    auto netOfWire = [&](int w) { return w < 0 ? -1 : netOfRoot[size_t(joins.find(wireNode(w)))]; };
    auto outWire = [&](int w) { return w < 0 ? -1 : wireOut[size_t(w)]; };
    for (size_t i = 0; i < rows.components.size(); ++i) {
        const auto& c = rows.components[i];
        ai::Component comp{legacy::Trim(c.code), c.number, netOfWire(componentWires[i].first),
                           netOfWire(componentWires[i].second), c.parameter, outWire(componentWires[i].first),
                           outWire(componentWires[i].second), {}, {}, {}};
        auto device = run_->devices.constFind(key(c.code));
        if (device != run_->devices.constEnd()) {
            comp.side1 = device->side1;
            comp.side2 = device->side2;
            comp.description = device->description;
        }
        out.components.push_back(std::move(comp));
    }
    // What joins each net: its wires, splices and groups, each ascending.
    for (size_t i = 0; i < rows.wires.size(); ++i) {
        if (wireOut[i] < 0) continue;
        const int net = netOfWire(int(i));
        if (net >= 0) out.nets[size_t(net)].wires.push_back(wireOut[i]);
    }
    for (const auto& [number, node] : spliceNode) {
        const int net = netOfRoot[size_t(joins.find(node))];
        if (net >= 0) out.nets[size_t(net)].splices.push_back(number);
    }
    for (ai::Net& net : out.nets) std::sort(net.splices.begin(), net.splices.end());
    for (size_t g = 0; g < groupNode.size(); ++g) {
        const int net = netOfRoot[size_t(joins.find(groupNode[g]))];
        if (net >= 0) out.nets[size_t(net)].groups.push_back(qint32(g));
    }

    // Switches.
    if (!rows.switches.empty()) run_->switchRows = true;
    const std::optional<qint32> switchType = legacy::TryCLng(switchType_);
    if (!rows.switches.empty() && (!switchType || *switchType < 1 || *switchType > 3))
        error(nl, QStringLiteral("Switches"), 0,
              QStringLiteral("switch type %1 is not 1, 2 or 3").arg(q(legacy::ToText(switchType_))));
    std::vector<int> switchCount(rows.connectors.size(), 0);
    for (size_t i = 0; i < rows.switches.size(); ++i) {
        const auto& s = rows.switches[i];
        const int row = int(i) + 1;
        ai::Switch sw{legacy::Trim(s.connector), legacy::Trim(s.name), legacy::Trim(s.common), s.occurrence, -1, -1};
        const int c = checkConnector(QStringLiteral("Switches"), row, s.connector, QStringLiteral("connector"));
        if (c >= 0) {
            const int quantity = rows.connectors[size_t(c)].switches;
            if (++switchCount[size_t(c)] > quantity)
                error(nl, QStringLiteral("Switches"), row,
                      QStringLiteral("connector %1 has more switch rows than its switch quantity %2")
                          .arg(q(sw.connector))
                          .arg(quantity));
            sw.point = findPoint(QStringLiteral("Switches"), row, c, s.connector, s.name, false);
            if (switchType && *switchType == 1)
                sw.commonPoint =
                    findPoint(QStringLiteral("Switches"), row, -1, QStringLiteral("0"), QStringLiteral("COM"), false);
            else
                sw.commonPoint = findPoint(QStringLiteral("Switches"), row, c, s.connector, s.common, false);
        }
        out.switches.push_back(sw);
    }

    // Reversible pairs.
    for (size_t i = 0; i < rows.reverse.size(); ++i) {
        const auto& p = rows.reverse[i];
        const int row = int(i) + 1;
        ai::ReversePair pair{p.number, -1, -1};
        const int c1 = checkConnector(QStringLiteral("Reversible"), row, p.connector1, QStringLiteral("connector 1"));
        if (c1 >= 0) pair.point1 = findPoint(QStringLiteral("Reversible"), row, c1, p.connector1, p.pin1, false);
        const int c2 = checkConnector(QStringLiteral("Reversible"), row, p.connector2, QStringLiteral("connector 2"));
        if (c2 >= 0) pair.point2 = findPoint(QStringLiteral("Reversible"), row, c2, p.connector2, p.pin2, false);
        out.reversePairs.push_back(pair);
    }

    // Warnings: connectors and test points nothing uses. A fixture row of a
    // connector that this netlist does not define belongs to another netlist
    // sharing the fixture, and is not reported.
    for (size_t i = 0; i < rows.connectors.size(); ++i) {
        const int first = connectorOf(rows.connectors[i].name);
        if (first != int(i) || connectorUsed[i]) continue;
        warning(kWarnUnusedConnectorsAndPoints, nl, QStringLiteral("Connector"), int(i) + 1,
                QStringLiteral("connector %1 is not used").arg(q(legacy::Trim(rows.connectors[i].name))));
    }
    if (optionMask_ & kWarnUnusedConnectorsAndPoints) {
        for (size_t i = 0; i < rows.fixture.size(); ++i) {
            const int tp = fixturePoint[i];
            if (tp < 0 || pointUsed[size_t(tp)] || connectorOf(rows.fixture[i].connector) < 0) continue;
            warning(kWarnUnusedConnectorsAndPoints, nl, fixtureTable, int(i) + 1,
                    QStringLiteral("test point %1 (%2 pin %3) is not used")
                        .arg(ai::TestPointText(tp), q(legacy::Trim(rows.fixture[i].connector)),
                             q(legacy::Trim(rows.fixture[i].pin))));
        }
    }

    // Sequential build: the wires by the lowest test point of their ends,
    // then by name.
    if (SequentialBuild()) {
        std::vector<int> order(rows.wires.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<QString> names(rows.wires.size());
        std::vector<int> lowest(rows.wires.size());
        for (size_t i = 0; i < rows.wires.size(); ++i) {
            names[i] = legacy::Trim(rows.wires[i].name);
            lowest[i] = wireLowestPoint[size_t(wireIndex[key(names[i])])];
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (lowest[size_t(a)] != lowest[size_t(b)]) return lowest[size_t(a)] < lowest[size_t(b)];
            return names[size_t(a)] < names[size_t(b)];
        });
        for (int i : order) run_->built.append(rows.wires[size_t(i)].name);
    }
}

// ---- the end of the run ---------------------------------------------------------------

qint32 WPComp::EndNetlist()
{
    QStringList built;
    {
        const qint32 closed = closeNetlist(QStringLiteral("MAIN"), ai::kindMain);
        built = run_->built;  // MAIN's sequential build stays readable after the end
        if (closed != 0) return closed;
    }
    resolveProgram();
    run_->built = built;
    run_->builtNext = 0;
    run_->finished = true;
    if (run_->stopped) return 1;
    if (run_->errors == 0) {
        // A text the image cannot hold is refused, never cut.
        const QString overlong = ai::FindOverlongText(image_);
        if (!overlong.isEmpty())
            error(QStringLiteral("MAIN"), QString(), 0,
                  QStringLiteral("a text is longer than the %1 characters the analyzer program holds: %2")
                      .arg(ai::kMaxTextBytes)
                      .arg(overlong));
    }
    if (run_->stopped) return 1;
    if (run_->errors > 0) {
        info(kLogProgramWritten, QStringLiteral("No analyzer program written: the program has errors."));
        return 0;
    }
    return writeImage() ? 0 : 2;
}

void WPComp::resolveProgram()
{
    Run& r = *run_;
    const QString main = QStringLiteral("MAIN");
    ai::Image& img = image_;
    img = ai::Image();
    img.title = programTitle_;

    // Options.
    img.options.programName = programName_;
    img.options.optionMask = quint32(optionMask_);
    img.options.logMask = logMask_;
    std::optional<double> dwell = legacy::ToDouble(dwellTime_);
    if (!dwell || !std::isfinite(*dwell) || *dwell < 0)
        error(main, QStringLiteral("Settings"), 0,
              QStringLiteral("the dwell time %1 is not a number of milliseconds").arg(q(legacy::ToText(dwellTime_))));
    img.options.dwellTime = dwell ? float(*dwell) : 0.0f;
    // The switch type means nothing without switches: such a program gets
    // the default, whatever the setting holds.
    img.options.switchType = r.switchRows ? legacy::TryCInt(switchType_).value_or(0) : qint16(1);
    img.options.fixturePoints = fixturePoints_;
    img.options.sequentialBuild = SequentialBuild();

    // Messages.
    QSet<qint32> messageNumbers;
    std::vector<int> messageRow;
    for (size_t i = 0; i < r.messages.size(); ++i) {
        const auto& m = r.messages[i];
        std::optional<qint32> n = wholeNumber(m.number);
        if (!n) {
            error(main, QStringLiteral("Message"), int(i) + 1,
                  QStringLiteral("message number %1 is not a whole number").arg(q(m.number)));
            continue;
        }
        if (messageNumbers.contains(*n)) {
            error(main, QStringLiteral("Message"), int(i) + 1, QStringLiteral("message %1 is defined twice").arg(*n));
            continue;
        }
        messageNumbers.insert(*n);
        img.messages.push_back({*n, m.text});
        messageRow.push_back(int(i) + 1);
    }
    // Labels: those of the label files, then the stored label messages of a
    // missing label file, named by their row of the label store (id 80 is
    // row 1 of "PLABEL", id 100 row 1 of "PLABEL2").
    img.labels = r.labels;
    QSet<qint32> labelIds;
    for (const ai::Label& l : r.labels) labelIds.insert(l.id);
    for (size_t i = 0; i < r.storedLabels.size(); ++i) {
        const auto& m = r.storedLabels[i];
        const std::optional<qint32> id = wholeNumber(m.number);
        int kind = 0;
        for (int k : {1, 2})
            if (id && *id >= labelfile::FirstId(k) && *id <= labelfile::LastId(k)) kind = k;
        if (kind == 0) {
            error(main, QStringLiteral("Stored label"), int(i) + 1,
                  QStringLiteral("label id %1 is neither 80 to 99 (\"PLABEL\") nor 100 to 119 (\"PLABEL2\")")
                      .arg(q(m.number)));
            continue;
        }
        const QString table = kind == 1 ? QStringLiteral("PLABEL label") : QStringLiteral("PLABEL2 label");
        const int row = *id - labelfile::FirstId(kind) + 1;
        if (labelIds.contains(*id) || messageNumbers.contains(*id)) {
            error(main, table, row, QStringLiteral("label id %1 is given twice").arg(*id));
            continue;
        }
        labelIds.insert(*id);
        img.labels.push_back({quint8(kind), *id, m.text});
    }

    // Test parameters: set 0 from the settings, then one per table row.
    for (size_t i = 0; i < r.testParameters.size(); ++i) {
        const auto& t = r.testParameters[i];
        if (!std::isfinite(t.voltage) || !std::isfinite(t.threshold2) || !std::isfinite(t.threshold1) ||
            !std::isfinite(t.current))
            error(main, i == 0 ? QStringLiteral("Settings") : QStringLiteral("TestParameter"), int(i),
                  i == 0 ? QStringLiteral("the test voltage, current or threshold is not a number")
                         : QStringLiteral("a value of the test-parameter set is not a number"));
    }
    img.testParameters = r.testParameters;

    // Command list.
    QHash<QString, int> commandIndex;
    for (int i = int(r.commands.size()) - 1; i >= 0; --i) commandIndex.insert(key(r.commands[size_t(i)].name), i);
    for (const auto& c : r.commands) img.commands.push_back({c.name, qint16(c.type), c.low, c.high});

    img.macros = r.macros;

    // Sequence.
    const int lines = int(r.sequence.size());
    bool hasLabel[3] = {false, false, false};
    QSet<qint32> messagesUsed;
    for (int i = 0; i < lines; ++i) {
        const auto& s = r.sequence[size_t(i)];
        const int row = i + 1;
        const QString seq = QStringLiteral("Sequence");
        const QString command = legacy::Trim(s.command);
        ai::SequenceLine line;
        line.parameter = legacy::Trim(s.parameter);
        auto it = commandIndex.constFind(key(command));
        if (it == commandIndex.constEnd()) {
            error(main, seq, row, QStringLiteral("command %1 is not in the command list").arg(q(command)));
            img.sequence.push_back(line);
            continue;
        }
        const auto& c = r.commands[size_t(*it)];
        line.command = quint16(*it);
        line.type = qint16(c.type);
        switch (c.type) {
        case 1: {
            std::optional<qint32> n = wholeNumber(line.parameter);
            if (!n || *n < c.low || *n > c.high)
                error(main, seq, row,
                      QStringLiteral("the parameter %1 of %2 is not a whole number from %3 to %4")
                          .arg(q(line.parameter), c.name)
                          .arg(c.low)
                          .arg(c.high));
            else
                line.value = *n;
            break;
        }
        case 2:
        case 5: {
            auto nl = r.netlistIndex.constFind(key(line.parameter));
            if (nl == r.netlistIndex.constEnd())
                error(main, seq, row, QStringLiteral("netlist %1 is not defined").arg(q(line.parameter)));
            else
                line.value = *nl;
            break;
        }
        case 3: {
            // The command's own range decides (a target 0 is "no line" where
            // the range starts at 0); a line target must be a line.
            std::optional<qint32> n = wholeNumber(line.parameter);
            if (!n || *n < c.low || *n > c.high)
                error(main, seq, row,
                      QStringLiteral("the branch target %1 of %2 is not a whole number from %3 to %4")
                          .arg(q(line.parameter), c.name)
                          .arg(c.low)
                          .arg(c.high));
            else if (*n < 0 || *n > lines)
                error(main, seq, row,
                      QStringLiteral("the branch target %1 is outside the sequence (lines 1 to %2)")
                          .arg(q(line.parameter))
                          .arg(lines));
            else
                line.value = *n;
            break;
        }
        case 4: {
            std::optional<qint32> n = wholeNumber(line.parameter);
            if (!n || (!messageNumbers.contains(*n) && !labelIds.contains(*n)))
                error(main, seq, row, QStringLiteral("message %1 is not defined").arg(q(line.parameter)));
            else {
                line.value = *n;
                messagesUsed.insert(*n);
            }
            break;
        }
        case 6: {
            auto m = r.macroIndex.constFind(key(command));
            if (m == r.macroIndex.constEnd())
                error(main, seq, row, QStringLiteral("macro %1 is not defined").arg(q(c.name)));
            else
                line.value = *m;
            break;
        }
        case 7: {
            const QString k = key(command);
            line.value = k == QLatin1String("PLABEL2") ? 2 : (k == QLatin1String("PLABEL") ? 1 : 0);
            if (line.value == 0)
                error(main, seq, row,
                      QStringLiteral("command %1 of type 7 prints no labels: only \"PLABEL\" and \"PLABEL2\" do")
                          .arg(q(command)));
            hasLabel[line.value] = true;
            break;
        }
        default:
            break;
        }
        img.sequence.push_back(line);
    }

    // Messages nothing refers to (label ids count as used while their
    // label command is in the sequence).
    for (size_t i = 0; i < img.messages.size(); ++i) {
        const qint32 n = img.messages[i].number;
        if (messagesUsed.contains(n)) continue;
        if (hasLabel[1] && n >= labelfile::FirstId(1) && n <= labelfile::LastId(1)) continue;
        if (hasLabel[2] && n >= labelfile::FirstId(2) && n <= labelfile::LastId(2)) continue;
        warning(kWarnUnusedMessages, main, QStringLiteral("Message"), messageRow[i],
                QStringLiteral("message %1 is not used").arg(n));
    }

    img.netlists = r.netlists;
}

bool WPComp::writeImage()
{
    const QString path = OutputPath();
    if (programName_.trimmed().isEmpty()) {
        error(QStringLiteral("MAIN"), QString(), 0, QStringLiteral("no program name is set; nothing written"));
        return false;
    }
    const QByteArray bytes = ai::Encode(image_);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !savefile::Write(f, bytes) || !savefile::Commit(f)) {
        error(QStringLiteral("MAIN"), QString(), 0,
              QStringLiteral("cannot write %1: %2").arg(q(QDir::toNativeSeparators(path)), f.errorString()));
        return false;
    }
    info(kLogProgramWritten,
         QStringLiteral("Analyzer program written: %1 (%2 bytes)").arg(QDir::toNativeSeparators(path)).arg(bytes.size()));
    return true;
}
