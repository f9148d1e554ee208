// What is typed into a text box of any window or dialog is held to what the
// program file can store, as a column refuses a key it does not take: a key
// or an input method's text holding a character the file cannot hold, and
// the paste key while the clipboard holds one, are refused with a beep; so
// are the context menu's Paste (offered greyed), a middle-click paste and a
// drop of such text. Text pasted or dropped into a one-line box holds no
// character a key cannot type there either (a tab, a line break, another
// control character); a multi-line box takes line breaks and tabs.
#pragma once

#include <QChar>

#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace core {

// Installs the refusal on the application, once; later calls do nothing.
void InstallStorableKeys();
// A box whose text never goes into a program file (a folder of this
// computer) takes any character; so do the boxes of a file picker.
void TakesAnyText(QWidget* box);
// A widget that inserts a typed character: a text box of any kind, read-only
// or not (a line or multi-line box, a spin box, an editable list box: the
// last two take keys for the line box inside them).
bool IsTextBox(const QObject* o);
// The paste key in the boxes inside owner (a table grid's cell editor) is
// owner's to rule: it puts pasted text in by its own rule and names what it
// refuses.
void RulesItsPastes(QWidget* owner);
// Holds a box to the rule of its typed characters, however text comes in
// (typed, pasted by key or menu, dropped, put back by undo): rule gives the
// character as typing puts it in (a small letter as a capital...) or a null
// QChar for one it refuses. An edit that brings in a refused character is
// undone with a beep, the cursor where the edit was; one whose characters
// the rule changes is made with them changed.
void HoldToCharacterRule(QLineEdit* box, std::function<QChar(QChar)> rule);

}  // namespace core
