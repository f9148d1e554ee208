// The components window: "DIODE" sets the parameter, empty cells of a new
// row, the device side on the status bar, the five copied cells and the
// delete of a single selected row.
#include "editors/frame/frmComponentTable.h"
#include "simpletablestest.h"
#include "platform/grid/TableGridView.h"
#include "shell/modGlobalsShell.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using simpletest::SimpleTablesTest;

// Exercises the components window on the real grid: typing, list completion, cell checks, status
// texts, clipboard and delete. The set-up supplies what the checks look things up in, namely two
// devices in the global DeviceList and six wires in MAIN's wire table. Tests put rows straight
// into the table through Components, then act through the window and compare the stored cells, the
// prompts shown or the shared CopyData. A typed cell stays in edit until a move or update ends it,
// so results are read after that step.
class ComponentWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        // DIODE has named sides and RES has none; XYZ, used further down, is left out so that it
        // counts as an unknown component.
        auto& devices = modGlobals::g().DeviceList;
        CComponent diode;
        diode.ComponentName = "DIODE";
        diode.Side1 = "ANODE";
        diode.Side2 = "CATHODE";
        devices.append(diode);
        CComponent res;
        res.ComponentName = "RES";
        devices.append(res);
        table = main->ComponentTable.get();
        w = WindowOf<frmComponentTable>(*table);
        ASSERT_NE(w, nullptr);
        for (const char* wire : {"W1", "W2", "W3", "W4", "W5", "W6"}) AddRow(*main->WireTable, {wire});
    }
    // Writes past the window's checks, so a row may name a component the window itself would
    // refuse. The "7" is the parameter and ends up in column 7. The grid has to be reopened
    // afterwards to take in the new rows.
    void Components(std::initializer_list<std::tuple<const char*, int, const char*, const char*>> rows)
    {
        for (const auto& [type, n, w1, w2] : rows)
            table->AddRecord_v1(Grow(), type, qint16(n), w1, w2, 1, 2, 3, "7", 0, 0);
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    qint16 Grow()
    {
        const qint16 r = qint16(table->RowCount() + 1);
        table->ReDimGrid(r, table->gridColumns);
        return r;
    }
    CComponentTable* table = nullptr;
    frmComponentTable* w = nullptr;
};

TEST_F(ComponentWindowTest, DiodeSetsTheParameterToZero)
{
    Components({{"RES", 1, "W1", "W2"}});
    Type(*w, 1, 0, "DIODE");
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    ASSERT_TRUE(w->grid().update());
    // Components stored "7" here, so a "0" can only come from the change of type to DIODE.
    EXPECT_EQ(table->gridarray.Value(1, 7).toString(), "0");
}

TEST_F(ComponentWindowTest, TypeListOffersTheDevicesAfterLoad)
{
    w->Show();
    EXPECT_EQ(w->gridModel().column(0).valueList, (QStringList{"DIODE", "RES"}));
    EXPECT_EQ(w->windowTitle(), "Components");
    w->Unload();
}

// The Type list completes a typed prefix in its editor; Tab or Enter stores
// what the editor shows, and the check sees the same name.
TEST_F(ComponentWindowTest, TypedPrefixCompletedByTheListIsWhatTheCellStores)
{
    Components({{"RES", 1, "W1", "W2"}, {"RES", 2, "W3", "W4"}});
    w->Show();
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    auto drain = [] {
        // Handling one event can post another, such as a focus change or the opening of an editor,
        // so the queue is run several times.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    struct Case {
        int bookmark;
        Qt::Key key;
    };
    // Each key gets a row of its own, so the second pass starts from a cell that still reads RES.
    for (const Case c : {Case{1, Qt::Key_Tab}, Case{2, Qt::Key_Return}}) {
        ASSERT_TRUE(w->grid().moveTo(c.bookmark, CComponentTable::colComponentType));
        view->setFocus();
        drain();
        // With no editor open yet the key goes to the view, which opens one; the editor is
        // therefore fetched again after the events have run.
        QTest::keyClick(view->cellEditor() ? view->cellEditor() : static_cast<QWidget*>(view), 'D');
        drain();
        auto* cb = qobject_cast<QComboBox*>(view->cellEditor());
        ASSERT_NE(cb, nullptr) << "the Type cell is edited through its list";
        EXPECT_EQ(cb->currentText(), "DIODE");
        // The completed part is selected: after "D" the list adds "IODE", and a further typed
        // letter would replace it.
        EXPECT_EQ(cb->lineEdit()->selectedText(), "IODE");
        QTest::keyClick(cb->lineEdit(), c.key);
        drain();
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "key " << c.key << ": " << ports.prompts->lastText().toStdString();
        EXPECT_EQ(w->gridModel().cellText(c.bookmark, CComponentTable::colComponentType), "DIODE") << "key " << c.key;
        EXPECT_EQ(w->grid().col(), 1) << "key " << c.key;
    }
    // Leaving row 2 stores its pending edit; the table is compared after that, while the loop
    // looked at the text the grid shows.
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    EXPECT_EQ(Column(*table, CComponentTable::colComponentType), (QStringList{"DIODE", "DIODE"}));
    w->Unload();
}

