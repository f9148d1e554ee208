// The sequence's message lines show the texts of their messages whatever
// road changes the Messages table: the lines follow at once (while the
// Messages window keeps the keys), the Sequence window entered afterwards
// finds nothing to change, and a save reads back what the lines showed.
#include "app_fixture.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/frame/frmMessageTable.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CMessageTable.h"
#include "model/CSequenceTable.h"
#include "platform/grid/RowClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace shelltest;

namespace {

class SequenceMessages : public apptest::AppTest {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        AppTest::TearDown();
    }
    static CNetList& Main() { return *modGlobals::g().MainNetlist; }
    // A saved program of messages 1 and 2 and the lines MESSAGE 1, MESSAGE 2,
    // BEEP and MESSAGE 3 (no such message yet), opened again with the Sequence window docked and the
    // Messages window on top, its cursor on message 1's text.
    frmMessageTable* OpenWithMessageLines()
    {
        NewProgram("Lines.tvf");
        CMessageTable& m = *Main().MessageTable;
        m.ReDimGrid(2, m.gridColumns);
        m.AddRecord_v1(1, 1, "INSERT HARNESS", 0, 0);
        m.AddRecord_v1(2, 2, "REMOVE HARNESS", 0, 0);
        CSequenceTable& s = *Main().SequenceTable;
        s.ReDimGrid(4, s.gridColumns);
        s.AddRecord_v1(1, 1, "MESSAGE", "1", "", "1", 0, 0);
        s.AddRecord_v1(2, 2, "MESSAGE", "2", "", "1", 0, 0);
        s.AddRecord_v1(3, 3, "BEEP", "", "", "1", 0, 0);
        s.AddRecord_v1(4, 4, "MESSAGE", "3", "", "1", 0, 0);
        modGlobals::SetDataChanged(true);
        SaveCloseReopen();
        shell::InstallMainWindowFrame(*main);
        showMainWindow();
        trigger("ID_Sequence");
        trigger("ID_Messages");
        auto* w = dynamic_cast<frmMessageTable*>(Main().MessageTable->TableForm.get());
        if (!w) return nullptr;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        w->grid().moveTo(1, 1);
        return w;
    }
    // The descriptions of the lines as stored and as the Sequence window shows
    // them (they must agree).
    static QStringList Descriptions()
    {
        QStringList stored;
        const RowStore& rows = Main().SequenceTable->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) stored << legacy::ToText(rows.Value(r, 3));
        EXPECT_EQ(Shown(*Main().SequenceTable, 3), stored);
        return stored;
    }
    // Entering the Sequence window changes nothing, and a save reads back
    // the descriptions the lines showed.
    void EnteringAndSavingChangeNothing(const QStringList& expected)
    {
        auto* seq = dynamic_cast<frmSequenceTable*>(Main().SequenceTable->TableForm.get());
        ASSERT_NE(seq, nullptr);
        const quint64 before = Main().SequenceTable->gridarray.Revision();
        seq->TDBGrid1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(Main().SequenceTable->gridarray.Revision(), before);
        SaveCloseReopen();
        QStringList read;
        const RowStore& rows = Main().SequenceTable->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) read << legacy::ToText(rows.Value(r, 3));
        EXPECT_EQ(read, expected);
    }
};

}  // namespace

// Typed over, a line deleted, rows pasted, the table cleared: each road of
// the Messages window.
TEST_F(SequenceMessages, MessageLinesFollowEveryChangeOfTheMessagesWindow)
{
    UseTheRealClipboard();
    const struct {
        const char* road;
        std::function<void(frmMessageTable&)> act;
        QStringList expected;
    } roads[] = {
        {"a text typed over, the row left",
         [this](frmMessageTable& w) {
             w.grid().moveTo(1, 1);
             Type("PLEASE INSERT");
             Press(Qt::Key_Down);
         },
         {"PLEASE INSERT", "REMOVE HARNESS", "Sound Beeper", ""}},
        {"Delete Line",
         [this](frmMessageTable& w) {
             ClickRowSelector(&w, 1);
             prompts().answers.enqueue(ports::Answer::OK);
             trigger("ID_DeleteLine");
         },
         {"", "REMOVE HARNESS", "Sound Beeper", ""}},
        {"Clear Table",
         [this](frmMessageTable&) {
             prompts().answers.enqueue(ports::Answer::OK);
             trigger("ID_ClearTable");
         },
         {"", "", "Sound Beeper", ""}},
        {"rows pasted",
         [this](frmMessageTable& w) {
             // A row copied here, then one of another program's copied.
             ClickRowSelector(&w, 2);
             trigger("ID_Copy");
             QApplication::clipboard()->setText(
                 rowclipboard::ToClipboardText({rowclipboard::Marker, "9", "2", "3", "THIRD TEXT", "", ""}));
             w.TDBGrid1->setFocus();
             Press(Qt::Key_End, Qt::ControlModifier);
             trigger("ID_Paste");
         },
         {"INSERT HARNESS", "REMOVE HARNESS", "Sound Beeper", "THIRD TEXT"}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        frmMessageTable* w = OpenWithMessageLines();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(Descriptions(), (QStringList{"INSERT HARNESS", "REMOVE HARNESS", "Sound Beeper", ""}));
        road.act(*w);
        const QStringList& expected = road.expected;
        EXPECT_EQ(Descriptions(), expected);
        EnteringAndSavingChangeNothing(expected);
    }
}
