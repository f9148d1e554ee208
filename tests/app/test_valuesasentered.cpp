// A value is stored only as the user could have typed it into its cell: a
// number as its column's keys type it (digits, one "." where decimals are), a
// text in the column's letter case, without what its keys refuse, and the
// column's rule holds before any window's own check. Each road a value takes
// into a cell (Replace, the row clipboard's text from outside, text the mouse
// brings into the cell editor, the detail dialogs) refuses what the keys would
// not have typed, by name, the user left where the value was entered; what is
// taken comes back from the saved program as it was stored.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/tables/frmConnectorDetail.h"
#include "model/CConnectorTable.h"
#include "model/CParamList.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "support/netlists.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

const QString kNoNumber = QStringLiteral("Numeric value must be Entered!");

QString Holds(const QString& named)
{
    return QStringLiteral("Entered data holds %1, which can not be entered here!").arg(named);
}

class ValuesAsEntered : public apptest::InMainWindowFrame<> {
protected:
    void SetUp() override
    {
        InMainWindowFrame::SetUp();
        NewProgram("Typed.tvf");
        showMainWindow();
        UseTheRealClipboard();
    }

    TableEditorTemplate* Window(qint16 table) const
    {
        return dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->GetTable(table)->TableForm.get());
    }
    TableEditorTemplate* Open(const char* tool, qint16 table)
    {
        trigger(tool);
        TableEditorTemplate* w = Window(table);
        EXPECT_NE(w, nullptr);
        if (w) ClickCell(w, 0, 0);
        return w;
    }
    static void ClickCell(TableEditorTemplate* w, int row, int col)
    {
        TableGridView* v = w->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, col)).center(),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    // The cell editor's line box (an editable list's own), or the grid.
    static QWidget* Editor(TableEditorTemplate* w)
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* list = qobject_cast<QComboBox*>(editor)) return list->lineEdit();
        return editor;
    }
    // The cell editor of the current cell opened by a key and emptied again
    // (Backspace), as the mouse finds it before a drop.
    QLineEdit* EmptyEditor(TableEditorTemplate* w)
    {
        Type("0");
        Press(Qt::Key_Backspace);
        auto* box = qobject_cast<QLineEdit*>(Editor(w));
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_EQ(box->text(), "");
        }
        return box;
    }
    // The sequence window open on a sequence of one line, END.
    TableEditorTemplate* OpenSequenceOfEnd()
    {
        CSequenceTable& sequence = *modGlobals::g().MainNetlist->SequenceTable;
        sequence.ReDimGrid(1, sequence.gridColumns);
        sequence.AddRecord_v1(1, 1, "END", "", "", "0", 10, 0);
        modGlobals::SetDataChanged(true);
        return Open("ID_Sequence", tblSequence);
    }
    // Ctrl+H on the cell (row, col), the texts typed into the dialog's boxes,
    // a click on Replace; the dialog then closes.
    void Replace(TableEditorTemplate* w, int row, int col, const QString& find, const QString& replaceWith)
    {
        ClickCell(w, row, col);
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        for (QLineEdit* box : {d->txtFind, d->txtReplace}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, box == d->txtFind ? find : replaceWith);
        }
        d->Timer1_Timer();
        prompts().shown.clear();
        QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
        QApplication::processEvents();
        d->close();
        delete d;
        QApplication::processEvents();
        QApplication::setActiveWindow(main.get());
    }
    QString FirstShown() { return prompts().shown.isEmpty() ? QString() : prompts().shown.first().text; }
    static QStringList Column(qint16 table, int col)
    {
        QStringList out;
        const RowStore& rows = modGlobals::g().MainNetlist->GetTable(table)->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) out << legacy::ToText(rows.Value(r, col));
        return out;
    }
    static QString RowText(qint16 table, const QStringList& values)
    {
        QStringList data{rowclipboard::Marker, QString::number(table), QString::number(values.size())};
        return rowclipboard::ToClipboardText(data + values + QStringList{QString(), QString()});
    }
    // Edit > Paste on the add-new row of w with the clipboard holding text
    // (Paste is enabled by a copy of row 1 first).
    void PasteOnAddNewRow(TableEditorTemplate* w, const QString& text)
    {
        QHeaderView* h = w->TDBGrid1->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(4, h->sectionViewportPosition(0) + 4),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
        trigger("ID_Copy");
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        QApplication::clipboard()->setText(text);
        prompts().shown.clear();
        trigger("ID_Paste");
    }
    static void Connectors(std::initializer_list<QVariantList> rows)
    {
        testsupport::SetRows(*modGlobals::g().MainNetlist->ConnectorTable, rows);
        modGlobals::SetDataChanged(true);
    }
};

