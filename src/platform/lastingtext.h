// Short texts kept for the life of the process, each once. A copy of a
// lasting text shares its characters without counting its users, so the
// threads that read one text (the same connector, pin or colour name in
// every netlist of a program) never write to memory another reads. The
// pool stops taking texts at a fixed size; a text it does not take is
// handed back as an ordinary text.
#pragma once

#include <QString>
#include <QStringView>

namespace lastingtext {

// The longest text the pool takes, in characters.
inline constexpr qsizetype MaxLength = 24;

// The lasting text with the characters of text (text itself when it is
// empty, longer than MaxLength, or the pool is full). Safe from any thread.
QString Of(const QString& text);

}  // namespace lastingtext
