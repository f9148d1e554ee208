#include "compilefeed/modCompileFeed.h"

#include "compilefeed/FeedSettings.h"
#include "model/CCodeTable.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/CSwitchesTable.h"
#include "model/CTestParameterTable.h"
#include "model/TableRules.h"
#include "model/modDataValidation.h"
#include "model/modDeviceFiles.h"
#include "model/modFixturePoints.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "programfile/modNetlistNames.h"
#include "programfile/modNetlists.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <limits>

using modDataValidation::NzString;
using modDataValidation::ToLong;

namespace {

// A cell of a row store; Empty outside its bounds.
const QVariant& cell(const RowStore& rows, int row, int col)
{
    static const QVariant empty;
    return rows.Contains(row, col) ? rows.Value(row, col) : empty;
}

// The text a cell holds, or null (the type is read from the cell itself).
const QString* textIn(const QVariant& v)
{
    if (v.data_ptr().typeInterface() != QMetaType::fromType<QString>().iface()) return nullptr;
    return static_cast<const QString*>(v.constData());
}

QString text(const RowStore& rows, int row, int col)
{
    const QVariant& v = cell(rows, row, col);
    // A text cell is its own text.
    if (const QString* s = textIn(v)) return *s;
    return NzString(v);
}

// A whole number within 32 bits.
std::optional<qint32> whole(std::optional<qint64> n)
{
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(*n);
}

qint32 number(const RowStore& rows, int row, int col)
{
    const QVariant& v = cell(rows, row, col);
    // A whole-number cell is its own number.
    if (v.typeId() == QMetaType::Int) return *static_cast<const int*>(v.constData());
    if (v.typeId() == QMetaType::Short) return *static_cast<const short*>(v.constData());
    // A text is a number only as its keys type one.
    if (const QString* s = textIn(v)) return whole(numbers::ReadWhole(*s, true)).value_or(0);
    return ToLong(v);
}

// The number cells of a netlist's table as sent: a number the program stored
// is its own; a text (a value no key typed, which no window stores) is read
// by its column's rule, and one the rule refuses is an error of the run
// naming it, with 0 sent in its place.
class NumberCells {
public:
    NumberCells(WPComp& comp, const QString& netlist, const CTable& table, const QString& name)
        : comp_(comp), netlist_(netlist), table_(table), name_(name)
    {
    }
    qint32 operator()(int row, int col) const
    {
        const QVariant& v = cell(table_.gridarray, row, col);
        if (v.typeId() != QMetaType::QString) return number(table_.gridarray, row, col);
        const CFieldDef* rule = table_.FieldDef(col);
        const qint32 code = rule ? rule->Check(v) : modDataValidation::Valid;
        const std::optional<qint32> n = whole(numbers::ReadWhole(v.toString(), true));
        if (code == modDataValidation::Valid && (n || legacy::Trim(v.toString()).isEmpty())) return n.value_or(0);
        comp_.RefuseValue(netlist_, name_, row,
                          QStringLiteral("the value \"%1\" is refused: %2")
                              .arg(v.toString(), modDataValidation::FieldErrorText(
                                                     code != 0 ? code : modDataValidation::NumberRequired, rule, v)));
        return 0;
    }

private:
    WPComp& comp_;
    const QString& netlist_;
    const CTable& table_;
    QString name_;
};

int lastRow(const RowStore& rows)
{
    return rows.UpperBound(1);
}

// A value of a test-parameter set as a message names it.
QString TestParameterNamed(int col)
{
    switch (col) {
    case 1: return QStringLiteral("the test voltage");
    case 2: return QStringLiteral("the test current");
    case 3: return QStringLiteral("threshold 1");
    default: return QStringLiteral("threshold 2");
    }
}

// The texts of a table's cells without a copy of each: a text cell is
// referred to where it is; the text of any other cell is kept in a spare of
// its column until that column is read again.
class CellTexts {
public:
    explicit CellTexts(const RowStore& rows) : firstRow_(rows.LowerBound(1)), firstColumn_(rows.LowerBound(2))
    {
        for (int col = firstColumn_; col <= rows.UpperBound(2); ++col) columns_.push_back(rows.CellsOf(col));
        spare_.resize(columns_.size());
    }

