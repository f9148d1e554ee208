// modFileManagement::WriteProgramFile and its record sections.
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSystemSequenceTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/savefile.h"
#include "platform/textcodec.h"
#include "programfile/CompiledImage.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "zev/ZevLists.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <limits>
#include <optional>

using namespace programfile;

namespace modFileManagement {

namespace {

const QString kNone = QStringLiteral("(none)");

// The compile date as the file holds it: 0 for none. A date at day 0 itself
// (30 December 1899, midnight: what a tiny date read from a file became) is
// written as the smallest value above 0, which reads back as that date:
// written as 0 it would come back as no date.
double FileCompileDate(const QDateTime& when)
{
    if (!when.isValid()) return 0.0;
    const double d = legacy::ToOleDate(when);
    return d == 0.0 ? std::numeric_limits<double>::min() : d;
}

bool IsNone(const QVariant& v)
{
    // The type read from the cell itself.
    return v.data_ptr().typeInterface() == QMetaType::fromType<QString>().iface()
           && *static_cast<const QString*>(v.constData()) == kNone;
}

// Whether a cell of the column is the text "(none)".
bool HoldsNone(const RowStore& store, int col)
{
    const RowStore::ColumnCells c = store.CellsOf(col);
    if (!c.stored) return c.count > 0 && IsNone(*c.cells);
    for (int r = 0; r < c.count; ++r)
        if (IsNone(c.cells[r])) return true;
    return false;
}

// The "(none)" colour cells of a column become the number 0 in store (a copy
// of the table's rows: the file keeps "no colour" as 0, the window shows it
// as "(none)" either way).
void NoneToZero(RowStore& store, int col)
{
    const int lower = store.LowerBound(1);
    RowStore::ColumnCells c = store.CellsOf(col);
    if (!c.stored) {
        if (c.count > 0 && IsNone(*c.cells))
            for (int r = 0; r < c.count; ++r) store.SetValue(lower + r, col, 0);
        return;
    }
    for (int r = 0; r < c.count; ++r) {
        if (!IsNone(c.cells[r])) continue;
        store.SetValue(lower + r, col, 0);
        c = store.CellsOf(col);
    }
}

// How the rows of a table write one field, decided once for the table: the
// row's number, a column of one value (its bytes made once and repeated) or
// a column of cells.
struct FieldPlan {
    FieldType type = FieldType::Integer;
    int column = RowPosition;
    RowStore::ColumnCells cells;
    // The bytes of the column's one value and of an Empty cell, in the
    // table's bytes made once.
    qsizetype valueAt = 0, valueSize = 0;
    qsizetype emptyAt = 0, emptySize = 0;
    RecordWriter::TextMemo memo;
};

// Writes the rows of store, a record of rec. Every field's bytes are those
// RecordWriter::Field writes for the cell, and a cell the field cannot hold
// fails the write as it does there.
void WriteRows(RecordWriter& w, const TableRecord& rec, const RowStore& store)
{
    const int count = store.UpperBound(1);
    if (store.LowerBound(1) != 1) throw RecordWriteError("a table whose rows do not start at 1");
    std::vector<FieldPlan> plan(rec.fields.size());
    QByteArray made;
    {
        RecordWriter once(made);
        for (size_t i = 0; i < plan.size(); ++i) {
            FieldPlan& p = plan[i];
            p.type = rec.fields[i].type;
            p.column = rec.fields[i].column;
            if (p.column == RowPosition) continue;
            p.cells = store.CellsOf(p.column);
            if (!p.cells.stored && p.cells.count > 0) {
                p.valueAt = made.size();
                once.Field(p.type, *p.cells.cells);
                p.valueSize = made.size() - p.valueAt;
            }
            if (p.cells.count < count) {
                p.emptyAt = made.size();
                once.Field(p.type, QVariant());
                p.emptySize = made.size() - p.emptyAt;
            }
        }
    }
    const char* bytes = made.constData();
    int r = 0;
    try {
        for (; r < count; ++r) {
            for (FieldPlan& p : plan) {
                if (p.column == RowPosition) w.Long(r + 1);
                else if (r >= p.cells.count) w.Bytes(bytes + p.emptyAt, p.emptySize);
                else if (!p.cells.stored) w.Bytes(bytes + p.valueAt, p.valueSize);
                else w.Field(p.type, p.cells.cells[r], p.memo);
            }
        }
    } catch (UnstorableTextError& e) {
        e.Within(QStringLiteral("row %1").arg(r + 1));
        throw;
    }
}

// The netlist index of a table record: the netlist's position counted from 0,
// which is the number its row of the netlist record carries (below). The
// reader finds the netlist only when the netlist record lists as many
// netlists besides "MAIN"; a record it could not place is not written.
qint16 RecordNetlistIndex(int position)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    const int listed = main ? main->gridarray.UpperBound(1) : 0;
    if (position < 1 || position - 1 > listed) throw RecordWriteError("a netlist the netlist record does not list");
    return qint16(position - 1);
}

// The shared procedure of the table sections: one record per netlist whose
// table has rows. The tables used in "MAIN" only are written from "MAIN" only.
void WriteTables(RecordWriter& w, qint16 type, const std::function<bool(CNetList&, int)>& special = {})
{
    const TableRecord* rec = FindTableRecord(type);
    auto& coll = modGlobals::g().NetlistCollection;
    for (int i = 1; i <= coll.Count(); ++i) {
        CNetList* n = coll.Item(i);
        if (rec->mainOnly && n != modGlobals::g().MainNetlist) continue;
        if (special && special(*n, i)) continue;
        CTable* t = n->GetTable(rec->tableId);
        if (!t) continue;
        const RowStore& rows = t->gridarray;
        const int count = rows.UpperBound(1);
        if (count <= 0) continue;
        w.Header(rec->type, rec->version, count, RecordNetlistIndex(i));
        // The colour columns write "(none)" as 0; the table itself is not
        // changed by a save (what the user sees stays as it was).
        std::optional<RowStore> zeroed;
        const int colourCol = type == recWire ? 1 : type == recGroup ? 3 : -1;
        if (colourCol > 0 && (HoldsNone(rows, colourCol) || HoldsNone(rows, colourCol + 1))) {
            zeroed = rows;
            NoneToZero(*zeroed, colourCol);
            NoneToZero(*zeroed, colourCol + 1);
        }
        const RowStore& store = zeroed ? *zeroed : rows;
        try {
            WriteRows(w, *rec, store);
        } catch (UnstorableTextError& e) {
            e.Within(QStringLiteral("netlist \"%1\"").arg(n->NetlistName()));
            throw;
        }
    }
}

void WriteStore(RecordWriter& w, const TableRecord& rec, const RowStore& store, int position)
{
    const int count = store.UpperBound(1);
    if (count <= 0) return;
    w.Header(rec.type, rec.version, count, RecordNetlistIndex(position));
    try {
        WriteRows(w, rec, store);
    } catch (UnstorableTextError& e) {
        e.Within(QStringLiteral("netlist \"%1\"").arg(modGlobals::g().NetlistCollection.Item(position)->NetlistName()));
        throw;
    }
}

}  // namespace

