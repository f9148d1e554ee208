// The main window: the MDI workspace where the table windows live, the menu
// bar and toolbars of the command vocabulary (one QAction per tool, shared by
// every menu and toolbar), the status bar, the command dispatcher, the file
// commands and the start-up and shut-down steps.
//
// The window libraries below the shell never include this header: they reach
// the main window through core/MainWindowCore.h, which this window implements,
// and register their commands by tool id (core/CommandRegistry.h).
#pragma once

#include "core/MainWindowCore.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QPoint;
class QToolBar;

namespace toolbars {
class ToolCollection;
struct ToolbarLayout;
struct ToolbarSpec;
}  // namespace toolbars

class frmMDIMain : public QMainWindow, public core::IMainWindow {
    Q_OBJECT
public:
    explicit frmMDIMain(QWidget* parent = nullptr);
    ~frmMDIMain() override;

    // The main window of the running program (null before it is made).
    static frmMDIMain* instance();

    QMdiArea* MDIArea() const { return mdiArea_; }
    // Shows w as a child window of the workspace and returns its frame.
    QMdiSubWindow* AddChildWindow(QWidget* w);
    // The widget of the active child window; null when there is none.
    QWidget* ActiveChild() const override;
    // The widget of this window that holds the keys, or held them last when
    // the menu bar took them (a menu opened by its access key).
    QWidget* KeysWidget() const;

    // What the window libraries see of the main window.
    QWidget* Widget() const override { return const_cast<frmMDIMain*>(this); }
    QMdiArea* Workspace() const override { return mdiArea_; }
    void PaintStatusPanel(int panel, const QString& text) override;
    // The sequence window docks at the left of the workspace.
    bool DockWindow(QWidget* window) override;
    void SetToolState(const QString& toolId, int state) override;
    void LayoutTabBar() override;

    toolbars::ToolCollection* MainToolbars = nullptr;
    // The tab bar's own copies of the nine netlist-table tools.
    toolbars::ToolCollection* NetlistToolbars = nullptr;
    QToolBar* toolbar(const QString& name) const;

    // The netlist popup menu of the tab bar.
    QMenu* mnupopNetlist = nullptr;
    QAction* mnuPopNewNetlist = nullptr;
    QAction* mnuPopDeleteNetlist = nullptr;
    QAction* mnuPopRenameNetlist = nullptr;

    QTimer* Timer2 = nullptr;
    // Runs LockTimer_Timer every two seconds.
    QTimer* LockTimer = nullptr;
    // The folder the Open and Save As dialogs start in.
    QString LastProgramFolder;
    // The in-program clipboard on its way through the system clipboard.
    QString ClipboardText;
    // The program file named on the command line ("" for none).
    QString CommandLine;

    bool LgToolbarImages() const { return lgImages_; }
    void setLgToolbarImages(bool on);
    // 0 "Show Text Labels", 1 "Selective Text on Right", 2 "No Text Labels".
    int ToolbarTextState() const { return textState_; }
    void setToolbarTextState(int state);

    // The toolbars as the customise dialog works on them
    // (frmMDIMain_Toolbars.cpp). Names: "Menu Bar" first, then the toolbars
    // in order ("Netlist" among them). The built-in toolbars ("Menu Bar",
    // "Main", "Netlist") are neither renamed nor removed; a name is unique
    // without regard to case and "Netlist" is taken. False: refused.
    QStringList ToolbarNames() const;
    bool ToolbarVisible(const QString& name) const;
    void SetToolbarVisible(const QString& name, bool visible);
    bool AddToolbar(const QString& name);
    bool RemoveToolbar(const QString& name);
    bool RenameToolbar(const QString& name, const QString& newName);
    // Back to the tools of the built-in layout (a toolbar of the user's is emptied).
    bool ResetToolbar(const QString& name);
    QStringList ToolbarTools(const QString& name) const;
    // Places the tool before the tool at index (-1: at the end); a tool
    // already on the toolbar moves. A menu tool never goes onto "Netlist".
    bool PlaceTool(const QString& toolbarName, const QString& toolId, int index = -1);
    // The index a tool dropped at pos (toolbar coordinates) takes; -1: the end.
    static int ToolIndexAt(const QToolBar& bar, const QPoint& pos);
    // Drops of tool IDs are taken only while the customise dialog is open,
    // and only by the toolbars that accept them.
    void SetToolbarCustomizing(bool on);
    bool ToolbarCustomizing() const;
    void SetToolbarAcceptsDrops(const QString& name, bool accepts);
    bool ToolbarAcceptsDrops(const QString& name) const;
    // Session options, stored nowhere.
    bool GrayIcons() const;
    void SetGrayIcons(bool on);
    bool ScreenTips() const;
    void SetScreenTips(bool on);
    // 0 "(None)", 1 "Random", 2 "Unfold", 3 "Slide", 4 "Explode", 5 "Fade In".
    int MenuAnimation() const;
    void SetMenuAnimation(int style);

