#include "programfile/NetlistExists.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

namespace modPIDFile {

bool NetlistExists(const QString& name)
{
    const QString wanted = legacy::UCase(name);
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n && legacy::UCase(n->NetlistName()) == wanted) return true;
    return false;
}

}  // namespace modPIDFile
