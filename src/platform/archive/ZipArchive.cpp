#include "platform/archive/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace archive {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// Raw entry names are bytes; archives of the DOS era carry code page names,
// newer ones UTF-8. Either way the checks look at ASCII separators.
QString EntryName(zip_t* z, zip_uint64_t i)
{
    const char* raw = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    return raw ? QString::fromUtf8(raw) : QString();
}

bool IsLink(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    const mode_t mode = mode_t(attributes >> 16);
    return S_ISLNK(mode);
}

// Reads one member whole into memory; false when it cannot be read (damaged
// data, a wrong checksum, an encryption or a compression it cannot read).
bool ReadMember(zip_t* z, zip_uint64_t i, qint64 size, QByteArray& out)
{
    ZipFilePtr f(zip_fopen_index(z, i, 0));
    if (!f) return false;
    out.resize(size);
    qint64 got = 0;
    while (got < size) {
        const zip_int64_t n = zip_fread(f.get(), out.data() + got, zip_uint64_t(size - got));
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    if (got != size) return false;
    // Reading past the announced size must give nothing more (and lets the
    // library test the checksum at the end of the data).
    char extra = 0;
    if (zip_fread(f.get(), &extra, 1) != 0) return false;
    return true;
}

// Writes a member file under a temporary name and renames it into place, so
// that it is whole or absent; an older file of that name is replaced.
bool WriteMember(const QDir& dir, const QString& fileName, const QByteArray& data)
{
    QTemporaryFile part(dir.filePath(QStringLiteral(".member-XXXXXX")));
    if (!part.open() || part.write(data) != data.size() || !part.flush()) return false;
    if (::rename(QFile::encodeName(part.fileName()).constData(),
                 QFile::encodeName(dir.filePath(fileName)).constData()) != 0)
        return false;
    part.setAutoRemove(false);
    return true;
}

// Whole megabytes, rounded up, for the messages.
// Whether the member's data can be unpacked: not encrypted, and packed by a
// method libzip supports.
bool CanUnpack(const zip_stat_t& st)
{
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return false;
    return !(st.valid & ZIP_STAT_COMP_METHOD) || zip_compression_method_supported(st.comp_method, 0);
}

// Why libzip could not open an archive, for the user.
QString OpenFailure(int errorCode)
{
    switch (errorCode) {
    case ZIP_ER_NOENT:
        return QStringLiteral("The file does not exist.");
    case ZIP_ER_NOZIP:
        return QStringLiteral("It is no ZIP archive, or it is cut short: the list of its members that ends a ZIP "
                              "archive is missing. Nothing was unpacked.");
    case ZIP_ER_INCONS:
        return QStringLiteral("It is damaged or cut short: its list of members does not agree with its data. "
                              "Nothing was unpacked.");
    default: {
        zip_error_t e;
        zip_error_init_with_code(&e, errorCode);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return QStringLiteral("It cannot be opened as a ZIP archive (") + why +
               QStringLiteral("). Nothing was unpacked.");
    }
    }
}

// Opens the archive to read, with the library's consistency check. That
// check refuses an archive that names one member twice, once the rest of it
// (its list of members against the members' own headers) has passed: such an
// archive is opened again without it, and each member is read by its place
// (its data still checked against its checksum as it is read), the later of
// a name unpacked over the earlier.
ZipPtr OpenToRead(const QString& archivePath, int& errorCode)
{
    const QByteArray path = QFile::encodeName(archivePath);
    ZipPtr z(zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode));
    if (!z && errorCode == ZIP_ER_EXISTS) z.reset(zip_open(path.constData(), ZIP_RDONLY, &errorCode));
    return z;
}

QString Megabytes(qint64 bytes)
{
    constexpr qint64 mb = qint64(1024) * 1024;
    return QString::number((bytes + mb - 1) / mb) + QStringLiteral(" MB");
}

}  // namespace

bool IsPlainMemberName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    }
    return true;
}

