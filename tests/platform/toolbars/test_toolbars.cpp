// The command vocabulary, its QAction collection and the toolbar layout file.
#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolDefs.h"
#include "platform/toolbars/ToolbarLayout.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace toolbars;

namespace {

// Reads a layout file whose toolbars are the JSON list given; false when the
// reader refuses it.
bool LoadToolbars(const QByteArray& toolbars, ToolbarLayout& layout)
{
    // The folder and the file in it vanish when the function returns; by then the layout has been
    // read.
    QTemporaryDir dir;
    const QString path = dir.filePath("TAVO.atb");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The text given becomes the "toolbars" member of an otherwise valid file, so it must be a
    // complete JSON array. A refusal then comes from the toolbars and not from a wrong format
    // mark.
    f.write(QByteArray(R"({"format":"TAVO toolbar layout 1","toolbars":)") + toolbars + "}");
    f.close();
    return loadLayout(path, layout);
}

}  // namespace

TEST(ToolDefs, VocabularyIsCompleteAndConsistent)
{
    const auto& tools = toolDefinitions();
    // The number is fixed on purpose: adding or removing a tool has to be repeated here.
    EXPECT_EQ(tools.size(), 75u);
    QSet<QString> ids;
    for (const ToolDef& d : tools) {
        EXPECT_TRUE(d.id.startsWith("ID_")) << d.id.toStdString();
        // Ids are compared in upper case because lookups ignore case: "ID_Save" and "id_save" in
        // the table would compete for one name.
        EXPECT_FALSE(ids.contains(d.id.toUpper())) << "duplicate " << d.id.toStdString();
        ids.insert(d.id.toUpper());
    }
    // Every placement names a defined tool; every menu is a menu tool.
    QSet<QString> placed;
    for (const MenuDef& m : menuDefinitions()) {
        const ToolDef* menuTool = findToolDef(m.id);
        // The kind is read through this pointer next, so a missing tool has to end the test.
        ASSERT_NE(menuTool, nullptr) << m.id.toStdString();
        EXPECT_EQ(menuTool->kind, ToolKind::Menu);
        for (const Placement& p : m.placements) {
            if (p.id == kSeparator) continue;
            ASSERT_NE(findToolDef(p.id), nullptr) << p.id.toStdString();
            // A lookup that ignores case finds the tool under another spelling as well, so the
            // spelling is compared separately. The set filled below is searched by exact text, and
            // a differing placement would leave its tool looking unplaced.
            EXPECT_EQ(findToolDef(p.id)->id, p.id) << "placement spelt differently: " << p.id.toStdString();
            placed.insert(p.id);
        }
    }
    // Only these three reach the user through the toolbars alone.
    QStringList unplaced;
    // Menu tools are left out, since their own place is not a placement inside a menu and was
    // checked above.
    for (const ToolDef& d : tools)
        if (d.kind != ToolKind::Menu && !placed.contains(d.id)) unplaced << d.id;
    // Sorting frees the comparison from the order of the tool table; the expected list is
    // alphabetical for the same reason.
    unplaced.sort();
    EXPECT_EQ(unplaced, (QStringList{"ID_ConfigureToolbars", "ID_GroupsTutorial", "ID_PrintFromToolbar"}));
}

