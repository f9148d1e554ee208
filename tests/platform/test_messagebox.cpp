// A message box shows its whole title: the box is widened for titles longer
// than its text and buttons need.
#include "platform/ports.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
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
