/*
 * Looks up serial ports in the list seriallink::AvailablePorts returns, asked for again on each
 * call and never kept here.
 */
#include "settings/modCOMPortAPI.h"

#include "platform/seriallink/SerialLink.h"

namespace modCOMPortAPI {

bool ComPortExists(const QString& portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty()) return false;
    // The comparison is case-sensitive, and a matching name fails if its location is not a
    // character device.
    for (const seriallink::PortInfo& p : seriallink::AvailablePorts())
        if ((p.systemName == name || p.systemLocation == name) && seriallink::IsCharacterDevice(p.systemLocation))
            return true;
    return false;
}

QStringList ComPortNames()
{
    QStringList names;
    for (const seriallink::PortInfo& p : seriallink::AvailablePorts()) names.append(p.systemName);
    return names;
}

}  // namespace modCOMPortAPI
