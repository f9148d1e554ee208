#include "platform/rowstore.h"

#include <gtest/gtest.h>

TEST(RowStore, NewStoreIsEmptyWithRowsFromOne)
{
    RowStore s;
    s.ReDim(1, 0, 0, 3);
    EXPECT_EQ(s.LowerBound(1), 1);
    EXPECT_EQ(s.UpperBound(1), 0);
    EXPECT_EQ(s.RowCount(), 0);
    EXPECT_EQ(s.ColumnCount(), 4);
    EXPECT_THROW(s.Value(1, 0), RowStoreError);
}

TEST(RowStore, ReDimKeepsCellsInsideBothBounds)
{
    RowStore s;
    s.ReDim(1, 3, 0, 2);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c <= 2; ++c) s.SetValue(r, c, r * 10 + c);
    s.ReDim(1, 2, 0, 3);  // fewer rows, one more column
    EXPECT_EQ(s.Value(2, 2).toInt(), 22);
    EXPECT_FALSE(s.Value(2, 3).isValid());
    EXPECT_THROW(s.Value(3, 0), RowStoreError);
    s.ReDim(1, 4, 0, 1);  // more rows, fewer columns
    EXPECT_EQ(s.Value(1, 1).toInt(), 11);
    EXPECT_FALSE(s.Value(4, 0).isValid());
    EXPECT_THROW(s.Value(1, 2), RowStoreError);
}

TEST(RowStore, EmptyNullAndEmptyTextStayApart)
{
    RowStore s;
    s.ReDim(1, 1, 0, 2);
    s.SetValue(1, 1, QVariant::fromValue(nullptr));
    s.SetValue(1, 2, QString(""));
    EXPECT_FALSE(s.Value(1, 0).isValid());
    EXPECT_TRUE(s.Value(1, 1).isValid());
    EXPECT_EQ(s.Value(1, 1).metaType(), QMetaType::fromType<std::nullptr_t>());
    EXPECT_EQ(s.Value(1, 2).typeId(), QMetaType::QString);
}

TEST(RowStore, InsertAndDeleteShiftRows)
{
    RowStore s;
    s.ReDim(1, 3, 0, 1);
    for (int r = 1; r <= 3; ++r) s.SetValue(r, 0, r);
    s.InsertRow(2);
    ASSERT_EQ(s.RowCount(), 4);
    EXPECT_EQ(s.Value(1, 0).toInt(), 1);
    EXPECT_FALSE(s.Value(2, 0).isValid());
    EXPECT_EQ(s.Value(3, 0).toInt(), 2);
    s.InsertRow(5);  // append
    EXPECT_EQ(s.RowCount(), 5);
    s.DeleteRow(1);
    EXPECT_EQ(s.RowCount(), 4);
    EXPECT_FALSE(s.Value(1, 0).isValid());
    EXPECT_EQ(s.Value(3, 0).toInt(), 3);
    EXPECT_THROW(s.DeleteRow(5), RowStoreError);
    EXPECT_THROW(s.InsertRow(7), RowStoreError);
}
