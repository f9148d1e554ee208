// The open program's compiled image: the bytes a compile of this program
// wrote to its ".bin", or the ones its program file carried. They are kept
// with the program: Save embeds them and Download sends them whatever became
// of the file beside the program since (another instance that opened the
// program too closed it and took the file along, or a full disk never let it
// be written). A ".bin" that merely lies beside the program (left by another
// program of the same name, by an older state of it, or by another
// instance's compile) is neither.
//
// The ".bin" this instance wrote for the image is its own work file: closing
// the program (or reading it back under a new name) removes it while it
// still holds the image, and nothing else.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace compiledimage {

// A compile of the open program wrote binPath: its bytes, as they are now,
// are the program's image, and the file is this instance's.
void Record(const QString& binPath);
// The image the program file carried, bound for binPath beside it; written:
// this instance wrote binPath with it (false: the file held these bytes
// already, or could not be written).
void Keep(const QString& binPath, const QByteArray& bytes, bool written);
// The open program has no image (it was closed, another one was opened, or a
// compile of it began).
void Forget();
// The program in memory is no longer the one the image was compiled from:
// another program is made of it (the ZEV test compile's expanded program),
// which has no image until it is compiled. Bytes and Has give none from now
// on; the ".bin" this instance wrote stays its own work file, removed as
// before when the program goes. Another image kept, or Forget, ends it.
void Withhold();
// The program is the one the image was compiled from again (the program made
// of it was not saved): its image is back.
void GiveBack();
// The bytes of the open program's image; none when it has none.
std::optional<QByteArray> Bytes();
bool Has();
// Removes the ".bin" this instance wrote for the open program's image while
// it still holds the image (under the program's name now or the one it had
// before a Save As); a file another instance or another compile wrote there
// since stays.
void RemoveWrittenFile();

}  // namespace compiledimage
