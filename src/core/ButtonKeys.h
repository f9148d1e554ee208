// Return (or Enter) on a focused push button of a dialog presses that button,
// as Space does, whether or not the dialog has a default button: it never
// presses another button, and a dialog without a default button answers it
// too. Return with the focus elsewhere does what the dialog does with it.
#pragma once

class QDialog;

namespace core {

// Makes Return press the focused button of the dialog, for the buttons it
// holds now and later.
void ReturnPressesFocusedButton(QDialog* dialog);

}  // namespace core