TEST(ToolDefs, ExactTextsThatMatter)
{
    // The blank at the end belongs to the text and must not be trimmed away.
    EXPECT_EQ(findToolDef("ID_CopyTablefromOtherFile")->description,
              QString("Copy from other TAVO File into Current Table "));
    EXPECT_EQ(findToolDef("ID_Exit")->description, QString("Exit TAVO 6.0"));
    EXPECT_EQ(findToolDef("ID_Settings")->description, QString());
    EXPECT_EQ(findToolDef("ID_ZEVTestCompile")->caption, QString("ZEV Pre-Compile..."));
    const MenuDef* edit = findMenuDef("ID_mnuEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placements.first().caption, QString("Cu&t"));
    // Separators are placements too, so one added to this menu changes the count as much as a tool
    // does.
    EXPECT_EQ(edit->placements.size(), 18);
}

TEST(ToolCollection, LookupIgnoresCaseAndMissingToolsAreHarmless)
{
    ToolCollection c;
    ASSERT_NE(c.Tool("id_copytablefromothertab"), nullptr);
    // The same pointer must come back for both spellings, not merely an equal action: the two
    // differ in the "F" of "From".
    EXPECT_EQ(c.Tool("ID_CopyTableFromOtherTab"), c.Tool("ID_CopyTablefromOtherTab"));
    c.SetEnabled("ID_CopyTableFromOtherTab", false);
    // The state was set under one spelling and is read under the other.
    EXPECT_FALSE(c.Enabled("ID_CopyTablefromOtherTab"));
    // A table tool that a partial collection lacks.
    ToolCollection netlist(nullptr, netlistTableToolIds());
    // ID_Open is in the tool table, so asking for it is legitimate in every build; this collection
    // just does not hold it. The answers are then null, disabled and state 0.
    EXPECT_EQ(netlist.Tool("ID_Open"), nullptr);
    netlist.SetEnabled("ID_Open", true);  // ignored
    EXPECT_FALSE(netlist.Enabled("ID_Open"));
    EXPECT_EQ(netlist.State("ID_Open"), 0);
    // Has() answers for any string.
    EXPECT_FALSE(c.Has("ID_NoSuchTool"));
    EXPECT_TRUE(c.Has("id_save"));
#ifdef QT_NO_DEBUG
    // A release build takes an ID outside the tool table for a missing tool.
    EXPECT_EQ(c.Tool("ID_NoSuchTool"), nullptr);
    c.SetEnabled("ID_NoSuchTool", true);  // ignored
    EXPECT_FALSE(c.Enabled("ID_NoSuchTool"));
#endif
}

// A debug build stops on an ID that the tool table does not define, in every
// lookup (the failure message names the ID).
TEST(ToolCollectionDeathTest, AnIdOutsideTheTableStopsADebugBuild)
{
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "the check is part of debug builds only";
#else
    // In this style the child process runs the test program again from the start and does not just
    // continue after a fork, which matters once the process may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ToolCollection c;
    const QString bad = QStringLiteral("ID_NoSuchTool");
    // Each use is wrapped in a function so that it runs only inside the child process of its death
    // check. The last one passes the bad id to the constructor, behind a valid id, so the check
    // must reach past the first entry of the list.
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"Tool", [&] { c.Tool(bad); }},
        {"Menu", [&] { c.Menu(bad); }},
        {"Enabled", [&] { c.Enabled(bad); }},
        {"SetEnabled", [&] { c.SetEnabled(bad, true); }},
        {"State", [&] { c.State(bad); }},
        {"SetState", [&] { c.SetState(bad, 1); }},
        {"Caption", [&] { c.Caption(bad); }},
        {"SetCaption", [&] { c.SetCaption(bad, "x"); }},
        {"Visible", [&] { c.Visible(bad); }},
        {"SetVisible", [&] { c.SetVisible(bad, true); }},
        {"Click", [&] { c.Click(bad); }},
        {"only", [&] { ToolCollection partial(nullptr, {"ID_Wires", bad}); }},
    };
    // The pattern is matched against what the dying process writes to its error output, so dying
    // with a message that lacks the id fails too.
    for (const auto& [name, use] : uses) EXPECT_DEATH(use(), "ID_NoSuchTool") << name;
#endif
}

TEST(ToolCollection, OneActionSharedByMenuAndToolbarCaptions)
{
    ToolCollection c;
    QAction* save = c.Tool("ID_Save");
    // A QAction has two texts: menus show text(), toolbar buttons iconText(). That lets one action
    // carry both captions, so enabling or checking it acts on both places at once.
    EXPECT_EQ(save->text(), QString("&Save"));     // the menu's caption
    EXPECT_EQ(save->iconText(), QString("Save"));  // the tool's own caption
    EXPECT_TRUE(c.Menu("ID_mnuFile")->actions().contains(save));
    // The tool of a menu is the menu's own action, so disabling the tool disables the menu.
    EXPECT_EQ(c.Tool("ID_mnuFile"), c.Menu("ID_mnuFile")->menuAction());
}

TEST(ToolCollection, StateToolFlipsBeforeTheClickIsReported)
{
    ToolCollection c;
    // State tools do not all start alike: this one begins checked, the next unchecked.
    EXPECT_EQ(c.State("ID_MainToolbar"), 1);
    EXPECT_EQ(c.State("ID_Sequence"), 0);
    QList<std::pair<QString, int>> clicks;
    // The connection is direct, so the list is already filled when Click returns.
    QObject::connect(&c, &ToolCollection::ToolClick, [&](const QString& id, int s) { clicks.append({id, s}); });
    c.Click("ID_Sequence");
    c.Click("ID_Sequence");
    c.Click("ID_Open");
    ASSERT_EQ(clicks.size(), 3);
    // The state reported is the one after the flip: from 0 the first click reports 1 and the
    // second 0. ID_Open has no state to flip and reports 0.
    EXPECT_EQ(clicks[0], std::make_pair(QString("ID_Sequence"), 1));
    EXPECT_EQ(clicks[1], std::make_pair(QString("ID_Sequence"), 0));
    EXPECT_EQ(clicks[2], std::make_pair(QString("ID_Open"), 0));
    // Setting a state reports no click; a disabled tool cannot be clicked.
    c.SetState("ID_Sequence", 1);
    c.SetEnabled("ID_Open", false);
    c.Click("ID_Open");
    // Still the three clicks from before: neither SetState nor the click on the disabled tool
    // added one.
    EXPECT_EQ(clicks.size(), 3);
    EXPECT_EQ(c.State("ID_Sequence"), 1);
}

