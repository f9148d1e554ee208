// The program's version, one constant for the splash, the About box and the
// report headers.
#pragma once

#include <QString>

namespace core {

struct ProgramVersion {
    int Major;
    int Minor;
    int Revision;  // the build number
};

inline constexpr ProgramVersion Version{6, 2, 458};

// "6.2.458"
inline QString VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(Version.Major).arg(Version.Minor).arg(Version.Revision);
}

}  // namespace core