TEST_F(ComponentWindowTest, NewRowRefusesEmptyRequiredCells)
{
    w->grid().reopen(1);
    w->cmdAdd_Click();
    w->grid().setText("DIODE");
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 1)) << "leaving Type is allowed";
    w->grid().setText("4");
    // The move jumps over column 2, which is still empty, and is allowed because the check
    // concerns the cell being left. Column 3 is then left empty itself, and that move is refused.
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 3));
    EXPECT_FALSE(w->grid().moveTo(w->grid().bookmark(), 2)) << "Wire 2 is empty";
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
    EXPECT_FALSE(modGlobals::g().CheckFailed);
}

TEST_F(ComponentWindowTest, WireColumnsShowTheDeviceSide)
{
    Components({{"DIODE", 1, "W1", "W2"}, {"XYZ", 2, "W3", "W4"}});
    w->grid().moveTo(1, 2);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "ANODE");
    w->grid().moveTo(1, 3);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "CATHODE");
    // XYZ is not in DeviceList, so there is no side to name and the panel shows the message
    // instead.
    w->grid().moveTo(2, 3);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Component Not Specified/Does Not Exist");
}

TEST_F(ComponentWindowTest, CopyAndPasteCarryFiveCells)
{
    Components({{"RES", 1, "W1", "W2"}});
    w->grid().selectBookmark(1);
    w->CopyLines();
    // The third entry counts cells, not rows: one row gives 5 and two give 10. The cells are type,
    // number, both wires and the parameter from column 7; columns 4 to 6 are skipped.
    EXPECT_EQ(modGlobals::g().CopyData, (QStringList{"$CopyData", "8", "5", "RES", "1", "W1", "W2", "7", "", ""}));

    modGlobals::g().CopyData = {"$CopyData", "8", "5", "RES", "9", "W3", "W4", "5", "", ""};
    w->cmdAdd_Click();
    w->PasteLines();
    ASSERT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->gridarray.Value(2, 3).toString(), "W4");
    EXPECT_EQ(table->gridarray.Value(2, 7).toString(), "5");
    EXPECT_TRUE(table->gridarray.Value(2, 4).toString().isEmpty()) << "Value is not pasted";
    // The row stored leaves the clipboard.
    EXPECT_EQ(modGlobals::g().CopyData, (QStringList{"$CopyData", "8", "0", "", ""}));

    // A row refused waits on the clipboard in its copied form, five cells.
    modGlobals::g().CopyData = {"$CopyData", "8", "10", "RES", "10", "W5", "W6", "5", "XYZ", "11", "W5", "W6", "5", "", ""};
    w->cmdAdd_Click();
    w->PasteLines();
    EXPECT_EQ(ports.prompts->lastText(), "Component Does Not Exist!");
    // The first of the two rows was stored before the second was refused, so the clipboard count
    // falls from 10 to 5.
    EXPECT_EQ(table->gridarray.Value(3, 1).toInt(), 10);
    EXPECT_EQ(modGlobals::g().CopyData, (QStringList{"$CopyData", "8", "5", "XYZ", "11", "W5", "W6", "5", "", ""}))
        << "the clipboard keeps its form";
}

TEST_F(ComponentWindowTest, SingleSelectedRowIsTheRowDeleted)
{
    Components({{"RES", 1, "W1", "W2"}, {"RES", 2, "W3", "W4"}, {"RES", 3, "W5", "W6"}});
    // The current row is 3 and the selected one is 1; the numbers left, 2 and 3, show that the
    // selection decides.
    w->grid().moveTo(3, 0);
    w->grid().selectBookmark(1);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Component Record?");
    EXPECT_EQ(Column(*table, 1), (QStringList{"2", "3"}));
}

TEST_F(ComponentWindowTest, EditButtonShowsTheTestParameters)
{
    // Its caption is longer than the button's design width: the button grows.
    w->Show();
    QPushButton* edit = w->cmdEdit;
    ASSERT_NE(edit, nullptr);
    const QStringList lines = edit->text().split(QLatin1Char('\n'));
    // The caption may run over several lines, so the width is held against each line and the
    // height against all of them together.
    for (const QString& line : lines) EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(line)) << line.toStdString();
    EXPECT_GE(edit->height(), int(lines.size()) * edit->fontMetrics().height());
    w->cmdEdit_Click();
    EXPECT_TRUE(main->TestParameterTable->TableForm->IsVisible());
    // The button opened a second window, which is closed here so that it does not stay open past
    // the test.
    main->TestParameterTable->TableForm->Unload();
}

}  // namespace
