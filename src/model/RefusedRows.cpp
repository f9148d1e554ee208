/*
 * Sends each refused row either to a message box at once or into the open batch, which keeps it
 * twice: under its table for grouped lists, and in one list in order of arrival. The outermost
 * batch registers itself through a shared static pointer, and Refuse finds it there, so code that
 * fills a table needs no batch handed to it. Ending a batch shows nothing, so ShowHeld or ShowAll
 * has to run before it is destroyed.
 */
#include "model/RefusedRows.h"

#include "platform/ports.h"

namespace refusedrows {

namespace {

Batch*& open()
{
    static Batch* batch = nullptr;
    return batch;
}

// Makes a text one list line. CR LF goes first, so that the pair becomes one space and not two.
QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

}  // namespace

Batch::Batch(Telling telling) : telling_(telling)
{
    // A nested batch stays unregistered, and its telling_ has no effect: Refuse goes by the outer
    // batch's.
    if (open()) return;
    open() = this;
    outer_ = true;
}

Batch::~Batch()
{
    if (outer_) open() = nullptr;
}

void Refuse(const QString& table, const QString& text)
{
    Batch* batch = open();
    if (!batch) {
        ports::MsgBox(text);
        return;
    }
    auto it = batch->tables_.begin();
    while (it != batch->tables_.end() && it->name != table) ++it;
    if (it == batch->tables_.end()) {
        batch->tables_.push_back(Batch::Table{table, 0, {}});
        // push_back may move the vector's elements, so the iterator is taken anew.
        it = batch->tables_.end() - 1;
    }
    // A refusal shown as a box is not held, so neither Held nor All lists it.
    if (batch->telling_ == Telling::BoxesFirst && it->shown < BoxesPerTable) {
        ++it->shown;
        ports::MsgBox(text);
        return;
    }
    it->held << OneLine(text);
    batch->all_ << OneLine(text);
}

int Batch::HeldCount() const
{
    const Batch* b = outer_ ? this : open();
    if (!b) return 0;
    int n = 0;
    for (const Table& t : b->tables_) n += int(t.held.size());
    return n;
}

QStringList Batch::Held(int listedPerTable) const
{
    const Batch* b = outer_ ? this : open();
    QStringList out;
    if (!b) return out;
    for (const Table& t : b->tables_) {
        if (t.held.isEmpty()) continue;
        // "more": after the boxes of the table's first refusals.
        const QString more = t.shown > 0 ? QStringLiteral(" more") : QString();
        out << t.name + QStringLiteral(": ") + QString::number(t.held.size()) + more +
                   (t.held.size() == 1 ? QStringLiteral(" row refused") : QStringLiteral(" rows refused"));
        int listed = 0;
        // Only neighbouring equal texts merge, and the cut counts refusals, not lines: A, A, B, C
        // with a limit of 2 gives "A (2 times)", "B", "... and 1 more".
        for (qsizetype i = 0; i < t.held.size();) {
            qsizetype j = i + 1;
            while (j < t.held.size() && t.held[j] == t.held[i]) ++j;
            // AllRows is -1, which listed never equals, so nothing is cut.
            if (listed == listedPerTable) {
                out << QStringLiteral("   ... and ") + QString::number(t.held.size() - i) + QStringLiteral(" more");
                break;
            }
            out << QStringLiteral("   ") + t.held[i] +
                       (j - i > 1 ? QStringLiteral(" (") + QString::number(j - i) + QStringLiteral(" times)")
                                  : QString());
            ++listed;
            i = j;
        }
    }
    return out;
}

QStringList Batch::All() const
{
    const Batch* b = outer_ ? this : open();
    return b ? b->all_ : QStringList();
}

void Batch::ShowAll(const QString& heading)
{
    if (!outer_) return;  // the outer batch tells everything
    const QStringList all = all_;
    all_.clear();
    // The shown counts stay, so a table that has used up its boxes gets no new ones.
    for (Table& t : tables_) t.held.clear();
    if (all.isEmpty()) return;
    const QString line = QStringLiteral("\r\n   ");
    QString text = heading + QStringLiteral("\r\n") + line + all.mid(0, ListedInMessage).join(line);
    if (all.size() > ListedInMessage)
        text += line + QStringLiteral("... and %1 more").arg(all.size() - ListedInMessage);
    text += QStringLiteral("\r\n\r\nThe details list every one.");
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Exclamation, QString(),
                  heading + QStringLiteral("\r\n") + line + all.join(line));
}

void Batch::ShowHeld(const QString& title)
{
    if (!outer_) return;  // the outer batch lists everything
    // Both lists are built before the clearing below empties their source.
    const QStringList lines = Held();
    const QStringList all = Held(AllRows);
    all_.clear();
    for (Table& t : tables_) t.held.clear();
    if (lines.isEmpty()) return;
    const QString heading =
        QStringLiteral("After ten messages for a table, its further refused rows are listed here:\r\n\r\n");
    ports::MsgBox(heading + lines.join(QStringLiteral("\r\n")), ports::Buttons::OK, ports::Icon::Exclamation, title,
                  all != lines ? heading + all.join(QStringLiteral("\r\n")) : QString());
}

}  // namespace refusedrows