namespace {

struct Entry {
    zip_uint64_t index;
    QString name;
    qint64 size;
    bool readable;
};

// Opens the archive and checks every entry (plain name, no link, a size
// within the limits) before anything is written: the open archive with r Ok
// and the entries, or null with r saying why.
ZipPtr OpenChecked(const QString& archivePath, ExtractResult& r, std::vector<Entry>& entries)
{
    r = ExtractResult();
    entries.clear();
    int errorCode = 0;
    ZipPtr z = OpenToRead(archivePath, errorCode);
    if (!z) {
        r.error = OpenFailure(errorCode);
        return nullptr;
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0) {
        r.error = QStringLiteral("Its list of members cannot be read. Nothing was unpacked.");
        return nullptr;
    }
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = EntryName(z.get(), zip_uint64_t(i));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0) {
            r.status = ExtractResult::Status::Unreadable;
            r.error = QStringLiteral("Its member number %1 in its list of members cannot be read. Nothing was "
                                     "unpacked.")
                          .arg(i + 1);
            return nullptr;
        }
        if (!IsPlainMemberName(name)) {
            r.status = ExtractResult::Status::Refused;
            r.error = QStringLiteral("The member name \"%1\" is no plain file name: a member name may hold no "
                                     "folder (/ or \\), no drive (:) and no control character, and may not be "
                                     "empty, \".\" or \"..\". Nothing was unpacked.")
                          .arg(name);
            return nullptr;
        }
        if (IsLink(z.get(), zip_uint64_t(i))) {
            r.status = ExtractResult::Status::Refused;
            r.error = QStringLiteral("The member \"%1\" is a link to another file. Nothing was unpacked.").arg(name);
            return nullptr;
        }
        if (!(st.valid & ZIP_STAT_SIZE)) {
            r.status = ExtractResult::Status::Refused;
            r.error = QStringLiteral("The member \"%1\" does not say how large it is. Nothing was unpacked.")
                          .arg(name);
            return nullptr;
        }
        if (st.size > zip_uint64_t(MaxMemberSize)) {
            r.status = ExtractResult::Status::TooLarge;
            r.error = QStringLiteral("The member \"%1\" unpacks to more than %2, the most one member may hold. "
                                     "Nothing was unpacked.")
                          .arg(name, Megabytes(MaxMemberSize));
            return nullptr;
        }
        total += qint64(st.size);
        if (total > MaxTotalSize) {
            r.status = ExtractResult::Status::TooLarge;
            r.error = QStringLiteral("The archive unpacks to more than %1, the most one archive may hold. "
                                     "Nothing was unpacked.")
                          .arg(Megabytes(MaxTotalSize));
            return nullptr;
        }
        entries.push_back({zip_uint64_t(i), name, qint64(st.size), CanUnpack(st)});
    }
    r.status = ExtractResult::Status::Ok;
    return z;
}

}  // namespace

ExtractResult CheckArchive(const QString& archivePath)
{
    ExtractResult r;
    std::vector<Entry> entries;
    OpenChecked(archivePath, r, entries);
    return r;
}

