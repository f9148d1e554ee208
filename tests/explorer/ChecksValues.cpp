// Checks of the values: every stored value meets its column's whole rule,
// and a text entered by any road is stored as entered or refused, never
// stored as a third value.
#include "Checks.h"
#include "ColumnRule.h"
#include "Explorer.h"
#include "Screen.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "platform/grid/TableGridModel.h"

#include "model/CFieldDef.h"
#include "model/CParamList.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/numbers.h"

namespace explorer::checks {

// A test-parameter set of nothing or zeros: one the program makes itself.
bool MadeByTheProgram(const CTable& t, int r);

namespace {

using RowsInEdit = std::set<std::pair<const CTable*, int>>;

// The cells of row r of a table (1-based), as a snapshot holds them.
QVariantList Cells(const RowStore& rows, int r, int first, int count)
{
    QVariantList out;
    for (int k = first; k < first + count; ++k) out << (rows.Contains(r, k) ? rows.Value(r, k) : QVariant());
    return out;
}

QString Joined(const QVariantList& cells)
{
    QStringList texts;
    for (const QVariant& v : cells) texts << v.toString();
    return texts.join('\t');
}

// The cells first .. first + count - 1 of each row the table held before
// what the step stored, joined as Joined joins them: before the step, or, for
// a step that read a program and then copied into it, as the program was read.
std::set<QString> HeldBefore(const CheckContext& c, const QString& key, int first, int count)
{
    std::set<QString> out;
    const Snapshot& tables = c.effects.readBeforePaste ? c.effects.readBeforePaste->tables : c.before.tables;
    const auto it = tables.find(key);
    if (it == tables.end()) return out;
    for (const QString& row : it->second) out.insert(row.split('\t').mid(first, count).join('\t'));
    return out;
}


// What a step stored meets the rule it is typed by where its column's own
// rule is not the whole of it: a sequence line's parameter its command's, a
// test-parameter set its columns' ranges and places, a setting its File
// Settings box's. A line, a set or a setting as it was before the step is
// not the step's (a program may hold an older value); nor is the parameter
// a line keeps when its command is typed over, nor a parameter the window
// leaves empty (the window checks a parameter as its cell is left and the
// compile names the line; an import brings none), nor what another program
// the step read holds (the run stored it, judged then; a step that read one
// and then copied tables into it is judged from the program as read, which
// may be a file the run wrote over, the template too). A line naming a netlist
// the program does not hold is the step's only when no message of the step
// named the netlist, nor of an earlier one (an import that keeps such a line
// says so).
// A sequence line the user was typing before the step with this command and
// no parameter (none typed, or the one the line showed before its command was
// changed, which the line gives anew as it is stored): an import stores the
// rows in edit before it reads, so the empty parameter is the user's, not
// the file's.
constexpr int commandColumn = 1, parameterColumn = 2;

// Whether a sequence line the user was typing before the step shows this
// command and meets what.
bool TypedLine(const CheckContext& c, const QString& command, const std::function<bool(const TypedRow&)>& what)
{
    // The lines typed went with the program open before the step: the one
    // it read holds none being typed.
    if (c.effects.readBeforePaste) return false;
    for (const TypedRow& t : c.before.typed)
        if (t.sequence && t.texts.value(commandColumn).trimmed().compare(command.trimmed(), Qt::CaseInsensitive) == 0 &&
            what(t))
            return true;
    return false;
}

bool TypedWithNoParameter(const CheckContext& c, const QString& command)
{
    return TypedLine(c, command, [](const TypedRow& t) {
        return t.texts.value(parameterColumn).trimmed().isEmpty() || !t.typable.value(parameterColumn);
    });
}

// A sequence line the user was typing before the step with this command,
// showing this parameter, with the cursor out of the parameter cell (stored
// where it was typed, or moved down by the line Insert Line puts above it):
// the window checks a parameter only as its cell is left, and a command typed
// over a line keeps the parameter the line showed (a number command keeps
// it as it stood, even the "MAIN" a netlist command put there), so the
// compile names the line.
bool KeptByTheCommandTyped(const CheckContext& c, const QString& command, const QString& parameter)
{
    return TypedLine(c, command, [&parameter](const TypedRow& t) {
        return t.column != parameterColumn && t.texts.value(parameterColumn).trimmed() == parameter.trimmed();
    });
}

}  // namespace

bool MadeByTheProgram(const CTable& t, int r)
{
    QVariantList four;
    for (int k = 1; k <= 4; ++k) four << (t.gridarray.Contains(r, k) ? t.gridarray.Value(r, k) : QVariant());
    return t.TableIndex == tblTestParameter && IsSetTheProgramMakes(four);
}

namespace {

QString StoredByTheRulesTheyAreTypedBy(CheckContext& c, const RowsInEdit& inEdit)
{
    const bool imports = c.step.kind == QLatin1String("pid") || c.step.kind == QLatin1String("archive") ||
                         c.step.kind == QLatin1String("copyfile");
    // Another program the step read (Open, New), or the one open read again
    // from its file with its changes left unsaved, holds what the run stored
    // before, each value judged then. (Save As reads the program open again:
    // what it stored is the step's.)
    const auto& g = modGlobals::g();
    if (!imports && !c.effects.readsProgramAgain && c.ReadAProgram())
        return QString();
    QString failure;
    ForEachTable([&](const QString& key, CTable& t) {
        if (!failure.isEmpty()) return;
        const RowStore& rows = t.gridarray;
        if (t.TableIndex == tblSequence) {
            const std::set<QString> before = HeldBefore(c, key, 1, 2);
            // Line number and parameter: a command typed over a line keeps
            // its parameter.
            const std::set<QString> parametersBefore = HeldBefore(c, key, 0, 3);
            for (int r = 1; r <= rows.UpperBound(1) && failure.isEmpty(); ++r) {
                const QVariantList line = Cells(rows, r, 1, 2);
                if (inEdit.count({&t, r}) || before.count(Joined(line))) continue;
                const QVariantList numbered = Cells(rows, r, 0, 3);
                bool kept = false;
                for (const QString& held : parametersBefore) {
                    const QStringList cells = held.split('\t');
                    kept = kept || (cells.value(0) == numbered[0].toString() && cells.value(2) == numbered[2].toString());
                }
                if (kept || KeptByTheCommandTyped(c, line[0].toString(), line[1].toString())) continue;
                if (line[1].toString().trimmed().isEmpty() && (!imports || TypedWithNoParameter(c, line[0].toString())))
                    continue;
                bool namesNoNetlist = false;
                const QString broken = RefusedSequenceParameter(line[0].toString(), line[1].toString(), &namesNoNetlist);
                if (broken.isEmpty()) continue;
                const QString folded = line[1].toString().trimmed().toUpper();
                if (namesNoNetlist && (checks::MessageNames(c, line[1].toString().trimmed()) ||
                                       c.x.netlistsToldUnheld.count(folded)))
                    continue;
                failure = QStringLiteral("a sequence line its command does not take is stored: %1 line %2 \"%3 %4\" "
                                         "(%5)")
                              .arg(key).arg(r).arg(line[0].toString(), line[1].toString(), broken);
            }
        } else if (t.TableIndex == tblTestParameter) {
            const std::set<QString> before = HeldBefore(c, key, 1, 4);
            for (int r = 1; r <= rows.UpperBound(1) && failure.isEmpty(); ++r) {
                const QVariantList set = Cells(rows, r, 1, 4);
                if (inEdit.count({&t, r}) || before.count(Joined(set))) continue;
                const QString broken = RefusedTestParameterSet(set);
                if (!broken.isEmpty())
                    failure = QStringLiteral("a test-parameter set its columns do not take is stored: %1 row %2 (%3)")
                                  .arg(key).arg(r).arg(broken);
            }
        }
    });
    if (!failure.isEmpty()) return failure;
    const CParamList* settings = g.ParamList.get();
    for (const char* name : kBoxSettings) {
        if (!settings) break;
        const QVariant now = settings->Val(QLatin1String(name));
        const auto before = c.before.settings.find(QLatin1String(name));
        if (before != c.before.settings.end() && before->second == now && before->second.typeId() == now.typeId())
            continue;
        const QString broken = RefusedSetting(QLatin1String(name), now);
        if (!broken.isEmpty()) return QStringLiteral("a setting its File Settings box does not take is stored: ") + broken;
    }
    return QString();
}

}  // namespace

}  // namespace explorer::checks

