// "Add New Connector" and "Add New Wire" as the tables open them: the rows the
// settings hide, the checks that refuse OK, Escape as Cancel, and a missing
// wire added from the splices window.
#include "connectiontest.h"
#include "core/ButtonKeys.h"
#include "editors/frame/frmSpliceTable.h"
#include "editors/tables/frmConnectorDetail.h"
#include "editors/tables/frmWireDetail.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"
#include "model/CSwitchesTable.h"
#include "model/CWireTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class DetailDialogTest : public connectiontest::ConnectionTest {
protected:
    frmConnectorDetail& ConnectorDialog()
    {
        return dynamic_cast<frmConnectorDetail&>(*main->ConnectorTable->DetailForm);
    }
    frmWireDetail& WireDialog() { return dynamic_cast<frmWireDetail&>(*main->WireTable->DetailForm); }
};

TEST_F(DetailDialogTest, ConnectorDialogShowsTheRowsTheSettingsAskFor)
{
    struct Case {
        int switches, lamp, grid;
        int heightTwips;
        std::vector<bool> shown;  // fields 0 to 5
    };
    const Case cases[] = {
        {0, 0, 0, 2730 - 1440, {true, true, false, false, false, false}},
        {1, 1, 1, 2730, {true, true, true, true, true, true}},
        {0, 1, 0, 2730 - 720, {true, true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SetParam("Switches", c.switches);
        SetParam("LampPin", c.lamp);
        SetParam("GridLocation", c.grid);
        frmConnectorDetail& d = ConnectorDialog();
        QWidget* focused = nullptr;
        WhenShown([&] {
            focused = d.focusWidget();
            QTest::keyClick(d.txtDataBox[1], Qt::Key_Escape);
        });
        QString name = "J9";
        EXPECT_EQ(main->ConnectorTable->ShowDetail(name), 2) << "Escape is Cancel";
        EXPECT_EQ(main->ConnectorTable->RowCount(), 0);
        d.setTxtData(0, "J9");  // loads the dialog again, as ShowDetail does
        EXPECT_EQ(d.HeightTwips(), c.heightTwips);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(d.txtDataBox[size_t(i)]->isVisibleTo(&d), c.shown[size_t(i)]) << i;
        // Shown rows stand one below the other.
        int lastTop = d.txtDataBox[1]->y();
        for (int i = 2; i < 6; ++i) {
            if (!c.shown[size_t(i)]) continue;
            EXPECT_EQ(d.txtDataBox[size_t(i)]->y(), lastTop + 24) << i;
            lastTop = d.txtDataBox[size_t(i)]->y();
        }
        EXPECT_EQ(focused, d.txtDataBox[1]) << "the cursor starts in Pins";
        // Every label shows its whole text, left of its field; the buttons
        // stand right of the fields.
        for (int i = 0; i < 6; ++i) {
            if (!c.shown[size_t(i)]) continue;
            QLabel* l = d.lblData[size_t(i)];
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            if (i > 0) {
                EXPECT_LE(l->x() + l->width(), d.txtDataBox[size_t(i)]->x()) << i;
            }
            EXPECT_LE(d.txtDataBox[size_t(i)]->geometry().right(), d.cmdOK->x()) << i;
        }
        EXPECT_LE(d.cmdOK->geometry().right(), d.width());
        d.Unload();
    }
}

TEST_F(DetailDialogTest, ConnectorDialogRefusesOkWhileAFieldFails)
{
    SetParam("Switches", 1);
    AddRow(*main->ConnectorTable, {"J1", 10, 0, 0, 0, ""});
    frmConnectorDetail& d = ConnectorDialog();
    int attempts = 0;
    WhenShown([&] {
        d.txtDataBox[1]->setText("1000");  // above 999
        d.txtDataBox[2]->setText("2");
        d.cmdOK->click();
        ++attempts;
        EXPECT_TRUE(d.isVisible()) << "OK refused";
        EXPECT_EQ(d.ErrorField, 1);
        d.txtDataBox[1]->setText("007");
        d.txtDataBox[0]->setText("J1");  // already in the table
        d.cmdOK->click();
        ++attempts;
        EXPECT_TRUE(d.isVisible()) << "a duplicate name is refused";
        EXPECT_EQ(d.ErrorField, 0);
        d.txtDataBox[0]->setText("J9");
        d.cmdOK->click();
    });
    QString name = "J2";
    EXPECT_EQ(main->ConnectorTable->ShowDetail(name), 1);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(name, "J9");
    EXPECT_EQ(Column(*main->ConnectorTable, 0), (QStringList{"J1", "J9"}));
    EXPECT_EQ(Column(*main->ConnectorTable, 1).last(), "7") << "the field is stored formatted";
    EXPECT_EQ(Column(*main->SwitchesTable, 0), (QStringList{"J9", "J9"}));
    EXPECT_GE(ports.prompts->shown.size(), 2);
}

TEST_F(DetailDialogTest, ConnectorDialogFiltersKeysAndEnterMovesOn)
{
    frmConnectorDetail& d = ConnectorDialog();
    WhenShown([&] {
        QLineEdit* pins = d.txtDataBox[1];
        QTest::keyClicks(pins, "1x2");
        EXPECT_EQ(pins->text(), "12") << "a letter is refused in a number field";
        QTest::keyClick(pins, Qt::Key_Return);
        EXPECT_NE(d.focusWidget(), pins) << "Enter moves on";
        EXPECT_TRUE(d.isVisible()) << "Enter presses no button";
        d.txtDataBox[0]->setText("J9");
        d.cmdOK->click();
    });
    QString name = "J5";
    EXPECT_EQ(main->ConnectorTable->ShowDetail(name), 1);
    EXPECT_EQ(Column(*main->ConnectorTable, 1), QStringList{"12"});
}

// A key held with Ctrl types nothing into a box of either dialog: with "Use
// UPPER CASE Only" on, Ctrl+V pastes (never types a "V"), and Ctrl+A
// selects the box's text.
TEST_F(DetailDialogTest, AKeyHeldWithCtrlTypesNothing)
{
    SetParam("UpperCase", 1);
    frmConnectorDetail& c = ConnectorDialog();
    WhenShown([&] {
        QLineEdit* name = c.txtDataBox[0];
        name->setFocus();
        name->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("J1"));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), "J1");
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(name->selectedText(), "J1");
        c.txtDataBox[1]->setText("4");
        c.cmdOK->click();
    });
    QString connector = "J5";
    EXPECT_EQ(main->ConnectorTable->ShowDetail(connector), 1);
    EXPECT_EQ(Column(*main->ConnectorTable, 0), QStringList{"J1"});

    frmWireDetail& w = WireDialog();
    WhenShown([&] {
        w.txtData0->setFocus();
        w.txtData0->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("W3"));
        QTest::keyClick(w.txtData0, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.txtData0->text(), "W3");
        w.cmdOK->click();
    });
    QString wire = "W9";
    EXPECT_EQ(main->WireTable->ShowDetail(wire), 1);
    EXPECT_EQ(Column(*main->WireTable, 0), QStringList{"W3"});
}

