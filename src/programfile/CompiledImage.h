// The open program's compiled image: the ".bin" file a compile of this program
// wrote, or the one its program file carried. Only that file, unchanged since,
// is downloaded for the program or embedded in its program file; a ".bin" that
// merely lies beside the program (left by another program of the same name, or
// by an older state of it) is neither.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace compiledimage {

// The file at binPath, as it is now, is the open program's image.
void Record(const QString& binPath);
// The open program has no image (it was closed, or another one was opened).
void Forget();
// The bytes of the open program's image, wherever it lies; none when it has
// none or the file was changed or removed since it was recorded.
std::optional<QByteArray> Bytes();
// Whether bytes, read from binPath, are the open program's image.
bool IsImage(const QString& binPath, const QByteArray& bytes);
// Whether binPath holds the open program's image, unchanged.
bool IsCurrent(const QString& binPath);

}  // namespace compiledimage
