/*
 * Sets the compiler up for a run and checks beforehand that the netlists named in the main
 * sequence exist. The setup drops the previous compiled program before it passes on the new
 * options, so an old result cannot stand in for a run that fails. The check only reads the
 * program's tables and reports the first row that does not resolve.
 */
#include "compilefeed/modCompile.h"

#include "compilefeed/FeedSettings.h"
#include "compilefeed/modCodeTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/modDataValidation.h"
#include "model/modFixturePoints.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"
#include "platform/savefile.h"
#include "programfile/CompiledImage.h"
#include "programfile/modFileManagement.h"

#include <QDir>

namespace modCompile {

void SetCompilerOptions(WPComp& comp, qint16& flag)
{
    const QString path = modGlobals::g().ProgramFilePath;
    comp.setProgramName(modFileManagement::GetBaseName(path));
    comp.setOutputDirectory(modFileManagement::GetFilePath(path));

    // From here on a failing step leaves the next one to run. A compile
    // replaces the program's image: until one ends without errors the
    // program has none.
    compiledimage::Forget();
    try {
        // The path is built from the name and directory set on comp above, so those two calls must
        // come first.
        savefile::Remove(QDir(comp.OutputDirectory()).filePath(comp.ProgramName() + QStringLiteral(".bin")));
    } catch (...) {
    }
    try {
        if (modGlobals::hooks().SetToolEnabled) modGlobals::hooks().SetToolEnabled(toolid::ID_Download, false);
    } catch (...) {
    }
    comp.setProgramTitle(modFileManagement::GetShortName(path));
    flag = compilefeed::settingIsTrue(compilefeed::setting("CompWarnings")) ? -1 : 0;
    comp.setOptionMask(flag ? OptionMaskWarningsOn : OptionMaskWarningsOff);

    const QVariant logSetting = compilefeed::setting("CompLogMask");
    // -1 has all bits set. It stays for a blank setting and for one that does not convert, while a
    // typed 0 converts and is kept as 0.
    qint32 logMask = -1;
    if (!legacy::Trim(legacy::ToText(logSetting)).isEmpty())
        logMask = legacy::TryCLng(logSetting).value_or(-1);
    comp.setLogMask(logMask);

    comp.Reset();
    // A refused dwell time is reported to comp and set as 0; SwitchType and SeqBuild below are
    // passed on as stored.
    comp.setDwellTime(compilefeed::boxSetting(comp, "DwellTime"));
    comp.setSwitchType(compilefeed::setting("SwitchType"));
    comp.setFixturePoints(qint16(modFixturePoints::FixturePoints));
    comp.setOptionFlag18(true);
    comp.setSequentialBuild(compilefeed::setting("SeqBuild"));
}

std::optional<UnresolvedNetlist> FirstUnresolvedNetlist()
{
    GlobalState& g = modGlobals::g();
    // Without these tables there is nothing to check, which counts as no unresolved netlist.
    if (!g.MainNetlist || !g.MainNetlist->SequenceTable || !g.MainNetlist->SequenceListTable) return std::nullopt;
    const RowStore& rows = g.MainNetlist->SequenceTable->gridarray;
    const CSystemSequenceTable& commands = *g.MainNetlist->SequenceListTable;
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        // The first row without a column 2 ends the scan, so rows after it are not checked.
        if (!rows.Contains(r, 2)) break;
        const QString command = legacy::UCase(legacy::Trim(modDataValidation::NzString(rows.Value(r, 1))));
        if (commands.GetCommandType(command) != CSystemSequenceTable::NetlistParameter) continue;
        const QString typed = legacy::Trim(modDataValidation::NzString(rows.Value(r, 2)));
        // IsManualNetlistName takes a modifiable reference, so it gets a copy; typed stays intact
        // for the lookup and the report.
        QString parameter = typed;
        // Either source is enough: with "ABC" in row 3 and in neither the manual code table nor
        // the collection, the result carries row 3 and "ABC", and later rows are not examined.
        const bool found = modCodeTable::IsManualNetlistName(parameter) || g.NetlistCollection.Find(typed);
        if (!found) return UnresolvedNetlist{r, command, typed, CSequenceTable::IsPatternPlaceholder(typed)};
    }
    return std::nullopt;
}

bool CheckSequenceNetlists()
{
    return !FirstUnresolvedNetlist().has_value();
}

}  // namespace modCompile
