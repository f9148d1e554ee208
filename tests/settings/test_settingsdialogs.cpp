// The file settings, program settings and file properties: their rules as
// tables without widgets, and the dialogs with scripted prompts and a
// recording stand-in for the main window's services.
#include "core/CommandRegistry.h"
#include "core/SettingsServices.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/settingsstore.h"
#include "programfile/modNetlists.h"
#include "settings/RegisterSettingsWindows.h"
#include "settings/frmProperties.h"
#include "settings/frmSettings.h"
#include "settings/frmTavoSettings.h"
#include "settings/modProperties.h"
#include "settings/modSettingsRules.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using modSettingsRules::ValueBox;

namespace {

// ---------------------------------------------------------------- rules

struct ValueCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the cases and
    // hold nothing but letters, digits and underscores, as GoogleTest demands.
    const char* name;
    ValueBox box;
    const char* text;
    const char* message;  // "" accepted
    const char* shown;    // the box after it is left ("" when refused)
};

// Needs no SetUp and touches no globals: the rules under test take everything they use as
// arguments, so the cases can run in any order.
class ValueRules : public ::testing::TestWithParam<ValueCase> {};

// One row is one test. "6" for the voltage gives an empty message and then has to format as
// "6.00"; "1.99" gives its range message and the formatting step is passed over.
TEST_P(ValueRules, CheckAndFormat)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(modSettingsRules::CheckValue(c.box, c.text), QString::fromLatin1(c.message));
    // An empty message means the text was accepted. For a refused row the shown column is left
    // unread, so its "" says nothing about what formatting would give.
    if (*c.message == 0) {
        // The text goes in as a string variant, not as a number, so this also covers a value held
        // as text. The format follows from the box: two decimals for voltage, current and
        // threshold, one decimal for the dwell time.
        EXPECT_EQ(modSettingsRules::ShowValue(QVariant(QString::fromLatin1(c.text)), modSettingsRules::FormatOf(c.box)),
                  QString::fromLatin1(c.shown));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileSettings, ValueRules,
    ::testing::Values(
        ValueCase{"Voltage6", ValueBox::TestVoltage, "6", "", "6.00"},
        ValueCase{"VoltageLow", ValueBox::TestVoltage, "1.99", "Voltage Value Must Be Between 2 and 12", ""},
        ValueCase{"VoltageHigh", ValueBox::TestVoltage, "12", "", "12.00"},
        ValueCase{"VoltageText", ValueBox::TestVoltage, "abc", "Enter Real Number", ""},
        ValueCase{"VoltageEmpty", ValueBox::TestVoltage, "", "Enter Real Number", ""},
        ValueCase{"CurrentLowest", ValueBox::TestCurrent, "0.04", "", "0.04"},
        ValueCase{"CurrentTooLow", ValueBox::TestCurrent, "0.039", "Current Value Must Be Between 0.04 and 6", ""},
        ValueCase{"CurrentTooHigh", ValueBox::TestCurrent, "6.01", "Current Value Must Be Between 0.04 and 6", ""},
        ValueCase{"ThresholdZero", ValueBox::Threshold, "0", "", "0.00"},
        ValueCase{"ThresholdHigh", ValueBox::Threshold, "10.5", "Voltage Value Must Be Between 0 and 10", ""},
        ValueCase{"ThresholdText", ValueBox::Threshold, "x", "Enter Real Number", ""},
        ValueCase{"Dwell2", ValueBox::DwellTime, "2", "", "2.0"},
        ValueCase{"DwellLowest", ValueBox::DwellTime, "0.1", "", "0.1"},
        ValueCase{"DwellTooLow", ValueBox::DwellTime, "0.05", "Enter Value Between 0.1 - 5.0", ""},
        ValueCase{"DwellTooHigh", ValueBox::DwellTime, "5.01", "Enter Value Between 0.1 - 5.0", ""},
        ValueCase{"DwellText", ValueBox::DwellTime, "fast", "Enter Positive Real Number", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected figures fit (v - t) / i * 1000 - 300. For 6, 2 and 2 that is 4 / 2 * 1000 - 300 =
// 1700; for 2, 6 and 10 it is -1333.33 - 300, rounded to -1633. A result below zero is shown as it
// is, not cut off at 0.
TEST(SettingsRules, ResistanceFromTheThreeBoxes)
{
    struct Case {
        // In the order of the call below: voltage, current, threshold, then the text expected. An
        // empty last column means that no resistance can be worked out.
        const char *v, *i, *t, *r;
    };
    const Case cases[] = {
        {"5.00", "2.00", "2.00", "1200"},  // the defaults
        {"6.00", "2.00", "2.00", "1700"},
        {"2.00", "6.00", "10.00", "-1633"},  // negative, rounded
        {"5.00", "0", "2.00", ""},           // a current of 0: no division
        {"5.00", "0.00", "2.00", ""},
        {"abc", "2.00", "2.00", ""},  // a stored value that is no number
        {"5.00", "", "2.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modSettingsRules::ResistanceText(c.v, c.i, c.t), QString::fromLatin1(c.r)) << c.v << " " << c.i;
}

// A bare number is taken as the part after the dash, with 0 put before it, and that part is padded
// to three digits: "5" becomes "0-005". The highest accepted value is 15-127; one more on either
// side of the dash, 16-000 or 0-128, is refused.
TEST(SettingsRules, FirstTestPoint)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"5", "0-005", true}, {"3-7", "3-007", true}, {"15-127", "15-127", true}, {"16-000", "", false},
        {"0-128", "", false}, {"abc", "", false},
    };
    for (const auto& [typed, text, valid] : cases) {
        const auto c = modSettingsRules::CheckFirstTestPoint(typed);
        EXPECT_EQ(c.valid, valid) << typed;
        // The text is compared for accepted entries alone, so the "" in the refused rows is a
        // filler and makes no promise about what the check returns in its text.
        if (valid) {
            EXPECT_EQ(c.text, QString::fromLatin1(text)) << typed;
        }
    }
}

TEST(SettingsRules, StoredValuesThatAreNoNumbersAreShownAsStored)
{
    // Three kinds of stored value: a number is formatted, a text that is no number comes back
    // unchanged, and a variant that holds nothing gives an empty text instead of a zero.
    EXPECT_EQ(modSettingsRules::ShowValue(QVariant(5.0), "##0.00"), "5.00");
    EXPECT_EQ(modSettingsRules::ShowValue(QVariant(QStringLiteral("high")), "##0.00"), "high");
    EXPECT_EQ(modSettingsRules::ShowValue(QVariant(), "##0.00"), "");
}

// A text is a number only as the boxes' keys type it: "1,5", "&H9", "1e1"
// and "+5" are shown as they are held and give no resistance, never read as
// 15, 9, 10 or 5.
TEST(SettingsRules, ATextIsANumberOnlyAsTheKeysTypeIt)
{
    // Each text goes through both formats and then through each of the three places of the
    // resistance, so a looser reading in just one of these paths would show up.
    for (const char* text : {"1,5", "&H9", "1e1", "+5", "0,5", "5.0.0"}) {
        const QString held = QString::fromLatin1(text);
        EXPECT_EQ(modSettingsRules::ShowValue(QVariant(held), "##0.00"), held) << text;
        EXPECT_EQ(modSettingsRules::ShowValue(QVariant(held), "#0.0"), held) << text;
        // The other two arguments stay at values that work (5, 2 and 2 give 1200), so an empty
        // result can only come from the text being tried.
        EXPECT_EQ(modSettingsRules::ResistanceText(held, "2.00", "2.00"), "") << text;
        EXPECT_EQ(modSettingsRules::ResistanceText("5.00", held, "2.00"), "") << text;
        EXPECT_EQ(modSettingsRules::ResistanceText("5.00", "2.00", held), "") << text;
    }
    // Outer blanks aside, as the check takes them.
    EXPECT_EQ(modSettingsRules::ShowValue(QVariant(QStringLiteral(" 6 ")), "##0.00"), "6.00");
    // Blanks before or after the number do not spoil it: " 6" and "2 " count as 6 and 2, which
    // gives (6 - 2) / 2 * 1000 - 300 = 1700.
    EXPECT_EQ(modSettingsRules::ResistanceText(" 6", "2 ", "2.00"), "1700");
}

TEST(SettingsRules, BaudAndPort)
{
    // The four rates the dialog offers map to themselves, also when held as text. Everything else
    // in the table falls back to 9600: a rate that is not offered (1200), a missing value and a
    // word.
    const std::pair<QVariant, int> bauds[] = {{2400, 2400},  {4800, 4800},           {38400, 38400},
                                              {9600, 9600},  {1200, 9600},           {QString("4800"), 4800},
                                              {QVariant(), 9600}, {QString("fast"), 9600}};
    for (const auto& [stored, option] : bauds) EXPECT_EQ(modSettingsRules::BaudOption(stored), option) << stored.toString().toStdString();
    // A port held as a number counts from 1 while the system names count from 0, so 3 becomes
    // "ttyS2". A port held as a name passes through unchanged.
    EXPECT_EQ(modSettingsRules::PortBoxText(QVariant::fromValue(qint16(3))), "ttyS2");
    EXPECT_EQ(modSettingsRules::PortBoxText(QStringLiteral("ttyUSB7")), "ttyUSB7");
}

TEST(SettingsRules, OnlyAnExistingFolderIsAFolder)
{
    QTemporaryDir dir;
    // A real file is needed here: its path exists, so a check that only asked for existence would
    // take it for a folder.
    QFile f(dir.filePath("file.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(modSettingsRules::IsFolder(dir.path()));
    EXPECT_FALSE(modSettingsRules::IsFolder(dir.filePath("file.txt")));
    EXPECT_FALSE(modSettingsRules::IsFolder(dir.filePath("missing")));
    EXPECT_FALSE(modSettingsRules::IsFolder(QString()));
    // The result is the index of the first entry that is no folder. The file at 1 wins over the
    // empty text at 2, and -1 means that every entry passed. The program settings dialog is
    // expected to name its first bad field in the same order.
    EXPECT_EQ(modSettingsRules::FirstInvalidFolder({dir.path(), dir.filePath("file.txt"), QString()}), 1);
    EXPECT_EQ(modSettingsRules::FirstInvalidFolder({dir.path(), dir.path()}), -1);
}

// ---------------------------------------------------------------- date texts

TEST(FileDateText, NamesAndTexts)
{
    // Hours, minutes and seconds carry no leading zeros, a dot stands before the seconds and two
    // blanks follow the comma after the day: 09:05:03 reads "9:5.3". These oddities are part of
    // the expected text, so tidying the format breaks the test.
    EXPECT_EQ(modProperties::FormatFileTime(QDateTime(QDate(2006, 2, 1), QTime(9, 5, 3), Qt::UTC)),
              "Wednesday,  February 1, 2006 at 9:5.3");
    // A Sunday is worth its own case: Qt's dayOfWeek numbers it 7, whereas GetDayName knows it as
    // 0 and answers 7 with "Noday".
    EXPECT_EQ(modProperties::FormatFileTime(QDateTime(QDate(2006, 3, 5), QTime(14, 7, 9), Qt::UTC)),
              "Sunday,  March 5, 2006 at 14:7.9");
    // Taken in universal time, whatever zone the time was given in.
    EXPECT_EQ(modProperties::FormatFileTime(
                  QDateTime(QDate(2006, 2, 1), QTime(23, 30, 0), Qt::OffsetFromUTC, -3 * 3600)),
              "Thursday,  February 2, 2006 at 2:30.0");
    // Days count from 0 for Sunday, months below from 1 for January. Numbers just outside either
    // range give a fixed word instead of reading past a table.
    const std::pair<int, const char*> days[] = {{0, "Sunday"}, {3, "Wednesday"}, {6, "Saturday"}, {7, "Noday"}, {-1, "Noday"}};
    for (const auto& [d, name] : days) EXPECT_EQ(modProperties::GetDayName(d), name) << d;
    const std::pair<int, const char*> months[] = {{1, "January"}, {12, "December"}, {0, "NoMonth"}, {13, "NoMonth"}};
    for (const auto& [m, name] : months) EXPECT_EQ(modProperties::GetMonthName(m), name) << m;
}

// Two files of the same size differ only in the leading dot of the name and, later, in their
// permissions, so each flag can be tied to its one cause.
TEST(FileFacts, ReadOnlyHiddenMissingAndNoCreationTime)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("Widget.tvf");
    const QString hidden = dir.filePath(".Hidden.tvf");
    for (const QString& p : {plain, hidden}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The count written is asserted because the size text "980 bytes" further down depends on
        // it.
        ASSERT_EQ(f.write(QByteArray(980, 'x')), 980);
        f.close();
    }
    // Takes the write permission away from everybody; this is what has to turn up as readOnly. The
    // second file keeps its permissions and serves as the counterexample.
    ASSERT_TRUE(QFile::setPermissions(plain, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const auto facts = modProperties::ReadFileFacts(plain);
    EXPECT_TRUE(facts.found);
    EXPECT_TRUE(facts.readOnly);
    EXPECT_FALSE(facts.hidden);
    EXPECT_FALSE(facts.archive);
    EXPECT_FALSE(facts.system);
    const auto texts = modProperties::ShowFileInfo(facts);
    EXPECT_EQ(texts.type, "File");
    EXPECT_EQ(texts.size, "980 bytes");
    // The time of writing differs from run to run, so the expected text is built from the facts
    // themselves. The format has its own test with fixed dates.
    EXPECT_EQ(texts.modified, modProperties::FormatFileTime(facts.modified));

    const auto h = modProperties::ReadFileFacts(hidden);
    EXPECT_TRUE(h.hidden);
    EXPECT_FALSE(h.readOnly);

    // Where the file system keeps no creation time, "Created" keeps its text.
    auto noBirth = facts;
    // Only the creation time is blanked in a copy of good facts. The size must still be shown, so
    // one fact that is unavailable may not push the others back to their design texts.
    noBirth.created = QDateTime();
    const auto nb = modProperties::ShowFileInfo(noBirth);
    EXPECT_EQ(nb.created, "Created");
    EXPECT_EQ(nb.size, "980 bytes");

    // A missing file: all five keep their design texts.
    const auto missing = modProperties::ReadFileFacts(dir.filePath("gone.tvf"));
    EXPECT_FALSE(missing.found);
    const auto mt = modProperties::ShowFileInfo(missing);
    EXPECT_EQ(QStringList({mt.type, mt.size, mt.created, mt.modified, mt.accessed}),
              QStringList({"Type", "Size", "Created", "Modified", "Accessed"}));
    // Gives the owner write permission again before the temporary folder is removed at the end of
    // the test.
    QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner);
}

// ---------------------------------------------------------------- dialogs

// The main window's services as the dialogs use them, recorded.
class RecordingServices : public core::ISettingsServices {
public:
    // Answers like a folder picker: on false the caller's text is left untouched, and on true it
    // holds the pick. The counter goes up in both cases, so a test can tell a cancelled picker
    // from one that was not opened.
    bool ChooseFolder(QString& folder, QWidget*) override
    {
        ++pickerShown;
        // The test is for null, not for empty: a pickedFolder set to "" would count as a pick of
        // an empty path.
        if (pickedFolder.isNull()) return false;
        folder = pickedFolder;
        return true;
    }
    // A login that succeeds shows up as the global PrivilegeMode flag and in no other way; there
    // is no return value. A failed one leaves the flag as it was but is still counted.
    void PrivilegeLogin(QWidget*) override
    {
        ++logins;
        if (loginSucceeds) modGlobals::g().PrivilegeMode = true;
    }
    // Only the latest state is kept, not the number of calls. Tests can therefore ask whether the
    // tool ended up on or off, but not how often it was switched.
    void EnableSwitchesTool() override { switchesTool = true; }
    void DisableSwitchesTool() override { switchesTool = false; }
    // The three table tool calls share one list, which keeps their order, so a test can check
    // which came first or that none came at all.
    void SetGroupMethodTableTools() override { tools << "group"; }
    void EnableAllTableTools() override { tools << "all"; }
    void EnableWindowTools() override { tools << "window"; }
    // Adding and deleting really change the netlist collection, without a main window. Tests can
    // then look at the collection after OK instead of trusting the recorded calls.
    void AddNetlist(QString& name) override { modNetlists::AddNetlistHeadless(name); }
    void DeleteNetList(const QString& name) override
    {
        // Recorded before the removal, so a test can see both that the deletion went through this
        // service and what it did to the collection.
        deleted << name;
        modNetlists::RemoveNetlist(name);
    }

    QString pickedFolder;  // null: the picker is cancelled
    int pickerShown = 0;
    bool loginSucceeds = false;
    int logins = 0;
    bool switchesTool = false;
    QStringList tools;
    QStringList deleted;
};

// Shared ground for the dialog tests: fresh globals, scripted prompts, the recording services and
// an open program with its main netlist. Values go in with set() before a dialog is built, because
// the dialog reads them on construction, and come out with val() after OK or Cancel.
class SettingsDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that the netlist, the open flag and any values set later land
        // in fresh globals and not in what an earlier test left behind.
        modGlobals::ResetState();
        ports_ = std::make_unique<testsupport::FakePorts>();
        services_ = std::make_shared<RecordingServices>();
        // The dialogs find their services through this global registration. The fixture keeps its
        // own share of the pointer, so the records stay readable after a dialog has closed.
        core::installSettingsServices(services_);
        main_ = testsupport::MakeMainNetlist();
        modGlobals::g().ProgramOpen = true;
    }
    void TearDown() override
    {
        // The registration is withdrawn first, so nothing keeps pointing at this test's recorder.
        // The fake ports go last and are still in place while the globals are reset.
        core::installSettingsServices(nullptr);
        modGlobals::ResetState();
        ports_.reset();
    }

    CParamList& params() { return *modGlobals::g().ParamList; }
    // Writes straight into the parameter list, past the boxes and their checks. That is how a test
    // gets values such as "1,5" in, which a box would refuse.
    void set(const char* name, const QVariant& v) { params().SetVal(QLatin1String(name), v); }
    QVariant val(const char* name) { return params().Val(QLatin1String(name)); }
    testsupport::ScriptedPrompts& prompts() { return *ports_->prompts; }
    // Comparing the whole list against one text checks the wording and also that no second message
    // appeared.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const auto& m : ports_->prompts->shown) out << m.text;
        return out;
    }
    // A netlist other than the current one, holding one switch row.
    CNetList* netlistWithSwitches()
    {
        // One row in the switches table is enough to count as existing switches. Tests use this to
        // show that the dialog looks beyond the current netlist.
        CNetList* n = testsupport::AddNetlist(QStringLiteral("SECOND"), 1);
        testsupport::AppendRow(*n->SwitchesTable);
        return n;
    }
    // Makes the manual netlist and then selects MAIN again, so a test starts with the manual one
    // present but not current. A test that wants it current has to select it itself.
    CNetList* manualNetlist()
    {
        QString name = modNetlists::ManualName;
        modNetlists::AddNetlistHeadless(name);
        QString main = modNetlists::MainName;
        modNetlists::SelectNetlist(main);
        return modNetlists::GetNetlist(modNetlists::ManualName);
    }

    // Held by pointer and not as a plain member, so that the ports are made after the reset in
    // SetUp and released at a chosen point in TearDown.
    std::unique_ptr<testsupport::FakePorts> ports_;
    std::shared_ptr<RecordingServices> services_;
    CNetList* main_ = nullptr;
};

// Nothing is set beforehand, so the texts are the parameter list's defaults put through the boxes'
// formats, and opening on them raises no message.
TEST_F(SettingsDialogs, DefaultsAsTheDialogShowsThem)
{
    frmSettings d;
    EXPECT_EQ(d.objectName(), "frmSettings");
    EXPECT_EQ(d.windowTitle(), "File Settings");
    EXPECT_TRUE(d.optWires->isChecked());
    EXPECT_TRUE(d.optSwitchType[1]->isChecked());
    // A switch type is chosen from the start but cannot be changed while the switches box is
    // clear.
    EXPECT_FALSE(d.optSwitchType[1]->isEnabled());
    EXPECT_EQ(d.txtStartLocationTestPoint->text(), "0-000");
    EXPECT_EQ(d.txtDwellTime->text(), "0.1");
    EXPECT_EQ(d.txtTestVoltage->text(), "5.00");
    EXPECT_EQ(d.txtTestCurrent->text(), "2.00");
    EXPECT_EQ(d.txtThreshold->text(), "2.00");
    // Worked out from the three boxes above: (5 - 2) / 2 * 1000 - 300 = 1200.
    EXPECT_EQ(d.txtTestResistance->text(), "1200");
    EXPECT_FALSE(d.chkAllowLamp->isVisible());
    EXPECT_TRUE(prompts().shown.isEmpty());
}

TEST_F(SettingsDialogs, StoredValuesThatCannotBeComputedLeaveTheResistanceEmpty)
{
    set("TestCurrent", 0.0);
    set("TestVoltage", QStringLiteral("high"));
    frmSettings d;
    // A current of 0 is below the 0.04 a user may enter, yet it is shown without a message: values
    // are not checked for range when the dialog loads them.
    EXPECT_EQ(d.txtTestCurrent->text(), "0.00");
    EXPECT_EQ(d.txtTestVoltage->text(), "high");
    EXPECT_EQ(d.txtTestResistance->text(), "");
    // OK keeps what it could not read.
    d.cmdOK_Click();
    EXPECT_EQ(val("TestVoltage").toString(), "high");
}

// Calls LeaveBox directly, so no focus or visible window is needed. True means the text was taken
// and reformatted, with the resistance worked out anew; false means it was refused with a message
// and left as typed.
TEST_F(SettingsDialogs, LeavingTheBoxesChecksAndReformats)
{
    frmSettings d;
    d.txtTestVoltage->setText("6");
    EXPECT_TRUE(d.LeaveBox(d.txtTestVoltage));
    EXPECT_EQ(d.txtTestVoltage->text(), "6.00");
    EXPECT_EQ(d.txtTestResistance->text(), "1700");

    d.txtTestCurrent->setText("0.039");
    EXPECT_FALSE(d.LeaveBox(d.txtTestCurrent));
    EXPECT_EQ(prompts().lastText(), "Current Value Must Be Between 0.04 and 6");
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Exclamation);
    // The refused text stays in the box and is selected, so the next key typed replaces it.
    EXPECT_EQ(d.txtTestCurrent->selectedText(), "0.039");

    d.txtDwellTime->setText("2");
    EXPECT_TRUE(d.LeaveBox(d.txtDwellTime));
    EXPECT_EQ(d.txtDwellTime->text(), "2.0");

    d.txtStartLocationTestPoint->setText("5");
    EXPECT_TRUE(d.LeaveBox(d.txtStartLocationTestPoint));
    EXPECT_EQ(d.txtStartLocationTestPoint->text(), "0-005");
    d.txtStartLocationTestPoint->setText("16-000");
    EXPECT_FALSE(d.LeaveBox(d.txtStartLocationTestPoint));
    EXPECT_EQ(prompts().lastText(), "Invalid Test Pin Format or Number");
    // The message for the first test point carries no icon, unlike the one for the current above.
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::None);

    // OK with a refused box stores nothing and stays open.
    modGlobals::g().DataChanged = false;
    // Two boxes still hold refused texts here, the current and the first test point. The voltage
    // was accepted as 6.00, yet 5 stays stored: OK takes all boxes or none.
    d.cmdOK_Click();
    EXPECT_FALSE(modGlobals::g().DataChanged);
    EXPECT_EQ(val("TestVoltage").toDouble(), 5.0);
}

