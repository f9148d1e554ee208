// Copying one table in from another program file: which netlists are
// offered, which record is taken, what the rows look like afterwards, and
// that a failing or damaged file leaves the target table as it was.
#include "program_builder.h"
#include "programfile/CompiledImage.h"

#include "programfile/ProgramFileFormat.h"
#include "programfile/TableImport.h"
#include "model/CSystemSequenceTable.h"

#include <array>
#include <random>

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace pftest;
using namespace programfile;

namespace {

// Every cell of a store as text, row by row.
QStringList Rows(const RowStore& s)
{
    QStringList out;
    for (int r = s.LowerBound(1); r <= s.UpperBound(1); ++r) {
        QStringList cells;
        for (int c = 0; c < s.ColumnCount(); ++c) cells << legacy::ToText(s.Value(r, c));
        out << cells.join('|');
    }
    return out;
}

// The rows without their last column (the owning netlist's index).
QStringList RowsWithoutNetlist(const RowStore& s)
{
    QStringList out;
    for (const QString& row : Rows(s)) out << row.section('|', 0, -2);
    return out;
}

// A hand-made file: the header, a netlist record of (index, type, name)
// rows, then records added in order.
struct FileBuilder {
    FileBuilder() : bytes(FileHeader()), w(bytes) {}
    FileBuilder& Netlists(const std::vector<std::tuple<qint16, qint16, QString>>& rows)
    {
        w.Header(recNetlist, 1, qint32(rows.size()), 0);
        for (const auto& [index, type, name] : rows) {
            w.Integer(index);
            w.Integer(type);
            w.String(name);
        }
        return *this;
    }
    FileBuilder& Header(qint16 type, qint16 version, qint16 count, qint16 netlist)
    {
        w.Header(type, version, count, netlist);
        return *this;
    }
    // A header as written by no writer (a negative count).
    FileBuilder& RawHeader(qint16 type, qint16 version, qint16 count, qint16 netlist)
    {
        for (qint16 v : {type, version, qint16(0), count, netlist}) w.Integer(v);
        w.String("");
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

class TableImport : public ProgramFileTest {
protected:
    // The program imported into: MAIN and X (netlist index 1), whose pin
    // table holds one row of its own.
    CNetList& Destination()
    {
        modGlobals::ResetState();
        NewProgram(Path("DEST.tvf"));
        CNetList& x = *AddNetlist("X");
        x.PinTable->ReDimGrid(1, x.PinTable->gridColumns);
        x.PinTable->AddRecord_v1(1, "OWN", "1", "OWNWIRE", 1, qint16(x.netlistIndex()));
        return x;
    }

    // Writes the open program to name and forgets it.
    QString Save(const QString& name)
    {
        QString path = Path(name);
        EXPECT_EQ(modFileManagement::WriteProgramFile(path), 6);
        modGlobals::ResetState();
        return path;
    }

    // Opens path for table tableId and imports the netlist named from into
    // target; the message (empty on success).
    QString Import(const QString& path, int tableId, const QString& from, CTable& target)
    {
        TableImportFile file;
        const QString opened = file.Open(path, tableId);
        if (!opened.isEmpty()) return opened;
        const int position = file.PositionOf(from);
        EXPECT_GE(position, 0) << from.toStdString();
        const QString message =
            file.ImportInto(position, target, qint16(target.netlist() ? target.netlist()->netlistIndex() : 0));
        EXPECT_FALSE(file.IsOpen());
        return message;
    }

    QStringList Listed(const QString& path, int tableId, QString* message = nullptr)
    {
        TableImportFile file;
        const QString m = file.Open(path, tableId);
        if (message) *message = m;
        QStringList names;
        for (const ImportTab& t : file.Tabs()) names << t.name;
        return names;
    }
};

// MAIN, N1 to N4 with pin and wire rows named after their netlist; N2 is
// deleted before saving, so N3 and N4 keep their indexes 3 and 4 while the
// record headers name them by their places 2 and 3.
QString BuildWithDeletedNetlist(const QString& path)
{
    NewProgram(path);
    for (const char* name : {"N1", "N2", "N3", "N4"}) {
        CNetList& n = *AddNetlist(name);
        n.PinTable->ReDimGrid(2, n.PinTable->gridColumns);
        for (int r = 1; r <= 2; ++r)
            n.PinTable->AddRecord_v1(qint16(r), QString(name) + "C", QString::number(r), QString(name) + "W", r,
                                     qint16(n.netlistIndex()));
    }
    EXPECT_TRUE(modNetlists::RemoveNetlist("N2"));
    return path;
}

TEST_F(TableImport, TakesTheChosenNetlistsRecordByItsPlaceAfterADeletion)
{
    const QString path = BuildWithDeletedNetlist(Path("OTHER.tvf"));
    // What N3 holds, as the file has it.
    CNetList* n3 = modNetlists::GetNetlist("N3");
    ASSERT_TRUE(n3);
    ASSERT_EQ(n3->netlistIndex(), 3);
    const QStringList n3Rows = RowsWithoutNetlist(n3->PinTable->gridarray);
    Save("OTHER.tvf");

    EXPECT_EQ(Listed(path, tblPin), (QStringList{"MAIN", "N1", "N3", "N4"}));
    CNetList& x = Destination();
    testsupport::SetRows(*x.ConnectorTable, {{"N3C", 2, 0, 0, 0, "", 1, 1}});
    EXPECT_EQ(Import(path, tblPin, "N3", *x.PinTable), QString());
    EXPECT_EQ(RowsWithoutNetlist(x.PinTable->gridarray), n3Rows);
    EXPECT_TRUE(RowsWithoutNetlist(x.PinTable->gridarray).first().startsWith("N3C|"));
    // Every row carries the destination's netlist index, not the other file's.
    for (int r = 1; r <= x.PinTable->gridarray.UpperBound(1); ++r)
        EXPECT_EQ(legacy::ToText(x.PinTable->gridarray.Value(r, CPinTable::colNetlist)), "1") << r;
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(TableImport, ListsOnlyTheNetlistsThatCanHoldTheTable)
{
    BuildFullProgram(Path("FULL.tvf"), false);
    const QString path = Save("FULL.tvf");
    // MAIN-only tables: MAIN alone; the code table: the manual netlists, never MAIN.
    EXPECT_EQ(Listed(path, tblColor), QStringList{"MAIN"});
    EXPECT_EQ(Listed(path, tblSequence), QStringList{"MAIN"});
    EXPECT_EQ(Listed(path, tblPin), (QStringList{"MAIN", "N1", "N2"}));
    EXPECT_EQ(Listed(path, tblCode), QStringList{"MANUAL NETLISTS"});

    const QString bare = Path("BARE.tvf");
    WriteBytes(bare, FileBuilder().Netlists({{1, 0, "N1"}}).End().bytes);
    QString message;
    EXPECT_TRUE(Listed(bare, tblCode, &message).isEmpty());
    EXPECT_EQ(message, "No relevant tabs found");
}

// The type a damaged netlist record gives a netlist is not what lists it:
// "MANUAL NETLISTS" is the manual netlists' tab, and no other netlist is.
TEST_F(TableImport, ListsTheNetlistsByTheirNamesWhateverTheirTypesSay)
{
    const QString path = Path("SWAPPED.tvf");
    WriteBytes(path, FileBuilder().Netlists({{1, 1, "NETB"}, {2, 0, "MANUAL NETLISTS"}, {3, 1, "NETC"}}).End().bytes);
    EXPECT_EQ(Listed(path, tblCode), QStringList{"MANUAL NETLISTS"});
    EXPECT_EQ(Listed(path, tblPin), (QStringList{"MAIN", "NETB", "NETC"}));
}

TEST_F(TableImport, RefusesAFileItCannotList)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"first record not the netlist record",
         FileBuilder().Header(recPin, 1, 0, 0).End().bytes, "File Data Format Error"},
        {"netlist record version 2", [] {
             FileBuilder b;
             b.w.Header(recNetlist, 2, 0, 0);
             return b.End().bytes;
         }(), "Netlist Record Version Unsupported"},
        {"cut inside the netlist rows", FileBuilder().Netlists({{1, 0, "N1"}}).bytes.chopped(2), "File Read Error"},
        {"a netlist named twice", FileBuilder().Netlists({{1, 0, "N1"}, {2, 0, "N1"}}).End().bytes,
         "File Read Error"},
        {"empty file", QByteArray(), "File Read Error"},
    };
    for (const Case& c : cases) {
        const QString path = Path("CASE.tvf");
        WriteBytes(path, c.bytes);
        TableImportFile file;
        EXPECT_EQ(file.Open(path, tblPin), QString::fromLatin1(c.message)) << c.name;
        EXPECT_FALSE(file.IsOpen()) << c.name;
    }
    TableImportFile file;
    EXPECT_EQ(file.Open(Path("MISSING.tvf"), tblPin), "File Read Error");
}

TEST_F(TableImport, SplitsVersion1ColoursAsTheReaderDoes)
{
    FileBuilder b;
    b.Netlists({{1, 0, "N1"}});
    b.Header(recWire, 1, 2, 1);
    b.w.Long(1), b.w.String("W1"), b.w.String("RED/BLK");
    b.w.Long(2), b.w.String("W2"), b.w.String("GRN");
    b.Header(recGroup, 1, 1, 1);
    b.w.Long(1), b.w.String("G1"), b.w.String("C1"), b.w.String("1"), b.w.String("YEL/VIO");
    b.Header(recColor, 1, 2, 0);
    b.w.Long(1), b.w.Integer(1), b.w.String("ORG/PNK");
    b.w.Long(2), b.w.Integer(2), b.w.String("TAN");
    const QString path = Path("V1.tvf");
    WriteBytes(path, b.End().bytes);

    // The program reader's rows of the same file.
    QString p = path;
    bool isNew = false;
    modFileManagement::OpenProgram(p, isNew);
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    CNetList* n1 = modNetlists::GetNetlist("N1");
    const QStringList wires = RowsWithoutNetlist(n1->WireTable->gridarray);
    const QStringList groups = RowsWithoutNetlist(n1->GroupTable->gridarray);
    const QStringList colours = RowsWithoutNetlist(modGlobals::g().MainNetlist->ColorTable->gridarray);
    ASSERT_EQ(wires.first(), "W1|RED|BLK|1");
    ASSERT_TRUE(groups.first().startsWith("G1|C1|1|YEL|VIO")) << groups.first().toStdString();

    CNetList& x = Destination();
    EXPECT_EQ(Import(path, tblWire, "N1", *x.WireTable), QString());
    EXPECT_EQ(RowsWithoutNetlist(x.WireTable->gridarray), wires);
    // The connector the group row names.
    testsupport::SetRows(*x.ConnectorTable, {{"C1", 4, 0, 0, 0, "", 1, 1}});
    EXPECT_EQ(Import(path, tblGroups, "N1", *x.GroupTable), QString());
    EXPECT_EQ(RowsWithoutNetlist(x.GroupTable->gridarray), groups);
    CColorTable& c = *modGlobals::g().MainNetlist->ColorTable;
    testsupport::SetRows(c, {{qint16(7), "OLD", 7, 0}});
    EXPECT_EQ(Import(path, tblColor, "MAIN", c), QString());
    // Both halves as colours of their own, in place of what the table held.
    EXPECT_EQ(RowsWithoutNetlist(c.gridarray), colours);
    EXPECT_EQ(c.gridarray.RowCount(), 3);
}

TEST_F(TableImport, TakesSequenceRowsAsTheyStand)
{
    FileBuilder b;
    b.Netlists({});
    b.Header(recSequence, 1, 2, 0);
    b.w.Long(1), b.w.Integer(1), b.w.String("MBEGIN"), b.w.String("MACRO1"), b.w.String(""), b.w.String("1");
    b.w.Long(2), b.w.Integer(2), b.w.String("MEND"), b.w.String(""), b.w.String(""), b.w.String("1");
    const QString path = Path("OLDSEQ.tvf");
    WriteBytes(path, b.End().bytes);
    Destination();
    CSequenceTable& s = *modGlobals::g().MainNetlist->SequenceTable;
    EXPECT_EQ(Import(path, tblSequence, "MAIN", s), QString());
    EXPECT_EQ(shellPort->notices, 0);
    EXPECT_EQ(legacy::ToText(s.gridarray.Value(1, 1)), "MBEGIN");
    EXPECT_EQ(legacy::ToText(s.gridarray.Value(1, 2)), "MACRO1");
    EXPECT_EQ(legacy::ToText(s.gridarray.Value(2, 1)), "MEND");
}

// Lines naming a netlist this program does not hold are kept, and the user
// is told which netlists, each once; a held netlist (in other letters) and
// the placeholders are not named.
TEST_F(TableImport, ASequenceNamingNetlistsNotHeldKeepsItsLinesAndSaysWhich)
{
    FileBuilder b;
    b.Netlists({});
    const std::vector<std::pair<QString, QString>> lines = {
        {"TEST", "net1"}, {"TEST", "x"}, {"TEST", "THIS"}, {"TEST", "NET1"}, {"TEST", "MAIN"}, {"TEST", "Other"}};
    b.Header(recSequence, 1, qint16(lines.size()), 0);
    int n = 0;
    for (const auto& [command, parameter] : lines)
        ++n, b.w.Long(n), b.w.Integer(qint16(n)), b.w.String(command), b.w.String(parameter), b.w.String(""),
            b.w.String("1");
    const QString path = Path("NAMING.tvf");
    WriteBytes(path, b.End().bytes);
    Destination();
    CSequenceTable& s = *modGlobals::g().MainNetlist->SequenceTable;
    EXPECT_EQ(Import(path, tblSequence, "MAIN", s), QString());
    EXPECT_EQ(s.gridarray.RowCount(), int(lines.size()));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().last().endsWith("\r\n   net1, Other")) << Shown().last().toStdString();
}

