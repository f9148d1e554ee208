// One netlist's ZEV information: its description, its station and the
// station's pattern number, and its flags. A plain record.
#pragma once

#include <QString>

class CNetlistInfo {
public:
    QString m_sNetlistName;
    QString m_sPartID;
    QString m_sStationID;
    qint16 m_nMacroID = 0;
    bool m_bPartOfMain = false;
    bool m_bComplete = false;
};
