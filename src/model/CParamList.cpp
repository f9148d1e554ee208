/*
 * Holds named parameters in one list that owns them, with an index from lower-cased name to entry.
 * The load methods fetch or create each entry through GetParam, stamp its group in PType and fill
 * in value and default; the save methods for folders and serial port pick entries by that group.
 * Those two groups pass through the settings store, while program-file properties stay in memory
 * here. IsParam leaves the entry it finds in current_, which SetVal and Save then write to.
 */
#include "model/CParamList.h"

#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// These strings locate the stored settings: with one changed, values saved before are no longer
// found and the defaults apply.
const QString CParamList::AppName = QStringLiteral("TAVO 6.0");
const QString CParamList::UserSection = QStringLiteral("User Settings");
const QString CParamList::CommSection = QStringLiteral("Comm Settings");

namespace {

struct Definition {
    QString name;
    QVariant def;
    qint32 dataType;
};

QList<Definition> FilePropertyDefinitions()
{
    // Keeps small numbers as qint16 inside the QVariant; a plain literal would be stored as int.
    const auto i16 = [](int v) { return QVariant::fromValue(qint16(v)); };
    // The order here becomes the list order on the first load, and so the order FileProperties
    // returns.
    QList<Definition> d = {
        {QStringLiteral("AutoStartTestPoint"), QStringLiteral("0-000"), 0},
        {QStringLiteral("Group"), false, 1},
        {QStringLiteral("CompLogMask"), i16(0), 2},
        {QStringLiteral("CompWarnings"), i16(0), 2},
        {QStringLiteral("CompWarningsAllowed"), i16(1), 2},
        {QStringLiteral("DwellTime"), 0.1, 2},
        {QStringLiteral("GridLocation"), i16(0), 2},
        {QStringLiteral("GridLocationAllowed"), i16(1), 2},
        {QStringLiteral("LampPin"), i16(0), 2},
        {QStringLiteral("LampPinAllowed"), i16(1), 2},
        {QStringLiteral("ManualNet"), i16(0), 2},
        {QStringLiteral("ManualNetAllowed"), i16(1), 2},
        {QStringLiteral("SeqBuild"), i16(0), 2},
        {QStringLiteral("SeqBuildAllowed"), i16(1), 2},
        {QStringLiteral("Switches"), i16(0), 2},
        {QStringLiteral("SwitchesAllowed"), i16(1), 2},
        {QStringLiteral("SwitchType"), i16(1), 2},
        {QStringLiteral("TestCurrent"), 2.0, 3},
        {QStringLiteral("TestVoltage"), 5.0, 3},
        {QStringLiteral("Threshold"), 2.0, 3},
        {QStringLiteral("UpperCase"), i16(0), 2},
        {QStringLiteral("UpperCaseAllowed"), i16(1), 2},
        {QStringLiteral("PartNumber"), QString(), 0},
        {QStringLiteral("Revision"), QString(), 0},
        {QStringLiteral("Author"), QString(), 0},
        {QStringLiteral("Manager"), QString(), 0},
        {QStringLiteral("Company"), QString(), 0},
        {QStringLiteral("CompanyLocation"), QString(), 0},
        {QStringLiteral("Customer"), QString(), 0},
        {QStringLiteral("CustomerLocation"), QString(), 0},
    };
    // Adds 16 entries, each title followed by its comment; with the 30 above and Notes that makes
    // 47.
    for (int n = 1; n <= 8; ++n) {
        d.append({QStringLiteral("CustomTitle%1").arg(n), QString(), 0});
        d.append({QStringLiteral("CustomComment%1").arg(n), QString(), 0});
    }
    d.append({QStringLiteral("Notes"), QString(), 0});
    return d;
}

struct DirectoryDefinition {
    const char* name;
    const char* sub;  // below the data folder; null for the data folder itself
    const char* label;
};

// The data folder stands first because the other defaults lie below it and EnsureDirectory makes
// one level only: Templates could not be made before its parent.
const DirectoryDefinition kDirectories[] = {
    {"ProgramsDirectory", nullptr, "Program Directory"},
    {"TemplatesDirectory", "Templates", "Template Directory"},
    {"BackupFilesDirectory", "Backups", "Backup Directory"},
    {"EJFDirectory", "Labels", "Labels Directory"},
    {"PIDDirectory", "Pid", "PID Directory"},
};

struct CommDefinition {
    const char* name;
    QVariant def;
    qint32 dataType;
};

}  // namespace

