// The manual netlists' window keeps every manual netlist the sequence names:
// neither retyping its last row's name, nor Clear Table, nor a Delete of
// several rows takes it away; Rename stays the way to rename one.
#include "app_fixture.h"
#include "core/SettingsServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CCodeTable.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "support/netlists.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace shelltest;

namespace {

class ManualNetlists : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }
    // File > Settings, "Allow Manual Netlist Tab", OK: the manual netlists'
    // tab with its window, which has the focus.
    TableEditorTemplate* MakeManualNetlists()
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<frmSettings*>(w);
                if (!d || !d->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                d->chkManualNet->setChecked(true);
                d->cmdOK->click();
                return;
            }
        });
        timer->start();
        trigger("ID_Settings");
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        if (!manual) return nullptr;
        code = manual->CodeTable.get();
        return dynamic_cast<TableEditorTemplate*>(code->TableForm.get());
    }
    QStringList Names() const
    {
        QStringList out;
        for (int r = 1; r <= code->RowCount(); ++r) out << legacy::ToText(code->gridarray.Value(r, 0));
        return out;
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, mods);
        QApplication::processEvents();
    }
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, *k);
            QApplication::processEvents();
        }
    }
    // A click on a row's selector (Ctrl adds it to the rows selected).
    void ClickRowSelector(TableEditorTemplate* w, int bookmark, Qt::KeyboardModifiers mods = {})
    {
        QHeaderView* h = w->TDBGrid1->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(4, h->sectionViewportPosition(bookmark - 1) + h->sectionSize(bookmark - 1) / 2),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    static QString GuardText(const QString& name)
    {
        return "All occurrences of '" + name + "' in the Sequence Table must be \r\nremoved before deleting '" + name +
               "'.";
    }
    CTable* code = nullptr;
};

}  // namespace

TEST_F(ManualNetlists, TheSequenceKeepsEveryManualNetlistItNames)
{
    auto& g = modGlobals::g();
    NewProgram("Manual.tvf");
    showMainWindow();
    TableEditorTemplate* w = MakeManualNetlists();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    showMainWindow();  // active again after the dialog
    testsupport::SetRows(*code, {{"A", "NET"}, {"B", "NET"}, {"B", "RESM"}});
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "TEST", "A"}, {2, "TEST", "B"}});
    w->Refresh();
    w->TDBGrid1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w->grid().bookmark(), 1);
    ASSERT_EQ(w->grid().col(), 0);

    // The only row of A retyped: refused, the old name back in the cell.
    prompts().shown.clear();
    Type("C");
    Press(Qt::Key_Tab);
    EXPECT_EQ(prompts().lastText(), GuardText("A"));
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(w->grid().text(), "A");
    Press(Qt::Key_Tab);
    EXPECT_EQ(w->grid().col(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "B"}));

    // One of two rows of B may take another name.
    ASSERT_EQ(w->grid().bookmark(), 2);
    Press(Qt::Key_Left);
    ASSERT_EQ(w->grid().col(), 0);
    prompts().shown.clear();
    Type("D");
    Press(Qt::Key_Tab);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    Press(Qt::Key_Up);
    EXPECT_EQ(Names(), (QStringList{"A", "D", "B"}));

    // Clear Table: refused before its question.
    prompts().shown.clear();
    trigger("ID_ClearTable");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), GuardText("A"));
    EXPECT_EQ(Names(), (QStringList{"A", "D", "B"}));

    // A Delete of several rows checks each: the last row of B goes with them.
    ClickRowSelector(w, 2);
    ClickRowSelector(w, 3, Qt::ControlModifier);
    ASSERT_EQ(w->grid().selectedBookmarks(), (QList<int>{2, 3}));
    prompts().shown.clear();
    trigger("ID_DeleteLine");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), GuardText("B"));
    EXPECT_EQ(Names(), (QStringList{"A", "D", "B"}));

    // With the sequence naming none of them, Clear asks and empties the table.
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "TEST", "MAIN"}});
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_ClearTable");
    EXPECT_EQ(prompts().lastText(), "Clear MANUAL NETLISTS Table?");
    EXPECT_TRUE(Names().isEmpty());
}
