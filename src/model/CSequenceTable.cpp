/*
 * Holds the command lines of a sequence and keeps them in step with other data: message texts and
 * descriptions, netlist names in parameters, and the line numbers that branches name. What a
 * parameter means depends on the type of its command, which is looked up in MAIN's command list;
 * storing, checking, renaming and renumbering all rest on that type. The modGridSupport functions
 * work on a plain row store and get the type lookup passed in. When lines leave, numbers and
 * targets have to be changed before the rows are deleted, as RemoveLines does, because a line is
 * known by its place.
 */
#include "model/CSequenceTable.h"

#include "model/CCodeTable.h"
#include "model/CNetList.h"
#include "model/RefusedRows.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/numbers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

CSystemSequenceTable* CommandList()
{
    // MAIN may not exist yet, so callers have to handle null.
    CNetList* main = modGlobals::g().MainNetlist;
    return main ? main->SequenceListTable.get() : nullptr;
}

qint16 CommandType(const QString& command)
{
    // A missing list gives -1, so callers can compare types without testing for the list
    // themselves.
    const CSystemSequenceTable* list = CommandList();
    return list ? list->GetCommandType(command) : qint16(-1);
}

// The message number a message line's parameter gives, if any: digits as
// its keys type them.
std::optional<qint16> MessageNumber(const QString& parameter)
{
    const std::optional<qint64> n = numbers::ReadWhole(parameter);
    // A number above 32767 counts as none. Cast to qint16, 40000 would turn into -25536 and ask
    // for the wrong message.
    if (!n || *n > 32767) return std::nullopt;
    return qint16(*n);
}

QString MessageText(const QString& parameter)
{
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->MessageTable) return QString();
    const auto number = MessageNumber(parameter);
    return number ? main->MessageTable->GetMessage(*number) : QString();
}

// Every message number of MAIN's Messages table with its text.
QHash<qint16, QString> MessageTexts()
{
    CNetList* main = modGlobals::g().MainNetlist;
    return main && main->MessageTable ? main->MessageTable->MessagesByNumber() : QHash<qint16, QString>();
}

}  // namespace

CSequenceTable::CSequenceTable() : CTable(11, 130, 7)
{
    // Five rules cover columns 0 to 4: number, command, parameter, description and version.
    // Columns 5 and 6 are stored without a rule.
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Integer, false, 100));
    // The command cell takes every command of the list: the longest,
    // CONTINUITY-RND, has 14 characters.
    FieldDefs.push_back(
        modGridSupport::NewFieldDef(CFieldDef::Text, true, CommandLength, QVariant(), QVariant(), true));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, false, 20));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, false, 80));
    // The program writes a description or a message there.
    FieldDefs.back().TakesBlanks = true;
    FieldDefs.back().TakesTilde = true;
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, false, 13));
    CreateWindows(false);
}

QString CSequenceTable::LimitText(qint32 rowNumber)
{
    return QStringLiteral("Record:%1 not added.\r\nMaximum number of commands is %2.").arg(rowNumber).arg(MaxCommands);
}

QString CSequenceTable::DescriptionFor(const QString& Command, const QString& Parameter)
{
    // A message command shows the text its parameter selects; another command shows its own
    // description from the list.
    if (CommandType(Command) == CSystemSequenceTable::MessageParameter) return MessageText(Parameter);
    const CSystemSequenceTable* list = CommandList();
    return list ? legacy::Trim(list->GetCommandDescription(Command)) : QString();
}

bool CSequenceTable::AddRecord_v1(qint32 iRowNumber, qint16 SeqNum, const QString& Command,
                                  const QString& Parameter, const QString&, const QString& Version,
                                  const QVariant& sequenceNum, const QVariant& netlist)
{
    // Row MaxCommands is the last one accepted. A row beyond it is reported and not stored, and
    // the false result tells the caller.
    if (iRowNumber > MaxCommands) {
        refusedrows::Refuse(QStringLiteral("Sequence table"), LimitText(iRowNumber));
        return false;
    }
    StoreLine(iRowNumber, SeqNum, Command, Parameter, Version, sequenceNum, netlist);
    return true;
}