namespace explorer {

std::map<QString, int> ValueBreaks(const Judging& j)
{
    std::map<QString, int> out;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        const QString netlist = j.NameOf(*n).toUpper();
        for (int id = tblGroups; id <= tblCode; ++id) {
            const CTable* table = n->GetTable(qint16(id));
            if (!table || !j.Takes(*n, id)) continue;
            const CTable& t = *table;
            const RowStore& rows = t.gridarray;
            const int columns = std::min(int(t.FieldDefs.size()), rows.ColumnCount());
            for (int r = 1; r <= rows.UpperBound(1); ++r) {
                if (j.leftOut.count({&t, r}) || checks::MadeByTheProgram(t, r)) continue;
                for (int k = std::max(0, rows.LowerBound(2)); k < columns; ++k) {
                    const CFieldDef& rule = t.FieldDefs[size_t(k)];
                    if (rule.Length == 0 || !rows.Contains(r, k)) continue;
                    const QString broken = RefusedByColumn(rule, rows.Value(r, k));
                    if (broken.isEmpty()) continue;
                    const QString what = QStringLiteral("table %1/%2 column %3 holds \"%4\" (%5)")
                                             .arg(netlist).arg(id).arg(k)
                                             .arg(legacy::ToText(rows.Value(r, k)).left(80), broken);
                    ++out[what];
                    j.Place(what, t, {r});
                }
            }
        }
    }
    return out;
}

