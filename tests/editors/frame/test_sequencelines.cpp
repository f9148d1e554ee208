// The frame's insert calling its window's hook once per inserted row.
#include "frametestsupport.h"

#include <gtest/gtest.h>

namespace {

// A window that counts the frame's calls of its insert hooks.
class CountingWindow : public frmMessageTable {
public:
    using frmMessageTable::frmMessageTable;
    void AfterRowInserted(int b) override { inserted << b; }
    void BeforeInsertedRowRemoved(int b) override { removed << b; }
    QList<int> inserted, removed;
};

class InsertHooks : public frametest::FrameTest {};

TEST_F(InsertHooks, AnInsertedRowRunsTheHookOnceAndItsRemovalOnce)
{
    frametest::AddMessage(*table, 1, "ONE");
    frametest::AddMessage(*table, 2, "TWO");
    CountingWindow window(*table);
    window.grid().reopen(2);
    window.TDBGrid1_GotFocus();
    window.cmdInsert_Click();
    EXPECT_EQ(window.inserted, (QList<int>{2}));
    EXPECT_EQ(table->gridarray.RowCount(), 3);
    window.SendEscape();
    EXPECT_EQ(window.removed, (QList<int>{2}));
    EXPECT_EQ(table->gridarray.RowCount(), 2);
}

}  // namespace
