// The reader's old forms, its refusals and the faults mended in reading and
// writing.
#include "program_builder.h"

#include "platform/savefile.h"
#include "platform/textcodec.h"
#include "programfile/CompiledImage.h"
#include "model/modNames.h"
#include "programfile/ProgramFileFormat.h"

#include <QDir>

using namespace pftest;
using namespace programfile;

namespace {

// A hand-made file: the header, then records added in order.
struct FileBuilder {
    explicit FileBuilder(const QString& version = "2") : bytes(FileHeader(version)), w(bytes) {}
    // The netlist record, the netlists numbered 1, 2, 3 ... or by indexes.
    // types: each netlist's type as the record gives it (none: 1 for
    // "MANUAL NETLISTS", 0 for the others, as the writer writes them).
    FileBuilder& Netlists(const QStringList& names, const std::vector<qint16>& indexes = {},
                          const std::vector<qint16>& types = {})
    {
        w.Header(recNetlist, 1, qint32(names.size()), 0);
        qint16 i = 1;
        for (const QString& n : names) {
            w.Integer(indexes.empty() ? i : indexes[size_t(i - 1)]);
            w.Integer(types.empty() ? qint16(n == "MANUAL NETLISTS" ? 1 : 0) : types[size_t(i - 1)]);
            ++i;
            w.String(n);
        }
        return *this;
    }
    // A record header as it stands in a file, any count (the writer's refuses negative ones).
    FileBuilder& RawHeader(qint16 type, qint16 version, qint16 count, qint16 netlist)
    {
        for (qint16 v : {type, version, qint16(0), count, netlist}) w.Integer(v);
        w.String("");
        return *this;
    }
    // A text field of n bytes, longer than the writer's limit if need be.
    FileBuilder& LongText(int n)
    {
        w.Integer(qint16(quint16(n)));
        bytes += QByteArray(n, 'x');
        return *this;
    }
    FileBuilder& End()
    {
        w.Header(recEnd, 1, 0, 0);
        return *this;
    }
    QByteArray bytes;
    RecordWriter w;
};

class Reader : public ProgramFileTest {
protected:
    // Writes bytes to name and reads it as the open command would.
    int Read(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        WriteBytes(path, bytes);
        QString p = path;
        bool isNew = false;
        modFileManagement::OpenProgram(p, isNew);
        return modGlobals::g().ProgramOpen ? 6 : 7;
    }
    CNetList& Main() { return *modGlobals::g().MainNetlist; }
    static QString Cell(const RowStore& s, int r, int c) { return legacy::ToText(s.Value(r, c)); }
    // Saves the open program as name, closes it and reads the file again.
    void SaveAndReadBack(const QString& name)
    {
        QString p = Path(name);
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        modFileManagement::CloseProgram();
        modGlobals::g().ProgramOpen = true;
        ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    }
};

TEST_F(Reader, OldWireColourAndGroupRecords)
{
    FileBuilder f;
    f.Netlists({"N1"});
    f.w.Header(recWire, 1, 3, 1);
    for (const char* colours : {"RED/BLU", "GRN", "A/B/C"}) {
        f.w.Long(5);
        f.w.String("W");
        f.w.String(colours);
    }
    f.w.Header(recGroup, 1, 1, 0);
    f.w.Long(1);
    f.w.String("G1");
    f.w.String("C1");
    f.w.String("1");
    f.w.String("WHT/RED");
    f.w.Header(recColor, 1, 1, 0);
    f.w.Long(9);
    f.w.Integer(9);
    f.w.String("YEL/VIO");
    f.End();
    ASSERT_EQ(Read("OLD.tvf", f.bytes), 6) << Shown().join('\n').toStdString();

    const RowStore& wires = modNetlists::GetNetlist("N1")->WireTable->gridarray;
    ASSERT_EQ(wires.UpperBound(1), 3);
    EXPECT_EQ(Cell(wires, 1, 1) + "," + Cell(wires, 1, 2), "RED,BLU");
    EXPECT_EQ(Cell(wires, 2, 1) + "," + Cell(wires, 2, 2), "GRN,(none)");  // no stripe
    EXPECT_EQ(Cell(wires, 3, 1) + "," + Cell(wires, 3, 2), "A,B/C");  // cut at the first "/"
    const RowStore& groups = Main().GroupTable->gridarray;
    EXPECT_EQ(Cell(groups, 1, 3) + "," + Cell(groups, 1, 4), "WHT,RED");
    // An old colour record adds its two halves as colours of their own.
    QStringList colours;
    for (int r = 1; r <= Main().ColorTable->gridarray.UpperBound(1); ++r)
        colours << Cell(Main().ColorTable->gridarray, r, 1);
    EXPECT_TRUE(colours.contains("YEL") && colours.contains("VIO")) << colours.join(',').toStdString();
}

// No colour as files write it: the 0 this program writes, nothing (an
// older program's empty cell, a version 1 field without a stripe), "---"
// (the blank colour of older files) and "(none)" itself, with blanks around
// or not, each read as "(none)" in the wire and group colour cells; a pin's
// wire written as nothing is no wire, "(none)". A colour reads as written.
// Saved, every one is written as 0, and that file reads back alike and
// saves to the same bytes.
TEST_F(Reader, NoColourAndNoWireReadAsNoneHoweverWritten)
{
    const char* written[] = {"0", "", "---", "(none)", " 0 ", "  ", "RED"};
    const int n = int(std::size(written));
    auto held = [](const char* text) { return QString(text) == "RED" ? QString("RED") : QString("(none)"); };
    FileBuilder f;
    f.Netlists({"N1"});
    f.w.Header(recWire, 2, qint16(n), 0);
    for (int r = 0; r < n; ++r) {
        f.w.Long(r + 1);
        f.w.String(QString("W%1").arg(r + 1));
        f.w.String(written[r]);
        f.w.String(written[(r + 1) % n]);
    }
    f.w.Header(recGroup, 2, qint16(n), 0);
    for (int r = 0; r < n; ++r) {
        f.w.Long(r + 1);
        f.w.String("G1");
        f.w.String("J1");
        f.w.String(QString::number(r + 1));
        f.w.String(written[r]);
        f.w.String(written[(r + 1) % n]);
    }
    f.w.Header(recWire, 1, 3, 1);
    for (const char* colours : {"GRN", "RED/", "---/BLU"}) {
        f.w.Long(1);
        f.w.String("W");
        f.w.String(colours);
    }
    f.w.Header(recPin, 1, 3, 0);
    for (const char* wire : {"W1", "", "  "}) {
        f.w.Long(1);
        f.w.String("J1");
        f.w.String("1");
        f.w.String(wire);
    }
    f.End();
    ASSERT_EQ(Read("NONE.tvf", f.bytes), 6) << Shown().join('\n').toStdString();

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const RowStore& wires = Main().WireTable->gridarray;
        const RowStore& groups = Main().GroupTable->gridarray;
        ASSERT_EQ(wires.UpperBound(1), n);
        ASSERT_EQ(groups.UpperBound(1), n);
        for (int r = 0; r < n; ++r) {
            SCOPED_TRACE(written[r]);
            const QString pair = held(written[r]) + "," + held(written[(r + 1) % n]);
            EXPECT_EQ(Cell(wires, r + 1, 1) + "," + Cell(wires, r + 1, 2), pair);
            EXPECT_EQ(Cell(groups, r + 1, 3) + "," + Cell(groups, r + 1, 4), pair);
        }
        const RowStore& old = modNetlists::GetNetlist("N1")->WireTable->gridarray;
        ASSERT_EQ(old.UpperBound(1), 3);
        EXPECT_EQ(Cell(old, 1, 1) + "," + Cell(old, 1, 2), "GRN,(none)");
        EXPECT_EQ(Cell(old, 2, 1) + "," + Cell(old, 2, 2), "RED,(none)");
        EXPECT_EQ(Cell(old, 3, 1) + "," + Cell(old, 3, 2), "(none),BLU");
        const RowStore& pins = Main().PinTable->gridarray;
        ASSERT_EQ(pins.UpperBound(1), 3);
        EXPECT_EQ((QStringList{Cell(pins, 1, 2), Cell(pins, 2, 2), Cell(pins, 3, 2)}),
                  (QStringList{"W1", "(none)", "(none)"}));
    };
    check("read");