std::map<QString, int> ValueBreaks(bool withRowsInEdit, const NetlistNames* names)
{
    Judging j;
    if (!withRowsInEdit) j.leftOut = RowsBeingTyped();
    j.names = names;
    return ValueBreaks(j);
}

namespace checks {

namespace {
// The step brought rows as they come, which the column rules do not hold
// back: a program read from its file (Open, New, the program read again; an
// older archive is an import, held to the rules as the others), or Copy
// Table from Other Tab, which takes the rows of the program as they stand.
// (An import that makes a program, a PID file or an older archive, is held
// to the rules as the others.)
bool BringsRowsAsTheyCome(const CheckContext& c)
{
    static const QStringList imports{"pid", "archive", "copyfile", "conncopy", "connpid"};
    const bool imported = imports.contains(c.step.kind) || c.effects.imported;
    return c.effects.copiedFromAnotherTab || (!imported && (c.ReadAProgram() || c.effects.readsProgramAgain));
}
}  // namespace

// Every value of every stored row meets its column's whole rule, and what a
// step stored meets the rule it is typed by (above); a row in edit that its
// window holds in the table (an inserted row) is not stored yet, and a
// test-parameter set of nothing or zeros is one the program makes itself.
// A value held before the step is not the step's, nor one a program read or
// Copy Table from Other Tab brought as it comes (the compile names it: the
// `gate` check); a step that read a program and then pasted into it is
// judged from the program it read.
bool ValuesMeetTheirRules(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    RowsInEdit inEdit;
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending()) inEdit.emplace(w->ParentTable(), w->grid().bookmark());
    const auto& read = c.effects.readBeforePaste;
    if (read || !BringsRowsAsTheyCome(c)) {
        const std::map<QString, int>& before = read ? read->valueBreaks : c.before.valueBreaks;
        // A value the table held before the step is not the step's, in a row
        // in edit too: the step may give the row up (its stored row again),
        // or store it with a cell the user did not type (a sequence line's
        // parameter a file brought, kept when its command is typed over).
        // Each netlist told by the name it had before the step: a netlist
        // renamed keeps the values it held.
        for (const auto& [what, count] : ValueBreaks(false, read ? nullptr : &c.before.netlistNames)) {
            const auto was = before.find(what);
            int held = was == before.end() ? 0 : was->second;
            if (const auto with = c.before.valueBreaksWithEdits.find(what);
                !read && with != c.before.valueBreaksWithEdits.end())
                held = std::max(held, with->second);
            if (count <= held) continue;
            return c.x.Fail(QStringLiteral("a value its column does not take is stored: %1 (%2 such, %3 before)")
                                .arg(what)
                                .arg(count)
                                .arg(held));
        }
    }
    const QString failure = StoredByTheRulesTheyAreTypedBy(c, inEdit);
    return failure.isEmpty() || c.x.Fail(failure);
}

