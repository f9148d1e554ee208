// The field splitter of the older text formats and the loaders of the
// device and macro definition files.
#include "model/modDeviceFiles.h"
#include "model/modFieldSplit.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    const char* line;
    bool commaMode;
    QStringList fields;
};

class SplitFieldsCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsCases, FillsTheSlotsAndConsumesTheLine)
{
    const SplitCase& c = GetParam();
    modOldTavo::FieldArray fields;
    // Old content in all slots shows that the splitter also clears those the line does not fill.
    fields.fill("stale");
    QString line = QString::fromLatin1(c.line);
    EXPECT_EQ(modOldTavo::SplitFields(line, fields, c.commaMode), c.fields.size());
    EXPECT_TRUE(line.isEmpty());
    for (int i = 0; i < modOldTavo::FieldSlots; ++i)
        EXPECT_EQ(fields[size_t(i)], i < c.fields.size() ? c.fields.at(i) : QString()) << "slot " << i;
}

// In comma mode blanks after a comma are dropped and blanks before one are kept, so "A, B ,C"
// gives "B " for the second field. Empty fields count between commas or at the start but not at
// the end: "A,,B" has three fields, "A,," only one.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitFieldsCases,
    ::testing::Values(SplitCase{"BlankRuns", "  J1   24 2  ", false, {"J1", "24", "2"}},
                      SplitCase{"TabIsOrdinary", "A\tB", false, {"A\tB"}},
                      SplitCase{"CommaKeepsBlankBeforeComma", "A, B ,C", true, {"A", "B ", "C"}},
                      SplitCase{"LeadingComma", ",A", true, {"", "A"}},
                      SplitCase{"EmptyBetweenCommas", "A,,B", true, {"A", "", "B"}},
                      SplitCase{"TrailingCommaDropped", "A,", true, {"A"}},
                      SplitCase{"TrailingCommasDropped", "A,,", true, {"A"}},
                      SplitCase{"CommaModeKeepsInnerBlanks", "RESISTOR, END 1 , END2", true,
                                {"RESISTOR", "END 1 ", "END2"}},
                      SplitCase{"EmptyLine", "", false, {}},
                      SplitCase{"BlanksOnly", "    ", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitFields, TwentyOneFieldsFitAndATwentySecondFails)
{
    QStringList words;
    for (int i = 1; i <= 22; ++i) words << QString("W%1").arg(i);
    modOldTavo::FieldArray fields;

    QString line = words.mid(0, 21).join(' ');
    EXPECT_EQ(modOldTavo::SplitFields(line, fields, false), 21);

    // The 22nd word is already taken off the line when the limit is hit, so only "W23" is left,
    // and the 21 slots keep what they were given.
    line = words.join(' ') + " W23";
    EXPECT_THROW(modOldTavo::SplitFields(line, fields, false), modOldTavo::FieldLimitError);
    EXPECT_EQ(fields[0], "W1");
    EXPECT_EQ(fields[20], "W21");
    EXPECT_EQ(line, "W23");
}

TEST(FieldHelpers, NonNegativeValueAndDashToEmpty)
{
    // Negative numbers and texts that do not read as a number give 0. Halves round to the even
    // neighbour: 2.5 becomes 2, 3.5 becomes 4 and .5 becomes 0.
    struct Case {
        const char* field;
        qint32 value;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"-3", 0}, {"abc", 0}, {"", 0}, {"12x", 0}, {"2.5", 2},
                 {"3.5", 4}, {"1e3", 1000}, {"+4", 4}, {".5", 0}, {"&H10", 0}, {"1,000", 0}};
    for (const Case& c : cases) EXPECT_EQ(modOldTavo::NonNegativeValue(c.field), c.value) << c.field;
    // Too large for a qint32, whose maximum is 2147483647; this throws instead of falling back to
    // 0.
    EXPECT_THROW(modOldTavo::NonNegativeValue("3000000000"), legacy::ConversionError);

    EXPECT_EQ(modOldTavo::DashToEmpty("-"), "");
    // A leading dash is enough to empty the field; a dash further in, as in "A-1", leaves it
    // whole.
    EXPECT_EQ(modOldTavo::DashToEmpty("-5"), "");
    EXPECT_EQ(modOldTavo::DashToEmpty("A-1"), "A-1");
    EXPECT_EQ(modOldTavo::DashToEmpty(""), "");
}

class DefinitionFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        ASSERT_TRUE(dir.isValid());
    }
    void write(const char* name, const QByteArray& bytes)
    {
        // The local QFile closes at the end of this helper, so the bytes are on disk before a
        // loader opens the file.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(DefinitionFilesTest, LoadsASmallPair)
{
    // Covers short and long lines: missing fields stay empty, and the fifth field of CAPACITOR is
    // ignored.
    write("TAVO.DEV", "DIODE, ANODE, CATHODE, Silicon diode\r\nRESISTOR\r\nCAPACITOR,A,B,C,extra\r\n");
    // Mixes CRLF, a bare LF and a last line without an end; all three must give a record.
    write("TAVO.MAC", "ALARMON, 1, SDWL,\r\nALARMON, 2, ALARM, MAIN\nALARMOFF,1,-ALARM");
    modFileManagement::LoadDeviceList(dir.path());
    modFileManagement::LoadMacroList(dir.path());

    const auto& devices = modGlobals::g().DeviceList;
    // Stops the test on a wrong size, since the lines below index into the list.
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].ComponentName, "DIODE");
    EXPECT_EQ(devices[0].Side1, "ANODE");
    EXPECT_EQ(devices[0].Side2, "CATHODE");
    EXPECT_EQ(devices[0].Description, "Silicon diode");
    EXPECT_EQ(devices[1].ComponentName, "RESISTOR");
    EXPECT_EQ(devices[1].Side1, "");
    EXPECT_EQ(devices[1].Description, "");
    EXPECT_EQ(devices[2].Description, "C");

    const auto& macros = modGlobals::g().MacroList;
    ASSERT_EQ(macros.size(), 3);
    EXPECT_EQ(macros[0].MacroName, "ALARMON");
    EXPECT_EQ(macros[0].Sequence, 1);
    EXPECT_EQ(macros[0].Command, "SDWL");
    EXPECT_EQ(macros[0].Parameter, "");
    EXPECT_EQ(macros[1].Parameter, "MAIN");
    EXPECT_EQ(macros[2].Command, "-ALARM");
}

struct DamagedCase {
    const char* name;
    const char* file;
    QByteArray bytes;
};

// Joins the file fixture with a parameter, so that each damaged file gets a fresh folder and reset
// lists.
class DamagedDefinitionFile : public DefinitionFilesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDefinitionFile, FailsAndLeavesTheListAsItWas)
{
    const DamagedCase& c = GetParam();
    // One record is put in each list beforehand. A loader that cleared its list first, or added
    // the good lines before reaching the bad one, would change the size from 1.
    modGlobals::g().DeviceList.append(CComponent{"KEEP", "", "", ""});
    modGlobals::g().MacroList.append(CMacro{"KEEP", 1, "", ""});
    write(c.file, c.bytes);
    const bool dev = QString(c.file) == "TAVO.DEV";
    if (dev) EXPECT_THROW(modFileManagement::LoadDeviceList(dir.path()), modFileManagement::DefinitionFileError);
    else EXPECT_THROW(modFileManagement::LoadMacroList(dir.path()), modFileManagement::DefinitionFileError);
    EXPECT_EQ(modGlobals::g().DeviceList.size(), 1);
    EXPECT_EQ(modGlobals::g().MacroList.size(), 1);
}

