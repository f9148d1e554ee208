// The global store of named, typed parameters.
#pragma once

#include <QString>
#include <QVariant>
#include <map>

class CParamList {
public:
    // The value of a parameter, its name matched without regard to case;
    // Empty for an unknown name.
    QVariant Val(const QString& name) const;
    void SetVal(const QString& name, const QVariant& value);

private:
    std::map<QString, QVariant> values_;  // keyed by upper-cased name
};
