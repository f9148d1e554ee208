// The member files of one netlist (connectors, switches, groups, fixture,
// wires, splices, pins, components, reversible pairs), the conversion of
// ".wep" files and the manual-netlist files.
#include "import/modOldTavo.h"
#include "import/modOldTavoSupport.h"

#include "model/CCodeTable.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/archive/ZipArchive.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlistNames.h"
#include "programfile/modNetlists.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace modOldTavo {

namespace {

// The most rows a table takes during the import.
constexpr qint32 MaxRows = 5000;

CNetList& Current() { return *modGlobals::g().CurrentNetlist; }

QString& F(int i) { return state().Fields[size_t(i)]; }

// A number field of the line being read, as it writes it (NumberField).
std::optional<QString> Number(const QString& field) { return NumberField(field, state().MemberPath, state().LineNumber); }

// A count of the connector file, a whole number as its keys type it; one
// below 0 (the connector file of a ".wep" writes -1) or an empty field
// counts none. Nothing for a count that is no such number.
std::optional<qint64> Count(const QString& field)
{
    if (legacy::Trim(field).isEmpty()) return 0;
    const std::optional<qint64> n = numbers::ReadWhole(field, true);
    if (!n) return std::nullopt;
    return std::max<qint64>(*n, 0);
}

bool RowEmpty(const RowStore& store, int row)
{
    for (int c = store.LowerBound(2); c <= store.UpperBound(2); ++c)
        if (store.Value(row, c).isValid()) return false;
    return true;
}

// Whether line lineNumber of the member at path left a row at row of table:
// one a program file cannot hold is emptied and named; a line that gave no
// row (a number that does not read) leaves none, and the next line takes its
// row. A row kept is named by its line for the admission at the import's
// end, which holds it to its columns' rules.
bool RowKept(CTable& table, int row, const QString& path, qint32 lineNumber)
{
    KeepRowWithinFileLimits(table.gridarray, row, path, lineNumber);
    if (RowEmpty(table.gridarray, row)) return false;
    NoteRow(table.gridarray, row, LineName(path, lineNumber));
    return true;
}

void NoteDroppedRows(const QString& path, int lines)
{
    state().DroppedLines << QStringLiteral("%1: %2 line(s) beyond row %3 not imported")
                                .arg(MemberName(path), QString::number(lines), QString::number(MaxRows));
}

// The common frame of one member file: reads its lines into the table, one
// row per line, through perLine (which writes row RecordCount with the
// sequence value given). progress < 0: no progress value. False when the
// member cannot be read (the table is then unchanged).
template <class PerLine>
bool ReadMember(const QString& stem, const QString& extension, CTable& table, int progress, const QString& statusName,
                PerLine perLine, bool (*open)(const QString&, QStringList&) = ReadMemberLines)
{
    auto& s = state();
    s.MemberPath = FindMember(stem, extension);
    if (s.MemberPath.isEmpty()) s.MemberPath = stem + extension;
    if (progress >= 0) SetProgress(progress);
    QStringList lines;
    if (!open(s.MemberPath, lines)) return false;
    s.RecordCount = 0;
    s.NextSequence = 10;
    table.ReDimGrid(qint16(MaxRows), table.gridColumns);
    s.RowSettings.remove(&table.gridarray);
    for (int i = 0; i < lines.size(); ++i) {
        if (s.RecordCount >= MaxRows) {
            NoteDroppedRows(s.MemberPath, int(lines.size()) - i);
            break;
        }
        s.LineText = lines[i];
        QString line = s.LineText;
        try {
            s.FieldCount = SplitFields(line, s.Fields, false);
        } catch (const FieldLimitError&) {
            // The first 21 fields are read.
        }
        ++s.RecordCount;
        s.LineNumber = i + 1;
        const qint32 sequence = s.NextSequence;
        s.NextSequence += 10;
        s.LineSettings.clear();
        try {
            perLine(sequence);
        } catch (const std::exception&) {
            NoteBadNumber(s.MemberPath, s.LineNumber);
        }
        if (!RowKept(table, s.RecordCount, s.MemberPath, s.LineNumber)) {
            --s.RecordCount;
            continue;
        }
        // What the line sets, when the admission keeps its row.
        for (importadmission::RowSetting setting : s.LineSettings) {
            setting.row = s.RecordCount;
            s.RowSettings[&table.gridarray].push_back(setting);
        }
        ShowRecordStatus(statusName, s.RecordCount);
    }
    s.LineSettings.clear();
    table.ReDimGrid(qint16(s.RecordCount), table.gridColumns);
    return true;
}

// The connector file, opened once more after a second's pause the first time
// it is missing in an import.
bool OpenConnectorFile(const QString& path, QStringList& lines)
{
    auto& s = state();
    if (ReadMemberLines(path, lines)) return true;
    if (s.OpenRetries == 0) {
        Pause(1);
        ++s.OpenRetries;
        if (ReadMemberLines(path, lines)) return true;
    }
    ++s.OpenRetries;
    return false;
}

bool OpenFixtureFile(const QString& path, QStringList& lines)
{
    if (ReadMemberLines(path, lines)) return true;
    ++state().OpenRetries;
    return false;
}

void ReadConnectors(const QString& stem)
{
    auto& s = state();
    bool warn = false;
    CConnectorTable& table = *Current().ConnectorTable;
    ReadMember(
        stem, QStringLiteral(".bft"), table, 1, QStringLiteral("Connector"),
        [&](qint32 sequence) {
            if (F(0).startsWith(QLatin1Char('"'))) F(0).remove(0, 1);
            const int last = std::clamp(s.FieldCount, 1, FieldSlots) - 1;
            if (F(last).endsWith(QLatin1Char('"'))) F(last).chop(1);
            const auto pins = Number(F(1));
            if (!pins) {
                // The line is left out (named among the lines whose number
                // could not be read): the switches its counts would make go
                // with it, each named as those of a connector refused.
                const QString line = LineName(s.MemberPath, s.LineNumber);
                for (const bool wed : {true, false}) {
                    const qint64 n = std::min<qint64>(Count(F(wed ? 2 : 3)).value_or(0), MaxRows);
                    for (qint64 j = 1; j <= n; ++j)
                        s.ConnectorRows << QStringLiteral("%1, switch %2%3 (the connector \"%4\" is left out)")
                                               .arg(line, wed ? QStringLiteral("W0") : QStringLiteral("P0"),
                                                    QString::number(j), F(0));
                }
                return;
            }
            // The switches, the sum of the counts of their kinds; a count
            // that is no number as its keys type it is the value the
            // admission refuses, and no switch is made for it.
            QVariant switches;
            qint64 counts[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const std::optional<qint64> n = Count(F(2 + k));
                if (!n) {
                    if (!switches.isValid()) switches = F(2 + k);
                    continue;
                }
                counts[k] = *n;
            }
            const qint64 total = counts[0] + counts[1] + counts[2];
            if (!switches.isValid()) switches = qint32(std::min<qint64>(total, 32767 * 3));
            if (s.SwitchType == 2 && std::count_if(std::begin(counts), std::end(counts), [](qint64 n) { return n > 0; }) > 1)
                warn = true;
            // A connector counting switches turns switch programming on,
            // one with a lamp the lamp test, one with a place the grid
            // locations, when its row is kept.
            const auto sets = [&s](const char* name) {
                s.LineSettings.push_back({-1, 0, QString::fromLatin1(name), qint16(1), 0});
            };
            if (total > 0) sets("Switches");
            // The lamp: board * 128 + point.
            QVariant board, point;
            if (const std::optional<qint64> lamp = Count(F(7)); lamp && *lamp <= 32767 * 128) {
                board = qint32(*lamp / 128);
                point = qint32(*lamp % 128);
                if (*lamp > 0) sets("LampPin");
            } else {
                board = F(7);
                point = 0;
            }
            const QString grid = DashToEmpty(F(5));
            if (!grid.isEmpty()) sets("GridLocation");
            table.AddRecord_v1(qint16(s.RecordCount), F(0), 0, 0, 0, 0, grid, sequence, 0);
            RowStore& row = table.gridarray;
            row.SetValue(s.RecordCount, CConnectorTable::colNumPins, *pins);
            row.SetValue(s.RecordCount, CConnectorTable::colNumSwitches, switches);
            row.SetValue(s.RecordCount, CConnectorTable::colPDCBoard, board);
            row.SetValue(s.RecordCount, CConnectorTable::colPDCPoint, point);
            // A name the program file cannot hold gives no switches either.
            if (FitsProgramFile(F(0)))
                s.Connectors.push_back({F(0), qint32(std::min<qint64>(counts[0], 32767)),
                                        qint32(std::min<qint64>(counts[1], 32767)), LineName(s.MemberPath, s.LineNumber)});
        },
        OpenConnectorFile);
    if (warn)
        ports::MsgBox(QStringLiteral("TAVO no longer supports multiple switch types with 'One Common per Connector'.\r\n"
                                     "Commons names in the Fixture table beginning with 'OLD-' will need to be rewired."),
                      ports::Buttons::OK, ports::Icon::None, QStringLiteral("Warning: Changes Required"));
}

void ReadSwitches(const QString& stem)
{
    auto& s = state();
    CSwitchesTable& table = *Current().SwitchesTable;
    SetProgress(10);
    s.RecordCount = 0;
    s.NextSequence = 10;
    table.ReDimGrid(qint16(MaxRows), table.gridColumns);
    qint64 generatedDropped = 0;
    auto sweep = [&](bool wed) {
        const QString prefix = wed ? QStringLiteral("W0") : QStringLiteral("P0");
        for (const OldConnector& c : s.Connectors) {
            const qint32 n = wed ? c.wed : c.pol;
            for (qint32 j = 1; j <= n; ++j) {
                if (s.RecordCount >= MaxRows) {
                    generatedDropped += n - j + 1;
                    break;
                }
                ++s.RecordCount;
                const QString name = prefix + QString::number(j);
                const QString common = s.SwitchType == 3 ? name + QLatin1Char('-') : QStringLiteral("COM");
                table.AddRecord_v1(qint16(s.RecordCount), c.name, name, common, s.NextSequence, 0);
                // A switch of the connector's line: it goes with it.
                NoteRow(table.gridarray, s.RecordCount, c.line + QStringLiteral(", switch ") + name);
                s.NextSequence += 10;
                ShowRecordStatus(QStringLiteral("Switch"), s.RecordCount);
            }
        }
    };
    sweep(true);
    sweep(false);
    if (generatedDropped > 0)
        s.DroppedLines << QStringLiteral("%1 switch(es) counted by the connectors beyond row %2 not generated")
                              .arg(generatedDropped)
                              .arg(MaxRows);
    s.MemberPath = FindMember(stem, QStringLiteral(".dlb"));
    QStringList lines;
    if (!s.MemberPath.isEmpty() && ReadMemberLines(s.MemberPath, lines)) {
        for (int i = 0; i < lines.size(); ++i) {
            if (s.RecordCount >= MaxRows) {
                NoteDroppedRows(s.MemberPath, int(lines.size()) - i);
                break;
            }
            QString line = lines[i];
            try {
                s.FieldCount = SplitFields(line, s.Fields, false);
            } catch (const FieldLimitError&) {
            }
            ++s.RecordCount;
            table.AddRecord_v1(qint16(s.RecordCount), F(0), F(2), F(3), s.NextSequence, 0);
            s.NextSequence += 10;
            if (!RowKept(table, s.RecordCount, s.MemberPath, i + 1)) --s.RecordCount;
            else ShowRecordStatus(QStringLiteral("Switch"), s.RecordCount);
        }
    }
    table.ReDimGrid(qint16(s.RecordCount), table.gridColumns);
}

QString CommonRule(const QString& connector, QString p)
{
    auto& s = state();
    if (s.SwitchType == 2) {
        if (p == QLatin1String("WED") || p == QLatin1String("POL") || p == QLatin1String("COM")) {
            for (int i = 0; i < s.Connectors.size(); ++i) {
                if (modNames::SameName(s.Connectors[i].name, connector)) {
                    s.Connectors.removeAt(i);
                    return QStringLiteral("COM");
                }
            }
            return QStringLiteral("OLD-") + p;
        }
    } else if (s.SwitchType == 3 && p.size() == 3) {
        if (p.startsWith(QLatin1String("WC"))) return QStringLiteral("W0") + p[2] + QLatin1Char('-');
        if (p.startsWith(QLatin1String("PC"))) return QStringLiteral("P0") + p[2] + QLatin1Char('-');
    }
    return p;
}

QString DeviceType(const QString& kind)
{
    static const std::pair<const char*, const char*> map[] = {
        {"DIOM", "DIODE"}, {"RESM", "RESISTOR"},  {"PCAP", "P_CAPACITOR"}, {"KEL", "K_RESISTOR"},
        {"KELG", "KG_RESISTOR"}, {"UNET", "UNET"}, {"CAP", "CAPACITOR"}};
    for (const auto& [from, to] : map)
        if (kind == QLatin1String(from)) return QString::fromLatin1(to);
    return kind;
}

}  // namespace

