#include "model/ImportAdmission.h"

#include "model/CCodeTable.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CGroupTable.h"
#include "model/CMessageTable.h"
#include "model/CNetList.h"
#include "model/CReverseTable.h"
#include "model/CSequenceTable.h"
#include "model/CSwitchesTable.h"
#include "model/CSystemSequenceTable.h"
#include "model/CTestParameterTable.h"
#include "model/TableRules.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "model/modPropertyRules.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace importadmission {

namespace {

QString Text(const QVariant& v) { return legacy::IsNull(v) ? QString() : legacy::ToText(v); }

qint16 CommandType(const QString& command)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    const CSystemSequenceTable* list = main ? main->SequenceListTable.get() : nullptr;
    return list ? list->GetCommandType(legacy::Trim(command)) : qint16(-1);
}

bool NamesNetlistParameter(qint16 type)
{
    return type == CSystemSequenceTable::NetlistParameter || type == CSystemSequenceTable::AutoNetlistParameter;
}

// The columns of a table's rows that name a connector of their netlist
// (none: the table names no connector).
std::vector<int> ConnectorColumns(qint16 table)
{
    switch (table) {
    case tblSwitches: return {0};
    case tblPin: return {0};
    case tblFixture: return {CFixtureTable::colConnector};
    case tblGroups: return {CGroupTable::colConnector};
    case tblReversible: return {CReverseTable::colConnector1, CReverseTable::colConnector2};
    default: return {};
    }
}

// The tables whose rows hang on the connectors of their netlist.
constexpr qint16 ConnectorNamingTables[] = {tblSwitches, tblPin, tblFixture, tblGroups, tblReversible};

CNetList* NetlistNamed(const QString& name)
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n && modNames::SameName(n->NetlistName(), name)) return n;
    return nullptr;
}

bool Brought(const Rows& t, int r) { return r - 1 < t.origins.size() && !t.origins[r - 1].isEmpty(); }

// A text as the keys of its column put it in. The sequence window's keys
// put every letter in capitals with "Use UPPER CASE Only", in the command
// column too, whose own rule takes a command as written.
QString Entered(const CTable& table, int column, const QString& text, bool upperCase)
{
    CFieldDef rule = table.FieldDefs[size_t(column)];
    if (table.TableIndex == tblSequence && column == 1) rule.CapsType = 2;
    return rule.Entered(text, upperCase);
}

// A test-parameter set that gives nothing: a place the table keeps empty.
bool GivesNothing(const RowStore& rows, int r)
{
    for (int c = 1; c <= 4; ++c)
        if (rows.Contains(r, c) && !legacy::Trim(Text(rows.Value(r, c))).isEmpty()) return false;
    return true;
}

// The checks of one row that hold it alone: its values to their columns'
// rules (each text first put in as its keys put it), a fixture row's test
// point, a colour's name to the colour table's rule of its names, a
// sequence line's parameter to its command's rule. The refusal,
// or none; a row that passes is left with its stored values.
std::optional<Refusal> CheckRow(const Rows& t, int r, const Intake& intake)
{
    RowStore& rows = *t.rows;
    const CTable& table = *t.table;
    const int columns = std::min(int(table.FieldDefs.size()), rows.UpperBound(2) + 1);
    for (int c = std::max(0, rows.LowerBound(2)); c < columns; ++c) {
        const CFieldDef& rule = table.FieldDefs[size_t(c)];
        const QVariant& v = rows.Value(r, c);
        if (!v.isValid() || rule.ReadOnly()) continue;
        // A sequence line's number, description and version are the
        // program's to write (and to write anew as it reads the line): no
        // key puts them in.
        const bool programsOwn = table.TableIndex == tblSequence && c != 1 && c != 2;
        if (v.typeId() == QMetaType::QString && !programsOwn) {
            const QString entered = Entered(table, c, v.toString(), intake.upperCase);
            if (entered != v.toString()) rows.SetValue(r, c, entered);
        }
        const QVariant& value = rows.Value(r, c);
        qint32 code = rule.Check(value);
        // A test point is one of the analyzer's, in any form the fixture
        // window takes ("5" is "0-005").
        if (code == 0 && table.TableIndex == tblFixture && c == CFixtureTable::colTestPoint) {
            const QString point = CFixtureTable::GetTestPoint(legacy::Trim(Text(value)));
            if (point.isEmpty() || !CFixtureTable::CheckTestPoint(point)) code = modDataValidation::InvalidTestPoint;
        }
        // A colour's name is none that the colour cells read as no colour.
        if (code == 0 && table.TableIndex == tblColor && c == 1) code = CColorTable::NameRule(value);
        if (code == 0) continue;
        Refusal f;
        f.column = c;
        f.value = Text(value);
        f.why = modDataValidation::FieldErrorText(code, &rule, value);
        f.missing = legacy::Trim(f.value).isEmpty();
        if (code == modDataValidation::RefusedCharacter || code == modDataValidation::UnstorableCharacter)
            rule.CheckCharacters(value, &f.character);
        return f;
    }
    if (table.TableIndex == tblSequence && columns > 2) {
        const QString command = legacy::Trim(Text(rows.Value(r, 1)));
        const QString parameter = legacy::Trim(Text(rows.Value(r, 2)));
        // A netlist the program does not hold is no refusal: the line is
        // kept and the netlist named (a placeholder's number is refused).
        const bool netlist = NamesNetlistParameter(CommandType(command)) &&
                             !legacy::UCase(parameter).contains(QLatin1String("PATTERN"));
        if (!netlist) {
            if (const QString why = CSequenceTable::CheckParameter(command, parameter); !why.isEmpty()) {
                Refusal f;
                f.column = 2;
                f.value = parameter;
                f.why = why;
                f.missing = parameter.isEmpty();
                return f;
            }
        }
    }
    // A manual netlist row gives one of the manual netlist commands.
    if (table.TableIndex == tblCode && columns > CCodeTable::colCommand && !intake.unknownCommandsKept) {
        const QString command = legacy::Trim(Text(rows.Value(r, CCodeTable::colCommand)));
        if (!CCodeTable::IsCommandCode(command)) {
            Refusal f;
            f.column = CCodeTable::colCommand;
            f.value = command;
            f.why = CCodeTable::UnknownCommandText(command);
            f.unknownCommand = true;
            return f;
        }
    }
    // What passed is kept as the column keeps it.
    for (int c = std::max(0, rows.LowerBound(2)); c < columns; ++c) {
        const CFieldDef& rule = table.FieldDefs[size_t(c)];
        const QVariant& v = rows.Value(r, c);
        if (v.typeId() != QMetaType::QString || rule.ReadOnly()) continue;
        QVariant stored = rule.StoredValue(v);
        if (table.TableIndex == tblFixture && c == CFixtureTable::colTestPoint)
            stored = CFixtureTable::GetTestPoint(legacy::Trim(v.toString()));
        if (stored.typeId() != v.typeId() || stored != v) rows.SetValue(r, c, stored);
    }
    return std::nullopt;
}

