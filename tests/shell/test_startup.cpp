// Start-up pieces: the single-instance guard, the toolbar settings, the
// splash, the About box, the privilege login and the default template.
#include "mainwindow_fixture.h"
#include "core/MainWindowCore.h"
#include "programfile/modFileManagement.h"
#include "shell/PrivilegeCheck.h"
#include "shell/ShellSettings.h"
#include "shell/SingleInstance.h"
#include "shell/frmAbout.h"
#include "shell/frmPrivilege.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace shelltest;

namespace {

// Checks the pieces that work before or beside an open program, each against a temporary folder
// and the settings store rather than a running session. The guard, splash and box tests create the
// objects directly and watch their state as they are shown, closed and destroyed, so scope and the
// order of destruction matter in several of them. The login tests write their own settings file
// and compare entries through privilege::Matches or the window's buttons. The template tests read
// a program file from disk and inspect the netlist state it leaves in modGlobals::g(). The last
// test removes the main window first and then repeats such a read.
class Startup : public ShellTest {};

TEST_F(Startup, ASecondInstanceIsRefused)
{
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.tryAcquire());
    // The first guard is still alive here and both use the same folder, so the refusal works even
    // between two guards in one process.
    SingleInstance second(dir_.path());
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_EQ(SingleInstance::AlreadyOpenText(),
              QString("A version of TAVO 6.0 is already open. Multiple sessions of TAVO cannot be open at the same "
                      "time."));
    EXPECT_EQ(SingleInstance::AlreadyOpenTitle(), QString("Error - TAVO 6.0 Already Open"));
}

TEST_F(Startup, TheGuardIsFreedWhenTheFirstInstanceEnds)
{
    {
        // The inner block destroys the first guard before the next one tries; there is no call to
        // release it by hand.
        SingleInstance first(dir_.path());
        ASSERT_TRUE(first.tryAcquire());
    }
    SingleInstance next(dir_.path());
    EXPECT_TRUE(next.tryAcquire());
}

TEST_F(Startup, ToolbarValuesReadExactlyAndWriteTheirDefaults)
{
    const QString app = "TAVO 6.0", section = "Toolbars";
    // Missing: the defaults, written.
    EXPECT_FALSE(shellsettings::LgTlbrImages());
    // The state is one less than the stored number: the default "2" reads as state 1.
    EXPECT_EQ(shellsettings::TlbrTextState(), 1);
    EXPECT_TRUE(shellsettings::NetlistTlbrVisible());
    EXPECT_TRUE(shellsettings::NetlistTlbrBelow());
    // Reading the missing values above is what wrote them, so these checks must come after those
    // calls.
    EXPECT_EQ(settingsstore::GetSetting(app, section, "LgTlbrImages"), QString("False"));
    EXPECT_EQ(settingsstore::GetSetting(app, section, "TlbrTextState"), QString("2"));
    EXPECT_EQ(settingsstore::GetSetting(app, section, "NetlistTlbrBelow"), QString("True"));

    struct Case {
        const char* stored;
        int state;
    };
    // Stored 1 to 3 give states 0 to 2. A number outside that range, such as 7, and an empty text
    // both fall back to state 1.
    for (const Case& c : {Case{"1", 0}, Case{"2", 1}, Case{"3", 2}, Case{"7", 1}, Case{"", 1}}) {
        settingsstore::SaveSetting(app, section, "TlbrTextState", c.stored);
        EXPECT_EQ(shellsettings::TlbrTextState(), c.state) << c.stored;
    }
    settingsstore::SaveSetting(app, section, "LgTlbrImages", "true");  // the comparison is exact
    EXPECT_FALSE(shellsettings::LgTlbrImages());
    settingsstore::SaveSetting(app, section, "LgTlbrImages", "True");
    EXPECT_TRUE(shellsettings::LgTlbrImages());
    // State 5 lies beyond the highest state, 2, and is stored as "3", the number that stands for
    // state 2.
    shellsettings::SetTlbrTextState(5);
    EXPECT_EQ(settingsstore::GetSetting(app, section, "TlbrTextState"), QString("3"));
}

