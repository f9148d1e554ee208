#include "editors/tables/CommandCell.h"

#include "editors/frame/TableEditorTemplate.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <algorithm>

CommandCell::CommandCell(TableEditorTemplate& window, int column, int completionMessage,
                         std::function<bool(const QString&)> known, std::function<QString(const QString&)> unknownText)
    : w_(window),
      column_(column),
      message_(completionMessage),
      known_(std::move(known)),
      unknownText_(std::move(unknownText))
{
}

void CommandCell::KeyPress(int keyAscii)
{
    if (keyAscii == 0) return;
    if (keyAscii == vbkeys::Back) backspace_ = true;
    GridController& grid = w_.grid();
    if (grid.col() != column_) return;
    // The command typed so far is completed once the key is in.
    typedText_ = grid.text();
    typedStart_ = grid.selStart();
    typedLength_ = grid.selLength();
    grid.postMessage(message_);
}

void CommandCell::KeyDown(int keyCode)
{
    // Backspace reaches the cell as a key, not as a typed character.
    GridController& grid = w_.grid();
    if (keyCode != vbkeys::Back || grid.col() != column_) return;
    backspace_ = true;
    typedText_ = grid.text();
    typedStart_ = grid.selStart();
    typedLength_ = grid.selLength();
    grid.postMessage(message_);
}

bool CommandCell::PostEvent(int msgId)
{
    if (msgId != message_) return false;
    Complete();
    return true;
}

void CommandCell::Complete()
{
    GridController& grid = w_.grid();
    if (!grid.editActive() || grid.col() != column_) {
        backspace_ = false;
        return;
    }
    // The typed part: the text without a completed remainder still selected
    // at its end (the cell's list may complete on its own).
    QString t = grid.text();
    const int selStart = grid.selStart();
    const int selLength = grid.selLength();
    if (selLength > 0 && selStart + selLength == t.size()) t = t.left(selStart);
    if (backspace_) {
        const int s = grid.selStart();
        if (s >= 1) t = t.left(s - 1);
        else ports::beeper().Beep();
        backspace_ = false;
    }
    if (t.isEmpty()) {
        grid.setText(QString());
        grid.setCellSelection(0, 0);
        grid.refresh();
        return;
    }
    const auto match = std::find_if(entries_.cbegin(), entries_.cend(), [&t](const QString& e) {
        return !e.isEmpty() && e.left(t.size()).compare(t, Qt::CaseInsensitive) == 0;
    });
    int start = typedStart_, length = typedLength_;
    if (match != entries_.cend()) {
        grid.setText(*match);
        start = int(t.size());
        length = int(match->size() - t.size());
    } else {
        // No command goes on like this: the key is refused.
        grid.setText(typedText_);
        ports::beeper().Beep();
    }
    // The editor takes the text first (its caret goes to the end), then the
    // selection: the completed rest, which the next key replaces.
    grid.refresh();
    grid.setCellSelection(start, length);
    grid.refresh();
}

bool CommandCell::Takes(const QString& text) const
{
    return legacy::Trim(text).isEmpty() || (known_ && known_(text));
}

bool CommandCell::Refuses(const QString& text) const
{
    if (Takes(text)) return false;
    ports::MsgBox(unknownText_(text), ports::Buttons::OK, ports::Icon::Exclamation);
    return true;
}
