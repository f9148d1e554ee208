// No colour through a save and a reopen: the wire and group colour cells
// left "(none)" are written as 0 and read back as "(none)", shown so in the
// cell and in its editor. No colour (and a pin without a wire) is one value
// whatever road brought it: typed, read from a file, imported from a PID
// file or an older archive, copied in by Copy Table from another file or
// another tab; a copied row of it pastes back as no colour, asking nothing.
// No road gives the colour table a name the cells read as no colour; a
// colour a row names is the colour table's, in its spelling, or the user is
// told.
#include "app_fixture.h"
#include "support/qtprinters.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/frame/frmImportDetail.h"
#include "editors/tables/frmWireDelete.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"
#include "model/CGroupTable.h"
#include "model/CPinTable.h"
#include "model/CWireTable.h"
#include "platform/grid/TableGridView.h"
#include "settings/frmSettings.h"
#include "support/netlists.h"
#include "support/zipbuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace shelltest;

namespace {

class NoColour : public apptest::AppTest {
protected:
    TableEditorTemplate* window(CTable& t) const { return dynamic_cast<TableEditorTemplate*>(t.TableForm.get()); }
    void Press(int key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), mods);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, *k);
            QApplication::processEvents();
            QApplication::processEvents();
        }
    }
    QString EditorText(TableEditorTemplate* w) const
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) return cb->currentText();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) return le->text();
        return QString();
    }
    QString Shown(TableEditorTemplate* w, int bookmark, int col) const
    {
        return w->gridModel().index(bookmark - 1, col).data(Qt::DisplayRole).toString();
    }
};

}  // namespace

TEST_F(NoColour, WrittenAsZeroAndReadBackAsNone)
{
    auto& g = modGlobals::g();
    NewProgram("Colours.tvf");
    showMainWindow();
    g.MainNetlist->ColorTable->AddNewColor("RED");
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}});

    // A wire typed with a base colour and no stripe.
    trigger("ID_Wires");
    TableEditorTemplate* wires = window(*g.MainNetlist->WireTable);
    ASSERT_NE(wires, nullptr);
    trigger("ID_AddLine");
    Type("W1");
    Press(Qt::Key_Tab);
    Type("RED");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(g.MainNetlist->WireTable->RowCount(), 1) << prompts().lastText().toStdString();
    EXPECT_EQ(Shown(wires, 1, CWireTable::colStripeColor), "(none)");

    // A group row without colours.
    trigger("ID_Groups");
    TableEditorTemplate* groups = window(*g.MainNetlist->GroupTable);
    ASSERT_NE(groups, nullptr);
    trigger("ID_AddLine");
    Type("1");
    Press(Qt::Key_Tab);
    Type("J1");
    Press(Qt::Key_Tab);
    Type("1");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(g.MainNetlist->GroupTable->RowCount(), 1) << prompts().lastText().toStdString();

    prompts().answers.enqueue(ports::Answer::Yes);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/Colours.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);

    const struct {
        const char* tool;
        CTable* table;
        int base;
        const char* baseShown;
        int stripe;
    } cases[] = {{"ID_Wires", g.MainNetlist->WireTable.get(), CWireTable::colBaseColor, "RED", CWireTable::colStripeColor},
                 {"ID_Groups", g.MainNetlist->GroupTable.get(), CGroupTable::colBaseColor, "(none)",
                  CGroupTable::colStripeColor}};
    for (const auto& c : cases) {
        trigger(c.tool);
        TableEditorTemplate* w = window(*c.table);
        ASSERT_NE(w, nullptr) << c.tool;
        ASSERT_EQ(c.table->RowCount(), 1) << c.tool;
        // Read back as no colour, shown so, like the add-new row's cells.
        EXPECT_EQ(legacy::ToText(c.table->gridarray.Value(1, c.stripe)), "(none)") << c.tool;
        EXPECT_EQ(Shown(w, 1, c.base), c.baseShown) << c.tool;
        EXPECT_EQ(Shown(w, 1, c.stripe), "(none)") << c.tool;
        // The cell's editor opens with the text the cell shows; leaving it
        // unchanged keeps it.
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->grid().moveTo(1, c.stripe));
        Press(Qt::Key_F2);
        EXPECT_EQ(EditorText(w), "(none)") << c.tool;
        Press(Qt::Key_Escape);
        EXPECT_EQ(legacy::ToText(c.table->gridarray.Value(1, c.stripe)), "(none)") << c.tool;
        EXPECT_EQ(Shown(w, 1, c.stripe), "(none)") << c.tool;
    }
    EXPECT_FALSE(g.DataChanged);
}

