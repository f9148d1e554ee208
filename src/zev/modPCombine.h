// The pattern numbers of MAIN's sequence and the combination of the
// part-of-MAIN netlists' tables into MAIN's: when the first pattern block is
// pattern 1, the group, wire, reversible-pair, pin, component and splice rows
// of every selected netlist marked part of MAIN are appended to MAIN's tables
// (pins without a wire left out). The netlists' own tables stay as they are.
#pragma once

#include <QString>
#include <QStringList>

class CTable;

namespace zev {
class IPreCompileProgress;
}

namespace modPCombine {

// Checks the pattern numbers, then combines. False after reporting an invalid
// pattern number ("Invalid Pattern number: ..."); nothing is combined then.
bool CombinePatterns(zev::IPreCompileProgress& progress);
// Every "PBEGIN" parameter must be a whole number from 1 to 50 (an empty one
// counts as 0). firstPattern: the parameter of the first "PBEGIN", in capitals.
bool GetPatternNumbers(QString& firstPattern);
// Appends the netlists' rows of one kind to MAIN's table of that kind.
void CombineTables(CTable& mainTable, zev::IPreCompileProgress& progress);

// A netlist named "MANUAL NETLISTS" is in the program (exact comparison).
bool ManualNetlistsExist();
// The name is a manual netlist of the code table of "MANUAL NETLISTS"
// (CCodeTable::HoldsManualNetlist).
bool IsManualNetlist(const QString& name);

}  // namespace modPCombine
