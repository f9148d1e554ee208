/*
 * Brings the program up in a fixed order: instance guard, application title and settings root,
 * splash, main window, command line, event loop. The main window is made once, either when the
 * splash's timer fires or after the splash is gone, whichever comes first. A refusal by the guard
 * and an abort at the splash both return 0 before the application's event loop starts.
 */
#include "shell/modMain.h"

#include "model/modGlobals.h"
#include "platform/ports.h"
#include "shell/MainWorkspace.h"
#include "shell/ShellUi.h"
#include "shell/SingleInstance.h"
#include "shell/frmA.h"
#include "shell/frmMDIMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace modGlobals {

int Main(const QStringList& args)
{
    // A local of Main, so it lasts through exec() at the end.
    SingleInstance guard;
    if (!guard.tryAcquire()) {
        ports::MsgBox(SingleInstance::AlreadyOpenText(), ports::Buttons::OK, ports::Icon::None,
                      SingleInstance::AlreadyOpenTitle());
        return 0;
    }

    ports::setApplicationTitle(QStringLiteral("TAVO 6.0"));
    shell::state().RegistryRoot = QStringLiteral("Software\\VB and VBA Program Settings\\") + ports::applicationTitle();

    auto splash = std::make_unique<frmSplash>();
    QPointer<frmMDIMain> main;
    // The main window with its workspace, tab bar and the commands of the
    // netlist tabs and table windows.
    auto makeMain = [&main] {
        main = new frmMDIMain;
        shell::InstallMainWindowFrame(*main);
    };
    QObject::connect(splash.get(), &frmSplash::timerElapsed, [&main, &makeMain] {
        if (!main) makeMain();
        main->ShowYourself();
    });
    splash->show();
    QCoreApplication::processEvents();

    g().FitGridsOnResize = true;
    g().PrivilegeMode = false;

    // Wait until two seconds have passed or the splash has closed itself.
    if (splash->isVisible()) {
        QEventLoop wait;
        QTimer::singleShot(2000, &wait, &QEventLoop::quit);
        QObject::connect(splash.get(), &frmSplash::closed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const bool aborted = splash->Aborted();
    // Aborted() is read first because the splash dies here, and with it the connections whose
    // lambdas refer to locals of this function.
    splash.reset();
    if (aborted) {
        delete main.data();
        return 0;
    }

    if (!main) makeMain();
    main->setAttribute(Qt::WA_DeleteOnClose);
    QString file;
    bool trace = false;
    // For "a.x --debug-trace b.x" the file is a.x and tracing is on; b.x and unknown "--" options
    // are ignored.
    for (const QString& a : args) {
        if (a == QLatin1String("--debug-trace"))
            trace = true;
        else if (file.isEmpty() && !a.startsWith(QLatin1String("--")))
            file = a;
    }
    main->CommandLine = file;
    main->showMaximized();
    main->Timer2->start();
    if (trace) frmA::instance()->show();

    const int rc = QApplication::exec();
    frmA::unloadInstance();
    return rc;
}

}  // namespace modGlobals
