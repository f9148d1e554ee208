// How two names of one kind are the same name: netlists, manual netlists,
// connectors, wires, colours and device (component) types. The compiler
// takes every such name trimmed of blanks and without regard to letter case,
// so "j3" names the connector J3 and "x1" the manual netlist X1. Every look-up
// and every uniqueness check of these names compares through here.
#pragma once

#include <QString>
#include <QStringList>

namespace modNames {

// The form under which a name is kept and found: trimmed of blanks, in
// capitals (as legacy::UCase writes them).
QString NameKey(const QString& name);

// Whether a and b are the same name.
bool SameName(const QString& a, const QString& b);

// The position in names of the first that is the same name as name; -1 when
// none is.
qsizetype IndexOfName(const QStringList& names, const QString& name);
inline bool HasName(const QStringList& names, const QString& name) { return IndexOfName(names, name) >= 0; }

}  // namespace modNames
