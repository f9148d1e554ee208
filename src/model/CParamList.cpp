#include "model/CParamList.h"

QVariant CParamList::Val(const QString& name) const
{
    const auto it = values_.find(name.toUpper());
    return it == values_.end() ? QVariant() : it->second;
}

void CParamList::SetVal(const QString& name, const QVariant& value) { values_[name.toUpper()] = value; }
