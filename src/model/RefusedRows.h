// The rows a table refuses while it is filled from a file (a program file, a
// PID file, an older program archive). Each refusal is a message box; while a
// batch is open, a table shows only its first BoxesPerTable refusals that way
// and the rest are kept for one list at the batch's end, so that a file of
// thousands of refused rows does not bring thousands of boxes. A batch that
// tells its refusals in one message shows none as a box: the import tells
// them all at its end (ShowAll, or a report of its own from Held).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace refusedrows {

// How many refusals of one table are boxes of their own within a batch.
constexpr int BoxesPerTable = 10;

// One refused row of the table named table: a box (OK, no icon) with the
// text outside a batch and for a table's first BoxesPerTable refusals within
// one, kept for the batch's list after that.
void Refuse(const QString& table, const QString& text);

// How a batch tells the refusals it holds.
enum class Telling {
    // A table's first BoxesPerTable refusals are boxes, the rest one list.
    BoxesFirst,
    // Every refusal is held for one message at the end.
    OneMessage,
};

// Open from construction to destruction. A batch opened while another is
// open adds to that one, which lists everything.
class Batch {
public:
    explicit Batch(Telling telling = Telling::BoxesFirst);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // The refusals held back, table by table in the order of their first
    // refusal: a heading line per table, then one line per refusal (a run of
    // equal texts as one line with its count), at most ListedPerTable of them.
    QStringList Held() const { return Held(ListedPerTable); }
    // The same with at most listedPerTable lines a table (AllRows: all).
    QStringList Held(int listedPerTable) const;
    static constexpr int AllRows = -1;
    int HeldCount() const;
    // Shows Held() in one box (under title, else the application's), if
    // anything was held back, and forgets it; what Held() cuts short is
    // whole in the box's details.
    void ShowHeld(const QString& title = QString());
    // Every refusal held, in the order they came, each on a line.
    QStringList All() const;
    // Shows every refusal held in one box, if any, and forgets them: the
    // heading, the first ListedInMessage of them, and all of them in the
    // box's details.
    void ShowAll(const QString& heading);

    static constexpr int ListedPerTable = 20;
    static constexpr int ListedInMessage = 20;

private:
    friend void Refuse(const QString& table, const QString& text);
    struct Table {
        QString name;
        int shown = 0;
        QStringList held;
    };
    std::vector<Table> tables_;
    QStringList all_;
    Telling telling_ = Telling::BoxesFirst;
    bool outer_ = false;
};

}  // namespace refusedrows
