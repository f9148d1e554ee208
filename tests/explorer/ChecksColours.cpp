// The colours gain only what the user gave: a colour a step added is named
// by a text the user typed, pasted or gave a dialog in that step (or in the
// row being typed that the step stored), or by a row copied that showed it.
// A colour cell holding no colour ("", "0", "(none)", or "---" of the older
// files) shows "(none)", which names no colour: a copied row holding one
// gives no name to add. An import or a copy (Copy Table from Other Tab)
// brings no row naming a colour the colour table lacks, and adds no colour,
// without the user told: asked as a paste asks, or named in the import's
// report (the colour rows it brings, a PID
// file's colour section or the colour table of a program copied from, are
// what the user asked for).
#include "Checks.h"
#include "Explorer.h"
#include "Runner.h"
#include "TableSnapshot.h"
#include "TypedRows.h"
#include "Screen.h"

#include "editors/frame/TableEditorTemplate.h"

#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/RowClipboardText.h"

#include <QFile>

#include <algorithm>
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
    // Replace clicked by any road gives the Replace With text the dialog
    // held then, typed in an earlier step or not.
    given += c.x.replacedWith;
    if (s.kind == "newname") given << s.arg.section('|', 2);
    DialogTexts(s.modal, given);
    given += s.inputs;
    for (const Entry& e : c.effects.entries) given << e.text;
    // A cell typed into over several steps: its text as the step leaves it,
    // what it held before the step with the step's keys (the row may have
    // been stored meanwhile, on the step's own OK to its colour question).
    for (const auto& [window, column] : c.effects.cellsTypedInto) {
        if (column < 0) continue;
        for (const TypedRow& t : c.before.typed)
            if (t.window.data() == window && column < t.texts.size()) {
                if (s.kind == "type" || s.kind == "middle") given << t.texts[column] + s.arg << s.arg + t.texts[column];
                if (s.kind == "clip") given << t.texts[column] + s.arg.section(':', 1);
                if (s.kind == "newname") given << t.texts[column] + s.arg.section('|', 2);
            }
        const std::vector<TableEditorTemplate*> windows = TableWindows();
        auto* w = const_cast<TableEditorTemplate*>(window);
        if (w && std::find(windows.begin(), windows.end(), w) != windows.end() && w->EditPending())
            given << RowTexts(*w).value(column);
    }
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

namespace {

// Whether text names the colour: holds it whole, letter case aside, with no
// letter or digit on either side.
bool Names(const QString& text, const QString& name)
{
    const QString t = text.toUpper();
    for (qsizetype at = t.indexOf(name); at >= 0; at = t.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !t[at - 1].isLetterOrNumber()) && (end >= t.size() || !t[end].isLetterOrNumber()))
            return true;
    }
    return false;
}

// The user was told of a colour an import or a copy added: asked as a paste
// asks ("Add '...' as a New Color?", answered OK), or named by a message of
// the step (the import's report, in its text or its details).
// added: the colour was added, which the user's OK to the question gave;
// else a row keeps a colour the colour table lacks, which the question asked
// about tells whatever its answer (Cancel keeps the row's colour, as a
// paste's Cancel keeps it).
bool Told(const CheckContext& c, const QString& name, bool added)
{
    const auto& prompts = c.x.Prompts();
    for (qsizetype i = 0; i < prompts.answered.size(); ++i) {
        const QString& text = prompts.answered[i].first;
        if (!text.startsWith(QLatin1String("Add '")) || (added && !prompts.AnswerGoesOn(i))) continue;
        // "Add 'BLU' as a New Color?", or for several "Add 'BLU', 'GRN' as
        // New Colors?".
        QString names;
        if (text.endsWith(QLatin1String("' as a New Color?"))) names = text.mid(4, text.size() - 4 - 16);
        else if (text.endsWith(QLatin1String("' as New Colors?"))) names = text.mid(4, text.size() - 4 - 15);
        for (const QString& quoted : names.split(QStringLiteral(", ")))
            if (quoted.size() >= 2 && Folded(quoted.mid(1, quoted.size() - 2)) == name) return true;
    }
    for (const auto& m : prompts.shown)
        if (!m.text.startsWith(QLatin1String("Add '")) && (Names(m.text, name) || Names(m.detail, name))) return true;
    return false;
}