// Rows another program put on the clipboard, their colours written as files
// write no colour (0, "---"), pasted by Edit > Paste, and colour cells typed
// so: each is no colour, "(none)", and nothing asks to add a colour "0" or
// "---", in the wire window and in the group window.
TEST_F(NoColour, NoColourWrittenAsFilesWriteItIsTakenAsNone)
{
    auto& g = modGlobals::g();
    NewProgram("Colours.tvf");
    showMainWindow();
    g.MainNetlist->ColorTable->AddNewColor("RED");
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 4, 0, "", "", ""}});
    const auto rows = [](const CTable& t, const std::vector<int>& columns) { return testsupport::JoinedRows(t, columns); };
    const struct {
        const char* tool;
        CTable* table;
        QString pasted;
        std::vector<const char*> typed;
        std::vector<int> columns;
        QStringList rows;
    } cases[] = {{"ID_Wires", g.MainNetlist->WireTable.get(), "W1~0~---~W2~RED~0", {"W3", "0", "---"}, {0, 1, 2},
                  {"W3|(none)|(none)", "W1|(none)|(none)", "W2|RED|(none)"}},
                 {"ID_Groups", g.MainNetlist->GroupTable.get(), "1~J1~1~0~---~1~J1~2~RED~0",
                  {"2", "J1", "3", "0", "---"}, {0, 1, 2, 3, 4},
                  {"2|J1|3|(none)|(none)", "1|J1|1|(none)|(none)", "1|J1|2|RED|(none)"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        trigger(c.tool);
        TableEditorTemplate* w = window(*c.table);
        ASSERT_NE(w, nullptr);
        // Were a colour asked about, the user would add it.
        for (int i = 0; i < 6; ++i) prompts().answers.enqueue(ports::Answer::OK);
        trigger("ID_AddLine");
        for (const char* cell : c.typed) {
            Type(cell);
            Press(Qt::Key_Tab);
        }
        ASSERT_EQ(c.table->RowCount(), 1) << prompts().lastText().toStdString();
        // The row copied, then the other program's rows put in its place.
        ClickRowSelector(w, 1);
        trigger("ID_Copy");
        const int cells = int(c.pasted.split('~').size());
        ports_->clipboard->text = QString("$CopyData~%1~%2~%3~~").arg(w->TableIndex()).arg(cells).arg(c.pasted);
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        trigger("ID_Paste");
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        prompts().answers.clear();
        EXPECT_EQ(rows(*c.table, c.columns), c.rows);
        EXPECT_EQ(rows(*g.MainNetlist->ColorTable, {1}), QStringList{"RED"});
    }
}

namespace {

// The rows every road gives: a wire and a group row without any colour, then
// one with a base colour and no stripe; a pin with a wire, then one without.
const QStringList kWires{"W1|(none)|(none)", "W2|RED|(none)"};
const QStringList kGroups{"1|J1|1|(none)|(none)", "1|J1|2|RED|(none)"};
const QStringList kPins{"J1|1|W1", "J1|2|(none)"};

QByteArray ReadFileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class NoColourRoads;

struct Road {
    const char* name;
    // Brings the rows into a netlist of the open program: that netlist.
    CNetList* (NoColourRoads::*bring)();
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class NoColourRoads : public NoColour, public ::testing::WithParamInterface<Road> {
public:
    void TearDown() override
    {
        frmWireDelete::Release();
        NoColour::TearDown();
    }
    // Cells of a table's rows, each row's cells joined by "|".
    static QStringList Rows(const CTable& t, const std::vector<int>& columns) { return testsupport::JoinedRows(t, columns); }
    static QStringList Wires(const CNetList& n) { return Rows(*n.WireTable, {0, 1, 2}); }
    static QStringList Groups(const CNetList& n) { return Rows(*n.GroupTable, {0, 1, 2, 3, 4}); }
    static QStringList Pins(const CNetList& n) { return Rows(*n.PinTable, {0, 1, 2}); }
    static QStringList Colours() { return Rows(*modGlobals::g().MainNetlist->ColorTable, {1}); }

    // A row typed into the window of tool (opened when it is not on
    // screen): each cell's keys, then Tab (an empty text leaves the cell as
    // the new row has it).
    void TypeRow(const char* tool, CTable& table, std::initializer_list<const char*> cells)
    {
        if (!table.TableForm->IsVisible()) trigger(tool);
        trigger("ID_AddLine");
        for (const char* cell : cells) {
            Type(cell);
            Press(Qt::Key_Tab);
        }
    }

    // The roads.
    CNetList* Typed()
    {
        auto& g = modGlobals::g();
        NewProgram("Source.tvf");
        showMainWindow();
        g.MainNetlist->ColorTable->AddNewColor("RED");
        testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}});
        CNetList& m = *g.MainNetlist;
        TypeRow("ID_Wires", *m.WireTable, {"W1", "", ""});
        TypeRow("ID_Wires", *m.WireTable, {"W2", "RED", ""});
        TypeRow("ID_Groups", *m.GroupTable, {"1", "J1", "1", "", ""});
        TypeRow("ID_Groups", *m.GroupTable, {"1", "J1", "2", "RED", ""});
        TypeRow("ID_Pins", *m.PinTable, {"J1", "1", "W1"});
        TypeRow("ID_Pins", *m.PinTable, {"J1", "2", ""});
        return g.MainNetlist;
    }
    CNetList* ReadFromFile()
    {
        Typed();
        trigger("ID_Save");
        EXPECT_FALSE(modGlobals::g().DataChanged) << prompts().lastText().toStdString();
        CloseReopen();
        return modGlobals::g().MainNetlist;
    }
    CNetList* CopyTableFromOtherTab()
    {
        ReadFromFile();
        QString name = "OTHER";
        CNetList* other = modNetlistTabs::AddNetlist(name);
        if (!other) return nullptr;
        for (const char* tool : {"ID_Connectors", "ID_Wires", "ID_Groups", "ID_Pins"}) {
            trigger(tool);
            WhenShown<frmCopyDetail>([](frmCopyDetail& d) {
                const auto found = d.lstTab->findItems("MAIN", Qt::MatchExactly);
                if (found.size() == 1) d.lstTab->setCurrentItem(found.first());
                d.OKButton->click();
                if (d.isVisible()) d.CancelButton->click();
            });
            trigger("ID_CopyTablefromOtherTab");
        }
        return other;
    }
    CNetList* CopyTableFromOtherFile()
    {
        Typed();
        trigger("ID_Save");
        NewProgram("Dest.tvf");
        // The colour the rows name (one the program lacks would be asked about).
        modGlobals::g().MainNetlist->ColorTable->AddNewColor("RED");
        for (const char* tool : {"ID_Connectors", "ID_Wires", "ID_Groups", "ID_Pins"}) {
            trigger(tool);
            prompts().fileNames.enqueue(path("Programs/Source.tvf"));
            WhenShown<frmImportDetail>([](frmImportDetail& d) {
                const auto found = d.lstTab->findItems("MAIN", Qt::MatchExactly);
                if (found.size() == 1) d.lstTab->setCurrentItem(found.first());
                d.OKButton->click();
                if (d.isVisible()) d.CancelButton->click();
            });
            trigger("ID_CopyTablefromOtherFile");
        }
        return modGlobals::g().MainNetlist;
    }
    // A PID file writes no colour as "---" or leaves it out, and a pin
    // without a wire without its wire.
    CNetList* PidFile()
    {
        NewProgram("Pid.tvf");
        const QString pid = path("Pid/harness.pid");
        WriteFile(pid, "[color]\nRED 1\n[connectors]\nJ1 2 0 0 0 - X -1\n"
                       "[wires]\nW1 X ---\nW2 X RED\n"
                       "[groups]\n1 J1 1 X\n1 J1 2 X RED ---\n"
                       "[pins]\nJ1 1 W1\nJ1 2\n");
        prompts().fileNames.enqueue(pid);
        trigger("ID_ImportPID");
        return modGlobals::g().MainNetlist;
    }
    // An older archive: no colour written as "---" or left out, a pin line
    // without its wire.
    CNetList* Archive()
    {
        const QString archive = path("Programs/prog.tav");
        EXPECT_TRUE(testsupport::WriteZip(
            archive, {{"prog.con", testsupport::Lines({"1", "0", "0", "HARNESS", "0.5"})},
                      {"prog.col", testsupport::Lines({"RED 1"})},
                      {"prog.bft", testsupport::Lines({"J1 2 0 0 0 A1 0 0"})},
                      {"prog.bar", testsupport::Lines({"1 J1 1 X", "1 J1 2 X RED ---"})},
                      {"prog.cir", testsupport::Lines({"W1 1 --- ---", "W2 1 RED"})},
                      {"prog.end", testsupport::Lines({"J1 1 W1", "J1 2"})}}));
        // The import ends in File Settings, which the user closes.
        WhenShown<frmSettings>([](frmSettings& d) { d.cmdCancel->click(); });
        prompts().fileNames.enqueue(archive);
        trigger("ID_Open");
        return modGlobals::g().ProgramOpen ? modGlobals::g().MainNetlist : nullptr;
    }
};

}  // namespace

