// No colour through a save and a reopen: the wire and group colour cells
// left "(none)" are stored as 0 and shown as "(none)" again, in the cell and
// in its editor, while the store keeps the 0.
#include "app_fixture.h"
#include "support/qtprinters.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"
#include "model/CGroupTable.h"
#include "model/CWireTable.h"
#include "platform/grid/TableGridView.h"
#include "support/netlists.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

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

TEST_F(NoColour, StoredAsZeroAndShownAsNoneAfterAReopen)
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
        // Stored as 0, shown as no colour, like the add-new row's cells.
        EXPECT_EQ(legacy::ToText(c.table->gridarray.Value(1, c.stripe)), "0") << c.tool;
        EXPECT_EQ(Shown(w, 1, c.base), c.baseShown) << c.tool;
        EXPECT_EQ(Shown(w, 1, c.stripe), "(none)") << c.tool;
        // The cell's editor opens with the text the cell shows; leaving it
        // unchanged keeps the stored 0.
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->grid().moveTo(1, c.stripe));
        Press(Qt::Key_F2);
        EXPECT_EQ(EditorText(w), "(none)") << c.tool;
        Press(Qt::Key_Escape);
        EXPECT_EQ(legacy::ToText(c.table->gridarray.Value(1, c.stripe)), "0") << c.tool;
        EXPECT_EQ(Shown(w, 1, c.stripe), "(none)") << c.tool;
    }
    EXPECT_FALSE(g.DataChanged);
}
