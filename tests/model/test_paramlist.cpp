// The parameter list: definitions and defaults, the case rule of Val, the
// reset, the program-file property setter, and the per-user settings with
// their folders.
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/settingsstore.h"
#include "support/fakeports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the parameter list and its three groups: 47 program-file properties (PType 1), folders
// (PType 0) and communication settings (PType 2). The first group is there from the start, while
// the other two are added by their Load calls, which read the settings store. Cases reach the list
// through the global state, so each starts with a reset, both store sections deleted and the
// default folders removed. Two parameterised suites cover the defaults and the conversion by type
// code.
class ParamListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        modGlobals::hooks().ShowProgramSettings = nullptr;
        // Values saved by an earlier case stay in the store beyond ResetState and would be loaded
        // in place of the defaults.
        settingsstore::DeleteSetting(CParamList::AppName, CParamList::UserSection);
        settingsstore::DeleteSetting(CParamList::AppName, CParamList::CommSection);
        // Removes the real folder on disk with all it holds, so that a case finding the default
        // folders knows they were made by its own load.
        QDir(CParamList::DefaultDataFolder()).removeRecursively();
    }
    void TearDown() override { modGlobals::hooks().ShowProgramSettings = nullptr; }
    CParamList& list() { return *modGlobals::g().ParamList; }
    testsupport::FakePorts ports;
};

// type and dataType are independent: DwellTime and TestCurrent both hold a Double, but their codes
// are 2 and 3, so neither field can be worked out from the other.
struct DefaultCase {
    const char* name;
    QVariant value;
    QMetaType::Type type;
    qint32 dataType;
};

// TEST_P needs a parameter and ParamListTest is a plain fixture, so the parameter interface is
// added as a second base.
class ParamDefaults : public ParamListTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(ParamDefaults, HoldsItsDefaultWithItsType)
{
    const DefaultCase& c = GetParam();
    const CParameter* p = list().Find(QString::fromLatin1(c.name));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PType, 1);
    EXPECT_EQ(p->dataType, c.dataType);
    // The type is checked on its own because QVariant compares numbers by value: a qint16 1 equals
    // an int 1, and the next check alone would let a changed type pass.
    EXPECT_EQ(p->Value.typeId(), int(c.type));
    EXPECT_EQ(p->Value, c.value);
    EXPECT_EQ(p->Default, c.value);
}

