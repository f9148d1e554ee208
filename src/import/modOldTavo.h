// The import of older programs: a ".tav" archive (ZIP) of text members, one
// per table or setting, becomes a new program file. The archive and its
// netlist archives are unpacked into a private temporary folder per import;
// the readers fill the netlists and tables from the members; the program is
// written as a ".tvf" beside the archive and the archive moves to the "DOS"
// folder of the backup folder.
#pragma once

#include "import/OldImportState.h"

#include <QString>
#include <functional>

namespace modOldTavo {

// Results of ImportOldProgram.
constexpr int Imported = 6;
constexpr int NotImported = 7;

// The path of the archive being imported (the label dialog takes the folder
// of the new program from it).
QString& ImportArchivePath();

// The entry, called for a ".tav" path by the open command: 6 when the new
// program is open (ProgramFilePath names it), 7 when nothing was imported.
int ImportOldProgram(QString& archivePath);

// Whether the archive names a program label, asked before the open program
// is closed: false, after a message naming the archive, when its control
// member has fewer than four lines or an empty fourth line. An archive whose
// control member cannot be read passes; the import reports it.
bool CheckOldArchive(const QString& archivePath);

// Unpacks the archive into the import's work folder (which must be set),
// shows the unsupported-member warnings and reads the control member. The
// program label, or "" when the archive is unusable or names no label (after
// its message).
QString ExtractOldArchive(const QString& archivePath);
// The three warnings about members that cannot be imported.
void WarnUnsupportedMembers(const QString& archivePath);

// Whether label can name a program file in folder: not empty, not "." or
// "..", no "/" or "\", and accepted by the file-name test.
bool IsUsableProgramLabel(const QString& folder, const QString& label);
// The explanation of the label dialog for a refused label (or path).
QString InvalidLabelMessage(const QString& label);

// The driver: builds the program from the unpacked members, writes it and
// shows the File Settings dialog.
void ImportOldProgramFiles(const QString& archivePath);

// Program-wide members of MAIN, each from the member stem (work folder and
// base name) and its extension.
void ImportOldSequence(const QString& stem, const QString& baseName);
void ImportOldMessages(const QString& stem);
void ImportOldLabelMessages(const QString& stem, bool second);
void ImportOldTestParameters(const QString& stem);
void ImportOldColors(const QString& archivePath);

// The tables of the current netlist from the members of one netlist
// (stem: folder and the netlist's stem, the extensions are added).
void ImportOldNetlistTables(const QString& stem);
// Writes the connector file (".bft") of a ".wep" file; throws
// std::runtime_error on a line it cannot read (nothing is written then).
void ConvertWepToBft(const QString& wepPath);
// Appends the lines of one manual-netlist file to the code table of
// "MANUAL NETLISTS", under the file's name as its manual netlist's. false
// when the file is left out whole (named in the end report): the Manual
// Netlists window would not take that name (modNetlistNames), or the
// program has no room for "MANUAL NETLISTS".
bool ImportManualNetlistFile(const QString& path);

// The reader's status text "<table> record <n>" (status panel 3).
void ShowRecordStatus(const QString& tableName, qint32 row);
// Waits the seconds, letting the event loop run.
void Pause(float seconds);
// Sets the progress bar of the import and lets the event loop run once.
void SetProgress(int value);

// The label dialog: returns false when it was closed without a label; on
// true ProgramFilePath names the new program. Installed by the window part
// (dlgEditProgramLabel); tests replace it.
using LabelEditor = std::function<bool()>;
void installLabelEditor(LabelEditor editor);

}  // namespace modOldTavo
