#include "core/MainWindowCore.h"

#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/ITableWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace core {

namespace {
IMainWindow*& installed()
{
    static IMainWindow* w = nullptr;
    return w;
}

// The status-bar texts, kept with the program's state.
struct StatusTexts {
    QString panel[3];
};

// Follows one workspace's active child: remembers the frame last entered and
// tells the frame left and the frame entered. A frame hidden while it is the
// one entered is left then, so showing it again enters it again. A window of
// the main window outside the workspace that counts as its active child (the
// docked window) leaves the frame when it takes the focus; the focus coming
// back into the frame enters it again.
class ActivationDispatcher : public QObject {
public:
    explicit ActivationDispatcher(QMdiArea* area) : QObject(area), area_(area)
    {
        setObjectName(QStringLiteral("ActivationDispatcher"));
        connect(area, &QMdiArea::subWindowActivated, this, &ActivationDispatcher::activated);
        connect(qApp, &QApplication::focusChanged, this, &ActivationDispatcher::focusMoved);
    }
    static ActivationDispatcher* of(QMdiArea* area)
    {
        return area ? static_cast<ActivationDispatcher*>(
                          area->findChild<QObject*>(QStringLiteral("ActivationDispatcher"), Qt::FindDirectChildrenOnly))
                    : nullptr;
    }
    void activated(QMdiSubWindow* entered)
    {
        if (entered && !entered->isVisible()) entered = nullptr;
        if (entered == last_) return;
        QPointer<QMdiSubWindow> left = last_;
        last_ = entered;
        if (left) {
            left->removeEventFilter(this);
            if (IActivatable* a = ActivatableOf(left)) a->Form_Deactivate();
        }
        if (entered) {
            entered->installEventFilter(this);
            if (IActivatable* a = ActivatableOf(entered)) a->Form_Activate();
        } else {
            // No window of the workspace is entered (the one left was hidden
            // or closed, or the keys went to the docked window): the status
            // bar says what is on screen now, and nothing of the window left.
            modGlobals::ShowRecordCount(true);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == last_.data()) activated(nullptr);
        return QObject::eventFilter(watched, event);
    }

private:
    void focusMoved(QWidget* old, QWidget* now)
    {
        if (!now || !area_ || now->window() != area_->window()) return;
        // The keys come back into the main window from another (a dialog, a
        // message box): what the dialog did may have moved the main window's
        // focus meanwhile (a search passing a window that refused its cell
        // and kept it), and a count the status bar took then names a window
        // the keys are not in. The count follows the keys back; a hint of the
        // cell stays.
        if ((!old || old->window() != now->window()) &&
            modGlobals::StatusPanelText(3).endsWith(QLatin1String(" Records")))
            modGlobals::ShowRecordCount(true);
        if (!area_->isAncestorOf(now)) {
            QWidget* child = ActiveChildWidget();
            if (last_ && child && !area_->isAncestorOf(child)) activated(nullptr);
            return;
        }
        // Entered once the focus has settled: the window left has had its
        // say first (it may switch tools off that the frame entered needs).
        QTimer::singleShot(0, this, [this] {
            QMdiSubWindow* active = area_ ? area_->activeSubWindow() : nullptr;
            QWidget* focus = QApplication::focusWidget();
            if (active && active != last_ && focus && (focus == active || active->isAncestorOf(focus)))
                activated(active);
        });
    }

    QPointer<QMdiArea> area_;
    QPointer<QMdiSubWindow> last_;
};
}  // namespace

void installMainWindow(IMainWindow* window) { installed() = window; }
IMainWindow* mainWindow() { return installed(); }

QWidget* MainWidget() { return installed() ? installed()->Widget() : nullptr; }
QMdiArea* Workspace() { return installed() ? installed()->Workspace() : nullptr; }

QWidget* ActiveChildWidget()
{
    if (installed()) return installed()->ActiveChild();
    auto& hook = modGlobals::hooks().ActiveChild;
    return hook ? dynamic_cast<QWidget*>(hook()) : nullptr;
}

bool DockWindow(QWidget* window) { return installed() && installed()->DockWindow(window); }

void SetToolState(const QString& toolId, int state)
{
    if (installed()) installed()->SetToolState(toolId, state);
}

void LayoutTabBar()
{
    if (installed()) installed()->LayoutTabBar();
}

void DispatchActivation(QMdiArea* workspace)
{
    if (!workspace || ActivationDispatcher::of(workspace)) return;
    new ActivationDispatcher(workspace);
}

void ActivateChild(QMdiSubWindow* sub)
{
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    area->setActiveSubWindow(sub);
    // Already the workspace's active frame: no signal comes, the frame is
    // entered here.
    if (ActivationDispatcher* d = ActivationDispatcher::of(area)) d->activated(area->activeSubWindow());
}

void KeepInsideWorkspace(QWidget& frame)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(&frame);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || !area->isVisible()) return;
    const QRect room = area->viewport()->rect();
    if (room.isEmpty()) return;
    QRect r = frame.geometry();
    r.setSize(r.size().boundedTo(room.size()));
    r.moveLeft(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), room.top(), room.bottom() + 1 - r.height()));
    if (r != frame.geometry()) frame.setGeometry(r);
}

IActivatable* ActivatableOf(QMdiSubWindow* sub)
{
    return sub ? dynamic_cast<IActivatable*>(sub->widget()) : nullptr;
}

WindowState& state() { return modGlobals::LayerState<WindowState>(); }

}  // namespace core

namespace modGlobals {

void SetStatusPanelText(int panel, const QString& text)
{
    if (panel < 1 || panel > 3) return;
    LayerState<core::StatusTexts>().panel[panel - 1] = text;
    if (core::IMainWindow* w = core::mainWindow()) w->PaintStatusPanel(panel, text);
}

QString StatusPanelText(int panel)
{
    if (panel < 1 || panel > 3) return QString();
    return LayerState<core::StatusTexts>().panel[panel - 1];
}

void SetStatusText(const QString& text) { SetStatusPanelText(3, text); }

void ClearStatusText()
{
    SetStatusPanelText(3, QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShowRecordCount(bool show)
{
    if (!show) return;
    // The main window's active child: a document window, or the docked
    // window holding the focus.
    QWidget* child = core::mainWindow() ? core::mainWindow()->ActiveChild() : nullptr;
    if (!child) {
        SetStatusText(QString());
        return;
    }
    const QString caption = child->windowTitle();
    if (caption.contains(QLatin1String("Compiler"))) {
        SetStatusText(caption);
    } else if (caption.contains(QLatin1String("Tabs"))) {
        SetStatusText(QString());
    } else if (auto* w = dynamic_cast<ITableWindow*>(child); w && w->ParentTable()) {
        // The rows the window shows.
        const RowStore* rows = w->ShownRows() ? w->ShownRows() : &w->ParentTable()->gridarray;
        SetStatusText(caption + QLatin1String(": ") + QString::number(rows->UpperBound(1)) +
                      QLatin1String(" Records"));
    } else {
        SetStatusText(QString());
    }
}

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

}  // namespace modGlobals
