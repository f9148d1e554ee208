// The global store of named settings: the 47 program-file properties (they
// travel inside the program file), the five data folders ("User Settings")
// and the five serial-port settings ("Comm Settings") of the per-user
// settings store. Names are matched without regard to case, untrimmed.
#pragma once

#include "model/CParameter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class CParamList {
public:
    // The application name the settings are kept under, and the sections.
    static const QString AppName;       // "TAVO 6.0"
    static const QString UserSection;   // "User Settings"
    static const QString CommSection;   // "Comm Settings"

    // Defines the program-file properties with their defaults.
    CParamList();
    ~CParamList();
    CParamList(const CParamList&) = delete;
    CParamList& operator=(const CParamList&) = delete;

    // Every parameter in definition order (the program-file properties first).
    const std::vector<std::unique_ptr<CParameter>>& m_list() const { return list_; }

    // The value of a parameter, unchanged; Empty for a name that is not
    // defined, which also shows "Param <name> Not Found".
    QVariant Val(const QString& name) const;
    // Stores value unchanged; a name that is not defined shows the not-found
    // message and changes nothing.
    void SetVal(const QString& name, const QVariant& value);

    // Whether name is defined; found, it becomes the current parameter. Not
    // found with halt: the not-found message.
    bool IsParam(const QString& name, bool halt) const;
    // The parameter of that name; a new one (PType 0, Empty values, type 0)
    // is added at the end when none exists.
    CParameter& GetParam(const QString& name);
    // The parameter of that name, or null (no message).
    const CParameter* Find(const QString& name) const;
    // Adds p under its lower-cased name; an entry with that key is replaced
    // (removed, and p added at the end).
    void Add(std::unique_ptr<CParameter> p);
    // Val (let) when a value is given; writes nothing to any store.
    void Save(const QString& name, const QVariant& value = QVariant());

    // --- Program-file properties (PType 1) ---
    // Defines them on the first call; later calls reset each to its default
    // without adding entries. Directories and serial-port settings stay.
    void LoadFilePropertyParameters();
    // Same as LoadFilePropertyParameters: every program-file property back
    // to its default.
    void ResetFileProperties() { LoadFilePropertyParameters(); }
    // The program-file properties in definition order (Name, Value, Default,
    // dataType): what the program-file writer walks.
    QList<const CParameter*> FileProperties() const;
    bool IsFileProperty(const QString& name) const;
    // Sets a program-file property from a program file. Only a defined
    // property of PType 1 is set; any other name (unknown, a folder or a
    // serial-port setting) is left alone and false returned. No message.
    bool SetFileProperty(const QString& name, const QVariant& value);

    // --- Per-user settings ---
    // Reads the five data folders ("User Settings"; the defaults are
    // "~/Velkora Data" and its "Templates", "Backups", "Labels", "Pid"),
    // creating each missing folder one level deep. mode 1 reports the ones
    // that could not be made under "Default Paths Not Found..." and then asks
    // the shell to show the program settings window.
    void LoadDirectoryParameters(qint16 mode);
    void SaveDirectoryParameters();
    // Reads the five serial-port settings ("Comm Settings").
    void LoadCommParameters();
    void SaveCommParameters();
    void SaveFilePropertyParameters();
    void SaveAllParameters();

    // "~/Velkora Data" on this platform.
    static QString DefaultDataFolder();
    // The text of the report of folders that could not be made (empty when
    // all could), as the last LoadDirectoryParameters in mode 1 built it.
    QString LastDirectoryReport() const { return lastReport_; }

private:
    CParameter* Lookup(const QString& name) const;
    bool EnsureDirectory(const CParameter& p) const;
    void NotFound(const QString& name) const;

    std::vector<std::unique_ptr<CParameter>> list_;
    QHash<QString, CParameter*> index_;  // lower-cased name -> entry
    mutable CParameter* current_ = nullptr;
    QString lastReport_;
};
