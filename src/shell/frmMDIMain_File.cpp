// The file commands of the main window: New, Open, Save, Save As, Save As
// Template, Close, the save question, the name dialog, the open step with its
// lock step, the open of the program named on the command line, and the lock
// kept while the program is open.
#include "shell/frmMDIMain.h"

#include "core/MainWindowCore.h"
#include "core/RowsInEdit.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/BackupCopy.h"
#include "programfile/modFileManagement.h"
#include "shell/FileOps.h"
#include "shell/LockFile.h"
#include "shell/ShellUi.h"
#include "shell/frmTutorial.h"
#include "shell/modGlobalsShell.h"
#include "shell/modTableWindows.h"
#include "shell/modToolStates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

using shell::fileOps;
using modFileManagement::GetExtension;
using modFileManagement::GetFileName;
using modFileManagement::GetFilePath;
using modFileManagement::StripExtension;

const QString kOpenFilter =
    QStringLiteral("TAVO, TAVO-ZEV Files (*.tvf;*.tav;*.zev)|*.tvf;*.tav;*.zev|TAVO Templates (*.tvt)|*.tvt");
const QString kTemplateFilter = QStringLiteral("TAVO Templates (*.tvt)|*.tvt");
const QString kProgramFilter = QStringLiteral("TAVO Files (*.tvf)|*.tvf|TAVO-ZEV Files (*.zev)|*.zev");
const QString kZevFirstFilter = QStringLiteral("TAVO-ZEV Files (*.zev)|*.zev|TAVO Files (*.tvf)|*.tvf");
const QString kTvfOnlyFilter = QStringLiteral("TAVO Files (*.tvf)|*.tvf");

QString param(const char* name) { return modGlobals::g().ParamList->Val(QLatin1String(name)).toString(); }

// The name without its last four characters (the extension and its dot).
QString withoutLast4(const QString& name) { return name.left(qMax(0, int(name.size()) - 4)); }

// Writes this instance's lock for path; a failure is reported, and the
// program goes on without a lock.
void writeLock(const QString& path)
{
    auto& g = modGlobals::g();
    try {
        modGlobals::CreateLockFile(path);
        g.LockedFilePath = path;
    } catch (const modGlobals::LockFileError& e) {
        ports::MsgBox(QString::fromStdString(e.what()), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Lock File Not Created"));
    }
}

// After the program was written under a new name: the lock follows it
// (templates carry no lock).
void moveLock(const QString& newPath, bool lockNewPath)
{
    auto& g = modGlobals::g();
    const bool sameLock = !g.LockedFilePath.isEmpty() &&
                          modGlobals::LockFileName(g.LockedFilePath) == modGlobals::LockFileName(newPath);
    if (!(sameLock && lockNewPath)) modGlobals::DeleteLockFile(g.LockedFilePath);
    if (lockNewPath) writeLock(newPath);
}

// Whether two paths name the same file (links followed when both exist).
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// A program another instance holds is not written over: its user's work
// would be lost and its lock taken. The user is shown who holds it. Templates
// carry no lock.
bool HeldByAnotherInstance(const QString& path, bool newProgram = false)
{
    if (GetExtension(path) == QLatin1String("tvt")) return false;
    if (!QFileInfo::exists(modGlobals::LockFileName(path)) || modGlobals::OwnsLockFile(path)) return false;
    fileOps().SaveTargetInUse(path, newProgram);
    return true;
}

// The ".zev" an older program is converted to shares its lock with the file
// opened: when this instance took that lock over from another one (Open
// Anyway), an existing ".zev" may be the program open there.
bool HeldBeforeTakeOver(const QString& path)
{
    const QString& taken = shell::state().LockTakenOver;
    if (taken.isEmpty() || taken != modGlobals::LockFileName(path) || !QFileInfo::exists(path)) return false;
    ports::MsgBox(GetFileName(path) + QStringLiteral(" may be open in another instance of the program (its lock was "
                                                     "taken over when the older file was opened): it is not written."),
                  ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("File In Use"));
    return true;
}

// Whether a sequence holds pattern blocks, which only a ".zev" keeps.
bool HoldsPatternBlocks()
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n->SequenceTable) continue;
        const RowStore& rows = n->SequenceTable->gridarray;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            if (!rows.Contains(r, 1)) continue;
            const QString c = legacy::ToText(rows.Value(r, 1));
            if (c == QLatin1String("PBEGIN") || c == QLatin1String("PEND")) return true;
        }
    }
    return false;
}