    // Rows from the first to the last of the store.
    const QString& operator()(int row, int col)
    {
        // A column before the first wraps round to beyond the last.
        const size_t at = size_t(col - firstColumn_);
        if (at >= columns_.size()) return outside();
        const RowStore::ColumnCells& cells = columns_[at];
        const size_t i = size_t(row - firstRow_);
        const size_t count = size_t(cells.count);
        // Past its cells a column is Empty.
        if (i >= count) return outside();
        // The texts live apart from their cells, wherever the reader made
        // them: the one some rows on is fetched while this row is fed.
        // The cells themselves are fetched further on: the text's
        // fetch reads the cell.
        if (cells.stored && i + kAhead < count) {
            if (i + kCellsAhead < count) __builtin_prefetch(&cells.cells[i + kCellsAhead]);
            if (const QString* ahead = textIn(cells.cells[i + kAhead])) __builtin_prefetch(ahead->constData());
        }
        const QVariant& v = cells.cells[cells.stored ? i : 0];
        if (const QString* s = textIn(v)) return *s;
        spare_[at] = NzString(v);
        return spare_[at];
    }
    // A colour as sent, into the given text: trimmed, with "(none)" and "0"
    // as no colour.
    void colour(int row, int col, QString& into)
    {
        const QString& c = (*this)(row, col);
        if (!legacy::HasOuterBlanks(c)) {
            const qsizetype n = c.size();
            if ((n == 1 && c.front() == u'0') || (n == 6 && c == QLatin1String("(none)")))
                into.clear();
            else if (!sameText(into, c))
                into = c;
            return;
        }
        into = legacy::Trim(c);
        if (into == QLatin1String("(none)") || into == QLatin1String("0")) into.clear();
    }

private:
    static constexpr size_t kAhead = 8;
    static constexpr size_t kCellsAhead = 4 * kAhead;
    // The same text held twice (a copy of the other): nothing to assign.
    static bool sameText(const QString& a, const QString& b)
    {
        return a.isSharedWith(b) && a.constData() == b.constData() && a.size() == b.size();
    }
    // The text of a cell outside the store (Empty).
    static const QString& outside()
    {
        static const QString text = NzString(QVariant());
        return text;
    }
    const int firstRow_, firstColumn_;
    std::vector<RowStore::ColumnCells> columns_;
    std::vector<QString> spare_;
};

bool isEmptyCell(const QVariant& v)
{
    return legacy::IsNull(v) || legacy::IsEmpty(v) || NzString(v).isEmpty();
}

// The connector tables of the other netlists whose fixture rows are owner's
// (those linked to MAIN's fixture, for MAIN).
std::vector<const RowStore*> ConnectorsOnFixtureOf(const CNetList& owner)
{
    std::vector<const RowStore*> out;
    for (const CNetList* other : modGlobals::g().NetlistCollection.Items())
        if (other && other != &owner && &modFixturePoints::FixtureNetlist(*other) == &owner && other->ConnectorTable)
            out.push_back(&other->ConnectorTable->gridarray);
    return out;
}

// The names a netlist's rows may look up as the compile takes them: its
// connectors (with their Pins Qty: the first row of a name counts) and its
// wires; MAIN's fixture rows also the connectors of the netlists linked to
// MAIN's fixture.
class CompiledNames final : public RuleLookups {
public:
    explicit CompiledNames(const CNetList& netlist)
    {
        if (const CConnectorTable* c = netlist.ConnectorTable.get()) addConnectors(c->gridarray, true);
        if (const CWireTable* w = netlist.WireTable.get()) {
            wires_.reserve(lastRow(w->gridarray));
            for (int r = 1; r <= lastRow(w->gridarray); ++r) wires_.insert(text(w->gridarray, r, CWireTable::colWire));
        }
    }
    CompiledNames(const CompiledNames&) = default;
    // The connectors of another netlist that the rows may name too.
    void addConnectors(const RowStore& rows, bool withPins)
    {
        connectors_.reserve(connectors_.size() + lastRow(rows));
        for (int r = 1; r <= lastRow(rows); ++r) {
            const QString name = text(rows, r, CConnectorTable::colConnector);
            if (connectors_.contains(name)) continue;
            connectors_.insert(name, withPins ? legacy::TryCLng(cell(rows, r, CConnectorTable::colNumPins)).value_or(0)
                                              : -1);
        }
    }
    bool HoldsConnector(const QString& name) const override { return connectors_.contains(name); }
    std::optional<qint32> MaxPins(const QString& connector) const override
    {
        const qint32* pins = connectors_.find(connector);
        return !pins || *pins >= 0 ? std::optional<qint32>(pins ? *pins : 0) : std::nullopt;
    }
    bool HoldsWire(const QString& name) const override { return wires_.contains(name); }
    qint32 WireEnds(const QString&, const modWireEnds::Skip&) const override { return 0; }
    bool HoldsDevice(const QString& type) const override { return modFileManagement::FindDevice(type) != nullptr; }

private:
    modNames::NameMap<qint32> connectors_;
    modNames::NameMap<bool> wires_;
};

// The table the compile names the manual netlists' rows by.
QString ManualNetlistsTable() { return QStringLiteral("Manual Netlists"); }

// Whether the netlist is the MANUAL NETLISTS tab, the one netlist whose code
// rows are manual netlists (the sequence finds them there too).
bool IsManualNetlistsTab(const CNetList& netlist)
{
    return modNetlists::IsManualName(netlist.NetlistName());
}

// Whether the netlist is compiled as its manual netlists: the MANUAL
// NETLISTS tab holding code rows. Its other tables are not compiled, and it
// is closed under no name of its own.
bool CompiledAsManualNetlists(const CNetList& netlist)
{
    return IsManualNetlistsTab(netlist) && netlist.CodeTable && lastRow(netlist.CodeTable->gridarray) > 0;
}

// The code rows of a netlist other than the MANUAL NETLISTS tab: no window
// shows or makes them, and they are no manual netlist; each is refused at
// its row and compiled with none of the netlist's tables.
std::vector<tablerules::Break> CodeRowsOutsideTheTab(const CCodeTable& table)
{
    const RowStore& rows = table.gridarray;
    std::vector<tablerules::Break> out;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        tablerules::Break b;
        b.row = r - rows.LowerBound(1) + 1;
        b.column = CCodeTable::colNetName;
        b.value = text(rows, r, CCodeTable::colNetName);
        b.why = QStringLiteral("Only the %1 tab holds manual netlists: the row is not compiled.")
                    .arg(modNetlists::ManualName);
        out.push_back(std::move(b));
    }
    return out;
}

// The rows of a code table that the Manual Netlists window would refuse:
// a value its column refuses, else a name the window's name decision
// refuses (reserved, a netlist's, or a manual netlist's in other letters
// than its first row's).
std::vector<tablerules::Break> ManualNetlistRowBreaks(CCodeTable& table)
{
    const RowStore& rows = table.gridarray;
    tablerules::Judge judge;
    std::vector<tablerules::Break> out = judge.Rows(table, rows, NoLookups());
    QSet<int> refused;
    for (const tablerules::Break& b : out) refused.insert(b.row);
    modNetlistNames::HeldNames held;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n) held.AddNetlist(n->NetlistName());
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        const int row = r - rows.LowerBound(1) + 1;
        if (refused.contains(row)) continue;
        const QString value = text(rows, r, CCodeTable::colNetName);
        const modNetlistNames::Decision d = modNetlistNames::ForManualNetlist(held, value);
        if (d.Allowed()) {
            held.AddManualNetlist(value);
            continue;
        }
        tablerules::Break b;
        b.row = row;
        b.column = CCodeTable::colNetName;
        b.value = value;
        b.why = d.Text();
        out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const tablerules::Break& a, const tablerules::Break& b) { return a.row < b.row; });
    return out;
}

// What the compile last judged of each netlist's rows: what the judging
// read (every table of the netlist and, for MAIN's fixture, the connector
// tables of the netlists on it, each by its revision, which no other state
// of any table shares; the settings and devices the rules read) and the
// rows it refused. A netlist whose inputs are as they were is not judged
// again: the same rows break the same rules.
struct JudgedNetlists {
    struct Judged {
        std::vector<quint64> inputs;
        std::vector<std::pair<qint16, tablerules::Break>> breaks;
    };
    QHash<const CNetList*, Judged> netlists;
};

