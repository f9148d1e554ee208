#include "model/CSystemSequenceTable.h"

#include "platform/legacy.h"

CSystemSequenceTable::CSystemSequenceTable() : CTable(13, 0, 7)
{
    CreateWindows(false);
}

void CSystemSequenceTable::AddRecord_v1(qint32 iRowNumber, const QString& Command, const QString& Type1,
                                        const QString& Type2, const QString& LowValue, const QString& HighValue,
                                        const QString& Description, const QString& Version)
{
    const QString values[] = {Command, Type1, Type2, LowValue, HighValue, Description, Version};
    for (int c = 0; c < 7; ++c) gridarray.SetValue(iRowNumber, c, values[c]);
}

namespace {

// Whether text, trimmed and in capitals as legacy::UCase gives them, is
// wanted (a text already in that form), without a copy of text.
bool isCommand(const QString& text, const QString& wanted)
{
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    while (begin < end && *begin == QLatin1Char(' ')) ++begin;
    while (end > begin && end[-1] == QLatin1Char(' ')) --end;
    if (end - begin != wanted.size()) return false;
    const QChar* w = wanted.constData();
    for (const QChar* c = begin; c < end; ++c, ++w) {
        if (*c == *w) continue;
        if (c->unicode() == 0x00B5 || c->unicode() == 0x0192 || c->toUpper() != *w) return false;
    }
    return true;
}

}  // namespace

int CSystemSequenceTable::FindRow(const QString& stCommand) const
{
    const QString wanted = legacy::UCase(legacy::Trim(stCommand));
    if (wanted.isEmpty()) return 0;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        const QVariant& cell = gridarray.Value(r, 0);
        const bool found = cell.typeId() == QMetaType::QString ? isCommand(*static_cast<const QString*>(cell.constData()), wanted)
                                                               : isCommand(legacy::ToText(cell), wanted);
        if (found) return r;
    }
    return 0;
}

qint16 CSystemSequenceTable::GetCommandType(const QString& stCommand) const
{
    const int r = FindRow(stCommand);
    if (r == 0) return -1;
    return legacy::TryCInt(legacy::Trim(legacy::ToText(gridarray.Value(r, 2)))).value_or(-1);
}

bool CSystemSequenceTable::HasCommand(const QString& stCommand) const
{
    return FindRow(stCommand) != 0;
}

QString CSystemSequenceTable::GetCommandDescription(const QString& stCommand) const
{
    const int r = FindRow(stCommand);
    return r == 0 ? QString() : legacy::ToText(gridarray.Value(r, 5));
}

QString CSystemSequenceTable::GetCommandLowValue(const QString& stCommand) const
{
    const int r = FindRow(stCommand);
    return r == 0 ? QString() : legacy::Trim(legacy::ToText(gridarray.Value(r, 3)));
}

QString CSystemSequenceTable::GetCommandHighValue(const QString& stCommand) const
{
    const int r = FindRow(stCommand);
    return r == 0 ? QString() : legacy::Trim(legacy::ToText(gridarray.Value(r, 4)));
}

bool CSystemSequenceTable::IsMacro(const QString& instruction) const
{
    const qint16 t = GetCommandType(instruction);
    return t == ExpandedMacro || t == LabelMacro;
}

void CSystemSequenceTable::FillValueItems(RowStore& xArr) const
{
    xArr.Clear();
    const int n = gridarray.RowCount();
    if (n < 1) return;
    xArr.ReDim(0, n - 1, 0, 1);
    for (int i = 0; i < n; ++i) {
        const int r = gridarray.LowerBound(1) + i;
        xArr.SetValue(i, 0, legacy::Trim(legacy::ToText(gridarray.Value(r, 0))));
        xArr.SetValue(i, 1, legacy::Trim(legacy::ToText(gridarray.Value(r, 5))));
    }
}
