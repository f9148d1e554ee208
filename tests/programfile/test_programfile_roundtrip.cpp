// Golden bytes of the format and round trips through the writer and reader.
#include "program_builder.h"

#include "platform/textcodec.h"
#include "programfile/CompiledImage.h"
#include "programfile/ProgramFileFormat.h"

#include <QCryptographicHash>
#include <array>
#include <functional>

using namespace pftest;
using namespace programfile;

namespace {

class RoundTrip : public ProgramFileTest {};

QByteArray Header(qint16 type, qint16 version, qint16 count, qint16 netlist)
{
    QByteArray out;
    RecordWriter w(out);
    w.Header(type, version, count, netlist);
    return out;
}

TEST_F(RoundTrip, EmptyMainProgramIsHeaderAndThreeRecords)
{
    const QString path = Path("EMPTY.tvf");
    NewProgram(path);
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);

    const QByteArray expected = QByteArray("\x08\x00TAVO 6.0\x01\x00" "2\x00\x00", 15)
                                + QByteArray(8, '\0')  // LastCompileDate never set
                                + QByteArray("\x00\x00\x00\x00", 4)
                                + QByteArray("\x96\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12)  // 150, count 0
                                + QByteArray("\x8C\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12)  // 140, count 0
                                + QByteArray("\xE7\x03\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);  // 999, count 0
    EXPECT_EQ(ReadBytes(path).toHex(' '), expected.toHex(' '));
    EXPECT_FALSE(modGlobals::g().DataChanged);

    // A ".bin" that only lies beside it is not the program's: not carried.
    WriteBytes(Path("EMPTY.bin"), QByteArray("\x01\x02\x03", 3));
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_EQ(ReadBytes(path).toHex(' '), expected.toHex(' '));

    // The program's own compiled image: the end record says so and carries it,
    // whatever becomes of the file it was recorded from (written over by
    // another instance's compile, removed).
    compiledimage::Record(Path("EMPTY.bin"));
    const QByteArray withImage = Header(999, 1, 1, 0) + QByteArray("\x01\x02\x03", 3);
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_TRUE(ReadBytes(path).endsWith(withImage));
    WriteBytes(Path("EMPTY.bin"), QByteArray("\x04\x05\x06", 3));
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_TRUE(ReadBytes(path).endsWith(withImage));
    ASSERT_TRUE(QFile::remove(Path("EMPTY.bin")));
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_TRUE(ReadBytes(path).endsWith(withImage));
    // None once it is forgotten (another program opened, a compile begun).
    compiledimage::Forget();
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_EQ(ReadBytes(path).toHex(' '), expected.toHex(' '));
}

TEST_F(RoundTrip, FieldEncodings)
{
    QByteArray out;
    RecordWriter w(out);
    w.String(QString(300, 'x'));
    EXPECT_EQ(quint8(out[0]), 44);
    EXPECT_EQ(quint8(out[1]), 1);
    EXPECT_EQ(out.size(), 302);
    out.clear();
    w.String("");
    EXPECT_EQ(out, QByteArray("\0\0", 2));
    out.clear();
    w.String(QString::fromUtf8("\u20AC\u00E9"));  // Windows-1252 bytes
    EXPECT_EQ(out, QByteArray("\x02\x00\x80\xE9", 4));
    out.clear();
    // A character outside Windows-1252 is never written as "?": the text is
    // refused and nothing of it is written.
    EXPECT_THROW(w.String(QString::fromUtf8("\u20AC\u00E9\u4E2D")), UnstorableTextError);
    w.Integer(7);
    EXPECT_EQ(out, QByteArray("\x07\x00", 2));
    out.clear();
    w.Integer(-1);
    w.Long(0x01020304);
    EXPECT_EQ(out, QByteArray("\xFF\xFF\x04\x03\x02\x01", 6));
    EXPECT_THROW(w.String(QString(32768, 'x')), RecordWriteError);

    // A length above 32767 (an unsigned number, not a negative one) is more
    // than any save writes back: refused; 32767 itself is read.
    QByteArray big("\x00\x80", 2);
    big += QByteArray(0x8000, 'y');
    RecordReader r(big.constData(), big.size());
    EXPECT_THROW(r.String(), RecordReadError);
    QByteArray most("\xFF\x7F", 2);
    most += QByteArray(0x7FFF, 'y');
    RecordReader m(most.constData(), most.size());
    EXPECT_EQ(m.String().size(), 0x7FFF);
    EXPECT_TRUE(m.AtEnd());
}

// A writer that gathers its fields writes the bytes of one that hands each
// field on at once, whatever the texts; a text it refuses leaves nothing.
TEST_F(RoundTrip, GatheredFieldsAreTheSameBytes)
{
    const QString texts[] = {QString(), "A", QString(100000, 'z'), QString::fromUtf8("\u20AC\u00E9\u4E2D\U0001F600x"),
                             QString::fromUtf8("caf\u00E9")};
    QByteArray direct, gathered;
    {
        RecordWriter d(direct);
        RecordWriter g([&gathered](const char* p, qsizetype n) { gathered.append(p, n); });
        for (RecordWriter* w : {&d, &g}) {
            w->Header(recPin, 1, 2, 0);
            for (int round = 0; round < 3000; ++round) {
                w->Integer(qint16(-round));
                w->Long(round * 65537);
                w->Double(round / 7.0);
                const QString& t = texts[round % 5];
                if (t.size() > MaxStringBytes || !textcodec::CanStore(t)) EXPECT_THROW(w->String(t), RecordWriteError);
                else w->String(t);
            }
            w->Bytes(QByteArray("\x01\x02", 2));
            w->String("end");
        }
        EXPECT_NE(direct.size(), 0);
        g.Settle();
        EXPECT_EQ(gathered, direct);
        g.String("after");
    }
    // What is gathered after a Settle reaches the output when the writer goes.
    EXPECT_TRUE(gathered.endsWith(QByteArray("\x05\x00" "after", 7)));
}

TEST_F(RoundTrip, TestParameterRowIs38Bytes)
{
    const QString path = Path("TP.tvf");
    NewProgram(path);
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    const qsizetype empty = ReadBytes(path).size();
    auto& t = *modGlobals::g().MainNetlist->TestParameterTable;
    t.ReDimGrid(1, t.gridColumns);
    t.AddRecord_v1(1, 1, 5.0, 1.0, 2.0, 3.0, 9, 0);
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_EQ(ReadBytes(path).size() - empty, 12 + 38);
}

// Test-parameter sets holding -0 beside sets of zeros (what a file holds
// for a set it does not use, or an empty one): a program read and saved
// unchanged writes the bytes it was read from, and holds the values they
// give, -0 as -0.
TEST_F(RoundTrip, MinusZeroTestParametersKeepTheirBytes)
{
    const double z = 0.0, m = -0.0;
    const struct {
        const char* name;
        std::vector<std::array<double, 4>> sets;
    } cases[] = {
        {"one -0 after a set of zeros", {{z, z, z, z}, {m, z, z, z}}},
        {"a set of -0 after a set of zeros", {{z, z, z, z}, {m, m, m, m}}},
        {"a set of -0 before a set of zeros", {{m, m, m, m}, {z, z, z, z}, {z, z, z, z}}},
        {"-0 between sets of zeros", {{z, z, z, z}, {z, m, z, m}, {z, z, z, z}}},
        {"a set in use holding -0", {{5.0, 1.0, 2.0, 3.0}, {5.0, 1.0, m, 3.0}}},
    };
    const auto bytesOf = [](double d) { return QByteArray(reinterpret_cast<const char*>(&d), sizeof d); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        const QString path = Path("MINUSZERO.tvf");
        NewProgram(path);
        // Each value written as a number of its own first, then given its
        // bytes in the file.
        const auto marker = [](int r, int col) { return 1000.0 + 10 * r + col; };
        auto& t = *modGlobals::g().MainNetlist->TestParameterTable;
        const int sets = int(c.sets.size());
        t.ReDimGrid(qint16(sets), t.gridColumns);
        for (int r = 1; r <= sets; ++r)
            t.AddRecord_v1(r, qint16(r), marker(r, 1), marker(r, 2), marker(r, 3), marker(r, 4), r, 0);
        QString p = path;
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        QByteArray file = ReadBytes(path);
        for (int r = 1; r <= sets; ++r)
            for (int col = 1; col <= 4; ++col) {
                const qsizetype at = file.indexOf(bytesOf(marker(r, col)));
                ASSERT_GE(at, 0);
                file.replace(at, 8, bytesOf(c.sets[size_t(r - 1)][size_t(col - 1)]));
            }
        modFileManagement::CloseProgram();
        WriteBytes(path, file);

        bool isNew = false;
        modFileManagement::OpenProgram(p, isNew);
        ASSERT_TRUE(modGlobals::g().ProgramOpen) << Shown().join('\n').toStdString();
        const RowStore& read = modGlobals::g().MainNetlist->TestParameterTable->gridarray;
        for (int r = 1; r <= sets; ++r)
            for (int col = 1; col <= 4; ++col)
                EXPECT_EQ(bytesOf(read.Value(r, col).toDouble()), bytesOf(c.sets[size_t(r - 1)][size_t(col - 1)]))
                    << "set " << r << ", value " << col;
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        EXPECT_TRUE(ReadBytes(path) == file);
        modFileManagement::CloseProgram();
    }
}

struct Kind {
    const char* name;
    const char* file;
    bool zev;
};

class EveryRecord : public ProgramFileTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryRecord, SurvivesSaveCloseAndReopen)
{
    const Kind k = GetParam();
    const QString path = Path(k.file);
    WriteBytes(Path("FULL.bin"), QByteArray(1000, '\x5A'));
    BuildFullProgram(path, k.zev);
    compiledimage::Record(Path("FULL.bin"));  // the program's own compiled image
    modGlobals::SetDataChanged();
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6) << Shown().join('\n').toStdString();
    EXPECT_FALSE(modGlobals::g().DataChanged);
    // The tables are left as they were: the "(none)" colour cells are
    // written as 0, and read back as "(none)".
    EXPECT_EQ(legacy::ToText(modGlobals::g().MainNetlist->WireTable->gridarray.Value(3, 1)), "(none)");
    const QStringList before = Snapshot();
    const QByteArray first = ReadBytes(path);

    modFileManagement::CloseProgram();
    EXPECT_FALSE(QFile::exists(Path("FULL.bin")));  // closing removes the work file
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 0);