// The question before ZEV data are dropped by saving to ".tvf" or ".tvt".
bool ZevDataLossAccepted()
{
    ports::Message m;
    m.text = QStringLiteral("Saving to this format will cause all ZEV-related information to be lost.");
    m.title = QStringLiteral("ZEV Data Will Be Lost - Continue Save?");
    m.buttons = ports::Buttons::OKCancel;
    m.icon = ports::Icon::Exclamation;
    m.defaultButton = 2;
    return ports::prompts().MsgBox(m) == ports::Answer::OK;
}

bool IsTvfOrTvt(const QString& path)
{
    const QString ext = GetExtension(path).toUpper();
    return ext == QLatin1String("TVT") || ext == QLatin1String("TVF");
}

}  // namespace

int frmMDIMain::QuerySaveChanges(bool bPrompt, bool& bSaveAs, bool bTemplate)
{
    auto& g = modGlobals::g();
    int a = 6;
    if (bPrompt) {
        if (!g.ProgramOpen) return 0;
        if (modGlobals::IsDataChanged()) {
            ports::Message m;
            m.text = QStringLiteral("Save Changes to ''") + withoutLast4(GetFileName(g.ProgramFilePath)) +
                     QStringLiteral("'' ?");
            m.buttons = ports::Buttons::YesNoCancel;
            a = int(ports::prompts().MsgBox(m));
        } else {
            a = 7;
        }
    }
    if (a != 6) return a;

    QString target = g.ProgramFilePath;
    // A converted older file is saved under its own name as ".zev" without
    // asking for a name, even from a template (".tvt"), which otherwise counts
    // as untitled. A template is never made a ".zev".
    const bool convert = g.ConvertOldZEVFile && !bTemplate;
    if (bSaveAs || (modFileManagement::IsUntitledProgram(g.ProgramFilePath) && !convert)) {
        // The name dialog asks its questions about the file really written.
        a = SaveAsDialog(target, bTemplate);
        bSaveAs = true;
    } else if (convert) {
        target = StripExtension(target) + QLatin1String(".zev");
        // The converted file is named without asking: it must not be a
        // program another instance holds, nor replace a file unasked.
        if (HeldByAnotherInstance(target) || HeldBeforeTakeOver(target)) return 2;
        if (QFileInfo::exists(target) &&
            ports::MsgBox(QStringLiteral("File Exists, Overwrite?"), ports::Buttons::OKCancel) != ports::Answer::OK)
            return 2;
    } else if (IsTvfOrTvt(target) && HoldsPatternBlocks() && !shell::state().PreCompileActive) {
        // An older program left unconverted keeps its pattern blocks only in
        // memory: its own file is not rewritten without them unasked.
        if (!ZevDataLossAccepted()) return 2;
    }
    if (a != 6) return a;

    // The rows the user gave up for the command asking go before the tables
    // are written.
    core::DropRowsGivenUp();
    const QString oldPath = g.ProgramFilePath;
    g.ProgramFilePath = target;
    if (fileOps().WriteProgramFile(target) != 6) {
        // Nothing was replaced: the program stays as it was, under its old
        // name and lock, with its changes and Save still enabled.
        g.ProgramFilePath = oldPath;
        if (modGlobals::IsDataChanged()) modToolStates::EnableSaveTool();
        return 2;
    }
    g.ProgramFilePath = target;
    if (bSaveAs || g.ConvertOldZEVFile)
        setWindowTitle(QStringLiteral("Velkora ") + ports::applicationTitle() + QStringLiteral(" - ") +
                       GetFileName(target));
    if (target != oldPath) moveLock(target, !bTemplate && GetExtension(target) != QLatin1String("tvt"));
    // A lock another instance took along is back by the time the user sees
    // the program saved (the main window's timer puts it back as well).
    modGlobals::KeepLockFile();
    modGlobals::SetDataChanged(false);
    modToolStates::DisableSaveTool();
    return 6;
}

