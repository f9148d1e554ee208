// A main window on the offscreen platform, its data folders in the test's
// temporary folder, and a default template to make programs from.
#pragma once

#include "shell_support.h"
#include "model/modSequenceList.h"
#include "programfile/RecordStream.h"
#include "programfile/modFileManagement.h"
#include "shell/LockFile.h"
#include "shell/RegisterShell.h"
#include "shell/frmMDIMain.h"
#include "shell/modGlobalsShell.h"
#include "shell/modTemplates.h"

#include <QFileInfo>

namespace shelltest {

// A program or template whose sequence holds the older pattern commands
// (MBEGIN, MEND, MACRO1), which opening it converts to a ZEV file.
inline void WriteOlderProgram(const QString& file)
{
    QByteArray bytes;
    programfile::RecordWriter w(bytes);
    w.String("TAVO 6.0");
    w.String("2");
    w.Integer(0);
    w.Double(0);
    w.Integer(0);
    w.String("");
    w.Header(150, 1, 0, 0);
    w.Header(130, 1, 2, 0);
    for (const char* cmd : {"MBEGIN", "MEND"}) {
        w.Long(1);
        w.Integer(1);
        w.String(cmd);
        w.String("MACRO1");
        w.String("");
        w.String("");
    }
    w.Header(999, 1, 0, 0);
    WriteFile(file, bytes);
}

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::pair<const char*, const char*> folders[] = {{"ProgramsDirectory", "Programs"},
                                                               {"TemplatesDirectory", "Templates"},
                                                               {"BackupFilesDirectory", "Backups"},
                                                               {"EJFDirectory", "Labels"},
                                                               {"PIDDirectory", "Pid"}};
        for (const auto& [key, sub] : folders) {
            QDir(dir_.path()).mkpath(sub);
            settingsstore::SaveSetting("TAVO 6.0", "User Settings", key, path(sub));
        }
        MakeTemplate(path("Templates/tavo_def.tvt"));
        InstallServices();
        main = std::make_unique<frmMDIMain>();
        tools = main->MainToolbars;
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    }
    void TearDown() override
    {
        main.reset();
        ShellTest::TearDown();
    }

    // What the program installs before it makes the main window: the shell's
    // part here; the end-to-end tests install the whole program.
    virtual void InstallServices() { shell::RegisterShell(); }

    // Writes the default program as a template, leaving no program open.
    void MakeTemplate(const QString& file)
    {
        modTemplates::BuildDefaultProgram(file);
        QString p = file;
        ASSERT_EQ(modFileManagement::WriteProgramFile(p), 6);
        modGlobals::ResetState();
    }

    // New from the template, named name in the programs folder.
    void NewProgram(const QString& name)
    {
        prompts().fileNames.enqueue(path("Templates/tavo_def.tvt"));
        prompts().fileNames.enqueue(path("Programs/" + name));
        main->MainToolbars_ToolClick("ID_New");
        ASSERT_TRUE(modGlobals::g().ProgramOpen);
        ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/" + name));
    }

    // An unsaved edit: one message row.
    void EditMessage(const QString& text)
    {
        CMessageTable& t = *modGlobals::g().MainNetlist->MessageTable;
        const int row = t.gridarray.UpperBound(1) + 1;
        t.ReDimGrid(qint16(row), t.gridColumns);
        t.AddRecord_v1(row, row, text, row * 10, 0);
        modGlobals::SetDataChanged(true);
    }

    QStringList Messages() const
    {
        QStringList out;
        const CMessageTable& t = *modGlobals::g().MainNetlist->MessageTable;
        for (int r = 1; r <= t.gridarray.UpperBound(1); ++r) out << t.gridarray.Value(r, 1).toString();
        return out;
    }

    bool Exists(const QString& name) const { return QFileInfo::exists(path(name)); }

    std::unique_ptr<frmMDIMain> main;
    toolbars::ToolCollection* tools = nullptr;
};

}  // namespace shelltest