// The connectors of a netlist when the import ends, by NameKey, with the
// Pins Qty of each (the first row of a name counts, as the windows look it
// up): the rows the import brings for its connector table (the last, which
// replaces the others), else those the program holds.
class Connectors {
public:
    Connectors(const Intake& intake, const std::vector<std::set<int>>& refused) : intake_(intake), refused_(refused)
    {
        for (CNetList* n : modGlobals::g().NetlistCollection.Items())
            if (n && n->FixtureTable && n->FixtureTable->gridMain) linkedBefore_ << n->NetlistName();
        linked_ = intake.linkedToMain ? *intake.linkedToMain : linkedBefore_;
    }
    // Whether the netlist holds the connector when the import ends;
    // refused: the import refused the row of a connector of that name.
    bool Holds(const QString& netlist, const QString& name, bool& refused)
    {
        const QString key = modNames::NameKey(name);
        const Held& h = Of(netlist);
        refused = h.refused.contains(key);
        return h.names.contains(key);
    }
    // The netlists whose fixture is linked to MAIN's when the import ends,
    // and before it.
    const QStringList& Linked() const { return linked_; }
    const QStringList& LinkedBefore() const { return linkedBefore_; }
    // For a fixture row of MAIN: a netlist linked to MAIN's fixture when the
    // import ends uses it.
    bool HeldByLinked(const QString& name)
    {
        bool refused = false;
        for (const QString& n : linked_)
            if (!modNames::SameName(n, QStringLiteral("MAIN")) && Holds(n, name, refused)) return true;
        return false;
    }

    // A netlist's connectors when the import ends.
    struct Held {
        QSet<QString> names;
        QSet<QString> refused;
        // The Pins Qty of each connector held (-1: a cell the import leaves
        // to the program).
        modNames::NameMap<qint32> pins;
        // The Switches Qty of each connector held (-1: a cell the import
        // leaves to the program; an empty cell is none).
        modNames::NameMap<qint32> switches;
        std::optional<qint32> SwitchesQty(const QString& name) const
        {
            const qint32* n = switches.find(name);
            return n && *n >= 0 ? std::optional<qint32>(*n) : std::nullopt;
        }
        // The Pins Qty of the connector of that name; none: no such
        // connector, or the import leaves its count to the program.
        std::optional<qint32> MaxPins(const QString& name) const
        {
            const qint32* p = pins.find(name);
            return p && *p >= 0 ? std::optional<qint32>(*p) : std::nullopt;
        }
    };
    const Held& Netlist(const QString& netlist) { return Of(netlist); }

private:
    const Held& Of(const QString& netlist)
    {
        const QString key = modNames::NameKey(netlist);
        if (const auto it = held_.find(key); it != held_.end()) return it->second;
        Held h;
        int brought = -1;
        for (size_t i = 0; i < intake_.tables.size(); ++i)
            if (intake_.tables[i].table->TableIndex == tblConnector && modNames::SameName(intake_.tables[i].netlist, netlist))
                brought = int(i);
        if (brought >= 0) {
            const Rows& t = intake_.tables[size_t(brought)];
            const RowStore& rows = *t.rows;
            const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
            for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
                const QString written = Text(rows.Value(r, 0));
                const QString name = modNames::NameKey(written);
                // A row the reader left out leaves as one refused.
                if (refused_[size_t(brought)].count(r) || leftOut.count(r)) {
                    h.refused.insert(name);
                    continue;
                }
                h.names.insert(name);
                const QVariant& pins = rows.Value(r, CConnectorTable::colNumPins);
                h.pins.insert(written, pins.isValid() ? qint32(legacy::TryCLng(pins).value_or(0)) : qint32(-1));
                const QVariant switches =
                    rows.UpperBound(2) >= CConnectorTable::colNumSwitches ? rows.Value(r, CConnectorTable::colNumSwitches)
                                                                          : QVariant();
                h.switches.insert(written,
                                  switches.isValid() ? qint32(legacy::TryCLng(switches).value_or(0)) : qint32(-1));
            }
        } else if (const CNetList* n = NetlistNamed(netlist); n && n->ConnectorTable) {
            const RowStore& rows = n->ConnectorTable->gridarray;
            if (rows.ColumnCount() > 0) {
                h.pins.reserve(rows.RowCount());
                for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
                    const QString written = Text(rows.Value(r, 0));
                    h.names.insert(modNames::NameKey(written));
                    h.pins.insert(written, qint32(legacy::TryCLng(rows.Value(r, CConnectorTable::colNumPins)).value_or(0)));
                    if (rows.UpperBound(2) >= CConnectorTable::colNumSwitches)
                        h.switches.insert(written, qint32(legacy::TryCLng(rows.Value(r, CConnectorTable::colNumSwitches))
                                                              .value_or(0)));
                }
            }
        }
        return held_.emplace(key, std::move(h)).first->second;
    }

    const Intake& intake_;
    const std::vector<std::set<int>>& refused_;
    QStringList linked_;
    QStringList linkedBefore_;
    // By netlist (a map: what Of returns stays where it is).
    std::map<QString, Held> held_;
};

// Whether a row's connector cell names a connector its netlist does not hold
// when the import ends (the fixture's common "0" and an empty cell name
// none; MAIN's fixture may name a connector of a netlist linked to it);
// refused tells whether that connector's row was refused.
bool NamesNoConnectorHeld(Connectors& connectors, const QString& netlist, const QString& name, bool fixture,
                          bool mainsFixture, bool& refused)
{
    if (name.isEmpty() || (fixture && name == QLatin1String("0"))) return false;
    if (connectors.Holds(netlist, name, refused)) return false;
    return !(mainsFixture && connectors.HeldByLinked(name));
}

