/*
 * Keeps the open program's compiled image in fields of modGlobals: the bytes, the path of the
 * ".bin", whether this instance wrote that file, and whether the image is withheld. Record and
 * Keep set all four together and Forget clears them, so no flag of an earlier image carries over
 * to the next.
 */
#include "programfile/CompiledImage.h"

#include "model/modGlobals.h"

#include <QFile>
#include <QFileInfo>

namespace compiledimage {

namespace {

std::optional<QByteArray> ReadWhole(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    // readAll returns what it got before an error, so without this check a partial read would pass
    // as a whole image.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

}  // namespace

void Record(const QString& binPath)
{
    std::optional<QByteArray> bytes = ReadWhole(binPath);
    if (!bytes) {
        Forget();
        return;
    }
    Keep(binPath, *bytes, true);
}

void Keep(const QString& binPath, const QByteArray& bytes, bool written)
{
    auto& g = modGlobals::g();
    g.CompiledImage = bytes;
    // Absolute, so that RemoveWrittenFile still finds the file after a change of working
    // directory.
    g.CompiledImagePath = QFileInfo(binPath).absoluteFilePath();
    g.CompiledImageWritten = written;
    g.CompiledImageWithheld = false;
}

void Forget()
{
    auto& g = modGlobals::g();
    g.CompiledImage.reset();
    g.CompiledImagePath.clear();
    g.CompiledImageWritten = false;
    g.CompiledImageWithheld = false;
}

void Withhold() { modGlobals::g().CompiledImageWithheld = true; }

void GiveBack() { modGlobals::g().CompiledImageWithheld = false; }

std::optional<QByteArray> Bytes()
{
    const auto& g = modGlobals::g();
    if (g.CompiledImageWithheld) return std::nullopt;
    return g.CompiledImage;
}

bool Has() { return Bytes().has_value(); }

void RemoveWrittenFile()
{
    auto& g = modGlobals::g();
    if (!g.CompiledImageWritten) return;
    const std::optional<QByteArray> bytes = ReadWhole(g.CompiledImagePath);
    // Compares with the stored image rather than Bytes(), so a withheld image still has its file
    // removed.
    if (bytes && g.CompiledImage && *bytes == *g.CompiledImage) QFile::remove(g.CompiledImagePath);
    g.CompiledImageWritten = false;
}

}  // namespace compiledimage