namespace {

const CTable* TableOf(const Entry& e)
{
    if (e.table) return TableExists(e.table) ? e.table : nullptr;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n && n->NetlistName().compare(e.netlist, Qt::CaseInsensitive) == 0) return n->GetTable(qint16(e.tableId));
    return nullptr;
}

// The stored texts of the entry's cell: its row, or every row holding its
// match; a row still being typed, what its cell shows.
QStringList StoredTexts(const Entry& e)
{
    QStringList out;
    const CTable* table = TableOf(e);
    if (!table) return out;
    if (e.window && e.gridColumn >= 0 && e.window->EditPending() && e.window->grid().bookmark() == e.row)
        return {RowTexts(*e.window).value(e.gridColumn)};
    const RowStore& rows = table->gridarray;
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        if (e.row > 0 && r != e.row) continue;
        if (e.row == 0 && (!rows.Contains(r, e.matchColumn) ||
                           legacy::Trim(legacy::ToText(rows.Value(r, e.matchColumn))).compare(e.match, Qt::CaseInsensitive)))
            continue;
        if (rows.Contains(r, e.column)) out << legacy::ToText(rows.Value(r, e.column));
    }
    return out;
}

// What the entry's cell held before the step: its row's, or each row's
// that held its match.
QStringList HeldBefore(CheckContext& c, const Entry& e)
{
    const QString key = e.key.isEmpty() ? e.netlist.toUpper() + "/" + QString::number(e.tableId) : e.key;
    const auto it = c.before.tables.find(key);
    QStringList out;
    if (it == c.before.tables.end()) return out;
    for (int r = 1; r <= it->second.size(); ++r) {
        const QStringList cells = it->second[r - 1].split('\t');
        if (e.row > 0 ? r != e.row
                      : legacy::Trim(cells.value(e.matchColumn)).compare(e.match, Qt::CaseInsensitive) != 0)
            continue;
        out << cells.value(e.column);
    }
    return out;
}

