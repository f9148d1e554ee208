// Scripted fakes of the ports: they record what was shown and answer from a
// queue (or with a default answer when the queue is empty).
#pragma once

#include "platform/ports.h"

#include <QList>
#include <QPair>
#include <QQueue>
#include <memory>

namespace testsupport {

class ScriptedPrompts : public ports::Prompts {
public:
    ports::Answer MsgBox(const ports::Message& m) override;
    QString GetOpenFileName(const ports::FileDialogRequest& r) override;
    QString GetSaveFileName(const ports::FileDialogRequest& r) override;
    QString GetExistingDirectory(const QString& title, const QString& directory) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;

    // Answers for the next message boxes, in order.
    QQueue<ports::Answer> answers;
    // Used when the queue is empty: OK for an OK box; otherwise this.
    ports::Answer defaultAnswer = ports::Answer::OK;
    // File names for the next open/save dialogs (empty text = Cancel).
    QQueue<QString> fileNames;
    QQueue<QString> directories;
    QQueue<QString> inputs;  // a null QString means Cancel

    QList<ports::Message> shown;
    // Each message box's text with the answer it got, in order, and the
    // buttons the box offered.
    QList<QPair<QString, ports::Answer>> answered;
    QList<ports::Buttons> answeredButtons;
    QList<ports::FileDialogRequest> fileDialogs;

    // Whether the i-th answer in answered went on past its box (GoesOn).
    bool AnswerGoesOn(qsizetype i) const;
    // Whether a file dialog of that title was shown.
    bool ShowedFileDialog(const QString& title) const;

    // The texts shown, in order, a message telling a list of refusals in one
    // (refusedrows::Batch::ShowAll) given as each refusal its details list.
    QStringList TextsListedOut() const;

    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastTitle() const { return shown.isEmpty() ? QString() : shown.last().title; }
};

// Whether an answer goes on past its box: the box's own going-on button
// (Yes where it offers Yes, OK elsewhere). The program takes any other
// answer, one the box does not offer included (a scripted answer may be), as
// the other way.
inline bool GoesOn(ports::Buttons buttons, ports::Answer answer)
{
    const bool yesBox = buttons == ports::Buttons::YesNo || buttons == ports::Buttons::YesNoCancel;
    return answer == (yesBox ? ports::Answer::Yes : ports::Answer::OK);
}

class CountingBeeper : public ports::Beeper {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

class CountingCursor : public ports::Cursor {
public:
    void PushBusy() override { ++depth; ++pushes; }
    void PopBusy() override { --depth; }
    int depth = 0;
    int pushes = 0;
};

class MemoryClipboard : public ports::Clipboard {
public:
    QString Text() override { return text; }
    void SetText(const QString& t) override
    {
        text = t;
        ++writes;
    }
    QString text;
    int writes = 0;  // the program's SetText calls
};

// Installs fresh fakes for the lifetime of the object and puts silent ports
// back afterwards.
struct FakePorts {
    FakePorts();
    ~FakePorts();
    std::shared_ptr<ScriptedPrompts> prompts;
    std::shared_ptr<CountingBeeper> beeper;
    std::shared_ptr<CountingCursor> cursor;
    std::shared_ptr<MemoryClipboard> clipboard;
};

}  // namespace testsupport
