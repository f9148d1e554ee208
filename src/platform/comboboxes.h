#pragma once

class QComboBox;

namespace comboboxes {

// An editable box's line takes Return, Enter and F4 as taking its inline
// completion: the completer's entry replaces a selection that reaches the
// end of the line. That entry is the one proposed for the keys typed last,
// or the list's first when none were, so a box whose whole text is selected
// (as it opens, or as the focus comes to it) would put another entry in its
// place. With this, only an entry the box's whole text begins may be taken.
void KeepTextOnCompletionKeys(QComboBox* box);

}  // namespace comboboxes
