// The program-file services the file commands use, and the dialogs they show
// that tests need to answer without a screen. The defaults are the real ones
// (modFileManagement, modNetlists, frmFileInUse); tests replace single entries
// and call resetFileOps() afterwards.
#pragma once

#include <QString>
#include <functional>

namespace shell {

struct FileOps {
    std::function<void(QString& path, bool bNew)> OpenProgram;
    std::function<void()> CloseProgram;
    // 6 written, 7 failed (the writer has reported it).
    std::function<int(QString& path)> WriteProgramFile;
    std::function<void(const QString& path)> LoadSystemSequenceList;
    std::function<void(const QString& name)> SelectNetlist;
    // Shows the file-in-use dialog for the program at path modally; true when
    // the user cancelled ("Open Anyway" has released this instance's own lock).
    std::function<bool(const QString& path)> FileInUse;
    // Shows, modally, that the program at path is held by another instance
    // and will not be saved over; newProgram: the save names a program File >
    // New has just made (Cancel drops it).
    std::function<void(const QString& path, bool newProgram)> SaveTargetInUse;
};

FileOps& fileOps();
void resetFileOps();

}  // namespace shell
