// What is typed into a text box of any window or dialog is held to what the
// program file can store, as a column refuses a key it does not take: a key
// or an input method's text holding a character the file cannot hold, and
// the paste key while the clipboard holds one, are refused with a beep; so
// are the context menu's Paste (offered greyed), a middle-click paste and a
// drop of such text.
#pragma once

class QWidget;

namespace core {

// Installs the refusal on the application, once; later calls do nothing.
void InstallStorableKeys();
// A box whose text never goes into a program file (a folder of this
// computer) takes any character; so do the boxes of a file picker.
void TakesAnyText(QWidget* box);

}  // namespace core
