// modFileManagement::ReadProgramFile: the record loop and its handlers.
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/RefusedRows.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/savefile.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/CompiledImage.h"
#include "programfile/ProgramFileShell.h"
#include "programfile/TableRowDecoder.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "zev/ZevLists.h"
#include "zev/modZEV.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

using namespace programfile;

namespace modFileManagement {

void SplitSlashPair(const QString& text, QString& first, QString& second)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        first = text;
        second = QString();
    } else {
        first = text.left(slash);
        second = text.mid(slash + 1);
    }
}

namespace {

// A failure with its own message (the version and MAIN-only tests, an
// unknown record type).
struct ReadRefusal {
    QString message;
};
// The user declined the conversion notice: no message.
struct ReadDeclined {};

// The netlists of a netlist record are added as one run (the tab strip is
// laid out once).
struct AddingNetlists {
    AddingNetlists() { shell().BeginAddingNetlists(); }
    ~AddingNetlists() { shell().EndAddingNetlists(); }
    AddingNetlists(const AddingNetlists&) = delete;
    AddingNetlists& operator=(const AddingNetlists&) = delete;
};

const QString kMBEGIN = QStringLiteral("MBEGIN");
const QString kMEND = QStringLiteral("MEND");
const QString kMACRO1 = QStringLiteral("MACRO1");

class Reader {
public:
    Reader(QString& path, const char* data, qsizetype size) : path_(path), rd_(data, size) {}

    QString step = QStringLiteral("start");
    QString extractedBin;
    QString unwrittenBin;

    // Reads the header and the records up to the end record.
    void Run()
    {
        auto& g = modGlobals::g();
        // Only the image this file carries is the program's.
        compiledimage::Forget();
        rd_.String();
        headerVersion_ = rd_.String();
        rd_.Integer();
        const double date = rd_.Double();
        // 0 is the date of a program never compiled (what a Save writes for
        // no date): no date, as is a date the file cannot hold.
        const QDateTime when = date == 0.0 ? QDateTime() : legacy::FromOleDate(date);
        g.LastCompileDate = when.isValid() ? when : QDateTime();
        g.ChangedSinceCompile = rd_.Integer() != 0;
        rd_.String();
        ext_ = GetExtension(path_).toUpper();

        for (;;) {
            const RecordHeader h = ReadHeader(rd_);
            if (h.type == recEnd) {
                step = QStringLiteral("Binary file");
                if (h.version != 1) throw ReadRefusal{QStringLiteral("End Record Version Unsupported")};
                // A template's image (an older template may hold one) was
                // compiled for another program: nothing is written for it.
                if (h.count > 0 && ext_ != QLatin1String("TVT")) ExtractBinary();
                return;
            }
            Dispatch(h);
        }
    }

private:
    [[noreturn]] static void Corrupt() { throw RecordReadError("damaged record"); }

    CNetList& NetlistAt(qint16 netlistIndex)
    {
        CNetList* n = modGlobals::g().NetlistCollection.Item(int(netlistIndex) + 1);
        if (netlistIndex < 0 || !n) Corrupt();
        return *n;
    }