// The colours an import brings as rows of the colour table, which are the
// colours the user asked it for (a colour section of a PID file, the colour
// table of a program copied from): the first field of each line of a PID
// file's colour section (the step's own lines, and each PID file the step
// chose), and the names of the colour rows of a program written for Copy
// Table from Other File ("4|number|name").
std::set<QString> ColourRowsBrought(const CheckContext& c)
{
    std::set<QString> out;
    const auto pidLines = [&out](const QStringList& lines) {
        bool colours = false;
        for (const QString& l : lines) {
            const QString t = l.trimmed();
            if (t.startsWith('[')) {
                const QString section = t.toLower();
                colours = section == "[color]" || section == "[wirecolor]" || section == "[wirecolors]";
                continue;
            }
            if (colours && !t.isEmpty()) out.insert(Folded(t.section(' ', 0, 0, QString::SectionSkipEmpty)));
        }
    };
    pidLines(c.step.data);
    for (const QString& f : c.step.files)
        if (f.endsWith(QLatin1String(".pid"), Qt::CaseInsensitive)) {
            QFile file(c.x.Path(f));
            if (file.open(QIODevice::ReadOnly)) pidLines(QString::fromUtf8(file.readAll()).split('\n'));
        }
    for (const QString& row : c.step.data)
        if (row.section('|', 0, 0) == QString::number(tblColor)) out.insert(Folded(row.section('|', 2, 2)));
    // Copy Table from Other File given for the colour table, by any road:
    // the colour rows of the program copied from, as its file holds them.
    if (c.effects.copiedFromFileInto.count(tblColor))
        for (const auto& [title, file] : Explorer::FilesChosen()) {
            if (title != QLatin1String("SELECT FILE TO IMPORT FROM")) continue;
            const QString colours = QStringLiteral("== MAIN/%1").arg(tblColor);
            bool in = false;
            for (const QString& line : ReadInFreshProcess(file).split('\n')) {
                if (line.startsWith(QLatin1String("== "))) in = line == colours;
                else if (in) out.insert(Folded(line.section('\t', 1, 1)));
            }
        }
    return out;
}

// The colours the wire and group rows of a snapshot name (a colour cell
// holding no colour names none) that the colour table lacks, folded. Where
// before is given, only the rows a step brought are read: those of each table
// beyond the same rows it held before (a kept row names what the user gave
// it, and a colour the colour table lost since, by a Delete there or by an
// import replacing it, is not what the step brought).
std::set<QString> ColoursLacked(const Snapshot& s, const Snapshot* before = nullptr)
{
    const std::set<QString> held = ColourNames(s);
    std::set<QString> out;
    for (const auto& [key, rows] : s) {
        const int table = key.section('/', -1).toInt();
        const std::vector<int> columns = table == tblWire ? std::vector<int>{1, 2}
                                         : table == tblGroups ? std::vector<int>{3, 4}
                                                              : std::vector<int>{};
        if (columns.empty()) continue;
        std::multiset<QString> kept;
        if (before)
            if (const auto was = before->find(key); was != before->end()) kept.insert(was->second.begin(), was->second.end());
        for (const QString& row : rows) {
            if (const auto k = kept.find(row); k != kept.end()) {
                kept.erase(k);
                continue;
            }
            for (int col : columns)
                if (const QString cell = row.section('\t', col, col); !NamesNoColour(cell) && !held.count(Folded(cell)))
                    out.insert(Folded(cell));
        }
    }
    return out;
}

// The colours an older archive brings as its own: its colour member's
// names ("NAME number" lines).
std::set<QString> ArchiveColours(const Step& s)
{
    std::set<QString> out;
    for (const QString& member : s.data) {
        if (!member.section('\n', 0, 0).endsWith(QLatin1String(".col"), Qt::CaseInsensitive)) continue;
        for (const QString& line : member.section('\n', 1).split('\n'))
            if (const qsizetype p = line.indexOf(' '); p > 0) out.insert(Folded(line.left(p)));
    }
    return out;
}

}  // namespace