// A refusal of the entry: a message naming it (an import's line); or a
// message or a beep from the moment it was entered, where the cell still
// holds what it held before (a refusal keeps it), or its row is still being
// typed (a refusal keeps the user there).
bool Refused(CheckContext& c, const Entry& e, const QStringList& stored)
{
    const auto& shown = c.x.Prompts().shown;
    const bool beeped = c.x.Ports().beeper->beeps > e.beepsAt;
    bool refusal = beeped;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString& text = shown[i].text;
        // An import names a line in a message's list, or in its details
        // where the list is longer than the text shows.
        if (!e.named.isEmpty() && (text.contains(e.named) || shown[i].detail.contains(e.named))) return true;
        if (i >= e.shownAt && text != QLatin1String("Search text not found")) refusal = true;
    }
    if (!refusal) return false;
    if (e.window && e.window->EditPending() && e.window->grid().bookmark() == e.row) return true;
    // A row the step added held nothing: a number column stores nothing as 0.
    QStringList before = HeldBefore(c, e);
    if (before.isEmpty()) before << QString();
    if (e.cellShown) before << *e.cellShown;
    const CFieldDef* rule = TableOf(e) ? TableOf(e)->FieldDef(e.column) : nullptr;
    const bool number = rule && rule->eFieldType != CFieldDef::Text;
    // A key refused with a beep leaves the others in.
    const auto keysLeftOut = [&](const QString& s) {
        const QString typed = legacy::UCase(e.text), kept = legacy::UCase(legacy::Trim(s));
        qsizetype at = 0;
        for (const QChar ch : kept)
            if ((at = typed.indexOf(ch, at)) < 0) return false;
            else ++at;
        return !kept.isEmpty();
    };
    return std::all_of(stored.begin(), stored.end(), [&](const QString& s) {
        if (beeped && keysLeftOut(s)) return true;
        return std::any_of(before.begin(), before.end(), [&](const QString& b) {
            return legacy::Trim(b) == legacy::Trim(s) || (number && legacy::Trim(b).isEmpty() && legacy::Trim(s) == "0");
        });
    });
}

