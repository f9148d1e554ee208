// What an edit of a one-line text brought in: the part of the new text
// between what the edit left alone at either end of the old one.
#pragma once

#include <QString>

namespace textedits {

struct Span {
    qsizetype head = 0;  // characters both texts begin with
    qsizetype tail = 0;  // characters both texts end with, after head
    // The text the edit put in (empty for a deletion).
    QString In(const QString& now) const { return now.mid(head, now.size() - head - tail); }
    // now with what the edit put in replaced by in.
    QString With(const QString& now, const QString& in) const { return now.left(head) + in + now.mid(now.size() - tail); }
};

inline Span SpanOf(const QString& was, const QString& now)
{
    Span s;
    while (s.head < was.size() && s.head < now.size() && was[s.head] == now[s.head]) ++s.head;
    while (s.tail < was.size() - s.head && s.tail < now.size() - s.head &&
           was[was.size() - 1 - s.tail] == now[now.size() - 1 - s.tail])
        ++s.tail;
    return s;
}

}  // namespace textedits
