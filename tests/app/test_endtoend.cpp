// The program as a user meets it, through the real main window, dispatcher,
// table windows and program file: make a program from the template, type
// messages into the messages window, save, close, reopen from the command
// line and find them again; a refused duplicate keeps the user in the cell.
#include "../shell/mainwindow_fixture.h"
#include "editors/frame/TableWindows.h"
#include "editors/frame/frmMessageTable.h"

using namespace shelltest;

namespace {

class EndToEnd : public MainWindowTest {
protected:
    void SetUp() override
    {
        editors::installTableWindows();
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        tablewindows::installWindowFactory(nullptr);
    }
    frmMessageTable* messagesWindow()
    {
        return dynamic_cast<frmMessageTable*>(modGlobals::g().MainNetlist->MessageTable->TableForm.get());
    }
};

}  // namespace

TEST_F(EndToEnd, MessagesTypedInTheWindowSurviveSaveCloseAndReopen)
{
    auto& g = modGlobals::g();
    NewProgram("Road.tvf");
    main->MainToolbars_ToolClick("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());

    // Two new rows, typed cell by cell; Enter moves on like Tab.
    const std::pair<const char*, const char*> typed[] = {{"10", "START OF TEST"}, {"11", "END OF TEST"}};
    for (const auto& [number, text] : typed) {
        w->cmdAdd_Click();
        w->grid().setText(number);
        ASSERT_TRUE(w->grid().moveNextCell());
        w->grid().setText(text);
        ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    }
    EXPECT_EQ(Messages(), (QStringList{"START OF TEST", "END OF TEST"}));
    EXPECT_TRUE(g.DataChanged);

    // A duplicate number is refused and the cell keeps the focus.
    w->cmdAdd_Click();
    w->grid().setText("10");
    EXPECT_FALSE(w->grid().moveNextCell());
    EXPECT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");
    EXPECT_EQ(prompts().lastTitle(), "TAVO Error - 11");
    EXPECT_EQ(w->grid().col(), 0);
    w->SendKeys(vbkeys::Escape);
    EXPECT_EQ(Messages().size(), 2);

    main->MainToolbars_ToolClick("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    main->MainToolbars_ToolClick("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    EXPECT_FALSE(Exists("Programs/Road.lck"));

    main->CommandLine = path("Programs/Road.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Messages(), (QStringList{"START OF TEST", "END OF TEST"}));
    main->MainToolbars_ToolClick("ID_Messages");
    ASSERT_NE(messagesWindow(), nullptr);
    EXPECT_TRUE(messagesWindow()->IsVisible());
}
