#include "model/modGlobals.h"

#include "model/CNetList.h"
#include "model/CParamList.h"

GlobalState::GlobalState() : ParamList(std::make_unique<CParamList>()) {}

GlobalState::~GlobalState()
{
    MainNetlist = nullptr;
    CurrentNetlist = nullptr;
    NetlistCollection.Clear();
}

namespace modGlobals {
namespace {
std::unique_ptr<GlobalState>& holder()
{
    static std::unique_ptr<GlobalState> state = std::make_unique<GlobalState>();
    return state;
}
}  // namespace

GlobalState& g() { return *holder(); }

void ResetState()
{
    auto& h = holder();
    // The netlists go while the state they belong to is still the current one.
    h->MainNetlist = nullptr;
    h->CurrentNetlist = nullptr;
    h->NetlistCollection.Clear();
    auto fresh = std::make_unique<GlobalState>();
    std::swap(h, fresh);
}

ShellHooks& hooks()
{
    static ShellHooks h;
    return h;
}

void SetDataChanged()
{
    g().DataChanged = true;
    g().ChangedSinceCompile = true;
    if (hooks().DataChangedChanged) hooks().DataChangedChanged();
}

void ClearDataChanged()
{
    g().DataChanged = false;
    if (hooks().DataChangedChanged) hooks().DataChangedChanged();
}

void Trace(const QString& line)
{
    if (g().DebugTraceOn && hooks().TraceLine) hooks().TraceLine(line);
}

void DisableLineTools()
{
    if (hooks().DisableLineTools) hooks().DisableLineTools();
}
void DisableWindowTools()
{
    if (hooks().DisableWindowTools) hooks().DisableWindowTools();
}
void EnableWindowTools()
{
    if (hooks().EnableWindowTools) hooks().EnableWindowTools();
}

}  // namespace modGlobals