// Applies no row limit; that test is in AddRecord_v1.
void CSequenceTable::StoreLine(qint32 iRowNumber, qint16 SeqNum, const QString& Command, const QString& Parameter,
                               const QString& Version, const QVariant& sequenceNum, const QVariant& netlist)
{
    const QString command = legacy::Trim(Command);
    gridarray.SetValue(iRowNumber, 0, SeqNum);
    gridarray.SetValue(iRowNumber, 1, command);
    gridarray.SetValue(iRowNumber, 2, legacy::Trim(Parameter));
    // The text is derived from command and parameter instead of being taken from the caller. The
    // trimmed command is used, so blanks around it do not affect the lookup.
    gridarray.SetValue(iRowNumber, 3, DescriptionFor(command, Parameter));
    gridarray.SetValue(iRowNumber, 4, legacy::Trim(Version));
    gridarray.SetValue(iRowNumber, 5, sequenceNum);
    gridarray.SetValue(iRowNumber, 6, netlist);
}

void CSequenceTable::UpdateSequenceNumbers()
{
    // Only column 0 changes here, and branch parameters keep their targets. NumberLinesByPlace is
    // the one that moves them along.
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) gridarray.SetValue(r, 0, qint16(r));
}

bool CSequenceTable::UpdateMessages()
{
    bool changed = false;
    // Fetched once for the whole pass, instead of one message lookup for each line.
    const QHash<qint16, QString> texts = MessageTexts();
    for (int r = 1; r <= gridarray.UpperBound(1); ++r) {
        const QString command = legacy::Trim(legacy::ToText(gridarray.Value(r, 1)));
        if (CommandType(command) != CSystemSequenceTable::MessageParameter) continue;
        const auto number = MessageNumber(legacy::ToText(gridarray.Value(r, 2)));
        const QString text = number ? texts.value(*number) : QString();
        const QVariant& shown = gridarray.Value(r, 3);
        // A cell is rewritten only if its text differs or it holds no string yet. The result
        // therefore reports real changes, and FollowMessages refreshes the window only for those.
        if (shown.typeId() == QMetaType::QString && shown.toString() == text) continue;
        gridarray.SetValue(r, 3, text);
        changed = true;
    }
    return changed;
}

void CSequenceTable::FollowMessages()
{
    CNetList* main = modGlobals::g().MainNetlist;
    // Only MAIN's own sequence follows the messages; another table returns here unchanged.
    if (!main || main->SequenceTable.get() != this || !main->MessageTable) return;
    const RowStore* messages = &main->MessageTable->gridarray;
    // Nothing is done while both the message store and this grid are at the revisions seen last.
    // The store's address is compared too, because a different store could have the same revision
    // number.
    if (followedMessages_ == messages && followedMessagesRevision_ == messages->Revision() &&
        followedRevision_ == gridarray.Revision())
        return;
    const bool changed = UpdateMessages();
    followedMessages_ = messages;
    followedMessagesRevision_ = messages->Revision();
    // Read after UpdateMessages, so that the writes made there are not taken for a new change on
    // the next call.
    followedRevision_ = gridarray.Revision();
    if (changed && TableForm && TableForm->IsLoaded()) TableForm->Refresh();
}

bool CSequenceTable::ParameterMayNameNetlist(const QString& Command)
{
    // Rules out the types whose parameter is a number, a line or a message. A type outside these
    // three counts as one that may name a netlist.
    const qint16 type = CommandType(legacy::Trim(Command));
    return type != CSystemSequenceTable::NumberParameter && type != CSystemSequenceTable::LineParameter
           && type != CSystemSequenceTable::MessageParameter;
}

bool CSequenceTable::LineNamesNetlist(int row, const QString& name) const
{
    if (row < gridarray.LowerBound(1) || row > gridarray.UpperBound(1) || gridarray.ColumnCount() < 3) return false;
    const QString parameter = legacy::ToText(gridarray.Value(row, 2));
    // A blank parameter is ruled out before the names are compared, so a search for an empty name
    // finds no line. The type is looked up last, only for a line whose name matches.
    return !legacy::Trim(parameter).isEmpty() && modNames::SameName(parameter, name)
           && ParameterMayNameNetlist(legacy::ToText(gridarray.Value(row, 1)));
}

int CSequenceTable::FirstLineNaming(const QString& name) const
{
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (LineNamesNetlist(r, name)) return r;
    // 0 means that no line names the netlist.
    return 0;
}