// A cell whose check had Add New Connector or Add New Wire add a row names
// what the dialog added: the user may give the row another name there.
bool NamesWhatADialogAdded(CheckContext& c, const Entry& e, const QStringList& stored)
{
    const CNetList* n = modGlobals::g().CurrentNetlist;
    if (!n || !e.window || !c.x.namedThroughDialog.count(e.window.data())) return false;
    for (qint16 id : {qint16(tblConnector), qint16(tblWire)}) {
        const CTable* t = n->GetTable(id);
        if (!t) continue;
        const RowStore& rows = t->gridarray;
        const int last = rows.UpperBound(1);
        if (last < 1 || !rows.Contains(last, 0)) continue;
        const QString added = legacy::Trim(legacy::ToText(rows.Value(last, 0)));
        for (const QString& s : stored)
            if (legacy::Trim(s).compare(added, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// A refusal keeps the user in the row, each cell typed into showing what
// was typed, or taking it back: empty, or what the row held before.
bool TakenBack(CheckContext& c, const TypedRow& r)
{
    if (!RowInEditTakingBack(r)) return false;
    const QStringList now = RowTexts(*r.window);
    const TableGridModel& m = *r.window->grid().model();
    QStringList held;
    if (const auto it = c.before.tables.find(r.where);
        it != c.before.tables.end() && r.bookmark >= 1 && r.bookmark <= r.storedRows && r.bookmark <= it->second.size())
        held = it->second[r.bookmark - 1].split('\t');
    for (int col = 0; col < r.texts.size(); ++col) {
        if (!r.typable.value(col) || r.texts[col].trimmed().isEmpty()) continue;
        const QString shown = legacy::Trim(now.value(col));
        if (shown.isEmpty() || StoredAsEntered(r.rules.value(col), r.texts[col], shown, r.UpperCaseOf(col))) continue;
        if (col < m.columnCount() && legacy::Trim(held.value(m.column(col).storeColumn)) == shown) continue;
        return false;
    }
    return true;
}

}  // namespace

// The rows typed before the step and still there show or are stored with
// what was typed. A refusal (a message or a beep of the step) keeps the user
// in the row, showing what was typed or taking it back; it never excuses a
// row stored, or shown, with a third value. A row given a name in Add New
// Connector or Add New Wire may be stored with it.
bool AsEntered(CheckContext& c)
{
    const bool refusedAny = c.x.Prompts().shown.size() > c.before.shown || c.x.Ports().beeper->beeps > c.before.beeps;
    // Rows given up (Abort Edit, OK to "New data will be lost.") are gone:
    // a stored row that looks like one of them is another.
    const bool givenUp = c.effects.everyRowActedOn || c.Answered(LostText(), true);
    // A PID file's test-parameter section empties the table and gives it
    // the file's sets: a set typed before is stored, then replaced.
    bool testParametersReplaced = false;
    if (c.step.kind == QLatin1String("pid"))
        for (const QString& line : c.step.data)
            testParametersReplaced = testParametersReplaced ||
                                     line.trimmed().compare(QLatin1String("[testparameters]"), Qt::CaseInsensitive) == 0 ||
                                     line.trimmed().compare(QLatin1String("[testparameter]"), Qt::CaseInsensitive) == 0;
    if (!givenUp) {
        for (TypedRow r : c.before.typed) {
            if (testParametersReplaced && r.table && r.table->TableIndex == tblTestParameter) continue;
            // The cell the step typed into shows its own text added: what
            // it stores is held to the text as a whole at the next step.
            for (const auto& [window, column] : c.effects.cellsTypedInto)
                if (window == r.window && column >= 0 && column < r.texts.size()) r.texts[column].clear();
            // A line the user deleted (Delete Line answered OK) is gone: a
            // stored row that shows its typed cells, loosely, is another.
            if (c.effects.linesDeletedIn.count(r.window.data()) && RowGone(r)) continue;
            if (!RowFound(r) || RowStoredAsEntered(r)) continue;
            if (refusedAny && TakenBack(c, r)) continue;
            if (c.x.namedThroughDialog.count(r.window.data())) continue;
            return c.x.Fail(QStringLiteral("a row typed in %1 shows or is stored with another value than typed, with no "
                                           "refusal keeping or taking back what was typed: typed %2; now %3; stored %4 "
                                           "(asked: %5)")
                                .arg(r.where, r.texts.join(" | "),
                                     r.window && r.window->EditPending() ? RowTexts(*r.window).join(" | ") : QString(),
                                     StoredRows(r), c.AskedList()));
        }
    }
    for (const Entry& e : c.effects.entries) {
        const QStringList stored = StoredTexts(e);
        if (stored.isEmpty() || Refused(c, e, stored)) continue;
        const CFieldDef* rule = TableOf(e)->FieldDef(e.column);
        const QString entered = AsTheWindowStoresIt(TableOf(e)->TableIndex, e.column, e.text);
        if (std::any_of(stored.begin(), stored.end(), [&](const QString& s) { return StoredAsEntered(rule, entered, s); }))
            continue;
        // Pasted into a cell: the keys put the text in by the column's rule
        // and leave what the cell held round it as it was.
        if (e.cellShown) {
            const QString keyed = e.cellShown->left(e.pastedAt) + (rule ? rule->Entered(e.pasted) : e.pasted) +
                                  e.cellShown->mid(e.pastedAt + e.replacedLength);
            if (std::any_of(stored.begin(), stored.end(),
                            [&](const QString& s) { return legacy::Trim(s) == legacy::Trim(keyed); }))
                continue;
        }
        if (NamesWhatADialogAdded(c, e, stored) || e.beforeTablesReplaced) continue;
        return c.x.Fail(QStringLiteral("\"%1\" entered by %2 into %3 column %4 (%5) is stored as \"%6\", with no "
                                       "refusal of it shown (held before: \"%7\"; asked: %8)")
                            .arg(e.text, e.road, e.key.isEmpty() ? e.netlist + "/" + QString::number(e.tableId) : e.key,
                                 QString::number(e.column),
                                 e.row > 0 ? QStringLiteral("row %1").arg(e.row) : "the row of " + e.match,
                                 stored.join("\", \""))
                            .arg(HeldBefore(c, e).join("\", \""), c.AskedList()));
    }
    return true;
}

}  // namespace checks

}  // namespace explorer