TEST_F(Startup, SplashBuildLineAndAbort)
{
    EXPECT_EQ(frmSplash::BuildLine(6, 2, 458), QString("(Build 6.2.458)"));
    frmSplash splash;
    // The splash shows the program's one version constant.
    ASSERT_NE(splash.findChild<QLabel*>("Release"), nullptr);
    EXPECT_EQ(splash.findChild<QLabel*>("Release")->text(), QString("(Build 6.2.458)"));
    // The spy is connected before the splash is shown, so that no signal can come before it
    // listens.
    QSignalSpy elapsed(&splash, &frmSplash::timerElapsed);
    splash.show();
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_TRUE(splash.Aborted());
    EXPECT_FALSE(splash.isVisible());
    // The wait gives a timer that was still running the chance to fire. The count of zero then
    // shows that the key press stopped it, not merely that the window was hidden.
    QTest::qWait(1200);
    EXPECT_EQ(elapsed.count(), 0);

    frmSplash timed;
    QSignalSpy closed(&timed, &frmSplash::closed);
    timed.show();
    // Left alone, the splash has to close by itself within three seconds, and this must not count
    // as aborted.
    EXPECT_TRUE(closed.wait(3000));
    EXPECT_FALSE(timed.Aborted());
}

TEST_F(Startup, TheAboutCommandOpensOneBox)
{
    frmAbout* first = frmAbout::showAbout();
    // While a box is open, a second call hands back the same one instead of building another.
    EXPECT_EQ(frmAbout::showAbout(), first);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmAbout*>(w) && w->isVisible()) ++open;
    EXPECT_EQ(open, 1);
    first->close();
    QApplication::processEvents();
    // Qt does not carry out deferred deletions in a processEvents call made outside an event loop,
    // so they are sent by hand. A closed box that waits for deletion is then gone before the next
    // call asks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmAbout* second = frmAbout::showAbout();
    EXPECT_TRUE(second->isVisible());
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Startup, AboutBoxKeepsItsPlaceAndHasNoSystemInformation)
{
    {
        // The box lives in an inner block because its place is looked up in the settings after it
        // is gone.
        frmAbout box;
        EXPECT_EQ(box.windowTitle(), QString("About TAVO 6.0"));
        EXPECT_EQ(box.lblProductVersion->text(), QString("TAVO 6.0"));
        EXPECT_EQ(box.TableIndex, -1);
        box.cmdSysInfo->click();
        EXPECT_EQ(prompts().lastText(), QString("System Information Is Unavailable At This Time"));
        box.move(30, 45);
    }
    // The place is stored in units of a fifteenth of a pixel: 30 pixels times 15 gives 450.
    EXPECT_EQ(settingsstore::GetSetting("TAVO 6.0", "Default Settings", "About Form Left"), QString("450"));
    frmAbout again;
    // A new box turns the stored numbers back into pixels for both coordinates, so 450 becomes 30
    // again.
    EXPECT_EQ(again.pos(), QPoint(30, 45));
}

// Gives each test a settings file of its own with a known login, so that the tests do not depend
// on the shipped one.
class Privilege : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        file = path("privilege.ini");
        // The user name is written in mixed case, and the tests enter it in capitals and in small
        // letters. Both sides must therefore be brought to one case before hashing. The low
        // iteration count keeps each comparison quick, as the cost of PBKDF2 grows with it.
        WriteFile(file, "; test login\n" + privilege::MakeSettings("Alpha User", "BRAVO9", 50));
    }
    QString file;
};

