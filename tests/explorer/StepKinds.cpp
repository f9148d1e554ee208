/*
 * Holds the one table that ties each step kind's name to its weight, its generator and its runner,
 * and looks a kind up in it by name. A generator fills a Step, and the runner in the same row
 * later reads that Step, so the two must agree on how its argument and data are written.
 */
#include "StepKinds.h"

namespace explorer {

const std::vector<StepKind>& StepKinds()
{
    using namespace steps;
    // The weights sum to 1249, so a draw by weight gives tool 160 in 1249, about 13%, and limit 5,
    // about 0.4%; changing one shifts the share of the rest. Kinds may share a runner (limit and
    // copyfile) or, as cell and dblclick do, both functions, leaving only name and weight to
    // differ.
    static const std::vector<StepKind> kinds{
        {"tool", 160, GenTool, RunTool},
        {"method", 8, GenMethod, RunTool},
        {"table", 90, GenTable, RunTable},
        {"windows", 20, GenWindows, RunWindows},
        {"menu", 30, GenMenu, RunMenu},
        {"tab", 60, GenTab, RunTab},
        {"type", 140, GenType, RunType},
        {"key", 100, GenKey, RunKey},
        {"clip", 50, GenClip, RunClip},
        {"middle", 10, GenMiddle, RunMiddle},
        {"close", 30, GenClose, RunClose},
        {"button", 80, GenButton, RunButton},
        {"cell", 50, GenCell, RunCell},
        {"dblclick", 40, GenCell, RunCell},
        {"away", 20, GenAway, RunAway},
        {"rowsel", 20, GenRowSel, RunRowSel},
        {"replace", 30, GenReplace, RunReplace},
        {"findtab", 10, GenFindTab, RunFindTab},
        {"wheel", 25, GenWheel, RunWheel},
        {"newname", 30, GenNewName, RunNewName},
        {"pid", 10, GenPid, RunPid},
        {"archive", 6, GenArchive, RunArchive},
        {"copyfile", 20, GenCopyFile, RunCopyFile},
        {"limit", 5, GenLimit, RunCopyFile},
        {"listesc", 25, GenListEscape, RunListEscape},
        {"connpid", 6, GenConnectorPid, RunConnectorPid},
        {"conncopy", 5, GenConnectorCopy, RunConnectorCopy},
        {"cutrow", 20, GenCutRow, RunCutRow},
        {"twinrow", 40, GenTwinRow, RunCutRow},
        {"cutclose", 20, GenCutClose, RunCutClose},
        {"readback", 20, GenReadBack, RunReadBack},
        {"copytab", 15, GenCopyTab, RunCopyTab},
        {"seqpaste", 12, GenSequencePaste, RunSequencePaste},
        {"beyond", 30, GenBeyond, RunBeyond},
        {"pairinsert", 6, GenPairInsert, RunPairInsert},
        {"pinconn", 6, GenPinConnector, RunPinConnector},
    };
    return kinds;
}

// Matches the name exactly, case included; the pointer stays valid because the table is static and
// const, and an unknown name gives null.
const StepKind* FindKind(const QString& name)
{
    for (const StepKind& k : StepKinds())
        if (name == QLatin1String(k.name)) return &k;
    return nullptr;
}

}  // namespace explorer