// Return on the focused OK or Cancel of either dialog presses that button,
// as Space does (Return in a box moves on, as above).
TEST_F(DetailDialogTest, ReturnPressesTheFocusedButton)
{
    core::InstallReturnOnButtons();  // as the program does at its start
    auto press = [](QWidget& d, QPushButton* b, QPushButton* cancel) {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        if (d.isVisible()) cancel->click();  // the key did nothing: the dialog ends all the same
    };
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        frmConnectorDetail& c = ConnectorDialog();
        WhenShown([&] {
            c.txtDataBox[1]->setText("4");
            press(c, ok ? c.cmdOK : c.cmdCancel, c.cmdCancel);
        });
        QString name = ok ? "J7" : "J8";
        EXPECT_EQ(main->ConnectorTable->ShowDetail(name), ok ? 1 : 2);
        frmWireDetail& w = WireDialog();
        WhenShown([&] { press(w, ok ? w.cmdOK : w.cmdCancel, w.cmdCancel); });
        QString wire = ok ? "W7" : "W8";
        EXPECT_EQ(main->WireTable->ShowDetail(wire), ok ? 1 : 2);
    }
    EXPECT_EQ(Column(*main->ConnectorTable, 0), QStringList{"J7"});
    EXPECT_EQ(Column(*main->WireTable, 0), QStringList{"W7"});
}

TEST_F(DetailDialogTest, WireDialogChecksTheNameAndStoresTheColours)
{
    AddRow(*main->WireTable, {"W1", "RED", "(none)"});
    for (const char* c : {"BLACK", "BLUE", "RED"}) main->ColorTable->AddNewColor(c);
    frmWireDetail& d = WireDialog();
    WhenShown([&] {
        EXPECT_EQ(d.cboColor->currentText(), "(none)");
        EXPECT_EQ(d.cboColor->count(), 4) << "(none) and the three colours";
        d.txtData0->clear();
        d.txtData0->setFocus();
        QTest::keyClicks(d.txtData0, "W 1");
        EXPECT_EQ(d.txtData0->text(), "W1") << "the wire rule refuses the space";
        d.cboColor->setEditText("red");
        d.cmdOK->click();
        EXPECT_TRUE(d.isVisible()) << "W1 is already a wire";
        d.txtData0->setText("W2");
        d.cmdOK->click();
    });
    QString name = "W1";
    EXPECT_EQ(main->WireTable->ShowDetail(name), 1);
    EXPECT_EQ(name, "W2");
    EXPECT_EQ(Column(*main->WireTable, 0), (QStringList{"W1", "W2"}));
    EXPECT_EQ(Column(*main->WireTable, 1).last(), "RED") << "a known name takes the table's spelling";
    EXPECT_EQ(Column(*main->WireTable, 2).last(), "(none)");
    EXPECT_EQ(main->ColorTable->RowCount(), 3) << "no colour added";
}

