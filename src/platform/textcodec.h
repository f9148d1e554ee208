// The text encoding of program files, PID files and old archives:
// Windows-1252. The encoders write "?" for a character outside it; what is
// to be stored is first held to CanStore, so that no text is ever changed.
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
// Whether a character, or every character of a text, can be stored in a
// program file and read back as it is: the rule every way text comes in
// (typing, paste, imports, dialogs) and the file writer apply.
bool CanStore(QChar c);
bool CanStore(QStringView s);
// The position of the first character of s that cannot be stored, or -1.
qsizetype FirstUnstorable(QStringView s);
QString DecodeWindows1252(const char* bytes, qsizetype n);

}  // namespace textcodec