// The netlist that holds the connector in the program as it is before the
// import: the row's own; for a fixture row of MAIN, MAIN or a netlist
// linked to MAIN's fixture (empty: none does).
QString HolderBefore(const Connectors& connectors, const QString& netlist, const QString& name, bool mainsFixture)
{
    const auto holds = [&name](const QString& n) {
        const CNetList* net = NetlistNamed(n);
        return net && net->ConnectorTable && net->ConnectorTable->HoldsConnector(name);
    };
    if (holds(netlist)) return netlist;
    if (mainsFixture)
        for (const QString& n : connectors.LinkedBefore())
            if (holds(n)) return NetlistNamed(n)->NetlistName();
    return QString();
}

// The cells a program row is named by: the connector and the names beside
// it (switch and common, pin and wire, test point and pin, group and pin;
// both ends of a reversible pair).
QString ProgramRowText(qint16 table, const RowStore& rows, int r)
{
    const int named = table == tblReversible ? CReverseTable::colPin2 + 1 : 3;
    QStringList cells;
    for (int c = std::max(0, rows.LowerBound(2)); c < named && c <= rows.UpperBound(2); ++c) {
        const QString cell = legacy::Trim(Text(rows.Value(r, c)));
        if (!cell.isEmpty()) cells << cell;
    }
    return cells.join(QLatin1Char(' '));
}

// The rows the program holds in the tables the import does not bring whose
// rows hang on connectors (switches, pins, fixture, groups, reversible
// pairs), of each netlist whose connectors it brings, and MAIN's fixture
// while a netlist it serves is such a netlist or the netlists on it change:
// a row naming a connector its netlist holds now and will no longer hold
// when the import ends goes with that connector. A row naming a connector
// that was missing before stays (the compile names it, as it did).
tablerules::SwitchSettings SwitchesAfter(const Intake& intake, const std::vector<std::set<int>>& refused);

// The words of a switch row beyond its connector's Switches Qty.
QString BeyondQuantityText(const QString& connector, qint32 quantity)
{
    return QStringLiteral("connector \"%1\" has more switch rows than its Switches Qty %2")
        .arg(connector, QString::number(quantity));
}

// The switch rows the import brings with the connectors it copies, kept, by
// netlist: for each connector they name, the switch names they bring.
using BroughtSwitches = std::map<QString, modNames::NameMap<QSet<QString>>>;

BroughtSwitches SwitchesBroughtWithConnectors(const Intake& intake, const std::vector<std::set<int>>& refused)
{
    BroughtSwitches out;
    for (size_t i = 0; i < intake.tables.size(); ++i) {
        const Rows& t = intake.tables[i];
        if (!t.table || !t.rows || t.table->TableIndex != tblSwitches || !t.ofConnectorsBrought) continue;
        modNames::NameMap<QSet<QString>>& of = out[modNames::NameKey(t.netlist)];
        const RowStore& rows = *t.rows;
        if (rows.ColumnCount() == 0) continue;
        const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            if (leftOut.count(r) || refused[i].count(r)) continue;
            of.insert(legacy::Trim(Text(rows.Value(r, 0)))).insert(modNames::NameKey(legacy::Trim(Text(rows.Value(r, 1)))));
        }
    }
    return out;
}

// While the import leaves switch programming on, the switch rows of each
// switch table it brings are held to the Switches Qty of their connectors as
// the netlist holds them when the import ends: counted in their order (the
// rows it does not bring among them), a row it brings beyond the quantity is
// refused, as the compile refuses it.
void HoldSwitchesToQuantity(const Intake& intake, Connectors& connectors, const tablerules::SwitchSettings& settings,
                            std::vector<std::set<int>>& refused, Outcome& out)
{
    if (settings.switches == 0) return;
    for (size_t i = 0; i < intake.tables.size(); ++i) {
        const Rows& t = intake.tables[i];
        if (!t.table || !t.rows || t.asTheyStand || t.table->TableIndex != tblSwitches) continue;
        const RowStore& rows = *t.rows;
        if (rows.ColumnCount() == 0) continue;
        const Connectors::Held& held = connectors.Netlist(t.netlist);
        const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
        modNames::NameMap<qint32> counted;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            if (leftOut.count(r) || refused[i].count(r)) continue;
            const QString connector = legacy::Trim(Text(rows.Value(r, 0)));
            const std::optional<qint32> quantity = held.SwitchesQty(connector);
            qint32& count = counted.insert(connector, 0);
            if (!quantity || count < *quantity || !Brought(t, r)) {
                ++count;
                continue;
            }
            Refusal f;
            f.table = int(i);
            f.row = r;
            f.origin = t.origins.value(r - 1);
            f.column = 1;
            f.value = legacy::Trim(Text(rows.Value(r, 1)));
            f.why = BeyondQuantityText(connector, *quantity);
            f.rowRule = true;
            f.beyondQuantity = true;
            out.refusals.push_back(f);
            refused[i].insert(r);
        }
    }
}