// Each road gives the one value of no colour in every colour cell of wires
// and groups, and of no wire in a pin's wire cell, and asks nothing about a
// colour.
TEST_P(NoColourRoads, NoColourIsOneValue)
{
    CNetList* n = (this->*GetParam().bring)();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Wires(*n), kWires);
    EXPECT_EQ(Groups(*n), kGroups);
    EXPECT_EQ(Pins(*n), kPins);
    EXPECT_FALSE(Colours().contains("0"));
    for (const auto& m : prompts().shown) EXPECT_FALSE(m.text.startsWith("Add '")) << m.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, NoColourRoads,
                         ::testing::Values(Road{"Typed", &NoColourRoads::Typed},
                                           Road{"ReadFromFile", &NoColourRoads::ReadFromFile},
                                           Road{"PidFile", &NoColourRoads::PidFile},
                                           Road{"Archive", &NoColourRoads::Archive},
                                           Road{"CopyTableFromOtherFile", &NoColourRoads::CopyTableFromOtherFile},
                                           Road{"CopyTableFromOtherTab", &NoColourRoads::CopyTableFromOtherTab}),
                         [](const ::testing::TestParamInfo<Road>& i) { return std::string(i.param.name); });

// A program read from its file: the last wire and group rows, which have a
// base colour and no stripe, copied by their row selectors with Edit > Copy,
// deleted and pasted back with Edit > Paste, ask nothing, add no colour and
// are stored as they were; saved again, the program writes the bytes it was
// read from.
TEST_F(NoColourRoads, ARowWithoutAStripeCopiedAndPastedIsStoredAsItWas)
{
    auto& g = modGlobals::g();
    ReadFromFile();
    const QByteArray saved = ReadFileBytes(g.ProgramFilePath);
    ASSERT_FALSE(saved.isEmpty());
    const struct {
        const char* tool;
        CTable* table;
        QStringList rows;
    } cases[] = {{"ID_Wires", g.MainNetlist->WireTable.get(), Wires(*g.MainNetlist)},
                 {"ID_Groups", g.MainNetlist->GroupTable.get(), Groups(*g.MainNetlist)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        if (!c.table->TableForm->IsVisible()) trigger(c.tool);
        TableEditorTemplate* w = window(*c.table);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(c.table->RowCount(), 2);
        ClickRowSelector(w, 2);
        ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{2});
        trigger("ID_Copy");
        // The copy goes in place of the row, which is deleted first (a wire
        // by "Delete Wire", the row alone).
        prompts().answers.enqueue(ports::Answer::OK);
        if (c.table == g.MainNetlist->WireTable.get())
            WhenShown<frmWireDelete>([](frmWireDelete& d) {
                d.optSingle->setChecked(true);
                d.OKButton->click();
            });
        ClickRowSelector(w, 2);
        ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{2});
        trigger("ID_DeleteLine");
        ASSERT_EQ(c.table->RowCount(), 1) << prompts().lastText().toStdString();
        prompts().answers.clear();
        // The dialog gone, the main window is active again, as on a desktop.
        showMainWindow();
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        // Were a colour asked about, the user would add it.
        prompts().shown.clear();
        for (int i = 0; i < 4; ++i) prompts().answers.enqueue(ports::Answer::OK);
        trigger("ID_Paste");
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        prompts().answers.clear();
    }
    EXPECT_EQ(Colours(), QStringList{"RED"});
    EXPECT_EQ(Wires(*g.MainNetlist), kWires);
    EXPECT_EQ(Groups(*g.MainNetlist), kGroups);
    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    EXPECT_TRUE(ReadFileBytes(g.ProgramFilePath) == saved);
}

