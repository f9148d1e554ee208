#include "programfile/TableImport.h"

#include "model/CCodeTable.h"
#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/CSequenceTable.h"
#include "model/CSwitchesTable.h"
#include "model/CTable.h"
#include "model/ImportAdmission.h"
#include "model/RefusedRows.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/modNetlistNames.h"
#include "programfile/modNetlists.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace programfile {

namespace {

const char* const kFileReadError = "File Read Error";
const char* const kTableNotFound = "Table not found.";

// A read that stops with its own message.
struct ImportRefusal {
    QString message;
};

[[noreturn]] void Refuse(const char* text) { throw ImportRefusal{QString::fromLatin1(text)}; }

// The user's Cancel to the question of the rows the copy would delete.
struct ImportCancelled {};

// The tables that only MAIN has: no other netlist is listed for them.
bool MainOnlyTable(int tableId)
{
    return tableId == tblColor || tableId == tblMessage || tableId == tblTestParameter || tableId == tblSequence;
}

// Reads and drops the rows of a record that is not a table's: the system
// parameters and the ZEV lists (which a ".zev" file holds after the tables).
void SkipOtherRows(RecordReader& rd, const RecordHeader& h, const QString& headerVersion)
{
    for (int r = 1; r <= h.count; ++r) {
        switch (h.type) {
        case recSystemParams:
            rd.String();
            rd.Integer();
            rd.String();
            rd.Integer();
            break;
        case recFeatureCodes:
            rd.String();
            break;
        case recNetlistInfo:
            for (int k = 0; k < 3; ++k) rd.String();
            rd.Integer();
            rd.Integer();
            if (!(headerVersion < QLatin1String("2"))) rd.Integer();
            break;
        case recAssemblyOrder:
            rd.Integer();
            rd.String();
            break;
        default:
            throw RecordReadError("not a list record");
        }
    }
}

// The names of the manual netlists a copy into the code table brings, decided
// row by row as the Manual Netlists window decides them: against the
// program's netlists and the names of the rows copied before (the copy
// replaces every row). A row refused is named.
class ManualNames {
public:
    explicit ManualNames(const CTable& target)
        : on_(target.TableIndex == tblCode), before_(modNetlistNames::HeldNames::OfProgram()), held_(before_)
    {
        held_.SetManualNetlists({});
    }
    bool Refused(const RowStore& rows, int r, const QString& origin)
    {
        if (!on_) return false;
        const QString name = legacy::ToText(rows.Value(r, 0));
        const modNetlistNames::Decision d = modNetlistNames::ForManualNetlist(held_, name);
        if (d.Allowed()) {
            held_.AddManualNetlist(name);
            return false;
        }
        refusedrows::Refuse(CNetList::GetTableName(tblCode),
                            QStringLiteral("%1 is not copied: %2").arg(origin, d.Why()));
        return true;
    }
    // A manual netlist the copy leaves out while the sequence names it
    // refuses the copy, as its window refuses to delete it.
    void RefuseLeavingNamed() const
    {
        if (!on_) return;
        for (const QString& name : before_.ManualNetlists())
            if (held_.ManualNetlist(name).isEmpty() && !modNetlistNames::ForRemoval(before_, name).Allowed())
                throw ImportRefusal{modNetlistNames::SequenceStillNamesText(name)};
    }

private:
    bool on_;
    modNetlistNames::HeldNames before_;
    modNetlistNames::HeldNames held_;
};

// Lines a copied sequence keeps although they name a netlist this program
// does not hold (one may be added later; the compile refuses them until
// then): the user is told which.
void TellNetlistsNotHeld(const QStringList& names)
{
    if (names.isEmpty()) return;
    ports::MsgBox(QStringLiteral("The copied sequence names netlists that this program does not hold (their lines "
                                 "are kept):\r\n   ") +
                      names.join(QStringLiteral(", ")),
                  ports::Buttons::OK, ports::Icon::Information);
}

// Why the admission refused a row.
QString Why(const importadmission::Refusal& f)
{
    // The table's own words.
    if (f.overLimit) return f.why;
    if (f.NamesConnector())
        return f.connectorRefused
                   ? QStringLiteral("it names the connector \"%1\", whose row is not copied.").arg(f.connector)
                   : QStringLiteral("it names the connector \"%1\", which the netlist does not hold.").arg(f.connector);
    if (f.unknownCommand) return f.why + QLatin1Char('.');
    return QStringLiteral("the value \"%1\" is refused: %2").arg(f.value, f.why);
}

// "3 (GOTO 9)": a line of the sequence as a message names it.
QString SequenceLine(const RowStore& rows, int line)
{
    return QStringLiteral("%1 (%2 %3)")
        .arg(QString::number(line), legacy::Trim(legacy::ToText(rows.Value(line, 1))),
             legacy::Trim(legacy::ToText(rows.Value(line, 2))));
}

// The rows of one record of the other file, as read.
struct RecordRead {
    RecordHeader header;
    std::vector<TableRow> rows;
};

// The switch rows a connector table copied in brings: the other file's
// switch rows of the connectors its rows name, decoded as the switch table
// decodes them and held to the admission as rows brought with the
// connectors kept (a row naming a connector whose row was refused goes with
// it, and is named). The rows kept, laid out as the switch table's store;
// the refusals are told under table.
class SwitchesBrought {
public:
    SwitchesBrought(CSwitchesTable& switches, const RecordRead* record, qint16 netlist)
        : switches_(switches), before_(switches.gridarray), columnsBefore_(switches.gridColumns)
    {
        if (!record) return;
        // Decoded by the table's own AddRecord_v1, then taken out of it.
        try {
            switches.ReDimGrid(qint16(record->rows.size()), switches.gridColumns);
            for (int r = 1; r <= int(record->rows.size()); ++r)
                if (AddTableRow(switches, record->header.type, record->header.version, record->rows[size_t(r - 1)], r,
                                netlist) == RowOutcome::Refused)
                    leftOut_.push_back(r);
            rows_ = switches.gridarray;
        } catch (...) {
            Restore();
            throw;
        }
        Restore();
    }

