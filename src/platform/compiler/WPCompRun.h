// The compiler's own parts, shared by its source files only: the rows and
// the program data of a run, how names are matched, and the two resolution
// steps (one netlist when it is closed, the program at the end of the run).
#pragma once

#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace wpcomp {

// ---- names ------------------------------------------------------------------

// Names (connectors, pins, wires, groups, netlists, commands, macros) are
// matched trimmed and without regard to case, as the table checks compare
// them: key gives that form as a text of its own.
QString key(const QString& s);

// The same match without a text of its own: a Name looks at the trimmed
// text of a name held elsewhere (which must outlive it) and carries the hash
// of its capitals.
struct Name {
    QStringView text;
    size_t hash = 0;
};

// A character as legacy::UCase gives it.
char16_t capitalBeyondAscii(char16_t c);
inline char16_t capital(char16_t c)
{
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
    return capitalBeyondAscii(c);
}

inline Name nameOf(const QString& s)
{
    const char16_t* begin = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* end = begin + s.size();
    while (begin < end && *begin == u' ') ++begin;
    while (end > begin && end[-1] == u' ') --end;
    size_t h = 1469598103934665603ull;
    for (const char16_t* c = begin; c < end; ++c) h = (h ^ capital(*c)) * 1099511628211ull;
    return {QStringView(begin, end - begin), h};
}

inline bool operator==(const Name& a, const Name& b)
{
    if (a.hash != b.hash || a.text.size() != b.text.size()) return false;
    const char16_t* x = a.text.utf16();
    const char16_t* y = b.text.utf16();
    for (qsizetype i = 0, n = a.text.size(); i < n; ++i)
        if (x[i] != y[i] && capital(x[i]) != capital(y[i])) return false;
    return true;
}

// The text of a name, trimmed: the same (shared) text when it has no blanks
// around it.
inline QString trimmed(const QString& s, const Name& n)
{
    return n.text.size() == s.size() ? s : n.text.toString();
}
// The same for a text that is not a name (legacy::Trim).
QString trimmed(const QString& s);

// The same, taken from a row that is read no more: the text itself moves
// when it has no blanks around it, without a count of its holders to keep.
inline QString takeTrimmed(QString& s, const Name& n)
{
    return n.text.size() == s.size() ? std::move(s) : n.text.toString();
}
inline QString takeTrimmed(QString& s)
{
    // Read through a const view: the text must not be detached to be looked at.
    if (!legacy::HasOuterBlanks(std::as_const(s))) return std::move(s);
    return trimmed(std::as_const(s));
}

// A connector pin.
struct PinName {
    Name connector, pin;
    bool operator==(const PinName&) const = default;
};

inline size_t hashOf(const Name& n)
{
    return n.hash;
}
inline size_t hashOf(const PinName& p)
{
    return p.connector.hash * 0x9E3779B97F4A7C15ull ^ p.pin.hash;
}

// Names and connector pins of one netlist to a number (a row, a test point,
// an index): insert-only, open addressing. The slots are small (the place of
// the entry and some bits of its hash), so that a probe seldom looks at a
// key; the entries are kept in the order they came.
template <class Key>
class NameTable {
public:
    explicit NameTable(size_t expected = 0)
    {
        entries_.reserve(expected);
        grow(expected);
    }

