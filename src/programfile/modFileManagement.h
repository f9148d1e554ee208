// The program file: writing and reading it, opening and closing programs, and
// the path and name routines the rest of the system uses on file names.
// (GetExtension and FindLastDot are in model/FileExtension.h, the device and
// macro loaders in model/modDeviceFiles.h; this header includes both.)
#pragma once

#include "model/FileExtension.h"
#include "model/modDeviceFiles.h"
#include "programfile/RecordStream.h"

#include <QString>
#include <functional>

namespace modFileManagement {

// Results of WriteProgramFile and ReadProgramFile.
constexpr int Success = 6;
constexpr int Failure = 7;

// Writes the open program to path: 6 when complete, 7 after a failure that
// was reported as "WRITE FAILED AT: " and the step's label ("Abort File
// Write"). The file is replaced only when the new one is complete; after a
// failure the old file is whole and DataChanged stays set.
int WriteProgramFile(QString& path);

// Reads the program file at path into the running system: 6 when the whole
// file was read; 7 when the read was abandoned, after its message ("Abort
// File Read") or the declined conversion notice. A failed read leaves no
// program open: what it built is destroyed and the lock file written for
// path is removed.
int ReadProgramFile(QString& path);

// Cuts text at its first "/": first the text before it, second the text
// after; without "/" first is the whole text and second empty.
void SplitSlashPair(const QString& text, QString& first, QString& second);

// The record sections of the writer, each appending its records to w. They
// throw on a value that cannot be stored; WriteProgramFile reports it.
void WriteNetlistTable(programfile::RecordWriter& w);
void WriteFixtureTables(programfile::RecordWriter& w);
void WriteConnectorTables(programfile::RecordWriter& w);
void WriteWireTables(programfile::RecordWriter& w);
void WriteColorTables(programfile::RecordWriter& w);
void WriteComponentTables(programfile::RecordWriter& w);
void WritePinTables(programfile::RecordWriter& w);
void WriteGroupTables(programfile::RecordWriter& w);
void WriteMessageTables(programfile::RecordWriter& w);
void WriteTestParameterTables(programfile::RecordWriter& w);
void WriteReverseTables(programfile::RecordWriter& w);
void WriteSpliceTables(programfile::RecordWriter& w);
void WriteSwitchTables(programfile::RecordWriter& w);
// path: the program file being written (its extension decides whether the
// pattern-block rows are kept).
void WriteSequenceTables(programfile::RecordWriter& w, const QString& path);
void WriteCodeTables(programfile::RecordWriter& w);
void WriteSystemParams(programfile::RecordWriter& w);
void WriteNetlistInfoList(programfile::RecordWriter& w);
void WriteFeatureCodeList(programfile::RecordWriter& w);
void WriteAssemblyOrderList(programfile::RecordWriter& w);
// The end record and the open program's compiled image, when it has one
// (never in a template).
void WriteEndRecord(programfile::RecordWriter& w, const QString& path);

// Closes the open program: deletes the ".bin" beside it that this instance
// wrote for its compiled image (compiledimage::RemoveWrittenFile), unloads
// its windows and releases its netlists. Does nothing when none is open.
void CloseProgram();
// Opens a program by its extension (".tvf", ".tvt", ".zev"; ".tav" through
// the installed importer). Callers test ProgramOpen afterwards. A template
// opened with New True is named "New.tvt" in the programs folder.
void OpenProgram(QString& FilePath, bool& New);
// The importer of older ".tav" programs (installed by the import layer): it
// sets ProgramFilePath to the new ".tvf" file and returns 6, or 7.
void installOldProgramImporter(std::function<int(QString& path)> importer);
// The check of a ".tav" archive before anything of the open program is
// touched (installed by the import layer): false, after its message, when
// the archive cannot become a program.
void installOldProgramCheck(std::function<bool(const QString& path)> check);
// Whether the file at path is worth closing the open program for: a ".tav"
// archive asks the installed check; any other file passes (its reader
// reports its own faults).
bool CanOpenProgram(const QString& path);

// Path and name routines. "/" (and "\") separate folders; "." marks the
// extension, the last one winning even inside a folder name.
QString StripExtension(const QString& path);
QString GetFileName(const QString& path);
QString GetBaseName(const QString& path);
// The folder of path, its case kept, without a trailing separator ("/" for
// the root); the current folder when path names none.
QString GetFilePath(const QString& path);
QString GetShortName(const QString& path);
bool IsUntitledProgram(const QString& path);
// A program file's name (without its extension) is shorter than this.
constexpr qsizetype FileNameLengthLimit = 215;
// The characters no program file name holds, besides control characters.
QString RefusedFileNameCharacters();
// Whether a name may hold the character: one that prints, the blank
// included; never a control or format character (a zero-width space), a
// line or paragraph separator or a space of another kind (a no-break space).
bool IsPrintedNameCharacter(char32_t u);
// Whether the name of path (without its extension) cannot name a program
// file: FileNameLengthLimit characters or more, one of the
// RefusedFileNameCharacters, a character that does not print
// (IsPrintedNameCharacter), or blanks only (or nothing).
bool IsInvalidFileName(const QString& path);
bool DeleteFileIfExists(const QString& path);

}  // namespace modFileManagement