// A value an older program holds that no key of its box types ("1,5",
// "0,3") is shown as it is held, and OK without an edit of its box keeps it
// so: never 15 or 3 shown or stored.
TEST_F(SettingsDialogs, AHeldValueTheKeysWouldNotTypeIsShownAndKeptAsHeld)
{
    set("Threshold", QStringLiteral("1,5"));
    set("TestCurrent", QStringLiteral("&H1"));
    set("DwellTime", QStringLiteral("0,3"));
    frmSettings d;
    EXPECT_EQ(d.txtThreshold->text(), "1,5");
    EXPECT_EQ(d.txtTestCurrent->text(), "&H1");
    EXPECT_EQ(d.txtDwellTime->text(), "0,3");
    // The threshold and the current are both unreadable as numbers, so there is no resistance,
    // though the voltage is still 5.00.
    EXPECT_EQ(d.txtTestResistance->text(), "");
    d.cmdOK_Click();
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    // The held texts are compared, not numbers read from them, so a rewrite such as "1.50" would
    // fail although it looks like a harmless tidy-up.
    EXPECT_EQ(val("Threshold"), QVariant(QStringLiteral("1,5")));
    EXPECT_EQ(val("TestCurrent"), QVariant(QStringLiteral("&H1")));
    EXPECT_EQ(val("DwellTime"), QVariant(QStringLiteral("0,3")));
}

