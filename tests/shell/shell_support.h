// Shared by the shell's tests: a fresh state, fresh screen pieces, scripted
// prompts and a temporary folder for every test.
#pragma once

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/settingsstore.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/ProgramFileShell.h"
#include "core/CommandRegistry.h"
#include "shell/FileOps.h"
#include "shell/ShellUi.h"
#include "shell/modNetlistTabs.h"
#include "support/fakeports.h"
#include "zev/ZevLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace shelltest {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        shell::resetUi();
        // The tabs kept without a tab bar window start empty: no tab another
        // test added is still there.
        shell::installTabStrip(nullptr);
        shell::resetFileOps();
        commands::clearHandlers();
        programfile::installShell(nullptr);
        ports_ = std::make_unique<testsupport::FakePorts>();
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override
    {
        commands::clearHandlers();
        shell::resetFileOps();
        shell::resetUi();
        modGlobals::ResetState();
        ports_.reset();
    }

    testsupport::ScriptedPrompts& prompts() { return *ports_->prompts; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // The main window's and the tab bar's tool collections, without windows.
    void UseBareTools()
    {
        main_ = std::make_unique<toolbars::ToolCollection>();
        netlist_ = std::make_unique<toolbars::ToolCollection>(nullptr, toolbars::netlistTableToolIds());
        shell::ui().MainToolbars = main_.get();
        shell::ui().NetlistToolbars = netlist_.get();
    }

    // A program of MAIN (and extra netlists) in memory under path.
    CNetList* AddNetlist(const QString& name)
    {
        auto& g = modGlobals::g();
        auto n = std::make_unique<CNetList>();
        n->setNetlistName(name);
        n->setNetlistIndex(g.NetlistCollection.Count());
        n->InitMainTables();
        CNetList* raw = g.NetlistCollection.Add(std::move(n), name);
        if (!g.MainNetlist) g.MainNetlist = raw;
        if (!g.CurrentNetlist) g.CurrentNetlist = raw;
        return raw;
    }

    std::unique_ptr<testsupport::FakePorts> ports_;
    QTemporaryDir dir_;
    std::unique_ptr<toolbars::ToolCollection> main_;
    std::unique_ptr<toolbars::ToolCollection> netlist_;
};

}  // namespace shelltest
