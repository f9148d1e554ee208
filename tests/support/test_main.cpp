// The main of every test program: a headless QApplication, a temporary HOME
// and configuration folder (a fresh one for each test), and Qt's test mode
// for standard paths, so that no test touches the real user's settings or
// folders, nor the settings another test left.
#include "support/testhome.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    testsupport::UseTemporaryHome(home);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::HomePerTest(home));
    return RUN_ALL_TESTS();
}