// Text put into a box without the focus (dropped there by the mouse) meets
// the box's check when OK is pressed, as a box being left does: "&H9" or
// "0,5" is refused with the box's message, the dialog stays and nothing is
// stored; a number it takes is stored as the box then shows it.
TEST_F(SettingsDialogs, ABoxChangedWithoutTheFocusIsCheckedByOk)
{
    // Three texts in two boxes make six rounds, each with a fresh dialog and an empty message
    // list, since the list is expected to hold exactly one message.
    for (const char* text : {"&H9", "0,5", "1e1"}) {
        for (const bool voltage : {true, false}) {
            SCOPED_TRACE(std::string(text) + (voltage ? " voltage" : " current"));
            prompts().shown.clear();
            modGlobals::g().DataChanged = false;
            frmSettings d;
            d.show();
            // Voltage and current sit on the page with index 1. It has to be in front, because a
            // widget on a hidden page cannot hold the focus.
            d.tabSetup->setCurrentIndex(1);
            QApplication::processEvents();
            QLineEdit* box = voltage ? d.txtTestVoltage : d.txtTestCurrent;
            QLineEdit* other = voltage ? d.txtTestCurrent : d.txtTestVoltage;
            // With the focus in the neighbouring box, changing the text causes no leaving event in
            // the box under test. Only the check made by OK can catch it.
            other->setFocus(Qt::OtherFocusReason);
            box->setText(QString::fromLatin1(text));
            d.cmdOK_Click();
            // Pending events run before the messages are counted, so a second message triggered by
            // the focus moving back would be noticed.
            QApplication::processEvents();
            ASSERT_EQ(shownTexts(), QStringList{"Enter Real Number"});
            EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Exclamation);
            EXPECT_TRUE(d.isVisible());
            // OK puts the focus into the refused box although it was elsewhere, and selects the
            // text, just as when the box is left by hand.
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), QString::fromLatin1(text));
            EXPECT_FALSE(modGlobals::g().DataChanged);
            EXPECT_EQ(val("TestVoltage").toDouble(), 5.0);
            EXPECT_EQ(val("TestCurrent").toDouble(), 2.0);
            d.reject();
        }
    }
    // The dwell time and the first test point too.
    {
        prompts().shown.clear();
        frmSettings d;
        d.txtDwellTime->setText("0,3");
        d.cmdOK_Click();
        EXPECT_EQ(shownTexts(), QStringList{"Enter Positive Real Number"});
        // Compared as a float: 0.1 has no exact binary form, so its float and double values differ
        // and a comparison as doubles could fail on the same setting.
        EXPECT_EQ(val("DwellTime").toFloat(), 0.1f);
        d.reject();
    }
    {
        frmSettings d;
        d.txtStartLocationTestPoint->setText("16-000");
        d.cmdOK_Click();
        EXPECT_EQ(prompts().lastText(), "Invalid Test Pin Format or Number");
        EXPECT_EQ(val("AutoStartTestPoint").toString(), "0-000");
        d.reject();
    }
    // Taken: stored as shown, the resistance from the values shown.
    {
        prompts().shown.clear();
        frmSettings d;
        // Three decimals in a box that shows two, so the text taken has to change. Whether 2.125
        // ends as 2.12 or 2.13 is left open; the test reads back what the box shows.
        d.txtTestVoltage->setText("2.125");
        d.cmdOK_Click();
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        const QString shown = d.txtTestVoltage->text();
        EXPECT_NE(shown, "2.125");
        EXPECT_EQ(val("TestVoltage").toString(), shown);
        // The resistance must come from the rounded text. With 2.12 it is -240 and with 2.13 it is
        // -235, while the typed 2.125 would give -237.5 before rounding.
        EXPECT_EQ(d.txtTestResistance->text(), modSettingsRules::ResistanceText(shown, "2.00", "2.00"));
    }
    {
        frmSettings d;
        d.txtThreshold->setText(" 1");
        d.cmdOK_Click();
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        EXPECT_EQ(val("Threshold").toString(), "1.00");
    }
}

