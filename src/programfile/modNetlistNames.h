// Whether a netlist name may be added, renamed or removed: the one decision
// every road takes it from (New, Rename and Delete Netlist Tab, the Manual
// Netlists window, PID import, the older-archive import, Copy Table from
// Other File). A name is
// - refused by the name rule of the New Netlist box: empty, a blank or a
//   character no netlist name may hold (modNetlists::IsNameCharacter), or
//   longer than modNetlists::MaxNameLength;
// - refused when reserved ("MANUAL NETLISTS"), or taken by another netlist
//   or manual netlist, names compared as modNames compares them;
// and a netlist or manual netlist may not go while the sequence names it.
// A road shows a refusal in its own words; an import names it with Why().
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace modNetlistNames {

// What names netlists: the program's, or the program as an import's plan
// will leave it. Names are found by their keys (modNames::NameKey), so a
// look-up costs the same for any number of names.
class HeldNames {
public:
    // The open program's. The rows of the code table given (1-based) are left
    // out of the manual netlists: rows whose name is being typed over.
    static HeldNames OfProgram(const QList<int>& exceptCodeRows = {});

    // A netlist (a tab), "MAIN" and "MANUAL NETLISTS" among them.
    void AddNetlist(const QString& name);
    // A manual netlist: a name of the rows of the code table of "MANUAL
    // NETLISTS" (the first spelling added stays).
    void AddManualNetlist(const QString& name);
    // The manual netlists are these now (rows replaced whole).
    void SetManualNetlists(const QStringList& names);
    // The parameters of the sequence lines that may name a netlist
    // (CSequenceTable::LineNamesNetlist) are these now.
    void SetSequence(const QStringList& parameters);

    // The netlist or manual netlist of that name as it is spelt; empty when
    // none is held.
    QString Netlist(const QString& name) const;
    QString ManualNetlist(const QString& name) const;
    // Whether a manual netlist is held spelt as name is (trimmed, its letters
    // as they stand), as a sequence line must name it
    // (CSequenceTable::NamesNetlist).
    bool SpellsManualNetlist(const QString& name) const;
    // The manual netlists, each once, in the order added.
    const QStringList& ManualNetlists() const { return manual_; }
    // Whether a line of the sequence names it.
    bool SequenceNames(const QString& name) const;

private:
    QHash<QString, QString> netlists_;
    QHash<QString, QString> manualKeys_;
    QStringList manual_;
    QSet<QString> spellings_;
    QSet<QString> sequence_;
};

enum class Refusal {
    None,
    Empty,
    Character,       // a blank or a character no netlist name may hold
    TooLong,
    Reserved,        // "MANUAL NETLISTS"
    Netlist,         // taken by a netlist
    ManualNetlist,   // taken by a manual netlist
    OtherLetters,    // a manual netlist written in other letters
    NamedBySequence, // the sequence still names it
};

struct Decision {
    Refusal refusal = Refusal::None;
    // The name decided on, trimmed.
    QString name;
    // The netlist or manual netlist that holds the name, as it is spelt
    // (Netlist, ManualNetlist, OtherLetters, NamedBySequence).
    QString holder;
    // The character refused (Character).
    QString character;

    bool Allowed() const { return refusal == Refusal::None; }
    // Why the name is refused, naming it ("the name "X1" is taken by the
    // manual netlist "X1"."); empty when it is not. Text: the same as a
    // sentence of its own (a capital first).
    QString Why() const;
    QString Text() const;
};

// The name rule alone (Empty, Character, TooLong).
Decision CheckNameRule(const QString& name);

// A name for a netlist of its own (a tab), or for the netlist renaming (its
// present name) when given: the name rule, not reserved, no other netlist and
// no manual netlist of that name.
Decision ForNetlist(const HeldNames& held, const QString& name, const QString& renaming = QString());

// A name for rows of a manual netlist, or for the manual netlist renaming
// when given: the name rule, not reserved, no netlist of that name. The
// manual netlist of the same name is joined when it is spelt alike (a row of
// it, or a rename that merges two); in other letters it is refused, so that
// the rows of one manual netlist carry one spelling (a rename that changes
// only the letters of renaming is allowed).
Decision ForManualNetlist(const HeldNames& held, const QString& name, const QString& renaming = QString());

// Whether the netlist or manual netlist name may go: not while a line of the
// sequence names it. Its ZEV records go with it (modNetlists::RemoveNetlist,
// FollowManualNetlists); they do not hold it back.
Decision ForRemoval(const HeldNames& held, const QString& name);

// "All occurrences of '<name>' in the Sequence Table must be " line break
// "removed before deleting '<name>'.": what the windows show for
// NamedBySequence.
QString SequenceStillNamesText(const QString& name);

// "Only Unique Names Are Allowed", titled "Duplicate Name", with the
// critical icon: what the windows show for a name taken or reserved.
void ShowDuplicateName();

}  // namespace modNetlistNames