    // The rows of the connectors the brought connector rows name
    // (connectors: as brought), for the admission of the copy: they come
    // with the connectors copied (a row naming one whose row is refused goes
    // with it) and are held to the connector rows kept. Each is named
    // "Switches row N" by its place in the record. The rows kept stay here
    // for Take.
    importadmission::Rows RowsOf(const RowStore& connectors)
    {
        QStringList names;
        for (int r = connectors.LowerBound(1); r <= connectors.UpperBound(1); ++r)
            names << legacy::Trim(legacy::ToText(connectors.Value(r, 0)));
        const auto named = [&names](const QString& name) {
            return std::any_of(names.begin(), names.end(),
                               [&name](const QString& n) { return modNames::SameName(n, name); });
        };
        // The rows of other connectors are none of the copy's.
        kept_ = rows_;
        std::vector<int> brought;
        if (kept_.ColumnCount() > 0) {
            for (int r = kept_.LowerBound(1); r <= kept_.UpperBound(1); ++r)
                if (named(legacy::Trim(legacy::ToText(kept_.Value(r, CSwitchesTable::colConnector)))))
                    brought.push_back(r);
            for (int r = kept_.UpperBound(1); r >= kept_.LowerBound(1); --r)
                if (std::find(brought.begin(), brought.end(), r) == brought.end()) kept_.DeleteRow(r);
        } else {
            kept_ = RowStore();
            kept_.ReDim(1, 0, 0, switches_.gridColumns - 1);
        }
        importadmission::Rows switchRows = importadmission::RowsIntoTable(switches_, kept_);
        switchRows.origins.clear();
        for (size_t i = 0; i < brought.size(); ++i) {
            switchRows.origins << QStringLiteral("%1 row %2").arg(CNetList::GetTableName(tblSwitches)).arg(brought[i]);
            if (std::find(leftOut_.begin(), leftOut_.end(), brought[i]) != leftOut_.end())
                switchRows.leftOut.push_back(int(i) + 1);
        }
        switchRows.ofConnectorsBrought = true;
        return switchRows;
    }