// The name serves both as the key looked up and as the test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FileProperties, ParamDefaults,
    ::testing::Values(DefaultCase{"AutoStartTestPoint", QStringLiteral("0-000"), QMetaType::QString, 0},
                      DefaultCase{"Group", false, QMetaType::Bool, 1},
                      DefaultCase{"CompWarningsAllowed", QVariant::fromValue(qint16(1)), QMetaType::Short, 2},
                      DefaultCase{"DwellTime", 0.1, QMetaType::Double, 2},
                      DefaultCase{"Switches", QVariant::fromValue(qint16(0)), QMetaType::Short, 2},
                      DefaultCase{"SwitchType", QVariant::fromValue(qint16(1)), QMetaType::Short, 2},
                      DefaultCase{"TestCurrent", 2.0, QMetaType::Double, 3},
                      DefaultCase{"TestVoltage", 5.0, QMetaType::Double, 3},
                      DefaultCase{"UpperCase", QVariant::fromValue(qint16(0)), QMetaType::Short, 2},
                      DefaultCase{"UpperCaseAllowed", QVariant::fromValue(qint16(1)), QMetaType::Short, 2},
                      DefaultCase{"CustomComment8", QString(), QMetaType::QString, 0},
                      DefaultCase{"Notes", QString(), QMetaType::QString, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamListTest, DefinesTheFortySevenPropertiesInOrder)
{
    const auto props = list().FileProperties();
    ASSERT_EQ(props.size(), 47);
    EXPECT_EQ(props.first()->Name, "AutoStartTestPoint");
    EXPECT_EQ(props.at(22)->Name, "PartNumber");
    EXPECT_EQ(props.at(30)->Name, "CustomTitle1");
    EXPECT_EQ(props.at(31)->Name, "CustomComment1");
    // Titles and comments alternate from position 30, so comment n stands at 30 + 2n - 1: 31 for
    // the first and 45 for the eighth, with Notes following at 46.
    EXPECT_EQ(props.at(45)->Name, "CustomComment8");
    EXPECT_EQ(props.last()->Name, "Notes");
    EXPECT_EQ(list().m_list().size(), 47u);
}

TEST_F(ParamListTest, ValMatchesAnyCaseButNotBlanks)
{
    list().SetVal("Switches", qint16(1));
    for (const char* name : {"Switches", "SWITCHES", "switches", "sWiTcHeS"})
        EXPECT_EQ(list().Val(QString::fromLatin1(name)), QVariant(qint16(1))) << name;
    // No box so far, so the single one counted below must come from the name with the blank.
    EXPECT_TRUE(ports.prompts->shown.isEmpty());

    EXPECT_FALSE(list().Val(" Switches").isValid());
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    // The name is shown as it was asked for, blank included, hence the two spaces.
    EXPECT_EQ(ports.prompts->lastText(), "Param  Switches Not Found");
}

TEST_F(ParamListTest, UnknownNameShowsNotFoundOnceAndChangesNothing)
{
    const auto before = list().m_list().size();
    EXPECT_FALSE(list().Val("NoSuchThing").isValid());
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Param NoSuchThing Not Found");
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO 6.0");

    // Setting an unknown name also shows a box and adds no entry. GetParam is the call that adds
    // one.
    list().SetVal("NoSuchThing", 5);
    EXPECT_EQ(ports.prompts->shown.size(), 2);
    EXPECT_EQ(list().m_list().size(), before);
    // With false as its second argument IsParam asks silently, so the count of boxes stays at 2.
    EXPECT_FALSE(list().IsParam("NoSuchThing", false));
    EXPECT_EQ(ports.prompts->shown.size(), 2);
}

TEST_F(ParamListTest, ValuesKeepTheirType)
{
    list().SetVal("Group", true);
    EXPECT_EQ(list().Val("group").typeId(), QMetaType::Bool);
    // SetVal stores the value as given and does not convert it to the type held before: the qint16
    // default of Switches gives way to text.
    list().SetVal("Switches", QStringLiteral("1"));
    EXPECT_EQ(list().Val("Switches"), QVariant(QStringLiteral("1")));
}

TEST_F(ParamListTest, ResetPutsDefaultsBackAndKeepsTheOtherGroups)
{
    list().LoadDirectoryParameters(0);
    list().LoadCommParameters();
    list().SetVal("Notes", QStringLiteral("x"));
    list().SetVal("SwitchType", qint16(3));
    list().SetVal("Parity", QStringLiteral("EVEN"));
    const auto count = list().m_list().size();
    // The 47 file properties and the ten entries the two loads added.
    ASSERT_EQ(count, 57u);

    // Only values of the file group go back to their defaults. No entry is added or dropped, and
    // Parity keeps what was set above.
    list().ResetFileProperties();
    EXPECT_EQ(list().m_list().size(), count);
    EXPECT_EQ(list().Val("Notes"), QVariant(QString()));
    EXPECT_EQ(list().Val("SwitchType"), QVariant::fromValue(qint16(1)));
    EXPECT_EQ(list().Val("Parity"), QVariant(QStringLiteral("EVEN")));
}

TEST_F(ParamListTest, ProgramFileSetsOnlyProgramFileProperties)
{
    list().LoadDirectoryParameters(0);
    list().LoadCommParameters();
    const QVariant folder = list().Val("ProgramsDirectory");

    // The name matches in any letters, and the text is kept as text, not turned into the qint16 of
    // the default.
    EXPECT_TRUE(list().SetFileProperty("switchtype", QStringLiteral("2")));
    EXPECT_EQ(list().Val("SwitchType"), QVariant(QStringLiteral("2")));
    // Folders and port settings belong to the user, so a program file cannot change them even
    // though the names exist in the list.
    EXPECT_FALSE(list().SetFileProperty("ProgramsDirectory", QStringLiteral("/etc")));
    EXPECT_FALSE(list().SetFileProperty("CommPort", QStringLiteral("9")));
    EXPECT_FALSE(list().SetFileProperty("Unknown", QStringLiteral("1")));
    EXPECT_EQ(list().Val("ProgramsDirectory"), folder);
    EXPECT_EQ(list().Val("CommPort"), QVariant(QStringLiteral("1")));
    EXPECT_TRUE(list().IsFileProperty("NOTES"));
    EXPECT_FALSE(list().IsFileProperty("Baud"));
    // Refusals are silent here, also for the unknown name, where SetVal would have shown a box.
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(ParamListTest, GetParamAddsADirectoryEntryThatIsSaved)
{
    // No such entry exists, so one is made with PType 0 and an invalid value. That PType puts it
    // among the folders, which is why the save below writes it under its own name.
    CParameter& p = list().GetParam("ExtraFolder");
    EXPECT_EQ(p.PType, 0);
    EXPECT_FALSE(p.Value.isValid());
    p.Value = QStringLiteral("/tmp/x");
    list().SaveDirectoryParameters();
    EXPECT_EQ(settingsstore::GetSetting("TAVO 6.0", "User Settings", "ExtraFolder"), "/tmp/x");
}

TEST_F(ParamListTest, AddReplacesAnEntryAtTheEnd)
{
    auto p = std::make_unique<CParameter>();
    p->Name = "GROUP";
    p->Value = 7;
    // "GROUP" takes the place of "Group", as names match in any letters. The count stays at 47,
    // but the entry moves to the end and carries the new spelling.
    list().Add(std::move(p));
    EXPECT_EQ(list().m_list().size(), 47u);
    EXPECT_EQ(list().m_list().back()->Name, "GROUP");
    EXPECT_EQ(list().Val("Group"), QVariant(7));
}

TEST_F(ParamListTest, CommSettingsComeFromTheStoreOrTheirDefaults)
{
    // Stored before the load, since LoadCommParameters is what reads the store. The settings not
    // saved here fall back to their defaults.
    settingsstore::SaveSetting("TAVO 6.0", "Comm Settings", "Baud", "38400");
    list().LoadCommParameters();
    EXPECT_EQ(list().Val("Baud"), QVariant(QStringLiteral("38400")));
    EXPECT_EQ(list().Val("DataBits"), QVariant(QStringLiteral("8")));
    EXPECT_EQ(list().Val("Parity"), QVariant(QStringLiteral("NONE")));
    const CParameter* stop = list().Find("StopBits");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->PType, 2);
    // The values compared above are text, while the default kept for StopBits is a qint16; code
    // that puts a default back has to expect either.
    EXPECT_EQ(stop->Default, QVariant::fromValue(qint16(1)));

    list().SetVal("CommPort", QStringLiteral("3"));
    list().SaveCommParameters();
    EXPECT_EQ(settingsstore::GetSetting("TAVO 6.0", "Comm Settings", "CommPort"), "3");
}

TEST_F(ParamListTest, DefaultFoldersAreCreatedInOrderAndNothingIsReported)
{
    bool settingsShown = false;
    modGlobals::hooks().ShowProgramSettings = [&] { settingsShown = true; };
    // Mode 1 reports folders it could not make. Here all of them can be made, so neither the box
    // nor the settings window may appear.
    list().LoadDirectoryParameters(1);
    const QString base = QDir::homePath() + "/Velkora Data";
    EXPECT_EQ(list().Val("ProgramsDirectory"), QVariant(base));
    for (const char* sub : {"Templates", "Backups", "Labels", "Pid"})
        EXPECT_TRUE(QFileInfo(base + "/" + sub).isDir()) << sub;
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
    EXPECT_FALSE(settingsShown);
}

TEST_F(ParamListTest, FoldersThatCannotBeMadeAreReportedThenSettingsOpen)
{
    QTemporaryDir tmp;
    // A plain file used as the PID folder: the path exists but is no folder, and none can be made
    // in its place.
    QFile blocker(tmp.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent folder is absent too. Only the last level would be made, so this fails, and the
    // check on "missing" below confirms that no parent is created.
    settingsstore::SaveSetting("TAVO 6.0", "User Settings", "TemplatesDirectory", tmp.filePath("missing/deeper"));
    settingsstore::SaveSetting("TAVO 6.0", "User Settings", "PIDDirectory", tmp.filePath("file"));
    int settingsShown = 0;
    modGlobals::hooks().ShowProgramSettings = [&] {
        ++settingsShown;
        // The box must already have been shown when the settings open, so that the user knows
        // which folders to set.
        EXPECT_EQ(ports.prompts->shown.size(), 1);  // after the report closed
    };

    list().LoadDirectoryParameters(1);
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    const ports::Message& m = ports.prompts->shown.first();
    EXPECT_EQ(m.title, "Default Paths Not Found...");
    EXPECT_EQ(m.icon, ports::Icon::Information);
    // Only the two folders that failed are named, in the order in which the list loads them.
    EXPECT_EQ(m.text, "The following default paths were not found and could not be created: \r\n\r\n"
                      "Template Directory\r\nPID Directory\r\n\r\nPlease reset these in TAVO Settings.");
    EXPECT_EQ(settingsShown, 1);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("missing")));
    // A folder that cannot be made keeps its configured path; it is not replaced by the default.
    EXPECT_EQ(list().Val("TemplatesDirectory"), QVariant(tmp.filePath("missing/deeper")));

    // Mode 0 makes what it can and reports nothing.
    list().LoadDirectoryParameters(0);
    // Both counts are still 1 from the first load, although the same two folders fail again.
    EXPECT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(settingsShown, 1);
}