TEST(ToolCollection, SecondCollectionKeepsItsOwnStates)
{
    ToolCollection main;
    ToolCollection netlist(nullptr, netlistTableToolIds());
    EXPECT_EQ(netlist.Ids().size(), 9);
    EXPECT_FALSE(netlist.Has("ID_Open"));
    // Both collections hold ID_Wires but each has its own action, so a window that disables a tool
    // does not affect the other one.
    main.SetEnabled("ID_Wires", false);
    EXPECT_TRUE(netlist.Enabled("ID_Wires"));
}

TEST(ToolbarLayout, RoundTripAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TAVO.atb");
    ToolbarLayout l = defaultLayout();
    l.find("Netlist")->visible = false;
    l.find("Main")->tools = QStringList{"ID_Open", kSeparator, "ID_Save"};
    // The length is given because these are raw bytes and not a text: two control bytes and five
    // letters make 7. They have to pass through the JSON file unchanged.
    l.windowState = QByteArray("\x01\x02state", 7);
    ASSERT_TRUE(saveLayout(path, l));

    ToolbarLayout back;
    ASSERT_TRUE(loadLayout(path, back));
    ASSERT_EQ(back.toolbars.size(), 3);
    EXPECT_FALSE(back.find("Netlist")->visible);
    // The separator must come back at its place between the two tools, as an entry of the list
    // like the tools.
    EXPECT_EQ(back.find("Main")->tools, (QStringList{"ID_Open", kSeparator, "ID_Save"}));
    EXPECT_EQ(back.windowState, l.windowState);

    struct Case {
        const char* name;
        QByteArray content;
    };
    // One content is no JSON, one is valid JSON without the format mark, and one has no content at
    // all. Each overwrites the good file written above.
    const Case damaged[] = {{"not json", "garbage{"}, {"foreign json", "{\"a\":1}"}, {"empty", ""}};
    for (const Case& c : damaged) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        ToolbarLayout keep = defaultLayout();
        EXPECT_FALSE(loadLayout(path, keep)) << c.name;
        // A refused file must leave the caller's layout usable: the three default toolbars are
        // still there.
        EXPECT_EQ(keep.toolbars.size(), 3) << c.name;
    }
    ToolbarLayout missing;
    EXPECT_FALSE(loadLayout(dir.filePath("none.atb"), missing));
}

TEST(ToolbarLayout, UnknownToolIdsAreDropped)
{
    ToolbarLayout l;
    ASSERT_TRUE(LoadToolbars(R"([{"name":"Main","visible":true,
               "tools":["ID_Open","ID_Bogus","id_save"]}])",
                             l));
    // The unknown id is gone, and "id_save" came back in the spelling of the tool table. Later
    // comparisons can therefore use ids exactly.
    EXPECT_EQ(l.find("Main")->tools, (QStringList{"ID_Open", "ID_Save"}));
}

