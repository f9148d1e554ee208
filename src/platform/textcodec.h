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
// Whether a key types c into a one-line box: a printable character, a blank
// included; never a tab, a line break or another control or format
// character (those keys move the focus or end the entry instead).
bool KeyTypes(QChar c);
// Whether a one-line value may hold c: a key types it and the file holds it.
bool CanEnter(QChar c);
// The position of the first character of s that CanEnter refuses, or -1.
qsizetype FirstNotEntered(QStringView s);
// The character of s at position at as a message names it: "a blank",
// "a tab", "a line feed", "a carriage return", "the control character 0x07",
// else the character in double quotes (a pair of surrogates as the one
// character it is).
QString CharacterName(QStringView s, qsizetype at);
QString DecodeWindows1252(const char* bytes, qsizetype n);

// The text of a file from outside (a PID file, a member of an older archive,
// a feature-code list): UTF-8 without its mark when the bytes begin with the
// UTF-8 byte-order mark, else Windows-1252. Nothing when the bytes after the
// mark are no UTF-8.
std::optional<QString> DecodeOutsideText(const QByteArray& bytes);

}  // namespace textcodec
