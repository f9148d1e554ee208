#include "programfile/NetlistExists.h"

#include "programfile/modNetlists.h"

namespace modPIDFile {

// The collection keeps its netlists under their names in capitals, so the
// answer is one lookup whatever the number of netlists.
bool NetlistExists(const QString& name) { return modNetlists::GetNetlist(name) != nullptr; }

}  // namespace modPIDFile
