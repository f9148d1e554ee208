#pragma once

class QComboBox;

namespace comboboxes {

// An editable box's line takes Return, Enter and F4 (with any modifier) as
// taking its inline completion: the completer's entry replaces a selection
// that reaches the end of the line. That entry is the one proposed for the
// keys typed last, or the list's first when none were, so a box whose whole
// text is selected (as it opens, or as the focus comes to it) would put
// another entry in its place, one its text only begins ("-" turned into
// "-ALARM"). With this, those keys take only the entry the line shows.
void KeepTextOnCompletionKeys(QComboBox* box);

// A wheel turned over an editable box moves from the entry its line shows,
// one entry a turn, and the entry it comes to is chosen (the box's activated
// signals), as the box's own wheel does. Left to itself, the box's list
// stands on the entry chosen last (its first once filled), whatever text was
// put in its line since, so a turn would choose that entry's neighbour. A
// text that is no entry stands before the first entry; an open list scrolls.
void WheelFromShownEntry(QComboBox* box);

}  // namespace comboboxes
