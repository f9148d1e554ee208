/*
 * Reads the comma-separated device and macro files into records and looks devices up by name. A
 * load decodes the whole file, cuts it into lines, splits each line into fields and builds a local
 * list. The global list is touched only after the last line has parsed, so an error on the way
 * leaves it as it was. Loading the same file twice appends its records twice.
 */
#include "model/modDeviceFiles.h"

#include "model/modFieldSplit.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modFileManagement {

const CComponent* FindDevice(const QString& name)
{
    // The pointer returned refers into DeviceList itself, so it must not be kept across a change
    // of that list.
    for (const CComponent& device : modGlobals::g().DeviceList)
        if (modNames::SameName(device.ComponentName, name)) return &device;
    return nullptr;
}

namespace {

const QString kDeviceFile = QStringLiteral("TAVO.DEV");
const QString kMacroFile = QStringLiteral("TAVO.MAC");

QString FolderOrDefault(const QString& folder) { return folder.isEmpty() ? ProgramFolder() : folder; }

// The lines of a definition file; a missing file has none. The file is opened
// for reading only, so a read-only program folder is no obstacle.
QStringList ReadLines(const QString& path)
{
    if (!QFileInfo::exists(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DefinitionFileError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()).toStdString());
    const QString text = textcodec::DecodeWindows1252(file.readAll());
    QStringList lines;
    QString current;
    bool pending = false;  // a line has started (text or a line end seen)
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line end: without stepping over the LF, a file with such ends
            // would get an empty line after every line. A lone CR or a lone LF ends a line too.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            lines.append(current);
            current.clear();
            pending = false;
        } else {
            current.append(c);
            pending = true;
        }
    }
    // The last line may lack a line end. After a closing line end nothing is pending, so "a"
    // followed by CR LF gives one line, not two.
    if (pending) lines.append(current);
    return lines;
}

// SplitFields consumes the line it is given, so line is taken by value and the caller's list stays
// whole.
modOldTavo::FieldArray SplitLine(QString line, const QString& path, int lineNumber)
{
    modOldTavo::FieldArray fields;
    try {
        modOldTavo::SplitFields(line, fields, true);
    } catch (const modOldTavo::FieldLimitError&) {
        throw DefinitionFileError(
            QStringLiteral("%1, line %2: more than 21 fields").arg(path, QString::number(lineNumber)).toStdString());
    }
    return fields;
}

}  // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/share"); }

QList<CComponent> ReadDeviceFile(const QString& path)
{
    QList<CComponent> devices;
    const QStringList lines = ReadLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        // Line numbers in messages count from 1. An empty line splits into empty fields and still
        // becomes a record; fields after the fourth are ignored.
        const modOldTavo::FieldArray f = SplitLine(lines.at(i), path, i + 1);
        CComponent c;
        c.ComponentName = f[0];
        c.Side1 = f[1];
        c.Side2 = f[2];
        c.Description = f[3];
        devices.append(c);
    }
    return devices;
}

QList<CMacro> ReadMacroFile(const QString& path)
{
    QList<CMacro> macros;
    const QStringList lines = ReadLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        const modOldTavo::FieldArray f = SplitLine(lines.at(i), path, i + 1);
        CMacro m;
        m.MacroName = f[0];
        try {
            m.Sequence = legacy::CInt(f[1]);
        } catch (const legacy::ConversionError&) {
            // Rethrown with path and line, so that a caller has one error type to catch for both
            // files.
            throw DefinitionFileError(
                QStringLiteral("%1, line %2: the step number is not a whole number").arg(path, QString::number(i + 1)).toStdString());
        }
        m.Command = f[2];
        m.Parameter = f[3];
        macros.append(m);
    }
    return macros;
}

void LoadDeviceList(const QString& folder)
{
    const QList<CComponent> devices = ReadDeviceFile(QDir(FolderOrDefault(folder)).filePath(kDeviceFile));
    modGlobals::g().DeviceList.append(devices);
}

void LoadMacroList(const QString& folder)
{
    const QList<CMacro> macros = ReadMacroFile(QDir(FolderOrDefault(folder)).filePath(kMacroFile));
    modGlobals::g().MacroList.append(macros);
}

}  // namespace modFileManagement
