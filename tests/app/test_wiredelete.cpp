// "Delete Wire" through the wires window: "Delete all entries of this Wire in
// other Tables" takes the wire out of every table of the netlist that names
// it, and the dialog says what it changes.
#include "app_fixture.h"
#include "editors/tables/frmWireDelete.h"
#include "model/CComponentTable.h"
#include "model/CPinTable.h"
#include "model/CSpliceTable.h"
#include "model/CWireTable.h"
#include "support/netlists.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace shelltest;

namespace {

class WireDelete : public apptest::AppTest {
protected:
    void TearDown() override
    {
        frmWireDelete::Release();
        AppTest::TearDown();
    }
    static QStringList Rows(const CTable& t, const std::vector<int>& columns) { return testsupport::JoinedRows(t, columns); }
};

}  // namespace

// Pins naming the wire keep their rows with "(none)", components keep theirs
// with the wire cell emptied, splice rows naming it go; rows of other wires
// stay as they were.
TEST_F(WireDelete, AllEntriesOfTheWireLeaveEveryTableThatNamesIt)
{
    NewProgram("Wires.tvf");
    showMainWindow();
    CNetList& m = *modGlobals::g().MainNetlist;
    testsupport::SetRows(*m.WireTable, {{"W7", "", ""}, {"W8", "", ""}});
    testsupport::SetRows(*m.PinTable, {{"J1", "1", "W8"}, {"J1", "2", "W7"}});
    testsupport::SetRows(*m.SpliceTable, {{1, "W8"}, {1, "W7"}});
    testsupport::SetRows(*m.ComponentTable,
                         {{"RESISTOR", 1, "W8", "W7", 100, 5, 5, 15}, {"RESISTOR", 2, "W7", "W8", 100, 5, 5, 15}});
    trigger("ID_Wires");
    auto* wires = dynamic_cast<TableEditorTemplate*>(m.WireTable->TableForm.get());
    ASSERT_NE(wires, nullptr);
    wires->TDBGrid1->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_Down);
    ASSERT_EQ(wires->grid().bookmark(), 2);

    QString told;
    WhenShown<frmWireDelete>([&told](frmWireDelete& d) {
        QTest::mouseClick(d.optMulti, Qt::LeftButton, {}, QPoint(6, d.optMulti->height() / 2));
        EXPECT_TRUE(d.optMulti->isChecked());
        told = d.lblMulti->isVisible() ? d.lblMulti->text() : QString();
        d.OKButton->click();
    });
    Press(Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(told, "Pins and components naming the wire keep their rows without it (a pin's wire becomes "
                    "\"(none)\", a component's wire cell is emptied); splice rows naming it are deleted.");
    EXPECT_EQ(Rows(*m.WireTable, {0}), QStringList{"W7"});
    EXPECT_EQ(Rows(*m.PinTable, {CPinTable::colWire}), (QStringList{"(none)", "W7"}));
    EXPECT_EQ(Rows(*m.SpliceTable, {CSpliceTable::colWire}), QStringList{"W7"});
    EXPECT_EQ(Rows(*m.ComponentTable, {CComponentTable::colWire1, CComponentTable::colWire2}),
              (QStringList{"|W7", "W7|"}));
    EXPECT_TRUE(modGlobals::g().DataChanged);
}