    QString p = Path("NONE.tvf");
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    const QByteArray saved = ReadBytes(p);
    EXPECT_FALSE(saved.contains("---"));
    modFileManagement::CloseProgram();
    ASSERT_EQ(Read("NONE.tvf", saved), 6) << Shown().join('\n').toStdString();
    check("saved and read again");
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    EXPECT_TRUE(ReadBytes(p) == saved);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(Reader, HeaderVersionOneReadsFiveFieldNetlistInfo)
{
    for (const char* version : {"1", "2", "3"}) {
        SCOPED_TRACE(version);
        modGlobals::ResetState();
        const bool older = QString(version) < "2";
        FileBuilder f(version);
        f.Netlists({});
        f.w.Header(recNetlistInfo, 0, 2, ZevNetlistIndex);
        for (qint16 macro : {1, 4}) {
            f.w.String("N");
            f.w.String("part");
            f.w.String("ST");
            f.w.Integer(macro);
            f.w.Integer(-1);
            if (!older) f.w.Integer(0);
        }
        f.End();
        ASSERT_EQ(Read("INFO.zev", f.bytes), 6) << Shown().join('\n').toStdString();
        const auto& info = zev::NetlistInfoList();
        ASSERT_EQ(info.Count(), 2);
        EXPECT_EQ(info.Item(1).m_bPartOfMain, older);  // pattern number 1
        EXPECT_FALSE(info.Item(2).m_bPartOfMain);
        EXPECT_TRUE(info.Item(1).m_bComplete);
        EXPECT_EQ(modGlobals::g().DataChanged, older);
    }
}

// One sequence row with the older pattern command.
QByteArray OldSequenceFile()
{
    FileBuilder f;
    f.Netlists({});
    f.w.Header(recSequence, 1, 2, 0);
    for (const char* cmd : {"MBEGIN", "MEND"}) {
        f.w.Long(1);
        f.w.Integer(1);
        f.w.String(cmd);
        f.w.String("MACRO1");
        f.w.String("");
        f.w.String("");
    }
    f.End();
    return f.bytes;
}

TEST_F(Reader, OlderPatternCommandsAskOnceInProgramsAndConvertSilentlyInZev)
{
    struct Case {
        const char* file;
        bool convert;
        int notices;
        bool opened;
    };
    const Case cases[] = {{"OLD.tvf", true, 1, true}, {"OLD.tvt", false, 1, false}, {"OLD.zev", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        modGlobals::ResetState();
        shellPort->notices = 0;
        shellPort->convert = c.convert;
        ports->prompts->shown.clear();
        const QString lock = Path("OLD.lck");
        WriteBytes(lock, "x");
        modGlobals::g().LockedFilePath = Path(c.file);
        EXPECT_EQ(Read(c.file, OldSequenceFile()), c.opened ? 6 : 7);
        EXPECT_EQ(shellPort->notices, c.notices);
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        if (c.opened) {
            const RowStore& seq = Main().SequenceTable->gridarray;
            EXPECT_EQ(Cell(seq, 1, 1) + Cell(seq, 2, 1), "PBEGINPEND");
            EXPECT_EQ(Cell(seq, 1, 2), "MAIN");
            EXPECT_TRUE(modGlobals::g().DataChanged);
            EXPECT_TRUE(QFile::exists(lock));
        } else {
            // Declined: the lock file goes and no program is left open.
            EXPECT_FALSE(QFile::exists(lock));
            EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 0);
            EXPECT_EQ(modGlobals::g().MainNetlist, nullptr);
        }
    }
}

struct Refusal {
    const char* name;
    qint16 type;
    qint16 version;
    qint16 count;
    qint16 netlist;
    const char* message;
};

class Refusals : public Reader, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, EndTheReadWithOneMessageAndLeaveNothingOpen)
{
    const Refusal c = GetParam();
    FileBuilder f;
    f.Netlists({"N1", "N2", "N3"});
    f.RawHeader(c.type, c.version, c.count, c.netlist);
    for (int r = 0; r < c.count; ++r) {  // colour / message layout rows
        f.w.Long(r);
        f.w.Integer(qint16(r + 1));
        f.w.String("X");
    }
    f.End();
    WriteBytes(Path("R.lck"), "x");
    modGlobals::g().LockedFilePath = Path("R.tvf");
    EXPECT_EQ(Read("R.tvf", f.bytes), 7);
    ASSERT_EQ(ports->prompts->shown.size(), 1);
    EXPECT_EQ(ports->prompts->shown[0].text, c.message);
    EXPECT_EQ(ports->prompts->shown[0].title, "Abort File Read");
    EXPECT_EQ(ports->prompts->shown[0].icon, ports::Icon::Critical);
    auto& g = modGlobals::g();
    EXPECT_FALSE(g.ProgramOpen);
    EXPECT_EQ(g.NetlistCollection.Count(), 0);
    EXPECT_EQ(g.MainNetlist, nullptr);
    EXPECT_EQ(g.CurrentNetlist, nullptr);
    EXPECT_FALSE(QFile::exists(Path("R.lck")));
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(Refusal{"colour_on_netlist", recColor, 2, 1, 3, "Colors Must Be on MAIN Netlist!"},
                      Refusal{"message_on_netlist", recMessage, 1, 1, 1, "Messages Must Be on MAIN Netlist!"},
                      Refusal{"colour_version", recColor, 3, 1, 0, "Color Record Version Unsupported"},
                      Refusal{"pin_version", recPin, 2, 0, 0, "Pin Record Version Unsupported"},
                      Refusal{"unknown_type", 45, 1, 0, 0, "Record type, 45, Not found"},
                      Refusal{"plabel_21_rows", recPLabel, 1, 21, 0, "Error reading file at Plabel table"},
                      Refusal{"netlist_index_without_netlist", recSplice, 1, 1, 7, "Error reading file at Splice table"},
                      Refusal{"end_version", recEnd, 2, 0, 0, "End Record Version Unsupported"},
                      // A negative count meets the record's own tests first, in their order.
                      Refusal{"negative_count_colour_on_netlist", recColor, 2, -1, 3, "Colors Must Be on MAIN Netlist!"},
                      Refusal{"negative_count_wire_version", recWire, 9, -1, 0, "Wire Record Version Unsupported"},
                      Refusal{"negative_count_unknown_type", 45, 1, -1, 0, "Record type, 45, Not found"},
                      // Past them, a table's record with a negative count is damaged.
                      Refusal{"negative_count_pins", recPin, 1, -1, 1, "Error reading file at Pin table"},
                      Refusal{"negative_count_main_only", recMessage, 1, -3, 0, "Error reading file at Message table"},
                      Refusal{"negative_count_program_labels", recPLabel, 1, -1, 0, "Error reading file at Plabel table"},
                      Refusal{"negative_count_old_colours", recColor, 1, -32768, 0, "Error reading file at Color table"}),
    [](const auto& info) { return std::string(info.param.name); });

