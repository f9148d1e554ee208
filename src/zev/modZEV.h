// The ZEV module: emptying the program's ZEV lists.
#pragma once

namespace modZEV {

// Empties NetlistInfoList, AssemblyOrderList and FeatureCodeList, in this order.
void ClearZEVLists();

}  // namespace modZEV
