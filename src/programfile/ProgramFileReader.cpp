// modFileManagement::ReadProgramFile: the record loop and its handlers.
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/savefile.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/ProgramFileShell.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "zev/ZevLists.h"
#include "zev/modZEV.h"

#include <QFile>
#include <QSaveFile>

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

const QString kMBEGIN = QStringLiteral("MBEGIN");
const QString kMEND = QStringLiteral("MEND");
const QString kMACRO1 = QStringLiteral("MACRO1");

class Reader {
public:
    Reader(QString& path, const char* data, qsizetype size) : path_(path), rd_(data, size) {}

    // The base and stripe colours of a wire or group row: version 1 keeps
    // them in one field as "base/stripe".
    void ReadColourPair(qint16 version, QString& base, QString& stripe)
    {
        if (version == 1) {
            SplitSlashPair(rd_.String(), base, stripe);
        } else {
            base = rd_.String();
            stripe = rd_.String();
        }
    }

    QString step = QStringLiteral("start");
    QString extractedBin;

    // Reads the header and the records up to the end record.
    void Run()
    {
        auto& g = modGlobals::g();
        rd_.String();
        headerVersion_ = rd_.String();
        rd_.Integer();
        const double date = rd_.Double();
        const QDateTime when = legacy::FromOleDate(date);
        g.LastCompileDate = when.isValid() ? when : QDateTime();
        g.ChangedSinceCompile = rd_.Integer() != 0;
        rd_.String();
        ext_ = GetExtension(path_).toUpper();

        for (;;) {
            const RecordHeader h = ReadHeader(rd_);
            if (h.type == recEnd) {
                step = QStringLiteral("Binary file");
                if (h.version != 1) throw ReadRefusal{QStringLiteral("End Record Version Unsupported")};
                if (h.count > 0) ExtractBinary();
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
        // A negative count passes the record's tests like any other and then
        // reads no rows: every row loop below runs from 1 to the count.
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
        case recNetlist:
            step = QStringLiteral("Netlist table");
            if (h.version != 1) throw ReadRefusal{QStringLiteral("Netlist Record Version Unsupported")};
            for (int r = 1; r <= h.count; ++r) {
                rd_.Integer();
                const qint16 type = rd_.Integer();
                QString name = rd_.String();
                const QString trimmed = legacy::Trim(name);
                // A damaged list could name a netlist twice or name none.
                if (trimmed.isEmpty() || modNetlists::GetNetlist(trimmed)) Corrupt();
                modNetlists::AddNetlist(name);
                CNetList* n = modNetlists::GetNetlist(name);
                if (!n) Corrupt();
                n->netlistType = type;
            }
            if (h.count == 0) shell().DisableNetlistTabTools();
            else shell().EnableNetlistTabTools();
            return;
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
        if (rec->mainOnly && h.netlistIndex != 0 && h.count != 0)
            throw ReadRefusal{QString::fromLatin1(rec->mainOnlyMessage)};
        const bool versionOk = h.version == rec->version || !OldLayout(h.type, h.version).empty();
        if (!versionOk) throw ReadRefusal{QString::fromLatin1(rec->versionMessage)};

        CNetList& target = rec->mainOnly ? *g.MainNetlist : NetlistAt(h.netlistIndex);
        if (h.type == recPLabel || h.type == recPLabel2) {
            ReadLabels(h, *target.MessageTable);
            return;
        }
        if (h.type == recColor && h.version == 1) {
            for (int r = 1; r <= h.count; ++r) {
                rd_.Long();
                rd_.Integer();
                QString first, second;
                SplitSlashPair(rd_.String(), first, second);
                target.ColorTable->AddSpecialRecord(first, second);
            }
            return;
        }
        CTable* table = target.GetTable(rec->tableId);
        table->ReDimGrid(h.count, table->gridColumns);
        std::vector<int> refused;
        for (int r = 1; r <= h.count; ++r)
            if (!AddRow(h, target, r)) refused.push_back(r);
        // A refused row leaves no empty row behind (its refusal was shown).
        for (auto it = refused.rbegin(); it != refused.rend(); ++it) table->gridarray.DeleteRow(*it);
    }

    // One row of a table record into its table; false when the table refused it.
    bool AddRow(const RecordHeader& h, CNetList& t, int r)
    {
        const qint16 nl = h.netlistIndex;
        switch (h.type) {
        case recFixture: {
            const qint32 seq = rd_.Long();
            const QString point = rd_.String(), conn = rd_.String(), pin = rd_.String();
            if (legacy::Trim(point) == modNetlists::MainName) {
                t.FixtureTable->gridMain = true;
                return true;
            }
            t.FixtureTable->AddRecord_v1(qint16(r), point, conn, pin, seq, nl);
            return true;
        }
        case recConnector: {
            const qint32 seq = rd_.Long();
            const QString conn = rd_.String();
            const qint16 pins = rd_.Integer(), switches = rd_.Integer(), board = rd_.Integer(), point = rd_.Integer();
            const QString grid = rd_.String();
            t.ConnectorTable->AddRecord_v1(qint16(r), conn, pins, switches, board, point, grid, seq, nl);
            return true;
        }
        case recWire: {
            const qint32 seq = rd_.Long();
            const QString wire = rd_.String();
            QString base, stripe;
            ReadColourPair(h.version, base, stripe);
            t.WireTable->AddRecord_v1(qint16(r), wire, base, seq, nl, stripe);
            return true;
        }
        case recColor: {
            const qint32 seq = rd_.Long();
            const qint16 id = rd_.Integer();
            const QString colour = rd_.String();
            return t.ColorTable->AddRecord_v1(r, id, colour, seq, nl);
        }
        case recComponent: {
            const qint32 seq = rd_.Long();
            const QString type = rd_.String();
            const qint16 num = rd_.Integer();
            const QString w1 = rd_.String(), w2 = rd_.String();
            const qint16 value = rd_.Integer(), lower = rd_.Integer(), upper = rd_.Integer();
            const QString param = rd_.String();
            t.ComponentTable->AddRecord_v1(qint16(r), type, num, w1, w2, value, lower, upper, param, seq, nl);
            return true;
        }
        case recPin: {
            const qint32 seq = rd_.Long();
            const QString conn = rd_.String(), pin = rd_.String(), wire = rd_.String();
            t.PinTable->AddRecord_v1(qint16(r), conn, pin, wire, seq, nl);
            return true;
        }
        case recGroup: {
            const qint32 seq = rd_.Long();
            const QString name = rd_.String(), conn = rd_.String(), pin = rd_.String();
            QString base, stripe;
            ReadColourPair(h.version, base, stripe);
            t.GroupTable->AddRecord_v1(qint16(r), name, conn, pin, base, seq, nl, stripe);
            return true;
        }
        case recMessage: {
            const qint32 seq = rd_.Long();
            const qint16 id = rd_.Integer();
            const QString text = rd_.String();
            return t.MessageTable->AddRecord_v1(r, id, text, seq, nl);
        }
        case recTestParameter: {
            const qint32 seq = rd_.Long();
            const qint16 index = rd_.Integer();
            double v[4];
            for (double& d : v) d = rd_.Double();
            t.TestParameterTable->AddRecord_v1(r, index, v[0], v[1], v[2], v[3], seq, nl);
            return true;
        }
        case recReverse: {
            const qint32 seq = rd_.Long();
            const qint16 id = rd_.Integer();
            const QString c1 = rd_.String(), p1 = rd_.String(), c2 = rd_.String(), p2 = rd_.String();
            t.ReverseTable->AddRecord_v1(qint16(r), id, c1, p1, c2, p2, seq, nl);
            return true;
        }
        case recSplice: {
            const qint32 seq = rd_.Long();
            const qint16 num = rd_.Integer();
            const QString wire = rd_.String();
            t.SpliceTable->AddRecord_v1(qint16(r), num, wire, seq, nl);
            return true;
        }
        case recSwitch: {
            const qint32 seq = rd_.Long();
            const QString conn = rd_.String(), sw = rd_.String(), common = rd_.String();
            t.SwitchesTable->AddRecord_v1(qint16(r), conn, sw, common, seq, nl);
            return true;
        }
        case recSequence: {
            const qint32 seq = rd_.Long();
            const qint16 seqNum = rd_.Integer();
            QString cmd = rd_.String(), par = rd_.String();
            const QString desc = rd_.String(), ver = rd_.String();
            ConvertOldCommands(cmd, par);
            return t.SequenceTable->AddRecord_v1(r, seqNum, cmd, par, desc, ver, seq, nl);
        }
        case recCode: {
            const qint32 seq = rd_.Long();
            const QString net = legacy::Trim(rd_.String());
            const QString cmd = rd_.String(), params = rd_.String(), notes = rd_.String();
            t.CodeTable->AddRecord_v1(qint16(r), net, cmd, params, notes, seq, nl);
            return true;
        }
        default: Corrupt();
        }
    }

    // The older pattern commands: the notice in a program or template file
    // (declining abandons the read), then the conversion in any file.
    void ConvertOldCommands(QString& cmd, QString& par)
    {
        auto& g = modGlobals::g();
        const bool old = cmd == kMBEGIN || cmd == kMEND || par == kMACRO1;
        if (!old) return;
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
    }

    void ReadLabels(const RecordHeader& h, CMessageTable& t)
    {
        RowStore& store = h.type == recPLabel ? t.plabelarray : t.plabel2array;
        store.ReDim(1, 20, 0, t.gridColumns - 1);
        for (int r = 1; r <= h.count; ++r) {
            const qint32 seq = rd_.Long();
            const qint16 id = rd_.Integer();
            const QString text = rd_.String();
            if (r > 20) Corrupt();
            if (h.type == recPLabel) t.AddPLabelRecord_V1(r, id, text, seq, h.netlistIndex);
            else t.AddPLabel2Record_V1(r, id, text, seq, h.netlistIndex);
        }
    }

    void ExtractBinary()
    {
        const QString bin = StripExtension(path_) + QStringLiteral(".bin");
        QSaveFile out(bin);
        if (!out.open(QIODevice::WriteOnly)) Corrupt();
        const qsizetype n = rd_.Remaining();
        if (!savefile::Write(out, rd_.Here(), n) || !savefile::Commit(out)) Corrupt();
        extractedBin = bin;
    }

    QString& path_;
    RecordReader rd_;
    QString headerVersion_;
    QString ext_;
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
    ports::MsgBox(step, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort File Read"));
    DiscardRead(path);
    return Failure;
}

}  // namespace modFileManagement