// expectedType differs from dtype when a conversion is not possible, because the parameter then
// falls back to text.
struct SetValueCase {
    const char* name;
    qint32 dtype;
    QVariant data;
    QVariant expected;
    qint32 expectedType;
};

class ParameterSetValue : public ::testing::TestWithParam<SetValueCase> {};

TEST_P(ParameterSetValue, ConvertsByTypeCode)
{
    const SetValueCase& c = GetParam();
    CParameter p;
    p.SetValue(c.dtype, c.data);
    EXPECT_EQ(p.Value, c.expected);
    // Compared apart from the value, as a 2.5 held as double would equal the float expected for
    // code 3.
    EXPECT_EQ(p.Value.typeId(), c.expected.typeId());
    EXPECT_EQ(p.dataType, c.expectedType);
}

// Code 1 takes any number but zero as true, so 5 gives true. An unknown code such as 7, or "abc"
// for an integer, leaves an empty text with code 0 and not the data passed in.
INSTANTIATE_TEST_SUITE_P(
    Codes, ParameterSetValue,
    ::testing::Values(SetValueCase{"TextUnchanged", 0, QStringLiteral(" a "), QStringLiteral(" a "), 0},
                      SetValueCase{"BooleanTrueText", 1, QStringLiteral("True"), true, 1},
                      SetValueCase{"BooleanNumber", 1, 5, true, 1},
                      SetValueCase{"BooleanZero", 1, QStringLiteral("0"), false, 1},
                      SetValueCase{"Integer", 2, QStringLiteral("42"), qint32(42), 2},
                      SetValueCase{"Single", 3, QStringLiteral("2.5"), 2.5f, 3},
                      SetValueCase{"UnknownCode", 7, 5, QString(), 0},
                      SetValueCase{"IntegerNotANumber", 2, QStringLiteral("abc"), QString(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
