/*
 * Sets up the Qt application's identity, then installs the Qt ports before the services that are
 * built on them, and passes the arguments, without the program path, to modGlobals::Main.
 */
#include "app/Composition.h"
#include "core/ProgramVersion.h"
#include "platform/ports.h"
#include "shell/modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVO 6.0"));
    QApplication::setOrganizationName(QStringLiteral("Velkora"));
    QApplication::setApplicationVersion(core::VersionText());
    ports::installQtPorts();
    app::InstallServices();
    QStringList args = QApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    return modGlobals::Main(args);
}