namespace {

// ---------------------------------------------------------------- names of no colour

const QString kNoColourName = "Color cells read this as No Color! Enter another color name.";

class ColourNameRoads;

// A road a colour's name takes into the colour table: give tries to give a
// program whose colour table holds RED a colour of that name; the message
// that refuses it (%1: the name) is among those shown.
struct NameRoad {
    const char* name;
    void (ColourNameRoads::*give)(const QString& name);
    QString refusal;
};

void PrintTo(const NameRoad& r, std::ostream* os) { *os << r.name; }

class ColourNameRoads : public NoColour, public ::testing::WithParamInterface<std::tuple<NameRoad, const char*>> {
public:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        NoColour::TearDown();
    }
    static QStringList Colours() { return testsupport::JoinedRows(*modGlobals::g().MainNetlist->ColorTable, {1}); }
    CColorTable& ColourTable() const { return *modGlobals::g().MainNetlist->ColorTable; }

    // The Wire Colors window of a new program holding RED, on screen.
    TableEditorTemplate* Start()
    {
        NewProgram("Colours.tvf");
        showMainWindow();
        ColourTable().AddNewColor("RED");
        trigger("ID_Colors");
        TableEditorTemplate* w = window(ColourTable());
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A new colour row: its number typed, its name put in by put, then Tab.
    void NewRow(const std::function<void()>& put)
    {
        TableEditorTemplate* w = Start();
        if (!w) return;
        trigger("ID_AddLine");
        Type("5");
        Press(Qt::Key_Tab);
        put();
        Press(Qt::Key_Tab);
        Leave(w);
    }
    // The row in edit given up, as Escape gives it up.
    void Leave(TableEditorTemplate* w)
    {
        MainWindowActiveAgain();
        w->TDBGrid1->setFocus();
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }

    // The roads.
    void Typed(const QString& name)
    {
        NewRow([&] { Type(name.toLatin1().constData()); });
    }
    void PastedIntoTheCell(const QString& name)
    {
        UseTheRealClipboard();
        NewRow([&] {
            Type("X");
            Press(Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(name);
            Press(Qt::Key_V, Qt::ControlModifier);
        });
    }
    void PastedRows(const QString& name)
    {
        TableEditorTemplate* w = Start();
        if (!w) return;
        ClickRowSelector(w, 1);
        trigger("ID_Copy");
        ports_->clipboard->text = QString("$CopyData~%1~2~5~%2~~").arg(w->TableIndex()).arg(name);
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        trigger("ID_Paste");
        Leave(w);
    }
    void Replaced(const QString& name)
    {
        TableEditorTemplate* w = Start();
        if (!w) return;
        TableGridView* v = w->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
        QApplication::processEvents();
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->txtFind, "RED");
        QTest::keyClicks(d->txtReplace, name);
        d->Timer1_Timer();
        ASSERT_TRUE(d->cmdReplace->isEnabled());
        QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
        QApplication::processEvents();
        d->close();
        Leave(w);
    }
    void PidFile(const QString& name)
    {
        NewProgram("Pid.tvf");
        const QString pid = path("Pid/colours.pid");
        WriteFile(pid, ("[color]\nRED 1\n" + name + " 2\n").toLatin1());
        prompts().fileNames.enqueue(pid);
        trigger("ID_ImportPID");
    }
    void Archive(const QString& name)
    {
        const QString archive = path("Programs/prog.tav");
        ASSERT_TRUE(testsupport::WriteZip(archive, {{"prog.con", testsupport::Lines({"1", "0", "0", "HARNESS", "0.5"})},
                                                    {"prog.col", testsupport::Lines({"RED 1", (name + " 2").toLatin1()})}}));
        WhenShown<frmSettings>([](frmSettings& d) { d.cmdCancel->click(); });
        prompts().fileNames.enqueue(archive);
        trigger("ID_Open");
        ASSERT_TRUE(modGlobals::g().ProgramOpen);
    }
    // From a program file holding the name as a colour (as read from an
    // older file: a file read keeps its rows).
    void CopiedFromOtherFile(const QString& name)
    {
        NewProgram("Source.tvf");
        testsupport::SetRows(ColourTable(), {{qint16(1), "RED", 1, 0}, {qint16(2), name, 2, 0}});
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        Start();
        prompts().fileNames.enqueue(path("Programs/Source.tvf"));
        WhenShown<frmImportDetail>([](frmImportDetail& d) { d.OKButton->click(); });
        trigger("ID_CopyTablefromOtherFile");
    }
};

}  // namespace

