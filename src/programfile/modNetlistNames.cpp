/*
 * Decides whether a netlist or a manual netlist may take a name, and whether a name may be
 * removed. HeldNames collects the names in use, and the For... functions test a name against it
 * and return a Decision, which Why and Text put into words. Names are compared by
 * modNames::NameKey, while the trimmed spelling is kept beside the key for messages and for
 * telling spellings apart. A HeldNames is a snapshot: later changes to the program do not reach it
 * unless they are added or it is built again.
 */
#include "programfile/modNetlistNames.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/modNetlists.h"

namespace modNetlistNames {

namespace {

// Builds the passing answer too, with Refusal::None, so that the caller gets the trimmed name back
// in either case.
Decision Refused(Refusal why, const QString& name, const QString& holder = QString())
{
    Decision d;
    d.refusal = why;
    d.name = name;
    d.holder = holder;
    return d;
}

}  // namespace

// Row numbers in exceptCodeRows count from 1, whatever the lower bound of the grid: with a lower
// bound of 0, number 1 is grid row 0. Leaving out the rows being edited keeps their old names from
// standing in the way of the new ones.
HeldNames HeldNames::OfProgram(const QList<int>& exceptCodeRows)
{
    HeldNames held;
    const auto& g = modGlobals::g();
    for (const CNetList* n : g.NetlistCollection.Items())
        if (n) held.AddNetlist(n->NetlistName());
    // The manual netlists are the entries in column 0 of this netlist's code table; without the
    // netlist or its table none are held.
    if (const CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName); manual && manual->CodeTable) {
        const RowStore& rows = manual->CodeTable->gridarray;
        for (int b = 1; b <= rows.RowCount(); ++b)
            if (!exceptCodeRows.contains(b)) held.AddManualNetlist(legacy::ToText(rows.Value(rows.LowerBound(1) + b - 1, 0)));
    }
    if (g.MainNetlist && g.MainNetlist->SequenceTable) {
        const CSequenceTable& sequence = *g.MainNetlist->SequenceTable;
        const RowStore& rows = sequence.gridarray;
        QStringList parameters;
        // The column test stands in the loop condition because column 2 is read below; a narrower
        // grid yields no parameters.
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1) && rows.ColumnCount() > 2; ++r) {
            const QString parameter = legacy::ToText(rows.Value(r, 2));
            // Column 2 is kept just for the lines that LineNamesNetlist accepts as naming a
            // netlist.
            if (sequence.LineNamesNetlist(r, parameter)) parameters << parameter;
        }
        held.SetSequence(parameters);
    }
    return held;
}

void HeldNames::AddNetlist(const QString& name)
{
    const QString key = modNames::NameKey(name);
    // The first spelling stays when a second name has the same key, so messages quote that one.
    if (!key.isEmpty() && !netlists_.contains(key)) netlists_.insert(key, legacy::Trim(name));
}

void HeldNames::AddManualNetlist(const QString& name)
{
    const QString key = modNames::NameKey(name);
    if (key.isEmpty()) return;
    // Recorded before the duplicate test: a second spelling of a known key counts for
    // SpellsManualNetlist, but manual_ and manualKeys_ keep the first alone.
    spellings_.insert(legacy::Trim(name));
    if (manualKeys_.contains(key)) return;
    manualKeys_.insert(key, legacy::Trim(name));
    manual_ << legacy::Trim(name);
}

void HeldNames::SetManualNetlists(const QStringList& names)
{
    // The three containers describe the same names and must be emptied together; a key left behind
    // would make AddManualNetlist return before listing the name again.
    manualKeys_.clear();
    manual_.clear();
    spellings_.clear();
    for (const QString& name : names) AddManualNetlist(name);
}

void HeldNames::SetSequence(const QStringList& parameters)
{
    // Replaces the earlier set, it does not add to it. Blank parameters are left out, so a blank
    // name is not found as named by the sequence.
    sequence_.clear();
    for (const QString& p : parameters)
        if (!legacy::Trim(p).isEmpty()) sequence_.insert(modNames::NameKey(p));
}

// An empty result means that no such name is held, which is how the For... functions test it.
QString HeldNames::Netlist(const QString& name) const { return netlists_.value(modNames::NameKey(name)); }
QString HeldNames::ManualNetlist(const QString& name) const { return manualKeys_.value(modNames::NameKey(name)); }
// Compares the trimmed spelling itself, not its key, so the same name in other letters does not
// match unless it was added that way too.
bool HeldNames::SpellsManualNetlist(const QString& name) const { return spellings_.contains(legacy::Trim(name)); }
bool HeldNames::SequenceNames(const QString& name) const { return sequence_.contains(modNames::NameKey(name)); }

