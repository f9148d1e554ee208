// The main window's workspace: the multiple-document area where the table
// windows live, framed by a sunken edge, with the netlist tab bar along its
// bottom and, at its left beside a splitter, the place of the docked sequence
// window. Also the document opener of the help commands.
//
// InstallMainWindowFrame puts all of it into a main window once: the
// workspace around the window's MDI area, the tab bar (as the shell's tab bar
// and tab strip), the tool images, the program-file port with the tab strip
// and the netlist dialogs, and the commands of the netlist tabs and the
// table windows.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QMdiArea;
class QSplitter;
class QUrl;
class frmMDIMain;
class frmTabBar;

class MainWorkspace : public QWidget {
    Q_OBJECT
public:
    // Wraps the main window's MDI area (once; a second call returns the first).
    static MainWorkspace* Install(frmMDIMain& main);
    // The workspace of a main window; null before Install.
    static MainWorkspace* Of(const frmMDIMain& main);
    ~MainWorkspace() override;

    QSplitter* Splitter = nullptr;
    QWidget* SequencePane = nullptr;
    QFrame* WorkspaceFrame = nullptr;
    QMdiArea* mdiArea = nullptr;
    frmTabBar* TabBar = nullptr;

    // The size of the document area in pixels (the tab bar lies over its
    // bottom edge; the docked sequence window is not part of it).
    double MDIWorkspaceWidthPx() const;
    double MDIWorkspaceHeightPx() const;

    // Places the sequence window at the left of the workspace; the pane is
    // shown and hidden with the window.
    void DockSequenceWindow(QWidget* window);
    // The window docked there; null before one is.
    QWidget* DockedSequenceWindow() const { return sequenceWindow_; }

    // A click on the empty workspace: the Find window closes.
    void MDIForm_Click();
    // Moves the document area's windows into its room, shrinking those
    // larger than it (the maximised and minimised ones stay as they are).
    void KeepWindowsInside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWorkspace(frmMDIMain& main, QMdiArea* area);
    // The docked window belongs to its table, not to the workspace: it is
    // handed back when the workspace goes.
    QPointer<QWidget> sequenceWindow_;
};

namespace shell {

// Sets up the workspace, the tab bar, the tool images and the commands of
// this part of the shell in the main window (once per window).
void InstallMainWindowFrame(frmMDIMain& main);

// The text shown when a document cannot be opened, by the result code of the
// system's opener (2: the viewer was not found, 31: no association, ...).
QString OpenDocumentMessage(int code, const QString& viewerName);
// Opens a document with the application registered for it. A missing file
// gives code 2, a file no application takes code 31; a failure is shown in a
// message box (OK, application title). Returns 33 on success, else the code.
int OpenDocument(const QString& path, const QString& viewerName);
// The opener used (QDesktopServices::openUrl by default; tests put their own).
using DocumentOpener = std::function<bool(const QUrl&)>;
void installDocumentOpener(DocumentOpener opener);
// Hands an address (a folder, a web page) to the opener as it is, without
// OpenDocument's test for a file and without a message. False: refused.
bool OpenUrl(const QUrl& url);

}  // namespace shell