void WriteNetlistTable(RecordWriter& w)
{
    CNetList* main = modGlobals::g().MainNetlist;
    const int n = main ? main->gridarray.UpperBound(1) : 0;
    w.Header(recNetlist, 1, n, 0);
    // The reader refuses a list that names a netlist twice (in any case),
    // names "MAIN" or has an empty name.
    //
    // Each row carries the index the reader gives its netlist: the reader
    // adds the netlists in the order of the rows, each taking the smallest
    // free index, so the netlist of row r is netlist r, at position r + 1,
    // whatever indexes the netlists deleted since left free here. The table
    // records name it by that same number (RecordNetlistIndex), and a save
    // of what was read writes the same bytes. The rows follow the netlists'
    // order; a netlist elsewhere would be read back with another's tables.
    const auto& netlists = modGlobals::g().NetlistCollection;
    QSet<QString> listed;
    listed.reserve(n);
    for (int r = 1; r <= n; ++r) {
        const QString name = legacy::ToText(main->gridarray.Value(r, 1));
        CNetList* netlist = modNetlists::GetNetlist(name);
        if (!netlist) throw RecordWriteError("netlist of the netlist table not found");
        const QString key = modNames::NameKey(name);
        if (key.isEmpty() || key == modNetlists::MainName || listed.contains(key))
            throw RecordWriteError("a netlist name the reader refuses");
        listed.insert(key);
        if (netlists.PositionOf(netlist) != r + 1) throw RecordWriteError("the netlists out of their order");
        w.Integer(qint16(r));
        w.Integer(netlist->netlistType);
        try {
            w.String(name);
        } catch (UnstorableTextError& e) {
            e.Within(QStringLiteral("netlist name"));
            throw;
        }
    }
}