// Unlike the tests that call LeaveBox, this one goes through real focus changes and key presses,
// so the dialog has to be shown and active with the right page in front.
TEST_F(SettingsDialogs, EnterMovesOnAndLeavingByKeyChecksTheBox)
{
    frmSettings d;
    d.show();
    d.activateWindow();
    // A widget reports hasFocus only while its window is the active one, so the window is made
    // active explicitly and not left to the desktop.
    QApplication::setActiveWindow(&d);
    d.tabSetup->setCurrentIndex(1);
    d.txtTestVoltage->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(d.txtTestVoltage->hasFocus());
    d.txtTestVoltage->setText("7");
    // Return must act as a step to the next box. Were it to press the default button as dialogs
    // usually do, the dialog would close and the next check would fail.
    QTest::keyClick(d.txtTestVoltage, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.txtTestCurrent->hasFocus());
    EXPECT_EQ(d.txtTestVoltage->text(), "7.00");
    // The threshold is still 2.00, so the new voltage gives (7 - 2) / 2 * 1000 - 300 = 2200.
    EXPECT_EQ(d.txtTestResistance->text(), "2200");

    // A refused text keeps the focus in its box.
    d.txtTestCurrent->setText("9");
    QTest::keyClick(d.txtTestCurrent, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(prompts().lastText(), "Current Value Must Be Between 0.04 and 6");
    EXPECT_TRUE(d.txtTestCurrent->hasFocus());
    EXPECT_EQ(d.txtTestCurrent->selectedText(), "9");
    // OK then stores nothing.
    d.cmdOK->click();
    EXPECT_TRUE(d.isVisible());
    // The 7.00 was accepted in its box but is not stored, because the refused current holds up the
    // whole OK.
    EXPECT_EQ(val("TestVoltage").toDouble(), 5.0);

    // Nor does bringing the other page forward leave the refused box.
    QApplication::processEvents();
    // The presses before may have added messages of their own, so the test counts from here and
    // expects exactly one more from the page change.
    const int shown = int(prompts().shown.size());
    d.tabSetup->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(prompts().shown.size(), shown + 1);
    // The page change is undone: the page with the refused box comes back to the front, since the
    // focus could not return to a box on a hidden page.
    EXPECT_EQ(d.tabSetup->currentIndex(), 1);
    EXPECT_TRUE(d.txtTestCurrent->hasFocus());
}

// The rows are in SECOND while MAIN is current, so the refusal must come from looking at the other
// netlists too. Both the box and the type spring back after their message, and OK then stores the
// old values.
TEST_F(SettingsDialogs, SwitchRowsInAnotherNetlistKeepSwitchesAndTheirType)
{
    netlistWithSwitches();
    ASSERT_EQ(modGlobals::g().CurrentNetlist, main_);
    set("Switches", QVariant::fromValue(qint16(1)));
    set("SwitchType", QVariant::fromValue(qint16(2)));
    frmSettings d;
    EXPECT_TRUE(d.optSwitchType[2]->isChecked());

    d.chkSwitches->setChecked(false);
    EXPECT_EQ(shownTexts(), QStringList{"Can't Remove Switches setting while switches exist"});
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Critical);
    EXPECT_TRUE(d.chkSwitches->isChecked());

    // A click and not setChecked, so that the button goes through what a user's click sets off.
    d.optSwitchType[3]->click();
    EXPECT_EQ(prompts().lastText(), "Can't change switch type setting while switches exist");
    EXPECT_TRUE(d.optSwitchType[2]->isChecked());
    d.cmdOK_Click();
    EXPECT_EQ(val("Switches").toInt(), 1);
    EXPECT_EQ(val("SwitchType").toInt(), 2);
}