    // The number of the key, and whether it was inserted (else the number
    // already held).
    std::pair<int, bool> insert(const Key& k, int value)
    {
        if (2 * (entries_.size() + 1) > slots_.size()) grow(slots_.size());
        const size_t h = hashOf(k);
        Slot& s = slots_[slotOf(k, h)];
        if (s.entry != 0) return {entries_[s.entry - 1].value, false};
        entries_.push_back({k, value});
        s = {quint32(entries_.size()), tag(h)};
        return {value, true};
    }
    // The number of the key, or -1.
    int find(const Key& k) const
    {
        const Slot& s = slots_[slotOf(k, hashOf(k))];
        return s.entry != 0 ? entries_[s.entry - 1].value : -1;
    }

private:
    struct Slot {
        quint32 entry = 0;  // the place of the entry, from 1; 0 for a free slot
        quint32 tag = 0;
    };
    struct Entry {
        Key key;
        int value;
    };
    static quint32 tag(size_t h) { return quint32(h >> 32) ^ quint32(h); }
    // The slot of the key, or the free slot where it goes.
    size_t slotOf(const Key& k, size_t h) const
    {
        const size_t mask = slots_.size() - 1;
        const quint32 t = tag(h);
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.entry == 0 || (s.tag == t && entries_[s.entry - 1].key == k)) return i;
        }
    }
    void grow(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < 2 * expected) capacity *= 2;
        if (capacity <= slots_.size()) return;
        slots_.assign(capacity, Slot());
        const size_t mask = capacity - 1;
        for (size_t e = 0; e < entries_.size(); ++e) {
            const size_t h = hashOf(entries_[e].key);
            size_t i = h & mask;
            while (slots_[i].entry != 0) i = (i + 1) & mask;
            slots_[i] = {quint32(e + 1), tag(h)};
        }
    }
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
};

// ---- texts --------------------------------------------------------------------

QString q(const QString& s);
// The codes of the built-in component types.
bool isBuiltInCode(const QString& code);
// A whole number written as its keys type it (digits, a leading "-"), outer
// blanks aside; nullopt for anything else ("1,5", "&H10", "1e2", "2.0").
std::optional<qint32> wholeNumber(const QString& text);
// The switch type as the settings hold it: a whole number stored, or its
// digits; nullopt for anything else (a switch type outside 1 to 3 is
// refused where it is used).
std::optional<qint32> switchTypeOf(const QVariant& value);

}  // namespace wpcomp

// ---- the rows and data of a run ---------------------------------------------------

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
    std::vector<analyzerimage::CodeRow> codeRows;
    // The row of each code row: its place among the code rows of the run.
    std::vector<int> codeRowNumbers;
    // The fixture rows are MAIN's (the netlist is linked to MAIN's fixture).
    bool fixtureOfMain = false;
    // Switches are tested: the switch rows of the netlist are fed.
    bool switchesTested = false;
    // The connectors of the netlists linked to this netlist's fixture (MAIN's).
    std::vector<QString> sharedConnectors;

    // Empties the rows and keeps the room of each list for the next netlist.
    void clear()
    {
        fixture.clear();
        connectors.clear();
        switches.clear();
        groups.clear();
        wires.clear();
        pins.clear();
        splices.clear();
        components.clear();
        reverse.clear();
        codeRows.clear();
        codeRowNumbers.clear();
        fixtureOfMain = false;
        switchesTested = false;
        sharedConnectors.clear();
    }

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
    std::vector<analyzerimage::Label> labels;
    std::vector<analyzerimage::TestParameterSet> testParameters;
    // Device definitions by code (key); the first definition of a code counts.
    QHash<QString, Device> devices;
    std::vector<Command> commands;
    std::vector<Sequence> sequence;
    // The sequence lines (from 1) whose parameter the feeding refused.
    QSet<int> refusedSequenceLines;
    std::vector<analyzerimage::Macro> macros;
    QHash<QString, int> macroIndex;

    NetlistRows current;
    // The code rows fed so far (the manual netlists' rows come one table's
    // rows in order: the count is the row's number in that table).
    int codeRowsFed = 0;
    std::vector<analyzerimage::Netlist> netlists;
    QHash<QString, int> netlistIndex;

    QStringList built;
    int builtNext = 0;
    // A netlist of the run has switch rows.
    bool switchRows = false;

    qint32 errors = 0;
    qint32 warnings = 0;
    bool stopped = false;
    bool finished = false;

    // The rows an error named: the netlist's key, the table and the row.
    QSet<QString> errorRows;
    static QString rowKey(const QString& netlist, const QString& table, int row)
    {
        return wpcomp::key(netlist) + QChar(0x1F) + table + QChar(0x1F) + QString::number(row);
    }
    // The rows the feeding refused by the rules of their windows, reported
    // when their netlist is closed.
    struct RefusedRow {
        QString netlist, table;
        int row;
        QString text;
    };
    std::vector<RefusedRow> refusedRows;
};
