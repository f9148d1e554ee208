// The feature-code list file of the Select Feature Codes dialog, and the
// codes the dialog offers and appends.
#include "model/modGlobals.h"
#include "support/fakeports.h"
#include "support/qtprinters.h"
#include "zev/FeatureCodeSelection.h"
#include "zev/ZevLists.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FeatureCodeList, ItemsEndAtCommasAndLineEnds)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"A12\r\nB7\n", {"A12", "B7"}},
        {"A12,B7", {"A12", "B7"}},                                // a comma line gives two
        {"  A12  ,\tB7 \r\n", {"A12", "B7"}},                     // blanks around an unquoted item go
        {"\"X,Y\",Z", {"X,Y", "Z"}},                              // a comma in quotes belongs to the item
        {"\" Q \" , R", {" Q ", "R"}},                            // quoted blanks stay
        {"\"OPEN", {"OPEN"}},                                     // an unclosed quote runs to the end
        {"\n\n,,", {}},
        {"", {}},
    };
    for (const auto& [text, items] : cases) EXPECT_EQ(zev::ParseFeatureCodeList(text), items) << text;
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        zev::lists().FeatureCodeList = {"A12,H1,H2", "BARE", "B7,H3", "A12,H9", "C 1,H1"};
    }
    void TearDown() override { modGlobals::ResetState(); }
    testsupport::FakePorts ports;
};

TEST_F(Selection, OnlyCodesWithNetlistsAreOfferedAndWholeEntriesAppended)
{
    EXPECT_EQ(zev::OfferedFeatureCodes(), (QStringList{"A12", "B7", "A12", "C 1"}));
    zev::lists().SelectedFeatureCodes = {"OLD,H1"};
    zev::AppendSelectedFeatureCodes({"B7", "A12", "a12", "BARE"});
    // After what it held; the first entry of a name; exact names only.
    EXPECT_EQ(zev::lists().SelectedFeatureCodes, (QStringList{"OLD,H1", "B7,H3", "A12,H1,H2"}));
}

TEST_F(Selection, ListFileIsReadOrReportedUnreadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("codes.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"C 1\" , B7\r\nUNKNOWN\r\n  a12 \r\n");
    f.close();
    const std::optional<QStringList> items = zev::ReadFeatureCodeList(path);
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (QStringList{"C 1", "B7", "UNKNOWN", "a12"}));
    EXPECT_TRUE(ports.prompts->shown.isEmpty());

    EXPECT_FALSE(zev::ReadFeatureCodeList(dir.filePath("missing.txt")));
    EXPECT_EQ(ports.prompts->lastText(), "'" + dir.filePath("missing.txt") + "' could not be read.");
    EXPECT_EQ(ports.prompts->lastTitle(), ports::applicationTitle());
    EXPECT_FALSE(zev::ReadFeatureCodeList(dir.path()));  // a folder is no list file
}

// After the UTF-8 mark the file is UTF-8 text without the mark; bytes that
// are no UTF-8 then are said so, and no list is read.
TEST_F(Selection, AListFileBeginningWithTheUtf8MarkIsReadAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("codes.txt");
    const auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write("\xEF\xBB\xBF" "A12\r\nGr\xC3\xBC" "n\r\n");
    std::optional<QStringList> items = zev::ReadFeatureCodeList(path);
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (QStringList{"A12", QString::fromUtf8("Grün")}));
    EXPECT_EQ(zev::UnmatchedFeatureCodes(*items), QStringList{QString::fromUtf8("Grün")});
    write("\xEF\xBB\xBF" "B7");
    items = zev::ReadFeatureCodeList(path);
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, QStringList{"B7"});
    EXPECT_TRUE(zev::UnmatchedFeatureCodes(*items).isEmpty());
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
    write("\xEF\xBB\xBF" "A\xFF");
    EXPECT_FALSE(zev::ReadFeatureCodeList(path));
    EXPECT_EQ(ports.prompts->lastText(), "'" + path + "' is no UTF-8 text, as its first bytes say.");
}

}  // namespace