// A layout missing built-in toolbars gets each back from the defaults, where
// the defaults have it; the menu bar is always shown. The toolbars the file
// lists keep their order and the tools they hold.
TEST(ToolbarLayout, MissingBuiltInToolbarsComeBackAndTheMenuBarIsShown)
{
    // In the second case Main returns between Menu Bar and Netlist, its place in the defaults, and
    // not at the end behind Custom1. The third lists all the built-in toolbars, so it adds none
    // and tests only that the menu bar is shown.
    const struct {
        const char* name;
        const char* toolbars;  // the file's "toolbars" array
        QStringList expected;  // names in order
    } cases[] = {
        {"only a toolbar of the user's", R"([{"name":"Custom1","visible":true,"tools":["ID_Find"]}])",
         {"Menu Bar", "Main", "Netlist", "Custom1"}},
        {"Main missing",
         R"([{"name":"Menu Bar","visible":true,"tools":["ID_mnuFile"]},
             {"name":"Netlist","visible":false,"tools":["ID_Wires"]},
             {"name":"Custom1","visible":true,"tools":[]}])",
         {"Menu Bar", "Main", "Netlist", "Custom1"}},
        {"menu bar hidden",
         R"([{"name":"Menu Bar","visible":false,"tools":["ID_mnuHelp"]},
             {"name":"Main","visible":false,"tools":["ID_Open"]},
             {"name":"Netlist","visible":true,"tools":[]}])",
         {"Menu Bar", "Main", "Netlist"}},
    };
    const ToolbarLayout defaults = defaultLayout();
    for (const auto& c : cases) {
        ToolbarLayout l;
        ASSERT_TRUE(LoadToolbars(c.toolbars, l)) << c.name;
        QStringList names;
        for (const ToolbarSpec& t : l.toolbars) names << t.name;
        EXPECT_EQ(names, c.expected) << c.name;
        EXPECT_TRUE(l.find("Menu Bar")->visible) << c.name;
        for (const char* builtIn : {"Menu Bar", "Main", "Netlist"}) {
            // Whether the file lists a toolbar is decided by searching its text, so the cases must
            // write the name without a blank after the colon. A listed toolbar is not compared
            // with the defaults, as it may hold other tools.
            const QByteArray listed = QByteArray("\"name\":\"") + builtIn + "\"";
            if (!QByteArray(c.toolbars).contains(listed)) {
                EXPECT_EQ(l.find(builtIn)->tools, defaults.find(builtIn)->tools) << c.name << " " << builtIn;
            }
        }
    }
    // What the file says of a listed built-in toolbar stands.
    ToolbarLayout l;
    // Here the file hides Main and gives it one tool, and both stand: defaults fill in for what is
    // missing and do not override.
    ASSERT_TRUE(LoadToolbars(R"([{"name":"Main","visible":false,"tools":["ID_Open"]}])", l));
    EXPECT_FALSE(l.find("Main")->visible);
    EXPECT_EQ(l.find("Main")->tools, QStringList{"ID_Open"});
}

// A built-in toolbar the file lists without a tool (nothing to click) takes
// the default tools, and the menu bar always holds every menu; a toolbar of
// the user's may stay empty.
TEST(ToolbarLayout, BuiltInToolbarsListedWithoutToolsTakeTheDefaults)
{
    const ToolbarLayout defaults = defaultLayout();
    const QStringList menus = defaults.find("Menu Bar")->tools;
    // In the last case the menu bar lists Help and File; they stay in front in the file's order,
    // and the six missing menus follow in the order of the defaults. Main keeps its leading
    // separator there, because one known tool is enough for the file's list to count. With
    // separators and unknown ids alone, as in the second case, the defaults step in.
    const struct {
        const char* name;
        const char* toolbars;
        QStringList menuBar;
        QStringList main;
        QStringList netlist;
    } cases[] = {
        {"all listed empty",
         R"([{"name":"Menu Bar","visible":true,"tools":[]},{"name":"Main","visible":true,"tools":[]},
             {"name":"Netlist","visible":false,"tools":[]},{"name":"Custom1","visible":true,"tools":[]}])",
         menus, defaults.find("Main")->tools, defaults.find("Netlist")->tools},
        {"separators and unknown tools only",
         R"([{"name":"Main","visible":true,"tools":["separator","ID_Gone","separator"]},
             {"name":"Netlist","visible":true,"tools":["ID_Gone"]}])",
         menus, defaults.find("Main")->tools, defaults.find("Netlist")->tools},
        {"menus missing from the menu bar",
         R"([{"name":"Menu Bar","visible":true,"tools":["ID_mnuHelp","ID_mnuFile"]},
             {"name":"Main","visible":true,"tools":["separator","ID_Open"]}])",
         QStringList{"ID_mnuHelp", "ID_mnuFile", "ID_mnuEdit", "ID_mnuNetlistTables", "ID_mnuSequence",
                     "ID_mnuTools", "ID_mnuZEV", "ID_mnuWindow"},
         QStringList{kSeparator, "ID_Open"}, defaults.find("Netlist")->tools},
    };
    for (const auto& c : cases) {
        ToolbarLayout l;
        ASSERT_TRUE(LoadToolbars(c.toolbars, l)) << c.name;
        EXPECT_EQ(l.find("Menu Bar")->tools, c.menuBar) << c.name;
        EXPECT_EQ(l.find("Main")->tools, c.main) << c.name;
        EXPECT_EQ(l.find("Netlist")->tools, c.netlist) << c.name;
        // Custom1 is listed in the first case alone; in the others the lookup gives null and there
        // is nothing to check.
        if (const ToolbarSpec* own = l.find("Custom1")) {
            EXPECT_TRUE(own->tools.isEmpty()) << c.name;
        }
    }
}