// A negative count on a list that is no table's reads no rows, as the row
// loop from 1 to the count runs no time (a table's record is refused).
TEST_F(Reader, NegativeCountsReadNoRows)
{
    struct Case {
        const char* name;
        qint16 type;
        qint16 version;
        qint16 netlist;
    };
    const Case cases[] = {{"system parameters", recSystemParams, 1, 0}, {"netlist list", recNetlist, 1, 0},
                          {"feature codes", recFeatureCodes, 0, ZevNetlistIndex},
                          {"netlist info", recNetlistInfo, 0, ZevNetlistIndex},
                          {"assembly order", recAssemblyOrder, 0, ZevNetlistIndex},
                          {"end record", recEnd, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        ports->prompts->shown.clear();
        QFile::remove(Path("NEG.bin"));
        FileBuilder f;
        f.Netlists({"N1"});
        f.RawHeader(c.type, c.version, -1, c.netlist);
        if (c.type != recEnd) f.End();
        EXPECT_EQ(Read("NEG.zev", f.bytes), 6);
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(Path("NEG.bin")));
    }
}

// Texts over 32,767 bytes, which no save could write back, are refused when
// read; a text of exactly that length is read and saved again.
TEST_F(Reader, TextsLongerThanTheWriterTakesAreRefused)
{
    for (int length : {40000, 32768, 32767}) {
        SCOPED_TRACE(length);
        modGlobals::ResetState();
        ports->prompts->shown.clear();
        FileBuilder f;
        f.Netlists({});
        f.w.Header(recMessage, 1, 1, 0);
        f.w.Long(1);
        f.w.Integer(1);
        f.LongText(length);
        f.End();
        const int result = Read("LONG.tvf", f.bytes);
        if (length > MaxStringBytes) {
            EXPECT_EQ(result, 7);
            EXPECT_EQ(Shown(), QStringList{"Error reading file at Message table"});
            EXPECT_EQ(ports->prompts->shown.value(0).title, "Abort File Read");
        } else {
            ASSERT_EQ(result, 6);
            QString p = Path("LONG.tvf");
            EXPECT_EQ(modFileManagement::WriteProgramFile(p), 6);
        }
    }
}

// A netlist record of thousands of names is read with each netlist at its
// own index (the smallest free one), in linear time per netlist.
TEST_F(Reader, ThousandsOfNetlistsGetTheirIndexes)
{
    constexpr int Count = 4000;
    QStringList names;
    for (int i = 1; i <= Count; ++i) names << QString("NL%1").arg(i);
    FileBuilder f;
    f.Netlists(names);
    f.End();
    ASSERT_EQ(Read("MANY.tvf", f.bytes), 6);
    auto& g = modGlobals::g();
    ASSERT_EQ(g.NetlistCollection.Count(), Count + 1);
    const RowStore& list = Main().gridarray;
    ASSERT_EQ(list.UpperBound(1), Count);
    for (int i = 1; i <= Count; ++i) {
        ASSERT_EQ(g.NetlistCollection.Item(i + 1)->netlistIndex(), i);
        ASSERT_EQ(legacy::CLng(list.Value(i, 0)), i);
        ASSERT_EQ(Cell(list, i, 1), names[i - 1]);
    }
}