// The rows copied in meet their rules as their keys would: a sequence
// parameter its command's rule ("DELAY 1,5" and "DELAY &H10" are refused by
// name, never 15 and 16; a branch to a line refused goes on to the next, one
// to a line the sequence does not have is named), a pin the connectors of its
// netlist. With "Use UPPER CASE Only" on, the texts come in as capitals.
TEST_F(TableImport, RowsCopiedInMeetTheirRulesAsTheirKeysWouldTypeThem)
{
    FileBuilder b;
    b.Netlists({{1, 0, "N1"}});
    const std::vector<std::pair<QString, QString>> lines = {
        {"DELAY", "1,5"}, {"DELAY", "&H10"}, {"MESSAGE", "5"}, {"GOTO", "2"}, {"GOTO", "999"}};
    b.Header(recSequence, 1, qint16(lines.size()), 0);
    int n = 0;
    for (const auto& [command, parameter] : lines)
        ++n, b.w.Long(n), b.w.Integer(qint16(n)), b.w.String(command), b.w.String(parameter), b.w.String(""),
            b.w.String("1");
    b.Header(recMessage, 1, 1, 0);
    b.w.Long(1), b.w.Integer(5), b.w.String("insert harness");
    b.Header(recConnector, 1, 1, 1);
    b.w.Long(1), b.w.String("j3"), b.w.Integer(2), b.w.Integer(0), b.w.Integer(0), b.w.Integer(0), b.w.String("");
    b.Header(recPin, 1, 2, 1);
    b.w.Long(1), b.w.String("j3"), b.w.String("1"), b.w.String("w1");
    b.w.Long(2), b.w.String("j9"), b.w.String("1"), b.w.String("w1");
    const QString path = Path("RULES.tvf");
    WriteBytes(path, b.End().bytes);
    CNetList& x = Destination();
    modGlobals::g().ParamList->SetVal("UpperCase", 1);
    CNetList& main = *modGlobals::g().MainNetlist;

    EXPECT_EQ(Import(path, tblSequence, "MAIN", *main.SequenceTable), QString());
    QStringList sequence;
    for (const QString& row : Rows(main.SequenceTable->gridarray)) sequence << row.section('|', 0, 2);
    // A branch follows its line as the window's deletion of the lines left
    // out moves it; one naming no line is kept as written.
    EXPECT_EQ(sequence.join(" / ").toStdString(), "1|MESSAGE|5 / 2|GOTO|1 / 3|GOTO|999");
    ASSERT_EQ(Shown().size(), 4) << Shown().join("\n").toStdString();
    EXPECT_EQ(Shown()[0], "Row 1 is not copied: the value \"1,5\" is refused: Enter a Numeric Value From 0 to 1023");
    EXPECT_EQ(Shown()[1], "Row 2 is not copied: the value \"&H10\" is refused: Enter a Numeric Value From 0 to 1023");
    // Named by its place now and its branch as copied, with the line it names now.
    EXPECT_EQ(Shown()[2], "Line 2 (GOTO 2) branched to a line left out: it now branches to line 1, the line after it.");
    EXPECT_EQ(Shown()[3], "Line 3 (GOTO 999) branches to a line the sequence does not have; it is kept as it is.");

    EXPECT_EQ(Import(path, tblMessage, "MAIN", *main.MessageTable), QString());
    EXPECT_EQ(legacy::ToText(main.MessageTable->gridarray.Value(1, 1)), "INSERT HARNESS");
    EXPECT_EQ(Import(path, tblConnector, "N1", *x.ConnectorTable), QString());
    EXPECT_EQ(legacy::ToText(x.ConnectorTable->gridarray.Value(1, 0)), "J3");
    const qsizetype before = Shown().size();
    EXPECT_EQ(Import(path, tblPin, "N1", *x.PinTable), QString());
    EXPECT_EQ(RowsWithoutNetlist(x.PinTable->gridarray).join(" / ").toStdString(), "J3|1|W1|1");
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().last(), "Row 2 is not copied: it names the connector \"J9\", which the netlist does not hold.");
}