TEST_F(DetailDialogTest, WireDialogSlashAndStarInAColourBox)
{
    for (const char* c : {"BLACK", "BLUE", "RED"}) main->ColorTable->AddNewColor(c);
    frmWireDetail& d = WireDialog();
    WhenShown([&] {
        QLineEdit* box = d.cboColor2->lineEdit();
        d.cboColor2->setEditText(QString());
        box->setFocus();
        QTest::keyClick(box, '/');
        EXPECT_EQ(d.cboColor2->currentText(), "/") << "an empty box gets the slash";
        QTest::keyClick(box, '/');
        EXPECT_EQ(d.cboColor2->currentText(), "/") << "never a second one";
        d.cboColor->setEditText("*9");
        EXPECT_FALSE(d.cboColor_Validate(d.cboColor));
        EXPECT_EQ(ports.prompts->lastText(), "Color not defined");
        EXPECT_EQ(d.cboColor->currentText(), "");
        d.cboColor->setEditText("*2");
        EXPECT_TRUE(d.cboColor_Validate(d.cboColor));
        EXPECT_EQ(d.cboColor->currentText(), "BLUE");
        d.cmdCancel->click();
    });
    QString name = "W5";
    EXPECT_EQ(main->WireTable->ShowDetail(name), 2);
    EXPECT_EQ(main->WireTable->RowCount(), 0);
}

// A colour pasted into a colour box that no wire's colour cell takes (a
// blank, too long) is refused by OK: the dialog stays with the focus in
// that box, and the wire is stored only once the box holds a colour.
TEST_F(DetailDialogTest, WireDialogRefusesAPastedColourItsColumnDoesNotTake)
{
    for (const char* c : {"BLACK", "BLUE", "RED"}) main->ColorTable->AddNewColor(c);
    frmWireDetail& d = WireDialog();
    for (const char* pasted : {"R X", "ABCDEFGHIJKLMN"}) {
        SCOPED_TRACE(pasted);
        const int wires = main->WireTable->RowCount();
        WhenShown([&] {
            for (QComboBox* box : {d.cboColor, d.cboColor2}) {
                SCOPED_TRACE(box->objectName().toStdString());
                QApplication::clipboard()->setText(QString::fromLatin1(pasted));
                box->lineEdit()->setFocus();
                box->lineEdit()->selectAll();
                QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
                ASSERT_EQ(box->currentText(), QString::fromLatin1(pasted));
                d.cmdOK->click();
                QApplication::processEvents();
                EXPECT_TRUE(d.isVisible()) << "OK refused";
                EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus()) << "the box takes the focus back";
                EXPECT_EQ(main->WireTable->RowCount(), wires);
                QApplication::clipboard()->setText(QStringLiteral("RED"));
                QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
                QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            }
            d.cmdOK->click();
            if (d.isVisible()) {
                ADD_FAILURE() << "OK refused " << d.cboColor->currentText().toStdString() << " / "
                              << d.cboColor2->currentText().toStdString();
                d.cmdCancel->click();
            }
        });
        QString name = QStringLiteral("W%1").arg(wires + 1);
        EXPECT_EQ(main->WireTable->ShowDetail(name), 1);
        ASSERT_EQ(main->WireTable->RowCount(), wires + 1);
        EXPECT_EQ(Column(*main->WireTable, 1).last(), "RED");
        EXPECT_EQ(Column(*main->WireTable, 2).last(), "RED");
    }
    EXPECT_EQ(main->ColorTable->RowCount(), 3) << "no colour added";
}

