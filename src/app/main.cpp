#include "compile/frmCompiler.h"
#include "compile/frmDownload.h"
#include "editors/frame/TableWindows.h"
#include "platform/ports.h"
#include "shell/modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVO 6.0"));
    QApplication::setOrganizationName(QStringLiteral("Velkora"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    ports::installQtPorts();
    // The real table windows and the commands of the window libraries.
    editors::installTableWindows();
    frmCompiler::RegisterCommand();
    frmDownload::RegisterCommand();
    QStringList args = QApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    return modGlobals::Main(args);
}