// No road gives the colour table a name the colour cells read as no colour:
// each refuses it with its message, in its own words, and the table keeps
// only the colours it held.
TEST_P(ColourNameRoads, ANameOfNoColourIsRefused)
{
    const auto& [road, name] = GetParam();
    (this->*road.give)(name);
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(Colours(), QStringList{"RED"});
    const QString refusal = road.refusal.arg(name);
    QStringList texts;
    for (const auto& m : prompts().shown) texts << m.text;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(refusal); }))
        << refusal.toStdString() << "\nshown:\n"
        << texts.join("\n---\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ColourNameRoads,
    ::testing::Combine(
        ::testing::Values(NameRoad{"Typed", &ColourNameRoads::Typed, kNoColourName},
                          NameRoad{"PastedIntoTheCell", &ColourNameRoads::PastedIntoTheCell, kNoColourName},
                          NameRoad{"PastedRows", &ColourNameRoads::PastedRows, kNoColourName},
                          NameRoad{"Replaced", &ColourNameRoads::Replaced, kNoColourName},
                          NameRoad{"PidFile", &ColourNameRoads::PidFile,
                                   "Line 3 of the PID file (section [color]) is not imported: the value %1 is "
                                   "refused: " + kNoColourName},
                          NameRoad{"Archive", &ColourNameRoads::Archive, "prog.col line 2 (\"%1\": " + kNoColourName + ")"},
                          NameRoad{"CopiedFromOtherFile", &ColourNameRoads::CopiedFromOtherFile,
                                   "Row 2 is not copied: the value \"%1\" is refused: " + kNoColourName}),
        ::testing::Values("0", "---", "(none)", "(NONE)")),
    [](const ::testing::TestParamInfo<std::tuple<NameRoad, const char*>>& i) {
        const std::string name = std::get<1>(i.param);
        return std::string(std::get<0>(i.param).name) + "_" +
               (name == "0" ? "Zero" : name == "---" ? "Dashes" : name == "(none)" ? "None" : "NoneInCapitals");
    });

