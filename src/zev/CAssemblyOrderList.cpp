/*
 * Builds assembly order records, appends them to the keyed list and finds them by netlist name.
 */
#include "zev/CAssemblyOrderList.h"

#include "model/modNames.h"

CAssemblyRec& CAssemblyOrderList::Add(const QString& m_sNetlist, bool m_bOrdered, const QString& sKey)
{
    auto item = std::make_unique<CAssemblyRec>();
    item->m_sNetlist = m_sNetlist;
    item->m_bOrdered = m_bOrdered;
    // A non-empty key already in the list makes Append throw, and nothing is added.
    return Append(std::move(item), sKey);
}

CAssemblyRec* CAssemblyOrderList::FindNetlist(const QString& name) const
{
    for (CAssemblyRec& r : *this)
        if (modNames::SameName(r.m_sNetlist, name)) return &r;
    return nullptr;
}