void HoldProgramRows(const Intake& intake, Connectors& connectors, const std::vector<std::set<int>>& refused,
                     Outcome& out)
{
    // While switch programming is on when the import ends, a switch row the
    // program holds of a connector that stays is held to its Switches Qty,
    // or to the switch rows the import brings in place of its own.
    const bool switchesOn = SwitchesAfter(intake, refused).switches != 0;
    const BroughtSwitches broughtSwitches = SwitchesBroughtWithConnectors(intake, refused);
    const QString mainName = QStringLiteral("MAIN");
    QStringList changed;
    for (const Rows& t : intake.tables)
        if (t.table && t.rows && t.table->TableIndex == tblConnector && !modNames::HasName(changed, t.netlist))
            changed << t.netlist;
    bool mainsFixture = modNames::HasName(changed, mainName);
    for (const QStringList* linked : {&connectors.Linked(), &connectors.LinkedBefore()})
        for (const QString& n : *linked)
            if (modNames::HasName(changed, n)) mainsFixture = true;
    // A netlist the import takes off MAIN's fixture (it brings a fixture of
    // its own) or puts on it changes the connectors MAIN's fixture serves.
    const auto sameNames = [](const QStringList& a, const QStringList& b) {
        for (const QString& n : a)
            if (!modNames::HasName(b, n)) return false;
        for (const QString& n : b)
            if (!modNames::HasName(a, n)) return false;
        return true;
    };
    if (!sameNames(connectors.Linked(), connectors.LinkedBefore())) mainsFixture = true;
    if (changed.isEmpty() && !mainsFixture) return;
    // Whether the import brings the table whole (switch rows brought with
    // the connectors copied are not the whole table).
    const auto brings = [&](qint16 kind, const QString& netlist) {
        for (const Rows& t : intake.tables)
            if (t.table && t.rows && t.table->TableIndex == kind && modNames::SameName(t.netlist, netlist) &&
                !t.ofConnectorsBrought)
                return true;
        return false;
    };
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        const QString netlist = n->NetlistName();
        const bool isMain = modNames::SameName(netlist, mainName);
        for (const qint16 kind : ConnectorNamingTables) {
            const bool fixture = kind == tblFixture;
            const bool heldByMainsFixture = fixture && isMain;
            if (!(modNames::HasName(changed, netlist) || (heldByMainsFixture && mainsFixture))) continue;
            if (brings(kind, netlist)) continue;
            const CTable* table = n->GetTable(kind);
            if (!table) continue;
            // A fixture linked to MAIN's keeps no rows of its own.
            if (fixture && !isMain && static_cast<const CFixtureTable*>(table)->gridMain) continue;
            const RowStore& rows = table->gridarray;
            if (rows.ColumnCount() == 0) continue;
            const bool switchRows = kind == tblSwitches && switchesOn && modNames::HasName(changed, netlist);
            const auto brought = broughtSwitches.find(modNames::NameKey(netlist));
            modNames::NameMap<qint32> counted;
            // Row r of the table, naming connector, held by holder.
            const auto programRow = [&](int r, const QString& connector, const QString& holder) {
                ProgramRow p;
                p.netlist = netlist;
                p.table = kind;
                p.row = r - rows.LowerBound(1) + 1;
                p.connector = connector;
                p.text = ProgramRowText(kind, rows, r);
                p.heldBy = holder;
                return p;
            };
            for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
                bool gone = false;
                for (const int col : ConnectorColumns(kind)) {
                    if (rows.UpperBound(2) < col) continue;
                    const QString name = legacy::Trim(Text(rows.Value(r, col)));
                    bool refused = false;
                    if (!NamesNoConnectorHeld(connectors, netlist, name, fixture, heldByMainsFixture, refused))
                        continue;
                    const QString holder = HolderBefore(connectors, netlist, name, heldByMainsFixture);
                    if (holder.isEmpty()) continue;
                    ProgramRow p = programRow(r, name, holder);
                    // A row of MAIN's fixture whose connector its netlist
                    // still holds: that netlist left MAIN's fixture.
                    bool holderRefused = false;
                    p.leftMainsFixture = heldByMainsFixture && !modNames::SameName(holder, netlist) &&
                                         connectors.Holds(holder, name, holderRefused);
                    out.programRows.push_back(p);
                    gone = true;
                    break;
                }
                if (gone || !switchRows) continue;
                const QString connector = legacy::Trim(Text(rows.Value(r, CSwitchesTable::colConnector)));
                if (connector.isEmpty()) continue;
                ProgramRow p = programRow(r, connector, netlist);
                const QSet<QString>* names =
                    brought == broughtSwitches.end() ? nullptr : brought->second.find(connector);
                if (names) {
                    // The connector's rows brought take the place of its own.
                    if (names->contains(modNames::NameKey(legacy::Trim(Text(rows.Value(r, CSwitchesTable::colSwitchName))))))
                        continue;
                    p.switchLeaves = ProgramRow::Switch::NotBrought;
                } else {
                    const std::optional<qint32> quantity = connectors.Netlist(netlist).SwitchesQty(connector);
                    qint32& count = counted.insert(connector, 0);
                    if (!quantity || count < *quantity) {
                        ++count;
                        continue;
                    }
                    p.switchLeaves = ProgramRow::Switch::BeyondQuantity;
                    p.quantity = *quantity;
                }
                out.programRows.push_back(p);
            }
        }
    }
}

// The switch settings when the import ends, in the order it sets them: the
// settings it brings that their rule takes and those the rows it keeps set
// (the rows refused so far left out), else the program's.
tablerules::SwitchSettings SwitchesAfter(const Intake& intake, const std::vector<std::set<int>>& refused)
{
    tablerules::SwitchSettings settings = tablerules::SwitchSettings::OfProgram();
    const auto set = [&settings](const QString& name, const QVariant& v) {
        const long value = legacy::TryCLng(v).value_or(0);
        if (name.compare(QLatin1String("Switches"), Qt::CaseInsensitive) == 0) settings.switches = value;
        else if (name.compare(QLatin1String("SwitchType"), Qt::CaseInsensitive) == 0) settings.type = value;
    };
    const auto setRows = [&](size_t before) {
        for (const RowSetting& s : intake.rowSettings) {
            if (std::min(s.settingsBefore, intake.settings.size()) != before) continue;
            if (s.table < 0 || size_t(s.table) >= intake.tables.size()) continue;
            const Rows& t = intake.tables[size_t(s.table)];
            if (refused[size_t(s.table)].count(s.row) ||
                std::find(t.leftOut.begin(), t.leftOut.end(), s.row) != t.leftOut.end())
                continue;
            set(s.name, s.value);
        }
    };
    for (size_t k = 0; k < intake.settings.size(); ++k) {
        setRows(k);
        const Setting& s = intake.settings[k];
        if (modPropertyRules::CheckProperty(s.name, s.value).isEmpty()) set(s.name, s.value);
    }
    setRows(intake.settings.size());
    return settings;
}

// The lookups the rules between rows ask of a netlist's connectors: the
// Pins Qty of each as the netlist holds it when the import ends (a row
// naming a connector it does not hold is the admission's own refusal, and
// no other name is judged here).
class PinsWhenEnded final : public RuleLookups {
public:
    explicit PinsWhenEnded(const Connectors::Held* held) : held_(held) {}
    bool HoldsConnector(const QString&) const override { return true; }
    std::optional<qint32> MaxPins(const QString& connector) const override
    {
        return held_ ? held_->MaxPins(connector) : std::nullopt;
    }
    bool HoldsWire(const QString&) const override { return true; }
    qint32 WireEnds(const QString&, const modWireEnds::Skip&) const override { return 0; }
    bool HoldsDevice(const QString&) const override { return true; }

private:
    const Connectors::Held* held_;
};

