// A stored row the user edits meets the rules between rows as a new row
// typed does: a pin row moved to a connector whose pins are all used, by
// typing over its Connector cell or by Replace, is refused when the row is
// left, and the table keeps what it held.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CPinTable.h"
#include "platform/grid/TableGridView.h"
#include "support/netlists.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace {

enum class Edit { Typed, Replaced };

void PrintTo(Edit e, std::ostream* os) { *os << (e == Edit::Typed ? "Typed" : "Replaced"); }

class EditedPinRow : public apptest::AppTest, public ::testing::WithParamInterface<Edit> {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        AppTest::TearDown();
    }
};

}  // namespace

TEST_P(EditedPinRow, MovedToAConnectorWithNoFreePinIsRefused)
{
    NewProgram("Pins.tvf");
    showMainWindow();
    CNetList& m = *modGlobals::g().MainNetlist;
    testsupport::SetRows(*m.ConnectorTable, {{"J1", 2, 0, 0, 0, ""}, {"J2", 4, 0, 0, 0, ""}});
    testsupport::SetRows(*m.WireTable, {{"W1", "(none)", "(none)"}, {"W2", "(none)", "(none)"}, {"W3", "(none)", "(none)"}});
    testsupport::SetRows(*m.PinTable, {{"J1", "1", "W1"}, {"J1", "2", "W2"}, {"J2", "3", "W3"}});
    trigger("ID_Pins");
    auto* w = dynamic_cast<TableEditorTemplate*>(m.PinTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    w->Refresh();
    TableGridView* v = w->TDBGrid1;
    // Row 3's Connector cell made current, as a click makes it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(2, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(w->grid().bookmark(), 3);
    ASSERT_EQ(w->grid().col(), 0);
    if (GetParam() == Edit::Typed) {
        Press(Qt::Key_F2);
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Backspace);
        Type("J1");
        Press(Qt::Key_Tab);
    } else {
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->txtFind->setText("J2");
        d->txtReplace->setText("J1");
        d->Timer1_Timer();
        // The current cell reads "J2": Replace writes "J1" there and stores
        // the row.
        prompts().shown.clear();
        QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
        QApplication::processEvents();
    }
    if (GetParam() == Edit::Typed) {
        ASSERT_TRUE(w->EditPending());
        prompts().shown.clear();
        // The row left: the check of the row refuses it.
        Press(Qt::Key_Up);
    }
    ASSERT_FALSE(prompts().shown.isEmpty()) << "the row was stored without a word";
    EXPECT_EQ(prompts().shown.front().title, "TAVO Error - 20");
    EXPECT_EQ(testsupport::JoinedRows(m.PinTable->gridarray, 3), (QStringList{"J1|1|W1", "J1|2|W2", "J2|3|W3"}));
}

INSTANTIATE_TEST_SUITE_P(ByEveryRoad, EditedPinRow, ::testing::Values(Edit::Typed, Edit::Replaced),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             return std::string(info.param == Edit::Typed ? "Typed" : "Replaced");
                         });
