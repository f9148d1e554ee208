// The assembly order of the ZEV data.
#pragma once

#include "zev/CAssemblyRec.h"
#include "zev/KeyedList.h"

class CAssemblyOrderList : public KeyedList<CAssemblyRec> {
public:
    CAssemblyRec& Add(const QString& m_sNetlist, bool m_bOrdered, const QString& sKey = QString());
    // The first item of the netlist (the same name: x1 is X1), or null.
    CAssemblyRec* FindNetlist(const QString& name) const;
};