// The device line has X and 21 numbers, 22 fields for 21 slots. In the macro file a step that is
// empty or not a number fails, and so does an empty line.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDefinitionFile,
    ::testing::Values(DamagedCase{"DeviceLineOf22Fields", "TAVO.DEV",
                                  "DIODE,A,B,C\r\nX,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\r\n"},
                      DamagedCase{"MacroStepNotANumber", "TAVO.MAC", "ALARMON, one, SDWL,\r\n"},
                      DamagedCase{"MacroEmptyStep", "TAVO.MAC", "ALARMON, 1, SDWL\r\nALARMOFF,,SDWLOFF\r\n"},
                      DamagedCase{"MacroEmptyLine", "TAVO.MAC", "ALARMON, 1, SDWL\r\n\r\nALARMOFF,2,X\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefinitionFilesTest, EmptyDeviceLinesStillAddRecords)
{
    // Unlike the macro file, an empty line here is no error: it adds a device with an empty name,
    // which keeps its place between the others.
    write("TAVO.DEV", "DIODE\r\n\r\nRESISTOR\r\n");
    modFileManagement::LoadDeviceList(dir.path());
    ASSERT_EQ(modGlobals::g().DeviceList.size(), 3);
    EXPECT_EQ(modGlobals::g().DeviceList[1].ComponentName, "");
}

TEST_F(DefinitionFilesTest, MissingFilesGiveEmptyListsAndAreNotCreated)
{
    modFileManagement::LoadDeviceList(dir.path());
    modFileManagement::LoadMacroList(dir.path());
    EXPECT_TRUE(modGlobals::g().DeviceList.isEmpty());
    EXPECT_TRUE(modGlobals::g().MacroList.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("TAVO.DEV")));
    EXPECT_FALSE(QFile::exists(dir.filePath("TAVO.MAC")));
}

TEST_F(DefinitionFilesTest, ReadOnlyFilesAndFolderAreRead)
{
    write("TAVO.DEV", "DIODE, ANODE, CATHODE, Diode\r\n");
    QFile::setPermissions(dir.filePath("TAVO.DEV"), QFileDevice::ReadOwner);
    // The folder loses its write permission too, so a loader that wanted to create the absent
    // TAVO.MAC or write beside the files could not.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    modFileManagement::LoadDeviceList(dir.path());
    modFileManagement::LoadMacroList(dir.path());
    // Write permission has to come back, or QTemporaryDir could not delete the file when the
    // fixture ends.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(modGlobals::g().DeviceList.size(), 1);
    EXPECT_TRUE(modGlobals::g().MacroList.isEmpty());
}

TEST_F(DefinitionFilesTest, ListsGrowPerLoadAndEmptyWithTheState)
{
    write("TAVO.DEV", "DIODE\r\nRESISTOR\r\n");
    modFileManagement::LoadDeviceList(dir.path());
    EXPECT_EQ(modGlobals::g().DeviceList.size(), 2);
    // Without this reset the first load's records could still be there; 2 and not 4 shows they are
    // gone.
    modGlobals::ResetState();
    modFileManagement::LoadDeviceList(dir.path());
    EXPECT_EQ(modGlobals::g().DeviceList.size(), 2);
}

TEST_F(DefinitionFilesTest, ShippedFilesDefineTheMappedDevicesAndAlarmMacros)
{
    // Reads the real definition files, so an edit to them can break this test.
    modFileManagement::LoadDeviceList(TAVO_SHARE_DIR);
    modFileManagement::LoadMacroList(TAVO_SHARE_DIR);
    QStringList names;
    for (const CComponent& c : modGlobals::g().DeviceList) {
        names << c.ComponentName;
        // The loader accepts a device without side names, but the shipped list must give both for
        // every device.
        EXPECT_FALSE(c.Side1.isEmpty()) << qPrintable(c.ComponentName);
        EXPECT_FALSE(c.Side2.isEmpty()) << qPrintable(c.ComponentName);
    }
    for (const char* n : {"DIODE", "RESISTOR", "P_CAPACITOR", "K_RESISTOR", "KG_RESISTOR", "CAPACITOR", "UNET"})
        EXPECT_TRUE(names.contains(n)) << n;
    QStringList macros;
    for (const CMacro& m : modGlobals::g().MacroList) macros << m.MacroName;
    EXPECT_TRUE(macros.contains("ALARMON"));
    EXPECT_TRUE(macros.contains("ALARMOFF"));
}

}  // namespace