// A text that reads as a number elsewhere ("1,5", "2.5" in a column of whole
// numbers, "&H10", "1e2") is no number its keys type: Replace refuses it by
// the character its keys refuse, and so is text the mouse drops into the cell
// editor, as it comes in; rows from the clipboard's row text are refused when
// the cell is stored.
// The connector keeps its 4 pins, never 15, 2, 16 or 100; a test current of
// 0.50 never becomes 5.
TEST_F(ValuesAsEntered, TextThatReadsAsAnotherNumberIsRefusedOnEveryRoad)
{
    Connectors({{"J1", 4, 0, 0, 0, ""}});
    TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
    ASSERT_NE(w, nullptr);
    const struct {
        QString value;
        QString refused;  // the character Replace names
    } cases[] = {{"1,5", "\",\""}, {"2.5", "\".\""}, {"&H10", "\"&\""}, {"1e2", "\"e\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Replace(w, 0, CConnectorTable::colNumPins, "4", c.value);
        EXPECT_EQ(FirstShown(), Holds(c.refused));
        EXPECT_EQ(Column(tblConnector, CConnectorTable::colNumPins), QStringList{"4"});
        w->SendEscape();

        PasteOnAddNewRow(w, RowText(tblConnector, {"J7", c.value, "", "", "", ""}));
        EXPECT_EQ(FirstShown(), kNoNumber);
        EXPECT_TRUE(modGlobals::g().EditInProgress) << "the row waits for the user";
        w->SendEscape();
        EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), QStringList{"J1"});

        // The mouse drops the text into the cell editor of a new row's pins.
        Press(Qt::Key_End, Qt::ControlModifier);
        Type("J8");
        Press(Qt::Key_Tab);
        QLineEdit* box = EmptyEditor(w);
        ASSERT_NE(box, nullptr);
        prompts().shown.clear();
        Drop(box, c.value);
        QApplication::processEvents();
        EXPECT_EQ(FirstShown(), Holds(c.refused));
        EXPECT_EQ(w->grid().text(), "");
        EXPECT_EQ(w->grid().col(), CConnectorTable::colNumPins) << "the user stays in the cell";
        EXPECT_NE(w->TDBGrid1->cellEditor(), nullptr);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), QStringList{"J1"});
    }

    CTestParameterTable& parameters = *modGlobals::g().MainNetlist->TestParameterTable;
    parameters.AddRecord_v1(1, 0, 5.0, 0.5, 1.0, 1.0, 0, 0);
    TableEditorTemplate* p = Open("ID_TestParameters", tblTestParameter);
    ASSERT_NE(p, nullptr);
    Replace(p, 0, 2, "0.5", "0,5");
    EXPECT_EQ(FirstShown(), Holds("\",\""));
    EXPECT_EQ(legacy::ToText(parameters.gridarray.Value(1, 2)), "0.5");
    p->SendEscape();

    SaveCloseReopen();
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colNumPins), QStringList{"4"});
    EXPECT_EQ(legacy::ToText(modGlobals::g().MainNetlist->TestParameterTable->gridarray.Value(1, 2)), "0.5");
}