    void Dispatch(const RecordHeader& h)
    {
        // A negative count passes the tests of the lists below like any other
        // and then reads no rows: every row loop runs from 1 to the count.
        // A table's record is refused with it (below).
        auto& g = modGlobals::g();
        switch (h.type) {
        case recSystemParams:
            step = QStringLiteral("System parameter table");
            if (h.version != 1) throw ReadRefusal{QStringLiteral("System Parameter Record Version Unsupported")};
            for (int r = 1; r <= h.count; ++r) {
                const QString name = rd_.String();
                rd_.Integer();
                const QString value = rd_.String();
                rd_.Integer();
                // Only program-file properties: a file cannot change folders or the port.
                if (g.ParamList->IsParam(legacy::Trim(name), false))
                    g.ParamList->SetFileProperty(legacy::Trim(name), legacy::Trim(value));
            }
            return;
        case recNetlist: {
            step = QStringLiteral("Netlist table");
            if (h.version != 1) throw ReadRefusal{QStringLiteral("Netlist Record Version Unsupported")};
            // A second netlist record could list more than a program holds.
            if (h.count > modNetlists::NetlistRoom()) throw ReadRefusal{modNetlists::TooManyNetlistsText(h.count)};
            AddingNetlists adding;
            for (int r = 1; r <= h.count; ++r) {
                rd_.Integer();
                // The type (below, it follows the name).
                rd_.Integer();
                QString name = rd_.String();
                const QString trimmed = legacy::Trim(name);
                // A damaged list could name a netlist twice or name none.
                if (trimmed.isEmpty() || modNetlists::GetNetlist(trimmed)) Corrupt();
                modNetlists::AddNetlist(name);
                CNetList* n = modNetlists::GetNetlist(name);
                if (!n) Corrupt();
                // The type follows the name: "MANUAL NETLISTS" is the manual
                // netlists' tab and no other netlist is, whatever a damaged
                // record says (the windows and the compile then agree on it).
                n->netlistType = modNetlists::IsManualName(n->NetlistName()) ? 1 : 0;
            }
            if (h.count == 0) shell().DisableNetlistTabTools();
            else shell().EnableNetlistTabTools();
            return;
        }
        case recFeatureCodes:
            step = QStringLiteral("Feature Code Record");
            for (int r = 1; r <= h.count; ++r) zev::FeatureCodeList().append(rd_.String());
            return;
        case recNetlistInfo: {
            step = QStringLiteral("Netlist Info Record");
            const bool older = headerVersion_ < QLatin1String("2");
            for (int r = 1; r <= h.count; ++r) {
                const QString name = rd_.String();
                const QString part = rd_.String();
                const QString station = rd_.String();
                const qint16 macro = rd_.Integer();
                const bool complete = rd_.Integer() != 0;
                bool partOfMain;
                if (older) {
                    partOfMain = macro == 1;
                    modGlobals::SetDataChanged();
                } else {
                    partOfMain = rd_.Integer() != 0;
                }
                zev::NetlistInfoList().Add(name, part, station, macro, complete, partOfMain, QString());
            }
            return;
        }
        case recAssemblyOrder:
            step = QStringLiteral("Assembly Order Record");
            for (int r = 1; r <= h.count; ++r) {
                const bool ordered = rd_.Integer() != 0;
                zev::AssemblyOrderList().Add(rd_.String(), ordered, QString());
            }
            return;
        default: break;
        }

        const TableRecord* rec = FindTableRecord(h.type);
        if (!rec)
            throw ReadRefusal{QStringLiteral("Record type, ") + QString::number(h.type) + QStringLiteral(", Not found")};
        step = QString::fromLatin1(rec->readLabel);
        const QString refusal = RecordRefusal(h, *rec);
        if (!refusal.isEmpty()) throw ReadRefusal{refusal};
        // No table is written with fewer than no rows: the record is damaged.
        if (h.count < 0) Corrupt();

        CNetList& target = rec->mainOnly ? *g.MainNetlist : NetlistAt(h.netlistIndex);
        if (h.type == recPLabel || h.type == recPLabel2) {
            ReadLabels(h, *target.MessageTable);
            return;
        }
        if (h.type == recColor && h.version == 1) {
            // Each half of a "base/stripe" text becomes a colour of its own.
            for (int r = 1; r <= h.count; ++r) {
                ReadTableRow(rd_, h, row_);
                AddTableRow(*target.ColorTable, h.type, h.version, row_, r, h.netlistIndex);
            }
            return;
        }
        CTable* table = target.GetTable(rec->tableId);
        // A later fixture record of MAIN that holds only links of MAIN to
        // itself is no record: the rows read before are put back.
        std::optional<RowStore> earlier;
        if (h.type == recFixture && &target == g.MainNetlist && table->gridarray.RowCount() > 0)
            earlier = table->gridarray;
        table->ReDimGrid(h.count, table->gridColumns);
        std::vector<int> dropped;
        int added = 0, selfLinks = 0, links = 0;
        for (int r = 1; r <= h.count; ++r) {
            ReadTableRow(rd_, h, row_);
            if (h.type == recSequence && ConvertOldCommands(row_.texts[0], row_.texts[1]))
                row_.sources[0] = row_.sources[1] = nullptr;
            switch (AddTableRow(*table, h.type, h.version, row_, r, h.netlistIndex)) {
            case RowOutcome::Refused: dropped.push_back(r); break;
            case RowOutcome::LinksToMain:
                // A link is no row of the table (the netlist uses MAIN's
                // fixture). "MAIN" cannot use its own fixture: a link of MAIN
                // to itself is no link either, and MAIN keeps its rows.
                dropped.push_back(r);
                if (&target == g.MainNetlist) ++selfLinks;
                else ++links;
                break;
            case RowOutcome::Added: ++added; break;
            }
        }
        if (earlier && added == 0 && selfLinks > 0) {
            table->gridarray = *earlier;
            return;
        }
        // A fixture linked to MAIN's keeps no rows (the writer writes the
        // link alone): a record holding rows and a link keeps its rows, and
        // the link is named as left out.
        if (links > 0 && added == 0) {
            target.FixtureTable->gridMain = true;
        } else if (links > 0) {
            target.FixtureTable->gridMain = false;
            refusedrows::Refuse(CNetList::GetTableName(tblFixture),
                                QStringLiteral("The link of the netlist \"%1\" to the fixture of \"MAIN\" is not "
                                               "kept: its fixture record holds rows of its own, which are kept (a "
                                               "fixture linked to MAIN's keeps none).")
                                    .arg(target.NetlistName()));
        }
        // A refused row (its refusal was shown) or a link to MAIN leaves no
        // empty row behind.
        for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) table->gridarray.DeleteRow(*it);
        // Columns that hold one value in every row (the netlist index, texts
        // a table leaves empty) are kept once: the rows written in order keep
        // them so; a dropped row may have given such a column its cells.
        if (!dropped.empty()) table->gridarray.Compact();
        // A sequence whose lines are not numbered by place (a damaged file)
        // is numbered so, its branches following their lines.
        if (h.type == recSequence) static_cast<CSequenceTable*>(table)->NumberLinesByPlace();
    }