void CSequenceTable::RenameNetlist(const QString& stOldNetlistName, const QString& stNewNetlistName)
{
    for (int r = 1; r <= gridarray.UpperBound(1); ++r)
        if (LineNamesNetlist(r, stOldNetlistName)) gridarray.SetValue(r, 2, stNewNetlistName);
    // The window shows the renamed parameters.
    if (TableForm) TableForm->Refresh();
}

bool CSequenceTable::NamesNetlist(const QString& Parameter)
{
    bool found = false;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        if (modNames::SameName(n->NetlistName(), QStringLiteral("MANUAL NETLISTS"))) {
            // Its manual netlists are the names, each spelt as its rows
            // spell it; the netlist itself is none.
            if (n->CodeTable && n->CodeTable->SpellsManualNetlist(Parameter)) found = true;
        } else if (modNames::SameName(n->NetlistName(), Parameter)) {
            return true;
        }
    }
    return found;
}

QStringList CSequenceTable::NetlistsNotHeld() const
{
    QStringList out;
    if (gridarray.ColumnCount() < 3) return out;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        const qint16 type = CommandType(legacy::Trim(legacy::ToText(gridarray.Value(r, 1))));
        if (type != CSystemSequenceTable::NetlistParameter && type != CSystemSequenceTable::AutoNetlistParameter)
            continue;
        const QString parameter = legacy::Trim(legacy::ToText(gridarray.Value(r, 2)));
        // "THIS" and "PATTERN..." are placeholders, taken or refused by a
        // rule of their own (CheckParameter), never netlist names.
        const QString upper = legacy::UCase(parameter);
        // The search in out keeps the list free of repeats: an unknown name used on ten lines is
        // listed once, as the first of them spells it.
        if (parameter.isEmpty() || upper == QLatin1String("THIS") || upper.contains(QLatin1String("PATTERN")) ||
            NamesNetlist(parameter) || modNames::IndexOfName(out, parameter) >= 0)
            continue;
        out << parameter;
    }
    return out;
}

namespace {
// The check of a netlist parameter that holds "PATTERN": "" when the number
// after it (from the eighth character on) rounds to 1.
QString PatternNumberError(const QString& Parameter)
{
    // "PATTERN1.4" leaves "1.4", which rounds to 1 and passes. "PATTERN1.5" leaves a half, which
    // rounds to the even 2 and is refused.
    const QString rest = Parameter.mid(7);
    if (rest.isEmpty())
        return QStringLiteral("Valid entry is") + QStringLiteral(" 'Pattern' ") +
               QStringLiteral(" followed by the number 1.");
    const std::optional<double> number = numbers::Read(rest, numbers::Real);
    if (number && legacy::RoundHalfEven(*number) == 1.0) return QString();
    return QStringLiteral("Pattern number must be 1.");
}
}  // namespace

bool CSequenceTable::IsPatternPlaceholder(const QString& Parameter)
{
    const QString upper = legacy::UCase(Parameter);
    if (upper == QLatin1String("THIS")) return true;
    // The number decides as well: "PATTERN1" is a placeholder, "PATTERN2" is not.
    return upper.contains(QLatin1String("PATTERN")) && PatternNumberError(Parameter).isEmpty();
}

bool CSequenceTable::TakesNoParameter(qint16 type)
{
    return type == CSystemSequenceTable::NoParameter || type == CSystemSequenceTable::ExpandedMacro;
}

QString CSequenceTable::NoParameterText() { return QStringLiteral("This command takes no parameter."); }