    // Replaces the switch rows of the connectors copied with the rows kept.
    // Whether the table changed.
    bool Take(const QStringList& connectors, qint16 netlist)
    {
        return switches_.TakeSwitchesOf(connectors, kept_, netlist);
    }

private:
    void Restore()
    {
        switches_.gridarray = before_;
        switches_.gridColumns = columnsBefore_;
    }
    CSwitchesTable& switches_;
    const RowStore before_;
    const qint16 columnsBefore_;
    RowStore rows_;
    std::vector<int> leftOut_;
    RowStore kept_;
};

// Replaces target's rows with the decoded rows of a record of type/version.
// The rows are decoded by the table's own AddRecord_v1, then taken out of
// it: the table keeps its rows while those decoded meet their rules (the
// import's admission) and only the rows admitted replace them. Rows the
// table refuses, and rows the admission refuses, leave no empty row behind.
// The program's rows of other tables naming the connectors a copy into the
// connector table takes away leave with them, once the user has said they
// may (Cancel: ImportCancelled, and nothing changed): the tables they left
// are returned. The colours of wire and group rows the colour table lacks
// are asked about once, as a paste asks (CColorTable::TakeCopiedColors). A
// connector table copied brings the switch rows of its connectors kept
// from switchRecord (none: the file holds no switch rows of that netlist),
// which take the place of the netlist's rows of those connectors
// (CSwitchesTable::TakeSwitchesOf, as a copy from another netlist does).
std::vector<CTable*> ReplaceRows(CTable& target, const RecordHeader& h, const std::vector<TableRow>& rows,
                                 qint16 netlist, const RecordRead* switchRecord)
{
    const RowStore before = target.gridarray;
    const qint16 columnsBefore = target.gridColumns;
    // The rows refused, the table's as it decodes them among them: one
    // message once the copy is decided.
    refusedrows::Batch refusals(refusedrows::Telling::OneMessage);
    try {
        std::vector<int> refused;
        if (h.type == recColor && h.version == 1) {
            // Each half of a "base/stripe" text becomes a colour of its own.
            target.ReDimGrid(0, target.gridColumns);
            for (const TableRow& row : rows) AddTableRow(target, h.type, h.version, row, 0, netlist);
        } else {
            // The limits of the sequence, the messages and the colours count
            // the rows kept: every row is held for the admission, which
            // refuses those kept past them (and a message numbered past its
            // table's limit for its number).
            target.ReDimGrid(qint16(rows.size()), target.gridColumns);
            for (int r = 1; r <= int(rows.size()); ++r)
                if (AddTableRow(target, h.type, h.version, rows[size_t(r - 1)], r, netlist, true) ==
                    RowOutcome::Refused)
                    refused.push_back(r);
        }
        RowStore incoming = target.gridarray;
        target.gridarray = before;
        target.gridColumns = columnsBefore;

        const QString table = CNetList::GetTableName(target.TableIndex);
        auto* sequence = dynamic_cast<CSequenceTable*>(&target);
        // Lines numbered other than by their places (a damaged file) are
        // numbered by their places, with their branches; each line's target
        // as the file writes it is kept for the words.
        QStringList targetsWritten;
        QList<int> numberedByPlace;
        if (sequence) {
            for (int r = 1; r <= incoming.UpperBound(1); ++r)
                targetsWritten << legacy::Trim(legacy::ToText(incoming.Value(r, 2)));
            numberedByPlace = CSequenceTable::NumberLinesByPlace(incoming, false);
        }
        importadmission::Intake intake;
        importadmission::Rows brought = importadmission::RowsIntoTable(target, incoming);
        brought.leftOut = refused;
        // The test-parameter sets keep their numbers: one refused stays, empty.
        brought.keepPlaces = target.TableIndex == tblTestParameter;
        intake.tables.push_back(std::move(brought));
        intake.upperCase = CFieldDef().UpperCase();
        // The switches of the connectors copied come with them, held to the
        // connector rows kept.
        CSwitchesTable* switchTable =
            target.TableIndex == tblConnector && target.netlist() ? target.netlist()->SwitchesTable.get() : nullptr;
        std::optional<SwitchesBrought> switches;
        if (switchTable) {
            switches.emplace(*switchTable, switchRecord, netlist);
            intake.tables.push_back(switches->RowsOf(incoming));
        }
        const importadmission::Outcome out = importadmission::Admit(intake);
        // The rows of other tables that would go with the connectors the
        // copy takes away, and the switch rows it leaves no place for: the
        // user says first whether they may.
        if (!importadmission::AskToDeleteProgramRows(out.programRows)) throw ImportCancelled{};
        for (const importadmission::Refusal& f : out.refusals)
            refusedrows::Refuse(f.table == 0 ? table : CNetList::GetTableName(tblSwitches),
                                QStringLiteral("%1 is not copied: %2").arg(f.origin, Why(f)));
        // The lines stay numbered by place with their branch targets, as the
        // window's own deletion leaves them: each named by its place now and
        // its branch as the file writes it (a branch naming no line is
        // stored as the places number it).
        const std::vector<int>& keptFrom = intake.tables.front().keptFrom;
        for (const importadmission::Branch& b : out.branchesMoved) {
            const int was = keptFrom.at(size_t(b.line - 1));
            const QString stored = legacy::Trim(legacy::ToText(incoming.Value(b.line, 2)));
            const QString written = targetsWritten.value(was - 1, stored);
            const QString command = legacy::Trim(legacy::ToText(incoming.Value(b.line, 1)));
            refusedrows::Refuse(table, QStringLiteral("Line %1 (%2) branched to a line left out: %3.")
                                           .arg(QString::number(b.line),
                                                legacy::Trim(command + QLatin1Char(' ') + written),
                                                modGridSupport::LeftOutBranchFate(
                                                    b.nowNames, written != stored ? b.brought : QString())));
        }
        for (const importadmission::Branch& b : out.branchesNowhere)
            refusedrows::Refuse(table, QStringLiteral("Line %1.").arg(CSequenceTable::BranchToNoLineWords(
                                           SequenceLine(incoming, b.line))));
        // A line whose branch names a line number no line carried, once the
        // lines were numbered by their places: named so if it is kept and
        // said nothing else of.
        for (const int was : numberedByPlace) {
            const auto kept = std::find(keptFrom.begin(), keptFrom.end(), was);
            if (kept == keptFrom.end()) continue;
            const int line = int(kept - keptFrom.begin()) + 1;
            const auto named = [line](const std::vector<importadmission::Branch>& branches) {
                return std::any_of(branches.begin(), branches.end(),
                                   [line](const importadmission::Branch& b) { return b.line == line; });
            };
            if (named(out.branchesMoved) || named(out.branchesNowhere)) continue;
            refusedrows::Refuse(table, CSequenceTable::NumberedByPlaceText(incoming, line));
        }
        // The manual netlists a copy into the code table brings.
        ManualNames manual(target);
        const QStringList& origins = intake.tables.front().origins;
        std::vector<int> unnamed;
        for (int r = 1; r <= incoming.UpperBound(1); ++r)
            if (manual.Refused(incoming, r, origins.value(r - 1))) unnamed.push_back(r);
        for (auto it = unnamed.rbegin(); it != unnamed.rend(); ++it) incoming.DeleteRow(*it);
        manual.RefuseLeavingNamed();
        refusals.ShowAll(QStringLiteral("The table was copied, but the program refused rows of it:"));
        // The colours of wire and group rows: each as the colour table spells
        // it, and those it lacks asked about in one question, as a paste asks.
        if (CColorTable* colors = CColorTable::OfProgram()) colors->TakeCopiedColors(target.TableIndex, incoming);
        if (sequence) TellNetlistsNotHeld(out.netlistsNotHeld);
        QStringList connectorsCopied;
        if (switches)
            for (int r = incoming.LowerBound(1); r <= incoming.UpperBound(1); ++r)
                connectorsCopied << legacy::Trim(legacy::ToText(incoming.Value(r, 0)));
        target.gridarray = std::move(incoming);
        std::vector<CTable*> changed = importadmission::TakeOutProgramRows(out.programRows);
        // After the rows that leave, which are named by their places before
        // the copy.
        if (switches && switches->Take(connectorsCopied, netlist) &&
            std::find(changed.begin(), changed.end(), switchTable) == changed.end())
            changed.push_back(switchTable);
        // The switch rows a connector lacks, made as its window makes them.
        for (CTable* t : importadmission::MakeMissingSwitchRows(out.switchNetlists))
            if (t != &target && std::find(changed.begin(), changed.end(), t) == changed.end()) changed.push_back(t);
        return changed;
    } catch (...) {
        target.gridarray = before;
        target.gridColumns = columnsBefore;
        throw;
    }
}

}  // namespace