namespace {

// ---------------------------------------------------------------- colours a row names

class NamedColourRoads;

// A road a group row takes into MAIN's group table, its colours "blu" (the
// colour table holds BLU) and "GRN" (which it lacks); answer: the user's
// answer to a question; told: what the user is told of GRN (among the
// messages shown, whole or in part); added: whether GRN is then a colour.
struct ColourRoad {
    const char* name;
    void (NamedColourRoads::*bring)();
    ports::Answer answer;
    QString told;
    bool added;
};

void PrintTo(const ColourRoad& r, std::ostream* os) { *os << r.name; }

class NamedColourRoads : public NoColour, public ::testing::WithParamInterface<ColourRoad> {
public:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        NoColour::TearDown();
    }
    static QStringList Groups()
    {
        return testsupport::JoinedRows(*modGlobals::g().MainNetlist->GroupTable, {0, 1, 2, 3, 4});
    }
    static QStringList Colours() { return testsupport::JoinedRows(*modGlobals::g().MainNetlist->ColorTable, {1}); }
    // A row typed into the group window (opened first): each cell's keys,
    // then Tab (an empty text leaves the cell as the new row has it).
    void TypeRow(CTable& table, std::initializer_list<const char*> cells)
    {
        if (!table.TableForm->IsVisible()) trigger("ID_Groups");
        trigger("ID_AddLine");
        for (const char* cell : cells) {
            Type(cell);
            Press(Qt::Key_Tab);
        }
    }

