// The ZEV module: the checks of the ZEV data before a test compile, the test
// compile's entry, and the emptying of the program's ZEV lists.
#pragma once

#include <QtGlobal>

namespace zev {
class IPreCompileProgress;
}

namespace modZEV {

// Check codes: 0 when the data is complete, else the check's own code, so
// that the sum names every combination of failing checks.
inline constexpr qint16 kFeatureCodesMissing = 5;
inline constexpr qint16 kAssemblyOrderIncomplete = 2;
inline constexpr qint16 kNetlistInfoIncomplete = 1;

// 0 when FeatureCodeList holds an item, else 5.
qint16 CheckFeatureCodes();
// 2 when AssemblyOrderList is empty while the program holds a netlist, or
// holds an item left under the default station; else 0.
qint16 CheckAssemblyOrder();
// 1 when a NetlistInfoList item is not complete; else 0 (an empty list is complete).
qint16 CheckNetlistInfo();
// The sum of the three checks, taken in this order.
qint16 CheckZEVData();
// True when the ZEV data is complete; otherwise shows the one message of the
// failing checks and gives False.
bool ValidateZEVData();
// The checks, then the pre-compile: its result (False when the checks fail,
// without starting it).
bool CompileZEV(zev::IPreCompileProgress& progress);

// Empties NetlistInfoList, AssemblyOrderList and FeatureCodeList, in this order.
void ClearZEVLists();

}  // namespace modZEV