// A damaged netlist record may give "MANUAL NETLISTS" type 0 or another
// netlist type 1: the type follows the name, so the windows show the manual
// netlists' tab where the compile takes its code rows as manual netlists,
// and a save writes each netlist's type as the name gives it.
TEST_F(Reader, ANetlistsTypeFollowsItsNameWhateverTheRecordSays)
{
    struct Case {
        const char* name;
        QStringList names;
        std::vector<qint16> types;
    };
    const Case cases[] = {
        {"types swapped", {"NETB", "MANUAL NETLISTS"}, {1, 0}},
        {"an ordinary netlist of type 1", {"NETB", "NETC"}, {0, 1}},
        {"the manual tab in small letters, of type 0", {"manual netlists", "NETB"}, {0, 0}},
        {"a type of neither", {"NETB", "MANUAL NETLISTS"}, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuilder f;
        f.Netlists(c.names, {}, c.types);
        f.End();
        ASSERT_EQ(Read("TYPES.tvf", f.bytes), 6);
        for (const QString& name : c.names) {
            const CNetList* n = modNetlists::GetNetlist(name);
            ASSERT_TRUE(n) << name.toStdString();
            EXPECT_EQ(n->netlistType, modNames::SameName(name, "MANUAL NETLISTS") ? 1 : 0) << name.toStdString();
        }
        SaveAndReadBack("TYPES2.tvf");
        for (const QString& name : c.names)
            EXPECT_EQ(modNetlists::GetNetlist(name)->netlistType, modNames::SameName(name, "MANUAL NETLISTS") ? 1 : 0);
        modFileManagement::CloseProgram();
    }
}

// The index numbers of the netlist record, as the file's header ends.
std::vector<qint16> NetlistIndexes(const QByteArray& file)
{
    RecordReader rd(file.constData(), file.size());
    rd.String();
    rd.String();
    rd.Integer();
    rd.Double();
    rd.Integer();
    rd.String();
    const RecordHeader h = ReadHeader(rd);
    EXPECT_EQ(h.type, recNetlist);
    std::vector<qint16> indexes;
    for (int r = 1; r <= h.count; ++r) {
        indexes.push_back(rd.Integer());
        rd.Integer();
        rd.String();
    }
    return indexes;
}

// A file an older save wrote after netlists were deleted numbers its netlists
// with gaps (1, 3, 4) while its table records name them by their places (1,
// 2, 3): each netlist reads its own rows, numbered 1, 2, 3 as read. Saved,
// the netlists are numbered so, and a save of that file read gives the same
// bytes.
TEST_F(Reader, NetlistsNumberedWithGapsReadByTheirPlacesAndSaveNumberedAsRead)
{
    FileBuilder f;
    f.Netlists({"N1", "N3", "N4"}, {1, 3, 4});
    for (qint16 place = 1; place <= 3; ++place) {
        f.w.Header(recWire, 2, 1, place);
        f.w.Long(1);
        f.w.String(QString("W%1").arg(place));
        f.w.String("RED");
        f.w.String("");
    }
    f.End();
    ASSERT_EQ(Read("GAPS.tvf", f.bytes), 6) << Shown().join('\n').toStdString();
    auto& g = modGlobals::g();
    const QStringList names{"N1", "N3", "N4"};
    for (int i = 1; i <= 3; ++i) {
        CNetList* n = modNetlists::GetNetlist(names[i - 1]);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(g.NetlistCollection.PositionOf(n), i + 1);
        EXPECT_EQ(n->netlistIndex(), i);
        ASSERT_EQ(n->WireTable->gridarray.UpperBound(1), 1);
        EXPECT_EQ(Cell(n->WireTable->gridarray, 1, 0), QString("W%1").arg(i));
    }

    QString first = Path("FIRST.tvf");
    ASSERT_EQ(modFileManagement::WriteProgramFile(first), 6);
    EXPECT_EQ(NetlistIndexes(ReadBytes(first)), (std::vector<qint16>{1, 2, 3}));
    SaveAndReadBack("FIRST.tvf");
    QString second = Path("SECOND.tvf");
    ASSERT_EQ(modFileManagement::WriteProgramFile(second), 6);
    EXPECT_TRUE(ReadBytes(second) == ReadBytes(first));
}

// A program whose netlists were deleted (and one added after, taking the
// smallest index left free) is saved with its netlists numbered as the
// reader numbers them: by their places. Read back, each holds its own rows,
// and a save of what was read gives the same bytes.
TEST_F(Reader, AProgramWhoseNetlistsWereDeletedSavesWhatItReadsBack)
{
    NewProgram(Path("DEL.tvf"));
    for (const char* name : {"N1", "N2", "N3", "N4"}) {
        CNetList& n = *AddNetlist(name);
        n.WireTable->ReDimGrid(1, n.WireTable->gridColumns);
        n.WireTable->AddRecord_v1(1, QString(name) + "W", "RED", 1, qint16(n.netlistIndex()), "");
    }
    ASSERT_TRUE(modNetlists::RemoveNetlist("N1"));
    ASSERT_TRUE(modNetlists::RemoveNetlist("N3"));
    CNetList& n5 = *AddNetlist("N5");
    ASSERT_EQ(n5.netlistIndex(), 1);
    n5.WireTable->ReDimGrid(1, n5.WireTable->gridColumns);
    n5.WireTable->AddRecord_v1(1, "N5W", "RED", 1, 1, "");

    QString first = Path("DEL.tvf");
    ASSERT_EQ(modFileManagement::WriteProgramFile(first), 6);
    const QByteArray saved = ReadBytes(first);
    EXPECT_EQ(NetlistIndexes(saved), (std::vector<qint16>{1, 2, 3}));
    SaveAndReadBack("DEL.tvf");
    for (const char* name : {"N2", "N4", "N5"}) {
        CNetList* n = modNetlists::GetNetlist(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_EQ(n->WireTable->gridarray.UpperBound(1), 1) << name;
        EXPECT_EQ(Cell(n->WireTable->gridarray, 1, 0), QString(name) + "W");
    }
    QString second = Path("AGAIN.tvf");
    ASSERT_EQ(modFileManagement::WriteProgramFile(second), 6);
    EXPECT_TRUE(ReadBytes(second) == saved);
}

TEST_F(Reader, ColourRecordWithCountZeroOnANetlistIsAccepted)
{
    FileBuilder f;
    f.Netlists({"N1", "N2", "N3"});
    f.w.Header(recColor, 2, 0, 3);
    f.End();
    EXPECT_EQ(Read("C0.tvf", f.bytes), 6);
    EXPECT_EQ(Main().ColorTable->gridarray.UpperBound(1), 0);
}

TEST_F(Reader, RefusedRowsLeaveNoEmptyRows)
{
    FileBuilder f;
    f.Netlists({});
    f.w.Header(recMessage, 1, 3, 0);
    for (qint16 id : {1, 2000, 3}) {
        f.w.Long(id);
        f.w.Integer(id);
        f.w.String("M");
    }
    f.End();
    const QString path = Path("MSG.tvf");
    ASSERT_EQ(Read("MSG.tvf", f.bytes), 6);
    ASSERT_EQ(Shown().size(), 1);  // the table's own refusal
    EXPECT_TRUE(Shown()[0].endsWith("Maximum number of messages is 1024.")) << Shown()[0].toStdString();
    const RowStore& msgs = Main().MessageTable->gridarray;
    ASSERT_EQ(msgs.UpperBound(1), 2);
    EXPECT_EQ(Cell(msgs, 1, 0) + "," + Cell(msgs, 2, 0), "1,3");
    // ... so the next save writes two rows, not a blank one.
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    EXPECT_EQ(Main().MessageTable->gridarray.UpperBound(1), 2);
}

// One row of a fixture record: its sequence number, test point, connector
// and pin.
void FixtureRow(FileBuilder& f, qint32 seq, const char* point, const char* connector, const char* pin)
{
    f.w.Long(seq);
    f.w.String(point);
    f.w.String(connector);
    f.w.String(pin);
}

// A later fixture record of MAIN holding only the link of MAIN to itself is
// no record: MAIN keeps the rows of its first, also through the next save.
TEST_F(Reader, ALaterFixtureRecordOfMainHoldingOnlyTheSelfLinkKeepsMainsRows)
{
    FileBuilder f;
    f.w.Header(recFixture, 1, 3, 0);
    FixtureRow(f, 1, "0-001", "J1", "1");
    FixtureRow(f, 2, "0-002", "J1", "2");
    FixtureRow(f, 3, "0-003", "J1", "3");
    f.w.Header(recFixture, 1, 1, 0);
    FixtureRow(f, 0, "MAIN", "", "");
    f.End();
    ASSERT_EQ(Read("SECOND.tvf", f.bytes), 6);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const CFixtureTable& t = *Main().FixtureTable;
        EXPECT_FALSE(t.gridMain);
        ASSERT_EQ(t.gridarray.UpperBound(1), 3);
        EXPECT_EQ(Cell(t.gridarray, 1, 0) + "," + Cell(t.gridarray, 2, 0) + "," + Cell(t.gridarray, 3, 0),
                  "0-001,0-002,0-003");
        EXPECT_EQ(Cell(t.gridarray, 3, 1) + "," + Cell(t.gridarray, 3, 2), "J1,3");
    };
    check("read");
    QString p = Path("SECOND.tvf");
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    check("saved and read back");
}

// A fixture record of MAIN holding the link to MAIN: MAIN cannot use its own
// fixture, so the link is ignored and MAIN keeps its rows, without an empty
// one where the link stood, also through the next save. Another netlist's
// link stands.
TEST_F(Reader, AFixtureLinkOfMainToItselfIsIgnored)
{
    FileBuilder f;
    f.Netlists({"N1"});
    f.w.Header(recFixture, 1, 3, 0);
    FixtureRow(f, 1, "0-001", "J1", "1");
    FixtureRow(f, 0, "MAIN", "", "");
    FixtureRow(f, 3, "0-003", "J1", "3");
    f.w.Header(recFixture, 1, 1, 1);
    FixtureRow(f, 0, "MAIN", "", "");
    f.End();
    const QString path = Path("SELF.tvf");
    ASSERT_EQ(Read("SELF.tvf", f.bytes), 6);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const CFixtureTable& t = *Main().FixtureTable;
        EXPECT_FALSE(t.gridMain);
        ASSERT_EQ(t.gridarray.UpperBound(1), 2);
        EXPECT_EQ(Cell(t.gridarray, 1, 0) + "," + Cell(t.gridarray, 2, 0), "0-001,0-003");
        EXPECT_EQ(Cell(t.gridarray, 1, 1) + "," + Cell(t.gridarray, 2, 2), "J1,3");
        EXPECT_TRUE(modNetlists::GetNetlist("N1")->FixtureTable->gridMain);
    };
    check("read");
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = true;
    ASSERT_EQ(modFileManagement::ReadProgramFile(p), 6);
    check("saved and read back");
}