CParamList::CParamList() { LoadFilePropertyParameters(); }

CParamList::~CParamList()
{
    // The raw pointers are dropped before the list frees the parameters they point to.
    current_ = nullptr;
    index_.clear();
    list_.clear();
}

CParameter* CParamList::Lookup(const QString& name) const { return index_.value(name.toLower(), nullptr); }

void CParamList::NotFound(const QString& name) const
{
    ports::MsgBox(QStringLiteral("Param ") + name + QStringLiteral(" Not Found"));
}

bool CParamList::IsParam(const QString& name, bool halt) const
{
    CParameter* p = Lookup(name);
    // A name that is not found leaves current_ as it was.
    if (!p) {
        if (halt) NotFound(name);
        return false;
    }
    current_ = p;
    return true;
}

QVariant CParamList::Val(const QString& name) const
{
    // Read without touching the current parameter: the rules that read a
    // parameter run on several threads while a compile judges netlists.
    const CParameter* p = Lookup(name);
    if (!p) {
        NotFound(name);
        return QVariant();
    }
    return p->Value;
}

void CParamList::SetVal(const QString& name, const QVariant& value)
{
    if (IsParam(name, true)) current_->Value = value;
}

const CParameter* CParamList::Find(const QString& name) const { return Lookup(name); }

CParameter& CParamList::GetParam(const QString& name)
{
    if (CParameter* p = Lookup(name)) return *p;
    auto p = std::make_unique<CParameter>();
    p->Name = name;
    // Each parameter is allocated on its own, so the returned reference survives later growth of
    // the list; it ends when Add replaces the entry or the list is destroyed.
    CParameter* raw = p.get();
    list_.push_back(std::move(p));
    index_.insert(name.toLower(), raw);
    current_ = raw;
    return *raw;
}

void CParamList::Add(std::unique_ptr<CParameter> p)
{
    if (!p) return;
    const QString key = p->Name.toLower();
    if (CParameter* old = Lookup(p->Name)) {
        // The old entry is about to be freed, so current_ must not keep pointing at it; pointers
        // to it handed out by Find or FileProperties end here too.
        if (current_ == old) current_ = nullptr;
        list_.erase(std::find_if(list_.begin(), list_.end(), [old](const auto& e) { return e.get() == old; }));
    }
    // Overwrites the index entry that still points at the freed parameter, and must come before
    // the move empties p.
    index_.insert(key, p.get());
    list_.push_back(std::move(p));
}

void CParamList::Save(const QString& name, const QVariant& value)
{
    // The entry becomes current even when value is invalid and nothing is stored.
    if (IsParam(name, true) && value.isValid()) current_->Value = value;
}

void CParamList::LoadFilePropertyParameters()
{
    const QList<Definition> defs = FilePropertyDefinitions();
    for (const Definition& d : defs) {
        // GetParam makes a new entry current, so after the first load current_ is Notes; a reset
        // finds the entries present and leaves current_ alone.
        CParameter& p = GetParam(d.name);
        p.PType = CParameter::FileProperty;
        p.Value = d.def;
        p.Default = d.def;
        p.dataType = d.dataType;
    }
}

QList<const CParameter*> CParamList::FileProperties() const
{
    QList<const CParameter*> out;
    for (const auto& p : list_)
        if (p->PType == CParameter::FileProperty) out.append(p.get());
    return out;
}

bool CParamList::IsFileProperty(const QString& name) const
{
    const CParameter* p = Lookup(name);
    return p && p->PType == CParameter::FileProperty;
}

