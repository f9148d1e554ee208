// The environment every test program runs in: headless, with home a
// temporary HOME and configuration folder, and Qt's test mode for standard
// paths, so that no test touches the real user's settings or folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

inline void UseTemporaryHome(const QTemporaryDir& home)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toLocal8Bit());
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
}

// Each test starts with a HOME of its own: what one test leaves in the user's
// settings (a window's place and size, a layout, a default) never reaches
// the next, whatever order the tests run in.
class HomePerTest : public ::testing::EmptyTestEventListener {
public:
    explicit HomePerTest(const QTemporaryDir& programHome) : programHome_(programHome) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = std::make_unique<QTemporaryDir>();
        UseTemporaryHome(home_->isValid() ? *home_ : programHome_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        UseTemporaryHome(programHome_);
        home_.reset();
    }

private:
    const QTemporaryDir& programHome_;
    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace testsupport
