/*
 * Converts data to the type a code asks for and stores both, falling back to empty text when that
 * fails.
 */
#include "model/CParameter.h"

#include "platform/legacy.h"

void CParameter::SetValue(qint32 dtype, const QVariant& data)
{
    dataType = dtype;
    switch (dtype) {
    case TextType:
        Value = data;
        return;
    case BooleanType: {
        if (data.typeId() == QMetaType::QString) {
            const QString t = legacy::Trim(data.toString());
            if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
                Value = true;
                return;
            }
        }
        // Other text that is not a number gives false, so this case never reaches the fallback.
        const auto d = legacy::IsNumeric(data) ? legacy::ToDouble(data) : std::nullopt;
        Value = bool(d && *d != 0);
        return;
    }
    case IntegerType:
        if (const auto n = legacy::TryCLng(data)) {
            Value = *n;
            return;
        }
        break;
    case FloatType:
        if (const auto d = legacy::ToDouble(data)) {
            Value = float(*d);
            return;
        }
        break;
    default:
        break;
    }
    // dataType was already set to dtype, so it is put back to match the text.
    Value = QString();
    dataType = TextType;
}
