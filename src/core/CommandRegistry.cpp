/*
 * Keeps handlers in one process-wide hash keyed by tool id. A false result from running one means
 * either no handler or the handler's own refusal; hasHandler tells them apart.
 */
#include "core/CommandRegistry.h"

#include <QHash>

namespace commands {

namespace {
QHash<QString, Handler>& table()
{
    static QHash<QString, Handler> t;
    return t;
}
}  // namespace

void registerHandler(const QString& toolId, Handler handler)
{
    if (handler)
        table().insert(toolId, std::move(handler));
    else
        table().remove(toolId);
}

bool hasHandler(const QString& toolId) { return table().contains(toolId); }

bool run(const QString& toolId, int state)
{
    const auto it = table().constFind(toolId);
    if (it == table().constEnd()) return false;
    // Replacing or removing the entry would destroy the stored callable mid-call.
    const Handler h = it.value();  // a handler may replace itself
    return h(state);
}

void clearHandlers() { table().clear(); }

}  // namespace commands
