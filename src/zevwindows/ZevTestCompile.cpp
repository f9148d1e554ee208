#include "zevwindows/ZevTestCompile.h"

#include "core/MainWindowCore.h"
#include "core/ProgramCommands.h"
#include "model/FileExtension.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "programfile/CompiledImage.h"
#include "zev/ZevLists.h"
#include "zev/modPCompile.h"
#include "zev/modZEV.h"
#include "zevwindows/dlgSelectFeatureCodes.h"
#include "zevwindows/frmNews.h"

#include <exception>

namespace zevwindows {

TestCompileHooks& testCompileHooks()
{
    static TestCompileHooks hooks{[] { return dlgSelectFeatureCodes::Run(core::MainWidget()); }};
    return hooks;
}

void ZEVTestCompile()
{
    auto& g = modGlobals::g();
    const QString saved = g.ProgramFilePath;
    if (modFileManagement::GetExtension(saved).toUpper() != QLatin1String("ZEV")) {
        ports::MsgBox(QStringLiteral("You must have a TAVO-ZEV file open to run the ZEV Test Compile. Please save "
                                     "your current file as a TAVO-ZEV file, and then re-run ZEV Test Compile."),
                      ports::Buttons::OKCancel, ports::Icon::Exclamation,
                      QStringLiteral("Unable To Run ZEV Test Compile"));
        return;
    }
    core::IProgramCommands* program = core::programCommands();
    if (!program) return;
    bool saveAs = false;
    if (program->QuerySaveChanges(true, saveAs, false) == 2) return;

    // A new selection every run: nothing of an earlier run or program is kept.
    auto& z = zev::lists();
    zev::EmptyList(z.SelectedFeatureCodes);
    zev::EmptyList(z.CompileNetlistNames);
    if (!testCompileHooks().SelectFeatureCodes || !testCompileHooks().SelectFeatureCodes()) return;

    // The busy pointer and the progress window go on every way out.
    ports::BusyCursor busy;
    frmNews news(core::MainWidget());
    news.ShowWindow();
    news.Status(QStringLiteral("Enter Pre-Compile Stage"));

    modPCompile::Snapshot before;
    before.Take();
    const QDateTime compiled = g.LastCompileDate;
    const auto downloadTool = [](bool on) {
        if (modGlobals::hooks().SetToolEnabled) modGlobals::hooks().SetToolEnabled(toolid::ID_Download, on);
    };
    // Puts the ZEV program back as it was before the run, while it is still
    // the program open under the ZEV file's name: its compiled image, compile
    // date and Download with it.
    auto putBack = [&] {
        if (!g.ProgramOpen || g.ProgramFilePath != saved) return false;
        before.Restore();
        compiledimage::GiveBack();
        g.LastCompileDate = compiled;
        downloadTool(compiledimage::Has());
        return true;
    };
    try {
        if (!modZEV::CompileZEV(news)) {
            putBack();
        } else {
            news.Status(QStringLiteral("Creating List of Netlists to Compile"));
            modPCompile::BuildCompileNetlistList();
            zev::EmptyList(z.FeatureCodeList);
            z.NetlistInfoList.Clear();
            z.AssemblyOrderList.Clear();
            modPCompile::RestoreNetlistCollection();
            // The expanded program is a new one, never compiled: the ZEV
            // program's image and compile date are not its own, and its file
            // is saved without them (Download stays off for it).
            compiledimage::Withhold();
            g.LastCompileDate = QDateTime();
            downloadTool(false);
            ports::MsgBox(QStringLiteral("ZEV Test Compile has expanded all patterns within your sequence table.\r\n"
                                         "To save and use this data, please select or enter a name for the new "
                                         "test program that will be created."),
                          ports::Buttons::OK, ports::Icon::Information, QStringLiteral("Save New Test Program"));
            // Cancel, a refused name or a failed write keep the program in
            // memory: it must not stay expanded without its ZEV lists.
            if (program->SaveAsForPreCompile() != 6 && putBack()) program->ShowOpenedProgram();
        }
    } catch (const std::exception& e) {
        modPCompile::RestoreNetlistCollection();
        putBack();
        ports::MsgBox(QString::fromLocal8Bit(e.what()), ports::Buttons::OK, ports::Icon::Exclamation);
    }
    news.Status(QStringLiteral("Finished"));
}

}  // namespace zevwindows
