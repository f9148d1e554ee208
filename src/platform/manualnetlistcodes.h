// The commands a manual netlist's rows may give, as the analyzer knows them:
// the one list that the Manual Netlists window offers and takes, that the
// imports hold a manual netlist's lines to, and that the compiler names a
// row against. It sits here, below both the tables and the compiler.
#pragma once

#include <QString>
#include <QStringList>

namespace manualnetlistcodes {

// The commands in the order the Command cell lists them.
const QStringList& Codes();

// Whether command, its outer blanks aside and letter case ignored (as the
// sequence's commands are compared), is one of Codes().
bool IsCode(const QString& command);

}  // namespace manualnetlistcodes
