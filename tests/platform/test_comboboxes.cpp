// An editable box keeps its text on the keys its line takes as taking an
// inline completion, whatever the selection: a key that types nothing never
// puts another entry in the box.
#include "platform/comboboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(EditableBox, KeysThatTypeNothingKeepItsText)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* typed;  // typed after the text is set ("" types nothing)
        const char* kept;
    } cases[] = {
        {"F4 on the whole text", Qt::Key_F4, Qt::NoModifier, "", "/dev/ttyUSB0"},
        {"Ctrl+F4 on the whole text", Qt::Key_F4, Qt::ControlModifier, "", "/dev/ttyUSB0"},
        {"Return on the whole text", Qt::Key_Return, Qt::NoModifier, "", "/dev/ttyUSB0"},
        {"Enter on the whole text", Qt::Key_Enter, Qt::KeypadModifier, "", "/dev/ttyUSB0"},
        // A completion proposed for typed keys is still taken.
        {"Return on a proposed completion", Qt::Key_Return, Qt::NoModifier, "/dev/ttyU", "/dev/ttyUSB0"},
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
        box.setEditText(QStringLiteral("/dev/ttyUSB0"));
        box.lineEdit()->selectAll();
        if (*c.typed) QTest::keyClicks(box.lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(&box, c.key, c.mods);
        QApplication::processEvents();
        EXPECT_EQ(box.currentText(), c.kept);
        box.hidePopup();
    }
}