QString CSequenceTable::CheckParameter(const QString& Command, const QString& Parameter)
{
    const qint16 type = CommandType(Command);
    if (TakesNoParameter(type)) return legacy::Trim(Parameter).isEmpty() ? QString() : NoParameterText();
    switch (type) {
    case CSystemSequenceTable::NetlistParameter:
    case CSystemSequenceTable::AutoNetlistParameter: {
        const QString upper = legacy::UCase(Parameter);
        // Tested before the other cases, so an entry that contains PATTERN is judged by its number
        // alone and is not looked up as a netlist name.
        if (upper.contains(QLatin1String("PATTERN"))) return PatternNumberError(Parameter);
        if (upper == QLatin1String("THIS")) return QString();
        return NamesNetlist(Parameter) ? QString() : QStringLiteral("Enter Valid Netlist name");
    }
    case CSystemSequenceTable::LabelMacro:
        return legacy::Trim(Parameter).isEmpty() ? QStringLiteral("Enter Parameter Value") : QString();
    case CSystemSequenceTable::NumberParameter:
    case CSystemSequenceTable::LineParameter:
    case CSystemSequenceTable::MessageParameter: {
        const CSystemSequenceTable* list = CommandList();
        const auto bound = [&](const QString& text) {
            // A bound that cannot be read counts as 0. Without a command list both bounds are 0,
            // and 0 is then the only number accepted.
            const std::optional<double> v = numbers::Read(text, numbers::SignedWhole);
            return v ? *v : 0.0;
        };
        const double low = list ? bound(list->GetCommandLowValue(Command)) : 0.0;
        const double high = list ? bound(list->GetCommandHighValue(Command)) : 0.0;
        // Digits, as the window's keys type them for these commands.
        if (modGlobals::IsShortNumber(Parameter)) {
            const std::optional<qint64> value = numbers::ReadWhole(Parameter);
            // Both bounds are included. With 1 and 50, "50" passes, while "0" and "51" get the
            // message that states the range.
            if (value && double(*value) >= low && double(*value) <= high) return QString();
        }
        return QStringLiteral("Enter a Numeric Value From ") + legacy::NumberToText(low) + QStringLiteral(" to ") +
               legacy::NumberToText(high);
    }
    default:
        return QString();
    }
}

namespace {
// The command type of a line as the command list of "MAIN" gives it.
int LineCommandType(const QString& command)
{
    const CSystemSequenceTable* list = CommandList();
    return list ? list->GetCommandType(command) : -1;
}

// "GOTO 9": the command and parameter of a line of the store.
QString CommandText(const RowStore& rows, int position)
{
    // position counts from 1, whatever the lower bound of the store is.
    const int r = rows.LowerBound(1) + position - 1;
    return legacy::Trim(legacy::ToText(rows.Value(r, 1))) + QLatin1Char(' ') +
           legacy::Trim(legacy::ToText(rows.Value(r, 2)));
}


}  // namespace

void CSequenceTable::NumberLinesByPlace() { NumberLinesByPlace(gridarray); }

QList<int> CSequenceTable::NumberLinesByPlace(RowStore& rows, bool tell)
{
    // The returned lines are those whose branch could not be matched to one line. With tell false
    // they are only returned, not reported.
    const QList<int> named = modGridSupport::NumberLinesByPlace(rows, LineCommandType);
    if (tell)
        for (const int line : named) refusedrows::Refuse(CNetList::GetTableName(tblSequence), NumberedByPlaceText(rows, line));
    return named;
}

QString CSequenceTable::NumberedByPlaceText(const RowStore& rows, int line)
{
    return QStringLiteral("Line %1.").arg(NumberedByPlaceWords(LineText(rows, line)));
}

QString CSequenceTable::LineText(const RowStore& rows, int line)
{
    return QStringLiteral("%1 (%2)").arg(QString::number(line), CommandText(rows, line));
}

QString CSequenceTable::BranchToNoLineWords(const QString& line)
{
    return QStringLiteral("%1 branches to a line the sequence does not have; it is kept as it is").arg(line);
}

QString CSequenceTable::NumberedByPlaceWords(const QString& line, bool repeated)
{
    return QStringLiteral("%1 branches to a line number %2; the lines are numbered by their places and its branch is "
                          "kept as it was")
        .arg(line, repeated ? QStringLiteral("more than one line carried") : QStringLiteral("no line carried"));
}

void CSequenceTable::RemoveLines(const std::vector<int>& positions)
{
    if (positions.empty()) return;
    const QList<int> leaving(positions.begin(), positions.end());
    // The lines as they were, for the words.
    QStringList was;
    for (int line = 1; line <= gridarray.RowCount(); ++line) was << CommandText(gridarray, line);
    QList<int> noLineAfter;
    // This has to run while the leaving rows are still there: the function takes a line's number
    // from its place, and deleting first would shift the places that branches name. keepNowhere is
    // false, so targets past the end are lowered too.
    const QList<int> lost = modGridSupport::RenumberBeforeRemoval(gridarray, leaving, LineCommandType, false, &noLineAfter);
    std::vector<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Deleting from the highest line down keeps the places still to be deleted valid. Repeats had
    // to go first, as a second delete at the same place would take the line that moved up.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) gridarray.DeleteRow(gridarray.LowerBound(1) + *it - 1);
    // Named by the line it is now, its branch as it was, and the line it
    // now names.
    for (qsizetype i = 0; i < lost.size(); ++i) {
        const int now = lost[i] - int(std::lower_bound(sorted.begin(), sorted.end(), lost[i]) - sorted.begin());
        // 0 selects the wording for a branch that names no line. Otherwise the new target is read
        // back from the row at its present place.
        const int nowNames =
            noLineAfter.contains(lost[i])
                ? 0
                : int(numbers::ReadWhole(legacy::ToText(gridarray.Value(gridarray.LowerBound(1) + now - 1, 2)))
                          .value_or(0));
        refusedrows::Refuse(CNetList::GetTableName(tblSequence),
                            QStringLiteral("Line %1 (%2) branched to a line left out: %3.")
                                .arg(QString::number(now), was.value(lost[i] - 1),
                                     modGridSupport::LeftOutBranchFate(nowNames)));
    }
}

