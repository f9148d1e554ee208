#include "platform/settingsstore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace settingsstore {

namespace {

// "%", "/" and "\" become "%25", "%2F" and "%5C", so that a name never turns
// into a sub-group (or a sub-folder, for the application name) and reads back
// unchanged.
QString escapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString unescapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('%') && i + 2 < name.size()) {
            const QStringView code = QStringView(name).mid(i + 1, 2);
            if (code.compare(QLatin1String("25"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('/');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("5C"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('\\');
                i += 2;
                continue;
            }
        }
        out += name.at(i);
    }
    return out;
}

// A fresh QSettings per call: it reads the file as it is now and writes it
// back (atomically) when destroyed, so no stale copy outlives the call.
std::unique_ptr<QSettings> openStore(const QString& appName)
{
    const QString folder = settingsFolder();
    QDir().mkpath(folder);
    return std::make_unique<QSettings>(folder + QLatin1Char('/') + escapeName(appName) + QLatin1String(".ini"),
                                       QSettings::IniFormat);
}

// Names are matched without regard to case, as the registry does; an exact
// match wins. Gives the stored (escaped) name, or the escaped name itself when
// none is stored.
QString storedName(const QStringList& stored, const QString& name)
{
    const QString escaped = escapeName(name);
    if (stored.contains(escaped)) return escaped;
    for (const QString& s : stored) {
        if (unescapeName(s).compare(name, Qt::CaseInsensitive) == 0) return s;
    }
    return escaped;
}

bool usable(const QString& appName, const QString& section) { return !appName.isEmpty() && !section.isEmpty(); }

// Opens the store positioned inside the section (matched without regard to case).
std::unique_ptr<QSettings> openSection(const QString& appName, const QString& section)
{
    auto store = openStore(appName);
    store->beginGroup(storedName(store->childGroups(), section));
    return store;
}

}  // namespace

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/Velkora");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    if (!usable(appName, section) || key.isEmpty()) return defaultValue;
    auto store = openSection(appName, section);
    const QString stored = storedName(store->childKeys(), key);
    if (!store->contains(stored)) return defaultValue;
    const QVariant value = store->value(stored);
    // A hand-edited file may hold an unquoted list; keep its text.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    if (!usable(appName, section) || key.isEmpty()) return;
    auto store = openSection(appName, section);
    store->setValue(storedName(store->childKeys(), key), value);
    store->endGroup();
    store->sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    if (!usable(appName, section)) return;
    auto store = openStore(appName);
    const QString group = storedName(store->childGroups(), section);
    if (key.isEmpty()) {
        store->remove(group);
    } else {
        store->beginGroup(group);
        store->remove(storedName(store->childKeys(), key));
        store->endGroup();
    }
    store->sync();
}

bool HasSetting(const QString& appName, const QString& section, const QString& key)
{
    if (!usable(appName, section) || key.isEmpty()) return false;
    auto store = openSection(appName, section);
    return store->contains(storedName(store->childKeys(), key));
}

QStringList GetAllKeys(const QString& appName, const QString& section)
{
    QStringList keys;
    if (!usable(appName, section)) return keys;
    auto store = openSection(appName, section);
    for (const QString& k : store->childKeys()) keys << unescapeName(k);
    return keys;
}

bool GetFlag(const QString& appName, const QString& section, const QString& key, bool defaultValue)
{
    if (!HasSetting(appName, section, key)) return defaultValue;
    const QString text = GetSetting(appName, section, key).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("-1") ||
        text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0")) return false;
    return defaultValue;
}

void SaveFlag(const QString& appName, const QString& section, const QString& key, bool value)
{
    SaveSetting(appName, section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

}  // namespace settingsstore
