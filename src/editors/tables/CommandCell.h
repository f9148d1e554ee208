// The command cell of the Sequence and Manual Netlists windows: it offers a
// list of commands and holds to it. Typing completes to the first command of
// the list that begins with the typed text (letter case ignored; the
// completed rest is selected, so the next key types over it), Backspace
// takes the last typed letter back, and a key that no command continues is
// refused with a beep. A text put in by any other road (Ctrl+V or a drop in
// the cell, Replace, rows pasted) is stored only when it is a command of the
// list: else it is refused, named in the window's words, and the user stays
// in the cell. A command stored before (a program file, an import) is not
// decided again until it is typed over. A window owns one CommandCell and
// hands it its keys, its completion message and the text it is to store.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TableEditorTemplate;

class CommandCell {
public:
    // column: the grid column of the commands; completionMessage: the grid
    // message the completion is posted as; known: whether a command (its
    // outer blanks aside) is one of the list, asked of the list itself;
    // unknownText: the message that names a command outside it.
    CommandCell(TableEditorTemplate& window, int column, int completionMessage,
                std::function<bool(const QString&)> known, std::function<QString(const QString&)> unknownText);

    // The commands typing completes to, in list order.
    void SetEntries(QStringList entries) { entries_ = std::move(entries); }
    const QStringList& Entries() const { return entries_; }

    // A typed character the window's filters let through (keyAscii not 0):
    // the completion follows once the key is in.
    void KeyPress(int keyAscii);
    // A key-down of the grid: Backspace in the cell is completed as well.
    void KeyDown(int keyCode);
    // The completion message; true when it was this cell's.
    bool PostEvent(int msgId);

    // Whether text may be stored in the cell: nothing, or a command of the
    // list.
    bool Takes(const QString& text) const;
    // Takes, with the refusal shown: true when text is refused.
    bool Refuses(const QString& text) const;

private:
    void Complete();

    TableEditorTemplate& w_;
    int column_;
    int message_;
    std::function<bool(const QString&)> known_;
    std::function<QString(const QString&)> unknownText_;
    QStringList entries_;
    // The cell as it was before the last key, for a refused key.
    QString typedText_;
    int typedStart_ = 0;
    int typedLength_ = 0;
    bool backspace_ = false;
};