TEST_F(Privilege, Pbkdf2KnownAnswers)
{
    EXPECT_EQ(privilege::Pbkdf2Sha256("password", "salt", 1, 32).toHex(),
              QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
    // With two iterations the result must combine both rounds, which the one-iteration answer
    // above cannot show.
    EXPECT_EQ(privilege::Pbkdf2Sha256("password", "salt", 2, 32).toHex(),
              QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"));
    // SHA-256 yields 32 bytes a block, so 40 bytes need a second block, of which 8 bytes are used.
    EXPECT_EQ(privilege::Pbkdf2Sha256("password", "salt", 1, 40).size(), 40);
}

// The PBKDF2-HMAC-SHA256 vectors of RFC 7914 (section 11): two output blocks
// each, the second with many iterations.
TEST_F(Privilege, Pbkdf2MatchesThePublishedVectors)
{
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        const char* hex;
    };
    const Case cases[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const Case& c : cases) {
        // The hex text has two digits for each byte: the 64-byte key is 128 digits long, and the
        // 20-byte key is compared with the first 40 of them.
        const QByteArray expected(c.hex);
        EXPECT_EQ(privilege::Pbkdf2Sha256(c.password, c.salt, c.iterations, 64).toHex(), expected) << c.password;
        // A shorter key is the start of the longer one.
        EXPECT_EQ(privilege::Pbkdf2Sha256(c.password, c.salt, c.iterations, 20).toHex(), expected.left(40))
            << c.password;
    }
}

TEST_F(Privilege, Pbkdf2RefusesNoIterationsAndNoLength)
{
    // An impossible request gives an empty array, which is the only sign of the refusal.
    EXPECT_TRUE(privilege::Pbkdf2Sha256("password", "salt", 0, 32).isEmpty());
    EXPECT_TRUE(privilege::Pbkdf2Sha256("password", "salt", 1, 0).isEmpty());
}

TEST_F(Privilege, EntriesAreComparedInCapitalsWithTheirBlanks)
{
    struct Case {
        const char* user;
        const char* word;
        bool ok;
    };
    // Case is ignored but blanks count: one after the name or one before the word is enough to
    // refuse. The beginning of the right word does not pass either, nor do two empty entries.
    const Case cases[] = {{"ALPHA USER", "BRAVO9", true},  {"alpha user", "bravo9", true},
                          {"ALPHA USER ", "BRAVO9", false}, {"ALPHA USER", " BRAVO9", false},
                          {"ALPHA USER", "BRAVO", false},  {"", "", false}};
    for (const Case& c : cases) EXPECT_EQ(privilege::Matches(c.user, c.word, file), c.ok) << c.user << "/" << c.word;
    // A settings file that is missing, or one whose iteration count is not a number and that has
    // no digests, refuses even the right login.
    EXPECT_FALSE(privilege::Matches("ALPHA USER", "BRAVO9", path("missing.ini")));
    WriteFile(path("damaged.ini"), "[Privilege]\nIterations=x\n");
    EXPECT_FALSE(privilege::Matches("ALPHA USER", "BRAVO9", path("damaged.ini")));
}

TEST_F(Privilege, TheShippedSettingsFileHoldsDigestsOnly)
{
    const QString shipped = QString(TAVO_SHARE_DIR) + "/privilege.ini";
    QSettings s(shipped, QSettings::IniFormat);
    s.beginGroup("Privilege");
    EXPECT_GE(s.value("Iterations").toInt(), 10000);
    // A SHA-256 digest has 32 bytes. Qt's fromHex skips characters that are not hex digits, so
    // ordinary text stored here would decode to something shorter.
    EXPECT_EQ(QByteArray::fromHex(s.value("UserHash").toByteArray()).size(), 32);
    EXPECT_EQ(QByteArray::fromHex(s.value("WordHash").toByteArray()).size(), 32);
    EXPECT_FALSE(privilege::Matches("", "", shipped));
}

// The shipped digests still open the login: the fixed pair in any case, and
// nothing that differs from it by a letter, a blank or a swap.
// The shipped login is kept only as salted digests: the file holds no entry in
// clear, its digests have the full length, and guesses are refused.
TEST_F(Privilege, TheShippedSettingsFileHoldsOnlyDigests)
{
    const QString shipped = QString(TAVO_SHARE_DIR) + "/privilege.ini";
    QSettings ini(shipped, QSettings::IniFormat);
    ini.beginGroup("Privilege");
    EXPECT_GE(ini.value("Iterations").toInt(), 10000);
    // The salts are stored as base64 and the digests as hex. Whoever writes the file has to keep
    // to both encodings, or the decoded lengths of 16 and 32 bytes no longer come out.
    for (const char* key : {"UserSalt", "WordSalt"})
        EXPECT_EQ(QByteArray::fromBase64(ini.value(key).toByteArray()).size(), 16) << key;
    for (const char* key : {"UserHash", "WordHash"})
        EXPECT_EQ(QByteArray::fromHex(ini.value(key).toByteArray()).size(), 32) << key;
    for (const auto& [user, word] : {std::pair{"ADMIN", "ADMIN"}, {"", ""}, {"TAVO", "VELKORA"}})
        EXPECT_FALSE(privilege::Matches(user, word, shipped)) << user << "/" << word;
}

TEST_F(Privilege, TheLoginWindowSetsPrivilegeModeOnlyOnAMatch)
{
    auto& g = modGlobals::g();
    {
        frmPrivilege w;
        // The window has to be pointed at the test's file before OK is clicked.
        w.settingsFile = file;
        EXPECT_EQ(w.windowTitle(), QString("TAVO Privilege Mode:"));
        EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
        w.txtUsername->setText("alpha user");
        w.txtPassword->setText("WRONG");
        w.cmdOK->click();
        EXPECT_FALSE(g.PrivilegeMode);
        // A wrong entry is refused silently, without a message.
        EXPECT_TRUE(prompts().shown.isEmpty());
    }
    frmPrivilege w;
    w.settingsFile = file;
    w.txtUsername->setText("alpha user");
    w.txtPassword->setText("bravo9");
    // The right entries are already filled in, so this shows that Cancel does not look at them. OK
    // on the same window afterwards does.
    w.cmdCancel->click();
    EXPECT_FALSE(g.PrivilegeMode);
    w.cmdOK->click();
    EXPECT_TRUE(g.PrivilegeMode);
}

// The login window is wide enough for its caption in a title bar: a bold
// caption font a quarter larger than the window's, with the title bar's icon
// and its three buttons (some 150 pixels) beside it.
TEST_F(Privilege, TheCaptionHasRoomInTheTitleBar)
{
    frmPrivilege w;
    w.show();
    QApplication::processEvents();
    QFont title = w.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    EXPECT_GE(w.width(), QFontMetrics(title).horizontalAdvance(w.windowTitle()) + 150);
    // The minimum width has to be enough as well, or the user could narrow the window until the
    // caption is cut off.
    EXPECT_GE(w.minimumWidth(), QFontMetrics(title).horizontalAdvance(w.windowTitle()) + 150);
}

class DefaultTemplate : public ShellTest {};

TEST_F(DefaultTemplate, TheShippedTemplateIsMainWithTheTestParameters)
{
    QString shipped = QString(TAVO_SHARE_DIR) + "/Templates/tavo_def.tvt";
    // To rebuild the shipped file: TAVO_WRITE_TEMPLATE=<path> runs this test and writes it there.
    if (const QByteArray out = qgetenv("TAVO_WRITE_TEMPLATE"); !out.isEmpty()) {
        QString target = QString::fromLocal8Bit(out);
        modTemplates::BuildDefaultProgram(target);
        ASSERT_EQ(modFileManagement::WriteProgramFile(target), 6);
        // The program just built is dropped from memory, so that the checks below see what the
        // file holds.
        modGlobals::ResetState();
    }
    ASSERT_TRUE(QFileInfo::exists(shipped));
    // The read works on a copy in the temporary folder, which leaves the shipped file alone.
    QString copy = path("tavo_def.tvt");
    ASSERT_TRUE(QFile::copy(shipped, copy));
    ASSERT_EQ(modFileManagement::ReadProgramFile(copy), 6) << prompts().lastText().toStdString();
    auto& g = modGlobals::g();
    ASSERT_EQ(g.NetlistCollection.Count(), 1);
    EXPECT_EQ(g.MainNetlist->NetlistName(), QString("MAIN"));
    const CTestParameterTable& tp = *g.MainNetlist->TestParameterTable;
    // The loop below reads rows 1 to 15, so the test must stop if the table has another size.
    ASSERT_EQ(tp.gridarray.UpperBound(1), 15);
    for (int r = 1; r <= 15; ++r) {
        // Column 0 repeats the row number; columns 1 to 4 hold the values, and each must pass the
        // table's own field check with 0.
        EXPECT_EQ(tp.gridarray.Value(r, 0).toInt(), r);
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(const_cast<CTestParameterTable&>(tp).CheckField(col, tp.gridarray.Value(r, col), 1), 0)
                << "row " << r << " col " << col;
    }
    // An upper bound of 0 means that the table has no rows.
    for (qint16 id : {tblWire, tblPin, tblConnector, tblMessage, tblColor, tblSequence})
        EXPECT_EQ(g.MainNetlist->GetTable(id)->gridarray.UpperBound(1), 0) << id;
}

TEST_F(DefaultTemplate, PlacedOnlyIntoATemplatesFolderMadeJustNow)
{
    QDir(dir_.path()).mkpath("T1");
    // The folder exists and the flag is true: nothing is placed and no file appears.
    EXPECT_FALSE(modTemplates::PlaceDefaultTemplate(path("T1"), true));
    EXPECT_FALSE(QFileInfo::exists(path("T1/tavo_def.tvt")));
    // A false flag alone is not enough. The folder must be there too, and it is not created on the
    // way.
    EXPECT_FALSE(modTemplates::PlaceDefaultTemplate(path("missing"), false));
}

// The shell's services stay installed after the main window has gone (as at
// the end of a run): asking for the active window finds none, and a program
// is still read, instead of the question going round without end.
class MainWindowGone : public MainWindowTest {};

TEST_F(MainWindowGone, NoActiveWindowAndAProgramIsStillRead)
{
    // From here on the installed hooks outlive the window they were made for.
    main.reset();
    EXPECT_EQ(core::ActiveChildWidget(), nullptr);
    EXPECT_EQ(modGlobals::hooks().ActiveChild(), nullptr);
    QString copy = path("Again.tvt");
    ASSERT_TRUE(QFile::copy(path("Templates/tavo_def.tvt"), copy));
    EXPECT_EQ(modFileManagement::ReadProgramFile(copy), 6) << prompts().lastText().toStdString();
    EXPECT_EQ(modGlobals::g().MainNetlist->NetlistName(), QString("MAIN"));
}

}  // namespace
