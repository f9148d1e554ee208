// Return (or Enter) on a focused push button of a dialog presses that button,
// as Space does, whether or not the dialog has a default button and whether
// or not the button presses itself on Return: it never presses another
// button. Return with the focus elsewhere does what the dialog does with it.
#pragma once

namespace core {

// Makes it so in every dialog of the application, from now on (once).
void InstallReturnOnButtons();

}  // namespace core
