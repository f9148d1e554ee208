/*
 * Holds the one ShellUi, made on first use, and hands out references to it and its tab bar.
 */
#include "shell/ShellUi.h"

#include "model/modGlobals.h"

namespace shell {

namespace {
std::unique_ptr<ShellUi>& holder()
{
    static std::unique_ptr<ShellUi> u = std::make_unique<ShellUi>();
    return u;
}
}  // namespace

ShellState& state() { return modGlobals::LayerState<ShellState>(); }

ShellUi& ui() { return *holder(); }

// The old object is destroyed, so a reference taken from ui() before this call must not be used
// afterwards.
void resetUi() { holder() = std::make_unique<ShellUi>(); }

void installTabBar(std::shared_ptr<ITabBar> t) { ui().tabBar = t ? std::move(t) : std::make_shared<ITabBar>(); }

ITabBar& tabBar() { return *ui().tabBar; }

}  // namespace shell
