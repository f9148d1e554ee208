// An event filter of the whole application, installed once however often it
// is asked for: F is a QObject taking its parent (the application).
#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace core {

template <class F>
void InstallAppEventFilterOnce()
{
    static QPointer<F> installed;
    if (installed || !qApp) return;
    installed = new F(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace core
