// The netlist-information list of the ZEV data.
#pragma once

#include "zev/CNetlistInfo.h"
#include "zev/KeyedList.h"

class CNetlistInfoList : public KeyedList<CNetlistInfo> {
public:
    // Note the order: the complete flag comes before the part-of-MAIN flag.
    CNetlistInfo& Add(const QString& m_sNetlistName, const QString& m_sPartID, const QString& m_sStationID,
                      qint16 m_nMacroID, bool m_bComplete, bool m_bPartOfMain, const QString& sKey = QString());
    // The first item of the netlist (the same name: x1 is X1), or null.
    CNetlistInfo* FindNetlist(const QString& name) const;
};
