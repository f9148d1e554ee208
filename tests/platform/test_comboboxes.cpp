// An editable box keeps its text on the keys its line takes as taking an
// inline completion, whatever the selection: a key that types nothing never
// puts another entry in the box.
#include "platform/comboboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

TEST(EditableBox, KeysThatTypeNothingKeepItsText)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* shown;  // the box's text, whole selected
        const char* typed;  // typed after the text is set ("" types nothing)
        const char* kept;
    } cases[] = {
        {"F4 on the whole text", Qt::Key_F4, Qt::NoModifier, "/dev/ttyUSB0", "", "/dev/ttyUSB0"},
        {"Ctrl+F4 on the whole text", Qt::Key_F4, Qt::ControlModifier, "/dev/ttyUSB0", "", "/dev/ttyUSB0"},
        {"Return on the whole text", Qt::Key_Return, Qt::NoModifier, "/dev/ttyUSB0", "", "/dev/ttyUSB0"},
        {"Enter on the whole text", Qt::Key_Enter, Qt::KeypadModifier, "/dev/ttyUSB0", "", "/dev/ttyUSB0"},
        // A text that is no entry, though entries begin with it.
        {"Ctrl+F4 on a text entries begin", Qt::Key_F4, Qt::ControlModifier, "/dev/tty", "", "/dev/tty"},
        {"Shift+F4 on a text entries begin", Qt::Key_F4, Qt::ShiftModifier, "/dev/tty", "", "/dev/tty"},
        {"Return on a text entries begin", Qt::Key_Return, Qt::NoModifier, "/dev/ttyU", "", "/dev/ttyU"},
        // A completion proposed for typed keys is still taken.
        {"Return on a proposed completion", Qt::Key_Return, Qt::NoModifier, "/dev/ttyUSB0", "/dev/ttyU",
         "/dev/ttyUSB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        box.setEditable(true);
        box.setInsertPolicy(QComboBox::NoInsert);
        box.addItems({"/dev/ttyS0", "/dev/ttyUSB0"});
        comboboxes::KeepTextOnCompletionKeys(&box);
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        box.setEditText(QString::fromLatin1(c.shown));
        box.lineEdit()->selectAll();
        if (*c.typed) QTest::keyClicks(box.lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(&box, c.key, c.mods);
        QApplication::processEvents();
        EXPECT_EQ(box.currentText(), c.kept);
        box.hidePopup();
    }
}

// A wheel turned over an editable box moves from the entry its line shows,
// whatever entry was chosen last; a text that is no entry stands before the
// first. Each notch chooses the entry it comes to (activated).
TEST(EditableBox, TheWheelMovesFromTheEntryItsLineShows)
{
    const struct {
        const char* name;
        const char* shown;
        int notches;  // < 0: towards the user (down the list)
        const char* chosen;
        int activations;
    } cases[] = {
        {"down from the shown entry", "GREEN", -1, "BLUE", 1},
        {"up from the shown entry", "GREEN", 1, "RED", 1},
        {"two down", "RED", -2, "BLUE", 2},
        {"up from the first", "(none)", 1, "(none)", 0},
        {"down from the last", "BLUE", -1, "BLUE", 0},
        {"down from no entry", "PURPLE", -1, "(none)", 1},
        {"up from no entry", "PURPLE", 1, "PURPLE", 0},
        {"letter case aside", "green", -1, "BLUE", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        box.setEditable(true);
        box.setInsertPolicy(QComboBox::NoInsert);
        box.addItems({"(none)", "RED", "GREEN", "BLUE"});
        comboboxes::WheelFromShownEntry(&box);
        box.show();
        // The list stands on its first entry; the line shows another text.
        box.setEditText(QString::fromLatin1(c.shown));
        int activations = 0;
        QObject::connect(&box, &QComboBox::activated, [&](int) { ++activations; });
        for (int n = 0; n < std::abs(c.notches); ++n) {
            // The line passes the wheel on to its box, as a window system's
            // wheel goes from the widget under the pointer to its parents.
            QLineEdit* line = box.lineEdit();
            const QPointF at = line->rect().center();
            QWheelEvent onLine(at, line->mapToGlobal(at), QPoint(), QPoint(0, c.notches < 0 ? -120 : 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(line, &onLine);
            ASSERT_FALSE(onLine.isAccepted());
            const QPointF onBox = line->mapToParent(at);
            QWheelEvent passed(onBox, box.mapToGlobal(onBox), QPoint(), QPoint(0, c.notches < 0 ? -120 : 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&box, &passed);
        }
        EXPECT_EQ(box.currentText(), c.chosen);
        EXPECT_EQ(activations, c.activations);
    }
}
