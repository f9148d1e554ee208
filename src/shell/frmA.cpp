/*
 * Shows trace lines in a list, with buttons that switch the global DebugTraceOn and empty the
 * list. instance() creates one shared window and points the model's TraceLine hook at it;
 * unloadInstance() and the destructor take the hook away again.
 */
#include "shell/frmA.h"

#include "model/modGlobals.h"

#include <QListWidget>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// QPointer becomes null when the window is destroyed elsewhere, so instance() then makes a new one
// instead of returning a dangling pointer.
QPointer<frmA>& theInstance()
{
    static QPointer<frmA> w;
    return w;
}
}  // namespace

frmA::frmA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmA"));
    setWindowTitle(QStringLiteral("Debug Window"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Toolbar1 = new QToolBar(this);
    for (const QString& key : {QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Clear")}) {
        QAction* a = Toolbar1->addAction(key);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    lstA = new QListWidget(this);
    layout->addWidget(Toolbar1);
    layout->addWidget(lstA);
    resize(480, 360);
}

frmA::~frmA()
{
    // A frmA that isn't the shared one must leave the hook alone, or its end would cut off the
    // shared window's lines.
    if (theInstance() == this) modGlobals::hooks().TraceLine = nullptr;
}

void frmA::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("On")) {
        modGlobals::g().DebugTraceOn = true;
        // Switching on starts with an empty list, while Off keeps the collected lines for reading.
        lstA->clear();
    } else if (key == QLatin1String("Off")) {
        modGlobals::g().DebugTraceOn = false;
    } else if (key == QLatin1String("Clear")) {
        lstA->clear();
    }
}

void frmA::AddLine(const QString& line) { lstA->addItem(line); }

QStringList frmA::Lines() const
{
    QStringList out;
    for (int i = 0; i < lstA->count(); ++i) out << lstA->item(i)->text();
    return out;
}

frmA* frmA::instance()
{
    auto& w = theInstance();
    if (!w) {
        w = new frmA();
        // Closing merely hides the window, so its lines stay and the hook goes on filling it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        modGlobals::hooks().TraceLine = [](const QString& line) {
            if (theInstance()) theInstance()->AddLine(line);
        };
    }
    return w;
}

void frmA::unloadInstance()
{
    auto& w = theInstance();
    // The hook goes first so that no line can reach a window being destroyed. With no window
    // loaded, deleting null does nothing.
    modGlobals::hooks().TraceLine = nullptr;
    delete w.data();
    w = nullptr;
}