    // A new program holding the connector J1 and the colours RED and BLU.
    void Program(const QString& name)
    {
        auto& g = modGlobals::g();
        NewProgram(name);
        showMainWindow();
        testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}});
        g.MainNetlist->ColorTable->AddNewColor("RED");
        g.MainNetlist->ColorTable->AddNewColor("BLU");
    }

    // The roads.
    void Typed()
    {
        Program("Dest.tvf");
        TypeRow(*modGlobals::g().MainNetlist->GroupTable, {"1", "J1", "1", "blu", "GRN"});
    }
    void PastedRows()
    {
        Program("Dest.tvf");
        CTable& groups = *modGlobals::g().MainNetlist->GroupTable;
        TypeRow(groups, {"2", "J1", "2", "", ""});
        TableEditorTemplate* w = window(groups);
        ASSERT_NE(w, nullptr);
        ClickRowSelector(w, 1);
        trigger("ID_Copy");
        ports_->clipboard->text = QString("$CopyData~%1~5~1~J1~1~blu~GRN~~").arg(w->TableIndex());
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        trigger("ID_Paste");
    }
    // A group row whose colours (RED, RED) are replaced one after the other
    // by Find and Replace, with "blu" and with "GRN".
    void Replaced()
    {
        Program("Dest.tvf");
        CTable& groups = *modGlobals::g().MainNetlist->GroupTable;
        testsupport::SetRows(groups, {{"1", "J1", "1", "RED", "RED", 0, 0}});
        trigger("ID_Groups");
        TableEditorTemplate* w = window(groups);
        ASSERT_NE(w, nullptr);
        w->Refresh();
        // The cursor on the base colour, the stripe next.
        int base = -1;
        for (int c = 0; c < w->gridModel().columnCount(); ++c)
            if (w->gridModel().column(c).storeColumn == CGroupTable::colBaseColor) base = c;
        ASSERT_GE(base, 0);
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->grid().moveTo(1, base));
        ASSERT_EQ(w->grid().col(), base);
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        for (const char* replacement : {"blu", "GRN"}) {
            d->txtFind->setText("RED");
            d->txtReplace->setText(replacement);
            d->Timer1_Timer();
            ASSERT_TRUE(d->cmdReplace->isEnabled());
            QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
            QApplication::processEvents();
        }
        d->close();
        MainWindowActiveAgain();
        w->TDBGrid1->setFocus();
        Press(Qt::Key_Down);
    }
    void PidFile()
    {
        Program("Dest.tvf");
        const QString pid = path("Pid/groups.pid");
        WriteFile(pid, "[groups]\n1 J1 1 X blu GRN\n");
        prompts().fileNames.enqueue(pid);
        trigger("ID_ImportPID");
    }
    void Archive()
    {
        const QString archive = path("Programs/prog.tav");
        ASSERT_TRUE(testsupport::WriteZip(
            archive, {{"prog.con", testsupport::Lines({"1", "0", "0", "HARNESS", "0.5"})},
                      {"prog.col", testsupport::Lines({"RED 1", "BLU 2"})},
                      {"prog.bft", testsupport::Lines({"J1 2 0 0 0 A1 0 0"})},
                      {"prog.bar", testsupport::Lines({"1 J1 1 X blu GRN"})}}));
        WhenShown<frmSettings>([](frmSettings& d) { d.cmdCancel->click(); });
        prompts().fileNames.enqueue(archive);
        trigger("ID_Open");
        ASSERT_TRUE(modGlobals::g().ProgramOpen);
    }
    // From a program file whose group row names the colours as written
    // (its colour table holds neither).
    void CopiedFromOtherFile()
    {
        auto& g = modGlobals::g();
        NewProgram("Source.tvf");
        testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}});
        testsupport::SetRows(*g.MainNetlist->GroupTable, {{"1", "J1", "1", "blu", "GRN", 0, 0}});
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        Program("Dest.tvf");
        trigger("ID_Groups");
        prompts().fileNames.enqueue(path("Programs/Source.tvf"));
        WhenShown<frmImportDetail>([](frmImportDetail& d) { d.OKButton->click(); });
        trigger("ID_CopyTablefromOtherFile");
    }
};

}  // namespace