std::vector<quint64> JudgeInputs(const CNetList& netlist, bool isMain, bool switches)
{
    GlobalState& g = modGlobals::g();
    std::vector<quint64> in;
    for (qint16 id = tblGroups; id <= tblCode; ++id) {
        const CTable* t = netlist.GetTable(id);
        in.push_back(t ? t->gridarray.Revision() : 0);
    }
    if (isMain)
        for (const RowStore* theirs : ConnectorsOnFixtureOf(netlist)) in.push_back(theirs->Revision());
    in.push_back(&modFixturePoints::FixtureNetlist(netlist) == &netlist);
    in.push_back(switches);
    const tablerules::SwitchSettings s = tablerules::SwitchSettings::OfProgram();
    in.push_back(quint64(s.switches));
    in.push_back(quint64(s.type));
    in.push_back(CFieldDef().UpperCase());
    // Code rows are manual netlists only on the MANUAL NETLISTS tab.
    in.push_back(IsManualNetlistsTab(netlist));
    // The manual netlists' names are decided against the netlists' names.
    if (netlist.CodeTable && lastRow(netlist.CodeTable->gridarray) > 0) {
        size_t names = 0;
        for (const CNetList* n : g.NetlistCollection.Items())
            if (n) names = qHashMulti(names, modNames::NameKey(n->NetlistName()));
        in.push_back(names);
    }
    size_t devices = 0;
    for (const CComponent& d : g.DeviceList) devices = qHashMulti(devices, d.ComponentName);
    in.push_back(devices);
    return in;
}

}  // namespace

namespace modCompileFeed {

void ReplaceWireTable(CNetList& netlist, const QStringList& lines)
{
    CWireTable& wires = *netlist.WireTable;
    const RowStore copy = wires.gridarray;
    QHash<QString, int> firstRow;
    for (int r = lastRow(copy); r >= 1; --r) firstRow.insert(text(copy, r, CWireTable::colWire), r);

    const qint16 columns = wires.gridColumns;
    wires.ReDimGrid(0, columns);
    wires.ReDimGrid(qint16(lines.size()), columns);
    for (int i = 0; i < lines.size(); ++i) {
        const int row = i + 1;
        wires.gridarray.SetValue(row, CWireTable::colWire, lines[i]);
        auto it = firstRow.constFind(lines[i]);
        if (it != firstRow.constEnd()) {
            wires.gridarray.SetValue(row, CWireTable::colBaseColor, cell(copy, *it, CWireTable::colBaseColor));
            wires.gridarray.SetValue(row, CWireTable::colStripeColor, cell(copy, *it, CWireTable::colStripeColor));
        }
        if (columns > CWireTable::colNetlist)
            wires.gridarray.SetValue(row, CWireTable::colNetlist, QVariant(qint16(netlist.netlistIndex())));
    }
    if (auto* grid = dynamic_cast<IBoundGrid*>(wires.TableForm.get())) {
        grid->ReBind();
        grid->Refresh();
    }
}

}  // namespace modCompileFeed

QString CompileFeed::ComponentCode(const QString& name)
{
    static const std::pair<const char*, const char*> codes[] = {
        {"DIODE", "DIOM"}, {"RESISTOR", "RESM"}, {"P_CAPACITOR", "PCAP"}, {"K_RESISTOR", "KEL"},
        {"KG_RESISTOR", "KELG"}, {"CAPACITOR", "CAP"}, {"UNET", "UNET"},
    };
    for (const auto& [type, code] : codes)
        if (modNames::SameName(name, QLatin1String(type))) return QString::fromLatin1(code);
    return name;
}

void CompileFeed::JudgeAheadOnce(qint16 first)
{
    // The netlists changed since they were last judged are judged ahead of
    // the feed, side by side, once the first netlist fed was closed and the
    // run goes on: a run that stops in it judges no netlist it never
    // reaches.
    if (judgedThisRun_) return;
    judgedThisRun_ = true;
    StartJudging(first, true);
}

void CompileFeed::SendMessages()
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main) return;
    const RowStore& rows = main->MessageTable->gridarray;
    for (int r = 1; r <= lastRow(rows); ++r) comp_.AddMessage(text(rows, r, 0), text(rows, r, 1));
}