// The switches setting is left at its default, off, which contradicts the row in SECOND. The
// dialog settles this in favour of the rows while it is being built, and its own ticking of the
// box must not bring up the message a second time.
TEST_F(SettingsDialogs, OpeningWithSwitchRowsButSwitchesOffTicksTheBoxOnce)
{
    netlistWithSwitches();
    frmSettings d;
    EXPECT_EQ(shownTexts(), QStringList{"Can't Remove Switches setting while switches exist"});
    EXPECT_TRUE(d.chkSwitches->isChecked());
    EXPECT_TRUE(d.optSwitchType[1]->isEnabled());
}

TEST_F(SettingsDialogs, EveryWayOutButOkPutsTheSwitchesToolBack)
{
    // Each way out gets its own dialog. Escape is sent to a text box and not to the dialog, so the
    // key has to find its way up from the child.
    const std::pair<const char*, std::function<void(frmSettings&)>> ways[] = {
        {"Cancel", [](frmSettings& d) { d.cmdCancel->click(); }},
        {"Escape", [](frmSettings& d) { QTest::keyClick(d.txtDwellTime, Qt::Key_Escape); }},
        {"frame close", [](frmSettings& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        services_->switchesTool = false;
        frmSettings d;
        d.show();
        // Ticking the box switches the main window's tool on at once, before any OK. That is why
        // every other way out has to switch it off again, while the stored setting has not changed
        // yet.
        d.chkSwitches->setChecked(true);
        EXPECT_TRUE(services_->switchesTool) << name;
        leave(d);
        EXPECT_FALSE(d.isVisible()) << name;
        EXPECT_FALSE(services_->switchesTool) << name;
        EXPECT_EQ(val("Switches").toInt(), 0) << name;
    }
}

TEST_F(SettingsDialogs, PrivilegeModeEndsWithEveryWayOut)
{
    services_->loginSucceeds = true;
    // The steps take a plain QDialog so that both dialogs can share them. The buttons are
    // therefore looked up by object name, and renaming one would make findChild return null here.
    const std::pair<const char*, std::function<void(QDialog&)>> ways[] = {
        {"OK", [](QDialog& d) { d.findChild<QPushButton*>("cmdOK")->click(); }},
        {"Cancel", [](QDialog& d) { d.findChild<QPushButton*>("cmdCancel")->click(); }},
        {"frame close", [](QDialog& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        {
            frmSettings d;
            d.show();
            // The file settings dialog offers the login itself, and the recorder answers it by
            // setting the privilege flag. For the program settings dialog further down the flag is
            // set by hand.
            d.cmdHotkey_Click();
            ASSERT_TRUE(modGlobals::g().PrivilegeMode);
            leave(d);
            EXPECT_FALSE(modGlobals::g().PrivilegeMode) << "file settings, " << name;
        }
        {
            QTemporaryDir dir;
            // All five folders must exist, otherwise OK would be refused with a message and the
            // dialog would stay open instead of ending the privilege mode.
            for (const char* key :
                 {"ProgramsDirectory", "TemplatesDirectory", "BackupFilesDirectory", "EJFDirectory", "PIDDirectory"})
                settingsstore::SaveSetting("TAVO 6.0", "User Settings", key, dir.path());
            frmTavoSettings d;
            d.show();
            modGlobals::g().PrivilegeMode = true;
            leave(d);
            EXPECT_FALSE(d.isVisible()) << "program settings, " << name;
            EXPECT_FALSE(modGlobals::g().PrivilegeMode) << "program settings, " << name;
        }
    }
}

// Without a login, a change to the hidden box is ignored by OK and the stored 1 stays. With a
// login the same change is stored as 0, and the next dialog then greys out the lamp box.
TEST_F(SettingsDialogs, AllowFlagsChangeOnlyUnderALogin)
{
    {
        frmSettings d;
        d.chkAllowLamp->setChecked(false);  // hidden, not reachable without a login
        d.cmdOK_Click();
        EXPECT_EQ(val("LampPinAllowed").toInt(), 1);
    }
    services_->loginSucceeds = true;
    {
        frmSettings d;
        d.cmdHotkey_Click();
        // The dialog itself has not been shown, so isVisible would be false for each of its
        // children. isHidden tells whether the box itself is still hidden.
        EXPECT_FALSE(d.chkAllowLamp->isHidden());
        EXPECT_TRUE(d.chkAllowLamp->isChecked());
        d.chkAllowLamp->setChecked(false);
        d.cmdOK_Click();
    }
    EXPECT_EQ(val("LampPinAllowed").toInt(), 0);
    EXPECT_EQ(val("CompLogMask").toInt(), 0);
    frmSettings again;
    EXPECT_FALSE(again.chkLamp->isEnabled());
    // The grid box stays usable: withdrawing one permission must not disable the others.
    EXPECT_TRUE(again.chkGrid->isEnabled());
}

TEST_F(SettingsDialogs, TickingManualNetlistsCreatesItCurrentWithItsWindows)
{
    frmSettings d;
    d.chkManualNet->setChecked(true);
    // Cleared after the box was ticked, so the flag checked at the end can only have been set by
    // OK.
    modGlobals::g().DataChanged = false;
    d.cmdOK_Click();
    CNetList* n = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(modGlobals::g().CurrentNetlist, n);
    EXPECT_EQ(n->netlistType, 1);
    EXPECT_TRUE(n->FixtureTable->gridMain);
    // Creating the netlist is not enough: its fixture and code tables must have their windows open
    // right after OK.
    EXPECT_TRUE(n->FixtureTable->TableForm->IsVisible());
    EXPECT_TRUE(n->CodeTable->TableForm->IsVisible());
    EXPECT_EQ(val("ManualNet").toInt(), 1);
    EXPECT_TRUE(modGlobals::g().DataChanged);
    // Every OK leaves the compiler log mask 0 and the table tools set.
    EXPECT_EQ(services_->tools.first(), "all");
}

TEST_F(SettingsDialogs, TickingManualNetlistsInAProgramHoldingAllItCanChangesNothing)
{
    // Fills the program to its limit: 32767 netlists besides MAIN, which makes the count of 32768
    // checked below.
    for (int i = 1; i <= 32767; ++i) {
        QString name = QString("NL%1").arg(i);
        modNetlists::AddNetlistHeadless(name);
    }
    QString main = modNetlists::MainName;
    modNetlists::SelectNetlist(main);
    // Clears whatever the filling marked as changed, so the check after OK speaks for the refused
    // OK alone.
    modGlobals::ClearDataChanged();
    {
        frmSettings d;
        d.show();
        d.chkManualNet->setChecked(true);
        prompts().shown.clear();
        d.cmdOK_Click();
        EXPECT_EQ(shownTexts(),
                  QStringList{"No more netlists can be added: a program holds at most 32767 netlists besides MAIN."});
        // The dialog stays with the box ticked; nothing changed.
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.chkManualNet->isChecked());
        EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
        EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 32768);
        EXPECT_EQ(modGlobals::g().CurrentNetlist, main_);
        EXPECT_EQ(val("ManualNet").toInt(), 0);
        EXPECT_FALSE(modGlobals::g().DataChanged);
        // OK has to give up before it gets to the table tools. An empty list here shows that the
        // refusal comes ahead of every such side effect.
        EXPECT_TRUE(services_->tools.isEmpty());

        // Without the box the dialog closes as always.
        d.chkManualNet->setChecked(false);
        d.cmdOK_Click();
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
}

// The three dialogs build on one another: the netlist made by the first OK is still there for the
// other two, while the flag is set by hand each time to disagree with it.
TEST_F(SettingsDialogs, ManualNetlistsFollowWhetherItExistsNotTheFlag)
{
    // The flag 1 without the netlist: OK makes it.
    set("ManualNet", QVariant::fromValue(qint16(1)));
    {
        frmSettings d;
        EXPECT_TRUE(d.chkManualNet->isChecked());
        d.cmdOK_Click();
    }
    ASSERT_NE(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
    // The count is kept here so that a second manual netlist, or the loss of another netlist,
    // would show after the next OK.
    const int count = modGlobals::g().NetlistCollection.Count();
    // The flag 0 with the netlist: ticking the box makes no second one.
    set("ManualNet", QVariant::fromValue(qint16(0)));
    {
        frmSettings d;
        d.chkManualNet->setChecked(true);
        d.cmdOK_Click();
    }
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), count);
    // And an OK that leaves the box clear removes nothing the user did not confirm.
    set("ManualNet", QVariant::fromValue(qint16(0)));
    {
        frmSettings d;
        // The box follows the stored flag, not the netlist, so it is clear although the netlist
        // exists. It was not cleared by the user, so OK must not take it as a wish to delete.
        EXPECT_FALSE(d.chkManualNet->isChecked());
        d.cmdOK_Click();
    }
    EXPECT_NE(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
    EXPECT_TRUE(services_->deleted.isEmpty());
}

TEST_F(SettingsDialogs, ClearingManualNetlistsAsksAndDeletesOnlyOnOk)
{
    CNetList* manual = manualNetlist();
    ASSERT_NE(manual, nullptr);
    set("ManualNet", QVariant::fromValue(qint16(1)));
    {
        frmSettings d;
        // The answer has to be queued before the box is cleared, because the question comes up
        // while setChecked is still running. Cancel puts the tick back.
        prompts().answers.enqueue(ports::Answer::Cancel);
        d.chkManualNet->setChecked(false);
        EXPECT_EQ(prompts().lastText(), "This action will delete the MANUAL NETLISTS table. Are you sure?");
        EXPECT_EQ(prompts().shown.last().buttons, ports::Buttons::OKCancel);
        EXPECT_TRUE(d.chkManualNet->isChecked());
        prompts().answers.enqueue(ports::Answer::OK);
        d.chkManualNet->setChecked(false);
        // The deletion was confirmed in the question, but the dialog itself is cancelled, so the
        // netlist must still be there.
        d.cmdCancel_Click();
    }
    ASSERT_NE(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);

    // Removed while it is the current netlist: "MAIN" becomes current.
    QString name = modNetlists::ManualName;
    // The harder case: the netlist to be deleted is the current one, so CurrentNetlist would refer
    // to a removed netlist unless OK moves it to MAIN.
    modNetlists::SelectNetlist(name);
    {
        frmSettings d;
        prompts().answers.enqueue(ports::Answer::OK);
        d.chkManualNet->setChecked(false);
        d.cmdOK_Click();
    }
    EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
    EXPECT_EQ(services_->deleted, QStringList{"MANUAL NETLISTS"});
    EXPECT_EQ(modGlobals::g().CurrentNetlist, main_);
    EXPECT_EQ(val("ManualNet").toInt(), 0);
}

// ---------------------------------------------------------------- program settings

class ProgramSettings : public SettingsDialogs {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it resets the globals and installs the fake ports
        // and services; the folder settings are added on top of that.
        SettingsDialogs::SetUp();
        ASSERT_TRUE(dir_.isValid());
        const char* names[] = {"ProgramsDirectory", "TemplatesDirectory", "BackupFilesDirectory", "EJFDirectory",
                               "PIDDirectory"};
        // Each folder is named after its own setting, so all five fields start valid and
        // different. A value stored under the wrong key would then be visible.
        for (const char* n : names) {
            QDir(dir_.path()).mkpath(n);
            settingsstore::SaveSetting("TAVO 6.0", "User Settings", n, dir_.filePath(n));
        }
    }
    QString stored(const char* section, const char* key)
    {
        return settingsstore::GetSetting("TAVO 6.0", section, key, QStringLiteral("<none>"));
    }
    QTemporaryDir dir_;
};

TEST_F(ProgramSettings, PortAndBaudAsStoredAndTheLineWrittenOnEveryOk)
{
    // The port is no usual one, 1200 is not an offered rate, and the other three differ from what
    // OK writes, so each check after OK proves either a deliberate write or a value kept.
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "CommPort", "ttyUSB9");
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "Baud", "1200");
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "Parity", "EVEN");
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "DataBits", "7");
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "StopBits", "2");
    frmTavoSettings d;
    EXPECT_EQ(d.windowTitle(), "TAVO Settings");
    // Not a port of this machine, still shown.
    EXPECT_EQ(d.cmbCOMPort->currentText(), "ttyUSB9");
    EXPECT_TRUE(d.rad9600Baud->isChecked());
    d.cmdOK_Click();
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(stored("Comm Settings", "CommPort"), "ttyUSB9");
    // The rate shown is the rate stored: 1200 fell back to 9600 on opening, and OK writes that
    // without any click. Parity, data bits and stop bits are replaced by NONE, 8 and 1 whatever
    // was held before.
    EXPECT_EQ(stored("Comm Settings", "Baud"), "9600");
    EXPECT_EQ(stored("Comm Settings", "Parity"), "NONE");
    EXPECT_EQ(stored("Comm Settings", "DataBits"), "8");
    EXPECT_EQ(stored("Comm Settings", "StopBits"), "1");
}

