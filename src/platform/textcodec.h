// The text encoding of program files, PID files and old archives:
// Windows-1252. Characters outside it become "?".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace textcodec {

QByteArray EncodeWindows1252(const QString& s);
// Encodes into out, which has room for s.size() bytes (a text never takes
// more); returns the bytes written.
qsizetype EncodeWindows1252(QStringView s, char* out);
QString DecodeWindows1252(const QByteArray& b);
QString DecodeWindows1252(const char* bytes, qsizetype n);

}  // namespace textcodec
