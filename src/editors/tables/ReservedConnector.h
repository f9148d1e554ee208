// Connector "0" names the common of "One Common for All Switches": the
// connection windows refuse it as an ordinary connector name with one text.
#pragma once

#include <QString>

namespace editors {

inline const QString ReservedConnectorText = QStringLiteral(
    "Connector 0 is reserved for designating a common\r\n"
    "(with the Pin named \"COM\") when using One Common for All Switches.\r\n"
    "Please enter a different Connector name.");

}  // namespace editors
