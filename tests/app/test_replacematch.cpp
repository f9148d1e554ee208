// Replace in the Find and Replace dialog (Ctrl+H) writes the replacement into
// the current cell, whatever it holds: the match the last Find Next showed or
// any cell the user chose (a cell that does not read the text sought, exactly
// as Find Next matches it, included: it used to change nothing and say
// nothing), then goes on to the next match.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CMessageTable.h"
#include "platform/grid/TableGridView.h"
#include "support/netlists.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct ReplaceCase {
    const char* name;
    const char* current;  // the text of the cell the cursor is on
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceDialog : public apptest::AppTest {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        AppTest::TearDown();
    }
    void ClickReplace()
    {
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        d->Timer1_Timer();
        ASSERT_TRUE(d->cmdReplace->isEnabled());
        QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new program whose messages are the rows, its Messages window with
    // the cursor on the first message, and Find and Replace opened over it
    // by its key (Ctrl+H), the keys in the Find box.
    void OpenOnMessages(std::initializer_list<QVariantList> rows)
    {
        NewProgram("Keys.tvf");
        showMainWindow();
        CMessageTable& messages = *modGlobals::g().MainNetlist->MessageTable;
        testsupport::SetRows(messages, rows);
        trigger("ID_Messages");
        window_ = dynamic_cast<TableEditorTemplate*>(messages.TableForm.get());
        ASSERT_NE(window_, nullptr);
        window_->Refresh();
        TableGridView* v = window_->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
        QApplication::processEvents();
        ASSERT_EQ(window_->grid().bookmark(), 1);

        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_EQ(QApplication::focusWidget(), d->txtFind);
        QApplication::processEvents();  // the box selects its text on the focus
    }
    static QStringList Texts(const CTable& t)
    {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << legacy::ToText(t.gridarray.Value(r, 1));
        return out;
    }

    TableEditorTemplate* window_ = nullptr;
};

class ReplaceMatch : public ReplaceDialog, public ::testing::WithParamInterface<ReplaceCase> {};

}  // namespace

TEST_P(ReplaceMatch, WritesOverTheCurrentCellWhateverItHolds)
{
    const ReplaceCase& c = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Replace.tvf");
    showMainWindow();
    CMessageTable& messages = *g.MainNetlist->MessageTable;
    testsupport::SetRows(messages, {{1, c.current}, {2, "ABC"}});
    trigger("ID_Messages");
    auto* w = dynamic_cast<TableEditorTemplate*>(messages.TableForm.get());
    ASSERT_NE(w, nullptr);
    w->Refresh();
    ASSERT_FALSE(g.DataChanged);

    // The cursor clicked onto the first message's text.
    TableGridView* v = w->TDBGrid1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
    QApplication::processEvents();
    ASSERT_EQ(w->grid().bookmark(), 1);
    ASSERT_EQ(w->grid().col(), 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    QTest::keyClicks(d->txtFind, "ABC");
    QTest::keyClicks(d->txtReplace, "ZZ");
    prompts().shown.clear();

    ClickReplace();
    EXPECT_EQ(Texts(messages), (QStringList{"ZZ", "ABC"}));
    EXPECT_TRUE(g.DataChanged);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    // On to the next match.
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), 1);

    // There, Replace writes too.
    ClickReplace();
    EXPECT_EQ(Texts(messages), (QStringList{"ZZ", "ZZ"}));
    EXPECT_TRUE(g.DataChanged);
}

INSTANTIATE_TEST_SUITE_P(Replace, ReplaceMatch,
                         ::testing::Values(ReplaceCase{"OtherText", "hello"}, ReplaceCase{"OtherCase", "abc"},
                                           ReplaceCase{"TrailingBlank", "ABC "},
                                           ReplaceCase{"InsideLongerText", "XABC"},
                                           ReplaceCase{"TheTextSought", "ABC"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog's access keys are its own: Alt+N finds the next match, Alt+R
// replaces and Alt+C closes the dialog; none opens a menu of the main
// window behind it (Alt+N is also the Netlist Tables menu's key there), and
// an Alt+letter that none of them takes types nothing into the box.
TEST_F(ReplaceDialog, AccessKeysWorkTheDialogNotTheMainWindowsMenus)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnMessages({{1, "hello"}, {2, "ABC"}}));
    TableEditorTemplate* w = window_;
    frmFindReplace* d = frmFindReplace::instance();
    CMessageTable& messages = *modGlobals::g().MainNetlist->MessageTable;
    Type("ABC");
    Press(Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(d->txtFind->text(), "ABC");
    d->Timer1_Timer();

    Press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_EQ(d->txtFind->text(), "ABC");

    d->txtReplace->setFocus();
    QApplication::processEvents();
    Type("ZZ");
    d->Timer1_Timer();
    Press(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Texts(messages), (QStringList{"hello", "ZZ"}));
    EXPECT_EQ(d->txtReplace->text(), "ZZ");

    Press(Qt::Key_C, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(!frmFindReplace::instance() || !frmFindReplace::instance()->isVisible());
}

// Return on a focused button of the dialog presses that button: on Cancel it
// closes the dialog and finds nothing, where it used to find the next match
// (Find Next is the default button); in the box it still finds.
TEST_F(ReplaceDialog, ReturnPressesTheFocusedButton)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnMessages({{1, "hello"}, {2, "ABC"}, {3, "ABC"}}));
    TableEditorTemplate* w = window_;
    frmFindReplace* d = frmFindReplace::instance();
    Type("ABC");
    d->Timer1_Timer();
    Press(Qt::Key_Return);
    EXPECT_EQ(w->grid().bookmark(), 2);

    QApplication::setActiveWindow(d);
    d->cmdCancel->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), d->cmdCancel);
    Press(Qt::Key_Return);
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_TRUE(!frmFindReplace::instance() || !frmFindReplace::instance()->isVisible());
}
