/*
 * Reads and writes the toolbar settings as texts in the settings store and names the layout file.
 * The getters go through readOrWrite, so reading a missing value also stores its default; the
 * setters overwrite without reading. Nothing is cached here, so each getter asks the store again.
 */
#include "shell/ShellSettings.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QStandardPaths>

namespace shellsettings {

namespace {

// The stored text, or the default written and returned when missing.
QString readOrWrite(const QString& key, const QString& defaultText)
{
    if (!settingsstore::HasSetting(AppName, ToolbarSection, key)) {
        settingsstore::SaveSetting(AppName, ToolbarSection, key, defaultText);
        return defaultText;
    }
    return settingsstore::GetSetting(AppName, ToolbarSection, key);
}

// The getters compare with "True" exactly, so the spelling must stay: "true" or "1" would read as
// false.
QString flagText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

bool LgTlbrImages() { return readOrWrite(QStringLiteral("LgTlbrImages"), QStringLiteral("False")) == QLatin1String("True"); }

void SetLgTlbrImages(bool on) { settingsstore::SaveSetting(AppName, ToolbarSection, QStringLiteral("LgTlbrImages"), flagText(on)); }

int TlbrTextState()
{
    const QString t = readOrWrite(QStringLiteral("TlbrTextState"), QStringLiteral("2"));
    if (t == QLatin1String("1")) return 0;
    if (t == QLatin1String("3")) return 2;
    return 1;
}

void SetTlbrTextState(int state)
{
    // The stored number is one above the state: 0 is kept as "1" and reads back as 0. Any state
    // other than 0 and 1 is kept as "3", so 5 or -1 reads back as 2.
    const QString t = state == 0 ? QStringLiteral("1") : state == 1 ? QStringLiteral("2") : QStringLiteral("3");
    settingsstore::SaveSetting(AppName, ToolbarSection, QStringLiteral("TlbrTextState"), t);
}

bool NetlistTlbrVisible()
{
    return readOrWrite(QStringLiteral("NetlistTlbrVisible"), QStringLiteral("True")) == QLatin1String("True");
}

void SetNetlistTlbrVisible(bool on)
{
    settingsstore::SaveSetting(AppName, ToolbarSection, QStringLiteral("NetlistTlbrVisible"), flagText(on));
}

bool NetlistTlbrBelow()
{
    return readOrWrite(QStringLiteral("NetlistTlbrBelow"), QStringLiteral("True")) == QLatin1String("True");
}

void SetNetlistTlbrBelow(bool on)
{
    settingsstore::SaveSetting(AppName, ToolbarSection, QStringLiteral("NetlistTlbrBelow"), flagText(on));
}

QString ToolbarLayoutFile()
{
    const QString folder = settingsstore::settingsFolder();
    // A file cannot be written into a folder that does not exist, so the folder is made here; the
    // file itself is not.
    QDir().mkpath(folder);
    return folder + QLatin1String("/TAVO.atb");
}

}  // namespace shellsettings
