// An older program (its sequence holds MBEGIN, MEND, MACRO1) converted to a
// ".zev" as the user opens it, or makes a new program from such a template:
// no file is written over unasked, a program another instance holds never,
// and the older file is not rewritten without its pattern blocks unasked.
#include "app_fixture.h"
#include "shell/dlgOldZEVMsg.h"
#include "shell/frmFileInUse.h"
#include "support/qtprinters.h"

#include <QPushButton>

using namespace shelltest;

namespace {

const QByteArray kTheirs = "their saved work";
const char* const kOverwrite = "File Exists, Overwrite?";
const char* const kZevLost = "Saving to this format will cause all ZEV-related information to be lost.";

class OlderPrograms : public apptest::AppTest {
protected:
    // The notice answered "Convert Now" once it shows.
    static void ConvertNow()
    {
        WhenShown<dlgOldZEVMsg>([](dlgOldZEVMsg& d) { d.OKButton->click(); });
    }
    // The texts of the messages shown since the last clear.
    QStringList Shown()
    {
        QStringList out;
        for (const ports::Message& m : prompts().shown) out << m.text;
        return out;
    }
    void Open(const QString& name)
    {
        prompts().fileNames.enqueue(path(name));
        trigger("ID_Open");
    }
};

}  // namespace

// Converting over an existing ".zev" asks first; Cancel leaves both files as
// they were and the program open under its older name, and then no Save
// rewrites the older file without its pattern blocks unless the user says so.
TEST_F(OlderPrograms, ConvertingAsksBeforeReplacingAZevAndCancelLeavesTheOlderFile)
{
    auto& g = modGlobals::g();
    WriteOlderProgram(path("Programs/Old.tvf"));
    const QByteArray older = ReadFile(path("Programs/Old.tvf"));
    WriteFile(path("Programs/Old.zev"), kTheirs);

    ConvertNow();
    prompts().answers.enqueue(ports::Answer::Cancel);
    Open("Programs/Old.tvf");
    EXPECT_EQ(Shown(), QStringList{kOverwrite});
    EXPECT_EQ(ReadFile(path("Programs/Old.zev")), kTheirs);
    EXPECT_EQ(ReadFile(path("Programs/Old.tvf")), older);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.tvf"));
    EXPECT_FALSE(g.ConvertOldZEVFile);

    // Save, and Save As another ".tvf": each asks; Cancel writes nothing.
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_Save");
    EXPECT_EQ(Shown(), QStringList{kZevLost});
    EXPECT_EQ(ReadFile(path("Programs/Old.tvf")), older);
    prompts().shown.clear();
    prompts().fileNames.enqueue(path("Programs/Copy.tvf"));
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_SaveAs");
    EXPECT_EQ(Shown(), QStringList{kZevLost});
    EXPECT_FALSE(Exists("Programs/Copy.tvf"));
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.tvf"));

    // Opened again and OK to the question: the ".zev" is replaced. The
    // backup of the first conversion is kept, and the one made now is named.
    prompts().answers.enqueue(ports::Answer::No);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    prompts().shown.clear();
    ConvertNow();
    prompts().answers.enqueue(ports::Answer::OK);
    Open("Programs/Old.tvf");
    EXPECT_EQ(Shown(), (QStringList{"Old.tvf was copied to the backup folder " + path("Backups") + " as Old (2).tvf",
                                    kOverwrite}));
    EXPECT_EQ(ReadFile(path("Backups/Old (2).tvf")), older);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.zev"));
    EXPECT_NE(ReadFile(path("Programs/Old.zev")), kTheirs);
    EXPECT_EQ(ReadFile(path("Programs/Old.tvf")), older);
}

// The ".zev" shares its lock name with the older file: opened anyway over
// another instance's lock, the conversion does not write over the ".zev" that
// instance may hold.
TEST_F(OlderPrograms, AZevAnotherInstanceMayHoldIsNotWritten)
{
    auto& g = modGlobals::g();
    WriteOlderProgram(path("Programs/Cable.tvf"));
    WriteFile(path("Programs/Cable.zev"), kTheirs);
    WriteFile(path("Programs/Cable.lck"), "\"OTHER-PC\"\r\n\"01/02/26 3:04:05 PM\"\r\n");

    WhenShown<frmFileInUse>([](frmFileInUse& d) { d.cmdOpen->click(); });
    ConvertNow();
    Open("Programs/Cable.tvf");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastTitle(), "File In Use");
    EXPECT_EQ(ReadFile(path("Programs/Cable.zev")), kTheirs);
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Cable.tvf"));
}

// A new program made from an older template is converted, and the question
// is about the ".zev" really written; the programs made or saved after it are
// not converted.
TEST_F(OlderPrograms, OnlyTheProgramMadeFromTheOlderTemplateIsConverted)
{
    auto& g = modGlobals::g();
    WriteOlderProgram(path("Templates/Old.tvt"));
    WriteFile(path("Programs/P5.zev"), kTheirs);

    ConvertNow();
    prompts().fileNames.enqueue(path("Templates/Old.tvt"));
    prompts().fileNames.enqueue(path("Programs/P5.tvf"));
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_New");
    EXPECT_EQ(Shown(), QStringList{kOverwrite});
    EXPECT_EQ(ReadFile(path("Programs/P5.zev")), kTheirs);
    EXPECT_FALSE(Exists("Programs/P5.tvf"));
    EXPECT_FALSE(g.ProgramOpen);

    prompts().shown.clear();
    ConvertNow();
    prompts().fileNames.enqueue(path("Templates/Old.tvt"));
    prompts().fileNames.enqueue(path("Programs/P5.tvf"));
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_New");
    EXPECT_EQ(Shown(), QStringList{kOverwrite});
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/P5.zev"));
    EXPECT_NE(ReadFile(path("Programs/P5.zev")), kTheirs);

    prompts().shown.clear();
    NewProgram("P6.tvf");
    EXPECT_TRUE(Exists("Programs/P6.tvf"));
    EXPECT_FALSE(Exists("Programs/P6.zev"));
    EXPECT_TRUE(tools->Enabled("ID_Compile"));
    prompts().fileNames.enqueue(path("Programs/Q.tvf"));
    trigger("ID_SaveAs");
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Q.tvf"));
    EXPECT_FALSE(Exists("Programs/Q.zev"));
    prompts().fileNames.enqueue(path("Templates/MyTemplate.tvt"));
    trigger("ID_SaveAsTemplate");
    EXPECT_TRUE(Exists("Templates/MyTemplate.tvt"));
    EXPECT_FALSE(Exists("Templates/MyTemplate.zev"));
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
}