    bool isNew = false;
    modFileManagement::OpenProgram(p, isNew);
    ASSERT_TRUE(modGlobals::g().ProgramOpen) << Shown().join('\n').toStdString();
    // Extracted again; a template carries no compiled image, so none is.
    const bool isTemplate = QString(k.file).endsWith(".tvt");
    EXPECT_EQ(ReadBytes(Path("FULL.bin")), isTemplate ? QByteArray() : QByteArray(1000, '\x5A'));
    const QStringList after = Snapshot();
    EXPECT_TRUE(after == before) << Diff(before, after);
    EXPECT_EQ(modGlobals::g().CurrentNetlist, modGlobals::g().MainNetlist);
    EXPECT_EQ(shellPort->caption, "Velkora TAVO 6.0 - " + QString(k.file));

    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_TRUE(ReadBytes(path) == first);  // a re-save is byte-identical
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryRecord,
                         ::testing::Values(Kind{"program", "FULL.tvf", false}, Kind{"zev", "FULL.zev", true},
                                           Kind{"template", "FULL.tvt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundTrip, PatternMarkersKeptInZevAndLeftOutOfPrograms)
{
    // Ten steps with PBEGIN on step 3 and PEND on step 7.
    for (const char* file : {"SEQ.tvf", "SEQ.zev"}) {
        SCOPED_TRACE(file);
        modGlobals::ResetState();
        const QString path = Path(file);
        NewProgram(path);
        auto& seq = *modGlobals::g().MainNetlist->SequenceTable;
        Fill(seq, 10, [&](int r) {
            seq.AddRecord_v1(r, qint16(r), r == 3 ? "PBEGIN" : r == 7 ? "PEND" : "CONT", "", "", "", r, 0);
        });
        QString p = path;
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        EXPECT_EQ(seq.gridarray.UpperBound(1), 10);  // the table itself is unchanged
        modFileManagement::CloseProgram();
        modGlobals::g().ProgramOpen = true;
        ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
        const RowStore& back = modGlobals::g().MainNetlist->SequenceTable->gridarray;
        const bool zev = QString(file).endsWith("zev");
        ASSERT_EQ(back.UpperBound(1), zev ? 10 : 8);
        QStringList steps, commands;
        for (int r = 1; r <= back.UpperBound(1); ++r) {
            steps << legacy::ToText(back.Value(r, 0));
            commands << legacy::ToText(back.Value(r, 1));
        }
        if (zev) {
            EXPECT_EQ(steps.join(','), "1,2,3,4,5,6,7,8,9,10");
            EXPECT_EQ(commands[2], "PBEGIN");
            EXPECT_EQ(commands[6], "PEND");
        } else {
            EXPECT_EQ(steps.join(','), "1,2,3,4,5,6,7,8");
            EXPECT_FALSE(commands.contains("PBEGIN"));
        }
    }
}

TEST_F(RoundTrip, ZevListsOnlyInZevFiles)
{
    const QString path = Path("Z.tvf");
    NewProgram(path);
    zev::FeatureCodeList() << "A";
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_FALSE(ReadBytes(path).contains(QByteArray("\xD6\x00", 2)));  // no record 214
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    EXPECT_EQ(zev::FeatureCodeList().size(), 0);
}

}  // namespace

// The Boolean "Group" comes back from the file as its text, and still reads as
// set (the group method survives a save and reopen).
TEST_F(RoundTrip, TheGroupMethodSurvivesSaveAndReopen)
{
    for (bool group : {true, false}) {
        modGlobals::ResetState();
        const QString path = Path("GROUP.tvf");
        NewProgram(path);
        modGlobals::g().ParamList->SetVal("Group", group);
        QString p = path;
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        modFileManagement::CloseProgram();
        modGlobals::g().ProgramOpen = true;
        ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
        EXPECT_EQ(legacy::IsTrueValue(modGlobals::g().ParamList->Val("Group")), group) << group;
    }
}

// A setting is written as the text its record holds, and judged by that
// text against its default: the dwell time as the File Settings and the
// imports store it (single precision), as a file read back holds it (text)
// and as a new program has it (double) writes the same bytes, and a save of
// what was read writes the bytes read.
TEST_F(RoundTrip, SettingsReadAndSavedAgainKeepTheirBytes)
{
    const struct {
        const char* name;
        QVariant value;
        bool written;  // differs from the default
    } cases[] = {
        {"DwellTime", QVariant::fromValue(0.1f), false},
        {"DwellTime", QVariant(0.1), false},
        {"DwellTime", QVariant(QStringLiteral("0.1")), false},
        {"DwellTime", QVariant::fromValue(2.5f), true},
        {"DwellTime", QVariant::fromValue(0.3f), true},
        {"TestVoltage", QVariant(5.0), false},
        {"TestVoltage", QVariant(12.0), true},
        {"Group", QVariant(true), true},
        {"Group", QVariant(false), false},
        {"UpperCase", QVariant(qint16(1)), true},
    };
    const QString path = Path("SETTINGS.tvf");
    NewProgram(path);
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    const QByteArray plain = ReadBytes(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 (%3)").arg(c.name, c.value.toString(), c.value.typeName()).toStdString());
        modGlobals::ResetState();
        NewProgram(path);
        modGlobals::g().ParamList->SetVal(c.name, c.value);
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        const QByteArray first = ReadBytes(path);
        EXPECT_EQ(first != plain, c.written);
        modFileManagement::CloseProgram();
        modGlobals::g().ProgramOpen = true;
        ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        EXPECT_EQ(ReadBytes(path).toHex(' '), first.toHex(' '));
    }
}

namespace {

// The large program of the benchmarks: 40 netlists, each with 2,000 pins,
// 2,000 wires, 2,046 fixture rows, 500 connectors, 1,000 groups and 300
// splices.
void BuildLargeProgram(const QString& path)
{
    auto& g = modGlobals::g();
    NewProgram(path);
    for (int i = 1; i < 40; ++i) {
        QString name = QString("HARNESS%1").arg(i);
        modNetlists::AddNetlist(name);
    }
    auto fill = [](CTable& table, int rows, const std::function<void(int)>& add) {
        table.ReDimGrid(qint16(rows), table.gridColumns);
        for (int r = 1; r <= rows; ++r) add(r);
    };
    for (CNetList* n : g.NetlistCollection.Items()) {
        const qint16 nl = qint16(g.NetlistCollection.PositionOf(n) - 1);
        fill(*n->PinTable, 2000, [&](int r) {
            n->PinTable->AddRecord_v1(qint16(r), QString("J%1").arg(r / 40), QString::number(r % 40),
                                      QString("W%1").arg(r), r, nl);
        });
        fill(*n->WireTable, 2000, [&](int r) {
            QString base = "RED", stripe = "BLU";
            n->WireTable->AddRecord_v1(qint16(r), QString("W%1").arg(r), base, r, nl, stripe);
        });
        fill(*n->FixtureTable, 2046, [&](int r) {
            n->FixtureTable->AddRecord_v1(qint16(r), QString("%1-%2").arg(r / 128).arg(r % 128, 3, 10, QChar('0')),
                                          QString("J%1").arg(r / 40), QString::number(r % 40), r, nl);
        });
        fill(*n->ConnectorTable, 500, [&](int r) {
            n->ConnectorTable->AddRecord_v1(qint16(r), QString("J%1").arg(r), 40, 0, 0, 0, "", r, nl);
        });
        fill(*n->GroupTable, 1000, [&](int r) {
            QString base = "GRN", stripe = "";
            n->GroupTable->AddRecord_v1(qint16(r), QString("G%1").arg(r / 10), QString("J%1").arg(r / 40),
                                        QString::number(r % 40), base, r, nl, stripe);
        });
        fill(*n->SpliceTable, 300,
             [&](int r) { n->SpliceTable->AddRecord_v1(qint16(r), qint16(r), QString("W%1").arg(r), r, nl); });
    }
}

QByteArray Sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

}  // namespace

// The benchmarks' large program is written byte for byte as it always has
// been (its groups have no stripe: held as "(none)", written as 0), and
// reading it back and saving it again gives the same bytes.
TEST_F(RoundTrip, LargeProgramKeepsItsBytes)
{
    const QByteArray digest = "d0f609f94b7e8014675f74e95370ad413f78d3c60bd5e3b4eaf29ece1bebbfee";
    const QString path = Path("LARGE.tvf");
    BuildLargeProgram(path);
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_EQ(Sha256(ReadBytes(path)), digest);
    modGlobals::ResetState();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_EQ(Sha256(ReadBytes(path)), digest);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

namespace {

// A record as the rows of store read cell by cell: each cell written as its
// field, one row after the other.
QByteArray RecordCellByCell(qint16 type, const RowStore& store, qint16 netlist)
{
    const TableRecord& rec = *FindTableRecord(type);
    QByteArray out;
    RecordWriter w(out);
    w.Header(rec.type, rec.version, store.UpperBound(1), netlist);
    for (int r = 1; r <= store.UpperBound(1); ++r)
        for (const FieldSpec& f : rec.fields) {
            if (f.column == RowPosition) w.Long(r);
            else w.Field(f.type, store.Value(r, f.column));
        }
    return out;
}

}  // namespace

// A table's columns in every form the store keeps them: one value in every
// row, one value then Empty, Empty throughout, cells of every type a cell
// holds (texts shared from row to row, texts alike but apart, texts outside
// ASCII, numbers in text fields, texts of numbers in number fields) and
// cells that end before the last row. The record is the bytes of its cells
// written one by one, over several sections of the output, saved again after
// a read as well; the "(none)" colours of a wire table become 0 in the store.
TEST_F(RoundTrip, RowsOfEveryColumnFormAreTheBytesOfTheirCells)
{
    const QString path = Path("FORMS.tvf");
    NewProgram(path);
    CNetList& n = *AddNetlist("N1");
    constexpr int Rows = 3000;
    CTable& parts = *n.ComponentTable;
    parts.ReDimGrid(Rows, parts.gridColumns);
    RowStore& s = parts.gridarray;
    const QString shared = "SHARED TEXT";
    const QString euro = QString::fromUtf8("\u20AC caf\u00E9");
    const QString longText(5000, QChar('L'));
    const QString mid(300, QChar('m'));
    for (int r = 1; r <= Rows; ++r) {
        // Long: every kind of number cell, blanks included.
        switch (r % 7) {
        case 0: s.SetValue(r, 8, r * 1000); break;
        case 1: s.SetValue(r, 8, QVariant::fromValue(short(r % 300 - 150))); break;
        case 2: s.SetValue(r, 8, QString::number(r)); break;
        case 3: break;
        case 4: s.SetValue(r, 8, legacy::Null()); break;
        case 5: s.SetValue(r, 8, QString("  ")); break;
        case 6: s.SetValue(r, 8, r + 0.25); break;
        }
        // String: runs of one shared text, alike texts apart, numbers, texts
        // outside ASCII, Empty cells, texts changing every few rows.
        if (r < 1000) s.SetValue(r, 0, r % 3 ? shared : QString("SHARED ") + "TEXT");
        else if (r < 1500) s.SetValue(r, 0, r);
        else if (r < 2000) s.SetValue(r, 0, r % 4 ? euro : QString::fromUtf8("\u00E9%1\u0152").arg(r % 3));
        else if (r >= 2100) s.SetValue(r, 0, QString("T%1").arg(r / 5));
        s.SetValue(r, 1, QVariant::fromValue(short(5)));  // one value
        if (r <= 1500) s.SetValue(r, 2, "HALF");          // one value, then Empty
        if (r <= 10) s.SetValue(r, 4, r * 3);             // cells ending early
        s.SetValue(r, 5, QString("12"));                  // one text of a number
        s.SetValue(r, 6, r % 30000 - 15000);
        if (r >= 50 && r <= 60) s.SetValue(r, 7, longText);  // texts larger than the room left
        else if (r % 2) s.SetValue(r, 7, mid);
    }
    EXPECT_FALSE(s.CellsOf(1).stored);
    EXPECT_FALSE(s.CellsOf(2).stored);
    EXPECT_EQ(s.CellsOf(2).count, 1500);
    EXPECT_EQ(s.CellsOf(3).count, 0);
    EXPECT_TRUE(s.CellsOf(4).stored);
    EXPECT_EQ(s.CellsOf(4).count, 10);
    EXPECT_FALSE(s.CellsOf(5).stored);

    CTable& wires = *n.WireTable;
    wires.ReDimGrid(Rows, wires.gridColumns);
    RowStore& w = wires.gridarray;
    const QString none = "(none)";
    for (int r = 1; r <= Rows; ++r) {
        w.SetValue(r, 0, QString("W%1").arg(r));
        w.SetValue(r, 1, none);                           // one value, every row
        w.SetValue(r, 2, r % 3 ? QVariant("RED") : QVariant(none));  // now and then
        w.SetValue(r, 3, r);
    }

    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6) << Shown().join('\n').toStdString();
    // The rows stay as they were; the file holds each "(none)" as 0.
    RowStore zeroed = w;
    for (int r : {1, 2, 3, Rows}) {
        EXPECT_EQ(legacy::ToText(w.Value(r, 1)), none);
        EXPECT_EQ(legacy::ToText(w.Value(r, 2)), r % 3 ? "RED" : none);
    }
    for (int r = 1; r <= Rows; ++r)
        for (int c : {1, 2})
            if (legacy::ToText(zeroed.Value(r, c)) == none) zeroed.SetValue(r, c, 0);
    const QByteArray partsRecord = RecordCellByCell(recComponent, s, 1);
    const QByteArray wireRecord = RecordCellByCell(recWire, zeroed, 1);
    EXPECT_GT(partsRecord.size(), qsizetype(2 * RecordWriter::SectionBytes));
    const QByteArray file = ReadBytes(path);
    EXPECT_TRUE(file.contains(partsRecord));
    EXPECT_TRUE(file.contains(wireRecord));

    // Read back (texts alike now share their characters) and saved again.
    modGlobals::ResetState();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_TRUE(ReadBytes(path) == file);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}
