// The entry of the import of an older program archive and its driver.
#include "import/modOldTavo.h"
#include "import/modOldTavoSupport.h"

#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "core/ProgramLocks.h"
#include "core/ProgressSink.h"
#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/ImportAdmission.h"
#include "model/RefusedRows.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "model/modPropertyRules.h"
#include "model/modSequenceList.h"
#include "platform/ToolIds.h"
#include "platform/archive/ZipArchive.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "programfile/BackupCopy.h"
#include "programfile/FileLimits.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlistNames.h"
#include "programfile/modNetlists.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace modOldTavo {

using namespace modFileManagement;

namespace {

LabelEditor& labelEditor()
{
    static LabelEditor editor;
    return editor;
}

const QString kAbortTitle = QStringLiteral("Abort Import Operation");

QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Runs one step of the import; a failure is noted and the import goes on.
template <class Fn>
void Step(const QString& what, Fn fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        state().OtherProblems << what + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

// The progress window and the busy pointer of an import, from the first
// member unpacked to the end of the driver; both end with it, whatever
// happens. The pointer is the user's while a question is asked.
class ProgressScope {
public:
    explicit ProgressScope(const QString& caption) : sink_(core::MakeProgressSink())
    {
        ports::cursor().PushBusy();
        sink_->Show(caption);
        sink_->SetRange(0, 13);
        sink_->SetValue(0);
        state().Progress = sink_.get();
        active() = this;
        QCoreApplication::processEvents();
    }
    ~ProgressScope() { End(); }
    void End()
    {
        if (ended_) return;
        ended_ = true;
        if (active() == this) active() = nullptr;
        state().Progress = nullptr;
        sink_->Close();
        if (busy_) ports::cursor().PopBusy();
        busy_ = false;
    }
    // The normal pointer while the user answers, the busy one again after.
    void Idle()
    {
        if (busy_ && !ended_) ports::cursor().PopBusy();
        busy_ = false;
    }
    void Busy()
    {
        if (!busy_ && !ended_) ports::cursor().PushBusy();
        busy_ = !ended_;
    }
    // The scope of the import under way, or null.
    static ProgressScope*& active()
    {
        static ProgressScope* scope = nullptr;
        return scope;
    }

private:
    std::unique_ptr<core::IProgressSink> sink_;
    bool ended_ = false;
    bool busy_ = true;
};

// Unpacks an archive into the work folder; the window stays live and, when
// showBar, the bar counts the members (the first, the last, and as often as
// a repaint is worth in between).
archive::ExtractResult Unpack(const QString& archivePath, bool showBar)
{
    QElapsedTimer shown;
    shown.start();
    return archive::ExtractAll(archivePath, state().WorkFolder, [&shown, showBar](int done, int total) {
        if (done != 1 && done != total && shown.elapsed() < 40) return;
        shown.restart();
        if (showBar && state().Progress) {
            state().Progress->SetRange(0, total);
            state().Progress->SetValue(done);
        }
        QCoreApplication::processEvents();
    });
}

// "copy 2", "copies 1 and 3", "copies 1, 2 and 4" of a member held more than
// once, each copy named when the copies' names differ in letter case.
QString CopiesText(const archive::ExtractResult::Copies& c, const QList<int>& which)
{
    const bool named = std::any_of(c.names.cbegin(), c.names.cend(),
                                   [&c](const QString& n) { return n != c.names.first(); });
    QStringList each;
    for (const int i : which)
        each << (named ? QStringLiteral("%1 (%2)").arg(i).arg(c.names.value(i - 1)) : QString::number(i));
    if (each.size() == 1) return QStringLiteral("copy ") + each.first();
    return QStringLiteral("copies ") + each.mid(0, each.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + each.constLast();
}

// The members an archive's unpacking left out for a later one of the same
// name in another letter case, or held more than once, for the end report:
// of a member with a copy that could not be read, which copy was imported
// and which could not be read.
void NoteCaseTwins(const archive::ExtractResult& r)
{
    for (const auto& [leftOut, kept] : r.replaced)
        state().CaseTwins << leftOut + QStringLiteral(" (") + kept + QLatin1Char(')');
    for (const QString& name : r.repeated) state().RepeatedMembers << name;
    for (const archive::ExtractResult::Copies& c : r.copiesUnread) {
        const QString all = QString::number(c.names.size());
        if (c.used == 0) {
            state().CopiesUnread << c.names.first() + QStringLiteral(": none of its ") + all +
                                        QStringLiteral(" copies could be read (not imported)");
            continue;
        }
        state().CopiesUnread << c.names.value(c.used - 1) + QStringLiteral(": ") + CopiesText(c, {c.used}) +
                                    QStringLiteral(" of ") + all + QStringLiteral(" imported; ") +
                                    CopiesText(c, c.unreadable) + QStringLiteral(" could not be read");
    }
}

// The files beside the archive whose names differ only in letter case from
// the netlist archive imported, for the end report: they are left out.
void NoteCaseTwinArchives(const QString& imported)
{
    const QFileInfo info(imported);
    for (const QString& other : archive::ListNoCase(info.path(), QStringLiteral(".TAV"))) {
        const QString name = QFileInfo(other).fileName();
        if (name != info.fileName() && name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            state().CaseTwinArchives << name + QStringLiteral(" (") + info.fileName() + QLatin1Char(')');
    }
}

// A list for the end report: the first 20 entries, then the count (all: every
// entry, for the report's details).
QString Listed(const QStringList& items, const QString& separator, bool all)
{
    if (all) return items.join(separator);
    QStringList shown = items.mid(0, 20);
    if (items.size() > 20) shown << QStringLiteral("... (") + QString::number(items.size()) + QStringLiteral(" in all)");
    return shown.join(separator);
}

QString Fixed(const QString& text, int width) { return text.left(width).leftJustified(width, QLatin1Char(' ')); }

// The command list of MAIN from the built-in table, at fixed widths, every
// row before "ZEND" taken.
void FillCommandList(CNetList& main)
{
    CSystemSequenceTable& list = *main.SequenceListTable;
    list.ReDimGrid(200, list.gridColumns);
    qint32 row = 0;
    for (const QString& line : modSequenceList::BuiltInCommandLines()) {
        QString rest = line;
        auto cut = [&rest]() {
            const qsizetype p = rest.indexOf(QLatin1Char(','));
            const QString field = p < 0 ? rest : rest.left(p);
            rest = p < 0 ? QString() : rest.mid(p + 1);
            return field;
        };
        const QString name = cut();
        if (legacy::Trim(name) == QLatin1String("ZEND")) break;
        if (row >= 200) break;
        const QString zero = cut();
        const QString type = cut();
        const QString minimum = cut();
        const QString maximum = cut();
        ++row;
        list.AddRecord_v1(row, Fixed(name, 15), Fixed(zero, 2), Fixed(type, 2), Fixed(minimum, 2),
                          Fixed(maximum, 6).left(5), Fixed(rest, 50), QString(8, QLatin1Char(' ')));
    }
    list.ReDimGrid(qint16(row), list.gridColumns);
}

// The type of a command of MAIN's command list, names compared in capitals;
// -1 when it is not listed.
int ListedType(CNetList& main, const QString& command)
{
    const RowStore& rows = main.SequenceListTable->gridarray;
    const QString wanted = legacy::UCase(command);
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        if (legacy::UCase(legacy::RTrim(legacy::ToText(rows.Value(r, 0)))) != wanted) continue;
        const auto t = legacy::TryCInt(QVariant(legacy::Trim(legacy::ToText(rows.Value(r, 2)))));
        return t ? *t : -1;
    }
    return -1;
}

bool IsReservedNetlistName(const QString& name)
{
    return modNames::SameName(name, modNetlists::MainName) || modNames::SameName(name, modNetlists::ManualName);
}

// Makes the named netlist current, creating it when there is none.
void UseNetlist(const QString& name)
{
    if (modNetlists::GetNetlist(name)) {
        QString select = name;
        modNetlists::SelectNetlist(select);
    } else {
        QString add = name;
        modNetlists::AddNetlist(add);
    }
}

// " as <became>" when the file took another name than its own.
QString AsName(const QString& name, const QString& became)
{
    return became == name ? QString() : QStringLiteral(" as ") + became;
}

void ShowMoved(const QString& name, const QString& became)
{
    ports::MsgBox(name + QStringLiteral(" was moved to backup folder") + AsName(name, became), ports::Buttons::OK,
                  ports::Icon::Information, QStringLiteral("Import Completed"));
}

// The program label on line 4 of the control member's lines; empty when
// there is none.
QString LabelOf(const QStringList& lines) { return lines.size() >= 4 ? lines[3] : QString(); }

// The archive cannot be unpacked: the refusal says why.
void ShowUnpackRefusal(const QString& archivePath, const archive::ExtractResult& r)
{
    ports::MsgBox(archivePath + QStringLiteral(" Error\r\n\r\n") + r.error, ports::Buttons::OK,
                  ports::Icon::Critical, kAbortTitle);
}

// The file name of the archive's control member.
QString ControlMemberName(const QString& archivePath) { return GetBaseName(archivePath) + QStringLiteral(".con"); }

void RefuseUnreadControl(const QString& archivePath)
{
    ports::MsgBox(archivePath + QStringLiteral(" cannot be imported: its control member ") +
                      legacy::UCase(ControlMemberName(archivePath)) +
                      QStringLiteral(" is missing or cannot be read."),
                  ports::Buttons::OK, ports::Icon::Critical, kAbortTitle);
}

void RefuseUnlabelled(const QString& archivePath)
{
    ports::MsgBox(archivePath + QStringLiteral(" cannot be imported: line 4 of its control member, the program "
                                               "label, is missing or empty."),
                  ports::Buttons::OK, ports::Icon::Critical, kAbortTitle);
}

// What the admission refused and what became of the branches, in the end
// report's words.
void NoteAdmitted(const importadmission::Intake& intake, const importadmission::Outcome& out)
{
    auto& s = state();
    for (const importadmission::Refusal& f : out.refusals) {
        if (f.table < 0) {
            s.RefusedSettings << QStringLiteral("%1 (%2 \"%3\": %4)")
                                     .arg(f.origin, intake.settings[size_t(f.row)].name, f.value, f.why);
        } else if (f.overLimit) {
            // Among the rows the tables refuse, as the table names itself
            // ("Sequence table"), in its words.
            refusedrows::Refuse(CNetList::GetTableName(intake.tables[size_t(f.table)].table->TableIndex) +
                                    QStringLiteral(" table"),
                                f.origin + QStringLiteral(": ") + f.why);
        } else if (f.unknownCommand) {
            s.UnknownCodes << f.origin + QStringLiteral(": ") + f.value;
        } else if (f.NamesConnector()) {
            s.ConnectorRows << f.origin + QStringLiteral(" (") +
                                   (f.connectorRefused
                                        ? QStringLiteral("the connector \"%1\" is left out").arg(f.connector)
                                        : QStringLiteral("no connector \"%1\" in the netlist").arg(f.connector)) +
                                   QLatin1Char(')');
        } else if (f.rowRule) {
            s.RuleLines << f.origin + QStringLiteral(" (\"%1\": %2)").arg(f.value, f.why);
        } else {
            s.RefusedValueLines << f.origin + QStringLiteral(" (") +
                                       (f.character.isEmpty()
                                            ? QStringLiteral("\"%1\": %2").arg(f.value, f.why)
                                            : QStringLiteral("%1 in \"%2\"").arg(f.character, f.value)) +
                                       QLatin1Char(')');
        }
    }
    for (const importadmission::Branch& b : out.branchesMoved)
        s.LostBranches << b.origin + QStringLiteral(": ") + b.brought + QStringLiteral(" (") +
                              modGridSupport::LeftOutBranchFate(b.nowNames) + QLatin1Char(')');
    for (const importadmission::Branch& b : out.branchesNowhere)
        s.BranchesNowhere << b.origin + QStringLiteral(": ") + b.brought;
}

// Holds the sequence the member brought to its rules as soon as it is read
// (no other table's rows bear on its lines): the lines it refuses, and those
// kept past its limit, which counts the lines kept, leave at once, so that
// the netlists the sequence names are imported for the lines it keeps only.
// The lines kept carry their places as their sequence numbers.
void AdmitSequence()
{
    auto& s = state();
    CNetList* main = modGlobals::g().MainNetlist;
    CSequenceTable* sequence = main ? main->SequenceTable.get() : nullptr;
    if (!sequence) return;
    RowStore& rows = sequence->gridarray;
    const auto origins = s.Origins.constFind(&rows);
    if (origins == s.Origins.constEnd()) return;
    importadmission::Intake intake;
    importadmission::Rows brought;
    brought.table = sequence;
    brought.netlist = main->NetlistName();
    brought.rows = &rows;
    brought.origins = *origins;
    brought.leftOut = s.LeftOut.value(&rows);
    intake.tables.push_back(std::move(brought));
    intake.upperCase = CFieldDef().UpperCase();
    const importadmission::Outcome out = importadmission::Admit(intake);
    NoteAdmitted(intake, out);
    s.Origins.remove(&rows);
    s.LeftOut.remove(&rows);
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        rows.SetValue(r, 0, qint16(r));
        rows.SetValue(r, 5, r);
    }
    // The status counts the lines kept, not those read.
    ShowRecordStatus(QStringLiteral("Sequence"), rows.RowCount());
}

// Holds every row the members brought and every test setting to its rules
// (importadmission), before the program is shown or written: what is
// refused leaves the tables and is named in the end report, with the
// branches that followed a line left out and those naming no line. (The
// sequence was held to its rules as it was read.)
void AdmitImported()
{
    auto& g = modGlobals::g();
    auto& s = state();
    importadmission::Intake intake;
    const auto add = [&](const CTable* table, const QString& netlist, RowStore& rows, bool keepPlaces) {
        const auto origins = s.Origins.constFind(&rows);
        if (origins == s.Origins.constEnd()) return;
        importadmission::Rows brought;
        brought.table = table;
        brought.netlist = netlist;
        brought.rows = &rows;
        brought.origins = *origins;
        brought.leftOut = s.LeftOut.value(&rows);
        brought.keepPlaces = keepPlaces;
        for (importadmission::RowSetting setting : s.RowSettings.value(&rows)) {
            setting.table = int(intake.tables.size());
            intake.rowSettings.push_back(setting);
        }
        intake.tables.push_back(std::move(brought));
    };
    for (CNetList* n : g.NetlistCollection.Items()) {
        if (!n) continue;
        for (qint16 id = 1; id <= 15; ++id) {
            CTable* t = id == tblSequenceList ? nullptr : n->GetTable(id);
            if (t) add(t, n->NetlistName(), t->gridarray, id == tblTestParameter);
        }
        if (n == g.MainNetlist && n->MessageTable) {
            // The label messages keep their places.
            add(n->MessageTable.get(), n->NetlistName(), n->MessageTable->plabelarray, true);
            add(n->MessageTable.get(), n->NetlistName(), n->MessageTable->plabel2array, true);
        }
    }
    intake.settings = s.Settings;
    intake.upperCase = CFieldDef().UpperCase();
    const importadmission::Outcome out = importadmission::Admit(intake);
    NoteAdmitted(intake, out);
    // Rows of tables no member brought, of the connectors the members took
    // away (none as the members are read; held as every import holds them).
    for (const importadmission::ProgramRow& p : out.programRows)
        s.ConnectorRows << p.Name() + QStringLiteral(" (no connector \"%1\" in the netlist)").arg(p.connector);
    importadmission::TakeOutProgramRows(out.programRows);
    s.LeftOut.clear();
    // What the rows kept set ("Switches" for a connector counting switches).
    for (const importadmission::RowSetting& setting : intake.rowSettings) {
        const std::vector<int>& kept = intake.tables[size_t(setting.table)].keptFrom;
        if (std::find(kept.begin(), kept.end(), setting.row) != kept.end())
            g.ParamList->SetVal(setting.name, setting.value);
    }
    s.RowSettings.clear();
    // The settings that passed, as they are written (the dwell time in
    // single precision, as the File Settings keep it).
    for (const importadmission::Setting& setting : intake.settings) {
        if (setting.refused) continue;
        const auto box = modPropertyRules::BoxOf(setting.name);
        const std::optional<double> d = numbers::Read(setting.value.toString(), numbers::Real);
        if (box == modPropertyRules::ValueBox::DwellTime && d) g.ParamList->SetVal(setting.name, float(*d));
        else g.ParamList->SetVal(setting.name, setting.value);
    }
    // The switch rows a connector lacks (its own refused), made as the
    // Connectors window makes them.
    importadmission::MakeMissingSwitchRows(out.switchNetlists);
}

// The colours of the wire and group rows the archive brought, once its
// colours are in: each written as the colour table spells it, and those the
// table lacks added to it, as a paste adds them on OK (named in the end
// report).
void TakeImportedColors()
{
    auto& g = modGlobals::g();
    auto& s = state();
    CColorTable* colors = CColorTable::OfProgram();
    if (!colors) return;
    std::vector<std::pair<qint16, RowStore*>> tables;
    for (CNetList* n : g.NetlistCollection.Items()) {
        if (!n) continue;
        for (qint16 id : {tblWire, tblGroups})
            if (CTable* t = n->GetTable(id); t && s.Origins.contains(&t->gridarray)) tables.emplace_back(id, &t->gridarray);
    }
    const CColorTable::Added added = colors->TakeImportedColors(tables);
    s.ColorsAdded << added.added;
    s.ColorsNotAdded << added.RefusedLines();
}

// What could not be imported, once, before the import is reported complete,
// and the colours it added to the colour table (alone: a report of a
// complete import); refused rows are the tables' refusals, every one held
// for this report, each table's list cut short (refusedRowsAll: every one of
// them). A list cut short in the text is whole in the box's details.
void ShowEndReport(const QString& fileName, const QStringList& refusedRows, const QStringList& refusedRowsAll)
{
    const auto& s = state();
    const QString comma = QStringLiteral(", ");
    const QString line = QStringLiteral("\r\n   ");
    bool incomplete = false;
    const auto report = [&](bool all) {
        QStringList parts;
        const auto Listed = [all](const QStringList& items, const QString& separator) {
            return modOldTavo::Listed(items, separator, all);
        };
        if (!s.UnreadMembers.isEmpty())
            parts << QStringLiteral("Members that could not be read:\r\n   ") + s.UnreadMembers.join(comma);
        if (!s.CaseTwins.isEmpty())
            parts << QStringLiteral("Members left out for a later member whose name differs only in letter case "
                                    "(imported in their place):\r\n   ") +
                         s.CaseTwins.join(comma);
        if (!s.RepeatedMembers.isEmpty())
            parts << QStringLiteral("Members the archive holds more than once: each is imported from its last copy, the "
                                    "earlier left out:\r\n   ") +
                         s.RepeatedMembers.join(comma);
        if (!s.CopiesUnread.isEmpty())
            parts << QStringLiteral("Members the archive holds more than once, a copy of which could not be "
                                    "read:") +
                         line + s.CopiesUnread.join(line);
        if (!s.CaseTwinArchives.isEmpty())
            parts << QStringLiteral("Netlist archives beside the archive left out for another whose name differs only in "
                                    "letter case (imported in their place):\r\n   ") +
                         s.CaseTwinArchives.join(comma);
        if (!s.BadNumberLines.isEmpty())
            parts << QStringLiteral("Lines whose number could not be read (left out):\r\n   ") +
                         Listed(s.BadNumberLines, comma);
        if (!s.OverlongLines.isEmpty())
            parts << QStringLiteral("Lines with a text longer than the ") + QString::number(programfile::MaxStringBytes) +
                         QStringLiteral(" bytes a program file holds (left out):\r\n   ") +
                         Listed(s.OverlongLines, comma);
        if (!s.RefusedValueLines.isEmpty())
            parts << QStringLiteral("Lines with a value its column does not take (left out):\r\n   ") +
                         Listed(s.RefusedValueLines, comma);
        if (!s.RuleLines.isEmpty())
            parts << QStringLiteral("Lines that break a rule against the lines before them, as typing them "
                                    "would (left out):\r\n   ") +
                         Listed(s.RuleLines, comma);
        if (!s.ConnectorRows.isEmpty())
            parts << QStringLiteral("Switch, pin, fixture, group and reversible-pair rows naming a connector the "
                                    "netlist does not hold (left out):\r\n   ") +
                         Listed(s.ConnectorRows, comma);
        if (!s.RefusedSettings.isEmpty())
            parts << QStringLiteral("Settings the File Settings refuse (the settings keep their values):\r\n   ") +
                         Listed(s.RefusedSettings, comma);
        if (!s.SettingsNotGiven.isEmpty())
            parts << QStringLiteral("Settings the archive does not give (they keep their values):\r\n   ") +
                         Listed(s.SettingsNotGiven, comma);
        if (!s.UnknownCommands.isEmpty())
            parts << QStringLiteral("Sequence lines whose command is not known (left out):\r\n   ") +
                         Listed(s.UnknownCommands, line);
        if (!s.UnknownCodes.isEmpty())
            parts << QStringLiteral("Manual netlist lines whose command is not known (left out):\r\n   ") +
                         Listed(s.UnknownCodes, line);
        if (!s.LostBranches.isEmpty())
            parts << QStringLiteral("Sequence branches to a line left out:") + line + Listed(s.LostBranches, line);
        if (!s.BranchesNowhere.isEmpty())
            parts << QStringLiteral("Sequence branches to a line the sequence does not have (kept as they are):") + line +
                         Listed(s.BranchesNowhere, line);
        if (!s.MissingNetlists.isEmpty())
            parts << QStringLiteral("Netlists named by the sequence that have neither an archive nor a .NTO or .MAN "
                                    "file (not imported):\r\n   ") +
                         Listed(s.MissingNetlists, comma);
        if (!s.FilesBeside.isEmpty())
            parts << QStringLiteral("Files beside the archive imported as manual netlists (they are no part of the "
                                    "archive):\r\n   ") +
                         Listed(s.FilesBeside, comma);
        if (!s.ColorsNotAdded.isEmpty())
            parts << QStringLiteral("Colors the wire and group rows name that the color table does not hold and could "
                                    "not take (the rows keep them):") +
                         line + Listed(s.ColorsNotAdded, line);
        const QStringList& rows = all ? refusedRowsAll : refusedRows;
        if (!rows.isEmpty()) parts << QStringLiteral("Rows the tables refused:") + line + rows.join(line);
        if (!s.UnstorableLines.isEmpty())
            parts << QStringLiteral("Lines with a character a program file cannot hold (left empty or left out):\r\n   ") +
                         Listed(s.UnstorableLines, comma);
        if (!s.DroppedLines.isEmpty())
            parts << QStringLiteral("Lines not imported:\r\n   ") + s.DroppedLines.join(line);
        if (!s.OtherProblems.isEmpty())
            parts << QStringLiteral("Other problems:\r\n   ") + s.OtherProblems.join(QStringLiteral("\r\n   "));
        // Not a part of what is missing: the colours the import added.
        const QString added = s.ColorsAdded.isEmpty()
                                  ? QString()
                                  : QStringLiteral("Colors the wire and group rows name that the archive's colors do "
                                                   "not hold (added to the color table):\r\n   ") +
                                        Listed(s.ColorsAdded, comma);
        incomplete = !parts.isEmpty();
        if (parts.isEmpty())
            return added.isEmpty() ? QString()
                                   : QStringLiteral("The import of ") + fileName + QStringLiteral(" is complete.\r\n\r\n") +
                                         added;
        if (!added.isEmpty()) parts << added;
        return QStringLiteral("The import of ") + fileName + QStringLiteral(" is incomplete.\r\n\r\n") +
               parts.join(QStringLiteral("\r\n\r\n"));
    };
    const QString text = report(false);
    if (text.isEmpty()) return;
    const QString whole = report(true);
    ports::MsgBox(text, ports::Buttons::OK, incomplete ? ports::Icon::Exclamation : ports::Icon::Information,
                  incomplete ? QStringLiteral("Warning") : QStringLiteral("Import Completed"),
                  whole != text ? whole : QString());
}

}  // namespace

QString& ImportArchivePath()
{
    static QString path;
    return path;
}

void installLabelEditor(LabelEditor editor) { labelEditor() = std::move(editor); }

bool IsUsableProgramLabel(const QString& folder, const QString& label)
{
    if (label.isEmpty() || label == QLatin1String(".") || label == QLatin1String("..")) return false;
    if (label.contains(QLatin1Char('/')) || label.contains(QLatin1Char('\\'))) return false;
    // The label alone: a folder whose name holds a ":" takes any good label.
    return !IsInvalidFileName(label + QStringLiteral(".tvf"));
}

QString InvalidLabelMessage(const QString& label)
{
    return QStringLiteral("The Program Label '") + label + QStringLiteral("' is invalid.\r\n\r\n") +
           QStringLiteral("A valid Program Label must be less than %1 characters in length, may not be blanks "
                          "only, \".\" or \"..\", and may not contain a control character (such as a tab), another "
                          "character that prints nothing (such as a no-break space) or any of the following "
                          "characters: %2")
               .arg(QString::number(FileNameLengthLimit), RefusedFileNameCharacters()) +
           QStringLiteral("\r\n\r\nPlease enter a valid Program Label for this file:");
}

bool CheckOldArchive(const QString& archivePath)
{
    // Whatever refuses the archive at its unpacking refuses it here, before
    // the open program is closed.
    const archive::ExtractResult checked = archive::CheckArchive(archivePath);
    if (!checked.ok()) {
        ShowUnpackRefusal(archivePath, checked);
        return false;
    }
    QByteArray control;
    std::optional<QStringList> lines;
    if (archive::ReadMemberNoCase(archivePath, ControlMemberName(archivePath), control)) lines = MemberLines(control);
    if (!lines) {
        RefuseUnreadControl(archivePath);
        return false;
    }
    if (!LabelOf(*lines).isEmpty()) return true;
    RefuseUnlabelled(archivePath);
    return false;
}

void WarnUnsupportedMembers(const QString& archivePath)
{
    const QString stem = Join(state().WorkFolder, GetBaseName(archivePath));
    const QString partial = QStringLiteral(".\r\nOnly partial data will be imported and the program may not \r\n"
                                           "compile correctly.");
    const std::pair<QString, QString> members[] = {
        {QStringLiteral(".spt"), QStringLiteral("Special Test Table File (.SPT) Exists and Can't Be Imported")},
        {QStringLiteral(".opt"),
         QStringLiteral("The TAVO-DOS 'Option' feature is not supported in ") + ports::applicationTitle() + partial},
        {QStringLiteral(".sq2"), QStringLiteral("The TAVO-DOS 'Dual-Analyzer' feature is not supported in ") +
                                     ports::applicationTitle() + partial},
    };
    for (const auto& [extension, text] : members)
        if (!FindMember(stem, extension).isEmpty())
            ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Warning"));
}

QString ExtractOldArchive(const QString& archivePath)
{
    auto& s = state();
    const archive::ExtractResult unpacked = Unpack(archivePath, true);
    // What follows may ask or tell the user: the normal pointer.
    if (ProgressScope* p = ProgressScope::active()) p->Idle();
    if (!unpacked.ok()) {
        ShowUnpackRefusal(archivePath, unpacked);
        return QString();
    }
    s.UnreadMembers << unpacked.failed;
    NoteCaseTwins(unpacked);
    WarnUnsupportedMembers(archivePath);
    s.Switches = 0;
    const QString control = archive::FindNoCase(s.WorkFolder, ControlMemberName(archivePath));
    QStringList lines;
    if (!ReadMemberLines(control, lines)) {
        RefuseUnreadControl(archivePath);
        return QString();
    }
    if (LabelOf(lines).isEmpty()) {
        RefuseUnlabelled(archivePath);
        return QString();
    }
    // A number of the control member as its keys would type it ("1,5" and
    // "&H3" are none, and leave the value as it was).
    auto number = [&](int i) -> std::optional<double> {
        if (i >= lines.size()) return std::nullopt;
        return numbers::Read(lines[i], numbers::Form{true, true});
    };
    auto whole = [](double d) -> std::optional<qint16> {
        const double r = legacy::RoundHalfEven(double(float(d)));
        if (!(r >= -32768 && r <= 32767)) return std::nullopt;
        return qint16(r);
    };
    // The switch type and the dwell time are settings of the File Settings:
    // held to their rules with the settings the members bring. One the
    // member does not give, or gives in a form its box refuses, keeps the
    // value the program has (the end report names it). The switch type of
    // line 1 (an older code: 2 gives 1, 3 gives 2) yields to that of line 6.
    const QString switchType = QStringLiteral("SwitchType");
    if (const auto held = legacy::TryCInt(modGlobals::g().ParamList->Val(switchType));
        held && modPropertyRules::IsSwitchType(*held))
        s.SwitchType = *held;
    importadmission::Setting type{switchType, legacy::Trim(lines[0]), LineName(control, 1)};
    if (const auto v = number(0)) {
        if (auto t = whole(*v)) {
            if (*t > 1) *t -= 1;
            type.value = *t;
        }
    }
    if (const auto v = number(5)) {
        if (*v > 0 && *v < 4) {
            if (const auto t = whole(*v)) type = {switchType, *t, LineName(control, 6)};
        }
    }
    s.Settings.push_back(type);
    // The switch rows the members bring follow the switch type stored.
    if (modPropertyRules::CheckProperty(switchType, type.value).isEmpty())
        s.SwitchType = qint16(type.value.toInt());
    if (lines.size() > 4)
        s.Settings.push_back({QStringLiteral("DwellTime"), legacy::Trim(lines[4]), LineName(control, 5)});
    else
        s.SettingsNotGiven << QStringLiteral("DwellTime (%1)").arg(LineName(control, 5));
    QFile::remove(control);
    return LabelOf(lines);
}

int ImportOldProgram(QString& archivePath)
{
    auto& g = modGlobals::g();
    ResetState();
    auto& s = state();
    // A private folder per import, removed at its end whatever happens.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tavo-import-XXXXXX"));
    if (!work.isValid()) {
        ports::MsgBox(archivePath + QStringLiteral(" Error\r\n\r\nNo folder to unpack it into could be made in ") +
                          QDir::tempPath() + QStringLiteral(" (") + work.errorString() +
                          QStringLiteral("). Nothing was unpacked."),
                      ports::Buttons::OK, ports::Icon::Critical, kAbortTitle);
        return NotImported;
    }
    s.WorkFolder = work.path();
    struct Leave {
        ~Leave() { state().WorkFolder.clear(); }
    } leave;

    auto refuse = [&g]() {
        g.ProgramFilePath.clear();
        return NotImported;
    };
    // The progress window shows from the first member unpacked.
    ProgressScope progress(QStringLiteral("Importing ") + GetFileName(archivePath) + QStringLiteral("..."));
    const QString label = ExtractOldArchive(archivePath);
    if (label.isEmpty()) return refuse();
    ImportArchivePath() = archivePath;
    const QString folder = GetFilePath(archivePath);
    g.ProgramFilePath = Join(folder, label + QStringLiteral(".tvf"));
    if (!IsUsableProgramLabel(folder, label)) {
        if (!labelEditor() || !labelEditor()()) return refuse();
    }
    if (QFileInfo::exists(g.ProgramFilePath)) {
        ports::Message m;
        m.text = QStringLiteral("File ") + GetFileName(g.ProgramFilePath) +
                 QStringLiteral(" already exists.  File will be overwritten, Proceed?");
        m.title = ports::applicationTitle();
        m.buttons = ports::Buttons::OKCancel;
        if (ports::prompts().MsgBox(m) != ports::Answer::OK) return refuse();
    }
    // Another instance's program is never overwritten.
    if (core::LockHeldByOther(g.ProgramFilePath)) {
        ports::MsgBox(GetFileName(g.ProgramFilePath) + QStringLiteral(" is locked for editing."), ports::Buttons::OK,
                      ports::Icon::Critical, kAbortTitle);
        return refuse();
    }
    core::MoveProgramLock(g.ProgramFilePath);
    progress.Busy();
    ImportOldProgramFiles(archivePath);
    return Imported;
}

void ImportOldProgramFiles(const QString& archivePath)
{
    auto& g = modGlobals::g();
    auto& s = state();
    // 1
    s.ManualNet = 0;
    s.Group = true;
    // 2
    if (!g.MainNetlist) {
        auto main = std::make_unique<CNetList>();
        main->setNetlistName(modNetlists::MainName);
        main->setNetlistIndex(0);
        main->netlistType = 0;
        main->InitMainTables();
        CNetList* raw = g.NetlistCollection.Add(std::move(main), modNetlists::MainName);
        g.MainNetlist = raw;
        g.CurrentNetlist = raw;
    }
    CNetList& main = *g.MainNetlist;
    // 3
    const QString F = GetFilePath(archivePath);
    const QString W = s.WorkFolder;
    const QString B = GetBaseName(archivePath);
    const QString S = Join(W, B);
    const QString N = GetFileName(archivePath);
    const QString D = legacy::ToText(g.ParamList->Val(QStringLiteral("BACKUPFILESDIRECTORY"))) + QStringLiteral("/DOS");
    // 4
    main.ReDimGrid(0, main.gridColumns);
    // 5
    std::optional<ProgressScope> own;
    if (!ProgressScope::active()) own.emplace(QStringLiteral("Importing ") + N + QStringLiteral("..."));
    ProgressScope& progress = own ? *own : *ProgressScope::active();
    if (s.Progress) {
        s.Progress->SetRange(0, 13);
        s.Progress->SetValue(0);
    }
    QCoreApplication::processEvents();
    // The tables' refusals: every one in the end report.
    refusedrows::Batch refusals(refusedrows::Telling::OneMessage);
    // 6
    s.OpenRetries = 0;
    // 7
    Step(QStringLiteral("Command list"), [&] { FillCommandList(main); });
    // 8
    Step(QStringLiteral("TAVO.MAC"), [&] { LoadMacroList(); });
    // 9
    Step(QStringLiteral("Sequence"), [&] {
        ImportOldSequence(S, B);
        AdmitSequence();
    });
    Step(QStringLiteral("Messages"), [&] { ImportOldMessages(S); });
    // The message lines of the sequence, read first, show the texts of the
    // messages read after them.
    Step(QStringLiteral("Sequence"), [&] { main.SequenceTable->UpdateMessages(); });
    Step(QStringLiteral("Label messages"), [&] { ImportOldLabelMessages(S, false); });
    Step(QStringLiteral("Label messages"), [&] { ImportOldLabelMessages(S, true); });
    Step(QStringLiteral("Test parameters"), [&] { ImportOldTestParameters(S); });
    // 11
    Step(QStringLiteral("MAIN"), [&] { ImportOldNetlistTables(S); });
    QStringList imported{modNetlists::MainName};
    // 12: a netlist comes from one archive, whatever the letter case of
    // the names the sequence gives it.
    QSet<QString> fromArchive;
    const RowStore& sequence = main.SequenceTable->gridarray;
    // The lines the sequence member left out name no netlist.
    const std::vector<int> sequenceLeftOut = s.LeftOut.value(&sequence);
    for (int r = sequence.LowerBound(1); r <= sequence.UpperBound(1); ++r) {
        if (std::find(sequenceLeftOut.begin(), sequenceLeftOut.end(), r) != sequenceLeftOut.end()) continue;
        const QString cmd = legacy::ToText(sequence.Value(r, 1));
        const QString param = legacy::ToText(sequence.Value(r, 2));
        const int type = ListedType(main, cmd);
        if (type != 2 && type != 5) continue;
        if (modNames::SameName(param, B) || modNames::HasName(imported, param)) continue;
        imported << param;
        // A netlist name builds paths: only a plain name is used.
        if (param.isEmpty() || !archive::IsPlainMemberName(param + QStringLiteral(".TAV")) ||
            IsReservedNetlistName(param)) {
            if (!param.isEmpty()) s.OtherProblems << QStringLiteral("Netlist name \"%1\" not imported").arg(param);
            continue;
        }
        Step(QStringLiteral("Netlist ") + param, [&] {
            const QString nested = archive::FindNoCase(F, param + QStringLiteral(".TAV"));
            if (!nested.isEmpty()) {
                if (fromArchive.contains(modNames::NameKey(param))) return;
                fromArchive.insert(modNames::NameKey(param));
                NoteCaseTwinArchives(nested);
                // A new netlist takes a name New Netlist Tab would take (not
                // one of a manual netlist a file brought before, say): else
                // its archive is left out whole, and named.
                if (!modNetlists::GetNetlist(param)) {
                    const modNetlistNames::Decision d =
                        modNetlistNames::ForNetlist(modNetlistNames::HeldNames::OfProgram(), param);
                    if (!d.Allowed()) {
                        s.OtherProblems << GetFileName(nested) + QStringLiteral(" not imported: ") + d.Why();
                        return;
                    }
                }
                const archive::ExtractResult r = Unpack(nested, false);
                if (!r.ok()) {
                    s.OtherProblems << GetFileName(nested) + QStringLiteral(" could not be read: ") + r.error;
                    return;
                }
                s.UnreadMembers << r.failed;
                NoteCaseTwins(r);
                // A netlist the program has no room for is left out whole.
                if (!modNetlists::GetNetlist(param) && modNetlists::NetlistRoom() < 1) {
                    s.OtherProblems << QStringLiteral("Netlist \"") + param + QStringLiteral("\" not imported: ") +
                                           modNetlists::TooManyNetlistsText(1);
                    return;
                }
                UseNetlist(param);
                ImportOldNetlistTables(Join(W, param));
                return;
            }
            QString manual = archive::FindNoCase(W, param + QStringLiteral(".NTO"));
            if (manual.isEmpty()) manual = archive::FindNoCase(F, param + QStringLiteral(".NTO"));
            if (!manual.isEmpty()) ImportManualNetlistFile(manual);
            else s.MissingNetlists << param;
        });
    }
    // 13: the archive's own, then those beside it (named in the end report:
    // they are no part of the archive).
    for (const QString& manual : archive::ListNoCase(W, QStringLiteral(".MAN")))
        Step(GetFileName(manual), [&] { ImportManualNetlistFile(manual); });
    for (const QString& manual : archive::ListNoCase(F, QStringLiteral(".MAN")))
        Step(GetFileName(manual), [&] {
            if (ImportManualNetlistFile(manual)) s.FilesBeside << GetFileName(manual);
        });
    // A netlist a manual-netlist file brought is no netlist left out.
    s.MissingNetlists.removeIf(
        [&s](const QString& name) { return modNames::HasName(s.ManualNetlists, name); });
    // 14
    Step(QStringLiteral("File settings"), [&] {
        CParamList& p = *g.ParamList;
        // The switch type and the dwell time are stored by the admission.
        p.SetVal(QStringLiteral("Switches"), s.Switches);
        p.SetVal(QStringLiteral("LampPin"), s.LampPin);
        p.SetVal(QStringLiteral("GridLocation"), s.GridLocation);
        p.SetVal(QStringLiteral("ManualNet"), s.ManualNet);
        p.SetVal(QStringLiteral("Group"), s.Group);
        const QDateTime now = QDateTime::currentDateTime();
        p.SetVal(QStringLiteral("Notes"), QStringLiteral("Imported from .TAV file on ") +
                                              QLocale::system().toString(now.date(), QLocale::ShortFormat) +
                                              QStringLiteral(" at ") +
                                              QLocale::c().toString(now.time(), QStringLiteral("hh:mm AP")) +
                                              QLatin1Char('.'));
    });
    // 15
    Step(QStringLiteral("Colours"), [&] { ImportOldColors(archivePath); });
    // Every row and setting the members brought meets its rules.
    Step(QStringLiteral("Admission"), [&] {
        AdmitImported();
        TakeImportedColors();
        main.SequenceTable->UpdateMessages();
    });
    // 16
    Step(QStringLiteral("TAVO.DEV"), [&] { LoadDeviceList(); });
    // 17
    SetProgress(13);
    modGlobals::ClearStatusText();
    for (const QString& f : QDir(W).entryList(QDir::Files | QDir::Hidden)) DeleteFileIfExists(Join(W, f));
    progress.End();
    QString mainName = modNetlists::MainName;
    modNetlists::SelectNetlist(mainName);
    ShowEndReport(N, refusals.Held(), refusals.Held(refusedrows::Batch::AllRows));
    // The archive goes to the backup folder only once the program it became
    // is written.
    QString path = g.ProgramFilePath;
    if (WriteProgramFile(path) != Success) {
        modGlobals::SetDataChanged(true);
        ports::MsgBox(N + QStringLiteral(" stayed where it was, as ") + GetFileName(path) +
                          QStringLiteral(" could not be written"),
                      ports::Buttons::OK, ports::Icon::Information, QStringLiteral("Import Completed"));
    } else {
        modGlobals::ClearDataChanged();
        // An older backup of that name is kept: the archive takes a free
        // name beside it, and the message names it.
        const QString target = Join(D, N);
        if (legacy::Trim(QFileInfo(archivePath).absoluteFilePath()).compare(
                legacy::Trim(QFileInfo(target).absoluteFilePath()), Qt::CaseInsensitive) == 0) {
            ShowMoved(N, N);
        } else {
            const backupcopy::Placed placed = backupcopy::Place(archivePath, D, true);
            const QString became = GetFileName(placed.path);
            if (!placed.ok())
                ports::MsgBox(N + QStringLiteral(" could not be moved to backup folder ") + D + QStringLiteral(" (") +
                                  placed.error + QStringLiteral("); it stayed where it was"),
                              ports::Buttons::OK, ports::Icon::Information, QStringLiteral("Import Completed"));
            else if (placed.sourceKept)
                ports::MsgBox(N + QStringLiteral(" was copied to the backup folder") + AsName(N, became) +
                                  QStringLiteral(" but could not be deleted"),
                              ports::Buttons::OK, ports::Icon::Information, QStringLiteral("Import Completed"));
            else
                ShowMoved(N, became);
        }
    }
    if (commands::hasHandler(toolid::ID_Settings)) commands::run(toolid::ID_Settings);
}

}  // namespace modOldTavo
