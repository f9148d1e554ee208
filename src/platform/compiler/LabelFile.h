// Label files (".EJF"): the label messages that the "PLABEL" and "PLABEL2"
// sequence commands print. A text file in Windows-1252, one label message a
// line: the id, blanks or a tab, then the text; blank lines and lines whose
// first non-blank character is "#" are comments. The format is documented in
// docs/analyzer-image.md.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace labelfile {

inline constexpr int kMaxLabels = 20;

struct Entry {
    qint32 id = 0;
    QString text;
    int line = 0;  // line number in the file, from 1
};

struct Problem {
    int line = 0;  // 0 for the file as a whole
    QString text;
};

struct Result {
    std::vector<Entry> entries;   // the labels to use, in file order
    std::vector<Problem> problems;
};

// Ids of a kind: 1 ("PLABEL") 80..99, 2 ("PLABEL2") 100..119.
int FirstId(int kind);
int LastId(int kind);

// Parses the text of a label file of the given kind. Lines with an id
// outside the kind's range, a repeated id, a malformed line, or any label
// beyond the twentieth are reported and left out of entries.
Result Parse(const QByteArray& bytes, int kind);

}  // namespace labelfile