namespace modGridSupport {

void RenumberSequenceLines(RowStore& rows, int b, int delta, const std::function<int(const QString&)>& commandType)
{
    // Handles one line in or out at a time; another delta changes nothing.
    if (rows.ColumnCount() < 3 || rows.RowCount() < 1 || (delta != 1 && delta != -1)) return;
    // A removal has to be passed in before row b is deleted, whereas an insert is handled once the
    // new row is in place.
    if (delta < 0) {
        RenumberBeforeRemoval(rows, {b}, commandType);
        return;
    }
    const int lower = rows.LowerBound(1);
    const int upper = rows.UpperBound(1);
    // Line numbers: after an insert every row from b on carries its own number.
    for (int i = std::max(lower + b - 1, lower); i <= upper; ++i) rows.SetValue(i, 0, i - lower + 1);
    // Branch targets follow the lines they name. A target at the top of
    // the range names no line (the sequence holds fewer): it stays, where
    // one more would be a line no sequence holds.
    for (int i = lower; i <= upper; ++i) {
        // Only commands of type 3 are treated as branches. After an insert at b = 3, GOTO 3
        // becomes GOTO 4 and GOTO 2 stays.
        if (!commandType || commandType(legacy::Trim(legacy::ToText(rows.Value(i, 1)))) != 3) continue;
        const QString p = legacy::ToText(rows.Value(i, 2));
        if (!modGlobals::IsShortNumber(p)) continue;
        const std::optional<qint64> target = numbers::ReadWhole(p);
        if (target && *target >= b && *target < CSequenceTable::MaxCommands)
            rows.SetValue(i, 2, QString::number(*target + 1));
    }
}

QString LeftOutBranchFate(int nowNames, const QString& storedAs)
{
    // A positive nowNames takes precedence; storedAs matters only when no line is left to branch
    // to.
    if (nowNames > 0) return QStringLiteral("it now branches to line %1, the line after it").arg(nowNames);
    if (!storedAs.isEmpty())
        return QStringLiteral("no line follows it, so the branch names no line; it is stored as %1").arg(storedAs);
    return QStringLiteral("no line follows it, so the branch is kept as it was and names no line");
}

// Call this while the rows are still in place. The returned lines, and those appended to
// noLineAfter, are numbers from before the removal.
QList<int> RenumberBeforeRemoval(RowStore& rows, QList<int> lines, const std::function<int(const QString&)>& commandType,
                                 bool keepNowhere, QList<int>* noLineAfter)
{
    QList<int> named;
    if (rows.ColumnCount() < 3 || rows.RowCount() < 1 || lines.isEmpty()) return named;
    // The binary searches below need sorted lines, and a repeated line would be counted twice in a
    // shift.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // The leaving lines below a line or target.
    const auto below = [&lines](double line) {
        // Compared as double, because a target is a qint64 and narrowing it to int could change
        // it. With 2 and 4 leaving, below(5) is 2 and below(4) is 1.
        return int(std::lower_bound(lines.cbegin(), lines.cend(), line,
                                    [](int leaving, double value) { return leaving < value; }) -
                   lines.cbegin());
    };
    const auto leaves = [&lines](double line) {
        return std::binary_search(lines.cbegin(), lines.cend(), line,
                                  [](double a, double b) { return a < b; });
    };
    const int lower = rows.LowerBound(1);
    const int upper = rows.UpperBound(1);
    // The lines the removal leaves.
    const int count = upper - lower + 1;
    // Leaving lines outside 1 to count match no row, so they are not subtracted.
    const int staying =
        count - int(std::count_if(lines.cbegin(), lines.cend(), [count](int l) { return l >= 1 && l <= count; }));
    // Line numbers: each row that stays the number it will carry.
    for (int i = lower; i <= upper; ++i) {
        const int line = i - lower + 1;
        if (leaves(line)) continue;
        if (const int shift = below(line)) rows.SetValue(i, 0, line - shift);
    }
    // Branch targets follow the lines they name.
    for (int i = lower; i <= upper; ++i) {
        const int line = i - lower + 1;
        if (leaves(line)) continue;
        if (!commandType || commandType(legacy::Trim(legacy::ToText(rows.Value(i, 1)))) != 3) continue;
        const QString p = legacy::ToText(rows.Value(i, 2));
        if (!modGlobals::IsShortNumber(p)) continue;
        const std::optional<qint64> target = numbers::ReadWhole(p);
        if (!target) continue;
        // With keepNowhere a target past the last line stays as written; otherwise it is lowered
        // by the lines that leave below it.
        if (keepNowhere && *target > upper - lower + 1) continue;
        const int shift = below(double(*target));
        if (leaves(double(*target))) {
            named << line;
            // No line stays from the target on: the branch is kept as
            // written, naming no line.
            if (*target - shift > staying) {
                // Of six lines with 5 and 6 leaving, four stay. GOTO 5 has no leaving line below
                // it, and 5 is more than 4, so it ends here unchanged.
                if (noLineAfter) *noLineAfter << line;
                continue;
            }
        }
        if (shift) rows.SetValue(i, 2, QString::number(*target - shift));
    }
    return named;
}

// Works in two passes: the first records the place of each stored number, the second overwrites
// the numbers. In a single pass a branch could no longer find a line that had already been
// renumbered.
QList<int> NumberLinesByPlace(RowStore& rows, const std::function<int(const QString&)>& commandType)
{
    QList<int> named;
    if (rows.ColumnCount() < 3 || rows.RowCount() < 1) return named;
    const int lower = rows.LowerBound(1);
    const int upper = rows.UpperBound(1);
    // The place of each number, and the numbers more than one line carries.
    QHash<qint64, int> placeOf;
    QSet<qint64> twice;
    bool byPlace = true;
    // A line number the program stored, or digits written as text.
    const auto wholeNumber = [](const QVariant& v) -> std::optional<qint64> {
        const std::optional<double> d = numbers::ReadValue(v, numbers::SignedWhole);
        // A fraction or a size above 1e15 is no line number. Up to that limit a double holds whole
        // numbers exactly and the cast to qint64 cannot overflow.
        if (!d || *d != std::floor(*d) || std::fabs(*d) > 1e15) return std::nullopt;
        return qint64(*d);
    };
    for (int i = lower; i <= upper; ++i) {
        const int line = i - lower + 1;
        const std::optional<qint64> number = wholeNumber(rows.Value(i, 0));
        if (!number || *number != line) byPlace = false;
        if (!number) continue;
        // The first place stays recorded, but twice bars the number as a target later, since it
        // does not tell which line is meant.
        if (placeOf.contains(*number)) twice.insert(*number);
        else placeOf.insert(*number, line);
    }
    // With the lines already numbered 1, 2, 3 and so on, nothing is written and no branch is
    // reported, not even one to a line that does not exist.
    if (byPlace) return named;
    for (int i = lower; i <= upper; ++i) {
        const int line = i - lower + 1;
        rows.SetValue(i, 0, line);
        if (!commandType || commandType(legacy::Trim(legacy::ToText(rows.Value(i, 1)))) != 3) continue;
        const QString p = legacy::ToText(rows.Value(i, 2));
        if (legacy::Trim(p).isEmpty() || !modGlobals::IsShortNumber(p)) continue;
        const std::optional<qint64> target = wholeNumber(p);
        // A target below 1 is kept as written and not reported.
        if (target && *target < 1) continue;
        // With lines numbered 10, 20 and 30, GOTO 30 becomes GOTO 3, while GOTO 25 is kept and its
        // line returned. With 10, 10 and 20, GOTO 10 is kept and returned in the same way.
        if (!target || !placeOf.contains(*target) || twice.contains(*target)) {
            named << line;
            continue;
        }
        if (placeOf.value(*target) != *target) rows.SetValue(i, 2, QString::number(placeOf.value(*target)));
    }
    return named;
}

}  // namespace modGridSupport
