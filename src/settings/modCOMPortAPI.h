// The serial-port probe of the program settings dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace modCOMPortAPI {

// True when the system lists a serial port of that name: its system name
// ("ttyUSB0") or its device path ("/dev/ttyUSB0"). Anything else, a
// pseudo-terminal or a plain file among them, gives False; nothing is
// reported.
bool ComPortExists(const QString& portName);

// The system names of the serial ports, in the system's order.
QStringList ComPortNames();

}  // namespace modCOMPortAPI
