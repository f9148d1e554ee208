/*
 * Holds the one GlobalState behind g() and the one set of shell hooks, and passes changes of the
 * data flags on to the shell. Hooks are kept apart from the state, so they survive ResetState.
 * Each hook is tested before its call, so the model also runs with none installed.
 */
#include "model/modGlobals.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/modDeviceFiles.h"
#include "platform/legacy.h"
#include "platform/numbers.h"

#include <stdexcept>

GlobalState::GlobalState() : ParamList(std::make_unique<CParamList>()) {}

GlobalState::~GlobalState()
{
    // The plain pointers are cleared before the collection drops the netlists, so code running
    // during their destruction finds null rather than a dying netlist.
    MainNetlist = nullptr;
    CurrentNetlist = nullptr;
    NetlistCollection.Clear();
    LayerStates.clear();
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
    // After the swap fresh holds the old state and destroys it on return, when g() already answers
    // with the new one.
    std::swap(h, fresh);
}

ShellHooks& hooks()
{
    static ShellHooks h;
    return h;
}

void ForgetProgram()
{
    GlobalState& s = g();
    s.LastCompileDate = QDateTime();
    s.ChangedSinceCompile = false;
    s.UseSavedNetlists = 0;
    if (hooks().CloseCompileResults) hooks().CloseCompileResults();
}

void SetDataChanged()
{
    // Both flags are set before the hook runs, so a hook that asks IsDataChanged gets the new
    // answer.
    g().DataChanged = true;
    g().ChangedSinceCompile = true;
    // Every change of the tables marks the program changed: the sequence's
    // message lines follow the messages here.
    FollowMessages();
    if (hooks().DataChangedChanged) hooks().DataChangedChanged();
}

void FollowMessages()
{
    if (CNetList* main = g().MainNetlist; main && main->SequenceTable) main->SequenceTable->FollowMessages();
}

void ClearDataChanged()
{
    // ChangedSinceCompile stays as it is: clearing the data flag does not make the last compile
    // current again.
    g().DataChanged = false;
    if (hooks().DataChangedChanged) hooks().DataChangedChanged();
}

void SetDataChanged(bool flag)
{
    if (flag)
        SetDataChanged();
    else
        ClearDataChanged();
}

bool IsDataChanged() { return g().DataChanged; }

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

QString GetDeviceSideName(const QString& name, int side)
{
    const CComponent* c = modFileManagement::FindDevice(name);
    if (!c) return QString();
    return side == 1 ? c->Side1 : c->Side2;
}

bool IsShortNumber(const QString& text)
{
    return numbers::Read(text, numbers::Form{true, true}).has_value() && text.size() < 5;
}

void IncrementInteger(qint16& value)
{
    // Without this test the increment would not fail but could wrap to -32768.
    if (value == 32767) throw std::overflow_error("Overflow");
    ++value;
}

}  // namespace modGlobals