void ImportOldNetlistTables(const QString& stem)
{
    auto& s = state();
    CNetList& n = Current();
    n.netlistType = 0;
    s.Connectors.clear();
    const QString wep = FindMember(stem, QStringLiteral(".wep"));
    if (!wep.isEmpty()) {
        try {
            ConvertWepToBft(wep);
        } catch (const std::exception& e) {
            s.OtherProblems << QStringLiteral("%1 could not be converted (%2); the netlist %3 was not imported")
                                   .arg(MemberName(wep), QString::fromUtf8(e.what()), n.NetlistName());
            return;
        }
    }
    ReadConnectors(stem);
    ReadSwitches(stem);
    ReadMember(stem, QStringLiteral(".bar"), *n.GroupTable, 2, QStringLiteral("Group"), [&](qint32 sequence) {
        QString base = F(4), stripe = F(5);
        n.GroupTable->AddRecord_v1(qint16(s.RecordCount), F(0), F(1), F(2), base, sequence, 0, stripe);
    });
    ReadMember(
        stem, QStringLiteral(".asn"), *n.FixtureTable, 3, QStringLiteral("Fixture"),
        [&](qint32 sequence) {
            const QString pin = CommonRule(F(1), F(2));
            n.FixtureTable->AddRecord_v1(qint16(s.RecordCount), F(0), F(1), pin, sequence, 0);
            // The test point as written: the admission holds it to the test
            // points and keeps its normal form.
            n.FixtureTable->gridarray.SetValue(s.RecordCount, CFixtureTable::colTestPoint, F(0));
        },
        OpenFixtureFile);
    auto notGroup = [](const QString& path, QStringList& lines) {
        if (!ReadMemberLines(path, lines)) return false;
        state().Group = false;
        return true;
    };
    ReadMember(
        stem, QStringLiteral(".cir"), *n.WireTable, 5, QStringLiteral("Wire"),
        [&](qint32 sequence) {
            QString base = F(2), stripe = F(3);
            n.WireTable->AddRecord_v1(qint16(s.RecordCount), F(0), base, sequence, 0, stripe);
        },
        notGroup);
    ReadMember(
        stem, QStringLiteral(".spl"), *n.SpliceTable, 6, QStringLiteral("Splice"),
        [&](qint32 sequence) {
            const auto number = Number(F(0));
            if (!number) return;
            n.SpliceTable->AddRecord_v1(qint16(s.RecordCount), 0, F(1), sequence, 0);
            n.SpliceTable->gridarray.SetValue(s.RecordCount, CSpliceTable::colSpliceNum, *number);
        },
        notGroup);
    ReadMember(
        stem, QStringLiteral(".end"), *n.PinTable, 7, QStringLiteral("Pin"),
        [&](qint32 sequence) {
            const QString wire = F(2) == QLatin1String("*UNC*") ? QStringLiteral("(none)") : F(2);
            n.PinTable->AddRecord_v1(qint16(s.RecordCount), F(0), F(1), wire, sequence, 0);
        },
        notGroup);
    ReadMember(
        stem, QStringLiteral(".dev"), *n.ComponentTable, 9, QStringLiteral("Component"),
        [&](qint32 sequence) {
            const auto number = Number(F(1));
            if (!number) return;
            n.ComponentTable->AddRecord_v1(qint16(s.RecordCount), DeviceType(F(0)), 0, F(2), F(3), 0, 0, 0, F(4),
                                           sequence, 0);
            n.ComponentTable->gridarray.SetValue(s.RecordCount, CComponentTable::colComponentNum, *number);
        },
        notGroup);
    ReadMember(stem, QStringLiteral(".rev"), *n.ReverseTable, -1, QStringLiteral("Reversible"), [&](qint32 sequence) {
        const auto number = Number(F(0));
        if (!number) return;
        n.ReverseTable->AddRecord_v1(qint16(s.RecordCount), 0, F(1), F(2), F(3), F(4), sequence, 0);
        n.ReverseTable->gridarray.SetValue(s.RecordCount, CReverseTable::colID, *number);
    });
}