    // The older pattern commands: the notice in a program or template file
    // (declining abandons the read), then the conversion in any file. True
    // when a text changed.
    bool ConvertOldCommands(QString& cmd, QString& par)
    {
        auto& g = modGlobals::g();
        const bool old = cmd == kMBEGIN || cmd == kMEND || par == kMACRO1;
        if (!old) return false;
        if ((ext_ == QLatin1String("TVF") || ext_ == QLatin1String("TVT")) && !g.ConvertOldZEVFile) {
            g.ConvertOldZEVFile = shell().ShowOldZEVNotice();
            if (!g.ConvertOldZEVFile) throw ReadDeclined{};
        }
        if (cmd == kMBEGIN) {
            cmd = QStringLiteral("PBEGIN");
            modGlobals::SetDataChanged();
        } else if (cmd == kMEND) {
            cmd = QStringLiteral("PEND");
            modGlobals::SetDataChanged();
        }
        if (par == kMACRO1) {
            par = modNetlists::MainName;
            modGlobals::SetDataChanged();
        }
        return true;
    }

    void ReadLabels(const RecordHeader& h, CMessageTable& t)
    {
        RowStore& store = h.type == recPLabel ? t.plabelarray : t.plabel2array;
        store.ReDim(1, 20, 0, t.gridColumns - 1);
        for (int r = 1; r <= h.count; ++r) {
            ReadTableRow(rd_, h, row_);
            if (r > 20) Corrupt();
            // The rows no label filled are written as id 0 without a text:
            // they stay empty.
            if (row_.integers[0] == 0 && legacy::Trim(row_.texts[0]).isEmpty()) continue;
            AddTableRow(t, h.type, h.version, row_, r, h.netlistIndex);
        }
    }

