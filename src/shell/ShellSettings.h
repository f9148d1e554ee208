// The shell's per-user settings: the four toolbar values (application
// "TAVO 6.0", section "Toolbars"; the texts compared exactly, a missing value
// written with its default when read) and the toolbar layout file.
#pragma once

#include <QString>

namespace shellsettings {

inline const QString AppName = QStringLiteral("TAVO 6.0");
inline const QString ToolbarSection = QStringLiteral("Toolbars");

// "LgTlbrImages": "True" gives true, any other text false; missing: "False".
bool LgTlbrImages();
void SetLgTlbrImages(bool on);
// "TlbrTextState": "1" gives 0, "2" gives 1, "3" gives 2, any other text 1;
// missing: "2".
int TlbrTextState();
void SetTlbrTextState(int state);
// "NetlistTlbrVisible" and "NetlistTlbrBelow": "True" gives true, any other
// text false; missing: "True".
bool NetlistTlbrVisible();
void SetNetlistTlbrVisible(bool on);
bool NetlistTlbrBelow();
void SetNetlistTlbrBelow(bool on);

// "TAVO.atb" in the per-user data folder.
QString ToolbarLayoutFile();

}  // namespace shellsettings
