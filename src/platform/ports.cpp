/*
 * Keeps the one set of ports that the program talks to the user through, and hands out references
 * to them. The set starts with silent implementations, so a caller gets an answer without any
 * window; each install function swaps one port for another. The free MsgBox packs its arguments
 * into a Message and passes it to whichever prompts are installed at that moment.
 */
#include "platform/ports.h"

namespace ports {
namespace {

class SilentPrompts : public Prompts {
public:
    Answer MsgBox(const Message& m) override
    {
        // The answer is the one that declines: Cancel where the set has it, else Abort or No. OK
        // is given only where it is the sole button.
        switch (m.buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::OKCancel: return Answer::Cancel;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        case Buttons::YesNoCancel: return Answer::Cancel;
        case Buttons::YesNo: return Answer::No;
        case Buttons::RetryCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }
    QString GetOpenFileName(const FileDialogRequest&) override { return {}; }
    QString GetSaveFileName(const FileDialogRequest&) override { return {}; }
    QString GetExistingDirectory(const QString&, const QString&) override { return {}; }
    QString InputBox(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok) *ok = false;
        return {};
    }
};
class SilentBeeper : public Beeper {
public:
    void Beep() override {}
};
class SilentCursor : public Cursor {
public:
    void PushBusy() override {}
    void PopBusy() override {}
};
// Gives back the text last set through it and leaves the system clipboard alone.
class MemoryClipboard : public Clipboard {
public:
    QString Text() override { return text_; }
    void SetText(const QString& t) override { text_ = t; }
private:
    QString text_;
};

struct Installed {
    std::shared_ptr<Prompts> prompts = std::make_shared<SilentPrompts>();
    std::shared_ptr<Beeper> beeper = std::make_shared<SilentBeeper>();
    std::shared_ptr<Cursor> cursor = std::make_shared<SilentCursor>();
    std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboard>();
    QString title = QStringLiteral("TAVO 6.0");
};
Installed& installed()
{
    // Built on the first call, so the ports are ready whenever another file first asks for one.
    static Installed i;
    return i;
}

}  // namespace

// The reference holds only until this port is installed anew, since the old object goes with its
// last owner; fetch it for each use.
Prompts& prompts() { return *installed().prompts; }
Beeper& beeper() { return *installed().beeper; }
Cursor& cursor() { return *installed().cursor; }
Clipboard& clipboard() { return *installed().clipboard; }

// A null pointer brings the silent port back, which keeps the dereferences above valid.
void installPrompts(std::shared_ptr<Prompts> p) { installed().prompts = p ? std::move(p) : std::make_shared<SilentPrompts>(); }
void installBeeper(std::shared_ptr<Beeper> b) { installed().beeper = b ? std::move(b) : std::make_shared<SilentBeeper>(); }
// Not to be called while a BusyCursor lives: its push and its pop each ask for the port installed
// at that time.
void installCursor(std::shared_ptr<Cursor> c) { installed().cursor = c ? std::move(c) : std::make_shared<SilentCursor>(); }
void installClipboard(std::shared_ptr<Clipboard> c) { installed().clipboard = c ? std::move(c) : std::make_shared<MemoryClipboard>(); }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, const QString& detail)
{
    Message m;
    m.text = text;
    m.buttons = buttons;
    m.icon = icon;
    m.title = title.isEmpty() ? applicationTitle() : title;
    m.detail = detail;
    return prompts().MsgBox(m);
}

QString applicationTitle() { return installed().title; }
void setApplicationTitle(const QString& title) { installed().title = title; }

}  // namespace ports