QString Decision::Why() const
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    const QString by = QLatin1Char('"') + holder + QLatin1Char('"');
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::Empty:
        return QStringLiteral("the netlist name is empty.");
    case Refusal::Character:
        if (character == QLatin1String(" "))
            return QStringLiteral("the netlist name %1 holds a blank, which no netlist name may hold.").arg(quoted);
        return QStringLiteral("the netlist name %1 holds a character no netlist name may hold (! \" ' , ~ a "
                              "control character or one a program file cannot hold).")
            .arg(quoted);
    case Refusal::TooLong:
        // Both values go into one arg call, which fills the places in a single pass. With two
        // chained calls, a name such as "A%2" would have its own "%2" replaced by the length.
        return QStringLiteral("the netlist name %1 is longer than the %2 characters a netlist name may have.")
            .arg(quoted, QString::number(modNetlists::MaxNameLength));
    case Refusal::Reserved:
        return QStringLiteral("the name %1 is reserved.").arg(quoted);
    case Refusal::Netlist:
        return QStringLiteral("the name %1 is taken by the netlist %2.").arg(quoted, by);
    case Refusal::ManualNetlist:
        return QStringLiteral("the name %1 is taken by the manual netlist %2.").arg(quoted, by);
    case Refusal::OtherLetters:
        return QStringLiteral("the name %1 is the manual netlist %2 in other letters.").arg(quoted, by);
    case Refusal::NamedBySequence:
        return QStringLiteral("the sequence still names %1.").arg(by);
    }
    // The switch has no default, so a compiler can warn when a new Refusal has no text.
    return QString();
}

QString Decision::Text() const
{
    QString text = Why();
    // The first letter is raised for use as a sentence of its own. The test is needed because an
    // allowed decision gives an empty text, which has no text[0].
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

Decision CheckNameRule(const QString& name)
{
    const QString trimmed = legacy::Trim(name);
    if (trimmed.isEmpty()) return Refused(Refusal::Empty, trimmed);
    // A character no name may hold, then the length, then a blank (which
    // only the keys of the name box refuse otherwise).
    const auto refuse = [&](qsizetype i) {
        Decision d = Refused(Refusal::Character, trimmed);
        // A character outside the basic plane takes two QChars; both are taken, so that the
        // message does not get half a pair.
        d.character = trimmed.mid(i, trimmed[i].isHighSurrogate() ? 2 : 1);
        return d;
    };
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (!modNetlists::IsNameCharacter(trimmed[i])) return refuse(i);
    // Counts QChars, so a character stored as a surrogate pair counts twice. A name of exactly
    // MaxNameLength passes.
    if (trimmed.size() > modNetlists::MaxNameLength) return Refused(Refusal::TooLong, trimmed);
    // The outer blanks are gone by now, so this finds one inside the name. A name that is also too
    // long has already been refused for its length.
    if (const qsizetype blank = trimmed.indexOf(QLatin1Char(' ')); blank >= 0) return refuse(blank);
    return Refused(Refusal::None, trimmed);
}

namespace {
// A name that is "MANUAL NETLISTS" is reserved, before the name rule that
// its blank would break.
bool IsReserved(const QString& name) { return modNames::SameName(name, modNetlists::ManualName); }
}  // namespace

// The tests run from reserved name to name rule, held netlists and manual netlists, and the first
// that fails gives the reason. Pass an empty renaming for a new netlist; then any held netlist
// with the same key refuses the name.
Decision ForNetlist(const HeldNames& held, const QString& name, const QString& renaming)
{
    if (IsReserved(name)) return Refused(Refusal::Reserved, legacy::Trim(name));
    Decision d = CheckNameRule(name);
    if (!d.Allowed()) return d;
    // The netlist being renamed may take other letters.
    if (const QString n = held.Netlist(d.name); !n.isEmpty() && !(!renaming.isEmpty() && modNames::SameName(n, renaming)))
        return Refused(Refusal::Netlist, d.name, n);
    // The renaming exception does not reach this test: a manual netlist with the same key refuses
    // the name in any spelling.
    if (const QString m = held.ManualNetlist(d.name); !m.isEmpty()) return Refused(Refusal::ManualNetlist, d.name, m);
    return d;
}

Decision ForManualNetlist(const HeldNames& held, const QString& name, const QString& renaming)
{
    if (IsReserved(name)) return Refused(Refusal::Reserved, legacy::Trim(name));
    Decision d = CheckNameRule(name);
    if (!d.Allowed()) return d;
    if (const QString n = held.Netlist(d.name); !n.isEmpty()) return Refused(Refusal::Netlist, d.name, n);
    const QString m = held.ManualNetlist(d.name);
    // The exact spelling already held is allowed, so a manual netlist can be named again. With
    // "Door" held, "Door" passes here, while another spelling with the same key goes on to the
    // renaming test.
    if (m.isEmpty() || m == d.name) return d;
    // The manual netlist being renamed may take other letters.
    if (!renaming.isEmpty() && modNames::SameName(m, renaming)) return d;
    return Refused(Refusal::OtherLetters, d.name, m);
}

// Looks at the sequence alone and does not ask whether such a netlist exists; an empty name is
// allowed. The name is passed as holder as well, since Why quotes the holder for this refusal.
Decision ForRemoval(const HeldNames& held, const QString& name)
{
    const QString trimmed = legacy::Trim(name);
    if (!trimmed.isEmpty() && held.SequenceNames(trimmed)) return Refused(Refusal::NamedBySequence, trimmed, trimmed);
    return Refused(Refusal::None, trimmed);
}

QString SequenceStillNamesText(const QString& name)
{
    return QStringLiteral("All occurrences of '") + name + QStringLiteral("' in the Sequence Table must be ") +
           QStringLiteral("\r\n") + QStringLiteral("removed before deleting '") + name + QStringLiteral("'.");
}

void ShowDuplicateName()
{
    ports::MsgBox(QStringLiteral("Only Unique Names Are Allowed"), ports::Buttons::OK, ports::Icon::Critical,
                  QStringLiteral("Duplicate Name"));
}

}  // namespace modNetlistNames