void CompileFeed::LoadMainDataTables()
{
    GlobalState& g = modGlobals::g();
    const CNetList* main = g.MainNetlist;
    if (!main) return;

    // 1. The sequence, and the macro commands it uses, each once, in the
    // order of first use.
    QStringList macroCommands;
    QSet<QString> macroKeys;
    const RowStore& sequence = main->SequenceTable->gridarray;
    // A line's columns meet their rules (a parameter no longer than its
    // column takes), then the parameter its command's.
    QHash<int, tablerules::Break> columnBreaks;
    {
        tablerules::Judge judge;
        for (const tablerules::Break& b : judge.Rows(*main->SequenceTable, sequence, NoLookups()))
            columnBreaks.insert(b.row, b);
    }
    for (int r = 1; r <= lastRow(sequence); ++r) {
        const QString command = text(sequence, r, 1);
        const QString parameter = legacy::Trim(text(sequence, r, 2));
        // The parameter is read by its command's rule, as the window reads it.
        const QString refused = columnBreaks.contains(r)
                                    ? QString()
                                    : CSequenceTable::CheckParameter(legacy::Trim(command), parameter);
        if (const auto b = columnBreaks.constFind(r); b != columnBreaks.constEnd())
            comp_.RefuseValue(g.MainNetlist->NetlistName(), QStringLiteral("Sequence"), r,
                              QStringLiteral("the value \"%1\" is refused: %2").arg(b->value, b->why));
        else if (!refused.isEmpty())
            comp_.RefuseValue(g.MainNetlist->NetlistName(), QStringLiteral("Sequence"), r,
                              QStringLiteral("the parameter \"%1\" of %2 is refused: %3")
                                  .arg(parameter, legacy::Trim(command), refused));
        comp_.AddSequence(command, parameter);
        if (main->SequenceListTable->IsMacro(command)) {
            const QString k = legacy::UCase(command);
            if (!macroKeys.contains(k)) {
                macroKeys.insert(k);
                macroCommands.append(command);
            }
        }
    }

    // 2. The macro lines of those commands.
    for (const QString& command : macroCommands)
        for (const CMacro& m : g.MacroList)
            if (m.MacroName == command) comp_.AddMacro(m.MacroName, m.Command, m.Parameter);

    // 3. The test parameters of the file settings, each by its box's rule:
    // the threshold in both places.
    const float voltage = float(compilefeed::boxSetting(comp_, "TestVoltage"));
    const float current = float(compilefeed::boxSetting(comp_, "TestCurrent"));
    const float threshold = float(compilefeed::boxSetting(comp_, "Threshold"));
    comp_.AddTestParameter(voltage, threshold, threshold, current);

    // 4. The test-parameter table, each value by its column's rule. A set of
    // zeros or of nothing (the sets a program makes beyond those it was
    // given) and "N/A" go as four zeros.
    const CTestParameterTable& parameterTable = *main->TestParameterTable;
    const RowStore& parameters = parameterTable.gridarray;
    for (int r = 1; r <= lastRow(parameters); ++r) {
        if (text(parameters, r, 3) == QLatin1String("N/A") || CTestParameterTable::IsUnusedSet(parameters, r)) {
            comp_.AddTestParameter(0, 0, 0, 0);
            continue;
        }
        float values[5] = {};
        for (int c = 1; c <= 4; ++c) {
            const QVariant& v = cell(parameters, r, c);
            const CFieldDef* rule = parameterTable.FieldDef(c);
            const qint32 code = rule ? rule->Check(v) : 0;
            const std::optional<double> read = numbers::ReadValue(v, numbers::Real);
            if (code != 0 || !read) {
                comp_.RefuseValue(g.MainNetlist->NetlistName(), QStringLiteral("TestParameter"), r,
                                  QStringLiteral("%1 \"%2\" is refused: %3")
                                      .arg(TestParameterNamed(c), NzString(v),
                                           modDataValidation::FieldErrorText(
                                               code != 0 ? code : modDataValidation::NumberRequired, rule, v)));
                continue;
            }
            values[c] = float(*read);
        }
        comp_.AddTestParameter(values[1], values[4], values[3], values[2]);
    }

    // 5. The device definitions.
    for (const CComponent& d : g.DeviceList)
        comp_.AddComponentDef(ComponentCode(d.ComponentName), d.Side1, d.Side2, d.Description);

    // 6, 7. The stored label messages while their label file is missing. The
    // label stores hold 20 rows; rows no label filled are not messages (a
    // program file stores them as id 0 without a text).
    auto sendLabels = [this](const RowStore& labels) {
        for (int r = 1; r <= lastRow(labels); ++r) {
            const QVariant& id = cell(labels, r, 0);
            if (isEmptyCell(id)) continue;
            if (isEmptyCell(cell(labels, r, 1)) && number(labels, r, 0) == 0) continue;
            comp_.AddMessage(text(labels, r, 0), text(labels, r, 1));
        }
    };
    if (PLabelState == 2) sendLabels(main->MessageTable->plabelarray);
    if (PLabel2State == 2) sendLabels(main->MessageTable->plabel2array);

    // 8. The sequence command list.
    const RowStore& commands = main->SequenceListTable->gridarray;
    for (int r = 1; r <= lastRow(commands); ++r)
        comp_.AddSystemSequence(legacy::Trim(text(commands, r, 0)), number(commands, r, 2), number(commands, r, 3),
                                number(commands, r, 4), legacy::Trim(text(commands, r, 5)));
}

