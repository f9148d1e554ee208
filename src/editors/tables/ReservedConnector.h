// Connector "0" names the common of "One Common for All Switches": the
// connection windows refuse it as an ordinary connector name with one text
// (the rule and its words are the tables' own: tablerules).
#pragma once

#include "model/TableRules.h"
#include "model/modDataValidation.h"
#include "platform/ports.h"

#include <QString>

namespace editors {

inline const QString& ReservedConnectorText = tablerules::ReservedConnectorText;

// A connector cell holding "0" while the program has switches: the user is
// told so (true). Leaving the cell and storing its row both ask it; a row
// refused so answers this code.
inline constexpr qint32 CommonRefused = modDataValidation::ValueRequired;
inline bool RefusedAsTheCommon(const QString& connector)
{
    if (!tablerules::IsReservedConnector(connector)) return false;
    ports::MsgBox(ReservedConnectorText, ports::Buttons::OK, ports::Icon::Exclamation);
    return true;
}

}  // namespace editors
