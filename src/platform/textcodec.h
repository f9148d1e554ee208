// The text encoding of program files, PID files and old archives:
// Windows-1252. Characters outside it become "?".
#pragma once

#include <QByteArray>
#include <QString>

namespace textcodec {

QByteArray EncodeWindows1252(const QString& s);
QString DecodeWindows1252(const QByteArray& b);
QString DecodeWindows1252(const char* bytes, qsizetype n);

}  // namespace textcodec