qint32 CompileFeed::CompileNetlist(qint16 index)
{
    GlobalState& g = modGlobals::g();
    CNetList* netlist = g.NetlistCollection.Item(index);
    if (!netlist) return 0;
    const QString name = netlist->NetlistName();
    if (Status) Status(0, 0, QStringLiteral("Compiling: ") + name);
    comp_.BeginNetlist();

    // Manual netlists: each run of rows with one name is one manual netlist.
    // Only the MANUAL NETLISTS tab's code rows are manual netlists; another
    // netlist's (the judging names them) take no netlist's place.
    const RowStore& code = netlist->CodeTable->gridarray;
    if (CompiledAsManualNetlists(*netlist)) {
        JudgeRows(*netlist);
        QString current;
        bool open = false;
        for (int r = 1; r <= lastRow(code); ++r) {
            const QVariant nameCell = cell(code, r, 0);
            if (isEmptyCell(nameCell)) continue;
            const QString rowName = NzString(nameCell);
            if (!open) {
                current = rowName;
                open = true;
            } else if (rowName != current) {
                comp_.SelectNetlist(modNames::NameKey(current));
                comp_.BeginNetlist();
                current = rowName;
            }
            comp_.AddCodeRow(text(code, r, 1), text(code, r, 2));
        }
        // Rows without a name hold no manual netlist (the judging named them).
        return Closed(index, open ? comp_.SelectNetlist(modNames::NameKey(current)) : 0);
    }

    // Fixture: the rows of "MAIN" when the netlist is linked to it.
    const CNetList* fixtureOwner = &modFixturePoints::FixtureNetlist(*netlist);
    // The compiler reports the findings of MAIN's rows once, with MAIN.
    if (fixtureOwner != netlist) comp_.setFixtureOfMain(true);
    // MAIN's fixture rows may name the connectors of the netlists linked to it.
    if (netlist == g.MainNetlist)
        for (const RowStore* theirs : ConnectorsOnFixtureOf(*netlist))
            for (int r = 1; r <= lastRow(*theirs); ++r) comp_.addSharedFixtureConnector(text(*theirs, r, 0));
    const RowStore& fixture = fixtureOwner->FixtureTable->gridarray;
    CellTexts fixtureTexts(fixture);
    for (int r = 1; r <= lastRow(fixture); ++r) {
        qint32 module = -1, point = -1;
        if (!modFixturePoints::ParseTestPoint(fixtureTexts(r, 0), module, point)) module = point = -1;
        comp_.AddFixturePoint(module, point, fixtureTexts(r, 1), fixtureTexts(r, 2));
    }

    // Connectors.
    const bool lampsOff = ToLong(compilefeed::setting("LampPin")) == 0;
    const RowStore& connectors = netlist->ConnectorTable->gridarray;
    CellTexts connectorTexts(connectors);
    const NumberCells connectorNumbers(comp_, name, *netlist->ConnectorTable, QStringLiteral("Connector"));
    for (int r = 1; r <= lastRow(connectors); ++r) {
        qint32 lampBoard = -1, lampPoint = -1;
        if (!lampsOff) {
            if (!isEmptyCell(cell(connectors, r, 3))) lampBoard = connectorNumbers(r, 3);
            if (!isEmptyCell(cell(connectors, r, 4))) lampPoint = connectorNumbers(r, 4);
        }
        comp_.AddConnector(connectorTexts(r, 0), connectorNumbers(r, 1), connectorNumbers(r, 2), lampBoard,
                           lampPoint, connectorTexts(r, 5));
    }

    // Switches, while switch programming is on: the occurrence counts the
    // rows so far with the same connector text, this one included.
    if (compilefeed::settingIsTrue(compilefeed::setting("Switches"))) {
        comp_.setSwitchesTested(true);
        const RowStore& switches = netlist->SwitchesTable->gridarray;
        QHash<QString, qint16> seen;
        for (int r = 1; r <= lastRow(switches); ++r) {
            const QString connector = text(switches, r, 0);
            qint16 occurrence = ++seen[connector];
            comp_.AddSwitch(connector, text(switches, r, 1), text(switches, r, 2), occurrence);
        }
    }

    // Groups.
    const RowStore& groups = netlist->GroupTable->gridarray;
    CellTexts groupTexts(groups);
    QString base, stripe;
    for (int r = 1; r <= lastRow(groups); ++r) {
        groupTexts.colour(r, 3, base);
        groupTexts.colour(r, 4, stripe);
        comp_.AddGroup(groupTexts(r, 0), groupTexts(r, 1), groupTexts(r, 2), base, stripe);
    }

    // Wires.
    const RowStore& wires = netlist->WireTable->gridarray;
    CellTexts wireTexts(wires);
    for (int r = 1; r <= lastRow(wires); ++r) {
        wireTexts.colour(r, 1, base);
        wireTexts.colour(r, 2, stripe);
        comp_.AddWire(wireTexts(r, 0), base, stripe, 0);
    }

    // Pins: no wire is "*UNC*".
    const RowStore& pins = netlist->PinTable->gridarray;
    CellTexts pinTexts(pins);
    const QString unconnected = QStringLiteral("*UNC*");
    QString wire;
    for (int r = 1; r <= lastRow(pins); ++r) {
        const QString& held = pinTexts(r, 2);
        wire = (held.isEmpty() || held == QLatin1String("(none)")) ? unconnected : held;
        comp_.AddPin(pinTexts(r, 0), pinTexts(r, 1), wire);
    }

    // Splices.
    const RowStore& splices = netlist->SpliceTable->gridarray;
    CellTexts spliceTexts(splices);
    const NumberCells spliceNumbers(comp_, name, *netlist->SpliceTable, QStringLiteral("Splice"));
    for (int r = 1; r <= lastRow(splices); ++r) comp_.AddSplice(spliceNumbers(r, 0), spliceTexts(r, 1));

    // Components: the type is found among the devices as the Components
    // window finds it, and goes by the code of the device found ("resistor"
    // is the device RESISTOR, sent as RESM); an unknown one goes as typed
    // (trimmed), and the compiler reports it by that name.
    const RowStore& components = netlist->ComponentTable->gridarray;
    const NumberCells componentNumbers(comp_, name, *netlist->ComponentTable, QStringLiteral("Component"));
    for (int r = 1; r <= lastRow(components); ++r) {
        const QString type = text(components, r, 0);
        const CComponent* device = modFileManagement::FindDevice(type);
        const QString code = ComponentCode(device ? device->ComponentName : legacy::Trim(type));
        comp_.AddComponent(code, componentNumbers(r, 1), text(components, r, 2), text(components, r, 3),
                           componentNumbers(r, 7));
    }

    // Reversible pairs.
    const RowStore& reverse = netlist->ReverseTable->gridarray;
    const NumberCells reverseNumbers(comp_, name, *netlist->ReverseTable, QStringLiteral("Reversible"));
    for (int r = 1; r <= lastRow(reverse); ++r)
        comp_.AddReversePair(reverseNumbers(r, 0), text(reverse, r, 1), text(reverse, r, 2), text(reverse, r, 3),
                             text(reverse, r, 4));

    JudgeRows(*netlist);
    const qint32 result = netlist->netlistIndex() == 0
                              ? comp_.EndNetlist()
                              : comp_.SelectNetlist(modNames::NameKey(name));

    // The sequential build is read now, while it belongs to this netlist, and
    // written back by FinishRun.
    if (comp_.SequentialBuild()) {
        Build build{netlist, {}};
        for (QString line = comp_.GetBuiltLine(1); !line.isEmpty(); line = comp_.GetBuiltLine(1))
            build.lines.append(line);
        builds_.push_back(std::move(build));
    }
    return Closed(index, result);
}

qint32 CompileFeed::Closed(qint16 index, qint32 result)
{
    // A run that stops judges nothing more; one that goes on judges the
    // netlists it feeds next ahead of the feed.
    if (result != 0 || comp_.Stopped()) EndJudging();
    else JudgeAheadOnce(index);
    return result;
}