// A fixture record of a netlist holding rows of its own and the link to
// MAIN's fixture (a hand-made file: the writer writes a linked fixture as the
// link alone) keeps its rows, which the next save writes, and names the link
// as left out.
TEST_F(Reader, AFixtureRecordOfRowsAndALinkKeepsItsRowsAndNamesTheLink)
{
    FileBuilder f;
    f.Netlists({"N1"});
    f.w.Header(recFixture, 1, 3, 1);
    FixtureRow(f, 1, "0-001", "J1", "1");
    FixtureRow(f, 0, " MAIN ", "", "");
    FixtureRow(f, 3, "0-003", "J1", "3");
    f.End();
    ASSERT_EQ(Read("LINKED.tvf", f.bytes), 6);
    EXPECT_EQ(Shown(), QStringList{"The link of the netlist \"N1\" to the fixture of \"MAIN\" is not kept: its "
                                   "fixture record holds rows of its own, which are kept (a fixture linked to MAIN's "
                                   "keeps none)."});
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const CFixtureTable& t = *modNetlists::GetNetlist("N1")->FixtureTable;
        EXPECT_FALSE(t.gridMain);
        ASSERT_EQ(t.gridarray.UpperBound(1), 2);
        EXPECT_EQ(Cell(t.gridarray, 1, 0) + "," + Cell(t.gridarray, 2, 0), "0-001,0-003");
    };
    check("read");
    SaveAndReadBack("LINKED.tvf");
    check("saved and read back");
}

// One line of a sequence record: its step, command and parameter.
void SequenceRow(FileBuilder& f, qint16 step, const char* command, const char* parameter)
{
    f.w.Long(step * 10);
    f.w.Integer(step);
    f.w.String(command);
    f.w.String(parameter);
    f.w.String("");
    f.w.String("0");
}

// The sequence's lines as "number command parameter".
QStringList SequenceLines()
{
    QStringList out;
    const RowStore& rows = modGlobals::g().MainNetlist->SequenceTable->gridarray;
    for (int r = 1; r <= rows.RowCount(); ++r)
        out << QStringLiteral("%1 %2 %3")
                   .arg(legacy::ToText(rows.Value(r, 0)), legacy::ToText(rows.Value(r, 1)),
                        legacy::ToText(rows.Value(r, 2)))
                   .trimmed();
    return out;
}

// A sequence whose lines skip a number (a damaged file) is numbered by place
// as it is read, each branch going on to the line it named; a branch naming
// no line is kept and named. What is read is what the next save writes.
TEST_F(Reader, ASequenceNumberedWithAGapIsNumberedByPlaceWithItsBranches)
{
    FileBuilder f;
    f.Netlists({});
    f.w.Header(recSequence, 1, 5, 0);
    SequenceRow(f, 1, "CONTINUITY", "MAIN");
    SequenceRow(f, 3, "DELAY", "2");
    SequenceRow(f, 4, "BEEP", "");
    SequenceRow(f, 5, "GOTO", "3");
    SequenceRow(f, 6, "GOTO", "9");
    f.End();
    ASSERT_EQ(Read("GAP.tvf", f.bytes), 6);
    EXPECT_EQ(Shown(), QStringList{"Line 5 (GOTO 9) branches to a line number no line carried; the lines are numbered "
                                   "by their places and its branch is kept as it was."});
    const QStringList lines{"1 CONTINUITY MAIN", "2 DELAY 2", "3 BEEP", "4 GOTO 2", "5 GOTO 9"};
    EXPECT_EQ(SequenceLines(), lines);
    SaveAndReadBack("GAP.tvf");
    EXPECT_EQ(SequenceLines(), lines);
}

