// Ports: the ways lower layers talk to the user. The window layer installs the
// real implementations (message boxes, file dialogs, the beep, the busy
// pointer, the system clipboard); tests install scripted fakes that record
// what was shown and answer as told.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;
class QMessageBox;

namespace ports {

// Button sets and answers keep the values of the message-box convention the
// program's callers test for (vbOK = 1 ... vbNo = 7).
enum class Buttons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1-based, as the message-box convention counts
    // The whole of what a text lists in part ("... (31 in all)"), shown in
    // the box's details, where it scrolls; empty: no details.
    QString detail;
};

struct FileDialogRequest {
    QString title;
    QString filter;       // "Description (*.a;*.b)|*.a;*.b|..." or Qt's ";;" form
    QString directory;
    QString fileName;
    bool overwritePrompt = true;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer MsgBox(const Message& m) = 0;
    // Empty text when the user cancels.
    virtual QString GetOpenFileName(const FileDialogRequest& r) = 0;
    virtual QString GetSaveFileName(const FileDialogRequest& r) = 0;
    virtual QString GetExistingDirectory(const QString& title, const QString& directory) = 0;
    // A one-line text question; ok is false on Cancel.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void PushBusy() = 0;
    virtual void PopBusy() = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString Text() = 0;
    virtual void SetText(const QString& text) = 0;
};

// The installed ports. Never null: until something is installed, a silent
// implementation answers (OK / Cancel / empty) and records nothing.
Prompts& prompts();
Beeper& beeper();
Cursor& cursor();
Clipboard& clipboard();

void installPrompts(std::shared_ptr<Prompts> p);
void installBeeper(std::shared_ptr<Beeper> b);
void installCursor(std::shared_ptr<Cursor> c);
void installClipboard(std::shared_ptr<Clipboard> c);

// Installs the Qt implementations (QMessageBox, QFileDialog, QApplication::beep,
// override cursor, QClipboard). Needs a QApplication.
void installQtPorts();

// The extension of a file-dialog filter ("TAVO Files (*.tvf)" gives "tvf").
QString SuffixOfFilter(const QString& qtFilter);
// Sets a save dialog up from a request: title, filters, folder, proposed
// name, the overwrite question, and the chosen filter's extension for a
// name typed without one.
void ConfigureSaveDialog(QFileDialog& d, const FileDialogRequest& r);

// Room the window frame takes beside a title: its icon and buttons.
inline constexpr int TitleFrameAllowance = 140;
// Makes a message box wide enough for its whole title.
void WidenForTitle(QMessageBox& box);
// A text taller than the screen has room for scrolls inside the box: the box
// and its buttons stay on the screen.
void FitTextToScreen(QMessageBox& box);

// Shorthand for the common message box.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = QString(), const QString& detail = QString());

// Shows the busy pointer for its lifetime.
class BusyCursor {
public:
    BusyCursor() { cursor().PushBusy(); }
    ~BusyCursor() { cursor().PopBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The title message boxes carry when they have none of their own.
QString applicationTitle();
void setApplicationTitle(const QString& title);

}  // namespace ports
