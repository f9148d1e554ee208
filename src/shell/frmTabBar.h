// The netlist tab bar: the strip along the bottom of the main window's
// workspace with one tab per netlist ("MAIN" first), a splitter and a scroll
// bar that pages through the tabs when they do not all fit, and, when the
// user puts it there, the "Netlist" toolbar below the tabs. Choosing a tab
// makes its netlist current; a right click opens the netlist popup menu.
//
// The toolbar below the tabs shows the main window's own QActions (one
// action per tool), so a click there is the same click as in the main
// window and every tool state shows in both places at once.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QScrollBar;
class QToolBar;
class TabStrip;
class frmMDIMain;

class frmTabBar : public QWidget {
    Q_OBJECT
public:
    explicit frmTabBar(frmMDIMain* main, QWidget* parent = nullptr);
    ~frmTabBar() override;

    // The visibility of the "Netlist" toolbar the user chose: as it is on
    // screen while a program is open (below the tabs or among the main
    // window's toolbars), else as it was last (remembered across starts).
    void SetNetlistToolbarVisible(bool visible) { toolbarVisible_ = visible; }
    bool NetlistToolbarVisible() const;
    // Moves the "Netlist" toolbar below the tabs (true) or back among the
    // main window's toolbars (false). The first assignment always acts.
    void SetNetlistTlbrBelow(bool below);
    bool NetlistTlbrBelow() const { return below_; }
    // Shows or hides the tab bar with what belongs to it.
    void SetTabsVisible(bool visible);
    bool TabsVisible() const { return tabsVisible_; }
    // The display switch of the toolbar below the tabs.
    void SetNetlistToolbarsShown(bool shown);
    bool NetlistToolbarsShown() const { return shown_; }
    // Lays the bar out: its height, the tab strip, splitter and scroll bar;
    // when the tabs do not fit, the current tab is brought into view.
    void Resize();
    // Scrolls the strip so that the current tab is in sight (the nearest
    // way: it becomes the first or the last tab shown).
    void ShowCurrentTab();

    QWidget* TabsViewport = nullptr;
    TabStrip* Tabs = nullptr;
    QWidget* Splitter = nullptr;
    QScrollBar* scrScrollTabs = nullptr;
    QToolBar* NetlistToolbar = nullptr;

    // The share of the bar's width the tab strip takes while the scroll bar
    // is shown (0.8 at first; set at the end of a splitter drag).
    double SplitRatio() const { return splitRatio_; }

    // The first and the last fully shown tab (0-based); setting the first
    // scrolls the strip.
    int FirstShownTab() const { return first_; }
    int LastShownTab() const;
    void SetFirstShownTab(int index);
    bool ScrollBarShown() const { return scrollShown_; }
    // The scroll range for the tabs shown now.
    void UpdateScrollBar();

    // A tab was chosen (mouse or keyboard).
    void Tabs_Click(int index);
    // Chooses the tab as a click on it does; false when the user stayed on
    // the tab chosen (a Cancel to the question about the rows being typed).
    bool ChooseTab(int index);
    // A mouse button was released over the strip: the right one pops up the
    // netlist menu.
    void Tabs_MouseUp(Qt::MouseButton button, const QPoint& globalPos);

    // The splitter drag: the pointer at x inside the splitter while the button
    // is down; the end of the drag fixes SplitRatio. The tab strip and the
    // scroll bar keep widths of zero or more.
    void Splitter_MouseDown();
    void Splitter_MouseMove(int x);
    void Splitter_MouseUp();
    bool Dragging() const { return dragging_; }

    // The scroll bar's maximum (values 1..maximum select the first tab shown)
    // and large change for tabs of which those from first to last are shown.
    struct ScrollRange {
        int maximum;
        int largeChange;
    };
    static ScrollRange ScrollRangeFor(int tabs, int first, int last);
    // The tools a copied toolbar gets: separators in a row collapse into one,
    // a leading separator is dropped (IDs; toolbars::kSeparator for one).
    static QStringList CopyToolbarTools(const QStringList& source);
    // Empties target and places the tools of source in it (the same actions).
    void CopyToolbarTools(QToolBar* source, QToolBar* target);

    // Makes this bar the one the shell and the netlist commands drive.
    void InstallAsShellTabBar();

    // While tabs are added one after another Resize waits: the bar, whose
    // layout looks at every tab, is laid out once when the last
    // EndAddingTabs comes.
    void BeginAddingTabs();
    void EndAddingTabs();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows being typed pass before the tab of the current manual netlist,
    // chosen again, brings its windows forward; false: Cancel, nothing moves.
    static bool ManualNetlistWindowsMayCome();
    friend class TabBarStrip;
    QToolBar* mainNetlistToolbar() const;
    void setToolbarAvailable(QToolBar* bar, bool available);
    void placeChildren();
    void addTab(const QString& caption);
    void removeTab(int index);
    void setCurrentTab(int index);
    // The tab of the current netlist chosen again.
    void restoreCurrentTab();
    void setManualColour(bool manual);

    QPointer<frmMDIMain> main_;
    bool toolbarVisible_ = true;
    bool below_ = false;
    bool belowSet_ = false;
    bool tabsVisible_ = false;
    bool shown_ = false;
    bool dragging_ = false;
    bool scrollShown_ = false;
    bool programmatic_ = false;
    bool updatingScroll_ = false;
    bool manual_ = false;
    // A tab whose click was refused (Cancel to a row being typed): the change
    // of tab the strip makes after the click is no new choice.
    int refusedTab_ = -1;
    double splitRatio_ = 0.8;
    int first_ = 0;
    // The tab that setManualColour gave a colour (-1: none).
    int colouredTab_ = -1;
    // BeginAddingTabs calls not yet ended, and whether a Resize waits.
    int adding_ = 0;
    bool resizeWaiting_ = false;
    QMetaObject::Connection styleLink_;
    QMetaObject::Connection sizeLink_;
};
