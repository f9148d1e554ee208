// The serial-port probe of the program settings dialog, against a
// pseudo-terminal, a plain file and a name no system lists. The suite keeps
// the name it had among the download tests, where the probe was tested first.
#include "settings/modCOMPortAPI.h"
#include "model/modGlobals.h"
#include "platform/seriallink/PtyPair.h"
#include "support/fakeports.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        ASSERT_TRUE(dir.isValid());
    }

    QString writeBin(const QByteArray& bytes, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    testsupport::FakePorts fakePorts;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DownloadTest, ComPortExistsOnlyForListedSerialPorts)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    EXPECT_FALSE(modCOMPortAPI::ComPortExists(pty.slaveName()));
    EXPECT_FALSE(modCOMPortAPI::ComPortExists(pty.slavePath()));
    EXPECT_FALSE(modCOMPortAPI::ComPortExists("ttyNOSUCHPORT77"));
    EXPECT_FALSE(modCOMPortAPI::ComPortExists(writeBin("x", "ttyFILE")));
    EXPECT_FALSE(modCOMPortAPI::ComPortExists(""));
    for (const QString& name : modCOMPortAPI::ComPortNames()) EXPECT_TRUE(modCOMPortAPI::ComPortExists(name)) << name.toStdString();
}