// "0,5" typed into a test parameter: its keys refuse the comma, and what the
// cell keeps ("05") is kept as the number 5, as the saved file gives it back.
TEST_F(ValuesAsEntered, ADecimalTypedIsKeptAsTheNumberASaveGivesBack)
{
    CTestParameterTable& parameters = *modGlobals::g().MainNetlist->TestParameterTable;
    parameters.AddRecord_v1(1, 0, 3.0, 0.5, 1.0, 1.0, 0, 0);
    TableEditorTemplate* p = Open("ID_TestParameters", tblTestParameter);
    ASSERT_NE(p, nullptr);
    ClickCell(p, 0, 1);
    ASSERT_NE(EmptyEditor(p), nullptr);
    Type("0,5");
    EXPECT_EQ(p->grid().text(), "05");
    Press(Qt::Key_Down);
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    const QVariant stored = parameters.gridarray.Value(1, 1);
    EXPECT_EQ(stored, QVariant(5.0));
    EXPECT_EQ(legacy::ToText(stored), "5");

    SaveCloseReopen();
    EXPECT_EQ(legacy::ToText(modGlobals::g().MainNetlist->TestParameterTable->gridarray.Value(1, 1)), "5");
}

// Add New Connector, opened by a connector the pin row names, takes its Pins
// as its keys type them: "1,5" pasted into the box is refused when OK is
// pressed, the dialog stays open, and no connector of 15 pins is added.
TEST_F(ValuesAsEntered, AddNewConnectorTakesOnlyANumberItsKeysType)
{
    TableEditorTemplate* pins = Open("ID_Pins", tblPin);
    ASSERT_NE(pins, nullptr);
    Press(Qt::Key_End, Qt::ControlModifier);
    Type("J9");
    bool stayed = false;
    QString pasted;
    QStringList shown;
    WhenShown<frmConnectorDetail>([&](frmConnectorDetail& d) {
        QApplication::clipboard()->setText("1,5");
        QLineEdit* box = d.txtDataBox[CConnectorTable::colNumPins];
        box->setFocus();
        box->selectAll();
        // The paste key as a keyboard gives it (its text the control code).
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
        QApplication::processEvents();
        pasted = box->text();
        prompts().shown.clear();
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        QApplication::processEvents();
        for (const auto& m : prompts().shown) shown << m.text;
        stayed = d.isVisible();
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
    });
    ASSERT_NE(Editor(pins), nullptr);
    QTest::keyClick(Editor(pins), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(pasted, "1,5");
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& text : shown) EXPECT_EQ(text, kNoNumber);
    // Back in the pin row, the user gives it up.
    for (int i = 0; i < 2; ++i) {
        QWidget* keys = Editor(pins) ? Editor(pins) : static_cast<QWidget*>(pins->TDBGrid1);
        QTest::keyClick(keys, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(modGlobals::g().MainNetlist->ConnectorTable->RowCount(), 0);
}

// The sequence's command column has its rule where it is stored, before the
// window's own check: Replace "END" by "A B" is refused by the blank, and so
// is the same text the mouse drops into the cell, as it comes in; line 1
// stays "END".
TEST_F(ValuesAsEntered, TheSequencesCommandMeetsItsColumnsRule)
{
    TableEditorTemplate* w = OpenSequenceOfEnd();
    ASSERT_NE(w, nullptr);
    Replace(w, 0, 1, "END", "A B");
    EXPECT_EQ(FirstShown(), Holds("a blank"));
    EXPECT_EQ(SequenceLines(), QStringList{"1 END"});
    w->SendEscape();

    ClickCell(w, 0, 1);
    Type("E");
    ASSERT_NE(Editor(w), nullptr);
    const QString typed = w->grid().text();
    prompts().shown.clear();
    Drop(Editor(w), "A B");
    QApplication::processEvents();
    EXPECT_EQ(FirstShown(), Holds("a blank"));
    EXPECT_EQ(w->grid().text(), typed);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    SaveCloseReopen();
    EXPECT_EQ(SequenceLines(), QStringList{"1 END"});
}

// With "Use UPPER CASE Only" on, a text comes in as capitals whatever its
// road, as its keys type it: Replace, text the mouse drops into the cell and
// the cell editor's context menu's Paste.
TEST_F(ValuesAsEntered, UpperCaseOnlyHoldsOnEveryRoad)
{
    modGlobals::g().ParamList->SetVal("UpperCase", 1);
    Connectors({{"J1", 4, 0, 0, 0, ""}});
    TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
    ASSERT_NE(w, nullptr);
    Replace(w, 0, CConnectorTable::colConnector, "J1", "j5");
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), QStringList{"J5"});

    ClickCell(w, 0, 0);
    Press(Qt::Key_End, Qt::ControlModifier);
    QLineEdit* box = EmptyEditor(w);
    ASSERT_NE(box, nullptr);
    Drop(box, "j6");
    QApplication::processEvents();
    EXPECT_EQ(w->grid().text(), "J6");
    Press(Qt::Key_Tab);
    Type("2");
    Press(Qt::Key_Down);
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), (QStringList{"J5", "J6"}));

    // The cell editor's context menu pastes as the keys type.
    Press(Qt::Key_End, Qt::ControlModifier);
    box = EmptyEditor(w);
    ASSERT_NE(box, nullptr);
    QApplication::clipboard()->setText("j7");
    const auto [menu, paste] = ContextMenuPaste(box);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    menu->close();
    QApplication::processEvents();
    // The keys are the box's again once its menu has gone.
    QApplication::setActiveWindow(main.get());
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->grid().text(), "J7");
    Press(Qt::Key_Tab);
    Type("3");
    Press(Qt::Key_Down);
    const QStringList typed{"J5", "J6", "J7"};
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), typed);
    SaveCloseReopen();
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), typed);
}