namespace {

using Breaks = std::vector<std::pair<qint16, tablerules::Break>>;

// What judging a netlist's rows reads beside its tables, taken on the
// thread of the tables before any judging starts.
struct JudgeRun {
    CNetList* netlist = nullptr;
    bool isMain = false;
    bool switches = false;
    bool ownFixture = true;
    // The MANUAL NETLISTS tab: its code rows are manual netlists.
    bool manualTab = false;
    // MAIN's: the connector tables of the netlists on its fixture.
    std::vector<const RowStore*> onFixture;
    tablerules::SwitchSettings settings;
    std::vector<quint64> inputs;
};

JudgeRun PlanJudging(CNetList& netlist, bool switches)
{
    JudgeRun run;
    run.netlist = &netlist;
    run.isMain = &netlist == modGlobals::g().MainNetlist;
    run.switches = switches;
    run.ownFixture = &modFixturePoints::FixtureNetlist(netlist) == &netlist;
    run.manualTab = IsManualNetlistsTab(netlist);
    if (run.isMain) run.onFixture = ConnectorsOnFixtureOf(netlist);
    run.settings = tablerules::SwitchSettings::OfProgram();
    run.inputs = JudgeInputs(netlist, run.isMain, switches);
    return run;
}

// The switch rows of the MANUAL NETLISTS tab compiled as its manual
// netlists, whose connector and switch rows are not fed: counted against
// their connector's Switches Qty as the compile counts those of a netlist it
// feeds. A row beyond the quantity is named at its row, a connector short
// of it at its own.
// The code of a switch count the judging names as the compile names those
// of a netlist it feeds (no cell's value is refused: the rows are counted).
constexpr qint32 kSwitchCount = -1;

Breaks SwitchCountsNotFed(const CNetList& netlist)
{
    Breaks out;
    if (!netlist.ConnectorTable || !netlist.SwitchesTable) return out;
    const RowStore& connectors = netlist.ConnectorTable->gridarray;
    const RowStore& switches = netlist.SwitchesTable->gridarray;
    QHash<QString, int> rowOf;
    std::vector<int> counted(size_t(std::max(0, lastRow(connectors))) + 1, 0);
    // A connector named twice is counted at its first row (the later is
    // refused as a twin).
    for (int r = lastRow(connectors); r >= 1; --r)
        rowOf.insert(modNames::NameKey(text(connectors, r, CConnectorTable::colConnector)), r);
    const auto quantity = [&](int r) {
        return long(legacy::TryCLng(cell(connectors, r, CConnectorTable::colNumSwitches)).value_or(0));
    };
    for (int r = 1; r <= lastRow(switches); ++r) {
        const QString connector = text(switches, r, CSwitchesTable::colConnector);
        const auto c = rowOf.constFind(modNames::NameKey(connector));
        if (c == rowOf.constEnd()) continue;
        if (++counted[size_t(*c)] <= quantity(*c)) continue;
        tablerules::Break b;
        b.row = r;
        b.column = CSwitchesTable::colConnector;
        b.code = kSwitchCount;
        b.value = connector;
        b.why = WPComp::SwitchRowsBeyondText(connector, qint32(quantity(*c)));
        out.emplace_back(tblSwitches, std::move(b));
    }
    for (int r = 1; r <= lastRow(connectors); ++r) {
        if (counted[size_t(r)] >= quantity(r) || rowOf.value(modNames::NameKey(text(connectors, r, 0))) != r) continue;
        tablerules::Break b;
        b.row = r;
        b.column = CConnectorTable::colNumSwitches;
        b.code = kSwitchCount;
        b.value = text(connectors, r, CConnectorTable::colNumSwitches);
        b.why = WPComp::SwitchRowsShortText(text(connectors, r, CConnectorTable::colConnector), qint32(quantity(r)));
        out.emplace_back(tblConnector, std::move(b));
    }
    return out;
}

// The rows of the netlist that break a rule their window holds typed rows
// to, table after table. It reads the netlist's tables (and, for MAIN's
// fixture, the connector tables of the netlists on it) and changes
// nothing shared: netlists are judged side by side. Once stop is set, no
// further row is judged and nothing is returned.
std::atomic<int> netlistsJudged{0};

std::optional<Breaks> JudgeNetlist(const JudgeRun& run, const std::atomic<bool>* stop = nullptr)
{
    CNetList& netlist = *run.netlist;
    Breaks out;
    const CompiledNames names(netlist);
    // MAIN's fixture rows may name the connectors of the netlists on it.
    std::optional<CompiledNames> mainsFixture;
    if (run.isMain) {
        mainsFixture.emplace(names);
        for (const RowStore* theirs : run.onFixture) mainsFixture->addConnectors(*theirs, false);
    }
    tablerules::Judge judge(run.settings);
    if (stop) judge.StopWhen(*stop);
    for (const qint16 kind : tablerules::JudgedTables()) {
        if (judge.Stopped()) return std::nullopt;
        CTable* table = netlist.GetTable(kind);
        if (!table) continue;
        // The colours and messages are MAIN's; switch rows go only with
        // switch programming; a fixture linked to MAIN's is MAIN's rows.
        if ((kind == tblColor || kind == tblMessage) && !run.isMain) continue;
        if (kind == tblSwitches && !run.switches) continue;
        if (kind == tblFixture && !run.ownFixture) continue;
        const RuleLookups& lookups = kind == tblFixture && mainsFixture ? static_cast<const RuleLookups&>(*mainsFixture)
                                                                        : names;
        for (const tablerules::Break& b : judge.Rows(*table, table->gridarray, lookups)) out.emplace_back(kind, b);
    }
    // The manual netlists' rows: their columns, and each row's name as the
    // Manual Netlists window decides it; code rows of any other netlist are
    // no manual netlists.
    if (netlist.CodeTable && lastRow(netlist.CodeTable->gridarray) > 0)
        for (const tablerules::Break& b :
             run.manualTab ? ManualNetlistRowBreaks(*netlist.CodeTable) : CodeRowsOutsideTheTab(*netlist.CodeTable))
            out.emplace_back(tblCode, b);
    // The tab compiled as its manual netlists feeds no switch row: their
    // count is judged here.
    if (run.manualTab && run.switches && CompiledAsManualNetlists(netlist))
        for (auto& kb : SwitchCountsNotFed(netlist)) out.push_back(std::move(kb));
    if (judge.Stopped()) return std::nullopt;
    ++netlistsJudged;
    return out;
}

}  // namespace

// The netlists of a run judged ahead of the feed: a thread on each core
// but the feed's takes them one by one in the order the feed does, while
// the feed goes on; the feed takes each when it gets to it, judging it
// itself when no thread has taken it yet, and waits for one being judged
// (on a machine of few cores, where the judging lags behind the feed, it
// judges the netlists it takes last meanwhile). Each netlist's result is
// its own, whatever the thread that judged it.
class CompileFeed::JudgingAhead {
public:
    // idle: called by the first thread that finds no netlist left to
    // judge, on that thread (its core has nothing else to do), and at once
    // when a core is left without a thread judging (fewer netlists than
    // cores).
    JudgingAhead(std::vector<JudgeRun> runs, std::function<void()> idle)
        : slots_(runs.size()), idle_(std::move(idle))
    {
        for (size_t i = 0; i < runs.size(); ++i) slots_[i].run = std::move(runs[i]);
        // One core is the feed's.
        const size_t cores = Cores();
        const size_t helpers = std::min(cores - 1, slots_.size());
        helpers_.reserve(helpers);
        const CompileFeed::ThreadStart& how = CompileFeed::ThreadStarts();
        for (size_t t = 0; t < helpers; ++t) {
            // A thread the system does not give (a process or memory limit)
            // is done without: the threads started and the feed judge what
            // it would have, the feed all of it when none started.
            try {
                helpers_.push_back(how.start ? how.start([this] { help(); }) : std::thread([this] { help(); }));
            } catch (const std::exception&) {
                // Nor is any other thread asked for.
                idleCalled_ = true;
                break;
            }
            ++started;
        }
        if (helpers_.size() < cores - 1) becameIdle();
    }
    // The cores the machine has.
    static size_t Cores()
    {
        const CompileFeed::ThreadStart& how = CompileFeed::ThreadStarts();
        return size_t(std::max(1, how.cores ? how.cores() : QThread::idealThreadCount()));
    }
    ~JudgingAhead() { Stop(); }
    JudgingAhead(const JudgingAhead&) = delete;
    JudgingAhead& operator=(const JudgingAhead&) = delete;

