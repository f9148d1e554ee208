// The per-user settings store (what the original kept in the registry under
// "Software\VB and VBA Program Settings\<application>"): text values by
// application name, section and key. Kept in INI files in the per-user
// configuration folder, one file per application name. A "/" or "\" in a
// section or key name is escaped, never turned into a sub-group.
#pragma once

#include <QString>
#include <QStringList>

namespace settingsstore {

// The folder the INI files live in (per-user configuration folder, "Velkora").
QString settingsFolder();

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Removes one key, or the whole section when key is empty. Missing ones are ignored.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
bool HasSetting(const QString& appName, const QString& section, const QString& key);
QStringList GetAllKeys(const QString& appName, const QString& section);

// Flags are stored as the texts "True" and "False"; reading accepts those
// (any case), "-1"/"1" and "0".
bool GetFlag(const QString& appName, const QString& section, const QString& key, bool defaultValue);
void SaveFlag(const QString& appName, const QString& section, const QString& key, bool value);

// Declared setting: key, default and type together, written through one typed layer.
template <typename T>
struct Setting;

template <>
struct Setting<QString> {
    QString appName, section, key, defaultValue;
    QString get() const { return GetSetting(appName, section, key, defaultValue); }
    void set(const QString& v) const { SaveSetting(appName, section, key, v); }
};

template <>
struct Setting<bool> {
    QString appName, section, key;
    bool defaultValue = false;
    bool get() const { return GetFlag(appName, section, key, defaultValue); }
    void set(bool v) const { SaveFlag(appName, section, key, v); }
};

}  // namespace settingsstore