// The sequence's limit of 1024 lines counts the lines the copy keeps, once
// it knows those it refuses for their values: a line kept past the limit is
// refused in the table's words, among the others in the file's order; a
// branch follows its line, and each line is said one thing of.
TEST_F(TableImport, TheSequenceLimitCountsTheLinesKept)
{
    const QString value = "Row %1 is not copied: the value \"99999\" is refused: Enter a Numeric Value From 0 to 1023";
    const QString limit = "Row %1 is not copied: Record:1025 not added. Maximum number of commands is 1024.";
    const auto rows = [](const QString& text, int from, int to) {
        QStringList out;
        for (int r = from; r <= to; ++r) out << text.arg(r);
        return out;
    };
    const auto repeat = [](const char* line, int n) { return QStringList(n, QString::fromLatin1(line)); };
    const struct {
        const char* name;
        QStringList lines;  // "COMMAND PARAMETER"
        int kept;
        QStringList first, last;  // the lines kept, at each end
        QStringList said;
    } cases[] = {
        {"the lines refused before the line that fits", QStringList{"BEEP"} + repeat("DELAY 99999", 2000) +
                                                             QStringList{"END"},
         2, {"1 BEEP", "2 END"}, {}, rows(value, 2, 2001)},
        {"a branch over the lines refused to the line kept after them",
         QStringList{"GOTO 1024"} + repeat("DELAY 99999", 1028) + QStringList{"END"}, 2, {"1 GOTO 2", "2 END"}, {},
         rows(value, 2, 1029) +
             QStringList{"Line 1 (GOTO 1024) branched to a line left out: it now branches to line 2, the line after "
                         "it."}},
        // A line number past the limit is none a branch takes: the line is
        // refused for it, and said nothing else of.
        {"a branch to a line past the limit",
         QStringList{"GOTO 1030"} + repeat("DELAY 99999", 1028) + QStringList{"END"}, 1, {"1 END"}, {},
         QStringList{"Row 1 is not copied: the value \"1030\" is refused: Enter a Numeric Value From 1 to 1024"} +
             rows(value, 2, 1029)},
        {"lines past the limit of the lines kept", QStringList{"DELAY 99999"} + repeat("BEEP", 1030), 1024,
         {"1 BEEP"}, {"1024 BEEP"}, rows(value, 1, 1) + rows(limit, 1026, 1031)},
        {"a line refused after the lines past the limit", repeat("BEEP", 1030) + QStringList{"DELAY 99999"}, 1024,
         {"1 BEEP"}, {"1024 BEEP"}, rows(limit, 1025, 1030) + rows(value, 1031, 1031)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuilder b;
        b.Netlists({});
        b.Header(recSequence, 1, qint16(c.lines.size()), 0);
        int n = 0;
        for (const QString& line : c.lines)
            ++n, b.w.Long(n), b.w.Integer(qint16(n)), b.w.String(line.section(' ', 0, 0)),
                b.w.String(line.section(' ', 1)), b.w.String(""), b.w.String("1");
        const QString path = Path("LIMIT.tvf");
        WriteBytes(path, b.End().bytes);
        Destination();
        ports->prompts->shown.clear();
        CSequenceTable& s = *modGlobals::g().MainNetlist->SequenceTable;
        EXPECT_EQ(Import(path, tblSequence, "MAIN", s), QString());
        ASSERT_EQ(s.RowCount(), c.kept);
        QStringList stored;
        for (int r = 1; r <= s.RowCount(); ++r)
            stored << legacy::Trim(legacy::ToText(s.gridarray.Value(r, 0)) + " " +
                                   legacy::ToText(s.gridarray.Value(r, 1)) + " " +
                                   legacy::ToText(s.gridarray.Value(r, 2)));
        EXPECT_EQ(stored.mid(0, c.first.size()), c.first);
        EXPECT_EQ(stored.mid(stored.size() - c.last.size()), c.last);
        EXPECT_EQ(Shown(), c.said) << Shown().mid(0, 5).join('\n').toStdString();
    }
}

// The limits of the messages (1024) and the colours (128) count the rows the
// copy keeps, once it knows those it refuses for their values and rules: a
// row refused before the limit leaves room for those after it, a number
// past the limit is refused for its number, and a row kept past the limit
// is refused in the table's words, among the others in the file's order;
// each row is said one thing of.
TEST_F(TableImport, TheMessageAndColourLimitsCountTheRowsKept)
{
    using Given = std::vector<std::pair<int, QString>>;  // number, text
    // Rows numbered from..to, their texts "<prefix><number>".
    const auto numbered = [](int from, int to, const char* prefix) {
        Given out;
        for (int n = from; n <= to; ++n) out.emplace_back(n, QString("%1%2").arg(prefix).arg(n));
        return out;
    };
    const auto cat = [](std::initializer_list<Given> parts) {
        Given out;
        for (const Given& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const QString value = "Row %1 is not copied: the value \"%2\" is refused: %3";
    const QString twin = "Value already Exists! Enter a unique value.";
    const QString messageNumber = "Number must be Less Than or Equal To 1023!";
    const QString colourNumber = "Number must be Less Than or Equal To 999!";
    const QString colourLimit = "Row %1 is not copied: Record:129 not added. Maximum number of colors is 128.";
    const struct {
        const char* name;
        qint16 table;
        Given rows;
        int kept;
        QStringList first, last;  // the rows kept ("number|text"), at each end
        QStringList said;
    } cases[] = {
        {"a message number past the limit", tblMessage, Given{{2001, "BIG"}, {5, "FIVE"}}, 1, {"5|FIVE"}, {},
         {value.arg(1).arg("2001", messageNumber)}},
        {"messages refused before the limit leave room for those after them", tblMessage,
         cat({Given{{0, "ZERO"}, {0, "TWIN"}, {2001, "BIG"}}, numbered(1, 1023, "M")}), 1024, {"0|ZERO", "1|M1"},
         {"1023|M1023"}, {value.arg(2).arg("0", twin), value.arg(3).arg("2001", messageNumber)}},
        {"colours refused before the limit leave room for those after them", tblColor,
         cat({Given{{1, "C1"}, {2, "C1"}, {1000, "BIG"}}, numbered(2, 128, "C")}), 128, {"1|C1", "2|C2"},
         {"128|C128"}, {value.arg(2).arg("C1", twin), value.arg(3).arg("1000", colourNumber)}},
        {"colours past the limit of the colours kept", tblColor, cat({Given{{1000, "BIG"}}, numbered(1, 130, "C")}),
         128, {"1|C1"}, {"128|C128"},
         {value.arg(1).arg("1000", colourNumber), colourLimit.arg(130), colourLimit.arg(131)}},
        {"a colour refused after the colours past the limit", tblColor,
         cat({numbered(1, 130, "C"), Given{{1000, "BIG"}}}), 128, {"1|C1"}, {"128|C128"},
         {colourLimit.arg(129), colourLimit.arg(130), value.arg(131).arg("1000", colourNumber)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuilder b;
        b.Netlists({});
        const bool messages = c.table == tblMessage;
        b.Header(messages ? recMessage : recColor, messages ? 1 : 2, qint16(c.rows.size()), 0);
        int n = 0;
        for (const auto& [number, text] : c.rows) ++n, b.w.Long(n), b.w.Integer(qint16(number)), b.w.String(text);
        const QString path = Path("LIMITS.tvf");
        WriteBytes(path, b.End().bytes);
        Destination();
        ports->prompts->shown.clear();
        CNetList& main = *modGlobals::g().MainNetlist;
        CTable& target = messages ? static_cast<CTable&>(*main.MessageTable) : *main.ColorTable;
        EXPECT_EQ(Import(path, c.table, "MAIN", target), QString());
        ASSERT_EQ(target.RowCount(), c.kept);
        QStringList stored;
        for (const QString& row : Rows(target.gridarray)) stored << row.section('|', 0, 1);
        EXPECT_EQ(stored.mid(0, c.first.size()), c.first);
        EXPECT_EQ(stored.mid(stored.size() - c.last.size()), c.last);
        EXPECT_EQ(Shown(), c.said) << Shown().mid(0, 5).join('\n').toStdString();
    }
}

// Sequence lines a file numbers otherwise than by their places (a damaged
// file) are numbered by their places, each branch following its line: a
// branch to a line left out is named as the file writes it, with what it
// names now or how it is stored, and each line is said one thing of.
TEST_F(TableImport, ALineNumberedOtherwiseIsSaidOneThing)
{
    const QString value = "Row %1 is not copied: the value \"%2\" is refused: Enter a Numeric Value From %3";
    const struct {
        const char* name;
        std::vector<std::tuple<qint16, QString, QString>> lines;  // number, command, parameter
        QStringList stored;
        QStringList said;
    } cases[] = {
        {"by tens, a branch to the lines left out at the end",
         {{10, "GOTO", "40"}, {20, "BEEP", ""}, {30, "DELAY", "99999"}, {40, "DELAY", "99999"}},
         {"1 GOTO 4", "2 BEEP"},
         {value.arg(3).arg("99999", "0 to 1023"), value.arg(4).arg("99999", "0 to 1023"),
          "Line 1 (GOTO 40) branched to a line left out: no line follows it, so the branch names no line; it is "
          "stored as GOTO 4."}},
        {"by tens, a branch to a line left out before one kept",
         {{10, "GOTO", "30"}, {20, "BEEP", ""}, {30, "DELAY", "99999"}, {40, "END", ""}},
         {"1 GOTO 3", "2 BEEP", "3 END"},
         {value.arg(3).arg("99999", "0 to 1023"),
          "Line 1 (GOTO 30) branched to a line left out: it now branches to line 3, the line after it."}},
        {"a branch to a number no line carries, refused for its value",
         {{10, "BEEP", ""}, {20, "GOTO", "1030"}, {30, "END", ""}}, {"1 BEEP", "2 END"},
         {value.arg(2).arg("1030", "1 to 1024")}},
        {"a branch to a number no line carries, past the last line",
         {{10, "BEEP", ""}, {20, "GOTO", "25"}, {30, "END", ""}}, {"1 BEEP", "2 GOTO 25", "3 END"},
         {"Line 2 (GOTO 25) branches to a line the sequence does not have; it is kept as it is."}},
        {"a branch to a number no line carries, a line now",
         {{10, "BEEP", ""}, {20, "GOTO", "3"}, {30, "END", ""}}, {"1 BEEP", "2 GOTO 3", "3 END"},
         {"Line 2 (GOTO 3) branches to a line number no line carried; the lines are numbered by their places and "
          "its branch is kept as it was."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuilder b;
        b.Netlists({});
        b.Header(recSequence, 1, qint16(c.lines.size()), 0);
        for (const auto& [number, command, parameter] : c.lines)
            b.w.Long(number), b.w.Integer(number), b.w.String(command), b.w.String(parameter), b.w.String(""),
                b.w.String("1");
        const QString path = Path("NUMBERED.tvf");
        WriteBytes(path, b.End().bytes);
        Destination();
        ports->prompts->shown.clear();
        CSequenceTable& s = *modGlobals::g().MainNetlist->SequenceTable;
        EXPECT_EQ(Import(path, tblSequence, "MAIN", s), QString());
        QStringList stored;
        for (int r = 1; r <= s.RowCount(); ++r)
            stored << legacy::Trim(legacy::ToText(s.gridarray.Value(r, 0)) + " " +
                                   legacy::ToText(s.gridarray.Value(r, 1)) + " " +
                                   legacy::ToText(s.gridarray.Value(r, 2)));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(Shown(), c.said);
    }
}

// The rows a copy refuses, whatever refuses them, are told once, in one
// message whose details list every one: no box a row.
TEST_F(TableImport, TheRowsRefusedAreToldInOneMessage)
{
    FileBuilder b;
    b.Netlists({});
    b.Header(recMessage, 1, 13, 0);
    for (int r = 1; r <= 13; ++r)
        b.w.Long(r), b.w.Integer(qint16(r <= 6 ? 2000 + r : r <= 12 ? 1024 : 5)), b.w.String(QString("M%1").arg(r));
    const QString path = Path("MESSAGES.tvf");
    WriteBytes(path, b.End().bytes);
    Destination();
    CMessageTable& m = *modGlobals::g().MainNetlist->MessageTable;
    EXPECT_EQ(Import(path, tblMessage, "MAIN", m), QString());
    EXPECT_EQ(RowsWithoutNetlist(m.gridarray).join(" / ").toStdString(), "5|M13|13");
    ASSERT_EQ(ports->prompts->shown.size(), 1) << Shown().join("\n").toStdString();
    EXPECT_TRUE(ports->prompts->shown.first().text.startsWith(
        "The table was copied, but the program refused rows of it:\r\n\r\n   Row 1 is not copied: the value "
        "\"2001\" is refused: Number must be Less Than or Equal To 1023!\r\n"))
        << ports->prompts->shown.first().text.toStdString();
    QStringList expected;
    // A number past the table's limit is refused for its number.
    for (int r = 1; r <= 6; ++r)
        expected << QString("Row %1 is not copied: the value \"%2\" is refused: Number must be Less Than or Equal To "
                            "1023!")
                        .arg(r)
                        .arg(2000 + r);
    for (int r = 7; r <= 12; ++r)
        expected << QString("Row %1 is not copied: the value \"1024\" is refused: Number must be Less Than or Equal To "
                            "1023!")
                        .arg(r);
    EXPECT_EQ(Shown(), expected);
}

// Group and reversible-pair rows copied in naming a connector the netlist
// does not hold are refused by name, as typing them is; the others come in.
TEST_F(TableImport, GroupAndReversiblePairRowsNamingNoConnectorHeldAreRefused)
{
    FileBuilder b;
    b.Netlists({{1, 0, "N1"}});
    b.Header(recGroup, 2, 2, 1);
    for (const char* connector : {"J9", "J1"})
        b.w.Long(1), b.w.String("G1"), b.w.String(connector), b.w.String("5"), b.w.String("RED"), b.w.String("BLU");
    b.Header(recReverse, 1, 2, 1);
    b.w.Long(1), b.w.Integer(1), b.w.String("J1"), b.w.String("1"), b.w.String("J9"), b.w.String("2");
    b.w.Long(2), b.w.Integer(2), b.w.String("J1"), b.w.String("1"), b.w.String("J2"), b.w.String("2");
    const QString path = Path("GROUPS.tvf");
    WriteBytes(path, b.End().bytes);
    CNetList& x = Destination();
    testsupport::SetRows(*x.ConnectorTable, {{"J1", 24, 0, 0, 0, "", 1, 1}, {"J2", 24, 0, 0, 0, "", 2, 1}});
    // The colours the group rows name (none to ask about).
    testsupport::SetRows(*modGlobals::g().MainNetlist->ColorTable, {{qint16(1), "RED", 1, 0}, {qint16(2), "BLU", 2, 0}});
    const QString why = "Row 1 is not copied: it names the connector \"J9\", which the netlist does not hold.";
    EXPECT_EQ(Import(path, tblGroups, "N1", *x.GroupTable), QString());
    EXPECT_EQ(RowsWithoutNetlist(x.GroupTable->gridarray).join(" / ").section('|', 0, 2).toStdString(), "G1|J1|5");
    EXPECT_EQ(Shown(), QStringList{why});
    EXPECT_EQ(Import(path, tblReversible, "N1", *x.ReverseTable), QString());
    EXPECT_EQ(RowsWithoutNetlist(x.ReverseTable->gridarray).join(" / ").section('|', 0, 4).toStdString(),
              "2|J1|1|J2|2");
    EXPECT_EQ(Shown(), (QStringList{why, why}));
}

// Group rows copied in naming colours the colour table lacks: one question
// names them all, as a paste asks of one; OK adds them, Cancel adds none and
// the rows keep them, as a paste's Cancel keeps a colour. A colour the table
// holds is written as it spells it, and no colour as "(none)".
TEST_F(TableImport, ColoursTheTableLacksAreAskedAboutInOneQuestion)
{
    FileBuilder b;
    b.Netlists({{1, 0, "N1"}});
    b.Header(recGroup, 2, 3, 1);
    b.w.Long(1), b.w.String("G1"), b.w.String("J1"), b.w.String("1"), b.w.String("blu"), b.w.String("GRN");
    b.w.Long(2), b.w.String("G1"), b.w.String("J1"), b.w.String("2"), b.w.String("YEL"), b.w.String("---");
    b.w.Long(3), b.w.String("G1"), b.w.String("J1"), b.w.String("3"), b.w.String("grn"), b.w.String("0");
    const QString path = Path("COLOURS.tvf");
    WriteBytes(path, b.End().bytes);
    for (const ports::Answer answer : {ports::Answer::OK, ports::Answer::Cancel}) {
        SCOPED_TRACE(answer == ports::Answer::OK ? "OK" : "Cancel");
        CNetList& x = Destination();
        testsupport::SetRows(*x.ConnectorTable, {{"J1", 24, 0, 0, 0, "", 1, 1}});
        CColorTable& colours = *modGlobals::g().MainNetlist->ColorTable;
        testsupport::SetRows(colours, {{qint16(1), "RED", 1, 0}, {qint16(2), "BLU", 2, 0}});
        ports->prompts->shown.clear();
        ports->prompts->answers.enqueue(answer);
        EXPECT_EQ(Import(path, tblGroups, "N1", *x.GroupTable), QString());
        EXPECT_EQ(Shown(), QStringList{"Add 'GRN', 'YEL' as New Colors?"});
        QStringList groups;
        for (const QString& row : RowsWithoutNetlist(x.GroupTable->gridarray)) groups << row.section('|', 0, 4);
        EXPECT_EQ(groups, (QStringList{"G1|J1|1|BLU|GRN", "G1|J1|2|YEL|(none)",
                                       answer == ports::Answer::OK ? "G1|J1|3|GRN|(none)" : "G1|J1|3|grn|(none)"}));
        QStringList names;
        for (int r = 1; r <= colours.RowCount(); ++r) names << legacy::ToText(colours.gridarray.Value(r, 1));
        EXPECT_EQ(names, answer == ports::Answer::OK ? (QStringList{"RED", "BLU", "GRN", "YEL"})
                                                     : (QStringList{"RED", "BLU"}));
    }
}

// "Use UPPER CASE Only" puts the commands of the sequence lines copied in
// into capitals too, as the sequence window's keys do; off, a command comes
// in as written.
TEST_F(TableImport, UpperCaseOnlyPutsTheSequenceCommandsCopiedInIntoCapitals)
{
    FileBuilder b;
    b.Netlists({});
    const std::vector<std::pair<QString, QString>> lines = {{"delay", "5"}, {"Goto", "1"}, {"end", ""}};
    b.Header(recSequence, 1, qint16(lines.size()), 0);
    int n = 0;
    for (const auto& [command, parameter] : lines)
        ++n, b.w.Long(n), b.w.Integer(qint16(n)), b.w.String(command), b.w.String(parameter), b.w.String(""),
            b.w.String("1");
    const QString path = Path("LOWER.tvf");
    WriteBytes(path, b.End().bytes);
    Destination();
    CNetList& main = *modGlobals::g().MainNetlist;
    for (const int upper : {1, 0}) {
        SCOPED_TRACE(upper);
        modGlobals::g().ParamList->SetVal("UpperCase", upper);
        EXPECT_EQ(Import(path, tblSequence, "MAIN", *main.SequenceTable), QString());
        QStringList sequence;
        for (const QString& row : Rows(main.SequenceTable->gridarray)) sequence << row.section('|', 0, 2);
        EXPECT_EQ(sequence.join(" / ").toStdString(),
                  upper ? "1|DELAY|5 / 2|GOTO|1 / 3|END|" : "1|delay|5 / 2|Goto|1 / 3|end|");
        // The description is the command list's, as the program writes it
        // and as the program reads it back from its file: no key puts it in.
        if (upper) {
            CSystemSequenceTable& list = *main.SequenceListTable;
            const RowStore& rows = main.SequenceTable->gridarray;
            for (int r = 1; r <= rows.UpperBound(1); ++r)
                EXPECT_EQ(rows.Value(r, 3).toString(),
                          list.GetCommandDescription(rows.Value(r, 1).toString()).trimmed())
                    << r;
        }
    }
}

// Connectors copied in take away those they do not hold: the switch, pin,
// fixture, group and reversible-pair rows of the netlist naming one leave
// with it, once the user has said they may in one question that lists them
// all (Cancel: nothing changes); the rows naming a connector copied in, or
// one that was missing before, stay.
TEST_F(TableImport, RowsNamingAConnectorTheCopyTakesAwayGoWithItAfterOneQuestion)
{
    FileBuilder b;
    b.Netlists({{1, 0, "N1"}});
    b.Header(recConnector, 1, 1, 1);
    b.w.Long(1), b.w.String("J2"), b.w.Integer(4), b.w.Integer(0), b.w.Integer(0), b.w.Integer(0), b.w.String("");
    const QString path = Path("CONNECTORS.tvf");
    WriteBytes(path, b.End().bytes);
    CNetList& x = Destination();
    testsupport::SetRows(*x.ConnectorTable, {{"J1", 24, 1, 0, 0, "", 1, 1}, {"OWN", 2, 0, 0, 0, "", 2, 1}});
    testsupport::SetRows(*x.SwitchesTable, {{"J1", "W01", "COM"}});
    x.FixtureTable->gridMain = false;
    testsupport::SetRows(*x.FixtureTable, {{"0-001", "J1", "1"}, {"0-002", "J2", "1"}});
    testsupport::SetRows(*x.GroupTable, {{"G1", "J9", "1"}, {"G1", "J1", "2"}});
    testsupport::SetRows(*x.ReverseTable, {{1, "J2", "1", "OWN", "2"}});
    const auto tables = [&x] {
        QStringList out;
        for (const CTable* t : {(const CTable*)x.ConnectorTable.get(), (const CTable*)x.SwitchesTable.get(),
                                (const CTable*)x.PinTable.get(), (const CTable*)x.FixtureTable.get(),
                                (const CTable*)x.GroupTable.get(), (const CTable*)x.ReverseTable.get()})
            out << Rows(t->gridarray).join(" / ");
        return out;
    };
    const QStringList before = tables();

    ports->prompts->answers.enqueue(ports::Answer::Cancel);
    TableImportFile file;
    ASSERT_EQ(file.Open(path, tblConnector), QString());
    EXPECT_EQ(file.ImportInto(file.PositionOf("N1"), *x.ConnectorTable, qint16(x.netlistIndex())), QString());
    EXPECT_TRUE(file.Cancelled());
    EXPECT_TRUE(file.AlsoChanged().empty());
    EXPECT_EQ(tables(), before);
    ASSERT_EQ(ports->prompts->shown.size(), 1) << Shown().join("\n").toStdString();
    const ports::Message question = ports->prompts->shown.first();
    EXPECT_EQ(question.buttons, ports::Buttons::OKCancel);
    EXPECT_EQ(question.text.toStdString(),
              "The copy takes away connectors that rows of other tables name. These rows would be deleted with "
              "them:\r\n\r\n   Netlist X: 5 rows (connectors J1, OWN)\r\n\r\nThe details list every row. Copy the "
              "table and delete these rows?");
    EXPECT_EQ(question.detail.toStdString(),
              "Netlist X (connectors J1, OWN):\r\n"
              "   Switches row 1 (J1 W01 COM)\r\n"
              "   Pin row 1 (OWN 1 OWNWIRE)\r\n"
              "   Fixture row 1 (0-001 J1 1)\r\n"
              "   Groups row 2 (G1 J1 2)\r\n"
              "   Reversible row 1 (1 J2 1 OWN 2)");

    ports->prompts->shown.clear();
    EXPECT_EQ(Import(path, tblConnector, "N1", *x.ConnectorTable), QString());
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(legacy::ToText(x.ConnectorTable->gridarray.Value(1, 0)), "J2");
    EXPECT_EQ(x.SwitchesTable->RowCount(), 0);
    EXPECT_EQ(x.PinTable->RowCount(), 0);
    ASSERT_EQ(x.FixtureTable->RowCount(), 1);
    EXPECT_EQ(legacy::ToText(x.FixtureTable->gridarray.Value(1, 1)), "J2");
    EXPECT_EQ(RowsWithoutNetlist(x.GroupTable->gridarray).join(" / ").section('|', 0, 2), "G1|J9|1");
    EXPECT_EQ(x.ReverseTable->RowCount(), 0);
}

// A connector table copied in brings the file's switch rows of the
// connectors it copies, held to their rules as the rows of a connector
// table brought with them: a switch row naming a connector whose row is
// refused goes with it, a switch row refused for its value or against the
// rows before it is refused, each named by its place in the file's switch
// record; a row of a connector the file's connector rows do not name is none
// of the copy's. The netlist's switch rows of the connectors copied give
// them their place; the others stay (a connector the netlist does not hold
// keeps its row, as before).
TEST_F(TableImport, TheSwitchRowsOfTheConnectorsCopiedComeHeldToTheirRules)
{
    FileBuilder b;
    b.Netlists({{1, 0, "N1"}});
    b.Header(recConnector, 1, 3, 1);
    for (const auto& [connector, pins] : {std::pair{"M2", 4}, std::pair{"J9", 5000}, std::pair{"J1", 4}})
        b.w.Long(1), b.w.String(connector), b.w.Integer(qint16(pins)), b.w.Integer(2), b.w.Integer(0),
            b.w.Integer(0), b.w.String("");
    b.Header(recWire, 2, 1, 1);
    b.w.Long(1), b.w.String("W1"), b.w.String("RED"), b.w.String("");
    b.Header(recSwitch, 1, 7, 1);
    const char* switches[][3] = {{"J9", "S1", "COM"}, {"M2", "W01", "COM"}, {"ZZ", "S1", "COM"},
                                 {"M2", "W01", "COM"}, {"J1", "S~1", "COM"}, {"M2", "W02", "COM"},
                                 {"J1", "S1", "COM"}};
    for (const auto& row : switches) b.w.Long(1), b.w.String(row[0]), b.w.String(row[1]), b.w.String(row[2]);
    const QString path = Path("SWITCHES.tvf");
    WriteBytes(path, b.End().bytes);
    CNetList& x = Destination();
    testsupport::SetRows(*x.ConnectorTable, {{"M2", 4, 1, 0, 0, "", 1, 1}});
    testsupport::SetRows(*x.SwitchesTable, {{"QQ", "S9", "COM", 1, qint16(x.netlistIndex())}, {"M2", "DS1", ""}});
    EXPECT_EQ(Import(path, tblConnector, "N1", *x.ConnectorTable), QString());
    const QString index = QString::number(x.netlistIndex());
    QStringList connectors;
    for (const QString& row : Rows(x.ConnectorTable->gridarray)) connectors << row.section('|', 0, 2);
    EXPECT_EQ(connectors, (QStringList{"M2|4|2", "J1|4|2"}));
    QStringList switchRows;
    for (const QString& row : Rows(x.SwitchesTable->gridarray))
        switchRows << row.section('|', 0, 2) + "|" + row.section('|', -1);
    EXPECT_EQ(switchRows, (QStringList{"QQ|S9|COM|" + index, "M2|W01|COM|" + index, "M2|W02|COM|" + index,
                                       "J1|S1|COM|" + index}));
    const QString why = "the value \"%1\" is refused: Entered data holds \"~\", which can not be entered here!";
    EXPECT_EQ(Shown(), (QStringList{"Row 2 is not copied: the value \"5000\" is refused: Number must be Less Than "
                                    "or Equal To 999!",
                                    "Switches row 1 is not copied: it names the connector \"J9\", whose row is not "
                                    "copied.",
                                    "Switches row 4 is not copied: the value \"W01\" is refused: No Duplicate Switch "
                                    "Names!",
                                    "Switches row 5 is not copied: " + why.arg("S~1")}))
        << Shown().join("\n").toStdString();
}

TEST_F(TableImport, RowsTheTableRefusesLeaveNoEmptyRows)
{
    // A colour table holds 128 colours: the rows past that are refused.
    FileBuilder b;
    b.Netlists({});
    b.Header(recColor, 2, 130, 0);
    for (int r = 1; r <= 130; ++r) b.w.Long(r), b.w.Integer(qint16(r)), b.w.String(QString("C%1").arg(r));
    const QString path = Path("MANY.tvf");
    WriteBytes(path, b.End().bytes);
    Destination();
    CColorTable& c = *modGlobals::g().MainNetlist->ColorTable;
    EXPECT_EQ(Import(path, tblColor, "MAIN", c), QString());
    EXPECT_EQ(c.gridarray.RowCount(), CColorTable::MaxColors);
    for (int r = 1; r <= c.gridarray.UpperBound(1); ++r)
        EXPECT_FALSE(legacy::ToText(c.gridarray.Value(r, 1)).isEmpty()) << r;
}

// Test-parameter sets copied in holding -0 after a set of zeros, into a
// table without sets and into one holding sets of zeros: the table holds -0
// where the file does, and a save writes the rows as the file holds them.
TEST_F(TableImport, MinusZeroTestParametersComeInAsTheFileHoldsThem)
{
    const double z = 0.0, m = -0.0;
    const std::array<double, 4> sets[] = {{z, z, z, z}, {m, z, m, z}, {5.0, 1.0, m, 2.0}};
    QByteArray rows;
    {
        RecordWriter w(rows);
        for (int r = 1; r <= 3; ++r) {
            w.Long(r), w.Integer(qint16(r));
            for (double d : sets[r - 1]) w.Double(d);
        }
    }
    FileBuilder b;
    b.Netlists({});
    b.Header(recTestParameter, 1, 3, 0);
    b.bytes += rows;
    const QString path = Path("MINUSZERO.tvf");
    WriteBytes(path, b.End().bytes);
    const auto bytesOf = [](double d) { return QByteArray(reinterpret_cast<const char*>(&d), sizeof d); };

    for (const int zeroSetsBefore : {0, 3}) {
        SCOPED_TRACE(zeroSetsBefore);
        Destination();
        CTestParameterTable& t = *modGlobals::g().MainNetlist->TestParameterTable;
        t.ReDimGrid(qint16(zeroSetsBefore), t.gridColumns);
        for (int r = 1; r <= zeroSetsBefore; ++r) t.AddRecord_v1(r, qint16(r), 0.0, 0.0, 0.0, 0.0, r, 0);
        EXPECT_EQ(Import(path, tblTestParameter, "MAIN", t), QString());
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(bytesOf(t.gridarray.Value(r, c).toDouble()), bytesOf(sets[r - 1][size_t(c - 1)]))
                    << "set " << r << ", value " << c;
        EXPECT_TRUE(ReadBytes(Save("SAVED.tvf")).contains(rows));
    }
}

// Each file fails; the target pin table of X keeps its own row.
TEST_F(TableImport, AFailingImportLeavesTheTargetUnchanged)
{
    auto pinRow = [](RecordWriter& w, const char* conn) {
        w.Long(1), w.String(conn), w.String("1"), w.String("W1");
    };
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no record of the table", [] { return FileBuilder().Netlists({{1, 0, "N1"}}).End().bytes; },
         "Table not found."},
        {"target cut in its last row", [&] {
             FileBuilder b;
             b.Netlists({{1, 0, "N1"}}).Header(recPin, 1, 2, 1);
             pinRow(b.w, "A"), pinRow(b.w, "B");
             return b.bytes.chopped(3);
         }, "File Read Error"},
        {"damaged record before the target", [&] {
             FileBuilder b;
             b.Netlists({{1, 0, "N1"}}).Header(recConnector, 7, 0, 1).Header(recPin, 1, 1, 1);
             pinRow(b.w, "A");
             return b.End().bytes;
         }, "Connector Record Version Unsupported"},
        {"MAIN-only record on another netlist", [&] {
             FileBuilder b;
             b.Netlists({{1, 0, "N1"}}).Header(recMessage, 1, 1, 1);
             b.w.Long(1), b.w.Integer(1), b.w.String("M");
             return b.End().bytes;
         }, "Messages Must Be on MAIN Netlist!"},
        {"unknown record type", [] { return FileBuilder().Netlists({{1, 0, "N1"}}).Header(77, 1, 0, 1).End().bytes; },
         "Data format error."},
        {"target with a negative row count",
         [] { return FileBuilder().Netlists({{1, 0, "N1"}}).RawHeader(recPin, 1, -1, 1).End().bytes; }, "File Read Error"},
        {"negative row count before the target", [&] {
             FileBuilder b;
             b.Netlists({{1, 0, "N1"}}).RawHeader(recWire, 1, -2, 1).Header(recPin, 1, 1, 1);
             pinRow(b.w, "A");
             return b.End().bytes;
         }, "File Read Error"},
    };
    for (const Case& c : cases) {
        const QString path = Path("FAIL.tvf");
        WriteBytes(path, c.bytes());
        CNetList& x = Destination();
        const QStringList before = Rows(x.PinTable->gridarray);
        EXPECT_EQ(Import(path, tblPin, "N1", *x.PinTable), QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(Rows(x.PinTable->gridarray), before) << c.name;
    }
}

TEST_F(TableImport, ALinkedFixtureIsNotFoundAndLeavesTheTargetUnchanged)
{
    BuildFullProgram(Path("FULL.tvf"), false);
    const QString path = Save("FULL.tvf");
    CNetList& x = Destination();
    testsupport::SetRows(*x.ConnectorTable, {{"AC1", 2, 0, 0, 0, "", 1, 1}, {"J1", 2, 0, 0, 0, "", 2, 1}});
    CFixtureTable& f = *x.FixtureTable;
    f.ReDimGrid(2, f.gridColumns);
    f.AddRecord_v1(1, "0-001", "J1", "1", 1, 1);
    f.AddRecord_v1(2, "0-002", "J1", "2", 2, 1);
    const QStringList before = Rows(f.gridarray);
    // N2's fixture is linked to MAIN's.
    EXPECT_EQ(Import(path, tblFixture, "N2", f), "Table not found.");
    EXPECT_EQ(Rows(f.gridarray), before);
    EXPECT_EQ(Import(path, tblFixture, "N1", f), QString());
    EXPECT_EQ(f.gridarray.RowCount(), 2);
    EXPECT_EQ(legacy::ToText(f.gridarray.Value(1, CFixtureTable::colConnector)), "AC1");
}

// A damaged file ends in success or in one message of the import's own, and
// the target is either unchanged or holds the whole record: never a crash,
// never a half-filled table.
class DamagedImport : public TableImport {
protected:
    void SetUp() override
    {
        TableImport::SetUp();
        BuildFullProgram(Path("GOLD.tvf"), false);
        WriteBytes(Path("GOLD.bin"), QByteArray(16, '\x42'));
        compiledimage::Record(Path("GOLD.bin"));
        golden = ReadBytes(Save("GOLD.tvf"));
        ASSERT_GT(golden.size(), 500);
        CNetList& x = Destination();
        // The connector N1's group rows name.
        testsupport::SetRows(*x.ConnectorTable, {{"AC1", 12, 0, 1, 1, "G", 1, 1}});
        target = x.GroupTable.get();
        // The record a good read gives, and the target as it stands before.
        ASSERT_EQ(Import(Path("GOLD.tvf"), tblGroups, "N1", *target), QString());
        whole = Rows(target->gridarray);
        ASSERT_EQ(whole.size(), 2);
        ResetTarget();
        before = Rows(target->gridarray);
    }

    // The target's own one row.
    void ResetTarget()
    {
        target->ReDimGrid(1, target->gridColumns);
        QString base = "RED", stripe = "";
        target->AddRecord_v1(1, "OWN", "C", "1", base, 1, 1, stripe);
    }

    // Imports N1's groups from bytes: what went wrong, or empty. The target
    // is put back afterwards.
    QString Check(const QByteArray& bytes, bool exact)
    {
        static const QStringList known = {"File Read Error", "File Data Format Error",
                                          "Netlist Record Version Unsupported", "No relevant tabs found",
                                          "Table not found.", "Data format error."};
        const QString path = Path("DAMAGED.tvf");
        WriteBytes(path, bytes);
        TableImportFile file;
        QString message = file.Open(path, tblGroups);
        if (message.isEmpty()) {
            const int position = file.PositionOf("N1");
            if (position < 0) return {};  // the name itself was damaged: nothing to choose
            message = file.ImportInto(position, *target, 1);
        }
        const QStringList now = Rows(target->gridarray);
        ResetTarget();
        if (file.IsOpen()) return "file left open";
        if (message.isEmpty()) {
            // A changed byte can make another whole record (a smaller count, other texts).
            if (exact && now != whole) return "success with other rows";
            ++successes;
            return {};
        }
        if (!known.contains(message) && !message.endsWith("Record Version Unsupported")
            && !message.endsWith("Must Be on MAIN Netlist!"))
            return "unexpected message " + message;
        if (now != before) return "failed import changed the target (" + message + ")";
        return {};
    }

    QByteArray golden;
    QStringList whole, before;
    CGroupTable* target = nullptr;
    int successes = 0;
};

TEST_F(DamagedImport, CutAtEveryOffset)
{
    for (qsizetype cut = 0; cut < golden.size(); ++cut) {
        const QString problem = Check(golden.left(cut), true);
        ASSERT_TRUE(problem.isEmpty()) << "cut at " << cut << ": " << problem.toStdString();
    }
    // Only the cuts after the group record of N1 leave it whole.
    EXPECT_GT(successes, 0);
    EXPECT_LT(successes, golden.size() - 100);
}

TEST_F(DamagedImport, SeededRandomCorruptions)
{
    std::mt19937 random(20261212);
    std::uniform_int_distribution<qsizetype> offset(0, golden.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), howMany(1, 4);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = golden;
        const int n = howMany(random);
        for (int i = 0; i < n; ++i) bytes[offset(random)] = char(byte(random));
        const QString problem = Check(bytes, false);
        ASSERT_TRUE(problem.isEmpty()) << "round " << round << ": " << problem.toStdString();
    }
}

}  // namespace
