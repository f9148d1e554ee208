// One entry of the assembly order. A plain record.
#pragma once

#include <QString>

class CAssemblyRec {
public:
    QString m_sNetlist;
    // True under a named station, False under the default station "General".
    bool m_bOrdered = false;
};
