// Small ZIP archives made in the tests (libzip): named members with their
// bytes, optionally stored as links; and byte patches of a written archive.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/stat.h>
#include <zip.h>

namespace testsupport {

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool link = false;
    bool stored = false;  // no compression
};

// Writes the archive; false when libzip refuses.
inline bool WriteZip(const QString& path, const QList<ZipEntry>& entries)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!src) return zip_discard(z), false;
        const zip_int64_t i = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (i < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        if (e.link) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        if (e.stored) zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    return zip_close(z) == 0;
}

// Writes the archive with names given to more than one member, as libzip
// will not write them: each repeated name is written as a stand-in of its
// length and put back in the written bytes (members stored, so that no
// packed data holds a stand-in).
inline bool WriteZipRepeatingNames(const QString& path, QList<ZipEntry> entries)
{
    QList<QPair<QByteArray, QByteArray>> standIns;
    QList<QByteArray> seen;
    for (ZipEntry& e : entries) {
        e.stored = true;
        if (!seen.contains(e.name)) {
            seen << e.name;
            continue;
        }
        QByteArray standIn(e.name.size(), '~');
        standIn[standIn.size() - 1] = char('0' + standIns.size());
        standIns.append({standIn, e.name});
        e.name = standIn;
    }
    if (!WriteZip(path, entries)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    f.close();
    for (const auto& [standIn, name] : standIns) bytes.replace(standIn, name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// Text members, lines joined by CR LF.
inline QByteArray Lines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace testsupport