bool ImportColoursTold(CheckContext& c)
{
    const auto& g = modGlobals::g();
    const Effects& e = c.effects;
    static const QStringList imports{"pid", "archive", "copyfile", "conncopy", "connpid"};
    if (!g.ProgramOpen) return true;
    // An import or a copy (Copy Table from Other Tab) adds no colour unasked:
    // each colour it added the user was asked about, as a paste asks, or its
    // report names. An older archive is a program of its own: its colours are
    // those of its colour member.
    {
        if (!imports.contains(c.step.kind) && !e.imported && !e.copiedFromAnotherTab) return true;
        const bool archive = c.step.kind == QLatin1String("archive");
        if (archive && !c.ReadAProgram()) return true;
        // Another program read from its file (a file chosen in the Open or
        // New dialog: one that met a save first may get the file meant for a
        // copy) holds its file's rows as they stand, whatever the step meant
        // to import: only an import into the program read is judged, from
        // that program.
        const bool readAnother = FilesChosenToOpen() != c.before.filesChosen &&
                                 (c.x.Prompts().ShowedFileDialog(QStringLiteral("Open")) ||
                                  c.x.Prompts().ShowedFileDialog(QStringLiteral("New")));
        if (!archive && readAnother && !e.readBeforePaste) return true;
        // A program the step read before it imported is where it starts.
        const Snapshot& start = e.readBeforePaste ? e.readBeforePaste->tables : c.before.tables;
        std::set<QString> before = archive ? ArchiveColours(c.step) : ColourNames(start);
        // The colours it brought as colour rows are the user's asking.
        if (!archive)
            for (const QString& name : ColourRowsBrought(c)) before.insert(name);
        // (A row being typed that the command stored first gives its own.)
        QStringList typed;
        for (const TypedRow& t : c.before.typed) typed += t.texts;
        const Snapshot now = TakeSnapshot();
        // A row it brought names a colour the colour table lacks.
        const std::set<QString> lackedBefore = archive ? std::set<QString>() : ColoursLacked(start);
        for (const QString& name : ColoursLacked(now, archive ? nullptr : &start))
            if (!lackedBefore.count(name) && !Told(c, name, false) && !Given(name, typed))
                return c.x.Fail(QStringLiteral("a row brought by %1 names the colour \"%2\", which the colour table "
                                               "lacks, and the user was not told: no question asked it and no message "
                                               "of the step names it (asked: %3)")
                                    .arg(archive ? QStringLiteral("an older archive read")
                                                 : e.copiedFromAnotherTab && !e.imported && !imports.contains(c.step.kind)
                                                     ? QStringLiteral("Copy Table from Other Tab")
                                                     : QStringLiteral("an import"),
                                         name, c.AskedList()));
        // It added a colour.
        for (const QString& name : ColourNames(now))
            if (!before.count(name) && !Told(c, name, true) && !Given(name, typed))
                return c.x.Fail(QStringLiteral("the colours gained \"%1\" by %2, which the user was not told of: "
                                               "no question asked it and no message of the step names it (asked: %3; "
                                               "%4)")
                                    .arg(name, archive ? QStringLiteral("an older archive read")
                                                       : e.copiedFromAnotherTab && !e.imported && !imports.contains(c.step.kind)
                                                           ? QStringLiteral("Copy Table from Other Tab")
                                                           : QStringLiteral("an import"),
                                         c.AskedList(), c.Where()));
        return true;
    }
}

bool ColoursTheUserGave(CheckContext& c)
{
    const auto& g = modGlobals::g();
    const Effects& e = c.effects;
    static const QStringList imports{"pid", "archive", "copyfile", "conncopy", "connpid"};
    // What an import or a copy brings is the `import-colours` check's.
    if (!g.ProgramOpen || imports.contains(c.step.kind) || e.imported || e.copiedFromAnotherTab) return true;
    // Another program, or one read again, holds the colours of its file. A
    // step that read a program and then pasted into it is judged from the
    // program it read.
    const auto& read = e.readBeforePaste;
    if (!read && (!c.before.open || c.before.file != g.ProgramFilePath || c.ReadAProgram() ||
                  e.readsProgramAgain || e.tablesReplaced))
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