    // The threads started and not joined, in every feed.
    static inline std::atomic<int> started{0};

    // The judgement of netlist's rows (judged now when no core has taken
    // it), or nothing when the netlist is not among those judged ahead.
    std::optional<std::pair<JudgeRun, Breaks>> Take(const CNetList* netlist)
    {
        Slot* wanted = nullptr;
        for (Slot& s : slots_)
            if (s.run.netlist == netlist && s.state.load() != kHandedOver) wanted = &s;
        if (!wanted) return std::nullopt;
        // The time the feed took since it last took a judgement.
        const Clock::time_point now = Clock::now();
        if (taken_ > 0) feedSeconds_ += std::chrono::duration<double>(now - lastTaken_).count();
        if (claim(*wanted)) {
            wanted->byFeed = true;
            judge(*wanted);
        }
        while (wanted->state.load() != kDone && wanted->state.load() != kStopped) {
            // While the run ends sooner so, the feed judges too: the
            // netlist it takes last of those no core has taken.
            if (Slot* last = lastFree(); last && feedIsAhead(*wanted) && claim(*last)) {
                last->byFeed = true;
                judge(*last);
                continue;
            }
            std::unique_lock lock(mutex_);
            judged_.wait(lock, [wanted] { return wanted->state.load() >= kDone; });
        }
        // Left half judged when the judging stopped: not judged ahead.
        if (wanted->state.load() == kStopped) return std::nullopt;
        ++taken_;
        lastTaken_ = Clock::now();
        wanted->state = kHandedOver;
        if (wanted->failed) std::rethrow_exception(wanted->failed);
        return std::make_pair(std::move(wanted->run), std::move(wanted->breaks));
    }

    // Every netlist judged, in order, each taken as Take takes it.
    std::vector<std::pair<JudgeRun, Breaks>> TakeAll()
    {
        std::vector<std::pair<JudgeRun, Breaks>> out;
        for (Slot& s : slots_)
            if (auto taken = Take(s.run.netlist)) out.push_back(std::move(*taken));
        return out;
    }

    // The judging stops where it is, on every core (the rows of a netlist
    // in hand are left), and takes no other netlist; returns at once.
    void Halt() { stop_ = true; }

    // Halts the judging and waits for the cores to leave it; the results
    // not taken are dropped.
    void Stop()
    {
        stop_ = true;
        for (std::thread& t : helpers_) t.join();
        started -= int(helpers_.size());
        helpers_.clear();
    }

private:
    // kStopped: left half judged by a halt.
    static constexpr int kFree = 0, kJudging = 1, kDone = 2, kStopped = 3, kHandedOver = 4;
    struct Slot {
        JudgeRun run;
        Breaks breaks;
        std::exception_ptr failed;
        std::atomic<int> state{kFree};
        // Claimed by the feed.
        bool byFeed = false;
    };

    bool claim(Slot& s)
    {
        int free = kFree;
        return s.state.compare_exchange_strong(free, kJudging);
    }
    void judge(Slot& s)
    {
        const Clock::time_point begun = Clock::now();
        bool whole = true;
        try {
            std::optional<Breaks> breaks = JudgeNetlist(s.run, &stop_);
            whole = breaks.has_value();
            if (whole) s.breaks = std::move(*breaks);
        } catch (...) {
            s.failed = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            s.state = whole ? kDone : kStopped;
            if (whole) {
                judgeSeconds_ += std::chrono::duration<double>(Clock::now() - begun).count();
                ++judgedCount_;
            }
        }
        judged_.notify_all();
    }
    Slot* lastFree()
    {
        for (size_t i = slots_.size(); i-- > 0;)
            if (slots_[i].state.load() == kFree) return &slots_[i];
        return nullptr;
    }
    // Whether the run ends sooner with the feed judging one more netlist
    // itself, by the times a netlist took to judge and to feed so far (the
    // feed takes on nothing before a netlist was judged). The netlists the
    // feed judged itself are those it takes last: it feeds them once the
    // cores' last is judged, while the cores have nothing left to judge.
    bool feedIsAhead(const Slot& wanted)
    {
        if (helpers_.empty()) return true;
        double judging = 0;
        {
            std::lock_guard lock(mutex_);
            if (judgedCount_ == 0) return false;
            judging = judgeSeconds_ / judgedCount_;
        }
        size_t free = 0, left = 0, ownLeft = 0;
        for (const Slot& s : slots_) {
            const int state = s.state.load();
            const bool waiting = state != kHandedOver && &s != &wanted;
            free += state == kFree;
            left += waiting;
            ownLeft += waiting && s.byFeed;
        }
        const double feeding = taken_ > 0 ? feedSeconds_ / double(taken_) : 0;
        return FeedJudgesOneMore({free, left, ownLeft, helpers_.size(), judging, feeding});
    }
    void help()
    {
        for (size_t i = front_++; i < slots_.size() && !stop_; i = front_++)
            if (claim(slots_[i])) judge(slots_[i]);
        if (!stop_) becameIdle();
    }
    void becameIdle()
    {
        if (idle_ && !idleCalled_.exchange(true)) idle_();
    }

    using Clock = std::chrono::steady_clock;
    std::vector<Slot> slots_;
    // The feed's: the judgements it took, when it took the last, and the
    // time it spent feeding between them.
    int taken_ = 0;
    Clock::time_point lastTaken_;
    double feedSeconds_ = 0;
    // The netlists judged and the time they took (under the mutex).
    int judgedCount_ = 0;
    double judgeSeconds_ = 0;
    std::atomic<size_t> front_{0};
    std::atomic<bool> stop_{false};
    const std::function<void()> idle_;
    std::atomic<bool> idleCalled_{false};
    std::mutex mutex_;
    std::condition_variable judged_;
    std::vector<std::thread> helpers_;
};

