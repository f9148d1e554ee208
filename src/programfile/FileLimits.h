// What one program file can hold. The writer refuses a value beyond these
// limits and the reader never reads one back, so everything that enters the
// program from outside (imports, typing, paste) is held to them as well.
#pragma once

#include <QString>
#include <QtGlobal>

namespace programfile {

// The longest text, in the file's Windows-1252 bytes.
constexpr int MaxStringBytes = 32767;
// The most rows one record (one table of one netlist) can carry.
constexpr int MaxRecordRows = 32767;
// The range of an Integer field (16-bit); a Long field is 32-bit.
constexpr qint32 MinInteger = -32768;
constexpr qint32 MaxInteger = 32767;

// The bytes a text takes in the file: one per character, one for a
// character outside the basic plane (it is written as one "?").
inline qsizetype TextBytes(const QString& text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

inline bool TextFits(const QString& text) { return TextBytes(text) <= MaxStringBytes; }

inline bool IntegerFits(qint64 value) { return value >= MinInteger && value <= MaxInteger; }

}  // namespace programfile
