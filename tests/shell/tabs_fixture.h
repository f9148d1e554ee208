// A main window with its workspace, tab bar and netlist commands installed,
// a new program open, and the netlist dialogs answered from queues.
#pragma once

#include "mainwindow_fixture.h"
#include "programfile/modNetlists.h"
#include "shell/MainWorkspace.h"
#include "shell/frmTabBar.h"
#include "shell/modNetlistTabs.h"

#include <QQueue>
#include "shell/TabStrip.h"

namespace shelltest {

// Answers the netlist dialogs from queues and puts a complete main window around them, so a test
// can run netlist commands unattended. A test queues replies on the port, then triggers a command;
// each dialog method logs its question in asked and hands back the next reply. Tabs are read from
// the shared tab strip and netlists from the global state, so the two can be compared.
class ScriptedTabsPort : public shell::NetlistTabsPort {
public:
    QString RenameNetlistDialog(const QString& name) override
    {
        asked << "rename:" + name;
        // With nothing queued the answer is a null string, because dequeue must not be called on
        // an empty queue.
        return renames.isEmpty() ? QString() : renames.dequeue();
    }
    programfile::NetlistNameAnswer AddNetlistDialog(const QString& proposed) override
    {
        asked << "new:" + proposed;
        return news.isEmpty() ? programfile::NetlistNameAnswer{} : news.dequeue();
    }
    QString DeleteNetlistDialog(const QStringList& choices) override
    {
        // Choices A and B are logged as "delete:A|B".
        asked << "delete:" + choices.join('|');
        return deletes.isEmpty() ? QString() : deletes.dequeue();
    }
    QQueue<QString> renames;
    QQueue<programfile::NetlistNameAnswer> news;
    QQueue<QString> deletes;
    QStringList asked;
};

class TabsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        shell::installTabStrip(nullptr);
        MainWindowTest::SetUp();
        shell::InstallMainWindowFrame(*main);
        port = std::make_shared<ScriptedTabsPort>();
        // Must follow the base SetUp, which installs a null shell and would drop this port.
        programfile::installShell(port);
        NewProgram("P.tvf");
        bar = MainWorkspace::Of(*main)->TabBar;
    }
    void TearDown() override
    {
        // The window is destroyed while the port and tab strip are still installed; only then are
        // they detached.
        MainWindowTest::TearDown();
        programfile::installShell(nullptr);
        shell::installTabStrip(nullptr);
    }

    // Adds netlists as the program-file reader does.
    void Add(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            QString name = n;
            modNetlists::AddNetlist(name);
        }
    }
    void Select(const QString& name)
    {
        QString n = name;
        modNetlists::SelectNetlist(n);
    }
    QStringList Tabs() const { return shell::tabStrip().Captions(); }
    QStringList Collection() const
    {
        QStringList out;
        for (CNetList* n : modGlobals::g().NetlistCollection.Items()) out << n->NetlistName();
        return out;
    }
    QString Current() const
    {
        const CNetList* n = modGlobals::g().CurrentNetlist;
        return n ? n->NetlistName() : QString();
    }
    QString CurrentTab() const { return shell::tabStrip().Caption(shell::tabStrip().CurrentIndex()); }
    // The names in MAIN's netlist table.
    QStringList NetlistTable() const
    {
        QStringList out;
        const RowStore& s = modGlobals::g().MainNetlist->gridarray;
        // Dimension 1 counts rows, its upper bound is inclusive, and column 1 holds the name.
        for (int r = s.LowerBound(1); r <= s.UpperBound(1); ++r) out << s.Value(r, 1).toString();
        return out;
    }

    std::shared_ptr<ScriptedTabsPort> port;
    frmTabBar* bar = nullptr;
};

}  // namespace shelltest
