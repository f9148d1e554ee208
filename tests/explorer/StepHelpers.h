// What several kinds of step share: the lists of commands by what they act
// on, what a command declares it acts on, and a click as a desktop gives it.
#pragma once

#include "Effects.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <Qt>

#include <optional>

class QWidget;
class TableEditorTemplate;

namespace explorer {

class Explorer;

// Commands that change tables beyond the row in edit, by design.
bool ChangesAnyTable(const QString& id);
// The line tools, which act on the row of the active window.
bool IsLineTool(const QString& id);
// Commands that store the rows being typed and then replace the tables they
// were typed in, or read the program again (Save As), by design.
bool ReplacesTables(const QString& id);
// Commands that leave the program for the outside world (a browser, another
// program, the serial port's device): never clicked.
bool IsSkippedTool(const QString& id);
// The commands that open a table window (and View All, Hide All).
const QStringList& TableTools();
// The commands that end the rows being typed: each passes them through the
// one rule before it acts.
const QStringList& RowEndingTools();
// The commands that hide or discard the windows of the rows being typed:
// each row goes only when "New data will be lost." is answered OK.
bool EndsRowsInEdit(const QString& id);

// The active table window (the docked one while the keys are in it).
TableEditorTemplate* ActiveTableWindow(Explorer& x);
// The table window holding the keys and the active one, taken when the user
// starts a command: a menu holds the keys while it is open, and its command
// acts where they were before.
struct KeysAt {
    TableEditorTemplate* focused = nullptr;
    TableEditorTemplate* active = nullptr;
};
KeysAt KeysNow(Explorer& x);
// The tables of the window with the keys and of the active window: the step
// may change them.
void AddFocused(Explorer& x, Effects& e);
// The user's own action ends the row of the active window.
void ActOnActiveRow(Explorer& x, Effects& e);
// Replace of Find and Replace about to be clicked, by any step: its text is
// entered into the cell it writes, the current cell of the active window,
// whatever it holds (a row being typed takes it as keys would).
void NoteReplaceClicked(Explorer& x, Effects& e, const QString& replacement);
// The step puts text where the keys are: into the current cell of the
// window holding them, if a table window does.
void TypeIntoFocusedCell(Effects& e);
// Text pasted into the current cell of w (Ctrl+V in its editor, Edit >
// Paste): the cell shows it in place of its selection, or a refusal is
// shown.
void NotePasteIntoCell(Explorer& x, TableEditorTemplate* w, const QString& pasted, const QString& road, Effects& e);
// What a command (by its tool or its menu item) acts on: the windows of
// the keys now, or of the keys taken before its menu opened.
void DeclareCommand(Explorer& x, const QString& id, Effects& e, const KeysAt& keys);
// Gives the command (give clicks its tool or its menu item) with what it acts
// on declared first, and notes what it did: Exit, another file read.
void RunCommand(Explorer& x, const QString& id, Effects& e, const KeysAt& keys, const std::function<void()>& give);
// While it lives, a command the step's keys run through a menu or the menu
// bar (the keys left there: a letter opens a menu by its mnemonic, another
// chooses an item, Return the item lit, a shortcut its command) is declared
// as a menu step declares it, before it acts, and what it did is noted as
// RunCommand notes it. A command that leaves the program is not let through.
class CommandsByKeys {
public:
    CommandsByKeys(Explorer& x, Effects& e);
    ~CommandsByKeys();
    CommandsByKeys(const CommandsByKeys&) = delete;
    CommandsByKeys& operator=(const CommandsByKeys&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};
// Clicks the tool as a user does; false when it is off or never clicked.
bool TriggerTool(Explorer& x, const QString& id, Effects& e);
// Compile by its tool, where it is on and no dialog holds the user (a step
// that brought rows ends so, for the `gate` check): its results stay on
// screen.
// what: the rule the rows brought break, counted with the compile's outcome.
void CompileNow(Explorer& x, Effects& e, const QString& what = QString());
// Answers that let a command reading another program go on, where they are
// known before it runs: No to saving the changes of a program changed with
// no row being typed (a row being typed may be stored or asked about), or
// with the rows being typed given up first (afterAbort).
QStringList AnswersToReadAnother(bool afterAbort = false);
// Abort Edit by its tool where a row is being typed and it is on: the rows
// being typed given up before a command that reads another program.
void GiveUpRowsBeingTyped(Explorer& x, Effects& e);
// A step of several commands, one after another: taken before each, the
// questions asked so far and the screen a Cancel keeps; a question of the
// command just run answered other than its going-on button ends the step
// there.
struct BeforeCommand {
    qsizetype asked = 0;
    Screen screen;
};
BeforeCommand MarkBeforeCommand(Explorer& x);
bool StoppedByCancel(Explorer& x, const BeforeCommand& before, Effects& e);
// A step of several commands chooses what its clicks and keys would choose
// alone, all the way through: held while it runs, it says so when it ends.
struct StepChooses {
    Effects& e;
    ~StepChooses();
};
// The main window given the keys back after the step (a dialog the step
// closed had them): a question asked then about a row being typed is the
// last command's, which a window manager gives the keys back within, and a
// Cancel to it keeps the screen that command started from.
void NoteStoppedAsTheMainWindowComesBack(Explorer& x, qsizetype askedBefore, Effects& e);

// The middle of row's selector (1 the first row) in w's row header's
// viewport; none when the header or that row is out of sight.
std::optional<QPoint> RowSelectorPoint(TableEditorTemplate& w, int row);
// A click (or a double-click) of button at pos in w, after the desktop has
// activated the window it lands in.
void Click(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {},
           bool twice = false);
// Notes the workspace's window a click into w lands in.
void NoteClickedWindow(QWidget* w, Effects& e);
// One notch of the wheel with the pointer at pos in w (down: towards the
// user), delivered as the window system delivers it: to the widget under
// the pointer, then to its parents while none takes it.
void WheelNotchAt(QWidget* w, QPoint pos, bool down);
// A key, as the user presses it where the keys are.
void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = {});
// Text typed key by key into a box (through the application's key filters,
// as the user's keys go).
void TypeInto(QWidget* box, const QString& text);
// Text typed key by key where the keys are; a character no key of the
// keyboard types goes in as its text.
void TypeText(const QString& text);

}  // namespace explorer
