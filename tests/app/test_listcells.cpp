// A list cell's open editor stands on the cell's own entry: one notch of the
// wheel over it chooses that entry's neighbour in the list (down the next,
// up the one before), and the cell stores what the wheel chose, on every
// list cell (the sequence's command, the wire and group colours, the
// component type, the manual netlists' command).
#include "app_fixture.h"
#include "core/SettingsServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CCodeTable.h"
#include "model/CColorTable.h"
#include "model/CComponentTable.h"
#include "model/modDeviceFiles.h"
#include "model/CConnectorTable.h"
#include "model/CGroupTable.h"
#include "model/CMessageTable.h"
#include "model/CSequenceTable.h"
#include "model/CWireTable.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "support/netlists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

class ListCells : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }
    static QPoint CellCentre(TableEditorTemplate* w, int bookmark, int col)
    {
        TableGridView* view = w->TDBGrid1;
        return view->visualRect(view->model()->index(bookmark - 1, col)).center();
    }
    static void DoubleClickCell(TableEditorTemplate* w, int bookmark, int col)
    {
        QWidget* cells = w->TDBGrid1->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(w, bookmark, col));
        QTest::mouseDClick(cells, Qt::LeftButton, {}, CellCentre(w, bookmark, col));
        QApplication::processEvents();
    }
    static void ClickCell(TableEditorTemplate* w, int bookmark, int col)
    {
        QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {}, CellCentre(w, bookmark, col),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    // One notch of the wheel with the pointer over target (down: towards the
    // user), delivered as the window system delivers it: to the widget under
    // the pointer, then to its parents while none takes it.
    static void WheelNotch(QWidget* target, bool down)
    {
        QPoint at = target->rect().center();
        for (QWidget* w = target; w; w = w->parentWidget()) {
            QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
            if (e.isAccepted() || w->isWindow()) break;
            at = w->mapToParent(at);
        }
        QApplication::processEvents();
    }
    TableEditorTemplate* Window(CTable& t) const { return dynamic_cast<TableEditorTemplate*>(t.TableForm.get()); }
    // File > Settings, "Allow Manual Netlist Tab", OK: the manual netlists'
    // table.
    CTable* MakeManualNetlists()
    {
        WhenShown<frmSettings>([](frmSettings& d) {
            d.chkManualNet->setChecked(true);
            d.cmdOK->click();
        });
        trigger("ID_Settings");
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        return manual ? manual->CodeTable.get() : nullptr;
    }
};

}  // namespace

