// The rules a row of a table is held to, asked in one place by every road a
// row comes by. A window holds the row it is typed or pasted into to them
// (its row check, CTable::CheckRecord); the import admission holds the rows
// an import brings to them (importadmission::Admit); the compile names
// every stored row that breaks one (the compile feed), so that no program a
// window would refuse compiles clean. They are:
//  - the common's connector "0" (IsReservedConnector, FixtureCommonRule),
//    which a window asks before the row's other checks;
//  - the row's own check, CTable::CheckValues: each column's rule
//    (CFieldDef::Check), then the table's rules of the column against the
//    other rows (twins, a pin's other rows, a reversible pair's ends, a
//    wire's ends, a connector's pin count) and the names it looks up.
// A stored row is judged as a new row typed after the rows before it
// (Judge): of two rows that break a rule together, the later breaks it, as
// typing the later is refused.
#pragma once

#include "model/CTable.h"
#include "model/modNames.h"
#include "platform/rowstore.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace tablerules {

// The words a window shows for a connector named "0" while the program has
// switches.
extern const QString ReservedConnectorText;
// The pin of the common of "One Common for All Switches".
inline const QString CommonPin = QStringLiteral("COM");

// The settings the common's rule reads: "Switches" (switch programming
// on) and "SwitchType" (1 one common for all switches, 2 one a connector, 3
// one a switch).
struct SwitchSettings {
    long switches = 0;
    long type = 0;
    // As the program has them now.
    static SwitchSettings OfProgram();
};

// A connector cell holding "0" while the program has switches: the
// Connectors, Groups and Pins windows refuse it as a connector name.
bool IsReservedConnector(const QString& connector, const SwitchSettings& settings = SwitchSettings::OfProgram());

// What the rule of the common says of a fixture row on connector "0".
enum class Common {
    // Not the connector "0", or the program has no switches: the row is
    // checked as any other (the common "0" is no connector of the table).
    NotAsked,
    // Switch type 2 or 3: "0" is reserved; the window refuses the row.
    Refused,
    // One common for all switches: the window asks whether the row is the
    // common, which it then is with the pin "COM".
    Asked,
};
Common FixtureCommonRule(const QString& connector, const SwitchSettings& settings = SwitchSettings::OfProgram());

// A row that breaks a rule: its place in the rows judged (from 1), the
// column, the code of the rule (ValidationCodes.h) and the window's words.
struct Break {
    int row = 0;
    int column = -1;
    qint32 code = 0;
    QString value;
    QString why;
};

// Judges stored rows, table after table of one netlist, each row as a new
// row typed after the rows before it: the rows that break a rule are left
// out of the rows the later ones are compared with, as a refused row would
// never have been stored. The ends of the wires are counted across the
// tables judged (the pins, splices and components in that order), so that
// the end that makes three is the one that breaks.
class Judge {
public:
    // settings: the switch settings the rows are judged by (an import's:
    // as the program will have them when it ends).
    explicit Judge(const SwitchSettings& settings = SwitchSettings::OfProgram()) : settings_(settings) {}
    Judge(const Judge&) = delete;
    Judge& operator=(const Judge&) = delete;

    // What becomes of a row: judged, taken as it stands among the rows
    // before (a row the import does not bring), or left out (refused
    // already).
    enum class Take { Judged, AsItStands, LeftOut };
    // The rows of table laid out as its store (a netlist's own, or rows an
    // import brings for it). lookups: the connectors and wires the rows may
    // name (the wire ends are the judge's own count). take(r) says what
    // becomes of row r (none given: every row is judged). A cell holding no
    // value at all (an invalid QVariant: a cell an import leaves to the
    // program to fill) breaks no rule.
    std::vector<Break> Rows(CTable& table, const RowStore& rows, const RuleLookups& lookups,
                            const std::function<Take(int)>& take = {});
    // Counts the wire ends of rows taken as they stand (a table not judged).
    void CountEnds(qint16 tableKind, const RowStore& rows);

    // Once stop is set (from any thread), Rows judges no further row and
    // Stopped answers true: what it returned from then on is not whole.
    void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }
    bool Stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

private:
    // Counts the wire ends of row r in the columns given.
    void addEnds(const std::vector<int>& endColumns, const RowStore& rows, int r);
    SwitchSettings settings_;
    modNames::NameMap<qint32> ends_;
    const std::atomic<bool>* stop_ = nullptr;
};

// The tables of a netlist a Judge goes through, in its order: the
// connection tables (the colours and messages are MAIN's own tables, judged
// with MAIN).
const std::vector<qint16>& JudgedTables();

}  // namespace tablerules
