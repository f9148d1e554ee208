#include "model/CSequenceTable.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"

namespace {

CSystemSequenceTable* CommandList()
{
    CNetList* main = modGlobals::g().MainNetlist;
    return main ? main->SequenceListTable.get() : nullptr;
}

qint16 CommandType(const QString& command)
{
    const CSystemSequenceTable* list = CommandList();
    return list ? list->GetCommandType(command) : qint16(-1);
}

QString MessageText(const QString& parameter)
{
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->MessageTable) return QString();
    const QString p = legacy::Trim(parameter);
    if (p.isEmpty()) return QString();
    const auto number = legacy::TryCInt(p);
    if (!number) return QString();
    return main->MessageTable->GetMessage(*number);
}

}  // namespace

CSequenceTable::CSequenceTable() : CTable(11, 130, 7)
{
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Integer, false, 100));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 12, QVariant(), QVariant(), true));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, false, 20));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, false, 80));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, false, 13));
    CreateWindows(false);
}

QString CSequenceTable::LimitText(qint32 rowNumber)
{
    return QStringLiteral("Record:%1 not added.\r\nMaximum number of commands is %2.").arg(rowNumber).arg(MaxCommands);
}

QString CSequenceTable::DescriptionFor(const QString& Command, const QString& Parameter)
{
    if (CommandType(Command) == CSystemSequenceTable::MessageParameter) return MessageText(Parameter);
    const CSystemSequenceTable* list = CommandList();
    return list ? legacy::Trim(list->GetCommandDescription(Command)) : QString();
}

bool CSequenceTable::AddRecord_v1(qint32 iRowNumber, qint16 SeqNum, const QString& Command,
                                  const QString& Parameter, const QString&, const QString& Version,
                                  const QVariant& sequenceNum, const QVariant& netlist)
{
    if (iRowNumber > MaxCommands) {
        ports::MsgBox(LimitText(iRowNumber));
        return false;
    }
    const QString command = legacy::Trim(Command);
    gridarray.SetValue(iRowNumber, 0, SeqNum);
    gridarray.SetValue(iRowNumber, 1, command);
    gridarray.SetValue(iRowNumber, 2, legacy::Trim(Parameter));
    gridarray.SetValue(iRowNumber, 3, DescriptionFor(command, Parameter));
    gridarray.SetValue(iRowNumber, 4, legacy::Trim(Version));
    gridarray.SetValue(iRowNumber, 5, sequenceNum);
    gridarray.SetValue(iRowNumber, 6, netlist);
    return true;
}

void CSequenceTable::UpdateSequenceNumbers()
{
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) gridarray.SetValue(r, 0, qint16(r));
}

void CSequenceTable::UpdateMessages()
{
    for (int r = 1; r <= gridarray.UpperBound(1); ++r) {
        const QString command = legacy::Trim(legacy::ToText(gridarray.Value(r, 1)));
        if (CommandType(command) == CSystemSequenceTable::MessageParameter)
            gridarray.SetValue(r, 3, MessageText(legacy::ToText(gridarray.Value(r, 2))));
    }
}

void CSequenceTable::RenameNetlist(const QString& stOldNetlistName, const QString& stNewNetlistName)
{
    const QString oldName = legacy::UCase(legacy::Trim(stOldNetlistName));
    for (int r = 1; r <= gridarray.UpperBound(1); ++r) {
        const QString parameter = legacy::UCase(legacy::Trim(legacy::ToText(gridarray.Value(r, 2))));
        if (parameter != oldName) continue;
        const qint16 type = CommandType(legacy::Trim(legacy::ToText(gridarray.Value(r, 1))));
        if (type == CSystemSequenceTable::NumberParameter || type == CSystemSequenceTable::LineParameter
            || type == CSystemSequenceTable::MessageParameter)
            continue;
        gridarray.SetValue(r, 2, stNewNetlistName);
    }
}
