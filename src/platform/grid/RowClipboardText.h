// The text form of the row clipboard CopyData on the system clipboard: its
// elements joined with "~" ("$CopyData", the table id, the number of values,
// the values row by row, two empty elements).
//
// A value never carries a raw "~" there: a value holding "~" is written as a
// blank followed by the value with "%" as "%25" and "~" as "%7E". Copied
// values are trimmed, so no plain value begins with a blank and the two forms
// cannot be confused; every other value keeps its text unchanged.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rowclipboard {

inline constexpr const char* Marker = "$CopyData";

// CopyData (marker, id, count, values..., "", "") to clipboard text.
QString ToClipboardText(const QStringList& copyData);

// Whether the text is meant as copied rows (it begins with the marker).
bool IsCopyDataText(const QString& text);

struct ParsedRows {
    int tableIndex = 0;
    QStringList values;  // decoded, count as announced
};

// Reads clipboard text back. nullopt when the text is not well-formed: no
// marker, a table id or count that is not a whole number, a count that does
// not match the values the text holds, or missing closing elements.
std::optional<ParsedRows> FromClipboardText(const QString& text);

// Back to the CopyData list (marker, id, count, values, "", "").
QStringList ToCopyData(const ParsedRows& rows);

}  // namespace rowclipboard