TEST_F(ProgramSettings, ANumberStoredNamesTheSerialPortByItsSystemName)
{
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "CommPort", "3");
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "Baud", "38400");
    frmTavoSettings d;
    EXPECT_EQ(d.cmbCOMPort->currentText(), "ttyS2");
    EXPECT_TRUE(d.rad38400Baud->isChecked());
    // The port is typed and not picked from the list, so a name that the list may not contain has
    // to be accepted and stored.
    d.cmbCOMPort->setEditText("ttyUSB0");
    d.rad4800Baud->setChecked(true);
    d.cmdOK_Click();
    EXPECT_EQ(stored("Comm Settings", "CommPort"), "ttyUSB0");
    EXPECT_EQ(stored("Comm Settings", "Baud"), "4800");
}

TEST_F(ProgramSettings, AFileOrAnEmptyFieldIsRefusedAtTheLowerIndex)
{
    QFile f(dir_.filePath("afile"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmTavoSettings d;
    d.show();
    // The higher index is spoiled first, so a dialog that reported fields in the order of their
    // changes would name the wrong one.
    d.txtDirectory[4]->setText(QString());
    d.txtDirectory[2]->setText(dir_.filePath("afile"));
    // The other page is brought forward on purpose: OK has to turn back to page 0 before the user
    // can see the field it complains about.
    d.tabSetup->setCurrentIndex(1);
    d.cmdOK_Click();
    EXPECT_EQ(shownTexts(), QStringList{"Invalid Directory or Drive Not Available"});
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Exclamation);
    // Asks the dialog for its own focus widget, which does not depend on the dialog being the
    // active window as hasFocus does.
    EXPECT_EQ(d.focusWidget(), d.txtDirectory[2]);
    EXPECT_EQ(d.tabSetup->currentIndex(), 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(stored("User Settings", "TemplatesDirectory"), dir_.filePath("TemplatesDirectory"));
    // A depth of 0 means that any busy cursor set during the folder check was taken back, also on
    // the path that ends in a refusal.
    EXPECT_EQ(ports_->cursor->depth, 0);

    // The file fixed, the empty field is next.
    d.txtDirectory[2]->setText(dir_.filePath("TemplatesDirectory"));
    d.cmdOK_Click();
    EXPECT_EQ(d.focusWidget(), d.txtDirectory[4]);
    // Nothing is stored until all the fields pass, so the second refusal leaves the settings alone
    // just as the first did.
    EXPECT_EQ(stored("User Settings", "EJFDirectory"), dir_.filePath("EJFDirectory"));
}

TEST_F(ProgramSettings, BrowseThenCancelKeepsTheFieldBrowseThenOkStoresThePick)
{
    frmTavoSettings d;
    const QString before = d.txtDirectory[3]->text();
    // No folder has been set in the recorder yet, so this first click is a cancelled picker and
    // the field has to keep its text.
    d.cmdSelectDirectory[3]->click();
    EXPECT_EQ(services_->pickerShown, 1);
    EXPECT_EQ(d.txtDirectory[3]->text(), before);

    QDir(dir_.path()).mkpath("picked");
    services_->pickedFolder = dir_.filePath("picked");
    d.cmdSelectDirectory[3]->click();
    EXPECT_EQ(d.txtDirectory[3]->text(), dir_.filePath("picked"));
    d.cmdOK_Click();
    // The field with index 3 belongs to the backup folder, so the pick must end up under that key.
    EXPECT_EQ(stored("User Settings", "BackupFilesDirectory"), dir_.filePath("picked"));
}

TEST_F(ProgramSettings, CommandsAndTheStartUpHookAreRegistered)
{
    // Handlers and hooks are global. They are emptied first so that the checks see only what the
    // registration adds, and again at the end so that later tests do not inherit them.
    commands::clearHandlers();
    modGlobals::hooks().ShowProgramSettings = nullptr;
    settingswindows::RegisterSettingsWindows();
    for (const QString id : {toolid::ID_Settings, toolid::ID_Properties, toolid::ID_TAVOSettings})
        EXPECT_TRUE(commands::hasHandler(id)) << id.toStdString();
    EXPECT_TRUE(bool(modGlobals::hooks().ShowProgramSettings));
    commands::clearHandlers();
    modGlobals::hooks().ShowProgramSettings = nullptr;
}

// ---------------------------------------------------------------- properties

class Properties : public SettingsDialogs {
protected:
    void SetUp() override
    {
        SettingsDialogs::SetUp();
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("Data");
        // The folder name has mixed case so that the upper-casing of the location shows in the
        // test.
        path_ = dir_.filePath("Data/Widget.tvf");
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(980, 'x'));
        f.close();
        // The dialog learns from this global path which file it describes. The content is just 980
        // filler bytes, so the facts shown come from the file system and not from reading a
        // program.
        modGlobals::g().ProgramFilePath = path_;
    }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(Properties, FileFactsAndTextsShown)
{
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner));
    set("Author", QStringLiteral("A. Writer"));
    set("CustomComment5", QStringLiteral("five"));
    frmProperties d;
    EXPECT_EQ(d.windowTitle(), "File Properties");
    // The name appears without folder and extension, and the location as the folder alone in
    // capitals.
    EXPECT_EQ(d.lblName->text(), "Widget");
    EXPECT_EQ(d.lblLocation->text(), legacy::UCase(dir_.filePath("Data")));
    EXPECT_EQ(d.lblType->text(), "File");
    EXPECT_EQ(d.lblSize->text(), "980 bytes");
    EXPECT_TRUE(d.chkReadOnly->isChecked());
    // The box only reports the attribute; it is disabled so that a user cannot take it for a way
    // to change the file.
    EXPECT_FALSE(d.chkReadOnly->isEnabled());
    EXPECT_FALSE(d.chkHidden->isChecked());
    EXPECT_EQ(d.txtAuthor->text(), "A. Writer");
    EXPECT_EQ(d.txtCustomComment[5]->text(), "five");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(Properties, AMissingFileKeepsTheDesignTexts)
{
    modGlobals::g().ProgramFilePath = dir_.filePath("Data/Gone.tvf");
    frmProperties d;
    // The name is taken from the path and needs no file. The five facts below do need one and keep
    // their design texts.
    EXPECT_EQ(d.lblName->text(), "Gone");
    EXPECT_EQ(QStringList({d.lblType->text(), d.lblSize->text(), d.lblCreated->text(), d.lblModified->text(),
                           d.lblAccessed->text()}),
              QStringList({"Type", "Size", "Created", "Modified", "Accessed"}));
    for (QCheckBox* c : {d.chkReadOnly, d.chkHidden, d.chkArchive, d.chkSystem}) EXPECT_FALSE(c->isChecked());
}

// The first dialog is cancelled after edits in three kinds of field and must leave no trace. The
// second changes one title and presses OK, and the third shows what was stored.
TEST_F(Properties, CancelAfterEditingWritesNothingOkStoresAsTypedAndMarksChanged)
{
    {
        frmProperties d;
        d.txtCustomTitle[3]->setText(" Title three ");
        d.txtPartNumber->setText("PN-1");
        d.txtNotes->setPlainText("note");
        d.cmdCancel_Click();
    }
    EXPECT_EQ(val("CustomTitle3").toString(), "");
    EXPECT_EQ(val("PartNumber").toString(), "");
    EXPECT_EQ(val("Notes").toString(), "");
    EXPECT_FALSE(modGlobals::g().DataChanged);

    set("Notes", QStringLiteral("line 1\r\nline 2"));
    {
        frmProperties d;
        d.txtCustomTitle[3]->setText(" Title three ");
        d.cmdOK_Click();
    }
    // The blanks at both ends survive: these texts are stored as typed, not trimmed.
    EXPECT_EQ(val("CustomTitle3").toString(), " Title three ");
    // A Qt text box hands its line breaks back as a plain \n. The notes were not edited, so their
    // \r\n must still be there after OK and may not be replaced by the box's version.
    EXPECT_EQ(val("Notes").toString(), "line 1\r\nline 2");
    EXPECT_TRUE(modGlobals::g().DataChanged);
    frmProperties again;
    EXPECT_EQ(again.txtCustomTitle[3]->text(), " Title three ");

    // OK without an edit still marks the program changed.
    modGlobals::g().DataChanged = false;
    again.cmdOK_Click();
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

}  // namespace

// "Group" read back from a program file is the text "True" or "False": the
// dialog shows the method stored.
TEST_F(SettingsDialogs, TheStoredMethodIsShownWhetherStoredAsBooleanOrText)
{
    // Each value appears as text and as a boolean. "False" as text is the case to watch, since a
    // test for mere presence of a text would take it for true.
    for (const auto& [stored, group] : {std::pair<QVariant, bool>{QStringLiteral("True"), true},
                                        {QStringLiteral("False"), false}, {true, true}, {false, false}}) {
        modGlobals::g().ParamList->SetVal("Group", stored);
        frmSettings d;
        EXPECT_EQ(d.optGroup->isChecked(), group) << stored.toString().toStdString();
        // The two options exclude each other, so both are checked: one of them has to be on for
        // every stored form.
        EXPECT_EQ(d.optWires->isChecked(), !group) << stored.toString().toStdString();
    }
}