    // The compiled program the file carries is the program's image, kept
    // with it, and goes beside it as <name>.bin. A file there that holds
    // these bytes already (another instance that has the program open wrote
    // it) is left as it is: it is not this instance's to remove. A folder
    // that cannot take it (read-only, full) does not stop the open: the
    // program opens with its image all the same (unwrittenBin names the
    // file that could not be written); a file that stood there stays.
    void ExtractBinary()
    {
        const QString bin = StripExtension(path_) + QStringLiteral(".bin");
        const QByteArray bytes(rd_.Here(), rd_.Remaining());
        QFile old(bin);
        if (QFileInfo(bin).isFile() && old.open(QIODevice::ReadOnly) && old.size() == bytes.size() &&
            old.readAll() == bytes) {
            compiledimage::Keep(bin, bytes, false);
            return;
        }
        old.close();
        QSaveFile out(bin);
        if (!out.open(QIODevice::WriteOnly) || !savefile::Write(out, bytes) || !savefile::Commit(out)) {
            out.cancelWriting();
            compiledimage::Keep(bin, bytes, false);
            unwrittenBin = bin;
            return;
        }
        extractedBin = bin;
        compiledimage::Keep(bin, bytes, true);
    }

    QString& path_;
    RecordReader rd_;
    QString headerVersion_;
    QString ext_;
    TableRow row_;
};

// What a failed read leaves: nothing. The lock file written for path goes,
// the netlists built so far are destroyed and no program is open.
void DiscardRead(const QString& path)
{
    auto& g = modGlobals::g();
    shell().DeleteLockFile(path);
    if (g.ProgramOpen) {
        CloseProgram();
    } else {
        shell().CloseProgramWindows();
        shell().ResetTabs();
        shell().DisableNetlistTabTools();
        shell().DestroyGlobals();
    }
    g.ProgramOpen = false;
}

}  // namespace

int ReadProgramFile(QString& path)
{
    auto& g = modGlobals::g();
    QString step = QStringLiteral("start");
    auto& z = zev::lists();
    z.NetlistInfoList.Clear();
    zev::EmptyList(z.FeatureCodeList);
    z.AssemblyOrderList.Clear();

    if (!g.MainNetlist) {
        auto main = std::make_unique<CNetList>();
        main->setNetlistName(modNetlists::MainName);
        main->setNetlistIndex(0);
        main->InitMainTables();
        CNetList* raw = g.NetlistCollection.Add(std::move(main), modNetlists::MainName);
        g.MainNetlist = raw;
        g.CurrentNetlist = raw;
    }

    if (LoadSystemSequenceList(path) == Failure) {
        DiscardRead(path);
        return Failure;
    }

    ports::BusyCursor busy;
    // Rows the tables refuse: ten boxes a table, the rest listed at the end.
    refusedrows::Batch refusals;
    QFile file(path);
    QByteArray whole;
    const char* data = nullptr;
    qsizetype size = 0;
    std::unique_ptr<Reader> reader;
    try {
        if (!file.open(QIODevice::ReadOnly)) throw RecordReadError("cannot open file");
        size = qsizetype(file.size());
        if (size > 0) data = reinterpret_cast<const char*>(file.map(0, size));
        if (!data) {
            whole = file.readAll();
            data = whole.constData();
            size = whole.size();
        }
        reader = std::make_unique<Reader>(path, data, size);
        reader->Run();
        file.close();
        reader->step = QStringLiteral("End");
        LoadDeviceList();
        LoadMacroList();
        QString main = modNetlists::MainName;
        modNetlists::SelectNetlist(main);
        shell().UnloadProgressWindow();
        refusals.ShowHeld();
        if (!reader->unwrittenBin.isEmpty())
            ports::MsgBox(QStringLiteral("The compiled program this file holds could not be written to ") +
                              QDir::toNativeSeparators(reader->unwrittenBin) +
                              QStringLiteral(". It stays with the program: Save keeps it in the program file and "
                                             "Download sends it."),
                          ports::Buttons::OK, ports::Icon::Exclamation, QStringLiteral("Compiled Program Not Written"));
        return Success;
    } catch (const ReadDeclined&) {
        file.close();
        DiscardRead(path);
        return Failure;
    } catch (const ReadRefusal& refusal) {
        step = refusal.message;
    } catch (const std::exception&) {
        step = QStringLiteral("Error reading file at ") + (reader ? reader->step : step);
    }
    file.close();
    if (reader && !reader->extractedBin.isEmpty()) QFile::remove(reader->extractedBin);
    compiledimage::Forget();
    ports::MsgBox(step, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort File Read"));
    DiscardRead(path);
    return Failure;
}

}  // namespace modFileManagement