// The rules between rows: each row an import brings is judged as a new row
// typed after the rows before it (tablerules::Judge), so that of two rows
// that break a rule together the later is refused, as typing it is. The
// rows refused already are left out; a row the import does not bring is
// taken as it stands. Whether a row names a connector held is the
// admission's own question (above); the rules ask the Pins Qty of the
// connectors as the netlist holds them when the import ends (connectors);
// the ends of a wire count the rows the program keeps of the netlist's pin,
// splice and component tables the import does not bring. connectors null:
// the connector tables only (which look up none), else all others.
void HoldRowsToEachOther(Intake& intake, Connectors* connectors, std::vector<std::set<int>>& refused, Outcome& out)
{
    const bool connectorTables = connectors == nullptr;
    // The connector rows are judged by the settings of the rows each alone
    // keeps; the others once every connector row is decided.
    const tablerules::SwitchSettings switches = SwitchesAfter(intake, refused);
    QStringList netlists;
    for (const Rows& t : intake.tables)
        if (t.table && t.rows && !t.asTheyStand && !modNames::HasName(netlists, t.netlist)) netlists << t.netlist;
    for (const QString& netlist : netlists) {
        tablerules::Judge judge(switches);
        const PinsWhenEnded lookups(connectors ? &connectors->Netlist(netlist) : nullptr);
        if (!connectorTables)
            if (const CNetList* n = NetlistNamed(netlist))
                for (const qint16 kind : {qint16(tblPin), qint16(tblSplice), qint16(tblComponent)}) {
                    const bool brought = std::any_of(intake.tables.begin(), intake.tables.end(), [&](const Rows& t) {
                        return t.table && t.rows && t.table->TableIndex == kind && modNames::SameName(t.netlist, netlist);
                    });
                    if (!brought && n->GetTable(kind)) judge.CountEnds(kind, n->GetTable(kind)->gridarray);
                }
        for (const qint16 kind : tablerules::JudgedTables()) {
            if ((kind == tblConnector) != connectorTables) continue;
            for (size_t i = 0; i < intake.tables.size(); ++i) {
                Rows& t = intake.tables[i];
                if (!t.table || !t.rows || t.asTheyStand || t.table->TableIndex != kind ||
                    !modNames::SameName(t.netlist, netlist))
                    continue;
                const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
                const auto take = [&](int r) {
                    if (leftOut.count(r) || refused[i].count(r)) return tablerules::Judge::Take::LeftOut;
                    return Brought(t, r) ? tablerules::Judge::Take::Judged : tablerules::Judge::Take::AsItStands;
                };
                // The table's checks, which show nothing here, are no const
                // members; the rows judged are the import's.
                CTable& table = const_cast<CTable&>(*t.table);
                for (const tablerules::Break& b : judge.Rows(table, *t.rows, lookups, take)) {
                    const int r = t.rows->LowerBound(1) + b.row - 1;
                    Refusal f;
                    f.table = int(i);
                    f.row = r;
                    f.origin = t.origins.value(r - 1);
                    f.column = b.column;
                    f.value = b.value;
                    f.why = b.why;
                    f.missing = legacy::Trim(b.value).isEmpty();
                    f.rowRule = true;
                    out.refusals.push_back(f);
                    refused[i].insert(r);
                }
            }
        }
    }
}

// The line as a message names it: "GOTO 5".
QString LineText(const RowStore& rows, int r)
{
    return legacy::Trim(legacy::Trim(Text(rows.Value(r, 1))) + QLatin1Char(' ') + legacy::Trim(Text(rows.Value(r, 2))));
}

// Takes the rows refused (and those left out) out of a table, or empties
// them where rows keep their places.
void TakeOut(Rows& t, int index, const std::set<int>& leaving, Outcome& out)
{
    RowStore& rows = *t.rows;
    const int first = rows.LowerBound(1), last = rows.UpperBound(1);
    t.keptFrom.clear();
    if (t.keepPlaces) {
        for (const int r : leaving)
            for (int c = rows.LowerBound(2); c <= rows.UpperBound(2); ++c) rows.SetValue(r, c, QVariant());
        for (int r = first; r <= last; ++r) t.keptFrom.push_back(r);
        return;
    }
    if (t.table->TableIndex == tblSequence && rows.ColumnCount() >= 3 && !leaving.empty()) {
        // As the window deletes lines: the others are numbered again, and a
        // branch follows the line it named; one naming a line taken out goes
        // on to the next line kept, and is named. A branch naming no line is
        // kept as it is written (and named so).
        QStringList brought, targets;
        for (int r = first; r <= last; ++r) {
            brought << LineText(rows, r);
            targets << Text(rows.Value(r, 2));
        }
        const QList<int> lines(leaving.begin(), leaving.end());
        QList<int> noLineAfter;
        const QList<int> lost = modGridSupport::RenumberBeforeRemoval(
            rows, lines, [](const QString& command) { return int(CommandType(command)); }, true, &noLineAfter);
        for (const int line : lost) {
            Branch b;
            b.table = index;
            b.line = line - int(std::count_if(leaving.begin(), leaving.end(), [&](int l) { return l < line; }));
            b.origin = t.origins.value(line - 1);
            b.brought = brought.value(line - first);
            b.lineAfter = !noLineAfter.contains(line);
            b.named = int(numbers::ReadWhole(targets.value(line - first)).value_or(0));
            if (b.lineAfter) b.nowNames = int(numbers::ReadWhole(Text(rows.Value(first + line - 1, 2))).value_or(0));
            out.branchesMoved.push_back(b);
        }
    }
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        rows.DeleteRow(*it);
        if (*it - 1 < t.origins.size()) t.origins.removeAt(*it - 1);
    }
    for (int r = first; r <= last; ++r)
        if (!leaving.count(r)) t.keptFrom.push_back(r);
}

// The most rows a table keeps, and its words for a row past them; most 0:
// the table has no limit an import meets.
struct Limit {
    int most = 0;
    QString (*text)(qint32) = nullptr;
};

