#include "platform/ports.h"
#include "shell/frmA.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVO 6.0"));
    ports::installQtPorts();

    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMDIMain"));
    main.setWindowTitle(QStringLiteral("Velkora TAVO 6.0"));
    main.resize(1024, 720);
    main.show();

    if (QApplication::arguments().contains(QStringLiteral("--debug-trace"))) frmA::instance()->show();

    const int rc = app.exec();
    frmA::unloadInstance();
    return rc;
}
