// Program files that list many netlists: the file header and one netlist
// record per list of names (each name's index its place in the record),
// then the end record. The pins given are written as one pin row for each
// of those netlist positions (0 is "MAIN").
#pragma once

#include "programfile/RecordStream.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// "NL1" .. "NL<count>".
inline QStringList NetlistNames(int count, int first = 1)
{
    QStringList out;
    out.reserve(count);
    for (int i = first; i < first + count; ++i) out << QStringLiteral("NL%1").arg(i);
    return out;
}

inline QByteArray NetlistListFile(const QList<QStringList>& records, const QList<int>& pinsAt = {})
{
    QByteArray out;
    programfile::RecordWriter w(out);
    w.String(QStringLiteral("TAVO 6.0"));
    w.String(QStringLiteral("2"));
    w.Integer(0);
    w.Double(0);
    w.Integer(0);
    w.String(QString());
    for (const QStringList& names : records) {
        w.Header(150, 1, qint32(names.size()), 0);
        for (int i = 0; i < names.size(); ++i) {
            w.Integer(qint16(i + 1));
            w.Integer(0);
            w.String(names[i]);
        }
    }
    for (int position : pinsAt) {
        w.Header(60, 1, 1, qint16(position));
        w.Long(1);
        w.String(QStringLiteral("J%1").arg(position));
        w.String(QStringLiteral("1"));
        w.String(QStringLiteral("W%1").arg(position));
    }
    w.Header(999, 1, 0, 0);
    return out;
}

inline bool WriteNetlistListFile(const QString& path, const QList<QStringList>& records, const QList<int>& pinsAt = {})
{
    const QByteArray bytes = NetlistListFile(records, pinsAt);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace testsupport
