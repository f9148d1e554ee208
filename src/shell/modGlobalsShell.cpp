#include "shell/modGlobalsShell.h"

#include "model/CNetList.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "shell/ShellUi.h"
#include "shell/TableEditorForm.h"
#include "shell/frmMDIMain.h"
#include "zev/ZevLists.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>

namespace modGlobals {

void SetStatusPanelText(int panel, const QString& text)
{
    if (panel < 1 || panel > 3) return;
    auto& u = shell::ui();
    u.panelText[panel - 1] = text;
    if (QLabel* l = u.panels[panel - 1].data()) {
        l->setText(text);
        l->repaint();
    }
}

QString StatusPanelText(int panel)
{
    if (panel < 1 || panel > 3) return QString();
    return shell::ui().panelText[panel - 1];
}

void SetStatusText(const QString& text) { SetStatusPanelText(3, text); }

void ClearStatusText()
{
    SetStatusPanelText(3, QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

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

void SetDataChanged(bool flag)
{
    if (flag)
        modGlobals::SetDataChanged();
    else
        modGlobals::ClearDataChanged();
}

bool IsDataChanged() { return g().DataChanged; }

void SelectAllText(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->selectAll();
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->lineEdit()) c->lineEdit()->selectAll();
    } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
        t->selectAll();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        p->selectAll();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(control)) {
        s->selectAll();
    }
}

QString GetDeviceSideName(const QString& name, int side)
{
    const QString wanted = legacy::Trim(name).toUpper();
    for (const CComponent& c : g().DeviceList) {
        if (legacy::Trim(c.ComponentName).toUpper() == wanted) return side == 1 ? c.Side1 : c.Side2;
    }
    return QString();
}

bool IsShortNumber(const QString& text) { return legacy::IsNumeric(text) && text.size() < 5; }

void IncrementInteger(qint16& value)
{
    if (value == 32767) throw std::overflow_error("Overflow");
    ++value;
}

void ShowRecordCount(bool show)
{
    if (!show) return;
    frmMDIMain* main = shell::ui().main.data();
    QMdiSubWindow* sub = main ? main->MDIArea()->activeSubWindow() : nullptr;
    if (!sub || !sub->widget()) {
        SetStatusText(QString());
        return;
    }
    const QString caption = sub->widget()->windowTitle();
    if (caption.contains(QLatin1String("Compiler"))) {
        SetStatusText(caption);
    } else if (caption.contains(QLatin1String("Tabs"))) {
        SetStatusText(QString());
    } else if (auto* w = dynamic_cast<ITableWindow*>(sub->widget()); w && w->ParentTable()) {
        SetStatusText(caption + QLatin1String(": ") + QString::number(w->ParentTable()->gridarray.UpperBound(1)) +
                      QLatin1String(" Records"));
    } else {
        SetStatusText(QString());
    }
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
    while (s.NetlistCollection.Count() > 0) {
        CNetList* n = s.NetlistCollection.Item(s.NetlistCollection.Count());
        Trace(QLatin1String("Destroying: ") + n->NetlistName());
        n->Destroy();
        s.NetlistCollection.Take(n);  // released here
    }
    s.DeviceList.clear();
    s.MacroList.clear();
    s.MainNetlist = nullptr;
    s.CurrentNetlist = nullptr;
}

}  // namespace modGlobals
