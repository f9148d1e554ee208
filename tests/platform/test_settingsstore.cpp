/*
 * Checks that settings saved by application, section and key land in an INI file in the per-user
 * config folder and read back unchanged. The tests share one file, which the fixture removes
 * before and after each of them, so none sees another's values. Most write with SaveSetting and
 * read back with GetSetting, HasSetting or GetAllKeys. Two also open the same file with QSettings,
 * one to inspect its groups and one to change a value from outside. The flag and typed-setting
 * tests cover the layers on top, whose values can be read as plain texts through GetSetting.
 */
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace settingsstore;

namespace {

// The application name is also the base name of the file (see iniPath), so it must stay one that
// no real program saves under: the fixture deletes that file.
const QString kApp = QStringLiteral("TAVO Test");

class SettingsStore : public ::testing::Test {
protected:
    // Clears what an interrupted run may have left, since a stale value would defeat the tests
    // that expect a default.
    void SetUp() override { QFile::remove(iniPath()); }
    void TearDown() override { QFile::remove(iniPath()); }
    static QString iniPath() { return settingsFolder() + "/" + kApp + ".ini"; }
};

TEST_F(SettingsStore, LivesInThePerUserConfigFolder)
{
    // GenericConfigLocation carries no application or organization name, so the expected folder
    // does not depend on how the test program is named.
    EXPECT_EQ(settingsFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Velkora");
    SaveSetting(kApp, "User Settings", "Dir", "x");
    // The file must exist as soon as SaveSetting returns: a value held in memory until later would
    // fail here.
    EXPECT_TRUE(QFile::exists(iniPath()));
}

TEST_F(SettingsStore, ValuesRoundTrip)
{
    // These texts collide with the INI syntax of QSettings: a comma separates list items, a
    // leading @ marks a typed value, a backslash starts an escape and a semicolon a comment. Outer
    // blanks, line breaks and non-ASCII letters have to survive too.
    const QString values[] = {
        "plain",
        "",
        "  blanks kept  ",
        "a,b,c",
        "@Variant(x)",
        "C:\\Velkora Data\\Templates",
        "/home/user/data",
        "key=value; comment # not",
        "\"quoted\"",
        "line1\nline2",
        QString::fromUtf8("Grüße €"),
    };
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        SaveSetting(kApp, "User Settings", "Value", v);
        // The default equals none of the values, so a lost value shows up, even the empty one.
        EXPECT_EQ(GetSetting(kApp, "User Settings", "Value", "default"), v);
    }
}

TEST_F(SettingsStore, MissingGivesDefault)
{
    EXPECT_EQ(GetSetting(kApp, "Nothing", "Here", "dflt"), "dflt");
    SaveSetting(kApp, "Section", "Other", "1");
    EXPECT_EQ(GetSetting(kApp, "Section", "Missing", "dflt"), "dflt");
    EXPECT_FALSE(HasSetting(kApp, "Section", "Missing"));
    EXPECT_TRUE(HasSetting(kApp, "Section", "Other"));
    // an empty stored value is a value, not a missing one
    SaveSetting(kApp, "Section", "Blank", "");
    EXPECT_EQ(GetSetting(kApp, "Section", "Blank", "dflt"), "");
}

TEST_F(SettingsStore, SlashesNeverMakeSubGroups)
{
    struct Case {
        QString section, key;
    };
    // QSettings takes a slash as a group separator and turns a backslash into one, so both need
    // escaping in names. The percent signs check that the escape character is escaped itself.
    const Case cases[] = {
        {"Win/Pos", "Left/Top"},
        {"Win\\Pos", "Left\\Top"},
        {"a/b\\c", "k"},
        {"100%", "50%2F"},
        {"/lead", "trail/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.section + " " + c.key).toStdString());
        SaveSetting(kApp, c.section, c.key, "v");
        EXPECT_EQ(GetSetting(kApp, c.section, c.key), "v");
        // Each case has a section of its own, so its list holds just the one key, spelt as it was
        // saved and not in its escaped form.
        EXPECT_EQ(GetAllKeys(kApp, c.section), QStringList{c.key});
    }
    // Every section is one group of its own, with no sub-groups.
    QSettings raw(iniPath(), QSettings::IniFormat);
    // Five cases give five groups. If "Win/Pos" and "Win\Pos" were stored under one name, there
    // would be four.
    EXPECT_EQ(raw.childGroups().size(), 5);
    for (const QString& g : raw.childGroups()) {
        raw.beginGroup(g);
        EXPECT_TRUE(raw.childGroups().isEmpty()) << g.toStdString();
        raw.endGroup();
    }
    // The same names with the separators differently placed stay apart.
    EXPECT_EQ(GetSetting(kApp, "Win", "Pos/Left/Top", "none"), "none");
    // The stored key is "50%2F". Were its percent sign left as it is, the key "50/" could be
    // escaped to the same name and find the value.
    EXPECT_EQ(GetSetting(kApp, "100%", "50/", "none"), "none");
}

TEST_F(SettingsStore, NamesIgnoreCaseLikeTheRegistry)
{
    SaveSetting(kApp, "Comm Settings", "Port", "ttyS0");
    EXPECT_EQ(GetSetting(kApp, "COMM SETTINGS", "port"), "ttyS0");
    SaveSetting(kApp, "comm settings", "PORT", "ttyUSB0");
    EXPECT_EQ(GetSetting(kApp, "Comm Settings", "Port"), "ttyUSB0");
    // The second save replaced the value but kept the key's first spelling, and added no second
    // key.
    EXPECT_EQ(GetAllKeys(kApp, "Comm Settings"), QStringList{"Port"});
}

TEST_F(SettingsStore, DeleteKeyAndSection)
{
    SaveSetting(kApp, "S", "a", "1");
    SaveSetting(kApp, "S", "b", "2");
    SaveSetting(kApp, "T/U", "c", "3");
    DeleteSetting(kApp, "S", "a");
    EXPECT_FALSE(HasSetting(kApp, "S", "a"));
    EXPECT_EQ(GetSetting(kApp, "S", "b"), "2");
    DeleteSetting(kApp, "S", "missing");  // ignored
    DeleteSetting(kApp, "Missing");      // ignored
    // Without a key the whole section goes, here with "b" still in it; "T/U" must stay.
    DeleteSetting(kApp, "S");
    EXPECT_TRUE(GetAllKeys(kApp, "S").isEmpty());
    EXPECT_EQ(GetSetting(kApp, "T/U", "c"), "3");
    DeleteSetting(kApp, "T/U");
    EXPECT_FALSE(HasSetting(kApp, "T/U", "c"));
}

TEST_F(SettingsStore, ChangesBetweenCallsAreSeen)
{
    SaveSetting(kApp, "S", "k", "first");
    EXPECT_EQ(GetSetting(kApp, "S", "k"), "first");
    // another writer changes the file behind our back
    {
        // The block matters: the QSettings destructor writes the change to the file, so it is
        // there before the next read.
        QSettings other(iniPath(), QSettings::IniFormat);
        other.setValue("S/k", "second");
    }
    EXPECT_EQ(GetSetting(kApp, "S", "k"), "second");
    QFile::remove(iniPath());
    // Reading must not fall back on values remembered from before the file was removed.
    EXPECT_EQ(GetSetting(kApp, "S", "k", "gone"), "gone");
}

TEST_F(SettingsStore, FlagsAreTrueFalseTexts)
{
    SaveFlag(kApp, "Default Settings", "NetlistTlbrBelow", true);
    EXPECT_EQ(GetSetting(kApp, "Default Settings", "NetlistTlbrBelow"), "True");
    EXPECT_TRUE(GetFlag(kApp, "Default Settings", "NetlistTlbrBelow", false));
    SaveFlag(kApp, "Default Settings", "NetlistTlbrBelow", false);
    EXPECT_EQ(GetSetting(kApp, "Default Settings", "NetlistTlbrBelow"), "False");
    EXPECT_FALSE(GetFlag(kApp, "Default Settings", "NetlistTlbrBelow", true));

    struct Case {
        const char* stored;
        bool defaultValue, expected;
    };
    // The words count in upper or lower case, and numbers are false for 0 and true for 1 and -1. A
    // text that is neither gives the default, which is why "yes" appears with both defaults.
    const Case cases[] = {
        {"TRUE", false, true}, {"false", true, false}, {"-1", false, true}, {"1", false, true},
        {"0", true, false},    {"yes", true, true},    {"yes", false, false}, {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveSetting(kApp, "F", "flag", c.stored);
        EXPECT_EQ(GetFlag(kApp, "F", "flag", c.defaultValue), c.expected);
    }
    EXPECT_TRUE(GetFlag(kApp, "F", "missing", true));
    EXPECT_FALSE(GetFlag(kApp, "F", "missing", false));
}

TEST_F(SettingsStore, TypedSettings)
{
    const Setting<QString> dir{kApp, "User Settings", "DataDir", "C:\\Velkora Data"};
    const Setting<bool> visible{kApp, "Default Settings", "NetlistTlbrVisible", true};
    // Nothing is stored yet, so both reads return the default that the setting was built with.
    EXPECT_EQ(dir.get(), "C:\\Velkora Data");
    EXPECT_TRUE(visible.get());
    dir.set("/data");
    visible.set(false);
    EXPECT_EQ(dir.get(), "/data");
    EXPECT_FALSE(visible.get());
    // A typed bool is stored as the same text that SaveFlag writes, so both ways of access can be
    // mixed on one key.
    EXPECT_EQ(GetSetting(kApp, "Default Settings", "NetlistTlbrVisible"), "False");
}

}  // namespace