void ConvertWepToBft(const QString& wepPath)
{
    QStringList lines;
    if (!ReadMemberLines(wepPath, lines)) throw std::runtime_error("cannot be read");
    struct Record {
        QString name;
        qint16 v[5] = {-1, -1, -1, -1, -1};  // pins, WED, POL, BLK, lamp
    };
    QList<Record> records;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype first = line.indexOf(QLatin1Char(' '));
        const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
        if (first < 0 || last <= first)
            throw std::runtime_error(QStringLiteral("line %1 has fewer than three parts").arg(i + 1).toStdString());
        // A whole number as its keys type it ("1,5" is none).
        const std::optional<qint64> value = numbers::ReadWhole(line.mid(last + 1), true);
        if (!value || *value < -32768 || *value > 32767)
            throw std::runtime_error(QStringLiteral("line %1 has no whole number").arg(i + 1).toStdString());
        const QString name = line.left(first);
        const QString kind = line.mid(first + 1, last - first - 1);
        qsizetype at = -1;
        for (qsizetype r = 0; r < records.size(); ++r)
            if (modNames::SameName(records[r].name, name)) at = r;
        if (at < 0) {
            records.push_back(Record{name, {-1, -1, -1, -1, -1}});
            at = records.size() - 1;
        }
        static const char* kinds[] = {"PIN", "WED", "POL", "BLK", "LMP"};
        for (int k = 0; k < 5; ++k)
            if (kind == QLatin1String(kinds[k])) records[at].v[k] = qint16(*value);
    }
    QByteArray out;
    for (const Record& r : records) {
        // The name is the user's text: joined, never put through a format.
        QStringList parts{r.name};
        for (int k = 0; k < 4; ++k) parts << QString::number(r.v[k]);
        parts << QStringLiteral("-") << QStringLiteral("-1") << QString::number(r.v[4]);
        const QString text = parts.join(QLatin1Char(' '));
        // The connector file is Windows-1252 text: a name it cannot hold
        // would come back changed.
        if (!textcodec::CanStore(text))
            throw std::runtime_error(
                QStringLiteral("the connector %1 holds a character a program file cannot hold").arg(r.name).toStdString());
        out += textcodec::EncodeWindows1252(QLatin1Char('"') + text + QLatin1Char('"')) + "\r\n";
    }
    // The connector file beside it; one of another letter case is replaced.
    const QFileInfo info(wepPath);
    const QString bftName = info.fileName().chopped(4) + QStringLiteral(".bft");
    QString target = archive::FindNoCase(info.path(), bftName);
    if (target.isEmpty()) target = info.path() + QLatin1Char('/') + bftName;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw std::runtime_error("the connector file cannot be written");
}

