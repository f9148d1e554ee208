// The colours gain only what the user gave: a colour a step added is named
// by a text the user typed, pasted or gave a dialog in that step (or in the
// row being typed that the step stored), or by a row copied that showed it.
// A colour cell holding no colour ("", "0", "(none)", or "---" of the older
// files) shows "(none)", which names no colour: a copied row holding one
// gives no name to add.
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/RowClipboardText.h"

#include <set>

namespace explorer::checks {

namespace {

QString Folded(const QString& s) { return s.trimmed().toUpper(); }

bool NamesNoColour(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("(none)"), Qt::CaseInsensitive) == 0 ||
           t == QLatin1String("---");
}

// The colour names of MAIN's colour table in a snapshot, folded.
std::set<QString> ColourNames(const Snapshot& s)
{
    std::set<QString> out;
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main) return out;
    const auto it = s.find(TableKey(*main, tblColor));
    if (it == s.end()) return out;
    for (const QString& row : it->second)
        if (const QString name = Folded(row.section('\t', 1, 1)); !name.isEmpty()) out.insert(name);
    return out;
}

// What the answers of the step's dialogs put into their boxes.
void DialogTexts(const QStringList& modal, QStringList& out)
{
    for (const QString& m : modal) {
        const QString how = m.section(':', 0, 0);
        if (how == "name" || how == "keys" || how == "clip") out += m.mid(how.size() + 1).split('|');
        else if (how == "box") out << m.section(':', 3);
    }
}

// The texts the user gave in the step: the rows being typed that it stored,
// what its keys typed, what it pasted (a row copied gives its cells but
// those naming no colour), what its dialogs took.
QStringList GivenTexts(const CheckContext& c)
{
    QStringList given;
    for (const TypedRow& t : c.before.typed) given += t.texts;
    const Step& s = c.step;
    if (s.kind == "type" || s.kind == "middle") given << s.arg;
    if (s.kind == "clip") given << s.arg.section(':', 1);
    if (s.kind == "replace") given << s.arg.section('\t', 1, 1);
    if (s.kind == "newname") given << s.arg.section('|', 2);
    DialogTexts(s.modal, given);
    given += s.inputs;
    for (const Entry& e : c.effects.entries) given << e.text;
    const QString clipboard = c.x.Ports().clipboard->text;
    if (const auto rows = rowclipboard::FromClipboardText(clipboard)) {
        for (const QString& v : rows->values)
            if (!NamesNoColour(v)) given << v;
    } else if (!rowclipboard::IsCopyDataText(clipboard)) {
        given << clipboard;
    }
    return given;
}

// A name is given where a text holds its characters in their order (a key a
// cell refused left out, letter case aside).
bool Given(const QString& name, const QStringList& given)
{
    for (const QString& g : given) {
        const QString text = g.toUpper();
        qsizetype at = 0;
        bool all = true;
        for (const QChar ch : name) {
            if ((at = text.indexOf(ch, at)) < 0) {
                all = false;
                break;
            }
            ++at;
        }
        if (all) return true;
    }
    return false;
}

}  // namespace

bool ColoursTheUserGave(CheckContext& c)
{
    const auto& g = modGlobals::g();
    const Effects& e = c.effects;
    static const QStringList imports{"pid", "archive", "copyfile", "conncopy", "connpid"};
    // Another program, or one read again, holds the colours of its file; an
    // import brings the colours its file names. A step that read a program
    // and then pasted into it is judged from the program it read.
    const auto& read = e.readBeforePaste;
    if (!g.ProgramOpen || imports.contains(c.step.kind) ||
        (!read && (!c.before.open || c.before.file != g.ProgramFilePath || c.ReadAProgram() ||
                   e.readsProgramAgain || e.tablesReplaced)))
        return true;
    const std::set<QString> before = ColourNames(read ? read->tables : c.before.tables);
    QStringList gained;
    for (const QString& name : ColourNames(TakeSnapshot()))
        if (!before.count(name)) gained << name;
    if (gained.isEmpty()) return true;
    const QStringList given = GivenTexts(c);
    for (const QString& name : gained)
        if (!Given(name, given))
            return c.x.Fail(QStringLiteral("the colours gained \"%1\", which the user did not give: nothing typed, "
                                           "pasted or given a dialog in the step names it (clipboard: \"%2\"; asked: "
                                           "%3; %4)")
                                .arg(name, c.x.Ports().clipboard->text.left(200), c.AskedList(), c.Where()));
    return true;
}

}  // namespace explorer::checks
