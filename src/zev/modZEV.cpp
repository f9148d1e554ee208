#include "zev/modZEV.h"

#include "zev/ZevLists.h"

namespace modZEV {

void ClearZEVLists()
{
    auto& z = zev::lists();
    z.NetlistInfoList.Clear();
    z.AssemblyOrderList.Clear();
    zev::EmptyList(z.FeatureCodeList);
}

}  // namespace modZEV
