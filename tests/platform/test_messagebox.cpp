// A message box shows its whole title: the box is widened for titles longer
// than its text and buttons need.
#include "platform/ports.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <gtest/gtest.h>

TEST(MessageBoxTitle, TheBoxIsAsWideAsItsTitle)
{
    for (const char* title : {"Editing in Process", "TAVO 6.0", "Feature Code Naming Violation"}) {
        QMessageBox box;
        box.setText(QStringLiteral("x"));
        box.setWindowTitle(QString::fromLatin1(title));
        box.setStandardButtons(QMessageBox::Ok);
        ports::WidenForTitle(box);
        box.show();
        QApplication::processEvents();
        const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
        EXPECT_GE(box.width(), titleWidth + ports::TitleFrameAllowance) << title;
    }
}

// A text taller than the screen scrolls inside the box: the whole box, its
// OK button with it, lies on the screen, and the text is all there.
TEST(MessageBoxText, ATextTallerThanTheScreenScrollsAndTheButtonsStayOnIt)
{
    QStringList lines{QStringLiteral("After ten messages for a table, its further refused rows are listed here:")};
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("  Line %1 of the PID file (section [components]) is not imported: the value -%1 is "
                                "refused: Number must be Greater Than or Equal To 1!")
                     .arg(i);
    QMessageBox box;
    box.setText(lines.join(QStringLiteral("\r\n")));
    box.setWindowTitle(QStringLiteral("TAVO 6.0"));
    box.setStandardButtons(QMessageBox::Ok);
    ports::WidenForTitle(box);
    ports::FitTextToScreen(box);
    box.show();
    QApplication::processEvents();
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE(box.height(), screen.height());
    EXPECT_LE(box.width(), screen.width());
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_LE(ok->mapTo(&box, QPoint(0, ok->height())).y(), box.height());
    EXPECT_EQ(box.text(), lines.join(QStringLiteral("\r\n")));

    // A short text stays as it was, without a scroll area.
    QMessageBox small;
    small.setText(QStringLiteral("File Exists, Overwrite?"));
    ports::FitTextToScreen(small);
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);
}
