// A save that cannot put every byte on the disk fails with its step's message,
// keeps the old file byte for byte and keeps the program marked changed; blank
// number cells are saved as 0. A compiled image a full disk kept from being
// written beside the program at its open is saved with it once there is room.
#include "program_builder.h"

#include "platform/savefile.h"
#include "programfile/CompiledImage.h"
#include "programfile/ProgramFileFormat.h"
#include "support/netlists.h"
#include "support/smallfs.h"

#include <functional>

#include <QDir>

using namespace pftest;
using namespace programfile;

namespace {

class Save : public ProgramFileTest {
protected:
    void TearDown() override
    {
        savefile::testing::FailOperation(0);
        ProgramFileTest::TearDown();
    }
    int Write(const QString& path)
    {
        QString p = path;
        return modFileManagement::WriteProgramFile(p);
    }
};

TEST_F(Save, AWriteFailureAtEveryStepKeepsTheOldFile)
{
    const QString path = Path("EVERY.zev");
    BuildFullProgram(path, true);
    ASSERT_EQ(Write(path), 6);
    const QByteArray old = ReadBytes(path);
    // Every section of this program writes; the last step writes and then commits.
    const QStringList steps{"FILE HEADER",      "NETLIST TABLES",    "FIXTURE TABLES",       "CONNECTOR TABLES",
                            "WIRES TABLES",     "COLOR TABLES",      "COMPONENT TABLES",     "PINS TABLES",
                            "GROUP TABLES",     "MESSAGE TABLES",    "PARAMETER TABLES",     "REVERSE TABLES",
                            "SPLICE TABLES",    "SWITCH TABLES",     "SEQUENCE TABLES",      "CODE TABLES",
                            "SYSTEM PARAMS TABLES", "NetlistInfo List", "FeatureCode List", "AssemblyOrder List",
                            "END RECORD HEADER", "END RECORD HEADER"};
    QStringList failedAt;
    for (int failing = 1; failing <= steps.size(); ++failing) {
        SCOPED_TRACE(failing);
        modGlobals::g().MainNetlist->MessageTable->gridarray.SetValue(1, 1, QString("edit %1").arg(failing));
        modGlobals::SetDataChanged();
        ports->prompts->shown.clear();
        savefile::testing::FailOperation(failing);
        EXPECT_EQ(Write(path), 7);
        ASSERT_EQ(ports->prompts->shown.size(), 1);
        EXPECT_EQ(ports->prompts->shown[0].title, "Abort File Write");
        EXPECT_EQ(ports->prompts->shown[0].icon, ports::Icon::Critical);
        failedAt << ports->prompts->shown[0].text.mid(QString("WRITE FAILED AT: ").size());
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_TRUE(modGlobals::g().DataChanged);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EVERY.zev"});
    }
    EXPECT_EQ(failedAt, steps);
    // One operation more than the save has: it succeeds.
    savefile::testing::FailOperation(int(steps.size()) + 1);
    EXPECT_EQ(Write(path), 6);
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

TEST_F(Save, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    testsupport::SmallFilesystem fs(256);
    if (!fs.Mounted()) GTEST_SKIP() << fs.Reason();
    const QString path = fs.Path("FULL.tvf");
    BuildFullProgram(path, false);
    ASSERT_EQ(Write(path), 6);
    const QByteArray old = ReadBytes(path);
    CMessageTable& m = *modGlobals::g().MainNetlist->MessageTable;

    // About 40 bytes a message. A program under 16 KB stays in QSaveFile's
    // buffer until the commit, where only the last flush meets the full disk.
    struct Case {
        const char* name;
        qint64 free;
        int messages;
    };
    // The filler only grows: from more free space to less.
    for (const Case& c : {Case{"32 KB free for 40 KB", 32 * 1024, 1000}, Case{"4 KB free for 9 KB", 4096, 200},
                          Case{"none free", 0, 200}}) {
        SCOPED_TRACE(c.name);
        Fill(m, c.messages, [&](int r) { m.AddRecord_v1(r, r, QString("MESSAGE NUMBER %1 OF THE PROGRAM").arg(r), r, 0); });
        fs.LeaveFree(c.free);
        modGlobals::SetDataChanged();
        ports->prompts->shown.clear();
        EXPECT_EQ(Write(path), 7);
        ASSERT_EQ(ports->prompts->shown.size(), 1);
        EXPECT_TRUE(ports->prompts->shown[0].text.startsWith("WRITE FAILED AT: "));
        EXPECT_EQ(ports->prompts->shown[0].title, "Abort File Write");
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_TRUE(modGlobals::g().DataChanged);
        EXPECT_EQ(fs.Files(), QStringList{"FULL.tvf"});
    }
}

// The disk is full when the program is opened: its compiled image cannot be
// written beside it, and the message names the file. Space freed, the next
// Save writes the program with its image all the same.
TEST_F(Save, AnImageAFullDiskKeptFromTheFolderIsSavedWithTheProgram)
{
    testsupport::SmallFilesystem fs(256);
    if (!fs.Mounted()) GTEST_SKIP() << fs.Reason();
    const QString path = fs.Path("FULL.tvf");
    const QString bin = fs.Path("FULL.bin");
    BuildFullProgram(path, false);
    const QByteArray image(40 * 1024, '\x5C');
    compiledimage::Keep(bin, image, false);
    ASSERT_EQ(Write(path), 6);
    ASSERT_TRUE(ReadBytes(path).endsWith(image));
    modGlobals::ResetState();

    fs.LeaveFree(8 * 1024);
    ports->prompts->shown.clear();
    QString p = path;
    bool isNew = false;
    modFileManagement::OpenProgram(p, isNew);
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    ASSERT_EQ(ports->prompts->shown.size(), 1);
    EXPECT_TRUE(ports->prompts->shown[0].text.contains(QDir::toNativeSeparators(bin)))
        << ports->prompts->shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(bin));

    ASSERT_TRUE(QFile::remove(fs.Path("filler.bin")));
    CMessageTable& m = *modGlobals::g().MainNetlist->MessageTable;
    m.ReDimGrid(qint16(m.RowCount() + 1), m.gridColumns);
    m.AddRecord_v1(qint16(m.RowCount()), 900, "CHANGED AFTER THE OPEN", 0, 0);
    modGlobals::SetDataChanged();
    ASSERT_EQ(Write(path), 6);
    EXPECT_TRUE(ReadBytes(path).endsWith(image));
    EXPECT_EQ(fs.Files(), QStringList{"FULL.tvf"});
}

TEST_F(Save, ASaveNeverReportsSuccessOverAFileItsReaderRefuses)
{
    const QString path = Path("REFUSED.tvf");
    // What the netlist table of "MAIN" and the tables may hold that no file
    // can carry back.
    struct Case {
        const char* name;
        std::function<void(CNetList& main)> change;
        QString step;
    };
    auto listRow = [](CNetList& main, int index, const QString& name) {
        const int row = main.gridarray.UpperBound(1) + 1;
        SetRow(main.gridarray, main.gridColumns, row, {index, name});
    };
    const Case cases[] = {
        {"a netlist with rows that the netlist table does not list",
         [](CNetList&) {
             CNetList* n = testsupport::AddNetlist("UNLISTED", 7);
             SetRow(*n->PinTable, 1, {"J1", "1", "W1", 0, 0});
         },
         "PINS TABLES"},
        {"a fixture linked to MAIN in a netlist the table does not list",
         [](CNetList&) { testsupport::AddNetlist("UNLISTED", 7)->FixtureTable->gridMain = true; }, "FIXTURE TABLES"},
        {"every netlist unlisted", [](CNetList& main) { main.ReDimGrid(0, main.gridColumns); }, "FIXTURE TABLES"},
        {"a netlist listed twice", [&](CNetList& main) { listRow(main, 9, "n1"); }, "NETLIST TABLES"},
        {"MAIN listed", [&](CNetList& main) { listRow(main, 9, "MAIN"); }, "NETLIST TABLES"},
        {"more rows than a record holds",
         [](CNetList& main) { main.PinTable->ReDimGrid(32767, main.PinTable->gridColumns); main.PinTable->gridarray.InsertRow(1); },
         "PINS TABLES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetState();
        BuildFullProgram(path, false);
        ASSERT_EQ(Write(path), 6);
        const QByteArray old = ReadBytes(path);
        c.change(*modGlobals::g().MainNetlist);
        modGlobals::SetDataChanged();
        ports->prompts->shown.clear();
        EXPECT_EQ(Write(path), 7);
        EXPECT_EQ(Shown(), QStringList{"WRITE FAILED AT: " + c.step});
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_TRUE(modGlobals::g().DataChanged);

        // The file left is the one read back.
        modGlobals::ResetState();
        modGlobals::g().ProgramOpen = true;
        QString p = path;
        EXPECT_EQ(modFileManagement::ReadProgramFile(p), 6);
    }
}

// A cell its field cannot hold refuses the save wherever it stands: in a
// column of one value, or in the last row of a table whose first rows have
// gone to the disk already. The old file stays and no other file is left.
TEST_F(Save, ACellItsFieldCannotHoldRefusesTheSaveInAnyColumnForm)
{
    const QString path = Path("PARTS.tvf");
    constexpr int Rows = 8000;
    struct Case {
        const char* name;
        int column;
        bool everyRow;  // else the last row only
        QVariant cell;
    };
    const Case cases[] = {
        {"a text that is not a number, one value of a Long field", 8, true, QString("ABC")},
        {"a text that is not a number, last row of a Long field", 8, false, QString("ABC")},
        {"a number out of range, one value of an Integer field", 1, true, 70000},
        {"a number out of range, last row of an Integer field", 1, false, 70000},
        {"a text too long, one value of a String field", 0, true, QString(40000, 'x')},
        {"a text too long, last row of a String field", 0, false, QString(40000, 'x')},
    };
    // N1's component table: texts, a one-value Integer column and row
    // numbers, with the cells of the case in their place.
    auto build = [&](const Case* c) {
        modGlobals::ResetState();
        NewProgram(path);
        CTable& t = *AddNetlist("N1")->ComponentTable;
        t.ReDimGrid(Rows, t.gridColumns);
        for (int r = 1; r <= Rows; ++r)
            for (int col : {0, 1, 8}) {
                QVariant cell = col == 0 ? QVariant(QString("C%1").arg(r))
                                : col == 1 ? QVariant::fromValue(short(1))
                                           : QVariant(r);
                if (c && c->column == col && (c->everyRow || r == Rows)) cell = c->cell;
                t.gridarray.SetValue(r, col, cell);
            }
        return &t.gridarray;
    };
    build(nullptr);
    ASSERT_EQ(Write(path), 6);
    const QByteArray old = ReadBytes(path);
    ASSERT_GT(old.size(), qsizetype(2 * RecordWriter::SectionBytes));
    // The writes the save makes before the component table.
    RowStore* store = build(nullptr);
    store->SetValue(1, 8, QString("ABC"));
    savefile::testing::FailOperation(0);
    ASSERT_EQ(Write(path), 7);
    const int writesBefore = savefile::testing::OperationCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = build(&c);
        EXPECT_EQ(store->CellsOf(c.column).stored, !c.everyRow);
        modGlobals::SetDataChanged();
        ports->prompts->shown.clear();
        savefile::testing::FailOperation(0);
        EXPECT_EQ(Write(path), 7);
        EXPECT_EQ(Shown(), QStringList{"WRITE FAILED AT: COMPONENT TABLES"});
        if (!c.everyRow) {
            EXPECT_GT(savefile::testing::OperationCount(), writesBefore);
        }
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_TRUE(modGlobals::g().DataChanged);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PARTS.tvf"});
    }
}

// --- Blank number cells ---

enum class Blank { Empty, Null, NoText, Spaces };

QVariant BlankCell(Blank b)
{
    switch (b) {
    case Blank::Empty: return legacy::Empty();
    case Blank::Null: return legacy::Null();
    case Blank::NoText: return QString("");
    case Blank::Spaces: return QString("   ");
    }
    return {};
}

struct NumberCell {
    std::string name;
    qint16 type;  // record type
    int column;
};

// The number fields of the table records. (The netlist record's numbers are
// no cells: the netlists are numbered by their places, as the reader numbers
// them.)
std::vector<NumberCell> EveryNumberCell()
{
    std::vector<NumberCell> out;
    for (const TableRecord& rec : TableRecords())
        for (const FieldSpec& f : rec.fields)
            if (f.type != FieldType::String && f.column != RowPosition)
                out.push_back({std::string(rec.readLabel) + "_col" + std::to_string(f.column), rec.type, f.column});
    for (NumberCell& c : out)
        for (char& ch : c.name)
            if (ch == ' ') ch = '_';
    return out;
}

// The store of the record type in the full program: the code table is the
// manual netlist's, every other one MAIN's.
RowStore& StoreOf(qint16 type)
{
    auto& g = modGlobals::g();
    CNetList& main = *g.MainNetlist;
    switch (type) {
    case recPLabel: return main.MessageTable->plabelarray;
    case recPLabel2: return main.MessageTable->plabel2array;
    case recCode: return modNetlists::GetNetlist("MANUAL NETLISTS")->CodeTable->gridarray;
    default: return main.GetTable(FindTableRecord(type)->tableId)->gridarray;
    }
}

class BlankNumbers : public Save, public ::testing::WithParamInterface<NumberCell> {};

TEST_P(BlankNumbers, AreSavedAsZero)
{
    const NumberCell c = GetParam();
    const QString path = Path("BLANK.zev");
    auto save = [&](const QVariant& cell) {
        modGlobals::ResetState();
        BuildFullProgram(path, true);
        StoreOf(c.type).SetValue(1, c.column, cell);
        return Write(path);
    };
    ASSERT_EQ(save(0), 6);
    const QByteArray zero = ReadBytes(path);
    for (Blank b : {Blank::Empty, Blank::Null, Blank::NoText, Blank::Spaces}) {
        SCOPED_TRACE(int(b));
        ports->prompts->shown.clear();
        EXPECT_EQ(save(BlankCell(b)), 6);
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_TRUE(ReadBytes(path) == zero);
    }
    // A text that is not a number still fails, in its own section.
    ports->prompts->shown.clear();
    EXPECT_EQ(save(QString("ABC")), 7);
    EXPECT_EQ(Shown().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryNumberField, BlankNumbers, ::testing::ValuesIn(EveryNumberCell()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