CompileFeed::CompileFeed(WPComp& comp) : comp_(comp)
{
    // The error that reaches the compiler's limit halts the judging ahead
    // at once, mid-netlist: the run uses nothing judged from then on.
    haltOnLimit_ = QObject::connect(&comp_, &WPComp::StatusText, [this](qint32, qint32, const QString&) {
        if (ahead_ && comp_.Stopped()) ahead_->Halt();
    });
}

CompileFeed::~CompileFeed()
{
    QObject::disconnect(haltOnLimit_);
    EndJudging();
}

namespace {

// The netlists changed since they were last judged, in the order a run
// feeds them: from the last down to the first when first is the last,
// else from first on, round to the one before it.
std::vector<JudgeRun> ChangedNetlists(qint16 first)
{
    GlobalState& g = modGlobals::g();
    const bool switches = compilefeed::settingIsTrue(compilefeed::setting("Switches"));
    const JudgedNetlists& cache = modGlobals::LayerState<JudgedNetlists>();
    const int count = g.NetlistCollection.Count();
    const bool downward = first == count;
    std::vector<JudgeRun> runs;
    for (int step = 0; step < count; ++step) {
        const int at = downward ? count - step : (first - 1 + step) % count + 1;
        CNetList* n = g.NetlistCollection.Item(at);
        if (!n) continue;
        JudgeRun run = PlanJudging(*n, switches);
        const auto known = cache.netlists.constFind(n);
        if (known != cache.netlists.constEnd() && known->inputs == run.inputs) continue;
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace

void CompileFeed::StartJudging(qint16 first, bool encodeAhead)
{
    stopJudging();
    std::vector<JudgeRun> runs = ChangedNetlists(first);
    // A core with nothing to judge encodes the netlists closed ahead of the
    // end of the run.
    std::function<void()> idle;
    if (encodeAhead) {
        encodingAhead_ = true;
        idle = [&comp = comp_] { comp.EncodeAhead(); };
    }
    if (!runs.empty()) ahead_ = std::make_unique<JudgingAhead>(std::move(runs), std::move(idle));
    else if (idle && JudgingAhead::Cores() > 1) idle();
}

CompileFeed::ThreadStart& CompileFeed::ThreadStarts()
{
    static ThreadStart starts;
    return starts;
}

bool CompileFeed::FeedJudgesOneMore(const JudgingShare& share)
{
    if (share.free == 0) return false;
    if (share.helpers == 0) return true;
    const double cores = double(share.helpers), j = share.judging, f = share.feeding;
    // When the run would be through its netlists: the later of the other
    // cores' judging followed by the feeding of the feed's own netlists, and
    // the feed's own work.
    const double taking = std::max(double(share.free - 1) * j / cores + double(share.ownLeft + 1) * f,
                                   j + double(share.left) * f);
    const double waiting = std::max(double(share.free) * j / cores + double(share.ownLeft) * f,
                                    double(share.left) * f);
    return taking < waiting;
}

int CompileFeed::JudgingThreads()
{
    return JudgingAhead::started;
}

int CompileFeed::NetlistsJudged()
{
    return netlistsJudged;
}

void CompileFeed::EndJudging()
{
    stopJudging();
    if (encodingAhead_) comp_.EndEncodingAhead();
}

void CompileFeed::stopJudging()
{
    if (!ahead_) return;
    ahead_->Stop();
    ahead_.reset();
}

void CompileFeed::JudgeChangedNetlists()
{
    StartJudging(1, false);
    if (!ahead_) return;
    JudgedNetlists& cache = modGlobals::LayerState<JudgedNetlists>();
    for (auto& [run, breaks] : ahead_->TakeAll()) {
        JudgedNetlists::Judged& judged = cache.netlists[run.netlist];
        judged.inputs = std::move(run.inputs);
        judged.breaks = std::move(breaks);
    }
    stopJudging();
}

void CompileFeed::JudgeRows(CNetList& netlist)
{
    // A compiler stopped at its error limit reports nothing more.
    if (comp_.Stopped()) return;
    const QString name = netlist.NetlistName();
    JudgedNetlists::Judged& judged = modGlobals::LayerState<JudgedNetlists>().netlists[&netlist];
    // Judged ahead in this run (nothing changes while it runs), else judged
    // now unless its inputs are those it was last judged with.
    if (auto taken = ahead_ ? ahead_->Take(&netlist) : std::nullopt) {
        judged.inputs = std::move(taken->first.inputs);
        judged.breaks = std::move(taken->second);
    } else if (JudgeRun run = PlanJudging(netlist, compilefeed::settingIsTrue(compilefeed::setting("Switches")));
               run.inputs != judged.inputs) {
        judged.breaks = std::move(*JudgeNetlist(run));
        judged.inputs = std::move(run.inputs);
    }
    // The MANUAL NETLISTS tab compiled as its manual netlists is closed
    // under no name of its own: what its rows break (its fixture's rows
    // among them) is named at once, as the code rows are.
    const bool atOnce = CompiledAsManualNetlists(netlist);
    for (const auto& [kind, b] : judged.breaks) {
        const QString text =
            b.code == kSwitchCount ? b.why : QStringLiteral("the value \"%1\" is refused: %2").arg(b.value, b.why);
        const QString table = kind == tblCode ? ManualNetlistsTable() : CNetList::GetTableName(kind);
        if (kind == tblCode || atOnce) comp_.RefuseValue(name, table, b.row, text);
        else comp_.RefuseRow(name, table, b.row, text);
    }
}

void CompileFeed::ForgetJudgedRows()
{
    modGlobals::LayerState<JudgedNetlists>().netlists.clear();
}

int CompileFeed::FinishRun()
{
    EndJudging();
    std::vector<Build> builds = std::move(builds_);
    builds_.clear();
    if (comp_.ErrorCount() != 0) return 0;
    int rewritten = 0;
    for (const Build& b : builds) {
        if (!b.netlist || !b.netlist->WireTable) continue;
        modCompileFeed::ReplaceWireTable(*b.netlist, b.lines);
        ++rewritten;
    }
    if (rewritten > 0) modGlobals::SetDataChanged();
    return rewritten;
}
