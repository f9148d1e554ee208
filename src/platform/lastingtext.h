// Short texts kept for the life of the process, each once. A copy of a
// lasting text shares its characters without counting its users, so the
// threads that read one text (the same connector, pin or colour name in
// every netlist of a program) never write to memory another reads. The
// pool stops taking texts once it holds MaxBytes (its characters and its
// index together); a text it does not take is handed back as an ordinary
// text.
#pragma once

#include <QString>
#include <QStringView>

namespace lastingtext {

// The longest text the pool takes, in characters.
inline constexpr qsizetype MaxLength = 24;

// The most memory the pool holds: 8 MB, far more distinct short texts than
// a session's programs hold.
inline constexpr qsizetype MaxBytes = qsizetype(8) << 20;

// The lasting text with the characters of text (text itself when it is
// empty, longer than MaxLength, or the pool is full). Safe from any thread.
QString Of(const QString& text);

// The bytes the pool holds now: the blocks of characters and the index of
// the texts, each as allocated, with the allocator's own bytes for each
// allocation. Never more than MaxBytes.
qsizetype HeldBytes();

}  // namespace lastingtext
