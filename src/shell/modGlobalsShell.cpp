#include "shell/modGlobalsShell.h"

#include "model/CNetList.h"
#include "platform/ports.h"
#include "shell/ShellUi.h"
#include "shell/frmMDIMain.h"
#include "zev/ZevLists.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace modGlobals {

void LayoutStatusPanels()
{
    auto& u = shell::ui();
    QStatusBar* bar = u.StatusBar1.data();
    QLabel* p1 = u.panels[0].data();
    if (!bar || !p1) return;
    // 1500 twips at 15 twips per pixel.
    const int first = u.panelWidth[0] > 0 ? u.panelWidth[0] / 15 : 100;
    p1->setFixedWidth(first);
}

void UnloadChildForms()
{
    frmMDIMain* main = shell::ui().main.data();
    if (!main) return;
    ports::BusyCursor busy;
    // One pass over the windows open now.
    const QList<QMdiSubWindow*> windows = main->MDIArea()->subWindowList();
    for (QMdiSubWindow* sub : windows) {
        if (!sub) continue;
        if (auto* w = dynamic_cast<ITableWindow*>(sub->widget()))
            w->Unload();
        else
            sub->close();
    }
    if (main->IsSequenceTableDisplayed() && g().MainNetlist && g().MainNetlist->SequenceTable &&
        g().MainNetlist->SequenceTable->TableForm)
        g().MainNetlist->SequenceTable->TableForm->Unload();
}

void DestroyGlobals()
{
    auto& s = g();
    s.CopyData = QStringList{QString()};
    zev::ReleaseZevGlobals();
    // Every window goes while all the netlists are still there; then no
    // netlist is current, and none is named once it is freed.
    for (CNetList* n : s.NetlistCollection.Items())
        if (n && !n->IsDestroyed()) n->UnloadAllTables();
    s.CurrentNetlist = nullptr;
    while (s.NetlistCollection.Count() > 0) {
        CNetList* n = s.NetlistCollection.Item(s.NetlistCollection.Count());
        Trace(QLatin1String("Destroying: ") + n->NetlistName());
        n->Destroy();
        if (s.MainNetlist == n) s.MainNetlist = nullptr;
        s.NetlistCollection.Take(n);  // released here
    }
    s.DeviceList.clear();
    s.MacroList.clear();
    s.MainNetlist = nullptr;
    s.CurrentNetlist = nullptr;
}

}  // namespace modGlobals
