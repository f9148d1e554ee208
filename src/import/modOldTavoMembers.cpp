// The program-wide members of MAIN: sequence, messages, label messages, test
// parameters and colours.
#include "import/modOldTavo.h"
#include "import/modOldTavoSupport.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/FileLimits.h"
#include "programfile/modFileManagement.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace modOldTavo {

namespace {

CNetList& Main() { return *modGlobals::g().MainNetlist; }

// The columns of MAIN's tables a member's line fills.
constexpr int kSequenceParameter = 2;
constexpr int kMessageNumber = 0;
constexpr int kMessageText = 1;
constexpr int kColorId = 0;
constexpr int kColorName = 1;

// A text of a line as the keys of column col of table would have typed it.
QString Entered(const CTable& table, int col, const QString& text)
{
    const CFieldDef* rule = table.FieldDef(col);
    return rule ? rule->Entered(text) : text;
}

void NoteDropped(const QString& path, int lines, const QString& why)
{
    if (lines > 0)
        state().DroppedLines << QStringLiteral("%1: %2 line(s) %3").arg(MemberName(path), QString::number(lines), why);
}

// Opens the member stem + extension after setting the progress value; false
// when it cannot be read.
bool OpenMember(const QString& stem, const QString& extension, int progress, QStringList& lines)
{
    auto& s = state();
    s.MemberPath = FindMember(stem, extension);
    if (s.MemberPath.isEmpty()) s.MemberPath = stem + extension;
    SetProgress(progress);
    return ReadMemberLines(s.MemberPath, lines);
}

void Split(QString line)
{
    auto& s = state();
    try {
        s.FieldCount = SplitFields(line, s.Fields, false);
    } catch (const FieldLimitError&) {
        // The first 21 fields are kept.
    }
}

// The value of a test-parameter line (leading blanks removed) when it is a
// number a single-precision value holds.
std::optional<double> SingleValue(const QString& line)
{
    const auto v = legacy::ToDouble(QVariant(legacy::LTrim(line)));
    if (!v || !std::isfinite(*v) || std::fabs(*v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return v;
}

}  // namespace

void ImportOldSequence(const QString& stem, const QString& baseName)
{
    auto& s = state();
    QStringList lines;
    if (!OpenMember(stem, QStringLiteral(".sqf"), 1, lines)) return;
    CSequenceTable& table = *Main().SequenceTable;
    const CSystemSequenceTable& list = *Main().SequenceListTable;
    constexpr int MaxLines = 32767;
    if (lines.size() > MaxLines)
        NoteDropped(s.MemberPath, int(lines.size()) - MaxLines, QStringLiteral("beyond line 32767 not imported"));
    const int count = int(std::min<qsizetype>(lines.size(), MaxLines));
    // Every line in member order, those left out included: the branch
    // targets name lines by their place, and follow the lines that stay as
    // they do when lines are deleted in the sequence window.
    RowStore work;
    if (count > 0) work.ReDim(1, count, 0, 2);
    QList<int> leftOut;
    QStringList targets;
    s.WorkCount = 1;
    for (int i = 0; i < count; ++i) {
        Split(lines[i]);
        const qint32 lineNumber = s.WorkCount++;
        const qint16 type = list.GetCommandType(s.Fields[0]);
        QString param;
        if (type == 2 || type == 5) {
            param = legacy::RTrim(s.Fields[1]).compare(baseName, Qt::CaseInsensitive) == 0 ? QStringLiteral("MAIN")
                                                                                          : s.Fields[1];
        } else if (type != 0 && type != 6) {
            param = s.Fields[1];
        }
        param = Entered(table, kSequenceParameter, param);
        work.SetValue(lineNumber, 0, lineNumber);
        work.SetValue(lineNumber, 1, s.Fields[0]);
        work.SetValue(lineNumber, 2, param);
        targets << param;
        if (type == -1) {
            if (!s.Fields[0].isEmpty())
                s.UnknownCommands << MemberName(s.MemberPath) + QStringLiteral(" line ") + QString::number(i + 1) +
                                         QStringLiteral(": ") + s.Fields[0];
            leftOut << lineNumber;
        } else if (!KeepText(legacy::Trim(param), s.MemberPath, i + 1) ||
                   !ColumnTakes(table, kSequenceParameter, param, s.MemberPath, i + 1)) {
            leftOut << lineNumber;
        }
    }
    const auto commandType = [&list](const QString& command) { return int(list.GetCommandType(command)); };
    for (const int line : modGridSupport::RenumberBeforeRemoval(work, leftOut, commandType))
        s.LostBranches << MemberName(s.MemberPath) + QStringLiteral(" line ") + QString::number(line) +
                              QStringLiteral(": ") + legacy::ToText(work.Value(line, 1)) + QLatin1Char(' ') +
                              legacy::Trim(targets[line - 1]);
    QList<bool> left(count + 1, false);
    for (const int line : leftOut) left[line] = true;
    s.RecordCount = 1;
    table.ReDimGrid(1025, table.gridColumns);
    for (int line = 1; line <= count; ++line) {
        if (left[line]) continue;
        const qint16 number = qint16(work.Value(line, 0).toInt());
        if (table.AddRecord_v1(s.RecordCount, number, legacy::ToText(work.Value(line, 1)),
                               legacy::ToText(work.Value(line, 2)), QString(), QString(), number, 0))
            ++s.RecordCount;
        ShowRecordStatus(QStringLiteral("Sequence"), s.RecordCount);
    }
    table.ReDimGrid(qint16(s.RecordCount - 1), table.gridColumns);
}

void ImportOldMessages(const QString& stem)
{
    auto& s = state();
    QStringList lines;
    if (!OpenMember(stem, QStringLiteral(".mes"), 2, lines)) return;
    CMessageTable& table = *Main().MessageTable;
    s.RecordCount = 1;
    s.NextSequence = 10;
    table.ReDimGrid(1025, table.gridColumns);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        s.FieldText = NextField(line, false);
        const auto number = legacy::TryCLng(QVariant(s.FieldText));
        if (!number || !programfile::IntegerFits(*number)) {
            NoteBadNumber(s.MemberPath, i + 1);
            continue;
        }
        if (!KeepText(legacy::Trim(line), s.MemberPath, i + 1)) continue;
        // A number beyond the table's limit is refused by the table in its own
        // words; one within it meets the column's rule.
        const QString text = Entered(table, kMessageText, line);
        if ((*number <= CMessageTable::MaxMessages &&
             !ColumnTakes(table, kMessageNumber, s.FieldText, s.MemberPath, i + 1)) ||
            !ColumnTakes(table, kMessageText, text, s.MemberPath, i + 1))
            continue;
        const qint32 sequence = s.NextSequence;
        s.NextSequence += 10;
        if (table.AddRecord_v1(s.RecordCount, *number, text, sequence, 0)) ++s.RecordCount;
        ShowRecordStatus(QStringLiteral("Message"), s.RecordCount);
    }
    table.ReDimGrid(qint16(s.RecordCount - 1), table.gridColumns);
}

void ImportOldLabelMessages(const QString& stem, bool second)
{
    auto& s = state();
    QStringList lines;
    if (!OpenMember(stem, second ? QStringLiteral(".mm2") : QStringLiteral(".mm1"), 8, lines)) return;
    CMessageTable& table = *Main().MessageTable;
    RowStore& store = second ? table.plabel2array : table.plabelarray;
    constexpr int Rows = 20;
    s.RecordCount = 0;
    s.NextSequence = 10;
    store.ReDim(1, Rows, 0, table.gridColumns - 1);
    for (int i = 0; i < lines.size(); ++i) {
        ++s.RecordCount;
        if (s.RecordCount > Rows) {
            NoteDropped(s.MemberPath, int(lines.size()) - i,
                        QStringLiteral("beyond the 20th label message not imported"));
            break;
        }
        QString line = lines[i];
        s.FieldText = NextField(line, false);
        const auto number = legacy::TryCLng(QVariant(s.FieldText));
        const qint32 sequence = s.NextSequence;
        s.NextSequence += 10;
        if (!number || !programfile::IntegerFits(*number)) {
            NoteBadNumber(s.MemberPath, i + 1);
            continue;
        }
        if (!KeepText(legacy::Trim(line), s.MemberPath, i + 1)) continue;
        // A label message is a message text, held to that column's rule.
        const QString text = Entered(table, kMessageText, line);
        if (!ColumnTakes(table, kMessageText, text, s.MemberPath, i + 1)) continue;
        if (second) table.AddPLabel2Record_V1(s.RecordCount, *number, text, sequence, 0);
        else table.AddPLabelRecord_V1(s.RecordCount, *number, text, sequence, 0);
        ShowRecordStatus(QStringLiteral("PLabel Message"), s.RecordCount);
    }
}

void ImportOldTestParameters(const QString& stem)
{
    auto& s = state();
    auto& g = modGlobals::g();
    s.RecordCount = 0;
    QStringList lines;
    if (!OpenMember(stem, QStringLiteral(".par"), 12, lines)) {
        ports::MsgBox(QStringLiteral("Test Parameter Table Not Found"), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Warning"));
        return;
    }
    constexpr int Rows = 15;
    CTestParameterTable& table = *Main().TestParameterTable;
    table.ReDimGrid(Rows, table.gridColumns);
    int next = 0;
    auto readLine = [&]() { return next < lines.size() ? lines[next++] : QString(); };
    auto atEnd = [&]() { return next >= lines.size(); };
    const char* head[] = {"TestVoltage", nullptr, "Threshold", "TestCurrent", nullptr};
    for (const char* name : head) {
        if (atEnd()) break;
        const QString line = readLine();
        if (!name) continue;
        // A setting is a number: a line that is none is left out.
        if (!KeepText(legacy::LTrim(line), s.MemberPath, next)) continue;
        if (!SingleValue(line)) NoteBadNumber(s.MemberPath, next);
        else g.ParamList->SetVal(QString::fromLatin1(name), legacy::LTrim(line));
    }
    while (!atEnd()) {
        const int first = next + 1;
        const QString drive = readLine();
        ++s.RecordCount;
        const QString threshold2 = readLine();
        const QString threshold1 = readLine();
        const QString sink = readLine();
        readLine();
        if (s.RecordCount > Rows) {
            NoteDropped(s.MemberPath, int(lines.size()) - first + 1, QStringLiteral("beyond the 15th record not imported"));
            s.RecordCount = Rows;
            break;
        }
        const auto d = SingleValue(drive);
        const auto t2 = SingleValue(threshold2);
        const auto t1 = SingleValue(threshold1);
        const auto c = SingleValue(sink);
        if (!d || !t2 || !t1 || !c) {
            NoteBadNumber(s.MemberPath, first);
            continue;
        }
        table.AddRecord_v1(s.RecordCount, qint16(s.RecordCount), *d, *c, *t1, *t2, s.RecordCount - 1, 0);
    }
    for (qint32 i = s.RecordCount + 1; i <= Rows; ++i) table.AddRecord_v1(i, qint16(i - 1), 0, 0, 0, 0, i - 1, 0);
}

void ImportOldColors(const QString& archivePath)
{
    auto& s = state();
    const QString stem = s.WorkFolder + QLatin1Char('/') + modFileManagement::GetBaseName(archivePath);
    s.MemberPath = FindMember(stem, QStringLiteral(".col"));
    QStringList lines;
    if (!s.MemberPath.isEmpty() && !ReadMemberLines(s.MemberPath, lines)) {
        NoteUnread(s.MemberPath);
        lines.clear();
    }
    CColorTable& table = *Main().ColorTable;
    table.ReDimGrid(129, table.gridColumns);
    qint32 row = 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype p = line.indexOf(QLatin1Char(' '));
        const auto id = p < 0 ? std::nullopt : legacy::TryCInt(QVariant(line.mid(p + 1)));
        if (!id) {
            // The colours end at a line they cannot read.
            NoteBadNumber(s.MemberPath, i + 1);
            NoteDropped(s.MemberPath, int(lines.size()) - i - 1, QStringLiteral("after it not imported"));
            break;
        }
        if (!KeepText(legacy::Trim(line.left(p)), s.MemberPath, i + 1)) continue;
        const QString name = Entered(table, kColorName, line.left(p));
        if (!ColumnTakes(table, kColorId, line.mid(p + 1), s.MemberPath, i + 1) ||
            !ColumnTakes(table, kColorName, name, s.MemberPath, i + 1))
            continue;
        if (table.AddRecord_v1(row, *id, name, 0, 0)) ++row;
    }
    table.ReDimGrid(qint16(row - 1), table.gridColumns);
}

}  // namespace modOldTavo