// Save numbers the steps it writes 1, 2, 3 ...: a branch is written as the
// step its line is written as, so it names the same line when read back
// (lines numbered with a gap, as rows left out of a copy once left them).
TEST_F(Reader, SaveNeverChangesTheLineABranchNames)
{
    NewProgram(Path("BRANCH.tvf"));
    CSequenceTable& t = *modGlobals::g().MainNetlist->SequenceTable;
    t.ReDimGrid(4, t.gridColumns);
    t.AddRecord_v1(1, 1, "CONTINUITY", "MAIN", "", "0", 10, 0);
    t.AddRecord_v1(2, 3, "DELAY", "2", "", "0", 20, 0);
    t.AddRecord_v1(3, 4, "BEEP", "", "", "0", 30, 0);
    t.AddRecord_v1(4, 5, "GOTO", "3", "", "0", 40, 0);
    SaveAndReadBack("BRANCH.tvf");
    EXPECT_EQ(SequenceLines(), (QStringList{"1 CONTINUITY MAIN", "2 DELAY 2", "3 BEEP", "4 GOTO 2"}));
}

// The texts of consecutive rows that differ in length only, in their last
// byte, beyond the texts the reader shares (24 bytes) or in a byte of
// Windows-1252's own range each read as written, whether the row before held
// the same bytes or not.
TEST_F(Reader, TextsOfConsecutiveRowsReadAsWritten)
{
    const QByteArray texts[] = {"",         "",         "J",          "J1",         "J1",        "J12",
                                "J2",       "ABCDEFGH", "ABCDEFGI",   "ABCDEFGHI",  "ABCDEFGHI", QByteArray(30, 'x'),
                                QByteArray(30, 'x') + "y", QByteArray(31, 'x'), "\x80", "\x80", "\x80\x80", "J1"};
    const int n = int(std::size(texts));
    FileBuilder f;
    f.Netlists({});
    f.w.Header(recPin, 1, n, 0);
    auto raw = [&](const QByteArray& t) {
        f.w.Integer(qint16(t.size()));
        f.bytes += t;
    };
    for (int r = 0; r < n; ++r) {
        f.w.Long(r + 1);
        raw(texts[r]);
        raw(texts[(r + 1) % n]);
        raw(texts[r]);
    }
    f.End();
    ASSERT_EQ(Read("TEXTS.tvf", f.bytes), 6);
    const RowStore& pins = Main().PinTable->gridarray;
    ASSERT_EQ(pins.UpperBound(1), n);
    for (int r = 0; r < n; ++r) {
        SCOPED_TRACE(r + 1);
        const QString want = textcodec::DecodeWindows1252(texts[r]);
        EXPECT_EQ(Cell(pins, r + 1, CPinTable::colConnector), want);
        EXPECT_EQ(Cell(pins, r + 1, CPinTable::colPin), textcodec::DecodeWindows1252(texts[(r + 1) % n]));
        // A pin without a wire is held as "(none)".
        EXPECT_EQ(Cell(pins, r + 1, CPinTable::colWire), want.isEmpty() ? QString("(none)") : want);
    }
}

// A short text read in several netlists is held once (the netlists are
// judged side by side, none writing to a text another reads), and a cell
// written over, or a copy of its text changed, changes no other cell.
TEST_F(Reader, ATextOfEveryNetlistIsHeldOnceAndAChangeStaysInItsCell)
{
    NewProgram(Path("SHARED.tvf"));
    CNetList& n1 = *AddNetlist("N1");
    for (CNetList* n : {&Main(), &n1}) {
        n->PinTable->ReDimGrid(2, n->PinTable->gridColumns);
        n->PinTable->AddRecord_v1(1, "J1", "1", "W1", 1, n->netlistIndex());
        n->PinTable->AddRecord_v1(2, "J1", "2", "W1", 2, n->netlistIndex());
    }
    SaveAndReadBack("SHARED.tvf");
    RowStore& mainPins = Main().PinTable->gridarray;
    RowStore& n1Pins = modNetlists::GetNetlist("N1")->PinTable->gridarray;
    ASSERT_EQ(n1Pins.UpperBound(1), 2);
    const QString a = mainPins.Value(1, CPinTable::colConnector).toString();
    const QString b = n1Pins.Value(2, CPinTable::colConnector).toString();
    EXPECT_EQ(a, "J1");
    EXPECT_EQ(a.constData(), b.constData());

    QString copy = n1Pins.Value(1, CPinTable::colConnector).toString();
    copy[1] = u'9';
    n1Pins.SetValue(1, CPinTable::colConnector, copy);
    n1Pins.SetValue(2, CPinTable::colWire, n1Pins.Value(2, CPinTable::colWire).toString() + "0");
    EXPECT_EQ(Cell(n1Pins, 1, CPinTable::colConnector), "J9");
    EXPECT_EQ(Cell(n1Pins, 2, CPinTable::colWire), "W10");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(Cell(mainPins, r, CPinTable::colConnector), "J1");
        EXPECT_EQ(Cell(mainPins, r, CPinTable::colWire), "W1");
    }
    EXPECT_EQ(Cell(n1Pins, 2, CPinTable::colConnector), "J1");
    // Read again, the file holds what it held.
    SaveAndReadBack("SHARED.tvf");
    EXPECT_EQ(Cell(modNetlists::GetNetlist("N1")->PinTable->gridarray, 1, CPinTable::colConnector), "J9");
    EXPECT_EQ(Cell(Main().PinTable->gridarray, 1, CPinTable::colConnector), "J1");
}

// A thousand refused rows bring ten boxes a table and one list, not a box
// each; the rows the tables take are read on.
TEST_F(Reader, RefusedRowsBeyondTenATableAreListedOnce)
{
    FileBuilder f;
    f.Netlists({});
    f.w.Header(recMessage, 1, 1001, 0);
    for (int r = 1; r <= 1000; ++r) {
        f.w.Long(r);
        f.w.Integer(2000);
        f.w.String("M");
    }
    f.w.Long(1001);
    f.w.Integer(7);
    f.w.String("kept");
    f.w.Header(recColor, 2, 130, 0);
    for (int r = 1; r <= 130; ++r) {
        f.w.Long(r);
        f.w.Integer(qint16(r));
        f.w.String("C" + QString::number(r));
    }
    f.End();
    ASSERT_EQ(Read("MANY.tvf", f.bytes), 6);
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 10 + 2 + 1) << shown.join('\n').toStdString();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shown[i], "Record:" + QString::number(i + 1) + " not added.\r\nMaximum number of messages is 1024.");
    EXPECT_TRUE(shown[10].startsWith("Record:129 not added."));
    EXPECT_TRUE(shown[11].startsWith("Record:130 not added."));
    const QString& list = shown[12];
    EXPECT_TRUE(list.contains("Message table: 990 more rows refused")) << list.toStdString();
    EXPECT_TRUE(list.contains("   Record:11 not added. Maximum number of messages is 1024.")) << list.toStdString();
    EXPECT_TRUE(list.contains("   ... and 970 more")) << list.toStdString();
    EXPECT_FALSE(list.contains("Color table")) << list.toStdString();
    // The box's details name every row the list cuts short.
    const QString& detail = ports->prompts->shown.last().detail;
    EXPECT_TRUE(detail.contains("Message table: 990 more rows refused")) << detail.toStdString();
    for (int r = 11; r <= 1000; ++r)
        ASSERT_TRUE(detail.contains("   Record:" + QString::number(r) + " not added.")) << r;
    EXPECT_FALSE(detail.contains("... and")) << detail.toStdString();
    EXPECT_EQ(ports->prompts->shown.last().icon, ports::Icon::Exclamation);
    const RowStore& msgs = Main().MessageTable->gridarray;
    ASSERT_EQ(msgs.UpperBound(1), 1);
    EXPECT_EQ(Cell(msgs, 1, 1), "kept");
    EXPECT_EQ(Main().ColorTable->gridarray.UpperBound(1), 128);
}

