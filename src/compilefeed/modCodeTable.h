// The manual netlists listed in the code table of "MANUAL NETLISTS".
#pragma once

#include <QString>

namespace modCodeTable {

// Whether name (case ignored) is in column 0 of the code table of the first
// netlist whose name, in capitals, contains "MANUAL". The netlists searched
// are SavedNetlists while GlobalState::UseSavedNetlists is 1, the open
// program's while it is 0, and none for any other value.
bool IsManualNetlistName(QString& name);

}  // namespace modCodeTable
