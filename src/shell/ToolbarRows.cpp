#include "shell/ToolbarRows.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace toolbarrows {

namespace {

// Set on a toolbar whose row break was made here.
constexpr char kOwnBreak[] = "tavoOwnRowBreak";

bool OwnBreak(const QToolBar* t) { return t->property(kOwnBreak).toBool(); }

void SetOwnBreak(QMainWindow& main, QToolBar* t, bool on)
{
    if (on) {
        main.insertToolBarBreak(t);
        t->setProperty(kOwnBreak, true);
    } else {
        main.removeToolBarBreak(t);
        t->setProperty(kOwnBreak, QVariant());
    }
}

QList<QToolBar*> TopToolbars(const QMainWindow& main)
{
    QList<QToolBar*> bars;
    for (QToolBar* t : main.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (main.toolBarArea(t) == Qt::TopToolBarArea) bars << t;
    return bars;
}

// Watches the window and its toolbars: lays the rows out at once when a
// toolbar is shown or hidden, and again once the events of any change have
// been handled (the toolbars placed where they now are, a toolbar's new tools
// measured). The window itself relays them out at the end of its resize.
class Keeper : public QObject {
public:
    explicit Keeper(QMainWindow& main) : QObject(&main), main_(main)
    {
        setObjectName(QStringLiteral("ToolbarRows"));
        main.installEventFilter(this);
        for (QToolBar* t : TopToolbars(main)) t->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Nothing while the window is going (its toolbars hidden as it is
        // taken down): it is a main window no more.
        if (!qobject_cast<QMainWindow*>(parent())) return false;
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (watched == &main_)
                if (auto* t = qobject_cast<QToolBar*>(static_cast<QChildEvent*>(e)->child())) {
                    t->installEventFilter(this);
                    schedule();
                }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // A toolbar shown or hidden: at once, so that the workspace below
            // the toolbars takes its height before anything is placed in it.
            if (watched != &main_) Relayout(main_);
            schedule();
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
            schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void schedule()
    {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (qobject_cast<QMainWindow*>(parent())) Relayout(main_);
        });
    }

    QMainWindow& main_;
    bool pending_ = false;
};

}  // namespace

void Keep(QMainWindow& main)
{
    if (!main.findChild<Keeper*>(QStringLiteral("ToolbarRows"), Qt::FindDirectChildrenOnly)) new Keeper(main);
}

void Relayout(QMainWindow& main)
{
    QList<QToolBar*> shown;
    for (QToolBar* t : TopToolbars(main)) {
        if (t->isVisibleTo(&main) && !t->isFloating())
            shown << t;
        else if (OwnBreak(t))
            SetOwnBreak(main, t, false);
    }
    // In the order they stand, row by row: the rows made here only continue
    // the row before them.
    std::stable_sort(shown.begin(), shown.end(), [](const QToolBar* a, const QToolBar* b) {
        const QRect ra = a->geometry(), rb = b->geometry();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    const int room = main.width();
    const int spacing = main.layout() ? std::max(0, main.layout()->spacing()) : 0;
    int used = 0;
    bool changed = false;
    for (QToolBar* t : shown) {
        const bool userRow = main.toolBarBreak(t) && !OwnBreak(t);
        const int width = t->sizeHint().width();
        const bool newRow = userRow || used == 0 || used + spacing + width > room;
        const bool own = newRow && !userRow && used > 0;
        used = newRow ? width : used + spacing + width;
        if (own == OwnBreak(t)) continue;
        SetOwnBreak(main, t, own);
        changed = true;
    }
    // The workspace takes its new height now, not when the layout's turn
    // comes: a window placed in it meanwhile would be placed for the old.
    if (changed && main.layout()) main.layout()->activate();
}

QByteArray SaveState(QMainWindow& main)
{
    QList<QToolBar*> own;
    for (QToolBar* t : TopToolbars(main))
        if (OwnBreak(t)) own << t;
    for (QToolBar* t : own) SetOwnBreak(main, t, false);
    const QByteArray state = main.saveState();
    for (QToolBar* t : own) SetOwnBreak(main, t, true);
    return state;
}

}  // namespace toolbarrows
