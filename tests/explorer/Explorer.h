// The explorer's main window: the program as its start sets it up (the
// composition root with the scripted ports of the end-to-end tests, the
// main window's frame: workspace, tab strip, docked sequence window), on
// screen and active. It runs steps, answers the dialogs of each step from
// the step, and runs the checks after each.
#pragma once

#include "app/app_fixture.h"

#include "Effects.h"
#include "Step.h"
#include "StepStats.h"

#include <QPointer>

#include <optional>

#include <set>

class QApplication;
class QDialog;

namespace explorer {

class Explorer : public apptest::AppTest, public QObject {
public:
    void TestBody() override {}

    void Start();
    void Stop();
    // The program ended (Exit): it starts again, its files kept.
    void Restart();

    // Runs one step and the checks after it; false on a failure.
    bool Run(const Step& s);
    Step Generate(Rng& rng);

    // What the last step did, for the shrinking: 'n' it found nothing to act
    // on; 'r' it read a program (another, or the one open again) or ended
    // the program; 'u' it acted and changed nothing (no table, window, tab,
    // place of the keys, row being typed, message or dialog, beep,
    // clipboard, program file or setting); 'c' it changed something.
    char mark = 'n';

    // A failure found by the checks; empty while all holds.
    QString failure;
    bool Fail(const QString& what);
    StepStats stats;

    // What the steps and checks reach.
    frmMDIMain& Main() { return *main; }
    toolbars::ToolCollection& Tools() { return *tools; }
    testsupport::ScriptedPrompts& Prompts() { return prompts(); }
    testsupport::FakePorts& Ports() { return *ports_; }
    QString Path(const QString& name) const { return path(name); }
    QString Folder() const { return dir_.path(); }

    // Posted events are delivered in a fixed way after every step.
    static void Settle();
    // The step ends once nothing is queued and no timer of the program runs
    // out within a settling time: what was queued is delivered, then the
    // explorer waits for such timers and what they bring. The messages
    // shown only once a timer ran out, after the step's own events were all
    // delivered, are returned.
    QStringList SettleQuietly();
    // Counts what the application delivers (its event filter).
    static void NoteEvent(QObject* o, QEvent* e);
    // The application of a run: it knows while a timer of the program set
    // to run out later (not at once) is delivered, and the messages that
    // come then are late: the user saw the step done before them.
    static QApplication* MakeApplication(int& argc, char** argv);
    // The messages of the step that came late (SettleQuietly), and the time
    // the wait took.
    QStringList lateMessages;
    qint64 settledMs = 0;

    // The dialogs of the step that took the user's OK, and the table windows
    // a dialog of the step took a name for (Add New Connector gives the pin
    // row the connector it adds).
    bool modalAccepted = false;
    // The dialogs shown to the user so far in the step.
    int DialogsShown() const { return modalAt_; }
    std::set<const TableEditorTemplate*> namedThroughDialog;
    // The tables (keys) a dialog of the step added a row to on the user's OK
    // (Add New Connector, Add New Wire).
    std::set<QString> tablesAddedToByDialog;
    // The netlists (folded names) a message named as held by no netlist
    // while the sequence or a ZEV record named them: a program the run
    // wrote since may name them, and a step that reads it brings them back.
    std::set<QString> netlistsToldUnheld;
    // The dialogs of the step still open after the user closed them.
    QStringList dialogsLeftOpen;
    // The step's effects while it runs (the dialogs add what they enter).
    Effects* effects = nullptr;

    // The clipboard as the user changes it: the text the step's last Cut or
    // Copy (its tool, its menu item, its keys in a menu) put there, or a
    // text the step put there as another program does; none when the step
    // put none there. What the program puts there by itself is not the
    // user's.
    std::optional<QString> clipboardByUser;
    // The step gives the Cut or Copy command: what the command writes to
    // the clipboard is the user's (ClipboardCommandGiven ends it).
    void GivingClipboardCommand(const QString& id);
    void ClipboardCommandGiven() { clipboardCommand_.clear(); }
    // Text put on the clipboard by another program, as the user has one do.
    void PutOnClipboard(const QString& text);
    // The Replace With texts of Find and Replace as its Replace button was
    // clicked in the step, by any road (the mouse, its access key): what it
    // put into a cell is the user's, typed there in an earlier step or not.
    QStringList replacedWith;
    // Each "New data will be lost." of the step (by its place among the
    // answers) with the workspace's window in front as it was asked.
    std::vector<std::pair<qsizetype, const void*>> frontAtLostQuestion;
    // The files chosen in the step's open dialogs, each with its dialog's
    // title.
    static QList<QPair<QString, QString>>& FilesChosen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Started();
    void Arm(const Step& s);
    Before TakeBefore() const;
    void Count(const Step& s, const Before& before, const Effects& e);
    // A close of a dialog by the user: the messages and beeps before it.
    struct Closing {
        qsizetype shown = 0;
        int beeps = 0;
        int shows = 0;
        QString how;
    };
    void AnswerModal(QPointer<QDialog> d, const QString& answer, int round, const Closing& closing);
    QString CloseAsUser(QDialog& d, bool byBox);
    void EnterIntoBoxes(QDialog& d, const QString& answer);
    void ClickButton(QDialog& d, const QString& name);

    Step current_;
    int modalAt_ = 0;
    // The Cut or Copy being given, and the program's clipboard writes then.
    QString clipboardCommand_;
    int clipboardWritesAt_ = 0;
};

}  // namespace explorer