// Whatever road brings a row, a colour it names is written as the colour
// table spells it ("blu" is BLU), and one the table lacks is never held
// without the user told: a row typed, pasted or copied in asks as a paste
// asks (OK adds it; Cancel keeps the row's text, as a paste's Cancel does),
// an import adds it and names it.
TEST_P(NamedColourRoads, AColourTheTableLacksIsToldAndAHeldOneTakesItsSpelling)
{
    const ColourRoad& road = GetParam();
    for (int i = 0; i < 4; ++i) prompts().answers.enqueue(road.answer);
    (this->*road.bring)();
    prompts().answers.clear();
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    EXPECT_TRUE(Groups().contains("1|J1|1|BLU|GRN")) << Groups().join(", ").toStdString();
    EXPECT_EQ(Colours(), road.added ? (QStringList{"RED", "BLU", "GRN"}) : (QStringList{"RED", "BLU"}));
    QStringList texts;
    for (const auto& m : prompts().shown) texts << m.text;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(road.told); }))
        << road.told.toStdString() << "\nshown:\n"
        << texts.join("\n---\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, NamedColourRoads,
    ::testing::Values(
        ColourRoad{"Typed", &NamedColourRoads::Typed, ports::Answer::OK, "Add 'GRN' as a New Color?", true},
        ColourRoad{"TypedCancelled", &NamedColourRoads::Typed, ports::Answer::Cancel, "Add 'GRN' as a New Color?",
                   false},
        ColourRoad{"PastedRows", &NamedColourRoads::PastedRows, ports::Answer::OK, "Add 'GRN' as a New Color?", true},
        ColourRoad{"Replaced", &NamedColourRoads::Replaced, ports::Answer::OK, "Add 'GRN' as a New Color?", true},
        ColourRoad{"PidFile", &NamedColourRoads::PidFile, ports::Answer::OK,
                   "The wire and group lines of the PID file name colors the color table did not hold; they were "
                   "added to it:\r\n   GRN",
                   true},
        ColourRoad{"Archive", &NamedColourRoads::Archive, ports::Answer::OK,
                   "Colors the wire and group rows name that the archive's colors do not hold (added to the color "
                   "table):\r\n   GRN",
                   true},
        ColourRoad{"CopiedFromOtherFile", &NamedColourRoads::CopiedFromOtherFile, ports::Answer::OK,
                   "Add 'GRN' as a New Color?", true},
        ColourRoad{"CopiedFromOtherFileCancelled", &NamedColourRoads::CopiedFromOtherFile, ports::Answer::Cancel,
                   "Add 'GRN' as a New Color?", false}),
    [](const ::testing::TestParamInfo<ColourRoad>& i) { return std::string(i.param.name); });