bool CParamList::SetFileProperty(const QString& name, const QVariant& value)
{
    // Lookup instead of IsParam, so that a refused name shows no message and does not become
    // current.
    CParameter* p = Lookup(name);
    if (!p || p->PType != CParameter::FileProperty) return false;
    current_ = p;
    p->Value = value;
    return true;
}

QString CParamList::DefaultDataFolder() { return QDir::homePath() + QStringLiteral("/Velkora Data"); }

bool CParamList::EnsureDirectory(const CParameter& p) const
{
    const QString path = legacy::ToText(p.Value);
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A plain file at the path counts as failure, as no folder can be made there.
    if (info.exists()) return info.isDir();
    // One level only: a folder whose parent is missing is not made.
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir()) return false;
    return QDir().mkdir(info.absoluteFilePath());
}

void CParamList::LoadDirectoryParameters(qint16 mode)
{
    QString report;
    const QString base = DefaultDataFolder();
    for (const DirectoryDefinition& d : kDirectories) {
        const QString name = QString::fromLatin1(d.name);
        const QString def = d.sub ? base + QLatin1Char('/') + QString::fromLatin1(d.sub) : base;
        CParameter& p = GetParam(name);
        p.PType = CParameter::DirectorySetting;
        p.Value = settingsstore::GetSetting(AppName, UserSection, name, def);
        p.Default = def;
        // Runs whatever the mode, so missing folders are created even when nothing is reported.
        const bool ok = EnsureDirectory(p);
        if (mode == 1 && !ok) report += QString::fromLatin1(d.label) + QStringLiteral("\r\n");
    }
    // Entries newly made by GetParam above became current; the load leaves none behind.
    current_ = nullptr;
    if (mode != 1) return;
    // Stored before the empty check so that a successful run clears an older report; other modes
    // keep the last one.
    lastReport_ = report;
    if (report.isEmpty()) return;
    ports::MsgBox(QStringLiteral("The following default paths were not found and could not be created: \r\n\r\n") + report
                      + QStringLiteral("\r\nPlease reset these in TAVO Settings."),
                  ports::Buttons::OK, ports::Icon::Information, QStringLiteral("Default Paths Not Found..."));
    if (modGlobals::hooks().ShowProgramSettings) modGlobals::hooks().ShowProgramSettings();
}

void CParamList::SaveDirectoryParameters()
{
    // PType 0 is also what a new CParameter starts with, so an entry from GetParam whose group is
    // never set is written here as a folder.
    for (const auto& p : list_)
        if (p->PType == CParameter::DirectorySetting)
            settingsstore::SaveSetting(AppName, UserSection, p->Name, legacy::ToText(p->Value));
    current_ = nullptr;
}

void CParamList::LoadCommParameters()
{
    const CommDefinition defs[] = {
        {"Baud", QVariant::fromValue(qint16(9600)), 2},   {"CommPort", QVariant::fromValue(qint16(1)), 2},
        {"DataBits", QVariant::fromValue(qint16(8)), 2},  {"Parity", QVariant(QStringLiteral("NONE")), 0},
        {"StopBits", QVariant::fromValue(qint16(1)), 2},
    };
    for (const CommDefinition& d : defs) {
        const QString name = QString::fromLatin1(d.name);
        CParameter& p = GetParam(name);
        p.PType = CParameter::CommSetting;
        // The fallback is handed to GetSetting as text, such as 9600 for Baud, while Default keeps
        // the qint16.
        p.Value = settingsstore::GetSetting(AppName, CommSection, name, legacy::ToText(d.def));
        p.Default = d.def;
        p.dataType = d.dataType;
    }
}

void CParamList::SaveCommParameters()
{
    for (const auto& p : list_)
        if (p->PType == CParameter::CommSetting)
            settingsstore::SaveSetting(AppName, CommSection, p->Name, legacy::ToText(p->Value));
    current_ = nullptr;
}

void CParamList::SaveFilePropertyParameters()
{
    // The program-file writer stores the properties; nothing is written here.
    // The connector window follows the properties when it is next shown.
}

void CParamList::SaveAllParameters()
{
    SaveFilePropertyParameters();
    SaveDirectoryParameters();
    SaveCommParameters();
}