void TableImportFile::Close()
{
    open_ = false;
    bytes_.clear();
    afterNetlists_ = 0;
}

int TableImportFile::PositionOf(const QString& name) const
{
    for (const ImportTab& t : tabs_)
        if (t.name == name) return t.position;
    return -1;
}

QString TableImportFile::Open(const QString& path, int importTable)
{
    Close();
    tabs_.clear();
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) Refuse(kFileReadError);
        bytes_ = file.readAll();
        if (file.error() != QFileDevice::NoError) Refuse(kFileReadError);
        file.close();

        RecordReader rd(bytes_.constData(), bytes_.size());
        rd.String();
        headerVersion_ = rd.String();
        rd.Integer();
        rd.Double();
        rd.Integer();
        rd.String();

        if (importTable != tblCode) tabs_.push_back({modNetlists::MainName, 0});
        const RecordHeader h = ReadHeader(rd);
        if (h.type != recNetlist) Refuse("File Data Format Error");
        if (h.version != 1) Refuse("Netlist Record Version Unsupported");
        for (int r = 1; r <= h.count; ++r) {
            rd.Integer();  // the netlist's own index: the record headers go by position
            rd.Integer();  // the type: "MANUAL NETLISTS" is the manual netlists' tab, whatever it says
            const QString name = rd.String();
            const bool manual = modNetlists::IsManualName(name);
            const bool listed = importTable == tblCode ? manual : !manual && !MainOnlyTable(importTable);
            if (!listed) continue;
            // The names key the list: a file naming a netlist twice is damaged.
            if (PositionOf(name) >= 0) Refuse(kFileReadError);
            tabs_.push_back({name, qint16(r)});
        }
        if (tabs_.empty()) Refuse("No relevant tabs found");
        afterNetlists_ = rd.Position();
    } catch (const ImportRefusal& refusal) {
        tabs_.clear();
        Close();
        return refusal.message;
    } catch (const std::exception&) {
        tabs_.clear();
        Close();
        return QString::fromLatin1(kFileReadError);
    }
    open_ = true;
    return QString();
}

