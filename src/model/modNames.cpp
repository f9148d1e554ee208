#include "model/modNames.h"

#include "platform/legacy.h"

namespace modNames {

QString NameKey(const QString& name) { return legacy::UCase(legacy::Trim(name)); }

bool SameName(const QString& a, const QString& b) { return NameKey(a) == NameKey(b); }

qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    const QString key = NameKey(name);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (NameKey(names[i]) == key) return i;
    return -1;
}

}  // namespace modNames
