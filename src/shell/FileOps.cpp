/*
 * Holds one shared set of replaceable calls for opening, closing, writing and selecting, which
 * defaults() binds to the real functions. Callers reach it through fileOps().
 */
#include "shell/FileOps.h"

#include "model/modSequenceList.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "shell/frmFileInUse.h"

namespace shell {

namespace {
FileOps defaults()
{
    FileOps f;
    f.OpenProgram = [](QString& path, bool bNew) { modFileManagement::OpenProgram(path, bNew); };
    f.CloseProgram = [] { modFileManagement::CloseProgram(); };
    f.WriteProgramFile = [](QString& path) { return modFileManagement::WriteProgramFile(path); };
    f.LoadSystemSequenceList = [](const QString& path) { modFileManagement::LoadSystemSequenceList(path); };
    f.SelectNetlist = [](const QString& name) {
        // SelectNetlist is given a local copy because the caller's name is const; anything it
        // writes there is dropped.
        QString n = name;
        modNetlists::SelectNetlist(n);
    };
    f.FileInUse = [](const QString& path) { return frmFileInUse::ShowFor(path); };
    f.SaveTargetInUse = [](const QString& path, bool newProgram) { frmFileInUse::ShowForSave(path, newProgram); };
    return f;
}

FileOps& holder()
{
    static FileOps f = defaults();
    return f;
}
}  // namespace

FileOps& fileOps() { return holder(); }
// Assigns into the same object, so references already taken from fileOps() stay valid and see the
// defaults again.
void resetFileOps() { holder() = defaults(); }

}  // namespace shell
