// The copies kept in the backup folders: an older program archive its import
// moves into "<backup folder>/DOS", a program file copied there before it is
// converted. A copy never replaces a file: it takes its own file name when no
// file of the folder holds that name (letter case aside), else the first free
// one of "<name> (2).<ext>", "<name> (3).<ext>" and so on. A copy is written
// whole under a temporary name of the folder and only then given its name,
// so the folder never holds a part of one; a source that is moved is deleted
// only once its copy is in place. A copy keeps the file's modification (and
// access) time: it may be the only record of when the file was made.
#pragma once

#include <QString>

namespace backupcopy {

// The name a file called fileName takes in folder: fileName when no file of
// folder has that name (letter case aside), else "<base> (n)<.ext>" with the
// smallest n from 2 that no file has.
QString FreeName(const QString& folder, const QString& fileName);

struct Placed {
    // The copy in the folder; empty when none was made.
    QString path;
    // A move whose source could not be deleted once its copy was in place.
    bool sourceKept = false;
    // Why no copy was made (for the user).
    QString error;
    bool ok() const { return !path.isEmpty(); }
};

// Copies source into folder (made when missing) under FreeName of its file
// name. move: source is deleted once its copy is in place (sourceKept when
// it cannot be). When no copy can be made nothing is left in the folder and
// source stays as it was.
Placed Place(const QString& source, const QString& folder, bool move);

}  // namespace backupcopy
