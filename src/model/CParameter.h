// One named setting of the parameter list: a program-file property, a data
// folder or a serial-port setting.
#pragma once

#include <QString>
#include <QVariant>

class CParameter {
public:
    // The groups (PType).
    enum Group { DirectorySetting = 0, FileProperty = 1, CommSetting = 2 };
    // The data type codes (dataType).
    enum DataType { TextType = 0, BooleanType = 1, IntegerType = 2, FloatType = 3 };

    QString Name;        // as defined; the list's key is its lower-case form
    qint32 PType = 0;    // Group
    QVariant Value;      // the current value, of whatever type was last stored (Empty when new)
    QVariant Default;    // the default value
    qint32 dataType = 0; // DataType

    // Sets dataType and stores data converted by it: 0 unchanged; 1 Boolean
    // (True for the text "True", any case, or a number other than 0); 2 a
    // 32-bit integer; 3 single precision. Any other code, or data that does
    // not convert, stores the empty text with dataType 0.
    void SetValue(qint32 dtype, const QVariant& data);
};