// With "Use UPPER CASE Only" on, the sequence's command column takes a
// letter into its capital as every other column does, an accented one too:
// the dropped "zoë" comes in as "ZOË".
TEST_F(ValuesAsEntered, UpperCaseOnlyPutsEveryLetterOfASequenceCommandIntoItsCapital)
{
    modGlobals::g().ParamList->SetVal("UpperCase", 1);
    TableEditorTemplate* w = OpenSequenceOfEnd();
    ASSERT_NE(w, nullptr);
    ClickCell(w, 0, 1);
    QLineEdit* box = EmptyEditor(w);
    ASSERT_NE(box, nullptr);
    Drop(box, QStringLiteral("zo\u00EB"));
    QApplication::processEvents();
    EXPECT_EQ(w->grid().text(), QStringLiteral("ZO\u00CB"));
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(SequenceLines(), QStringList{"1 END"});
}

// Text the mouse or an input method brings into an open cell (the cell
// editor's context menu's Paste, a drop, an input method's text; a
// middle-click paste of the selection takes the same road where the
// platform has one) is put in as the paste key puts it: "1,5" in an open Pins
// Qty cell is refused at once, naming the "," as Ctrl+V does, and the cell
// keeps "3" with the user in it; "12" is taken where it was put.
TEST_F(ValuesAsEntered, TextTheMouseOrAnInputMethodBringsIntoACellIsPutInAsThePasteKeyPutsIt)
{
    Connectors({{"J1", 4, 0, 0, 0, ""}});
    TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
    ASSERT_NE(w, nullptr);
    // The Pins Qty cell of J1 opened by a key: it holds "3", the cursor at
    // its end.
    const auto openPins = [&]() -> QLineEdit* {
        ClickCell(w, 0, CConnectorTable::colNumPins);
        Type("3");
        auto* box = qobject_cast<QLineEdit*>(Editor(w));
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_EQ(box->text(), "3");
        }
        return box;
    };
    const auto bringIn = [&](const std::string& road, QLineEdit* box, const QString& text) {
        if (road == "paste key") {
            QApplication::clipboard()->setText(text);
            Press(Qt::Key_V, Qt::ControlModifier);
        } else if (road == "context menu") {
            QApplication::clipboard()->setText(text);
            const auto [menu, paste] = ContextMenuPaste(box);
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(paste, nullptr);
            ASSERT_TRUE(paste->isEnabled());
            paste->trigger();
            menu->close();
            QApplication::processEvents();
            QApplication::setActiveWindow(main.get());
            box->setFocus();
        } else if (road == "drop") {
            Drop(box, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
        }
        QApplication::processEvents();
    };
    for (const std::string road : {"paste key", "context menu", "drop", "input method"}) {
        SCOPED_TRACE(road);
        QLineEdit* box = openPins();
        ASSERT_NE(box, nullptr);
        prompts().shown.clear();
        bringIn(road, box, "1,5");
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), Holds("\",\""));
        EXPECT_EQ(w->grid().text(), "3");
        EXPECT_EQ(w->grid().col(), CConnectorTable::colNumPins);
        ASSERT_NE(Editor(w), nullptr);
        EXPECT_EQ(qobject_cast<QLineEdit*>(Editor(w))->text(), "3");
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        EXPECT_EQ(Column(tblConnector, CConnectorTable::colNumPins), QStringList{"4"});

        // A number its keys type goes in where the road put it.
        box = openPins();
        ASSERT_NE(box, nullptr);
        box->setCursorPosition(road == "drop" ? 0 : 1);
        prompts().shown.clear();
        bringIn(road, box, "12");
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        const QString taken = w->grid().text();
        EXPECT_TRUE(taken == "312" || taken == "123") << taken.toStdString();
        EXPECT_EQ(qobject_cast<QLineEdit*>(Editor(w))->text(), taken);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
    SaveCloseReopen();
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colNumPins), QStringList{"4"});
}

