// The path and name routines of modFileManagement (folder, file name, base
// name, short name, name checks); GetExtension is in model/FileExtension.
#include "programfile/modFileManagement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modFileManagement {

namespace {
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
}  // namespace

QString StripExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.left(dot);
}

QString GetFileName(const QString& path)
{
    qsizetype cut = lastSeparator(path);
    if (cut < 0) cut = path.lastIndexOf(QLatin1Char(':'));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString GetBaseName(const QString& path) { return StripExtension(GetFileName(path)); }

QString GetFilePath(const QString& path)
{
    QString folder;
    const qsizetype cut = lastSeparator(path);
    if (cut < 0) {
        folder = QDir::currentPath();
    } else {
        folder = path.left(cut);
        if (folder.isEmpty()) return QStringLiteral("/");
    }
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QString GetShortName(const QString& path)
{
    QString name = GetBaseName(path).left(16);
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank > 0) name = name.left(blank);
    return name;
}

bool IsUntitledProgram(const QString& path)
{
    const QString ext = GetExtension(path).toUpper();
    return ext == QLatin1String("~PT") || ext == QLatin1String("TVT") || GetBaseName(path).toUpper() == QLatin1String("NEW");
}

QString RefusedFileNameCharacters() { return QStringLiteral("/\\:*?\"<>|"); }

bool IsPrintedNameCharacter(char32_t u)
{
    if (u == U' ') return true;
    // Printed, and not a space of another kind (a no-break space looks like
    // a blank), a line or a paragraph separator.
    return QChar::isPrint(u) && !QChar::isSpace(u) && QChar::category(u) != QChar::Separator_Line &&
           QChar::category(u) != QChar::Separator_Paragraph;
}

bool IsInvalidFileName(const QString& path)
{
    if (path.indexOf(QLatin1Char(':'), 2) >= 0) return true;
    // Only "/" separates folders here, so a backslash typed into a name is refused.
    const QString base = StripExtension(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    if (base.size() >= FileNameLengthLimit) return true;
    // A character that prints nothing (a control or format character, a
    // line break, a space other than the blank) ends, bends or hides the
    // name the system is given; a name of blanks only is no name to find the
    // file by.
    if (base.trimmed().isEmpty()) return true;
    for (QChar c : base)
        if (RefusedFileNameCharacters().contains(c)) return true;
    for (const char32_t u : base.toUcs4())
        if (!IsPrintedNameCharacter(u)) return true;
    return false;
}

bool DeleteFileIfExists(const QString& path)
{
    if (!QFileInfo(path).isFile()) return false;
    return QFile::remove(path);
}

}  // namespace modFileManagement