ExtractResult ExtractAll(const QString& archivePath, const QString& folder, const MemberProgress& progress)
{
    ExtractResult r;
    // Every entry is checked before anything is written.
    std::vector<Entry> entries;
    ZipPtr z = OpenChecked(archivePath, r, entries);
    if (!z) return r;

    const QDir dir(folder);
    // The files already in the folder (an earlier archive of the same
    // import), listed once: a member of another letter case replaces the
    // file of its name exactly, else the first in name order ignoring case,
    // as FindNoCase finds them.
    QSet<QString> present;
    QHash<QString, QString> presentOf;
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        present.insert(n);
        const QString key = n.toCaseFolded();
        if (!presentOf.contains(key)) presentOf.insert(key, n);
    }
    // Names that differ only in case share one file, the later member winning.
    QHash<QString, QString> fileOf;
    // The member of this archive each such file holds.
    QHash<QString, QString> memberOf;
    // Every member of a name (letter case aside), read or not, by name in
    // the order first given.
    QHash<QString, QList<std::pair<QString, bool>>> copiesOf;
    QStringList keys;
    const int members = int(entries.size());
    int done = 0;
    for (const Entry& e : entries) {
        QByteArray data;
        const QString key = e.name.toCaseFolded();
        QString fileName = fileOf.value(key);
        if (fileName.isEmpty()) fileName = present.contains(e.name) ? e.name : presentOf.value(key, e.name);
        const bool read = e.readable && ReadMember(z.get(), e.index, e.size, data) && WriteMember(dir, fileName, data);
        if (!copiesOf.contains(key)) keys << key;
        copiesOf[key].push_back({e.name, read});
        if (!read) {
            r.failed << e.name;
        } else {
            if (!fileOf.contains(key)) {
                fileOf.insert(key, fileName);
                r.written << fileName;
            }
            const auto earlier = memberOf.constFind(key);
            if (earlier != memberOf.constEnd() && *earlier == e.name) {
                if (!r.repeated.contains(e.name)) r.repeated << e.name;
            } else if (earlier != memberOf.constEnd()) {
                r.replaced.push_back({*earlier, e.name});
            }
            memberOf.insert(key, e.name);
        }
        if (progress) progress(++done, members);
    }
    // A name with a copy that could not be read says which copy was unpacked
    // and which could not be: its copies leave the other lists.
    for (const QString& key : keys) {
        const QList<std::pair<QString, bool>>& copies = copiesOf.value(key);
        if (copies.size() < 2) continue;
        ExtractResult::Copies c;
        for (qsizetype i = 0; i < copies.size(); ++i) {
            c.names << copies[i].first;
            if (copies[i].second) c.used = int(i) + 1;
            else c.unreadable << int(i) + 1;
        }
        if (c.unreadable.isEmpty()) continue;
        const auto ofKey = [&key](const QString& name) { return name.toCaseFolded() == key; };
        r.failed.removeIf(ofKey);
        r.repeated.removeIf(ofKey);
        r.replaced.removeIf([&ofKey](const std::pair<QString, QString>& p) { return ofKey(p.first); });
        r.copiesUnread << c;
    }
    return r;
}

bool ReadMemberNoCase(const QString& archivePath, const QString& fileName, QByteArray& data)
{
    data.clear();
    int errorCode = 0;
    ZipPtr z = OpenToRead(archivePath, errorCode);
    if (!z) return false;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    // The last copy that can be read, as unpacking leaves it.
    for (zip_int64_t i = count - 1; i >= 0; --i) {
        if (EntryName(z.get(), zip_uint64_t(i)).compare(fileName, Qt::CaseInsensitive) != 0) continue;
        if (IsLink(z.get(), zip_uint64_t(i))) return false;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > zip_uint64_t(MaxMemberSize))
            return false;
        if (!CanUnpack(st)) continue;
        if (ReadMember(z.get(), zip_uint64_t(i), qint64(st.size), data)) return true;
        data.clear();
    }
    return false;
}

QString FindNoCase(const QString& folder, const QString& fileName)
{
    if (!IsPlainMemberName(fileName)) return QString();
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile()) return dir.filePath(fileName);
    // One pass over the folder, unsorted: the first match in name order wins.
    QString found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QString n = it.fileName();
        if (n.compare(fileName, Qt::CaseInsensitive) == 0 && (found.isEmpty() || n < found)) found = n;
    }
    return found.isEmpty() ? QString() : dir.filePath(found);
}

QStringList ListNoCase(const QString& folder, const QString& suffix)
{
    const QDir dir(folder);
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(suffix, Qt::CaseInsensitive)) names << it.fileName();
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList out;
    for (const QString& n : names) out << dir.filePath(n);
    return out;
}

}  // namespace archive
