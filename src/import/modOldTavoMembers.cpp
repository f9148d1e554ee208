// The program-wide members of MAIN: sequence, messages, label messages, test
// parameters and colours.
#include "import/modOldTavo.h"
#include "import/modOldTavoSupport.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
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

// The columns of MAIN's tables a member's line fills with a number.
constexpr int kMessageNumber = 0;
constexpr int kColorId = 0;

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

// The rows a member's table is sized to hold while it is read: one a line,
// up to the most rows a table of a program file carries.
qint16 RowsHeld(const QStringList& lines)
{
    return qint16(std::min<qsizetype>(lines.size(), programfile::MaxRecordRows));
}

// A member whose lines held fill the most rows a table carries: the lines
// from line (from 1) on are not imported, and named.
void NoteRowsBeyondTable(const QString& path, const QStringList& lines, int line)
{
    NoteDropped(path, int(lines.size()) - line + 1,
                QStringLiteral("from line %1 on not imported (a table holds at most %2 rows)")
                    .arg(QString::number(line), QString::number(programfile::MaxRecordRows)));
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
    // Every line in member order, those left out among them: the admission
    // takes them out together with the lines it refuses, in one removal, so
    // that the branch targets (which name lines by their place) follow the
    // lines that stay as they do when lines are deleted in the sequence
    // window, and a branch kept names the line the member wrote. The table's
    // limit counts the lines kept: the admission refuses those kept past it
    // in its words, once it knows which lines it refuses for their values.
    table.ReDimGrid(qint16(count), table.gridColumns);
    std::vector<int> leftOut;
    int kept = 0;
    int held = 0;
    for (int i = 0; i < count; ++i) {
        Split(lines[i]);
        const qint32 lineNumber = i + 1;
        const qint16 type = list.GetCommandType(s.Fields[0]);
        QString param;
        if (type == 2 || type == 5) {
            param = legacy::RTrim(s.Fields[1]).compare(baseName, Qt::CaseInsensitive) == 0 ? QStringLiteral("MAIN")
                                                                                          : s.Fields[1];
        } else if (type != 0 && type != 6) {
            param = s.Fields[1];
        }
        bool left = false;
        if (type == -1) {
            if (!s.Fields[0].isEmpty())
                s.UnknownCommands << MemberName(s.MemberPath) + QStringLiteral(" line ") + QString::number(lineNumber) +
                                         QStringLiteral(": ") + s.Fields[0];
            left = true;
        } else if (!KeepText(legacy::Trim(param), s.MemberPath, lineNumber)) {
            left = true;
        }
        ++held;
        table.StoreLine(held, qint16(held), s.Fields[0], param, QString(), held, 0);
        NoteRow(table.gridarray, held, LineName(s.MemberPath, lineNumber));
        if (left) leftOut.push_back(held);
        else ++kept;
        ShowRecordStatus(QStringLiteral("Sequence"), kept);
    }
    table.ReDimGrid(qint16(held), table.gridColumns);
    s.LeftOut[&table.gridarray] = leftOut;
}

void ImportOldMessages(const QString& stem)
{
    auto& s = state();
    QStringList lines;
    if (!OpenMember(stem, QStringLiteral(".mes"), 2, lines)) return;
    CMessageTable& table = *Main().MessageTable;
    s.RecordCount = 1;
    s.NextSequence = 10;
    // Every line read is held: the number as written meets its column's rule
    // at the end, and the table's limit counts the lines the admission keeps.
    table.ReDimGrid(RowsHeld(lines), table.gridColumns);
    for (int i = 0; i < lines.size(); ++i) {
        if (s.RecordCount > programfile::MaxRecordRows) {
            NoteRowsBeyondTable(s.MemberPath, lines, i + 1);
            break;
        }
        QString line = lines[i];
        s.FieldText = NextField(line, false);
        const auto number = legacy::TryCLng(QVariant(s.FieldText));
        if (!number || !programfile::IntegerFits(*number)) {
            NoteBadNumber(s.MemberPath, i + 1);
            continue;
        }
        if (!KeepText(legacy::Trim(line), s.MemberPath, i + 1)) continue;
        const std::optional<qint64> written = numbers::ReadWhole(s.FieldText, true);
        const qint32 sequence = s.NextSequence;
        s.NextSequence += 10;
        table.StoreRecord(s.RecordCount, written ? qint32(*number) : 0, line, sequence, 0);
        table.gridarray.SetValue(s.RecordCount, kMessageNumber, s.FieldText);
        NoteRow(table.gridarray, s.RecordCount, LineName(s.MemberPath, i + 1));
        ++s.RecordCount;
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
        // A label message is a message: its number and text meet the
        // message columns' rules at the end.
        if (second) table.AddPLabel2Record_V1(s.RecordCount, 0, line, sequence, 0);
        else table.AddPLabelRecord_V1(s.RecordCount, 0, line, sequence, 0);
        store.SetValue(s.RecordCount, kMessageNumber, s.FieldText);
        NoteRow(store, s.RecordCount, LineName(s.MemberPath, i + 1));
        ShowRecordStatus(QStringLiteral("PLabel Message"), s.RecordCount);
    }
}

void ImportOldTestParameters(const QString& stem)
{
    auto& s = state();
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
    // The test settings, each as the line writes it: the admission holds
    // it to its box of the File Settings at the end.
    const char* head[] = {"TestVoltage", nullptr, "Threshold", "TestCurrent", nullptr};
    for (const char* name : head) {
        if (atEnd()) {
            // A setting the member does not give keeps the program's value.
            ++next;
            if (name)
                s.SettingsNotGiven << QStringLiteral("%1 (%2)").arg(QLatin1String(name), LineName(s.MemberPath, next));
            continue;
        }
        const QString line = readLine();
        if (!name) continue;
        if (!KeepText(legacy::LTrim(line), s.MemberPath, next)) continue;
        s.Settings.push_back({QString::fromLatin1(name), legacy::Trim(line), LineName(s.MemberPath, next)});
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
        // The values as the lines write them, each held to its column's
        // rule at the end; a record the rules refuse leaves its set empty.
        const QString values[] = {drive, sink, threshold1, threshold2};
        if (!std::all_of(std::begin(values), std::end(values), [&](const QString& v) {
                return KeepText(legacy::Trim(v), s.MemberPath, first);
            }))
            continue;
        table.AddRecord_v1(s.RecordCount, qint16(s.RecordCount), 0, 0, 0, 0, s.RecordCount - 1, 0);
        for (int col = 1; col <= 4; ++col) table.gridarray.SetValue(s.RecordCount, col, legacy::Trim(values[col - 1]));
        NoteRow(table.gridarray, s.RecordCount, LineName(s.MemberPath, first));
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
    // Every line read is held: the table's limit counts the lines the
    // admission keeps.
    table.ReDimGrid(RowsHeld(lines), table.gridColumns);
    qint32 row = 1;
    for (int i = 0; i < lines.size(); ++i) {
        if (row > programfile::MaxRecordRows) {
            NoteRowsBeyondTable(s.MemberPath, lines, i + 1);
            break;
        }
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
        // The number as written meets its column's rule at the end.
        table.StoreRecord(row, 0, line.left(p), 0, 0);
        table.gridarray.SetValue(row, kColorId, line.mid(p + 1));
        NoteRow(table.gridarray, row, LineName(s.MemberPath, i + 1));
        ++row;
    }
    table.ReDimGrid(qint16(row - 1), table.gridColumns);
}

}  // namespace modOldTavo