Limit LimitOf(qint16 table)
{
    switch (table) {
    case tblSequence: return {CSequenceTable::MaxCommands, &CSequenceTable::LimitText};
    case tblMessage: return {CMessageTable::MaxMessages, &CMessageTable::LimitText};
    case tblColor: return {CColorTable::MaxColors, &CColorTable::LimitText};
    default: return {};
    }
}

// A table's limit counts the rows it keeps: once the rows refused and left
// out are known, each row kept past the limit is refused in the table's
// words, as the table refuses the row after its last (which it would store
// at that place, and so names every such row by it).
void HoldToLimit(const Rows& t, int index, std::set<int>& refused, Outcome& out)
{
    if (!t.table || !t.rows || t.keepPlaces || t.asTheyStand) return;
    const Limit limit = LimitOf(t.table->TableIndex);
    if (limit.most <= 0) return;
    const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
    const RowStore& rows = *t.rows;
    int kept = 0;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        if (leftOut.count(r) || refused.count(r)) continue;
        if (kept < limit.most || !Brought(t, r)) {
            ++kept;
            continue;
        }
        Refusal f;
        f.table = index;
        f.row = r;
        f.origin = t.origins.value(r - 1);
        f.why = limit.text(limit.most + 1);
        f.overLimit = true;
        out.refusals.push_back(f);
        refused.insert(r);
    }
}

// What the sequence lines kept name that is not there: a branch to a line
// the sequence does not have, a netlist the program does not hold. brought:
// the lines as they were brought, before any left.
void NameWhatIsNotThere(const Intake& intake, int index, const QStringList& brought, Outcome& out)
{
    const Rows& t = intake.tables[size_t(index)];
    const RowStore& rows = *t.rows;
    if (rows.ColumnCount() < 3) return;
    std::set<int> moved;
    for (const Branch& b : out.branchesMoved)
        if (b.table == index) moved.insert(b.line);
    const int count = rows.RowCount();
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        if (!Brought(t, r)) continue;
        const QString command = legacy::Trim(Text(rows.Value(r, 1)));
        const QString parameter = legacy::Trim(Text(rows.Value(r, 2)));
        const qint16 type = CommandType(command);
        if (type == CSystemSequenceTable::LineParameter) {
            const std::optional<qint64> target = numbers::ReadWhole(parameter);
            if (target && *target >= 1 && *target > count && !moved.count(r - rows.LowerBound(1) + 1)) {
                Branch b;
                b.table = index;
                b.line = r - rows.LowerBound(1) + 1;
                b.origin = t.origins.value(r - 1);
                b.brought = brought.value(t.keptFrom.at(size_t(r - rows.LowerBound(1))) - 1);
                out.branchesNowhere.push_back(b);
            }
        } else if (NamesNetlistParameter(type) && !parameter.isEmpty() &&
                   !CSequenceTable::IsPatternPlaceholder(parameter) &&
                   !legacy::UCase(parameter).contains(QLatin1String("PATTERN"))) {
            const bool held = intake.namesNetlist ? intake.namesNetlist(parameter)
                                                  : CSequenceTable::NamesNetlist(parameter);
            if (!held && !modNames::HasName(out.netlistsNotHeld, parameter)) out.netlistsNotHeld << parameter;
        }
    }
}

}  // namespace

Outcome Admit(Intake& intake)
{
    Outcome out;
    const size_t tables = intake.tables.size();
    std::vector<std::set<int>> refused(tables);
    // A text's length is judged by the switch type the import leaves.
    const modDataValidation::SwitchTypeInForce switchType(SwitchesAfter(intake, refused).type);
    // Each row alone.
    for (size_t i = 0; i < tables; ++i) {
        Rows& t = intake.tables[i];
        if (!t.table || !t.rows) continue;
        const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
        const RowStore& rows = *t.rows;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            if (!Brought(t, r) || leftOut.count(r) || t.asTheyStand) continue;
            // A set of nothing is no set: empty, or (where the file writes
            // them for a set it does not use) zeros.
            if (t.table->TableIndex == tblTestParameter &&
                (GivesNothing(rows, r) || (!t.zerosAreSets && CTestParameterTable::IsUnusedSet(rows, r))))
                continue;
            if (std::optional<Refusal> f = CheckRow(t, r, intake)) {
                f->table = int(i);
                f->row = r;
                f->origin = t.origins.value(r - 1);
                out.refusals.push_back(*f);
                refused[i].insert(r);
            }
        }
    }
    // A connector row against the others (a twin, the common's "0").
    HoldRowsToEachOther(intake, nullptr, refused, out);
    // The connectors the rows name, once every connector row is decided.
    Connectors connectors(intake, refused);
    for (size_t i = 0; i < tables; ++i) {
        Rows& t = intake.tables[i];
        if (!t.table || !t.rows || t.asTheyStand) continue;
        const std::vector<int> columns = ConnectorColumns(t.table->TableIndex);
        const RowStore& rows = *t.rows;
        const std::set<int> leftOut(t.leftOut.begin(), t.leftOut.end());
        const bool fixture = t.table->TableIndex == tblFixture;
        const bool mainsFixture = fixture && modNames::SameName(t.netlist, QStringLiteral("MAIN"));
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            if (!Brought(t, r) || leftOut.count(r) || refused[i].count(r)) continue;
            for (const int col : columns) {
                if (rows.UpperBound(2) < col) continue;
                const QString name = legacy::Trim(Text(rows.Value(r, col)));
                bool itsRowRefused = false;
                if (!NamesNoConnectorHeld(connectors, t.netlist, name, fixture, mainsFixture, itsRowRefused)) continue;
                Refusal f;
                f.table = int(i);
                f.row = r;
                f.origin = t.origins.value(r - 1);
                f.column = col;
                f.value = name;
                f.connector = name;
                f.connectorRefused = itsRowRefused;
                out.refusals.push_back(f);
                refused[i].insert(r);
                break;
            }
        }
    }
    // The other rows against each other.
    HoldRowsToEachOther(intake, &connectors, refused, out);
    HoldSwitchesToQuantity(intake, connectors, SwitchesAfter(intake, refused), refused, out);
    HoldProgramRows(intake, connectors, refused, out);
    for (const Rows& t : intake.tables)
        if (t.table && t.rows && (t.table->TableIndex == tblConnector || t.table->TableIndex == tblSwitches) &&
            !modNames::HasName(out.switchNetlists, t.netlist))
            out.switchNetlists << t.netlist;
    // The limits, over the rows kept.
    for (size_t i = 0; i < tables; ++i) HoldToLimit(intake.tables[i], int(i), refused[i], out);
    std::stable_sort(out.refusals.begin(), out.refusals.end(),
                     [](const Refusal& a, const Refusal& b) { return a.table != b.table ? a.table < b.table : a.row < b.row; });
    // The rows refused leave; what the lines left name is named.
    for (size_t i = 0; i < tables; ++i) {
        Rows& t = intake.tables[i];
        if (!t.table || !t.rows) continue;
        std::set<int> leaving = refused[i];
        leaving.insert(t.leftOut.begin(), t.leftOut.end());
        QStringList brought;
        if (t.table->TableIndex == tblSequence && t.rows->ColumnCount() >= 3)
            for (int r = t.rows->LowerBound(1); r <= t.rows->UpperBound(1); ++r) brought << LineText(*t.rows, r);
        TakeOut(t, int(i), leaving, out);
        if (!brought.isEmpty()) NameWhatIsNotThere(intake, int(i), brought, out);
    }
    // The settings, each by the rule of the File Settings.
    for (size_t i = 0; i < intake.settings.size(); ++i) {
        Setting& s = intake.settings[i];
        const QString why = modPropertyRules::CheckProperty(s.name, s.value);
        s.refused = !why.isEmpty();
        if (!s.refused) continue;
        Refusal f;
        f.row = int(i);
        f.origin = s.origin;
        f.value = Text(s.value);
        f.why = why;
        f.missing = legacy::Trim(f.value).isEmpty();
        out.refusals.push_back(f);
    }
    return out;
}

