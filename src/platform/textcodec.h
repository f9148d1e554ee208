// The text encoding of program files, PID files and old archives:
// Windows-1252. The encoders write "?" for a character outside it; what is
// to be stored is first held to CanStore, so that no text is ever changed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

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

// The text of a file from outside (a PID file, a member of an older archive,
// a feature-code list): UTF-8 without its mark when the bytes begin with the
// UTF-8 byte-order mark, else Windows-1252. Nothing when the bytes after the
// mark are no UTF-8.
std::optional<QString> DecodeOutsideText(const QByteArray& bytes);

}  // namespace textcodec
