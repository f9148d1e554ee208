#include "zev/ZevLists.h"

#include "model/modGlobals.h"
#include "zev/modZEV.h"

namespace zev {

ZevLists& lists()
{
    auto& z = modGlobals::g().Zev;
    if (!z) z = std::make_shared<ZevLists>();
    return *z;
}

void EmptyList(QStringList& list)
{
    while (!list.isEmpty()) list.removeLast();
}

QString FeatureCodeName(const QString& featureCode)
{
    const qsizetype comma = featureCode.indexOf(QLatin1Char(','));
    return comma < 0 ? featureCode : featureCode.left(comma);
}

QStringList FeatureCodeNetlists(const QString& featureCode)
{
    const qsizetype comma = featureCode.indexOf(QLatin1Char(','));
    if (comma < 0) return {};
    return featureCode.mid(comma + 1).split(QLatin1Char(','));
}

void ReleaseZevGlobals()
{
    modZEV::ClearZEVLists();
    auto& z = lists();
    z.CompileNetlistInfo.Clear();
    z.SavedNetlists.Clear();
    EmptyList(z.SelectedFeatureCodes);
}

}  // namespace zev