// A colour pasted into a colour box is taken as its keys would type it:
// in capitals while "Use UPPER CASE Only" is on, whether the question that
// adds it is answered OK or Cancel (which keeps the text), as the wire
// window's colour cells take a paste.
TEST_F(DetailDialogTest, WireDialogTakesAPastedColourAsItsKeysTypeIt)
{
    main->ColorTable->AddNewColor("RED");
    frmWireDetail& d = WireDialog();
    const struct {
        int upperCase;
        ports::Answer answer;
        const char* asked;
        const char* stored;
        int colours;
    } cases[] = {
        {1, ports::Answer::OK, "Add 'GRN' as a New Color?", "GRN", 2},
        {1, ports::Answer::Cancel, "Add 'YEL' as a New Color?", "YEL", 2},
        {0, ports::Answer::OK, "Add 'blu' as a New Color?", "blu", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetParam("UpperCase", c.upperCase);
        const int wires = main->WireTable->RowCount();
        WhenShown([&] {
            QComboBox* box = d.cboColor;
            QApplication::clipboard()->setText(QString::fromLatin1(c.stored).toLower());
            box->lineEdit()->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            ports.prompts->shown.clear();
            ports.prompts->answers.enqueue(c.answer);
            d.cmdOK->click();
            EXPECT_EQ(ports.prompts->lastText().toStdString(), c.asked);
            if (d.isVisible()) d.cmdCancel->click();
        });
        QString name = QStringLiteral("W%1").arg(wires + 1);
        EXPECT_EQ(main->WireTable->ShowDetail(name), 1);
        ASSERT_EQ(main->WireTable->RowCount(), wires + 1);
        EXPECT_EQ(Column(*main->WireTable, 1).last().toStdString(), c.stored);
        EXPECT_EQ(main->ColorTable->RowCount(), c.colours);
    }
}

// "red" kept in the base box after Cancel to its question, then "RED" added
// as a new colour through the stripe box, both checked by OK: the wire
// names the one colour as the colour table writes it, in both cells.
TEST_F(DetailDialogTest, WireDialogNamesAColourTheOtherBoxAddedAsTheTableWritesIt)
{
    frmWireDetail& d = WireDialog();
    WhenShown([&] {
        d.cboColor->setEditText(QStringLiteral("red"));
        d.cboColor2->setEditText(QStringLiteral("RED"));
        ports.prompts->shown.clear();
        ports.prompts->answers.enqueue(ports::Answer::Cancel);
        ports.prompts->answers.enqueue(ports::Answer::OK);
        d.cmdOK->click();
        if (d.isVisible()) d.cmdCancel->click();
    });
    QString name = QStringLiteral("W1");
    EXPECT_EQ(main->WireTable->ShowDetail(name), 1);
    EXPECT_EQ(ports.prompts->shown.size(), 2);
    ASSERT_EQ(main->WireTable->RowCount(), 1);
    EXPECT_EQ(Column(*main->WireTable, 1).last().toStdString(), "RED");
    EXPECT_EQ(Column(*main->WireTable, 2).last().toStdString(), "RED");
    EXPECT_EQ(main->ColorTable->RowCount(), 1);
}

// No colour typed into a colour box as files write it (0, "---") is no
// colour: OK stores "(none)" and asks nothing about a colour "0" or "---".
TEST_F(DetailDialogTest, WireDialogTakesNoColourWrittenAsAFileWritesIt)
{
    main->ColorTable->AddNewColor("RED");
    frmWireDetail& d = WireDialog();
    WhenShown([&] {
        d.cboColor->setEditText(QStringLiteral("0"));
        d.cboColor2->setEditText(QStringLiteral("---"));
        ports.prompts->shown.clear();
        for (int i = 0; i < 2; ++i) ports.prompts->answers.enqueue(ports::Answer::OK);
        d.cmdOK->click();
        if (d.isVisible()) d.cmdCancel->click();
    });
    QString name = QStringLiteral("W1");
    EXPECT_EQ(main->WireTable->ShowDetail(name), 1);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    ASSERT_EQ(main->WireTable->RowCount(), 1);
    EXPECT_EQ(Column(*main->WireTable, 1).last().toStdString(), "(none)");
    EXPECT_EQ(Column(*main->WireTable, 2).last().toStdString(), "(none)");
    EXPECT_EQ(main->ColorTable->RowCount(), 1);
}

TEST_F(DetailDialogTest, SplicesWindowAddsAMissingWireThroughTheDialog)
{
    auto* splices = WindowOf<frmSpliceTable>(*main->SpliceTable);
    ASSERT_NE(splices, nullptr);
    AddRow(*main->WireTable, {"W1", "(none)", "(none)"});
    AddRow(*main->SpliceTable, {1, "W1"});
    splices->grid().reopen(1);
    frmWireDetail& d = WireDialog();
    WhenShown([&] {
        EXPECT_EQ(d.txtData0->text(), "W7");
        d.txtData0->setText("W8");  // the user names it differently
        d.cmdOK->click();
    });
    Type(*splices, 1, 1, "W7");
    ASSERT_TRUE(splices->grid().moveTo(2, 0));
    EXPECT_EQ(Column(*main->WireTable, 0), (QStringList{"W1", "W8"}));
    EXPECT_EQ(Column(*main->SpliceTable, 1), QStringList{"W8"}) << "the cell takes the stored name";
}

}  // namespace