// A message typed with blanks around it is stored without them, as the
// program file gives it back: what is saved is what comes back, and a Save
// after reopening has nothing new to write.
TEST_F(ValuesAsEntered, AMessageIsStoredAsItComesBack)
{
    TableEditorTemplate* w = Open("ID_Messages", tblMessage);
    ASSERT_NE(w, nullptr);
    Press(Qt::Key_End, Qt::ControlModifier);
    Type("5");
    Press(Qt::Key_Tab);
    Type("  Insert  harness  ");
    Press(Qt::Key_Down);
    EXPECT_EQ(Messages(), QStringList{"Insert  harness"});
    SaveCloseReopen();
    EXPECT_EQ(Messages(), QStringList{"Insert  harness"});
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

// A number in rows pasted from the row clipboard ("007", "01") is stored as
// the number it is, as a typed one is and as the saved program gives it
// back: the window shows what a reopened program shows.
TEST_F(ValuesAsEntered, ANumberInAPastedRowIsStoredAsItComesBack)
{
    Connectors({{"J1", 4, 0, 0, 0, ""}});
    testsupport::SetRows(*modGlobals::g().MainNetlist->MessageTable, {{1, "FIRST"}});
    const struct {
        const char* tool;
        qint16 table;
        QStringList pasted;
        int col;
        QStringList stored;  // the column after the paste
    } cases[] = {
        {"ID_Messages", tblMessage, {"007", "SEVEN"}, 0, {"1", "7"}},
        {"ID_Connectors", tblConnector, {"J7", "007", "01", "", "", ""}, CConnectorTable::colNumPins, {"4", "7"}},
        {"ID_Connectors", tblConnector, {"J8", "2", "01", "", "", ""}, CConnectorTable::colNumSwitches,
         {"0", "1", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.join(' ').toStdString());
        TableEditorTemplate* w = Open(c.tool, c.table);
        ASSERT_NE(w, nullptr);
        PasteOnAddNewRow(w, RowText(c.table, c.pasted));
        EXPECT_TRUE(prompts().shown.isEmpty()) << FirstShown().toStdString();
        EXPECT_EQ(Column(c.table, c.col), c.stored);
    }

    const QStringList messages = Column(tblMessage, 0), pins = Column(tblConnector, CConnectorTable::colNumPins),
                      switches = Column(tblConnector, CConnectorTable::colNumSwitches);
    SaveCloseReopen();
    EXPECT_EQ(Column(tblMessage, 0), messages);
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colNumPins), pins);
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colNumSwitches), switches);
}

}  // namespace