void WriteFixtureTables(RecordWriter& w)
{
    WriteTables(w, recFixture, [&w](CNetList& n, int i) {
        if (!n.FixtureTable || !n.FixtureTable->gridMain) return false;
        w.Header(recFixture, 1, 1, RecordNetlistIndex(i));
        w.Long(0);
        w.String(QStringLiteral("MAIN"));
        w.String(QString());
        w.String(QString());
        return true;
    });
}

void WriteConnectorTables(RecordWriter& w) { WriteTables(w, recConnector); }
void WriteWireTables(RecordWriter& w) { WriteTables(w, recWire); }
void WriteColorTables(RecordWriter& w) { WriteTables(w, recColor); }
void WriteComponentTables(RecordWriter& w) { WriteTables(w, recComponent); }
void WritePinTables(RecordWriter& w) { WriteTables(w, recPin); }
void WriteGroupTables(RecordWriter& w) { WriteTables(w, recGroup); }

void WriteMessageTables(RecordWriter& w)
{
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->MessageTable) return;
    const int position = modGlobals::g().NetlistCollection.PositionOf(main);
    CMessageTable& t = *main->MessageTable;
    WriteStore(w, *FindTableRecord(recMessage), t.gridarray, position);
    WriteStore(w, *FindTableRecord(recPLabel), t.plabelarray, position);
    WriteStore(w, *FindTableRecord(recPLabel2), t.plabel2array, position);
}

void WriteTestParameterTables(RecordWriter& w) { WriteTables(w, recTestParameter); }
void WriteReverseTables(RecordWriter& w) { WriteTables(w, recReverse); }
void WriteSpliceTables(RecordWriter& w) { WriteTables(w, recSplice); }
void WriteSwitchTables(RecordWriter& w) { WriteTables(w, recSwitch); }
void WriteCodeTables(RecordWriter& w) { WriteTables(w, recCode); }

void WriteSequenceTables(RecordWriter& w, const QString& path)
{
    const QString ext = GetExtension(path).toUpper();
    if (ext != QLatin1String("TVT") && ext != QLatin1String("TVF")) {
        WriteTables(w, recSequence);
        return;
    }
    // Programs and templates keep no pattern-block markers; the steps are
    // numbered 1, 2, 3 ... in their place.
    const TableRecord& rec = *FindTableRecord(recSequence);
    WriteTables(w, recSequence, [&](CNetList& n, int i) {
        const RowStore& store = n.SequenceTable->gridarray;
        const int rows = store.UpperBound(1);
        if (rows <= 0) return true;
        auto isMarker = [&](int r) {
            const QString c = legacy::ToText(store.Value(r, 1));
            return c == QLatin1String("PBEGIN") || c == QLatin1String("PEND");
        };
        int count = 0;
        // The step each line is written as, by the number it carries: a
        // branch goes on naming the line it named.
        QHash<QString, int> stepOf;
        QSet<QString> twice;
        for (int r = 1; r <= rows; ++r) {
            if (isMarker(r)) continue;
            ++count;
            const QString number = legacy::Trim(legacy::ToText(store.Value(r, 0)));
            if (stepOf.contains(number)) twice.insert(number);
            else stepOf.insert(number, count);
        }
        const CNetList* main = modGlobals::g().MainNetlist;
        const CSystemSequenceTable* list = main ? main->SequenceListTable.get() : nullptr;
        const auto target = [&](int r) {
            const QString p = legacy::ToText(store.Value(r, 2));
            if (!list || list->GetCommandType(legacy::Trim(legacy::ToText(store.Value(r, 1)))) != 3) return p;
            const QString named = legacy::Trim(p);
            if (!modGlobals::IsShortNumber(named) || !stepOf.contains(named) || twice.contains(named)) return p;
            const QString step = QString::number(stepOf.value(named));
            return step == named ? p : step;
        };
        w.Header(rec.type, rec.version, count, RecordNetlistIndex(i));
        qint16 step = 1;
        for (int r = 1; r <= rows; ++r) {
            if (isMarker(r)) continue;
            w.Field(FieldType::Long, store.Value(r, 5));
            w.Integer(step++);
            w.String(legacy::ToText(store.Value(r, 1)));
            w.String(target(r));
            for (int c = 3; c <= 4; ++c) w.String(legacy::ToText(store.Value(r, c)));
        }
        return true;
    });
}