TEST_F(ListCells, AWheelNotchOverAnOpenListMovesFromTheCellsOwnEntry)
{
    NewProgram("Lists.tvf");
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    auto& g = modGlobals::g();
    CNetList& m = *g.MainNetlist;
    QString n2 = QStringLiteral("N2");
    modNetlists::AddNetlist(n2);
    CMessageTable& messages = *m.MessageTable;
    messages.ReDimGrid(1, messages.gridColumns);
    messages.AddRecord_v1(1, 1, "FIRST", 0, 0);
    CSequenceTable& s = *m.SequenceTable;
    s.ReDimGrid(4, s.gridColumns);
    s.AddRecord_v1(1, 1, "BEEP", "", "", "1", 0, 0);
    s.AddRecord_v1(2, 2, "MESSAGE", "1", "", "1", 0, 0);
    s.AddRecord_v1(3, 3, "END", "", "", "1", 0, 0);
    s.AddRecord_v1(4, 4, "CONTINUITY", "N2", "", "1", 0, 0);
    for (const char* colour : {"RED", "ORANGE", "YELLOW", "GREEN"})
        if (m.ColorTable->AddNewColor(colour)) continue;
    testsupport::SetRows(*m.ConnectorTable, {{"J1", 4, 0, "", "", ""}});
    for (const char* name : {"CAP", "DIODE", "RES", "ZENER"}) {
        CComponent device;
        device.ComponentName = name;
        g.DeviceList.append(device);
    }
    const QString device = g.DeviceList[1].ComponentName;
    CTable* code = MakeManualNetlists();
    ASSERT_NE(code, nullptr);
    testsupport::SetRows(*code, {{"X1", "KEL", "1 2", "", 1, 0}, {"X2", "NET", "1 2", "", 2, 0}});
    modGlobals::SetDataChanged(false);
    ClickTab("MAIN");

    const struct {
        const char* name;
        std::function<void()> fill;  // the rows, set before the window opens
        const char* tool;
        std::function<CTable*()> table;
        int bookmark;
        int col;
    } cases[] = {
        {"sequence command", [] {}, "ID_Sequence", [&] { return &s; }, 1, 1},
        {"wire base colour",
         [&] { testsupport::SetRows(*m.WireTable, {{"W0", 0, 0, 0, 0}, {"W1", "ORANGE", "GREEN", 0, 0}}); },
         "ID_Wires", [&] { return m.WireTable.get(); }, 2, CWireTable::colBaseColor},
        {"wire stripe colour", [] {}, "ID_Wires", [&] { return m.WireTable.get(); }, 2, CWireTable::colStripeColor},
        {"group base colour",
         [&] { testsupport::SetRows(*m.GroupTable, {{"G0", "J1", 1, 0, 0, 0, 0}, {"G1", "J1", 2, "ORANGE", 0, 0, 0}}); },
         "ID_Groups", [&] { return m.GroupTable.get(); }, 2, CGroupTable::colBaseColor},
        {"component type",
         [&] {
             testsupport::SetRows(*m.ComponentTable,
                                  {{g.DeviceList[0].ComponentName, 1, "W0", "W1", "1", "1", "1", "1", 0, 0},
                                   {device, 2, "W1", "W0", "1", "1", "1", "1", 0, 0}});
         },
         "ID_Components", [&] { return m.ComponentTable.get(); }, 2, CComponentTable::colComponentType},
        {"manual netlist command", [&] { ClickTab(modNetlists::ManualName); }, nullptr, [&] { return code; }, 2, CCodeTable::colCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        CTable* table = c.table();
        if (c.tool) trigger(c.tool);
        TableEditorTemplate* w = Window(*table);
        ASSERT_NE(w, nullptr);
        w->SetFocus();
        QApplication::processEvents();
        const QString before = Shown(*table, c.col)[c.bookmark - 1];
        // (The first click brings the window forward, as the user's does.)
        ClickCell(w, c.bookmark, c.col);
        DoubleClickCell(w, c.bookmark, c.col);
        auto* list = qobject_cast<QComboBox*>(w->TDBGrid1->cellEditor());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->currentText(), before);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        const int at = int(entries.indexOf(before));
        ASSERT_GT(at, 0) << before.toStdString();
        ASSERT_LT(at + 2, entries.size());

        WheelNotch(list->lineEdit(), true);
        EXPECT_EQ(list->currentText(), entries[at + 1]);
        WheelNotch(list->lineEdit(), true);
        EXPECT_EQ(list->currentText(), entries[at + 2]);
        WheelNotch(list->lineEdit(), false);
        EXPECT_EQ(list->currentText(), entries[at + 1]);
        EXPECT_EQ(w->grid().text(), entries[at + 1]);

        // A click on another line stores the entry the wheel chose.
        ClickCell(w, c.bookmark == 1 ? 2 : c.bookmark - 1, c.col);
        EXPECT_EQ(Shown(*table, c.col)[c.bookmark - 1], entries[at + 1]);
        EXPECT_FALSE(w->EditPending()) << prompts().lastText().toStdString();
        prompts().shown.clear();
    }
}

// A list cell opened on a text that no entry is, but that entries begin
// ("-", which "-ALARM" begins), keeps it through every key that takes an
// inline completion (Return, Enter, F4, with Ctrl or Shift): leaving the
// cell then stores nothing the user did not type or choose.
TEST_F(ListCells, AKeyThatTypesNothingPutsNoCompletionInTheCell)
{
    NewProgram("Completion.tvf");
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    auto& g = modGlobals::g();
    CSequenceTable& s = *g.MainNetlist->SequenceTable;
    s.ReDimGrid(3, s.gridColumns);
    s.AddRecord_v1(1, 1, "BEEP", "", "", "1", 0, 0);
    s.AddRecord_v1(2, 2, "-", "", "", "1", 0, 0);
    s.AddRecord_v1(3, 3, "END", "", "", "1", 0, 0);
    modGlobals::SetDataChanged(false);
    trigger("ID_Sequence");
    TableEditorTemplate* w = Window(s);
    ASSERT_NE(w, nullptr);
    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines[1], "2 -");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"Ctrl+F4", Qt::Key_F4, Qt::ControlModifier},   {"Shift+F4", Qt::Key_F4, Qt::ShiftModifier},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier}, {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},      {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickCell(w, 2, 1);
        DoubleClickCell(w, 2, 1);
        auto* list = qobject_cast<QComboBox*>(w->TDBGrid1->cellEditor());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->currentText(), "-");
        Press(c.key, c.mods);
        if (auto* still = qobject_cast<QComboBox*>(w->TDBGrid1->cellEditor())) {
            EXPECT_EQ(still->currentText(), "-");
        }
        ClickCell(w, 1, 0);
        EXPECT_EQ(SequenceLines(), lines);
        EXPECT_FALSE(g.DataChanged);
        EXPECT_FALSE(w->EditPending());
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        prompts().shown.clear();
    }
}