int frmMDIMain::SaveAsDialog(QString& path, bool bTemplate)
{
    const QString name = GetFileName(path);
    const QString ext = GetExtension(name).toUpper();

    ports::FileDialogRequest r;
    r.overwritePrompt = false;  // asked below
    if (bTemplate) {
        r.title = QStringLiteral("Save As Template");
        r.filter = kTemplateFilter;
        r.directory = param("TemplatesDirectory");
        r.fileName = withoutLast4(name);
    } else if (name == QLatin1String("New.tvt")) {
        r.title = QStringLiteral("Save As");
        r.filter = kProgramFilter;
        r.directory = LastProgramFolder;
    } else if (shell::state().PreCompileActive) {
        r.title = QStringLiteral("Save As File");
        r.filter = kTvfOnlyFilter;
        r.directory = LastProgramFolder;
        r.fileName = withoutLast4(name);
    } else {
        r.title = QStringLiteral("Save As File");
        r.filter = (ext == QLatin1String("TVT") || ext == QLatin1String("TVF")) ? kProgramFilter : kZevFirstFilter;
        r.directory = LastProgramFolder;
        r.fileName = withoutLast4(name);
    }
    QString chosen = ports::prompts().GetSaveFileName(r);
    if (chosen.isEmpty()) return 2;
    if (!bTemplate) LastProgramFolder = QFileInfo(chosen).absolutePath();

    // A name typed without an extension is not taken (the file's own name is
    // tested, not its folders).
    if (!QFileInfo(chosen).fileName().contains(QLatin1Char('.'))) return 2;
    // Nor one the program is not saved under (it could not be opened again):
    // refused before anything is written.
    const QString typedExt = GetExtension(chosen).toUpper();
    if (typedExt != QLatin1String("TVF") && typedExt != QLatin1String("ZEV") && typedExt != QLatin1String("TVT")) {
        ports::MsgBox(QStringLiteral("Invalid file extention - .") + typedExt +
                          QStringLiteral("\n\nA program is saved as .tvf, .zev or .tvt."),
                      ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort File Save"));
        return 2;
    }
    // A template is a ".tvt": a ".tvf" or ".zev" written here would be a
    // program the New dialog never lists, left open without its lock.
    if (bTemplate && typedExt != QLatin1String("TVT")) {
        ports::MsgBox(QStringLiteral("Invalid file extention - .") + typedExt +
                          QStringLiteral("\n\nA template is saved as .tvt."),
                      ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort File Save"));
        return 2;
    }
    // An older program being converted is written as ".zev" whatever the
    // name typed: the questions below are about that file.
    const bool convert = modGlobals::g().ConvertOldZEVFile && !bTemplate;
    if (convert) chosen = StripExtension(chosen) + QLatin1String(".zev");

    // The expanded program of a ZEV test compile never replaces the ZEV file
    // it was made from.
    if (shell::state().PreCompileActive && !bTemplate && sameFile(chosen, modGlobals::g().ProgramFilePath)) {
        ports::MsgBox(QStringLiteral("The expanded program cannot replace the ZEV file it was made from. "
                                     "Please choose another name."),
                      ports::Buttons::OK, ports::Icon::Exclamation);
        return 2;
    }

    if (!bTemplate && HeldByAnotherInstance(chosen, namingNewProgram_)) return 2;
    if (convert && HeldBeforeTakeOver(chosen)) return 2;

    // ZEV data (a ".zev" program's, or the pattern blocks of an older program
    // left unconverted) are dropped only when the user says so.
    if (IsTvfOrTvt(chosen) && (ext == QLatin1String("ZEV") || HoldsPatternBlocks()) &&
        !shell::state().PreCompileActive && !ZevDataLossAccepted())
        return 2;
    if (QFileInfo::exists(chosen) &&
        ports::MsgBox(QStringLiteral("File Exists, Overwrite?"), ports::Buttons::OKCancel) != ports::Answer::OK)
        return 2;
    path = chosen;
    return 6;
}

bool frmMDIMain::LockStep(const QString& f)
{
    auto& g = modGlobals::g();
    const QString lock = modGlobals::LockFileName(f);
    // Reopening the program whose lock this instance holds reuses that lock.
    const bool ours = modGlobals::OwnsLockFile(f);
    const bool foreign = QFileInfo::exists(lock) && !ours;
    if (foreign) {
        shell::state().FileInUseCancelled = false;
        if (fileOps().FileInUse(f)) {
            shell::state().FileInUseCancelled = true;
            return false;
        }
    }
    if (!ours && !g.LockedFilePath.isEmpty()) modGlobals::DeleteLockFile(g.LockedFilePath);
    writeLock(f);
    if (foreign) shell::state().LockTakenOver = lock;
    else if (!ours) shell::state().LockTakenOver.clear();
    return true;
}

int frmMDIMain::UserOpen(bool bNew)
{
    auto& g = modGlobals::g();
    bool saveAs = false;
    if (QuerySaveChanges(true, saveAs, false) == 2) return 2;
    // The program open now keeps its compiled image, and Download with it,
    // until another one is read: a Cancel below changes neither.

    ports::FileDialogRequest r;
    if (bNew) {
        r.title = QStringLiteral("New");
        r.filter = kTemplateFilter;
        r.directory = param("TemplatesDirectory");
    } else {
        r.title = QStringLiteral("Open");
        r.filter = kOpenFilter;
        r.directory = LastProgramFolder;
    }
    QString chosen = ports::prompts().GetOpenFileName(r);
    if (chosen.isEmpty()) return 2;
    if (!bNew) LastProgramFolder = QFileInfo(chosen).absolutePath();
    if (!QFileInfo::exists(chosen)) {
        // A missing template changes nothing about the program open now.
        ports::MsgBox(chosen + QStringLiteral(" not found"), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Abort Operation"));
        return 2;
    }
    // An archive that cannot become a program leaves the open one as it is.
    if (!modFileManagement::CanOpenProgram(chosen)) return 2;
    int result = 6;
    QCoreApplication::processEvents();

    if (GetExtension(chosen) != QLatin1String("tvt") && !LockStep(chosen)) return 2;
    // The program open now is closed: the rows given up go, and a tutorial
    // working on it ends.
    core::DropRowsGivenUp();
    frmTutorial::EndWithProgram();
    fileOps().OpenProgram(chosen, bNew);
    if (!g.ProgramOpen) {
        modGlobals::DeleteLockFile(chosen);
        SequenceToolOff();
        modToolStates::SetToolStatesNoFile();
        return 2;
    }
    SequenceToolOff();
    modToolStates::SetToolStatesForFile();

    if (bNew) {
        bool nameIt = true;
        namingNewProgram_ = true;
        const int b = QuerySaveChanges(false, nameIt, false);
        namingNewProgram_ = false;
        if (b == 6) {
            if (!g.ProgramOpen) return result;
            modToolStates::SetToolStatesForFile();  // the lock followed the new name
        } else {
            result = 2;
            modGlobals::DeleteLockFile(g.LockedFilePath);
            fileOps().CloseProgram();
            modToolStates::SetToolStatesNoFile();
        }
    }
    return result;
}

void frmMDIMain::AfterOpen()
{
    modToolStates::SetToolStatesForFile();
    shell::tabBar().SetTabsVisible(true);
    fileOps().SelectNetlist(QStringLiteral("MAIN"));
}

void frmMDIMain::ConvertOldZEV()
{
    auto& g = modGlobals::g();
    // The file as it was goes to the backup folder beside any older backup
    // of its name (it takes a free name then); the conversion writes a
    // ".zev", so the file itself stays where it is whatever becomes of the
    // copy.
    const QString backupFolder = param("BackupFilesDirectory");
    const backupcopy::Placed backup = backupcopy::Place(g.ProgramFilePath, backupFolder, false);
    const QString name = GetFileName(g.ProgramFilePath);
    if (!backup.ok())
        ports::MsgBox(name + QStringLiteral(" could not be copied to the backup folder ") + backupFolder +
                          QStringLiteral(" (") + backup.error + QStringLiteral("); it stays where it is"),
                      ports::Buttons::OK, ports::Icon::Exclamation, ports::applicationTitle());
    else if (GetFileName(backup.path) != name)
        // An older backup kept its name: the user is told the one this copy took.
        ports::MsgBox(name + QStringLiteral(" was copied to the backup folder ") + backupFolder +
                          QStringLiteral(" as ") + GetFileName(backup.path),
                      ports::Buttons::OK, ports::Icon::Information, ports::applicationTitle());
    bool saveAs = false;
    if (QuerySaveChanges(false, saveAs, false) == 6) {
        fileOps().LoadSystemSequenceList(g.ProgramFilePath);
        QString path = g.ProgramFilePath;
        fileOps().OpenProgram(path, false);
        if (g.ProgramOpen)
            AfterOpen();
        else
            modToolStates::SetToolStatesNoFile();
    }
    g.ConvertOldZEVFile = false;
}

void frmMDIMain::NewCommand()
{
    auto& g = modGlobals::g();
    // The conversion of an older template applies to the program made from
    // it, named and saved by UserOpen; nothing after.
    g.ConvertOldZEVFile = false;
    const int opened = UserOpen(true);
    g.ConvertOldZEVFile = false;
    if (opened == 2) return;
    modToolStates::SetToolStatesForFile();
    shell::tabBar().SetTabsVisible(true);
    SequenceToolOff();
    if (GetExtension(g.ProgramFilePath).toUpper() == QLatin1String("ZEV"))
        fileOps().LoadSystemSequenceList(g.ProgramFilePath);
    fileOps().SelectNetlist(QStringLiteral("MAIN"));
    modGlobals::SetStatusPanelText(1, modFileManagement::GetShortName(g.ProgramFilePath));
    modGlobals::SetStatusPanelText(2, g.ProgramFilePath);
}

void frmMDIMain::OpenCommand()
{
    auto& g = modGlobals::g();
    g.ConvertOldZEVFile = false;
    // The sequence tool goes off with the program's window, when another
    // program is read (UserOpen); a cancelled open leaves both as they are.
    if (UserOpen(false) != 2) AfterOpen();
    if (g.ConvertOldZEVFile && g.ProgramOpen) ConvertOldZEV();
    g.ConvertOldZEVFile = false;
}

void frmMDIMain::SaveCommand()
{
    bool saveAs = false;
    QuerySaveChanges(false, saveAs, false);
    if (modGlobals::g().ProgramOpen) modToolStates::SetToolStatesForFile();
}

int frmMDIMain::SaveAsCommand(bool bTemplate)
{
    auto& g = modGlobals::g();
    bool saveAs = true;
    const int a = QuerySaveChanges(false, saveAs, bTemplate);
    // Cancel, a refused overwrite or a failed write: the program stays in
    // memory as it is, with its edits.
    if (a != 6) return a;
    fileOps().LoadSystemSequenceList(g.ProgramFilePath);
    QString path = g.ProgramFilePath;
    fileOps().OpenProgram(path, false);
    if (!g.ProgramOpen) {
        modToolStates::SetToolStatesNoFile();
        return 2;
    }
    // The program read again shows its sequence window where one was shown.
    if (MainToolbars->State(toolid::ID_Sequence) == 1) SequenceCommand(1);
    modToolStates::SetToolStatesForFile();
    return a;
}

void frmMDIMain::CloseCommand()
{
    auto& g = modGlobals::g();
    bool saveAs = false;
    if (QuerySaveChanges(true, saveAs, false) == 2) return;
    core::DropRowsGivenUp();
    frmTutorial::EndWithProgram();
    modGlobals::DeleteLockFile(g.LockedFilePath);
    g.LockedFilePath.clear();
    fileOps().CloseProgram();
    shell::tabBar().SetTabsVisible(false);
    SequenceToolOff();
    modToolStates::SetToolStatesNoFile();
    // No window is left: the record count goes.
    modGlobals::ShowRecordCount(true);
}

QString frmMDIMain::GetLongFilename(const QString& path) const
{
    const QFileInfo fi(QDir::fromNativeSeparators(path));
    if (!fi.absoluteDir().exists()) return QString();
    return fi.absoluteFilePath();
}

void frmMDIMain::Timer2_Timer()
{
    auto& g = modGlobals::g();
    Timer2->stop();
    if (CommandLine.trimmed().isEmpty()) return;
    QString f = GetLongFilename(CommandLine.trimmed());
    if (f.isEmpty()) return;
    if (!QFileInfo::exists(f)) {
        ports::MsgBox(f + QStringLiteral(" not found"), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Abort Operation"));
        return;
    }
    if (!modFileManagement::CanOpenProgram(f)) return;
    modGlobals::SetStatusPanelText(1, modFileManagement::GetShortName(f));
    modGlobals::SetStatusPanelText(2, f);
    if (GetExtension(f) != QLatin1String("tvt") && !LockStep(f)) {
        modToolStates::SetToolStatesNoFile();
        return;
    }
    g.ConvertOldZEVFile = false;
    fileOps().OpenProgram(f, false);
    if (g.ProgramOpen) {
        AfterOpen();
    } else {
        modGlobals::DeleteLockFile(f);
        modToolStates::SetToolStatesNoFile();
        g.ConvertOldZEVFile = false;
    }
    if (g.ConvertOldZEVFile) ConvertOldZEV();
}

void frmMDIMain::LockTimer_Timer() { modGlobals::KeepLockFile(); }
