// A toolbar layout that cannot be written whole leaves the saved one as it was.
#include "platform/savefile.h"
#include "platform/toolbars/ToolbarLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace toolbars;

namespace {

TEST(ToolbarLayoutSave, AFailedWriteOrCommitKeepsTheSavedLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TAVO.atb");
    ASSERT_TRUE(saveLayout(path, defaultLayout()));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();

    ToolbarLayout changed = defaultLayout();
    changed.find("Netlist")->visible = false;
    for (int failing : {1, 2}) {  // the write, the commit
        SCOPED_TRACE(failing);
        savefile::testing::FailOperation(failing);
        EXPECT_FALSE(saveLayout(path, changed));
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), saved);
    }
    savefile::testing::FailOperation(0);
    EXPECT_TRUE(saveLayout(path, changed));
}

}  // namespace
