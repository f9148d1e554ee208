// Whether the program already has a netlist of a given name. Used by the PID
// reader and by the manual-netlist code table window to refuse a name that
// is taken.
#pragma once

#include <QString>

namespace modPIDFile {

// True when a netlist of NetlistCollection carries the name; the names are
// compared in capitals and nothing is trimmed, so "MAIN" and "MANUAL
// NETLISTS" exist whenever those netlists do and "N1 " is not "N1".
bool NetlistExists(const QString& name);

}  // namespace modPIDFile