bool ImportManualNetlistFile(const QString& path)
{
    auto& s = state();
    // The file's name is its manual netlist's: one the Manual Netlists
    // window would take (no netlist's, say: an archive's own netlist may
    // carry a .MAN file of its name), else the file is left out, and named.
    const QString netName = legacy::Trim(modFileManagement::GetBaseName(path));
    if (const modNetlistNames::Decision d =
            modNetlistNames::ForManualNetlist(modNetlistNames::HeldNames::OfProgram(), netName);
        !d.Allowed()) {
        s.OtherProblems << MemberName(path) + QStringLiteral(" not imported: ") + d.Why();
        return false;
    }
    CNetList* n = modNetlists::GetNetlist(modNetlists::ManualName);
    if (!n && modNetlists::NetlistRoom() < 1) {
        // No room for the manual netlist: its files are left out whole.
        s.OtherProblems << MemberName(path) + QStringLiteral(" not imported: ") + modNetlists::TooManyNetlistsText(1);
        return false;
    }
    if (!n) {
        QString name = modNetlists::ManualName;
        modNetlists::AddNetlist(name);
        n = modNetlists::GetNetlist(modNetlists::ManualName);
        if (!n) return false;
    }
    modNetlists::SetUpManualNetlist(*n);
    s.ManualNet = 1;
    s.MemberPath = path;
    SetProgress(11);
    QStringList lines;
    if (!ReadMemberLines(path, lines)) {
        // The rows of the files read before stay.
        NoteUnread(path);
        return true;
    }
    CCodeTable& table = *n->CodeTable;
    s.RecordCount = 0;
    s.NextSequence = 10;
    qint32 r = table.RowCount();
    // Room for this file's lines only: a program of many manual netlist
    // files must not resize the table to its limit once per file.
    table.ReDimGrid(qint16(std::min<qint64>(MaxRows, qint64(r) + lines.size())), table.gridColumns);
    s.ManualNetlists << netName;
    for (int i = 0; i < lines.size(); ++i) {
        if (r >= MaxRows) {
            NoteDroppedRows(path, int(lines.size()) - i);
            break;
        }
        QString line = lines[i];
        try {
            s.FieldCount = SplitFields(line, s.Fields, false);
        } catch (const FieldLimitError&) {
        }
        ++s.RecordCount;
        ++r;
        const QString params = legacy::Trim(QStringList{F(1), F(2), F(3), F(4)}.join(QLatin1Char(' ')));
        table.AddRecord_v1(qint16(r), netName, F(0), params, QString(), s.NextSequence, qint16(n->netlistIndex()));
        if (!RowKept(table, r, path, i + 1)) --r;
        s.NextSequence += 10;
        ShowRecordStatus(QStringLiteral("Manual Netlist"), s.RecordCount);
    }
    table.ReDimGrid(qint16(r), table.gridColumns);
    // The window of the manual netlists was opened with their tab, before
    // these rows came: it reads them all.
    if (table.TableForm && table.TableForm->IsLoaded()) table.TableForm->Refresh();
    return true;
}

}  // namespace modOldTavo
