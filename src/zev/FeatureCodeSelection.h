// What the Select Feature Codes dialog works with, without widgets: the codes
// it offers, the entries its OK appends, and the items of a feature-code list
// file.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zev {

// The names of the FeatureCodeList entries that select a netlist (hold a
// comma), in list order.
QStringList OfferedFeatureCodes();
// Appends to SelectedFeatureCodes, for each marked name in order, the whole
// first FeatureCodeList entry that holds a comma and bears that name exactly.
void AppendSelectedFeatureCodes(const QStringList& markedNames);

// The items of a list file's text: an item ends at a comma or a line end;
// blanks before it are skipped, an unquoted item loses its trailing blanks,
// and an item in double quotes is taken without them (a comma between the
// quotes belongs to it). Empty items are dropped.
QStringList ParseFeatureCodeList(const QString& text);
// Reads a list file (UTF-8 text after the UTF-8 mark, else Windows-1252 text);
// nullopt after "'<path>' could not be read." (or the message that the bytes
// after the mark are no UTF-8), titled with the application title.
std::optional<QStringList> ReadFeatureCodeList(const QString& path);
// The items of a list file that name no offered feature code, each once, in
// file order.
QStringList UnmatchedFeatureCodes(const QStringList& items);

}  // namespace zev
