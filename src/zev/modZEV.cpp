/*
 * Gates the test compile on the completeness of the three shared ZEV lists. CompileZEV validates
 * first and starts the pre-compile only when the check codes add up to 0. ValidateZEVData turns a
 * nonzero sum into a single message box, so the user sees one text even when several checks fail.
 */
#include "zev/modZEV.h"

#include "model/modGlobals.h"
#include "platform/ports.h"
#include "zev/ZevLists.h"
#include "zev/modPCompile.h"

namespace modZEV {

qint16 CheckFeatureCodes() { return zev::lists().FeatureCodeList.isEmpty() ? kFeatureCodesMissing : 0; }

qint16 CheckAssemblyOrder()
{
    const auto& order = zev::lists().AssemblyOrderList;
    if (order.Count() == 0 && modGlobals::g().NetlistCollection.Count() > 0) return kAssemblyOrderIncomplete;
    for (const CAssemblyRec& r : order)
        if (!r.m_bOrdered) return kAssemblyOrderIncomplete;
    return 0;
}

qint16 CheckNetlistInfo()
{
    for (const CNetlistInfo& r : zev::lists().NetlistInfoList)
        if (!r.m_bComplete) return kNetlistInfoIncomplete;
    return 0;
}

// The codes 5, 2 and 1 give a different sum for each combination: missing feature codes with an
// incomplete order make 7, order and netlist information together make 3.
qint16 CheckZEVData()
{
    qint16 code = CheckFeatureCodes();
    code = qint16(code + CheckAssemblyOrder());
    return qint16(code + CheckNetlistInfo());
}

bool ValidateZEVData()
{
    QString text;
    switch (CheckZEVData()) {
    case 0:
        return true;
    case kNetlistInfoIncomplete:
    case kAssemblyOrderIncomplete:
        text = QStringLiteral("The order of assembly is not complete.");
        break;
    case kFeatureCodesMissing:
        text = QStringLiteral("Feature Code data not present");
        break;
    // Two or more failing checks end here with 3, 6, 7 or 8.
    default:
        text = QStringLiteral("All ZEV data not present");
        break;
    }
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Exclamation);
    return false;
}

bool CompileZEV(zev::IPreCompileProgress& progress)
{
    if (!ValidateZEVData()) return false;
    return modPCompile::RunPatternPreCompile(progress);
}

void ClearZEVLists()
{
    auto& z = zev::lists();
    z.NetlistInfoList.Clear();
    z.AssemblyOrderList.Clear();
    zev::EmptyList(z.FeatureCodeList);
}

}  // namespace modZEV