QString ProgramRow::Name() const
{
    return QStringLiteral("%1 row %2 of netlist %3 (%4)").arg(CNetList::GetTableName(table), QString::number(row), netlist, text);
}

namespace {

// The rows by the netlist that held their connector and why they go (the
// connector taken away, or that netlist off MAIN's fixture), in the order
// the groups first come.
struct Holder {
    QString netlist;
    bool leftMainsFixture = false;
    std::vector<const ProgramRow*> rows;
    // "Netlist N1", "Netlist N1, which left MAIN's fixture".
    QString Name() const
    {
        return QStringLiteral("Netlist ") + netlist +
               (leftMainsFixture ? QStringLiteral(", which left MAIN's fixture") : QString());
    }
};

std::vector<Holder> ByHolder(const std::vector<ProgramRow>& rows)
{
    std::vector<Holder> out;
    for (const ProgramRow& p : rows) {
        const QString holder = p.heldBy.isEmpty() ? p.netlist : p.heldBy;
        auto it = std::find_if(out.begin(), out.end(), [&](const Holder& g) {
            return modNames::SameName(g.netlist, holder) && g.leftMainsFixture == p.leftMainsFixture;
        });
        if (it == out.end()) it = out.insert(out.end(), Holder{holder, p.leftMainsFixture, {}});
        it->rows.push_back(&p);
    }
    return out;
}

// The connectors the rows name, each once, as first written.
QStringList ConnectorsOf(const std::vector<const ProgramRow*>& rows)
{
    QStringList names;
    for (const ProgramRow* p : rows)
        if (!modNames::HasName(names, p->connector)) names << p->connector;
    return names;
}

// A switch row that leaves while its connector stays.
bool SwitchRowLeaves(const ProgramRow& p) { return p.switchLeaves != ProgramRow::Switch::ConnectorGone; }

QString RowCount(size_t n) { return n == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(n); }

QString ConnectorsWord(const QStringList& connectors)
{
    return connectors.size() == 1 ? QStringLiteral("connector") : QStringLiteral("connectors");
}

// "   Netlist MAIN: 11 rows (connectors J1, J5, J7)", a line a group; at
// most ten connectors a line.
QString Summary(const std::vector<ProgramRow>& rows)
{
    constexpr qsizetype named = 10;
    QStringList lines;
    for (const Holder& h : ByHolder(rows)) {
        const QStringList connectors = ConnectorsOf(h.rows);
        QString list = connectors.mid(0, named).join(QStringLiteral(", "));
        if (connectors.size() > named) list += QStringLiteral(", ... (%1 in all)").arg(connectors.size());
        lines << QStringLiteral("   %1: %2 (%3 %4)").arg(h.Name(), RowCount(h.rows.size()), ConnectorsWord(connectors), list);
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The netlists that left MAIN's fixture, each once.
QStringList LeftMainsFixture(const std::vector<ProgramRow>& rows)
{
    QStringList names;
    for (const ProgramRow& p : rows)
        if (p.leftMainsFixture && !modNames::HasName(names, p.heldBy)) names << p.heldBy;
    return names;
}

}  // namespace

QString DeletedRowsList(const std::vector<ProgramRow>& rows)
{
    QStringList lines;
    for (const Holder& h : ByHolder(rows)) {
        const QStringList connectors = ConnectorsOf(h.rows);
        lines << QStringLiteral("%1 (%2 %3):").arg(h.Name(), ConnectorsWord(connectors), connectors.join(QStringLiteral(", ")));
        for (const ProgramRow* p : h.rows) {
            // A row of another netlist's table (MAIN's fixture) says whose.
            const QString of = modNames::SameName(p->netlist, h.netlist) ? QString()
                                                                          : QStringLiteral(" of netlist ") + p->netlist;
            // A switch row whose connector stays says why it leaves.
            QString why;
            if (p->switchLeaves == ProgramRow::Switch::BeyondQuantity)
                why = QStringLiteral(", beyond the Switches Qty %1 of %2").arg(QString::number(p->quantity), p->connector);
            else if (p->switchLeaves == ProgramRow::Switch::NotBrought)
                why = QStringLiteral(", not among the switch rows brought for %1").arg(p->connector);
            lines << QStringLiteral("   %1 row %2%3 (%4)%5")
                         .arg(CNetList::GetTableName(p->table), QString::number(p->row), of, p->text, why);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool AskToDeleteProgramRows(const std::vector<ProgramRow>& rows)
{
    if (rows.empty()) return true;
    const bool switchRows = std::any_of(rows.begin(), rows.end(), SwitchRowLeaves);
    const bool connectorRows = !std::all_of(rows.begin(), rows.end(), SwitchRowLeaves);
    QString heading;
    if (connectorRows)
        heading = QStringLiteral("The copy takes away connectors that rows of other tables name. These rows would be "
                                 "deleted with them:");
    if (connectorRows && switchRows) heading += QStringLiteral("\r\n");
    if (switchRows)
        heading += QStringLiteral("The copy leaves connectors fewer switches than the switch rows held for them (rows "
                                  "beyond their Switches Qty, or not among the switch rows it brings for them). These "
                                  "switch rows would be deleted%1:")
                       .arg(connectorRows ? QStringLiteral(" too") : QString());
    const QString text = heading + QStringLiteral("\r\n\r\n") + Summary(rows) +
        QStringLiteral("\r\n\r\nThe details list every row. Copy the table and delete these rows?");
    return ports::MsgBox(text, ports::Buttons::OKCancel, ports::Icon::Exclamation, QString(), DeletedRowsList(rows)) ==
           ports::Answer::OK;
}

void TellDeletedProgramRows(const std::vector<ProgramRow>& rows)
{
    if (rows.empty()) return;
    // Why they went: connectors taken away, netlists off MAIN's fixture, or
    // both; switch rows beyond the quantity the import gave their connector.
    const QStringList left = LeftMainsFixture(rows);
    const bool takenAway = std::any_of(rows.begin(), rows.end(), [](const ProgramRow& p) {
        return !p.leftMainsFixture && !SwitchRowLeaves(p);
    });
    const bool switchRows = std::any_of(rows.begin(), rows.end(), SwitchRowLeaves);
    const QString netlists = left.size() == 1 ? QStringLiteral("the netlist %1").arg(left.front())
                                              : QStringLiteral("the netlists %1").arg(left.join(QStringLiteral(", ")));
    const QString its = left.size() == 1 ? QStringLiteral("its") : QStringLiteral("their");
    QString heading;
    if (!takenAway && left.isEmpty())
        heading.clear();
    else if (left.isEmpty())
        heading = QStringLiteral("The import took away connectors that rows of other tables named. These rows were "
                                 "deleted with them:");
    else if (!takenAway)
        heading = QStringLiteral("With the import, %1 left MAIN's fixture for a fixture of %2 own. The rows of MAIN's "
                                 "fixture that named %2 connectors were deleted:")
                      .arg(netlists, its);
    else
        heading = QStringLiteral("The import took away connectors that rows of other tables named, and %1 left MAIN's "
                                 "fixture for a fixture of %2 own, whose rows named %2 connectors. These rows were "
                                 "deleted:")
                      .arg(netlists, its);
    if (switchRows) {
        if (!heading.isEmpty()) heading += QStringLiteral("\r\n");
        heading += QStringLiteral("The import gave connectors a Switches Qty below the switch rows they held. The switch "
                                  "rows beyond it were deleted%1:")
                       .arg(heading.isEmpty() ? QString() : QStringLiteral(" too"));
    }
    const QString text = heading + QStringLiteral("\r\n\r\n") + Summary(rows) +
                         QStringLiteral("\r\n\r\nThe details list every row.");
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Information, QString(), DeletedRowsList(rows));
}

std::vector<CTable*> TakeOutProgramRows(const std::vector<ProgramRow>& programRows)
{
    std::vector<CTable*> changed;
    // Last row first, so that the rows before keep their numbers.
    std::vector<ProgramRow> rows = programRows;
    std::stable_sort(rows.begin(), rows.end(), [](const ProgramRow& a, const ProgramRow& b) { return a.row > b.row; });
    for (const ProgramRow& p : rows) {
        CNetList* n = NetlistNamed(p.netlist);
        CTable* table = n ? n->GetTable(p.table) : nullptr;
        if (!table) continue;
        RowStore& store = table->gridarray;
        const int r = store.LowerBound(1) + p.row - 1;
        if (r > store.UpperBound(1)) continue;
        store.DeleteRow(r);
        if (std::find(changed.begin(), changed.end(), table) == changed.end()) changed.push_back(table);
    }
    for (CTable* t : changed)
        if (t->TableIndex == tblFixture) static_cast<CFixtureTable*>(t)->UpdateTableSplits();
    return changed;
}

std::vector<CTable*> MakeMissingSwitchRows(const QStringList& netlists)
{
    std::vector<CTable*> changed;
    if (tablerules::SwitchSettings::OfProgram().switches == 0) return changed;
    for (const QString& name : netlists) {
        CNetList* n = NetlistNamed(name);
        if (!n || !n->ConnectorTable || !n->SwitchesTable) continue;
        const RowStore& connectors = n->ConnectorTable->gridarray;
        CSwitchesTable& switches = *n->SwitchesTable;
        if (connectors.ColumnCount() <= CConnectorTable::colNumSwitches) continue;
        bool made = false;
        for (int r = connectors.LowerBound(1); r <= connectors.UpperBound(1); ++r) {
            const QString connector = legacy::Trim(Text(connectors.Value(r, CConnectorTable::colConnector)));
            const qint32 quantity = qint32(legacy::TryCLng(connectors.Value(r, CConnectorTable::colNumSwitches)).value_or(0));
            if (connector.isEmpty() || quantity <= 0) continue;
            const RowStore& rows = switches.gridarray;
            qint32 count = 0;
            for (int s = rows.LowerBound(1); s <= rows.UpperBound(1) && rows.ColumnCount() > 0; ++s)
                if (modNames::SameName(legacy::Trim(Text(rows.Value(s, CSwitchesTable::colConnector))), connector)) ++count;
            // Only the rows lacking: a row beyond the quantity is the
            // compile's to name, not a row to take away unsaid.
            if (count >= quantity) continue;
            switches.AddNewSwitch(connector, qint16(std::min<qint32>(quantity, 32767)));
            made = true;
        }
        if (made) changed.push_back(&switches);
    }
    return changed;
}

Rows RowsIntoTable(const CTable& table, RowStore& rows)
{
    Rows out;
    out.table = &table;
    out.netlist = table.netlist() ? table.netlist()->NetlistName() : QStringLiteral("MAIN");
    out.rows = &rows;
    for (int r = 1; r <= rows.UpperBound(1); ++r) out.origins << QStringLiteral("Row %1").arg(r);
    return out;
}

}  // namespace importadmission