TEST_F(Reader, EndRecordCarriesCompiledProgram)
{
    for (int size : {1000, 0}) {
        FileBuilder f;
        f.Netlists({});
        f.w.Header(recEnd, 1, 1, 0);
        f.bytes += QByteArray(size, '\x7F');
        modGlobals::ResetState();
        ASSERT_EQ(Read("BIN.tvf", f.bytes), 6);
        EXPECT_EQ(ReadBytes(Path("BIN.bin")), QByteArray(size, '\x7F'));
    }
}

// A folder that cannot take the compiled program (read-only, full) does not
// stop the open: the program opens with its rows, a message names the file,
// and the program keeps its image all the same: a Save writes it into the
// file again. What stood at <name>.bin stays (another instance may have
// written it); a file that holds the image already is taken as it is.
TEST_F(Reader, CompiledProgramThatCannotBeWrittenLeavesTheProgramOpen)
{
    struct Case {
        const char* name;
        int failingOperation;  // the checked write that fails as a full disk would; 0 none
        QByteArray before;     // what stands at <name>.bin before the open ("dir": a folder)
        bool message;
        QByteArray after;      // the file at <name>.bin after it ("dir": still the folder)
    };
    const QByteArray compiled(300, '\x5C');
    const Case cases[] = {
        {"folder in the way", 0, "dir", true, "dir"},
        {"full at the write", 1, "", true, ""},
        {"full at the sync", 2, "", true, ""},
        {"older compiled program", 1, QByteArray(300, 'o'), true, QByteArray(300, 'o')},
        {"the same compiled program", 1, compiled, false, compiled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        ports->prompts->shown.clear();
        QDir(Path("RO.bin")).removeRecursively();
        QFile::remove(Path("RO.bin"));
        if (c.before == "dir") ASSERT_TRUE(QDir(dir.path()).mkdir("RO.bin"));
        else if (!c.before.isEmpty()) WriteBytes(Path("RO.bin"), c.before);
        FileBuilder f;
        f.Netlists({"N1"});
        f.w.Header(recMessage, 1, 1, 0);
        f.w.Long(1);
        f.w.Integer(7);
        f.w.String("KEPT");
        f.w.Header(recEnd, 1, 1, 0);
        f.bytes += compiled;
        savefile::testing::FailOperation(c.failingOperation);
        const int opened = Read("RO.tvf", f.bytes);
        savefile::testing::FailOperation(0);
        ASSERT_EQ(opened, 6);
        EXPECT_EQ(Main().MessageTable->gridarray.UpperBound(1), 1);
        EXPECT_EQ(Cell(Main().MessageTable->gridarray, 1, 1), "KEPT");
        EXPECT_TRUE(modNetlists::GetNetlist("N1"));
        ASSERT_EQ(Shown().size(), c.message ? 1 : 0) << Shown().join('\n').toStdString();
        if (c.message) {
            EXPECT_TRUE(Shown()[0].contains(QDir::toNativeSeparators(Path("RO.bin")))) << Shown()[0].toStdString();
        }
        if (c.after == "dir") EXPECT_TRUE(QFileInfo(Path("RO.bin")).isDir());
        else if (c.after.isEmpty()) EXPECT_FALSE(QFile::exists(Path("RO.bin")));
        else EXPECT_EQ(ReadBytes(Path("RO.bin")), c.after);
        EXPECT_EQ(compiledimage::Bytes(), std::optional<QByteArray>(compiled));

        // Saved once there is room: the image goes with the program.
        QString p = Path("RO.tvf");
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        EXPECT_TRUE(ReadBytes(Path("RO.tvf")).endsWith(compiled));
        // Closing leaves what this instance did not write.
        modFileManagement::CloseProgram();
        if (c.after == "dir") EXPECT_TRUE(QFileInfo(Path("RO.bin")).isDir());
        else if (c.after.isEmpty()) EXPECT_FALSE(QFile::exists(Path("RO.bin")));
        else EXPECT_EQ(ReadBytes(Path("RO.bin")), c.after);
    }
}

TEST_F(Reader, OnlyProgramFilePropertiesAreTaken)
{
    FileBuilder f;
    f.Netlists({});
    f.w.Header(recSystemParams, 1, 3, 0);
    for (const char* name : {" UpperCase ", "ProgramsDirectory", "NoSuchProperty"}) {
        f.w.String(name);
        f.w.Integer(1);
        f.w.String(" 1 ");
        f.w.Integer(0);
    }
    f.End();
    modGlobals::g().ParamList->LoadDirectoryParameters(0);
    const QVariant folder = modGlobals::g().ParamList->Val("ProgramsDirectory");
    ASSERT_EQ(Read("P.tvf", f.bytes), 6);
    EXPECT_EQ(legacy::ToText(modGlobals::g().ParamList->Val("UpperCase")), "1");
    EXPECT_EQ(modGlobals::g().ParamList->Val("ProgramsDirectory"), folder);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(Reader, InvalidExtensionIsRefused)
{
    for (const char* name : {"cable.doc", "CABLE"}) {
        ports->prompts->shown.clear();
        QString p = Path(name);
        bool isNew = false;
        modFileManagement::OpenProgram(p, isNew);
        EXPECT_FALSE(modGlobals::g().ProgramOpen);
        ASSERT_EQ(ports->prompts->shown.size(), 1);
        const QString ext = QString(name) == "CABLE" ? Path(name).toUpper() : "DOC";
        EXPECT_EQ(ports->prompts->shown[0].text, "Invalid file extention - ." + ext);
        EXPECT_EQ(ports->prompts->shown[0].title, "Abort File Open");
    }
}

TEST_F(Reader, TemplateOpenedAsNewIsNamedNewInProgramsFolder)
{
    FileBuilder f;
    f.Netlists({});
    f.End();
    WriteBytes(Path("T.tvt"), f.bytes);
    modGlobals::g().ParamList->LoadDirectoryParameters(0);
    for (bool asNew : {true, false}) {
        QString p = Path("T.tvt");
        bool isNew = asNew;
        modFileManagement::OpenProgram(p, isNew);
        ASSERT_TRUE(modGlobals::g().ProgramOpen);
        const QString expected =
            asNew ? legacy::ToText(modGlobals::g().ParamList->Val("ProgramsDirectory")) + "/New.tvt" : Path("T.tvt");
        EXPECT_EQ(modGlobals::g().ProgramFilePath, expected);
        EXPECT_TRUE(modFileManagement::IsUntitledProgram(modGlobals::g().ProgramFilePath));
    }
}

// Closing removes the ".bin" the open wrote for the program's image, and
// nothing another instance, or a later compile elsewhere, wrote beside it.
TEST_F(Reader, CloseProgramRemovesWhatTheOpenWroteOnceAndKeepsTheProgram)
{
    struct Case {
        const char* name;
        QByteArray before;  // at W.bin before the open
        QByteArray meanwhile;  // written at W.bin while the program is open ("": nothing)
        bool removed;
    };
    const Case cases[] = {{"written by the open", "", "", true},
                          {"written over by the open", "old", "", true},
                          {"there already with the image", "image", "", false},
                          {"written over since", "", "another compile", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        QFile::remove(Path("W.bin"));
        if (!c.before.isEmpty()) WriteBytes(Path("W.bin"), c.before);
        FileBuilder f;
        f.Netlists({"N1"});
        f.w.Header(recEnd, 1, 1, 0);
        f.bytes += "image";
        ASSERT_EQ(Read("W.tvf", f.bytes), 6);
        ASSERT_EQ(ReadBytes(Path("W.bin")), "image");
        if (!c.meanwhile.isEmpty()) WriteBytes(Path("W.bin"), c.meanwhile);
        modFileManagement::CloseProgram();
        EXPECT_EQ(QFile::exists(Path("W.bin")), !c.removed);
    }
    QFile::remove(Path("W.bin"));
    FileBuilder f;
    f.Netlists({"N1"});
    f.End();
    ASSERT_EQ(Read("W.tvf", f.bytes), 6);
    // Files the program never wrote stay.
    WriteBytes(Path("W.bin"), "b");
    WriteBytes(Path("W.dgn"), "d");
    modFileManagement::CloseProgram();
    EXPECT_TRUE(QFile::exists(Path("W.bin")));
    EXPECT_TRUE(QFile::exists(Path("W.dgn")));
    EXPECT_TRUE(QFile::exists(Path("W.tvf")));
    EXPECT_FALSE(modGlobals::g().ProgramOpen);
    EXPECT_TRUE(modGlobals::g().ProgramFilePath.isEmpty());
    EXPECT_EQ(shellPort->caption, "Velkora TAVO 6.0");
    modFileManagement::CloseProgram();  // a second close does nothing
    EXPECT_FALSE(modGlobals::g().ProgramOpen);
}

// --- The writer's mended faults ---

class Writer : public ProgramFileTest {};

TEST_F(Writer, FailedSaveLeavesOldFileWholeAndProgramChanged)
{
    const QString path = Path("KEEP.tvf");
    BuildFullProgram(path, false);
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    const QByteArray old = ReadBytes(path);

    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* label;
    };
    const Case cases[] = {
        {"text over 32767 bytes",
         [] {
             auto& m = *modGlobals::g().MainNetlist->MessageTable;
             m.gridarray.SetValue(1, 1, QString(40000, 'x'));
         },
         "MESSAGE TABLES"},
        {"table over 32767 rows",
         [] {
             auto& pins = *modNetlists::GetNetlist("N1")->PinTable;
             pins.gridarray.ReDim(1, 32768, 0, pins.gridColumns - 1);
         },
         "PINS TABLES"},
        {"number that does not fit", [] { modNetlists::GetNetlist("N1")->ConnectorTable->gridarray.SetValue(1, 1, 70000); },
         "CONNECTOR TABLES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        BuildFullProgram(path, false);
        c.spoil();
        modGlobals::SetDataChanged();
        ports->prompts->shown.clear();
        EXPECT_EQ(modFileManagement::WriteProgramFile(p), 7);
        ASSERT_EQ(ports->prompts->shown.size(), 1) << Shown().join('\n').toStdString();
        EXPECT_EQ(ports->prompts->shown[0].text, QString("WRITE FAILED AT: ") + c.label);
        EXPECT_EQ(ports->prompts->shown[0].title, "Abort File Write");
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_TRUE(modGlobals::g().DataChanged);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".tvf").size(), 1);  // no stray temporary file
    }
}

TEST_F(Writer, UnwritableFolderFailsAtFileHeader)
{
    const QString path = Path("nofolder/X.tvf");
    NewProgram(path);
    QString p = path;
    EXPECT_EQ(modFileManagement::WriteProgramFile(p), 7);
    EXPECT_EQ(Shown(), QStringList{"WRITE FAILED AT: FILE HEADER"});
}

TEST_F(Writer, MainOnlyTablesOfOtherNetlistsAreNotWritten)
{
    const QString path = Path("MO.tvf");
    NewProgram(path);
    CNetList& n1 = *AddNetlist("N1");
    n1.ColorTable->ReDimGrid(1, n1.ColorTable->gridColumns);
    n1.ColorTable->AddRecord_v1(1, 1, "RED", 1, 1);
    n1.MessageTable->ReDimGrid(1, n1.MessageTable->gridColumns);
    n1.MessageTable->AddRecord_v1(1, 1, "M", 1, 1);
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    modFileManagement::CloseProgram();
    modGlobals::g().ProgramOpen = true;
    EXPECT_EQ(modFileManagement::ReadProgramFile(p), 6);  // would be refused if they were
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(Writer, LinkedFixtureWrittenEvenWhenEmptyAndUnknownNetlistFails)
{
    const QString path = Path("FX.tvf");
    NewProgram(path);
    AddNetlist("N1")->FixtureTable->gridMain = true;
    QString p = path;
    ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
    QByteArray marker;
    RecordWriter w(marker);
    w.Header(recFixture, 1, 1, 1);
    w.Long(0);
    w.String("MAIN");
    w.String("");
    w.String("");
    EXPECT_TRUE(ReadBytes(path).contains(marker));

    // A netlist table naming a netlist that does not exist fails the save.
    modGlobals::g().MainNetlist->gridarray.SetValue(1, 1, "GONE");
    EXPECT_EQ(modFileManagement::WriteProgramFile(p), 7);
    EXPECT_EQ(Shown().last(), "WRITE FAILED AT: NETLIST TABLES");
}

}  // namespace
