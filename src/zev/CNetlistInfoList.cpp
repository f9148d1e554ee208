/*
 * Builds netlist information records, appends them to the keyed list and finds them by netlist
 * name.
 */
#include "zev/CNetlistInfoList.h"

#include "model/modNames.h"

CNetlistInfo& CNetlistInfoList::Add(const QString& m_sNetlistName, const QString& m_sPartID,
                                    const QString& m_sStationID, qint16 m_nMacroID, bool m_bComplete,
                                    bool m_bPartOfMain, const QString& sKey)
{
    auto item = std::make_unique<CNetlistInfo>();
    item->m_sNetlistName = m_sNetlistName;
    item->m_sPartID = m_sPartID;
    item->m_sStationID = m_sStationID;
    item->m_nMacroID = m_nMacroID;
    item->m_bComplete = m_bComplete;
    item->m_bPartOfMain = m_bPartOfMain;
    return Append(std::move(item), sKey);
}

CNetlistInfo* CNetlistInfoList::FindNetlist(const QString& name) const
{
    // Searches from the front, so the earliest of several matches wins. The list owns the item:
    // the pointer survives later Adds, but not the item's removal.
    for (CNetlistInfo& i : *this)
        if (modNames::SameName(i.m_sNetlistName, name)) return &i;
    return nullptr;
}