QString TableImportFile::ImportInto(int position, CTable& target, qint16 destinationNetlist)
{
    alsoChanged_.clear();
    cancelled_ = false;
    if (!open_) return QString::fromLatin1(kFileReadError);
    const qint16 wanted = target.RecordIndex;
    QString message;
    try {
        RecordReader rd(bytes_.constData() + afterNetlists_, bytes_.size() - afterNetlists_);
        TableRow row;
        // A connector table brings the switch rows of its connectors, which
        // the file writes after it.
        const bool withSwitches = target.TableIndex == tblConnector;
        std::optional<RecordRead> table;
        std::optional<RecordRead> switches;
        for (;;) {
            const RecordHeader h = ReadHeader(rd);
            if (h.type == recEnd) {
                if (!table) Refuse(kTableNotFound);
                break;
            }
            if (h.type == recSystemParams) {
                if (h.version != 1) Refuse("System Parameter Record Version Unsupported");
                SkipOtherRows(rd, h, headerVersion_);
                continue;
            }
            if (h.type == recFeatureCodes || h.type == recNetlistInfo || h.type == recAssemblyOrder) {
                SkipOtherRows(rd, h, headerVersion_);
                continue;
            }
            const TableRecord* rec = FindTableRecord(h.type);
            if (!rec) Refuse("Data format error.");
            const QString refusal = RecordRefusal(h, *rec);
            if (!refusal.isEmpty()) throw ImportRefusal{refusal};
            // No table is written with fewer than no rows: the record is damaged.
            if (h.count < 0) Refuse(kFileReadError);

            // The table's record, and for a connector table the switch
            // record of the same netlist (the first of each).
            const bool theTable = !table && h.type == wanted && h.netlistIndex == position;
            const bool itsSwitches = withSwitches && !switches && h.type == recSwitch && h.netlistIndex == position;
            if (!theTable && !itsSwitches) {
                for (int r = 1; r <= h.count; ++r) ReadTableRow(rd, h, row);
                continue;
            }
            RecordRead read{h, {}};
            read.rows.reserve(size_t(h.count > 0 ? h.count : 0));
            for (int r = 1; r <= h.count; ++r) {
                ReadTableRow(rd, h, row);
                // A fixture linked to MAIN's has no rows of its own to copy.
                if (theTable && h.type == recFixture && legacy::Trim(row.texts[0]) == modNetlists::MainName)
                    Refuse(kTableNotFound);
                read.rows.push_back(std::move(row));
                row = TableRow();
            }
            (theTable ? table : switches) = std::move(read);
            if (table && (!withSwitches || switches)) break;
        }
        alsoChanged_ =
            ReplaceRows(target, table->header, table->rows, destinationNetlist, switches ? &*switches : nullptr);
    } catch (const ImportRefusal& refusal) {
        message = refusal.message;
    } catch (const ImportCancelled&) {
        cancelled_ = true;
    } catch (const std::exception&) {
        message = QString::fromLatin1(kFileReadError);
    }
    Close();
    return message;
}

}  // namespace programfile
