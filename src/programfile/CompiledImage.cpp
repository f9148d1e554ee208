#include "programfile/CompiledImage.h"

#include "model/modGlobals.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace compiledimage {

namespace {

QByteArray Digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

std::optional<QByteArray> ReadWhole(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

bool SamePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

void Record(const QString& binPath)
{
    auto& g = modGlobals::g();
    const std::optional<QByteArray> bytes = ReadWhole(binPath);
    if (!bytes) {
        Forget();
        return;
    }
    g.CompiledImagePath = QFileInfo(binPath).absoluteFilePath();
    g.CompiledImageDigest = Digest(*bytes);
}

void Forget()
{
    auto& g = modGlobals::g();
    g.CompiledImagePath.clear();
    g.CompiledImageDigest.clear();
}

std::optional<QByteArray> Bytes()
{
    const auto& g = modGlobals::g();
    if (g.CompiledImagePath.isEmpty()) return std::nullopt;
    std::optional<QByteArray> bytes = ReadWhole(g.CompiledImagePath);
    if (!bytes || Digest(*bytes) != g.CompiledImageDigest) return std::nullopt;
    return bytes;
}

bool IsImage(const QString& binPath, const QByteArray& bytes)
{
    const auto& g = modGlobals::g();
    return SamePath(g.CompiledImagePath, binPath) && Digest(bytes) == g.CompiledImageDigest;
}

bool IsCurrent(const QString& binPath)
{
    const auto& g = modGlobals::g();
    if (!SamePath(g.CompiledImagePath, binPath)) return false;
    const std::optional<QByteArray> bytes = ReadWhole(binPath);
    return bytes && Digest(*bytes) == g.CompiledImageDigest;
}

}  // namespace compiledimage
