// The extension routines of the file management: the last "." of a name
// and the text after it. modFileManagement.h passes them on with the other
// path and name routines.
#pragma once

#include <QString>

namespace modFileManagement {

// The position (from 1) of the last "." in text; 0 when there is none.
// "A.B.C" gives 4.
qint32 FindLastDot(const QString& text);

// The text after the last "."; the whole text when there is no ".".
// "CABLE1.TVF" gives "TVF"; "CABLE1" gives "CABLE1".
QString GetExtension(const QString& path);

}  // namespace modFileManagement