void WriteNetlistInfoList(RecordWriter& w)
{
    const auto& list = zev::NetlistInfoList();
    if (list.Count() == 0) return;
    w.Header(recNetlistInfo, 0, list.Count(), ZevNetlistIndex);
    for (const CNetlistInfo& i : list) {
        w.String(i.m_sNetlistName);
        w.String(i.m_sPartID);
        w.String(i.m_sStationID);
        w.Integer(i.m_nMacroID);
        w.Integer(i.m_bComplete ? -1 : 0);
        w.Integer(i.m_bPartOfMain ? -1 : 0);
    }
}

void WriteFeatureCodeList(RecordWriter& w)
{
    const QStringList& list = zev::FeatureCodeList();
    if (list.isEmpty()) return;
    w.Header(recFeatureCodes, 0, qint32(list.size()), ZevNetlistIndex);
    for (const QString& s : list) w.String(s);
}

void WriteAssemblyOrderList(RecordWriter& w)
{
    const auto& list = zev::AssemblyOrderList();
    if (list.Count() == 0) return;
    w.Header(recAssemblyOrder, 0, list.Count(), ZevNetlistIndex);
    for (const CAssemblyRec& r : list) {
        w.Integer(r.m_bOrdered ? -1 : 0);
        w.String(r.m_sNetlist);
    }
}

void WriteEndRecord(RecordWriter& w, const QString& path)
{
    // The program's own compiled image goes with it (under a new name too);
    // a ".bin" that only lies beside the file is not the program's. A
    // template carries none: the programs made from it were never compiled.
    const std::optional<QByteArray> bytes =
        GetExtension(path).toUpper() == QLatin1String("TVT") ? std::nullopt : compiledimage::Bytes();
    if (!bytes) {
        w.Header(recEnd, 1, 0, 0);
        return;
    }
    w.Header(recEnd, 1, 1, 0);
    w.Bytes(*bytes);
}

