/*
 * Runs the help and label commands and the automatic generation of the fixture table.
 * RegisterHelpCommands connects them to the command registry and the core; until it has run, the
 * tools do not reach this code. Documents and web pages go through OpenDocument and OpenUrl, while
 * the label application is started as a separate process through a replaceable starter. Failures
 * that the code here detects are told to the user in message boxes, not passed back to the caller.
 */
#include "shell/HelpCommands.h"

#include "core/AutoGenCommand.h"
#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "model/CNetList.h"
#include "model/modDeviceFiles.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "platform/settingsstore.h"
#include "shell/MainWorkspace.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace shell {

namespace {

const QString kNewLine = QStringLiteral("\r\n");

// The one shared starter, empty until installProgramStarter sets it. As a function-local static it
// is built on first use, so it is ready whenever it is first asked for.
ProgramStarter& starter()
{
    static ProgramStarter s;
    return s;
}

// An installed starter takes the place of QProcess entirely, and its result counts as the start's
// success. startDetached leaves the started program running on its own, so true says only that it
// started, not how it ended.
bool startProgram(const QString& program, const QStringList& arguments)
{
    if (starter()) return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void accessMessage()
{
    ports::MsgBox(QStringLiteral("There was a problem accessing the Tagwright application.") + kNewLine +
                      QStringLiteral("Please be sure that Tagwright was installed correctly."),
                  ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Unable To Access Tagwright Software"));
}

// The label application's file in folder, its name matched without regard
// to case; empty when there is none.
QString findLabelProgram(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    const QString wanted = QString::fromLatin1(LabelAppFileName);
    // Hidden and system entries are listed as well, so a program file with such an attribute is
    // still found. Subfolders are not searched.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.fileName().compare(wanted, Qt::CaseInsensitive) == 0) return f.absoluteFilePath();
    }
    return QString();
}

// Adapter through which the core reaches the function below. The shell:: qualifier is needed:
// without it the name would mean this method itself, and the call would recurse without end.
class AutoGenCommand : public core::IAutoGenCommand {
public:
    void mnuAutoGen_Click() override { shell::mnuAutoGen_Click(); }
};

QString programFile(const char* name) { return modFileManagement::ProgramFolder() + QLatin1Char('/') + QLatin1String(name); }

const QString kAcrobat = QStringLiteral("Adobe Acrobat Reader");
const QString kBrowser = QStringLiteral("Internet Explorer 5.0");
const QString kFileBrowser = QStringLiteral("Windows Explorer");

}  // namespace

// Installing an empty starter brings back the start through QProcess.
void installProgramStarter(ProgramStarter s) { starter() = std::move(s); }

// Works in a fixed order: read the folder from the settings, show the information box, look for
// the program, start it. A missing folder setting ends it before the information box; a missing
// program file ends it after.
void LaunchLabelApplication()
{
    const QString app = QString::fromLatin1(LabelAppSettingsApp);
    const QString section = QString::fromLatin1(LabelAppSettingsSection);
    const QString key = QString::fromLatin1(LabelAppSettingsKey);
    // Trimming makes a setting of blanks only count as no setting, so it leads to the access
    // message instead of a search in a folder without a name.
    const QString folder = settingsstore::HasSetting(app, section, key)
                               ? settingsstore::GetSetting(app, section, key).trimmed()
                               : QString();
    if (folder.isEmpty()) {
        accessMessage();
        return;
    }
    ports::MsgBox(QStringLiteral("This application creates labels for Velkora Printers.") + kNewLine +
                      QStringLiteral("Print labels with the PLABEL Sequence Commands.") + kNewLine + kNewLine +
                      QStringLiteral("For more information call ") + QLatin1String(MakerTelephone) + kNewLine +
                      QStringLiteral("or e-mail ") + QLatin1String(MakerEmail) + QStringLiteral("."),
                  ports::Buttons::OK, ports::Icon::Information, QStringLiteral("Create Labels"));
    const QString program = findLabelProgram(folder);
    if (program.isEmpty()) {
        ports::MsgBox(QStringLiteral("The application to create labels CANNOT be found.") + kNewLine +
                          QStringLiteral("Tagwright must be installed in order to create labels.") + kNewLine +
                          kNewLine + QStringLiteral("Please re-install Tagwright to the proper location.") +
                          kNewLine + QStringLiteral("(If Tagwright is currently installed, uninstall first.)"),
                      ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Tagwright Software Not Found"));
        return;
    }
    // A program that is there but does not start is no success either.
    if (!startProgram(program, {QStringLiteral("/LBL")})) accessMessage();
}

void mnuAutoGen_Click()
{
    // While the tutorial is active the table is generated without the question.
    if (!core::state().TutorialActive) {
        const ports::Answer a =
            ports::MsgBox(QStringLiteral("***WARNING*** - The contents of the Fixture Table Will Be Lost!") + kNewLine +
                              QStringLiteral("Auto Generate the Fixture Table?"),
                          ports::Buttons::OKCancel, ports::Icon::None, ports::applicationTitle());
        // Closing the box with anything but OK leaves the fixture table untouched.
        if (a != ports::Answer::OK) return;
    }
    // Without a current netlist, or when it has no fixture table, the command ends silently, even
    // after the user has confirmed.
    CNetList* current = modGlobals::g().CurrentNetlist;
    if (current && current->FixtureTable) current->FixtureTable->AutoGen();
}

// The result tells whether the id belongs to this function, not whether the document opened: a
// missing help file shows its message and still gives true. Only an unknown id gives false.
bool RunHelpCommand(const QString& id)
{
    if (id == toolid::ID_Help) {
        const QString help = programFile("TAVO60.CHM");
        if (QFileInfo(help).isFile())
            OpenDocument(help, kBrowser);
        else
            ports::MsgBox(QStringLiteral("TAVO Help File Not Found"), ports::Buttons::OK, ports::Icon::None,
                          ports::applicationTitle());
    } else if (id == toolid::ID_ZEVHelp) {
        OpenDocument(programFile("zevguide.pdf"), kAcrobat);
    } else if (id == toolid::ID_QuickStart) {
        OpenDocument(programFile("Quick Start Guide.pdf"), kAcrobat);
    } else if (id == toolid::ID_AnalyzerGuide) {
        OpenDocument(programFile("Analyzer User Guide.pdf"), kAcrobat);
    } else if (id == toolid::ID_ApplicationNotes) {
        // The folder in the system's file browser.
        const QString notes = programFile("Application Notes");
        // 0 means the folder was opened. A path that is no folder gives 3 without trying to open
        // it, and a refused opening gives 2; the code picks the text from OpenDocumentMessage.
        int code = 0;
        if (!QFileInfo(notes).isDir()) code = 3;
        else if (!OpenUrl(QUrl::fromLocalFile(QFileInfo(notes).absoluteFilePath()))) code = 2;
        if (code != 0)
            ports::MsgBox(OpenDocumentMessage(code, kFileBrowser), ports::Buttons::OK, ports::Icon::None,
                          ports::applicationTitle());
    } else if (id == toolid::ID_WebSite) {
        if (!OpenUrl(QUrl(QString::fromLatin1(MakerWebAddress))))
            ports::MsgBox(OpenDocumentMessage(31, kBrowser), ports::Buttons::OK, ports::Icon::None,
                          ports::applicationTitle());
    } else {
        return false;
    }
    return true;
}

void RegisterHelpCommands()
{
    core::installAutoGenCommand(std::make_shared<AutoGenCommand>());
    // The handler reports the command as handled even when the label application could not be
    // started, since the user has already been told.
    commands::registerHandler(toolid::ID_Labels, [](int) {
        LaunchLabelApplication();
        return true;
    });
    for (QLatin1StringView id : {toolid::ID_Help, toolid::ID_ZEVHelp, toolid::ID_QuickStart, toolid::ID_AnalyzerGuide,
                                 toolid::ID_ApplicationNotes, toolid::ID_WebSite}) {
        // The handler runs long after this loop has ended, so it captures its own QString copy of
        // the id by value.
        const QString tool(id);
        commands::registerHandler(tool, [tool](int) { return RunHelpCommand(tool); });
    }
}

}  // namespace shell