    // Start-up and shut-down.
    void MDIForm_Load();
    void ShowYourself();
    // True: the close is cancelled.
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();

    // The dispatcher: runs the command of the tool with this ID (exact case).
    void MainToolbars_ToolClick(const QString& toolId);
    void ClickSaveAs();
    void ClickCompile();
    void ClickDownload();
    void ClickHideAllTables();
    void MainToolbars_CustomizeRequest(bool& cancel);
    // kind 0: a toolbar was hidden, 3: shown, 7: a tool was placed.
    void MainToolbars_ToolbarVisibilityChange(int kind, const QString& toolbarName, const QString& toolId);

    // File commands. Answers: 6 done, 7 No, 2 Cancel or failure, 0 nothing open.
    int QuerySaveChanges(bool bPrompt, bool& bSaveAs, bool bTemplate);
    int SaveAsDialog(QString& path, bool bTemplate);
    int UserOpen(bool bNew);
    // The Save As and Save As Template commands (also run by the ZEV test
    // compile). The program is read back only after a successful write.
    int SaveAsCommand(bool bTemplate);
    void NewCommand();
    void OpenCommand();
    void SaveCommand();
    void CloseCommand();
    // The long form of a path ("" when a component cannot be found).
    QString GetLongFilename(const QString& path) const;
    void Timer2_Timer();
    // Puts this instance's lock back while it holds the program, should the
    // file go (modGlobals::KeepLockFile).
    void LockTimer_Timer();

    // Derives every command state in one run (no event calls it).
    void UpdateControls();

    bool IsSequenceTableDisplayed() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbars();
    void applyLayout(const toolbars::ToolbarLayout& layout);
    QToolBar* MakeToolbar(const toolbars::ToolbarSpec& spec);
    void FillToolbar(QToolBar& t, const QStringList& tools);
    void RefreshToolbarLooks();
    toolbars::ToolbarLayout currentLayout();
    void RestoreMainFormPlacement();
    void SaveMainFormPlacement();
    // The lock step before an open: false when the user cancelled.
    bool LockStep(const QString& f);
    void ConvertOldZEV();
    void AfterOpen();
    bool RunCommand(const QString& id, int state);
    // A command that cannot start (Compile of a program with ZEV data, the
    // tutorial outside the group method) says why: true.
    bool RefusedBeforeItStarts(const QString& id);
    // The rows being typed pass the command's rule (shell::RowRuleOf):
    // false when the command stops (Cancel, or a check refused a row).
    bool PassRowsInEdit(const QString& id, int state);
    // "ID_Cut", "ID_Copy" and "ID_Paste" on the active table window: cell
    // text or copied rows through the system clipboard.
    void ClipboardCommand(const QString& id, class TableEditorForm& form, QWidget* active);
    void ShowTableWindow(class CNetList* netlist, qint16 tableId, bool windowTools);
    void SequenceCommand(int state);
    // The sequence window is not shown (its program was closed or read
    // again): "ID_Sequence" unchecked and captioned "Show Sequence",
    // "ID_Descriptions" unchecked and off.
    void SequenceToolOff();
    // "ID_Sequence" reads "Hide Sequence" while the window is shown; hidden,
    // "Show Sequence" in the menu and its own caption on a toolbar.
    void SequenceCaption(bool shown);
    void TileWindows(Qt::Orientation o);
    void CascadeWindows();

    QMdiArea* mdiArea_ = nullptr;
    // Where the keys were when the menu bar took them (a menu opened by its
    // access key): its commands act there.
    mutable QPointer<QWidget> keysBeforeMenuBar_;
    QList<QToolBar*> toolbars_;
    // The save question of File > New is naming the program just made.
    bool namingNewProgram_ = false;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    bool lgImages_ = false;
    int textState_ = 1;
    bool unloaded_ = false;
};
