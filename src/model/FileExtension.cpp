/*
 * Finds a name's extension.
 */
#include "model/FileExtension.h"

namespace modFileManagement {

qint32 FindLastDot(const QString& text) { return qint32(text.lastIndexOf(QLatin1Char('.')) + 1); }

QString GetExtension(const QString& path)
{
    const qint32 dot = FindLastDot(path);
    // Counted from 1, dot is already the 0-based index of the character after it.
    return dot == 0 ? path : path.mid(dot);
}

}  // namespace modFileManagement
