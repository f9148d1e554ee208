// Whether the program already has a netlist of a given name: the PID import
// fills such a netlist rather than making another.
#pragma once

#include <QString>

namespace modPIDFile {

// True when a netlist of NetlistCollection carries the name (names compared
// as modNames compares them), so "MAIN" and "MANUAL NETLISTS" exist whenever
// those netlists do and "n1 " is N1.
bool NetlistExists(const QString& name);

}  // namespace modPIDFile
