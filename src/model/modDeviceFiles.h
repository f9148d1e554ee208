// The device and macro definition files "TAVO.DEV" and "TAVO.MAC" in the
// program's folder, and the records they are read into (the global lists
// DeviceList and MacroList of GlobalState).
#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

// One device, one line of "TAVO.DEV".
class CComponent {
public:
    QString ComponentName;
    QString Side1;
    QString Side2;
    QString Description;
};

// One macro step, one line of "TAVO.MAC".
class CMacro {
public:
    QString MacroName;
    qint16 Sequence = 0;
    QString Command;
    QString Parameter;
};

namespace modFileManagement {

// The device of the global DeviceList whose ComponentName is the same name as
// name (modNames), the first in list order; null when none is. Every look-up
// of a component type goes through here.
const CComponent* FindDevice(const QString& name);

// A definition file that cannot be read: a file that exists but cannot be
// opened, a line of more than 21 fields, or (in "TAVO.MAC") a step number
// that is not a whole number. The list is left as it was.
class DefinitionFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder the program reads its own files from: "share" beside the
// executable.
QString ProgramFolder();

// Appends one record per line of folder/"TAVO.DEV" ("TAVO.MAC") to the global
// DeviceList (MacroList); an empty folder means ProgramFolder(). The file is
// only read; a missing file leaves the list unchanged (empty on a fresh
// start). Throws DefinitionFileError; then nothing has been appended.
void LoadDeviceList(const QString& folder = QString());
void LoadMacroList(const QString& folder = QString());

// The same, parsing into a list of the caller's (used by the two above).
QList<CComponent> ReadDeviceFile(const QString& path);
QList<CMacro> ReadMacroFile(const QString& path);

}  // namespace modFileManagement
