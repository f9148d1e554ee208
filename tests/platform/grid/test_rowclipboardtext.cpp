// The text form of copied rows on the system clipboard.
#include "platform/grid/RowClipboardText.h"

#include <gtest/gtest.h>

namespace {

TEST(RowClipboardText, MessageRowsGiveTheExactClipboardText)
{
    // The list is the marker, the table index 9, the count 4, the four values and two empty
    // closing elements. Joined with ~, those two give the ~~ at the end.
    const QStringList data{"$CopyData", "9", "4", "10", "START", "11", "END", "", ""};
    EXPECT_EQ(rowclipboard::ToClipboardText(data), "$CopyData~9~4~10~START~11~END~~");
    const auto back = rowclipboard::FromClipboardText("$CopyData~9~4~10~START~11~END~~");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tableIndex, 9);
    EXPECT_EQ(back->values, (QStringList{"10", "START", "11", "END"}));
    EXPECT_EQ(rowclipboard::ToCopyData(*back), data);
}

TEST(RowClipboardText, ValuesHoldingTheSeparatorSurviveAndOthersKeepTheirText)
{
    // The last value is empty and sits directly before the two empty closing elements, so only the
    // count of 6 shows that it is a value.
    const QStringList values{"12", "A~B", "~", "100%", "50% ~ off", ""};
    QStringList data{"$CopyData", "9", QString::number(values.size())};
    data += values;
    data << "" << "";
    const QString text = rowclipboard::ToClipboardText(data);
    // Only the start is compared: how a ~ inside a value is written is left open, as long as the
    // values come back unchanged.
    EXPECT_TRUE(text.startsWith("$CopyData~9~6~12~")) << qPrintable(text);
    EXPECT_TRUE(text.contains("~100%~")) << "a value without ~ keeps its text";
    const auto back = rowclipboard::FromClipboardText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->values, values);
}

// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct Malformed {
    const char* name;
    const char* text;
};

class RowClipboardMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(RowClipboardMalformed, IsRefused) { EXPECT_FALSE(rowclipboard::FromClipboardText(GetParam().text)); }

// The count must match the values exactly: with four present, both 6 and 2 are refused.
// 99999999999 does not fit a 32-bit int, so its conversion has to fail rather than wrap.
INSTANTIATE_TEST_SUITE_P(Texts, RowClipboardMalformed,
                         ::testing::Values(Malformed{"claims_more_values", "$CopyData~9~6~10~START~11~END~~"},
                                           Malformed{"claims_fewer_values", "$CopyData~9~2~10~START~11~END~~"},
                                           Malformed{"count_not_a_number", "$CopyData~9~x~10~START~~"},
                                           Malformed{"negative_count", "$CopyData~9~-2~~"},
                                           Malformed{"table_not_a_number", "$CopyData~M~2~10~START~~"},
                                           Malformed{"closing_elements_missing", "$CopyData~9~2~10~START"},
                                           Malformed{"huge_count", "$CopyData~9~99999999999~~"},
                                           Malformed{"no_marker", "hello~9~0~~"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowClipboardText, OnlyTheMarkerMakesCopiedRows)
{
    // Only the marker is looked at, so this text passes although its count "x" is no number. In
    // the next line the marker runs on into another letter and does not count.
    EXPECT_TRUE(rowclipboard::IsCopyDataText("$CopyData~9~x"));
    EXPECT_FALSE(rowclipboard::IsCopyDataText("$CopyDatax~9"));
    EXPECT_FALSE(rowclipboard::IsCopyDataText("plain text"));
}

}  // namespace
