// modFileManagement::OpenProgram and CloseProgram.
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/CompiledImage.h"
#include "programfile/ProgramFileShell.h"
#include "programfile/modFileManagement.h"

#include <QFile>
#include <QFileInfo>

namespace modFileManagement {

namespace {
// The function-local static is built on the first call, so it exists whichever of the installer
// and its users runs first. The reference handed out is to that one object: what
// installOldProgramImporter assigns is what OpenProgram calls. It tests as false until something
// is installed.
std::function<int(QString&)>& importer()
{
    static std::function<int(QString&)> f;
    return f;
}

std::function<bool(const QString&)>& check()
{
    static std::function<bool(const QString&)> f;
    return f;
}

QString MainCaption() { return QStringLiteral("Velkora ") + ports::applicationTitle(); }
}  // namespace

void installOldProgramImporter(std::function<int(QString& path)> f) { importer() = std::move(f); }
void installOldProgramCheck(std::function<bool(const QString& path)> f) { check() = std::move(f); }

// A path can be refused only when its extension is TAV, in any letter case, and a check is
// installed. True is therefore no promise that OpenProgram succeeds: "a.txt" passes here and is
// turned away there.
bool CanOpenProgram(const QString& path)
{
    if (GetExtension(path).toUpper() != QLatin1String("TAV") || !check()) return true;
    return check()(path);
}

void CloseProgram()
{
    auto& g = modGlobals::g();
    // Only the ".bin" this instance wrote for the program goes with it:
    // another instance that has the program open may have written what lies
    // beside it now.
    if (g.ProgramOpen) compiledimage::RemoveWrittenFile();
    // This and the next call stand before the ProgramOpen test, so they also run when no program
    // is open.
    compiledimage::Forget();
    modGlobals::ForgetProgram();
    if (!g.ProgramOpen) return;
    auto& shell = programfile::shell();
    ports::BusyCursor busy;
    shell.DisableDownloadTool();
    // Cleared before the windows close, so code reached from the shell calls below finds no
    // program open.
    g.ProgramOpen = false;
    g.ProgramFilePath.clear();
    shell.CloseProgramWindows();
    shell.SetCaption(MainCaption());
    shell.ResetTabs();
    shell.DisableNetlistTabTools();
    shell.DestroyGlobals();
}

void OpenProgram(QString& FilePath, bool& New)
{
    auto& g = modGlobals::g();
    auto& shell = programfile::shell();
    CloseProgram();
    g.ParamList->LoadFilePropertyParameters();
    // Set before the read: when ReadProgramFile fails, DiscardRead sees the flag and tears down
    // through CloseProgram.
    g.ProgramOpen = true;
    // Must precede the read, which marks the data changed itself when it converts older commands
    // or netlist info; clearing afterwards would lose that mark.
    modGlobals::ClearDataChanged();
    const QString ext = GetExtension(FilePath).toUpper();
    if (ext == QLatin1String("TAV")) {
        // With no importer installed a TAV file counts as a failure, and no message is shown from
        // here.
        const int result = importer() ? importer()(FilePath) : Failure;
        if (result == Failure) {
            g.ProgramOpen = false;
            return;
        }
    } else if (ext == QLatin1String("ZEV") || ext == QLatin1String("TVT") || ext == QLatin1String("TVF")) {
        if (ReadProgramFile(FilePath) == Failure) {
            g.ProgramOpen = false;
            return;
        }
        // A template opened with New false keeps its own path, image and compile date.
        if (ext == QLatin1String("TVT") && New) {
            FilePath = legacy::ToText(g.ParamList->Val(QStringLiteral("ProgramsDirectory"))) + QStringLiteral("/New.tvt");
            // An image a template brings, and the date of its compile, were
            // another program's: the new one has none until it is compiled.
            compiledimage::Forget();
            g.LastCompileDate = QDateTime();
        }
        g.ProgramFilePath = FilePath;
    } else {
        // The previous program is already closed by now, so a wrong extension leaves none open.
        ports::MsgBox(QStringLiteral("Invalid file extention - .") + ext, ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Abort File Open"));
        g.ProgramOpen = false;
        return;
    }
    shell.SetCaption(MainCaption() + QStringLiteral(" - ") + GetFileName(g.ProgramFilePath));
}

}  // namespace modFileManagement
