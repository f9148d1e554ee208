// Alt and a character key is an access key of the window, never text: in a
// text box of any window or dialog (a line or multi-line box, a spin box, an
// editable list box, the editor of a grid or tree cell) it types nothing.
// A button, label or menu whose access key it is takes it as always; an
// Alt+letter that no control takes leaves the text being typed as it was,
// and the box's window sees the key as one the box passed on (a dialog that
// answers its own access keys still does).
#pragma once

namespace core {

// Installs the rule on the application, once; later calls do nothing.
void InstallAccessKeys();

}  // namespace core
