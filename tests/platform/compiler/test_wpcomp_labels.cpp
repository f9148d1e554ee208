// The label files of the compiler: the label messages each raises, the ids
// it refuses, and the labels the image keeps.
#include "wpcomp_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace wpcomptest;

namespace {

// write puts the text under the same name, LBL.EJF, in the test's own directory, so a second call
// in one test replaces the first file. The QFile is closed when write returns, which flushes the
// text before LoadLabelFile opens the path.
class Labels : public Compile {
protected:
    QString write(const QByteArray& text)
    {
        QString path = dir.filePath("LBL.EJF");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

TEST_F(Labels, RaisesLabelMessageForEachLabel)
{
    // One text mixes a comment row, an empty row, leading blanks, a tab after the id and a CRLF
    // ending. Three labels and no error mean that none of these counts as a malformed row.
    QString path = write("# part label\n80 PART 123\n\n  81\tREV A  \r\n99 LAST\n");
    comp.Reset();
    QSignalSpy spy(&comp, &WPComp::LabelMessage);
    EXPECT_EQ(comp.LoadLabelFile(1, path), 3);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toInt(), 80);
    EXPECT_EQ(spy[0][1].toString(), "PART 123");
    EXPECT_EQ(spy[1][1].toString(), "REV A");
    EXPECT_EQ(comp.ErrorCount(), 0);
}

TEST_F(Labels, ReportsIdsOutsideTheKindAndMoreThanTwenty)
{
    QByteArray text = "100 WRONG KIND\nX no id\n";
    // The loop adds 22 rows. With "100" in the first slot, 80 to 98 fill slots 2 to 20, which
    // gives the 19 loaded labels. Then 99, 100 and 101 arrive as labels 21 to 23 and raise one
    // error each.
    for (int i = 80; i < 102; ++i) text += QByteArray::number(i) + " L\n";
    QString path = write(text);
    comp.Reset();
    QSignalSpy spy(&comp, &WPComp::LabelMessage);
    EXPECT_EQ(comp.LoadLabelFile(1, path), 19);  // 80..99 less the 20th label slot taken by "100"
    EXPECT_TRUE(anyLineContains("Label file LBL.EJF row 1: label id 100 is outside 80 to 99"));
    EXPECT_TRUE(anyLineContains("row 2: \"X no id\" does not begin with a label id"));
    EXPECT_TRUE(anyLineContains("more than 20 label messages"));
    EXPECT_EQ(comp.ErrorCount(), 1 + 1 + 3);  // range, malformed, labels 21 to 23
    for (const auto& args : spy) {
        EXPECT_GE(args[0].toInt(), 80);
        EXPECT_LE(args[0].toInt(), 99);
    }
}

TEST_F(Labels, SecondKindUsesItsOwnRange)
{
    // 100 and 119 are accepted for kind 2, while 80, valid for kind 1, is refused here.
    QString path = write("100 A\n119 B\n80 C\n");
    comp.Reset();
    EXPECT_EQ(comp.LoadLabelFile(2, path), 2);
    EXPECT_EQ(comp.ErrorCount(), 1);
}

TEST_F(Labels, MissingFileIsAnError)
{
    QString path = dir.filePath("NONE.EJF");
    comp.Reset();
    EXPECT_EQ(comp.LoadLabelFile(1, path), -1);
    EXPECT_EQ(comp.ErrorCount(), 1);
}

TEST_F(Labels, LoadedLabelsGoIntoTheImage)
{
    QString path = write("80 PART\n");
    comp.setProgramName("PROG");
    comp.setOutputDirectory(dir.path());
    comp.setLogMask(0);
    comp.Reset();
    comp.LoadLabelFile(1, path);
    comp.LoadLabelFile(1, path);  // a second PLABEL row with the same file
    // The image is read after EndNetlist, so an empty netlist is opened and closed to get one.
    comp.BeginNetlist();
    comp.EndNetlist();
    // The repeated load adds nothing: the image holds kind 1, id 80 and the text once.
    EXPECT_EQ(comp.LastImage().labels, (std::vector<ai::Label>{{1, 80, "PART"}}));
}

}  // namespace
