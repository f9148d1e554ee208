// Connector "0" names the common of "One Common for All Switches": the
// connection windows refuse it as an ordinary connector name with one text.
#pragma once

#include "editors/tables/ParamValues.h"
#include "model/modDataValidation.h"
#include "platform/ports.h"

#include <QString>

namespace editors {

inline const QString ReservedConnectorText = QStringLiteral(
    "Connector 0 is reserved for designating a common\r\n"
    "(with the Pin named \"COM\") when using One Common for All Switches.\r\n"
    "Please enter a different Connector name.");

// A connector cell holding "0" while the program has switches: the user is
// told so (true). Leaving the cell and storing its row both ask it; a row
// refused so answers this code.
inline constexpr qint32 CommonRefused = modDataValidation::ValueRequired;
inline bool RefusedAsTheCommon(const QString& connector)
{
    if (legacy::Trim(connector) != QLatin1String("0") || tablewindows_params::ParamValue("Switches") == 0) return false;
    ports::MsgBox(ReservedConnectorText, ports::Buttons::OK, ports::Icon::Exclamation);
    return true;
}

}  // namespace editors