int WriteProgramFile(QString& path)
{
    QString step = QStringLiteral("Kill File");
    ports::BusyCursor busy;
    QSaveFile file(path);
    // The bytes reach the file in sections of bounded size as they are made.
    RecordWriter w([&file](const char* p, qsizetype n) {
        if (!savefile::Write(file, p, n)) throw RecordWriteError("write failed");
    });
    // Each section is handed to the file as soon as it is built, so a failure
    // to write is reported under the section that met it.
    auto flush = [&] { w.Settle(); };
    auto section = [&](const char* label, const std::function<void()>& body) {
        step = QString::fromLatin1(label);
        body();
        flush();
    };
    try {
        step = QStringLiteral("FIND FILE");
        // The old file stays until the new one is complete (QSaveFile).
        if (QFileInfo::exists(path)) step = QStringLiteral("REMOVE EXISTING");
        section("FILE HEADER", [&] {
            if (!file.open(QIODevice::WriteOnly)) throw RecordWriteError("cannot create file");
            const auto& g = modGlobals::g();
            w.String(QString::fromLatin1(ApplicationTitle));
            w.String(QString::fromLatin1(FormatVersion));
            w.Integer(0);
            w.Double(FileCompileDate(g.LastCompileDate));
            w.Integer(g.ChangedSinceCompile ? -1 : 0);
            w.String(QString());
        });
        section("NETLIST TABLES", [&] { WriteNetlistTable(w); });
        section("FIXTURE TABLES", [&] { WriteFixtureTables(w); });
        section("CONNECTOR TABLES", [&] { WriteConnectorTables(w); });
        section("WIRES TABLES", [&] { WriteWireTables(w); });
        section("COLOR TABLES", [&] { WriteColorTables(w); });
        section("COMPONENT TABLES", [&] { WriteComponentTables(w); });
        section("PINS TABLES", [&] { WritePinTables(w); });
        section("GROUP TABLES", [&] { WriteGroupTables(w); });
        section("MESSAGE TABLES", [&] { WriteMessageTables(w); });
        section("PARAMETER TABLES", [&] { WriteTestParameterTables(w); });
        section("REVERSE TABLES", [&] { WriteReverseTables(w); });
        section("SPLICE TABLES", [&] { WriteSpliceTables(w); });
        section("SWITCH TABLES", [&] { WriteSwitchTables(w); });
        section("SEQUENCE TABLES", [&] { WriteSequenceTables(w, path); });
        section("CODE TABLES", [&] { WriteCodeTables(w); });
        section("SYSTEM PARAMS TABLES", [&] { WriteSystemParams(w); });
        if (GetExtension(path).toUpper() == QLatin1String("ZEV")) {
            section("NetlistInfo List", [&] { WriteNetlistInfoList(w); });
            section("FeatureCode List", [&] { WriteFeatureCodeList(w); });
            section("AssemblyOrder List", [&] { WriteAssemblyOrderList(w); });
        }
        section("END RECORD HEADER", [&] {
            WriteEndRecord(w, path);
            flush();
            // Nothing replaces the old file unless every byte reached the disk.
            if (!savefile::Commit(file)) throw RecordWriteError("cannot replace file");
        });
    } catch (const std::exception& e) {
        w.Drop();
        file.cancelWriting();
        QString message = QStringLiteral("WRITE FAILED AT: ") + step;
        // A text the file cannot hold is named with its place; the file on
        // disk stays as it was.
        if (const auto* u = dynamic_cast<const UnstorableTextError*>(&e)) {
            const qsizetype at = textcodec::FirstUnstorable(u->text);
            const QString ch = at < 0 ? QString() : u->text.mid(at, u->text.at(at).isHighSurrogate() ? 2 : 1);
            message += QStringLiteral("\n\nThe text \"%1\" (%2) holds the character \"%3\", which a program file "
                                      "cannot hold. Change it and save again; the file was not written.")
                           .arg(u->text, u->where.isEmpty() ? step : u->where, ch);
        }
        ports::MsgBox(message, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort File Write"));
        return Failure;
    }
    modGlobals::ClearDataChanged();
    return Success;
}

}  // namespace modFileManagement

namespace modFileManagement {

namespace {
// Whether a property's value differs from its default, compared as the
// runtime compares variants: as numbers when both read as numbers, else as
// text. The value is taken as its record would hold it (the text it is
// written as), so that what a file read back holds is judged as what was
// written: a dwell time of 0.1 in single precision, written "0.1", is the
// default whether the dialog, an import or the file gave it.
bool DiffersFromDefault(const CParameter& p)
{
    if (legacy::IsEmpty(p.Value) && legacy::IsEmpty(p.Default)) return false;
    const bool textual = p.Value.typeId() == QMetaType::QString && p.Default.typeId() == QMetaType::QString;
    const QVariant written = textual || legacy::IsEmpty(p.Value) ? p.Value : QVariant(legacy::ToText(p.Value));
    const auto a = legacy::ToDouble(written);
    const auto b = legacy::ToDouble(p.Default);
    if (a && b && !textual) return *a != *b;
    return legacy::ToText(p.Value) != legacy::ToText(p.Default);
}
}  // namespace

void WriteSystemParams(RecordWriter& w)
{
    const auto& list = modGlobals::g().ParamList->m_list();
    qint32 count = 0;
    for (const auto& p : list)
        if (p->PType == 1 && DiffersFromDefault(*p)) ++count;
    w.Header(recSystemParams, 1, count, 0);
    for (const auto& p : list) {
        if (p->PType != 1 || !DiffersFromDefault(*p)) continue;
        w.String(p->Name);
        w.Integer(qint16(p->PType));
        try {
            w.String(legacy::CStr(p->Value));
        } catch (UnstorableTextError& e) {
            e.Within(p->Name);
            throw;
        }
        w.Integer(qint16(p->dataType));
    }
}

}  // namespace modFileManagement
